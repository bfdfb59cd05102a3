// Importing card files into the data folder: the kept copy, the activities' database file,
// the same file twice, later files overlapping earlier ones, a second-generation card with what
// it adds, a database file of the first layout, damaged files and what is no card file refused
// with nothing stored, and an import stopped midway as a kill would stop it.
#include "cardwriter.h"
#include "data/connection.h"
#include "data/error.h"
#include "data/query.h"
#include "tachograph/files.h"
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
// The damage functions travel through the test's data table as a meta type: addColumn stores them
// as a column and QFETCH takes them out again.
Q_DECLARE_METATYPE(Damage)

namespace
{

// Where the tag of the elementary file `id` (type `type`) begins.
qsizetype blockAt(const QByteArray &file, quint16 id, int type = 0)
{
    // A block is a five-byte header and its value: two bytes of file id, one of type, two of
    // length, high byte first. The walk jumps from header to header and never searches the values,
    // so bytes in a value that look like a tag are not taken for one. A block with a value of 143
    // bytes moves it on by 148. It ends when fewer than five bytes are left.
    for (qsizetype i = 0; i + 5 <= file.size();) {
        const quint16 fid = quint16((quint8(file[i]) << 8) | quint8(file[i + 1]));
        // Type 0 finds a file's data and type 1 its signature, which carries the same id.
        if (fid == id && quint8(file[i + 2]) == type)
            return i;
        i += 5 + ((quint8(file[i + 3]) << 8) | quint8(file[i + 4]));
    }
    // The damage rows use the result unchecked, so they may only name blocks that the written card
    // holds.
    return -1;
}

// Overwrites two bytes in place, high byte first as the card's lengths and pointers are stored:
// 142 becomes 00 8E. The file's size stays as it was, so a row that changes a length must add or
// remove the bytes itself.
void setWord(QByteArray &b, qsizetype at, int v)
{
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}

// One fixed working day, the same for any date, so a test can call it again to get the changes it
// expects to read back.
tachograph::DailyRecord workDay(QDate d, int endMinute = 24 * 60)
{
    QList<std::pair<int, A>> changes{{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:00"), A::Rest},
                                     {at("10:45"), A::Driving}, {at("14:00"), A::Work}, {at("16:00"), A::Rest}};
    // Drops what begins at or after endMinute, as if the card had been read at that minute. With
    // 10:00 the rest from 10:00 goes too, and only the rest from 00:00 and the driving from 06:00
    // remain. The default of 1440 keeps the whole day.
    while (!changes.isEmpty() && changes.back().first >= endMinute)
        changes.removeLast();
    return cardwriter::day(d, changes, 400);
}

// A card of n days in a row from `first`, with one vehicle used on the first day from 06:00 to
// 16:00 UTC. `downloaded` is in seconds since 1970, while minuteOf gives minutes, hence the factor
// of 60.
cardwriter::Card card(QDate first, int n, qint64 downloaded)
{
    cardwriter::Card c;
    for (int i = 0; i < n; ++i)
        c.days.append(workDay(first.addDays(i)));
    c.lastDownload = downloaded;
    c.vehicles = {{1000, 1400, tachograph::minuteOf(first) * 60 + 6 * 3600, tachograph::minuteOf(first) * 60 + 16 * 3600,
                   {0x28, u"WX 1234A"_s}, 1, {}}};
    return c;
}

// The file is closed when f goes out of scope, so its bytes are on disk before the import opens
// the path. Writing a name again replaces the earlier content. A failure ends the whole run
// through qFatal, since QVERIFY returns without a value and cannot be used in a function that
// returns one.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Hidden files are left out, and importStoppedMidway relies on this to tell a finished copy from
// one under its temporary name. Names are sorted, so for one card the copies come in order of
// download time. A folder that does not exist gives an empty list.
QStringList keptFiles(const QString &dataFolder, const QString &driver)
{
    return QDir(dataFolder + u"/Pobrane/Tachograf/"_s + driver).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The source folder lasts for the whole run and its files are overwritten from test to test, while
// the data folder is new for each test. A test writes a card, imports it, then checks the result,
// the database as loadActivities reads it and the copies in the driver's folder.
class TestImport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_source;
    // Held by pointer so that init() can put a new folder in its place; the old one is deleted
    // with its content.
    std::unique_ptr<QTemporaryDir> m_data;

private slots:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // the checks that no database was made are not upset by an earlier row.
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
        // The kept name is made of the card number and the download time in UTC, not of the
        // source's name: Kowalski.DDD becomes a name ending in 20240307_120000.ddd.
        QCOMPARE(keptFiles(m_data->path(), u"Kowalski Jan"_s), QStringList{u"P000001234567800_20240307_120000.ddd"_s});
        QFile kept(r.keptFile);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The copy must equal the source byte for byte, not just hold the same days.
        QCOMPARE(kept.readAll(), bytes);

        const HeldActivities held = loadActivities(m_data->path(), cardsOfDriver(m_data->path(), u"Kowalski Jan"_s));
        QCOMPARE(held.days.size(), 3);
        QCOMPARE(held.days[1].changes, workDay(QDate(2024, 3, 5)).changes);
        QCOMPARE(held.vehicles.size(), 1);
        QCOMPARE(held.vehicles[0].vehicle.number, u"WX 1234A"_s);
    }

    // The database file is compared as raw bytes, so even a write that left the rows the same
    // could show up here.
    void sameFileTwiceChangesNothing()
    {
        const QString path = write(m_source, u"a.ddd"_s, cardwriter::write(card(QDate(2024, 3, 4), 3, 1709812800)));
        importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
        QFile db(m_data->filePath(u"tachograf.db"_s));
        QVERIFY(db.open(QIODevice::ReadOnly));
        const QByteArray before = db.readAll();
        // Closed before the second import, and opened again afterwards so that reading starts from
        // the first byte; a QFile that is still open cannot be opened again.
        db.close();
        const ImportResult again = importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
        QVERIFY(again.alreadyImported);
        QCOMPARE(again.daysAdded, 0);
        // The card's details are filled in even when nothing was stored, so the caller can still
        // say whose card it was.
        QCOMPARE(again.card.cardNumber, u"P000001234567800"_s);
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), before);
        QCOMPARE(keptFiles(m_data->path(), u"Kowalski Jan"_s).size(), 1);
    }

    void overlappingFilesAddOnlyNewDays()
    {
        // the first download at 10:00 on 06.03 caught that day while it was being recorded
        cardwriter::Card first = card(QDate(2024, 3, 4), 2, 1709719200);
        // With the end at 10:00 the third day holds two changes instead of six, which gives the
        // later file something to complete.
        first.days.append(workDay(QDate(2024, 3, 6), at("10:00")));
        // a later one holds 05.03 to 09.03, 05.03 told otherwise (a file's day is never replaced)
        cardwriter::Card later = card(QDate(2024, 3, 5), 5, 1710000000);
        later.days[0] = cardwriter::day(QDate(2024, 3, 5), {{0, A::Rest}, {at("08:00"), A::Work}});
        // Without this line the later card would have its own vehicle use, on 05.03. Taking over
        // the first card's makes both files tell of the same use, which must be stored once.
        later.vehicles = first.vehicles;
        const ImportResult a = importCardFile(write(m_source, u"a.ddd"_s, cardwriter::write(first)), m_data->path(), u"K"_s);
        QCOMPARE(a.daysAdded, 3);
        const ImportResult b = importCardFile(write(m_source, u"b.ddd"_s, cardwriter::write(later)), m_data->path(), u"K"_s);
        // Of the five days in the later file three are new, one is completed and 05.03 is counted
        // as neither.
        QCOMPARE(b.daysAdded, 3); // 07.03 to 09.03
        QCOMPARE(b.daysCompleted, 1); // 06.03 after 10:00
        const HeldActivities held = loadActivities(m_data->path(), {u"P000001234567800"_s});
        QCOMPARE(held.days.size(), 6);
        QCOMPARE(held.days.first().date, QDate(2024, 3, 4));
        // The second day keeps the first file's changes, although the later file told of work from
        // 08:00.
        QCOMPARE(held.days[1].changes, workDay(QDate(2024, 3, 5)).changes);
        // The day cut at 10:00 now has the full list of changes from the later file.
        QCOMPARE(held.days[2].changes, workDay(QDate(2024, 3, 6)).changes);
        QCOMPARE(held.days.last().date, QDate(2024, 3, 9));
        QCOMPARE(held.vehicles.size(), 1); // the same use, from both files
        QCOMPARE(keptFiles(m_data->path(), u"K"_s),
                 (QStringList{u"P000001234567800_20240306_100000.ddd"_s, u"P000001234567800_20240309_160000.ddd"_s}));
    }

    // Each row damages a good file in one way and gives the start of the message expected. Where a
    // row changes a length it also adds or removes as many bytes, so that the headers after it are
    // still found and only the intended check can fail.
    void damagedFileRefusedWithNothingStored_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QString>("message");
        // Three bytes of the header remain, the id and the type, and the length is gone.
        QTest::newRow("cut inside a tag") << Damage([](QByteArray &b) { b.truncate(blockAt(b, 0x0505) + 3); })
                                          << u"Plik „karta.ddd” jest uszkodzony: plik kończy się w środku nagłówka bloku"_s;
        // The five header bytes and 35 bytes of the value remain, fewer than the header's length
        // promises.
        QTest::newRow("cut inside the activities") << Damage([](QByteArray &b) { b.truncate(blockAt(b, 0x0504) + 40); })
            << u"Plik „karta.ddd” jest niekompletny: blok czynności kierowcy (0504) kończy się za końcem pliku."_s;
        // The last block in the file is the signature of 0522, so one byte off the end leaves that
        // signature short.
        QTest::newRow("cut inside a signature") << Damage([](QByteArray &b) { b.truncate(b.size() - 1); })
            << u"Plik „karta.ddd” jest niekompletny: blok warunki szczególne (0522) kończy się za końcem pliku."_s;
        QTest::newRow("identification a byte short") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0520);
            setWord(b, i + 3, 142);
            b.remove(i + 5, 1);
        }) << u"Plik „karta.ddd” jest uszkodzony: blok identyfikacja karty (0520) ma długość 142 zamiast 143."_s;
        QTest::newRow("vehicles a record longer") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0505);
            // The right length is a two-byte pointer and 84 records of 31 bytes, 2606. With 85
            // records it is 2637, and the 31 bytes inserted below make the file agree with that.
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
            // A day record begins with two words, the length of the record before it and then its
            // own. The newest pointer counts from the start of the records, so its own length is
            // at 9 + newest + 2.
            setWord(b, i + 9 + newest + 2, 0x7FF0);
        }) << u"Plik „karta.ddd” jest uszkodzony: zapisy dni są dłuższe niż obszar czynności"_s;
        QTest::newRow("previous length not the day before's") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0504);
            const int newest = (quint8(b[i + 7]) << 8) | quint8(b[i + 8]);
            // This is the record's first word, the previous day's length. The message expected
            // here stops before the byte position, which depends on where the writer put the
            // record.
            setWord(b, i + 9 + newest, 14);
        }) << u"Plik „karta.ddd” jest uszkodzony: zapis dnia w bajcie"_s;
        QTest::newRow("odd day record length") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0504);
            const int newest = (quint8(b[i + 7]) << 8) | quint8(b[i + 8]);
            setWord(b, i + 9 + newest + 2, 13);
        }) << u"Plik „karta.ddd” jest uszkodzony: zapis dnia w bajcie"_s;
        QTest::newRow("a tag of no block type") << Damage([](QByteArray &b) {
            // The inserted block is well formed: id 0999, type 07, length 2 and two bytes. Only
            // its type is wrong, unlike the C200 block in secondGenerationStoredAndRead, which has
            // type 02 and is skipped with a note.
            b.insert(blockAt(b, 0x0505), QByteArray::fromHex("0999070002AAAA"));
        }) << u"Plik „karta.ddd” jest uszkodzony: nieznany blok 0999"_s;
        QTest::newRow("no identification") << Damage([](QByteArray &b) {
            const qsizetype i = blockAt(b, 0x0520);
            // Everything from the 0520 tag up to the 0521 tag goes, so the blocks that remain are
            // whole and only the missing one can be complained of.
            b.remove(i, blockAt(b, 0x0521) - i);
        }) << u"Plik „karta.ddd” jest uszkodzony: brak bloku identyfikacja karty (0520)."_s;
        // The first byte of the value of 0501 is the kind of card, and the message repeats it.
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
        // QFAIL returns from the test when no error is thrown, so the checks below run only after
        // a refusal.
        try {
            importCardFile(path, m_data->path(), u"Kowalski Jan"_s);
            QFAIL("imported");
        } catch (const data::Error &e) {
            // Only the beginning is compared, because some rows leave out the changing end of the
            // message; on a mismatch the whole message is printed.
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(m_data->filePath(u"tachograf.db"_s)));
        QVERIFY(!QFile::exists(m_data->filePath(u"Pobrane"_s)));
    }

    // Unlike the damage rows, this starts with a database already there: the refused file must
    // neither add a day nor leave a second copy.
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

    void secondGenerationStoredAndRead()
    {
        cardwriter::Card c = card(QDate(2024, 6, 3), 2, 1717545600);
        c.secondVersion = 2;
        const qint64 day = tachograph::minuteOf(QDate(2024, 6, 3)) * 60;
        // The same use stands in both the first and the second generation's blocks, with the VIN
        // only in the second. It must be read back as one use that has the VIN.
        c.secondVehicles = c.vehicles;
        c.secondVehicles[0].vin = u"WDB9634031L123456"_s;
        c.places = {{day + 6 * 3600, 0, 0x28, 0, 1000, {}}};
        c.secondPlaces = c.places;
        c.secondPlaces[0].gnss = cardwriter::position(day + 6 * 3600, 52, 13.5, 21, 0.6, 1);
        c.borderCrossings = {{day + 9 * 3600, 0x28, 0x0D, cardwriter::position(day + 9 * 3600, 52, 20.9, 14, 33.2, 1), 1200}};
        c.loadOperations = {{day + 7 * 3600, 1, cardwriter::position(day + 7 * 3600, 52, 10.0, 20, 50.0, 0), 1050}};
        c.loadTypes = {{day + 6 * 3600, 1}};
        c.conditions = {{day + 12 * 3600, 3}, {day + 14 * 3600, 4}};
        c.gnssDriving = {{day + 9 * 3600, cardwriter::position(day + 9 * 3600, 52, 20.0, 15, 0.0, 1), 1190}};
        c.vehicleUnits = {{day + 6 * 3600, 0xA1, 0x22, u"0612"_s}};
        // fromHex skips the spaces: id C200, type 02, length 4 and four bytes of value, reported
        // as "C200 (4 B)".
        c.nationalBlock = QByteArray::fromHex("C20002 0004 01020304");
        const ImportResult r = importCardFile(write(m_source, u"smart.ddd"_s, cardwriter::write(c)), m_data->path(), u"K"_s);
        QCOMPARE(r.generation, 2);
        QCOMPARE(r.version, 2);
        QCOMPARE(r.daysAdded, 2);
        QCOMPARE(r.skippedBlocks, QStringList{u"C200 (4 B)"_s});
        const QString note = importNote(r);
        QVERIFY2(note.contains(u"Karta drugiej generacji (inteligentna), wersja 2."_s), qPrintable(note));
        QVERIFY(note.contains(u"Podpisy cyfrowe pliku nie są sprawdzane."_s));
        QVERIFY(note.contains(u"Pominięto bloki spoza rozporządzenia: C200 (4 B)."_s));

        const HeldActivities held = loadActivities(m_data->path(), {u"P000001234567800"_s});
        QCOMPARE(held.days.size(), 2);
        QCOMPARE(held.vehicles.size(), 1);
        QCOMPARE(held.vehicles[0].vin, u"WDB9634031L123456"_s);
        QCOMPARE(held.places.size(), 1);
        QCOMPARE(positionText(held.places[0].gnss), u"52°13,5′N 21°00,6′E"_s);
        QCOMPARE(held.places[0].gnss.authentication, 1);
        QCOMPARE(held.borderCrossings.size(), 1);
        QCOMPARE(held.borderCrossings[0].countryEntered, 0x0D);
        QCOMPARE(held.borderCrossings[0].time, day + 9 * 3600);
        QCOMPARE(held.borderCrossings[0].odometer, 1200);
        QCOMPARE(positionText(held.borderCrossings[0].place), u"52°20,9′N 14°33,2′E"_s);
        QCOMPARE(held.loadOperations.size(), 1);
        // The load was written with 0 and the place above with 1. The 0 must come back as a stored
        // value, since the day view marks such a position as not authenticated.
        QCOMPARE(held.loadOperations[0].place.authentication, 0);
        QCOMPARE(held.loadTypes.size(), 1);
        QCOMPARE(held.conditions.size(), 2);
        QCOMPARE(held.gnssDriving.size(), 1);
        QCOMPARE(held.vehicleUnits.size(), 1);
        QCOMPARE(held.vehicleUnits[0].manufacturer, 0xA1);
    }

    // A database file made by the first layout: its rows stay, the second generation's columns
    // and tables are added at the next import.
    void firstLayoutUpgraded()
    {
        {
            // The connection lives only in this inner block, so it is gone before loadActivities
            // and the import open the same file.
            data::Connection c(u"old"_s);
            c.setDatabase(m_data->filePath(u"tachograf.db"_s));
            c.open();
            // Run one by one, as each string is a single statement. Here pojazdy has no column for
            // a VIN and miejsca none for a position. The two rows inserted at the end are the old
            // data that must survive; their country, 40, is the 0x28 used elsewhere.
            for (const char *sql : {"create table karty (KARTA text primary key, PANSTWO integer, NAZWISKO text, IMIONA text, "
                                    "URODZONY text, WAZNADO integer)",
                                    "create table pobrania (ID integer primary key, KARTA text not null, KIEROWCA text not null, "
                                    "PLIK text not null, SKROT text not null unique, CZAS integer not null)",
                                    "create table dni (KARTA text not null, DZIEN text not null, LICZNIK integer, DYSTANS integer, "
                                    "ZMIAN integer not null, POBRANIE integer, primary key (KARTA, DZIEN)) without rowid",
                                    "create table czynnosci (KARTA text not null, DZIEN text not null, NR integer not null, "
                                    "ZMIANA integer not null, primary key (KARTA, DZIEN, NR)) without rowid",
                                    "create table pojazdy (KARTA text not null, OD integer not null, DO integer, PANSTWO integer "
                                    "not null, NRREJ text not null, LICZNIKOD integer, LICZNIKDO integer, primary key (KARTA, OD, "
                                    "PANSTWO, NRREJ)) without rowid",
                                    "create table miejsca (KARTA text not null, CZAS integer not null, RODZAJ integer not null, "
                                    "KRAJ integer, REGION integer, LICZNIK integer, primary key (KARTA, CZAS, RODZAJ)) without rowid",
                                    "insert into pojazdy values ('P000001234567800', 100, 200, 40, 'WE 1111', 1, 2)",
                                    "insert into miejsca values ('P000001234567800', 100, 0, 40, 0, 1)"})
                data::Query(&c, QString::fromLatin1(sql)).run();
        }
        // before an import the first layout is read as it is
        QCOMPARE(loadActivities(m_data->path(), {u"P000001234567800"_s}).vehicles.size(), 1);
        cardwriter::Card c = card(QDate(2024, 6, 3), 1, 1717545600);
        c.secondVersion = 1;
        // Only the vehicle is given for the second generation and no places are set, so the one
        // place found after the import is the old row.
        c.secondVehicles = c.vehicles;
        c.secondVehicles[0].vin = u"WDB9634031L123456"_s;
        importCardFile(write(m_source, u"smart.ddd"_s, cardwriter::write(c)), m_data->path(), u"K"_s);
        const HeldActivities held = loadActivities(m_data->path(), {u"P000001234567800"_s});
        QCOMPARE(held.vehicles.size(), 2);
        // The old use begins at second 100 and so comes before the one from 2024.
        QCOMPARE(held.vehicles[0].vehicle.number, u"WE 1111"_s);
        // A row from before the upgrade has no VIN to give and reads as an empty string, just as
        // its place reads as a position not known.
        QCOMPARE(held.vehicles[0].vin, QString());
        QCOMPARE(held.vehicles[1].vin, u"WDB9634031L123456"_s);
        QCOMPARE(held.places.size(), 1);
        QVERIFY(!held.places[0].gnss.known());
    }

    // What is no card file is refused before a byte of it is read.
    void notACardFileRefusedUnread_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // This device never runs out of bytes, so an import that tried to read it to the end would
        // not return.
        QTest::newRow("a device") << u"/dev/zero"_s << u"„zero” nie jest zwykłym plikiem"_s;
        QTest::newRow("a folder") << u"FOLDER"_s << u"Nie można odczytać pliku „folder.ddd”"_s;
        QTest::newRow("a file larger than a card's") << u"LARGE"_s << u"Plik „duzy.ddd” ma 1,0 MB, więcej niż może mieć plik karty kierowcy (1 MB)"_s;
    }
    void notACardFileRefusedUnread()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        // FOLDER and LARGE are only marks in the table; the real paths lie in the source folder
        // and are made here, while /dev/zero is used as it stands.
        if (path == u"FOLDER"_s) {
            path = m_source.filePath(u"folder.ddd"_s);
            QDir().mkpath(path);
        } else if (path == u"LARGE"_s) {
            // a sparse file: its size says it all, its bytes are never read
            path = m_source.filePath(u"duzy.ddd"_s);
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(cardwriter::write(card(QDate(2024, 3, 4), 1, 1709812800)));
            // One byte over the limit. The file begins with a good card, so its size is the only
            // reason to refuse it.
            QVERIFY(f.resize(LargestCardFile + 1));
        }
        try {
            importCardFile(path, m_data->path(), u"K"_s);
            QFAIL("imported");
        } catch (const data::Error &e) {
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
        }
        QVERIFY(!QFile::exists(m_data->filePath(u"tachograf.db"_s)));
    }

    // A kill between the kept copy's writing and the database's commit leaves a copy under a
    // temporary name that no record names: the next import removes it. A kill after the commit
    // leaves the named copy under its temporary name: the next import gives it its name.
    void importStoppedMidway_data()
    {
        // The step is passed as an int, so ImportStep needs no meta type of its own; the hook
        // casts back to compare.
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("before the commit") << int(ImportStep::KeptCopyWritten) << false;
        QTest::newRow("after the commit") << int(ImportStep::Committed) << true;
    }
    void importStoppedMidway()
    {
        QFETCH(int, step);
        QFETCH(bool, recorded);
        const QString first = write(m_source, u"a.ddd"_s, cardwriter::write(card(QDate(2024, 3, 4), 2, 1709812800)));
        // A type with no base class, so a handler for data::Error or std::exception does not catch
        // it on its way out of the import.
        struct Killed {};
        setImportStepHook([step](ImportStep s) {
            if (int(s) == step)
                throw Killed{};
        });
        QVERIFY_THROWS_EXCEPTION(Killed, importCardFile(first, m_data->path(), u"K"_s));
        // The hook stays set until it is replaced; left in place, it would also stop the imports
        // further down.
        setImportStepHook({});
        const QString folder = m_data->filePath(u"Pobrane/Tachograf/K"_s);
        QCOMPARE(keptFiles(m_data->path(), u"K"_s), QStringList()); // nothing looks kept
        // The copy is there, but only a listing with hidden files shows it, and in both rows there
        // is exactly one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
        // The commit decides: stopped before it, no day is held; stopped after it, both are.
        QCOMPARE(loadActivities(m_data->path(), {u"P000001234567800"_s}).days.size(), recorded ? 2 : 0);

        // the next import, of another file, settles the copy
        importCardFile(write(m_source, u"b.ddd"_s, cardwriter::write(card(QDate(2024, 3, 10), 1, 1710100000))),
                       m_data->path(), u"K"_s);
        const QStringList kept = keptFiles(m_data->path(), u"K"_s);
        // With and without hidden files the listing is now the same, so no temporary copy is left,
        // whether it was removed or given its name.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), kept);
        QCOMPARE(kept.contains(u"P000001234567800_20240307_120000.ddd"_s), recorded);
        const ImportResult again = importCardFile(first, m_data->path(), u"K"_s);
        // If the commit was reached, the first file counts as imported already; if not, it is
        // imported now as new. Either way the copy named in the result must exist.
        QCOMPARE(again.alreadyImported, recorded);
        QVERIFY(QFile::exists(again.keptFile));
    }

    // The driver's name becomes a folder under Pobrane/Tachograf, and "../inny" would lead out of
    // it to Pobrane/inny. The refusal must come before the database is made.
    void driverFolderOutsideRefused()
    {
        const QString path = write(m_source, u"a.ddd"_s, cardwriter::write(card(QDate(2024, 3, 4), 1, 1709812800)));
        QVERIFY_THROWS_EXCEPTION(data::Error, importCardFile(path, m_data->path(), u"../inny"_s));
        QVERIFY(!QFile::exists(m_data->filePath(u"tachograf.db"_s)));
    }
};

// No widgets are used here, so the tests run on a QCoreApplication and need no display, unlike the
// day view's.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
