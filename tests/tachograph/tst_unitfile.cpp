// The overview of a vehicle unit's download, of each generation: the vehicle (VIN,
// registration), the time of the download and the days it holds; what is not one, or is cut
// or damaged, refused naming the file.
#include "cardwriter.h"
#include "tachograph/files.h"
#include "tachograph/unitfile.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tachograph;

// QTest keeps the values of a data column as metatypes; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(cardwriter::UnitOverview)

class TestUnitFile : public QObject
{
    Q_OBJECT

private slots:
    void overview_data()
    {
        // Each row stores a copy of the overview, so `second` can be changed between rows without
        // touching those already added.
        QTest::addColumn<cardwriter::UnitOverview>("unit");
        QTest::addColumn<QByteArray>("rest");
        cardwriter::UnitOverview first;
        QTest::newRow("first generation") << first << QByteArray();
        // What follows the overview starts with byte 76, as in the version 1 row below. A tail
        // without it is turned down, as the "PDF" row of refused_data() shows.
        QTest::newRow("first generation, activities after it") << first << QByteArray::fromHex("760265F1") + QByteArray(40, '\0');
        cardwriter::UnitOverview second;
        second.generation = 2;
        QTest::newRow("second generation, version 1") << second << QByteArray::fromHex("7622") + QByteArray(20, '\0');
        second.version = 2;
        second.locks = 0;
        QTest::newRow("second generation, version 2") << second << QByteArray();
    }
    void overview()
    {
        QFETCH(cardwriter::UnitOverview, unit);
        QFETCH(QByteArray, rest);
        // A round trip: the test writer builds the bytes and the reader under test takes them
        // apart. The VIN and registration are compared with literals, so these must change
        // together with the writer's defaults.
        const QByteArray bytes = cardwriter::writeUnit(unit, rest);
        QCOMPARE(fileKind(bytes), FileKind::VehicleUnit);
        QString error;
        const auto read = readVehicleUnitFile(bytes, u"pojazd.ddd"_s, &error);
        // Leaves the test when reading failed, so the lines below never dereference an empty
        // result.
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->generation, unit.generation);
        QCOMPARE(read->version, unit.version);
        QCOMPARE(read->vin, u"WDB9634031L123456"_s);
        QCOMPARE(read->registration.number, u"WX 1234A"_s);
        // the second generation's version 1 records no nation with the registration
        QCOMPARE(read->registration.nation, unit.generation == 2 && unit.version == 1 ? 0 : 0x28);
        QCOMPARE(read->downloadTime, unit.downloadTime);
        QCOMPARE(read->periodBegin, unit.periodBegin);
        QCOMPARE(read->periodEnd, unit.periodEnd);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        cardwriter::UnitOverview second;
        second.generation = 2;
        const QByteArray first = cardwriter::writeUnit({});
        QTest::newRow("a card file") << QByteArray::fromHex("0002000019") << u"Plik „pojazd.ddd” nie jest plikiem pobranym z tachografu: nie zaczyna się przeglądem."_s;
        // Cutting from the end keeps the start intact; 150 bytes reach back into the controls.
        // Other default records in the writer would move both this cut and the byte 783 named in
        // the next row.
        QTest::newRow("first generation cut in its controls") << first.left(first.size() - 150)
            << u"Plik „pojazd.ddd” jest uszkodzony: plik kończy się w środku przeglądu (kontrole)."_s;
        QTest::newRow("first generation, something else after it") << first + "PDF"
            << u"Plik „pojazd.ddd” jest uszkodzony: za przeglądem (bajt 783) nie stoi następna część pobrania."_s;
        const QByteArray two = cardwriter::writeUnit(second);
        // By the sizes summed up for the VIN below, the second record set has its header at byte
        // 212 and its data from 217 to 421, so a cut at 300 falls inside it.
        QTest::newRow("second generation cut") << two.left(300)
            << u"Plik „pojazd.ddd” jest uszkodzony: plik kończy się w środku przeglądu (zestaw zapisów rodzaju 0f)."_s;
        QByteArray vin = two;
        // Skips the 2 opening bytes and two record sets, each a 5-byte header and 205 bytes of
        // data, to the third header at 422; its third byte, at 424, holds the size. The data keeps
        // its length, so just the announced size is wrong.
        vin[2 + 5 + 205 + 5 + 205 + 2] = char(18); // the VIN's record size
        QTest::newRow("a VIN of 18 bytes") << vin
            << u"Plik „pojazd.ddd” jest uszkodzony: zestaw zapisów rodzaju 0a ma zapisy po 18 bajtów (liczba zapisów 1) zamiast jednego zapisu po 17."_s;
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString error;
        // The name is passed for the message alone; the content comes from the bytes, and no such
        // file is on disk.
        QVERIFY(!readVehicleUnitFile(bytes, u"pojazd.ddd"_s, &error));
        QCOMPARE(error, message);
    }
};

QTEST_GUILESS_MAIN(TestUnitFile)
#include "tst_unitfile.moc"
