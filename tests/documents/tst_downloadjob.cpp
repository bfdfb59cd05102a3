/*
 * Checks how a record's folder path and file name become a download job: the address to fetch, the
 * folder to store into and the place where a local copy is looked for. One data table holds input
 * that must be accepted, the other holds paths and names that must be refused. Both go through the
 * two builders, one for documents and one for declarations. The builders return plain values, so
 * the tests start no server and open no window.
 */
#include "documents/downloadjob.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{
// The application folder has no closing slash while the server address has one. The expected
// values rest on that: the first is followed by "/Pobrane/", the second directly by a category
// such as "ulvex/".
const QString app = u"/opt/tarvik"_s;
const QString server = u"http://docs.example.test:8080/"_s;
} // namespace

class TestDownloadJob : public QObject
{
    Q_OBJECT
private slots:
    // The patch column holds the folder path with backslashes, one of them at the end, as in
    // Umowy\, so the name can follow without a separator. Expected addresses and folders have
    // forward slashes throughout.
    void addressAndTarget_data()
    {
        QTest::addColumn<bool>("declaration");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("target");

        const QString transport = u"TARVIK 2015 - TRANSPORT"_s;
        QTest::newRow("any other caption: ulvex")
            << false << transport << u"Umowy\\"_s << u"umowa.doc"_s
            << u"http://docs.example.test:8080/ulvex/Umowy/umowa.doc"_s << u"/opt/tarvik/Pobrane/Umowy/"_s;
        QTest::newRow("Remvid KV: remvid")
            << false << u"Remvid KV"_s << u"Umowy\\"_s << u"umowa.doc"_s
            << u"http://docs.example.test:8080/remvid/Umowy/umowa.doc"_s << u"/opt/tarvik/Pobrane/Umowy/"_s;
        QTest::newRow("document centre: remvid")
            << false << u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s << u"Umowy\\"_s << u"umowa.doc"_s
            << u"http://docs.example.test:8080/remvid/Umowy/umowa.doc"_s << u"/opt/tarvik/Pobrane/Umowy/"_s;
        QTest::newRow("tenders: przetargi")
            << false << u"TARVIK 2015 - PRZETARGI"_s << u"SIWZ\\"_s << u"siwz.doc"_s
            << u"http://docs.example.test:8080/przetargi/SIWZ/siwz.doc"_s << u"/opt/tarvik/Pobrane/SIWZ/"_s;
        // This row and the next pin an exact comparison: neither letter case nor a blank at the
        // end is evened out before the caption picks the category.
        QTest::newRow("caption in other letter case: ulvex")
            << false << u"tarvik 2015 - przetargi"_s << u"SIWZ\\"_s << u"siwz.doc"_s
            << u"http://docs.example.test:8080/ulvex/SIWZ/siwz.doc"_s << u"/opt/tarvik/Pobrane/SIWZ/"_s;
        QTest::newRow("caption with a trailing blank: ulvex")
            << false << u"Remvid KV "_s << u"Umowy\\"_s << u"umowa.doc"_s
            << u"http://docs.example.test:8080/ulvex/Umowy/umowa.doc"_s << u"/opt/tarvik/Pobrane/Umowy/"_s;
        QTest::newRow("path of three levels")
            << false << transport << u"Kadry\\Umowy\\Zlecenia\\"_s << u"wzor.rtf"_s
            << u"http://docs.example.test:8080/ulvex/Kadry/Umowy/Zlecenia/wzor.rtf"_s
            << u"/opt/tarvik/Pobrane/Kadry/Umowy/Zlecenia/"_s;
        QTest::newRow("empty path: straight into Pobrane")
            << false << transport << QString() << u"cennik.xls"_s
            << u"http://docs.example.test:8080/ulvex/cennik.xls"_s << u"/opt/tarvik/Pobrane/"_s;
        // Encoding concerns the address alone. There ó becomes its UTF-8 bytes %C3%B3 and ł
        // becomes %C5%82, while the target folder keeps its spaces because it is a path on disk.
        QTest::newRow("spaces and Polish letters encoded")
            << false << transport << u"Umowy cywilnoprawne\\Zlecenia\\"_s << u"Wzór umowy o dzieło.doc"_s
            << u"http://docs.example.test:8080/ulvex/Umowy%20cywilnoprawne/Zlecenia/Wz%C3%B3r%20umowy%20o%20dzie%C5%82o.doc"_s
            << u"/opt/tarvik/Pobrane/Umowy cywilnoprawne/Zlecenia/"_s;
        // Left bare, # would begin the fragment and ? the query, cutting the path short, and %
        // would read as the start of an escape. So "co? 100%.doc" has to travel as
        // "co%3F%20100%25.doc".
        QTest::newRow("hash, question mark and percent encoded")
            << false << transport << u"Q&A #1\\"_s << u"co? 100%.doc"_s
            << u"http://docs.example.test:8080/ulvex/Q%26A%20%231/co%3F%20100%25.doc"_s
            << u"/opt/tarvik/Pobrane/Q&A #1/"_s;
        // For a document this caption would give przetargi. The declaration builder takes no
        // caption, so the category is deklaracje, and the folder gains an e-deklaracje level that
        // the address lacks.
        QTest::newRow("declaration: deklaracje whatever the caption")
            << true << u"TARVIK 2015 - PRZETARGI"_s << u"PIT\\PIT-37\\"_s << u"PIT-37 (2014).pdf"_s
            << u"http://docs.example.test:8080/deklaracje/PIT/PIT-37/PIT-37%20%282014%29.pdf"_s
            << u"/opt/tarvik/Pobrane/e-deklaracje/PIT/PIT-37/"_s;
        QTest::newRow("declaration with an empty path")
            << true << u"Remvid KV"_s << QString() << u"upo.pdf"_s
            << u"http://docs.example.test:8080/deklaracje/upo.pdf"_s
            << u"/opt/tarvik/Pobrane/e-deklaracje/"_s;
    }

    void addressAndTarget()
    {
        QFETCH(bool, declaration);
        QFETCH(QString, caption);
        QFETCH(QString, patch);
        QFETCH(QString, nazwa);
        QFETCH(QString, url);
        QFETCH(QString, target);

        const documents::DownloadJob job =
            declaration ? documents::declarationDownloadJob(app, server, patch, nazwa)
                        : documents::documentDownloadJob(app, caption, server, patch, nazwa);
        QVERIFY2(!job.isRefused(), qPrintable(job.refusal));
        // The encoded bytes are compared because a decoded form of the address could hide a
        // missing escape.
        QCOMPARE(QString::fromUtf8(job.url.toEncoded()), url);
        QCOMPARE(job.targetFolder, target);
        QCOMPARE(job.fileName, nazwa);
        // The local copy is looked for in the download folder itself, whatever the category.
        QCOMPARE(job.localCopyPath, u"/opt/tarvik/Pobrane/"_s + nazwa);
        // The copier stores the file under the decoded last part of the address.
        QCOMPARE(job.url.fileName(), nazwa);
    }

    void pathsLeavingTheDownloadFolderAreRefused_data()
    {
        QTest::addColumn<QString>("patch");
        QTest::addColumn<QString>("nazwa");

        QTest::newRow("parent folders in the path") << u"..\\..\\"_s << u"autostart.sh"_s;
        QTest::newRow("parent after a category") << u"Umowy\\..\\..\\..\\"_s << u"x.doc"_s;
        QTest::newRow("parent with forward slashes") << u"Umowy/../../"_s << u"x.doc"_s;
        // This path would stay inside the download folder and is refused all the same: a lone dot
        // is as unacceptable a part as two dots.
        QTest::newRow("current-folder part") << u".\\Umowy\\"_s << u"x.doc"_s;
        QTest::newRow("absolute path with backslash") << u"\\etc\\"_s << u"passwd"_s;
        QTest::newRow("absolute path with slash") << u"/etc/"_s << u"passwd"_s;
        QTest::newRow("drive prefix in the path") << u"C:\\Windows\\"_s << u"win.ini"_s;
        // No slash or backslash occurs in this name, so a search for separators alone would let it
        // through.
        QTest::newRow("drive prefix in the name") << QString() << u"C:boot.ini"_s;
        QTest::newRow("name is a parent folder") << u"Umowy\\"_s << u".."_s;
        QTest::newRow("empty name") << u"Umowy\\"_s << QString();
        QTest::newRow("backslash in the name") << QString() << u"..\\x.doc"_s;
        QTest::newRow("slash in the name") << QString() << u"../x.doc"_s;
    }

    void pathsLeavingTheDownloadFolderAreRefused()
    {
        QFETCH(QString, patch);
        QFETCH(QString, nazwa);
        // The same input goes to both builders, so the rule holds whether or not a category folder
        // is put in front.
        const documents::DownloadJob jobs[] = {
            documents::documentDownloadJob(app, u"TARVIK 2015 - TRANSPORT"_s, server, patch, nazwa),
            documents::declarationDownloadJob(app, server, patch, nazwa),
        };
        for (const documents::DownloadJob &job : jobs) {
            QVERIFY(job.isRefused());
            // The message repeats path and name as they came, backslashes included: "..\..\" with
            // "autostart.sh" ends in "..\..\autostart.sh".
            QCOMPARE(job.refusal, u"Nieprawidłowa ścieżka dokumentu: "_s + patch + nazwa);
            // A refused job carries no address and no paths, so a caller that overlooks the
            // refusal has nothing to fetch or open.
            QVERIFY(job.url.isEmpty());
            QVERIFY(job.targetFolder.isEmpty());
            QVERIFY(job.localCopyPath.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestDownloadJob)
#include "tst_downloadjob.moc"
