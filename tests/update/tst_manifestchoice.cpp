// The update manifest consulted by each edition.
#include "update/manifestchoice.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{
// Names without the "TARVIK_" prefix, which is added when the environment variable is set or
// removed. A setting missing here would keep its built-in address and fail the address comparison.
const char *const manifestSettings[] = {
    "MANIFEST_REMVID_KV", "MANIFEST_ULVEX_KV",   "MANIFEST_CENTRUM_DOKUMENTACJI",
    "MANIFEST_PRZETARGI", "MANIFEST_DEKLARACJE", "MANIFEST_TARVIK_2015",
    "MANIFEST_TRANSPORT"};
}

// Checks the mapping from edition name to setting and from setting to address. The addresses are
// compared as text and nothing is fetched from them.
class TestManifestChoice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // A distinct address per setting, so the address itself tells which setting was read.
        for (const char *name : manifestSettings)
            qputenv(QByteArray("TARVIK_") + name, QByteArray("http://127.0.0.1:9/") + name + ".txt");
    }
    // Also called in the middle of the run by builtInAddressesDiffer, so it may do nothing but
    // remove the overrides.
    void cleanupTestCase()
    {
        for (const char *name : manifestSettings)
            qunsetenv(QByteArray("TARVIK_") + name);
    }

    // "setting" serves twice: as the expected setting name and as the file name within the
    // expected address.
    void manifestByEdition_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("setting");
        QTest::newRow("Remvid KV") << u"Remvid KV"_s << u"MANIFEST_REMVID_KV"_s;
        QTest::newRow("Ulvex KV") << u"Ulvex KV"_s << u"MANIFEST_ULVEX_KV"_s;
        QTest::newRow("centrum dokumentacji")
            << u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s << u"MANIFEST_CENTRUM_DOKUMENTACJI"_s;
        QTest::newRow("przetargi") << u"TARVIK 2015 - PRZETARGI"_s << u"MANIFEST_PRZETARGI"_s;
        QTest::newRow("deklaracje") << u"TARVIK 2015-DEKLARACJE"_s << u"MANIFEST_DEKLARACJE"_s;
        QTest::newRow("TARVIK 2015") << u"TARVIK 2015"_s << u"MANIFEST_TARVIK_2015"_s;
        QTest::newRow("transport (delivered)") << u"TARVIK 2015 - TRANSPORT"_s << u"MANIFEST_TRANSPORT"_s;
        // No manifest of their own: the initial address, the Ulvex KV edition's.
        QTest::newRow("wyceny i kosztorysy")
            << u"TARVIK 2015 - WYCENY I KOSZTORYSY"_s << u"MANIFEST_ULVEX_KV"_s;
        QTest::newRow("dodatki") << u"TARVIK 2015 - DODATKI"_s << u"MANIFEST_ULVEX_KV"_s;
        // Near misses are unknown editions.
        QTest::newRow("deklaracje with blanks around the dash")
            << u"TARVIK 2015 - DEKLARACJE"_s << u"MANIFEST_ULVEX_KV"_s;
        QTest::newRow("transport in other case") << u"TARVIK 2015 - Transport"_s << u"MANIFEST_ULVEX_KV"_s;
        QTest::newRow("remvid with trailing blank") << u"Remvid KV "_s << u"MANIFEST_ULVEX_KV"_s;
        QTest::newRow("TARVIK 2015 without blank") << u"TARVIK2015"_s << u"MANIFEST_ULVEX_KV"_s;
        QTest::newRow("empty") << QString() << u"MANIFEST_ULVEX_KV"_s;
    }
    void manifestByEdition()
    {
        QFETCH(QString, edition);
        QFETCH(QString, setting);
        QCOMPARE(update::manifestSettingName(edition).toString(), setting);
        QCOMPARE(update::manifestAddress(edition), u"http://127.0.0.1:9/%1.txt"_s.arg(setting));
    }

    // Without overrides every edition's address is the built-in default of its own setting.
    void builtInAddressesDiffer()
    {
        // The overrides from initTestCase would hide the built-in addresses, so they are removed
        // first.
        cleanupTestCase();
        QSet<QString> seen;
        // Only editions with a setting of their own. One that falls back to the Ulvex KV address
        // would repeat it and make the set smaller than the list.
        const QStringList editions{u"Remvid KV"_s,
                                   u"Ulvex KV"_s,
                                   u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s,
                                   u"TARVIK 2015 - PRZETARGI"_s,
                                   u"TARVIK 2015-DEKLARACJE"_s,
                                   u"TARVIK 2015"_s,
                                   u"TARVIK 2015 - TRANSPORT"_s};
        for (const QString &e : editions) {
            const QString address = update::manifestAddress(e);
            QVERIFY2(!address.isEmpty(), qPrintable(e));
            seen.insert(address);
        }
        // The set drops duplicates, so seven addresses for seven editions means that no two are
        // equal.
        QCOMPARE(seen.size(), editions.size());
        // Puts the overrides back for slots that run later, so the result does not depend on the
        // order of the slots.
        initTestCase();
    }
};

QTEST_GUILESS_MAIN(TestManifestChoice)
#include "tst_manifestchoice.moc"
