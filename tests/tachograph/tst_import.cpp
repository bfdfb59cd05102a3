// Importing card files into the data folder: the kept copy, the activities' database file,
// the same file twice, later files overlapping earlier ones, and damaged files refused with
// nothing stored.
#include "cardwriter.h"
#include "data/error.h"
#include "tachograph/store.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace tachograph;
using cardwriter::at;
using A = tachograph::Activity;

using Damage = std::function<void(QByteArray &)>;
Q_DECLARE_METATYPE(Damage)

namespace
{

// Where the tag of the elementary file `id` (type `type`) begins.
qsizetype blockAt(const QByteArray &file, quint16 id, int type = 0)
{
    for (qsizetype i = 0; i + 5 <= file.size();) {
        const quint16 fid = quint16((quint8(file[i]) << 8) | quint8(file[i + 1]));
        if (fid == id && quint8(file[i + 2]) == type)
            return i;
        i += 5 + ((quint8(file[i + 3]) << 8) | quint8(file[i + 4]));
    }
    return -1;
}

void setWord(QByteArray &b, qsizetype at, int v)
{
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}

tachograph::DailyRecord workDay(QDate d, int endMinute = 24 * 60)
{
    QList<std::pair<int, A>> changes{{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:00"), A::Rest},
                                     {at("10:45"), A::Driving}, {at("14:00"), A::Work}, {at("16:00"), A::Rest}};
    while (!changes.isEmpty() && changes.back().first >= endMinute)
        changes.removeLast();
    return cardwriter::day(d, changes, 400);
}

cardwriter::Card card(QDate first, int n, qint64 downloaded)
{
    cardwriter::Card c;
    for (int i = 0; i < n; ++i)
        c.days.append(workDay(first.addDays(i)));
    c.lastDownload = downloaded;
    c.vehicles = {{1000, 1400, tachograph::minuteOf(first) * 60 + 6 * 3600, tachograph::minuteOf(first) * 60 + 16 * 3600,
                   {0x28, u"WX 1234A"_s}, 1}};
    return c;
}

QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QStringList keptFiles(const QString &dataFolder, const QString &driver)
{
    return QDir(dataFolder + u"/Pobrane/Tachograf/"_s + driver).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_source;
    std::unique_ptr<QTemporaryDir> m_data;

private slots:
    void init() { m_data = std::make_unique<QTemporaryDir>(); }

    void firstImportMakesTheDatabaseAndKeepsTheFile()
    {
        const QByteArray bytes = cardwriter::write(card(QDate(2024, 3, 4), 3, 1709812800)); // 07.03.2024 12:00 UTC
        const QString path = write(m_source, u"Kowalski.DDD"_s, bytes);
        QVERIFY(!QFile::exists(m_data->filePath(u"tachograf.db"_s)));
        const ImportResult r = importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
        QCOMPARE(r.card.cardNumber, u"P000001234567800"_s);
        QCOMPARE(r.card.surname, u"KOWALSKI"_s);
        QCOMPARE(r.daysAdded, 3);
        QVERIFY(!r.alreadyImported);
        QCOMPARE(r.downloadTime, QDateTime(QDate(2024, 3, 7), QTime(12, 0), Qt::UTC));
        QVERIFY(QFile::exists(m_data->filePath(u"tachograf.db"_s)));
        QCOMPARE(keptFiles(m_data->path(), u"Kowalski Jan"_s), QStringList{u"P000001234567800_20240307_120000.ddd"_s});
        QFile kept(r.keptFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);

        const HeldActivities held = loadActivities(m_data->path(), cardsOfDriver(m_data->path(), u"Kowalski Jan"_s));
        QCOMPARE(held.days.size(), 3);
        QCOMPARE(held.days[1].changes, workDay(QDate(2024, 3, 5)).changes);
        QCOMPARE(held.vehicles.size(), 1);
        QCOMPARE(held.vehicles[0].vehicle.number, u"WX 1234A"_s);
    }

    void sameFileTwiceChangesNothing()
    {
        const QString path = write(m_source, u"a.ddd"_s, cardwriter::write(card(QDate(2024, 3, 4), 3, 1709812800)));
        importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
        QFile db(m_data->filePath(u"tachograf.db"_s));
        QVERIFY(db.open(QIODevice::ReadOnly));
        const QByteArray before = db.readAll();
        db.close();
        const ImportResult again = importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
        QVERIFY(again.alreadyImported);
        QCOMPARE(again.daysAdded, 0);
        QCOMPARE(again.card.cardNumber, u"P000001234567800"_s);
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), before);
        QCOMPARE(keptFiles(m_data->path(), u"Kowalski Jan"_s).size(), 1);
    }

    void overlappingFilesAddOnlyNewDays()
    {
        // the first download at 10:00 on 06.03 caught that day while it was being recorded
        cardwriter::Card first = card(QDate(2024, 3, 4), 2, 1709719200);
        first.days.append(workDay(QDate(2024, 3, 6), at("10:00")));
        // a later one holds 05.03 to 09.03, 05.03 told otherwise (a file's day is never replaced)
        cardwriter::Card later = card(QDate(2024, 3, 5), 5, 1710000000);
        later.days[0] = cardwriter::day(QDate(2024, 3, 5), {{0, A::Rest}, {at("08:00"), A::Work}});
        later.vehicles = first.vehicles;
        const ImportResult a = importCardFile(write(m_source, u"a.ddd"_s, cardwriter::write(first)), m_data->path(), u"K"_s);
        QCOMPARE(a.daysAdded, 3);
        const ImportResult b = importCardFile(write(m_source, u"b.ddd"_s, cardwriter::write(later)), m_data->path(), u"K"_s);
        QCOMPARE(b.daysAdded, 3); // 07.03 to 09.03
        QCOMPARE(b.daysCompleted, 1); // 06.03 after 10:00
        const HeldActivities held = loadActivities(m_data->path(), {u"P000001234567800"_s});
        QCOMPARE(held.days.size(), 6);
        QCOMPARE(held.days.first().date, QDate(2024, 3, 4));
        QCOMPARE(held.days[1].changes, workDay(QDate(2024, 3, 5)).changes);
        QCOMPARE(held.days[2].changes, workDay(QDate(2024, 3, 6)).changes);
        QCOMPARE(held.days.last().date, QDate(2024, 3, 9));
        QCOMPARE(held.vehicles.size(), 1); // the same use, from both files
        QCOMPARE(keptFiles(m_data->path(), u"K"_s),
                 (QStringList{u"P000001234567800_20240306_100000.ddd"_s, u"P000001234567800_20240309_160000.ddd"_s}));
    }

    void damagedFileRefusedWithNothingStored_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("cut inside a tag") << Damage([](QByteArray &b) { b.truncate(blockAt(b, 0x0505) + 3); })
                                          << u"Plik „karta.ddd” jest uszkodzony: plik kończy się w środku nagłówka bloku"_s;
        QTest::newRow("cut inside the activities") << Damage([](QByteArray &b) { b.truncate(blockAt(b, 0x0504) + 40); })
            << u"Plik „karta.ddd” jest niekompletny: blok czynności kierowcy (0504) kończy się za końcem pliku."_s;
        QTest::newRow("cut inside a signature") << Damage([](QByteArray &b) { b.truncate(b.size() - 1); })
            << u"Plik „karta.ddd” jest niekompletny: blok warunki szczególne (0522) kończy się za końcem pliku."_s;
        QTest::newRow("identification a byte short") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0520);
            setWord(b, i + 3, 142);
            b.remove(i + 5, 1);
        }) << u"Plik „karta.ddd” jest uszkodzony: blok identyfikacja karty (0520) ma długość 142 zamiast 143."_s;
        QTest::newRow("vehicles a record longer") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0505);
            setWord(b, i + 3, 2 + 85 * 31);
            b.insert(i + 5, QByteArray(31, '\0'));
        }) << u"Plik „karta.ddd” jest uszkodzony: blok używane pojazdy (0505) ma długość 2637 zamiast 2606."_s;
        QTest::newRow("signature of a wrong length") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0520, 1);
            setWord(b, i + 3, 127);
            b.remove(i + 5, 1);
        }) << u"Plik „karta.ddd” jest uszkodzony: podpis bloku identyfikacja karty (0520) ma długość 127 zamiast 128."_s;
        QTest::newRow("oldest day pointer beyond the buffer")
            << Damage([](QByteArray &b) { setWord(b, blockAt(b, 0x0504) + 5, 0x7000); })
            << u"Plik „karta.ddd” jest uszkodzony: wskaźnik zapisu dnia (28672) poza obszarem czynności"_s;
        QTest::newRow("day record longer than the buffer") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0504);
            const int newest = (quint8(b[i + 7]) << 8) | quint8(b[i + 8]);
            setWord(b, i + 9 + newest + 2, 0x7FF0);
        }) << u"Plik „karta.ddd” jest uszkodzony: zapisy dni są dłuższe niż obszar czynności"_s;
        QTest::newRow("previous length not the day before's") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0504);
            const int newest = (quint8(b[i + 7]) << 8) | quint8(b[i + 8]);
            setWord(b, i + 9 + newest, 14);
        }) << u"Plik „karta.ddd” jest uszkodzony: zapis dnia w bajcie"_s;
        QTest::newRow("odd day record length") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0504);
            const int newest = (quint8(b[i + 7]) << 8) | quint8(b[i + 8]);
            setWord(b, i + 9 + newest + 2, 13);
        }) << u"Plik „karta.ddd” jest uszkodzony: zapis dnia w bajcie"_s;
        QTest::newRow("unknown block") << Damage([](QByteArray &b) {
            b.insert(blockAt(b, 0x0505), QByteArray::fromHex("0999000002AAAA"));
        }) << u"Plik „karta.ddd” jest uszkodzony: nieznany blok 0999"_s;
        QTest::newRow("no identification") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0520);
            b.remove(i, blockAt(b, 0x0521) - i);
        }) << u"Plik „karta.ddd” jest uszkodzony: brak bloku identyfikacja karty (0520)."_s;
        QTest::newRow("a workshop card") << Damage([](QByteArray &b) { b[blockAt(b, 0x0501) + 5] = 2; })
                                         << u"Plik „karta.ddd” jest uszkodzony: to nie jest karta kierowcy (rodzaj karty 2)."_s;
    }
    void damagedFileRefusedWithNothingStored()
    {
        QFETCH(Damage, damage);
        QFETCH(QString, message);
        QByteArray bytes = cardwriter::write(card(QDate(2024, 3, 4), 3, 1709812800));
        damage(bytes);
        const QString path = write(m_source, u"karta.ddd"_s, bytes);
        try {
            importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
            QFAIL("imported");
        } catch (const data::Error &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(m_data->filePath(u"tachograf.db"_s)));
        QVERIFY(!QFile::exists(m_data->filePath(u"Pobrane"_s)));
    }

    void refusedAfterAnImportLeavesTheDatabaseAsItWas()
    {
        importCardFile(write(m_source, u"a.ddd"_s, cardwriter::write(card(QDate(2024, 3, 4), 2, 1709812800))),
                       m_data->path(), u"K"_s);
        QByteArray cut = cardwriter::write(card(QDate(2024, 3, 6), 3, 1710000000));
        cut.truncate(cut.size() / 2);
        QVERIFY_THROWS_EXCEPTION(data::Error, importCardFile(write(m_source, u"b.ddd"_s, cut), m_data->path(), u"K"_s));
        QCOMPARE(loadActivities(m_data->path(), {u"P000001234567800"_s}).days.size(), 2);
        QCOMPARE(keptFiles(m_data->path(), u"K"_s).size(), 1);
    }

    void driverFolderOutsideRefused()
    {
        const QString path = write(m_source, u"a.ddd"_s, cardwriter::write(card(QDate(2024, 3, 4), 1, 1709812800)));
        QVERIFY_THROWS_EXCEPTION(data::Error, importCardFile(path, m_data->path(), u"../inny"_s));
        QVERIFY(!QFile::exists(m_data->filePath(u"tachograf.db"_s)));
    }
};

QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
