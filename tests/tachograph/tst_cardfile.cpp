// The reader of driver card files: files laid out by hand from the regulation's byte layout
// (a first-generation card, a second-generation version 2 application), round trips through
// the test writer of both generations, the two applications of one card combined, a national
// block skipped, texts with control bytes.
#include "cardwriter.h"
#include "tachograph/analysis.h"
#include "tachograph/cardfile.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tachograph;
using cardwriter::at;

Q_DECLARE_METATYPE(cardwriter::Card)

namespace
{

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Five elementary files of a driver card, each "file id, type 00 (data), length", no
// signatures (the reader does not need them). Names in code page 2 (ISO 8859-2).
QByteArray handBuiltCard()
{
    QByteArray f;
    // EF Application_Identification 0501, 10 bytes
    f += hex("0501 00 000A");
    f += hex("01");          // typeOfTachographCardId: driver card
    f += hex("0002");        // cardStructureVersion
    f += hex("06");          // noOfEventsPerType
    f += hex("0C");          // noOfFaultsPerType
    f += hex("0040");        // activityStructureLength: 64
    f += hex("0002");        // noOfCardVehicleRecords: 2
    f += hex("02");          // noOfCardPlaceRecords: 2
    // EF Identification 0520, 143 bytes
    f += hex("0520 00 008F");
    f += hex("28");                                   // cardIssuingMemberState: PL
    f += "D123456789012301";                          // cardNumber: 14 + replacement 0 + renewal 1
    f += hex("02") + "PWPW" + QByteArray(31, ' ');    // cardIssuingAuthorityName, code page 2
    f += hex("5E0BE100");                             // cardIssueDate 2020-01-01 00:00 UTC
    f += hex("5E0BE100");                             // cardValidityBegin
    f += hex("70DBD880");                             // cardExpiryDate 2030-01-01 00:00 UTC
    f += hex("02 AF D3 A3 C6") + QByteArray(31, ' '); // holderSurname "ŻÓŁĆ"
    f += hex("02 A3") + "UKASZ" + QByteArray(29, ' '); // holderFirstNames "ŁUKASZ"
    f += hex("19800517");                             // cardHolderBirthDate, BCD 1980-05-17
    f += "pl";                                        // cardHolderPreferredLanguage
    // EF Driver_Activity_Data 0504, 4 + 64 bytes: the newest day wraps round the buffer's end
    f += hex("0504 00 0044");
    f += hex("0028");        // activityPointerOldestDayRecord: 40
    f += hex("003E");        // activityPointerNewestRecord: 62
    // buffer bytes 0..17: the rest of the newest record (its first two bytes are at 62..63)
    f += hex("0014");        // activityRecordLength 20 (12 + 4 changes)
    f += hex("65E66080");    // activityRecordDate 2024-03-05 00:00 UTC
    f += hex("0002");        // activityDailyPresenceCounter, BCD 2
    f += hex("0050");        // activityDayDistance 80 km
    f += hex("2000");        // 00:00 no card, nothing entered: unknown
    f += hex("7168");        // 06:00 no card, entered by hand ('c' = 1): work
    f += hex("19E0");        // 08:00 driver slot, single, inserted, driving
    f += hex("021C");        // 09:00 break/rest
    f += QByteArray(22, '\0'); // bytes 18..39 unused
    // bytes 40..61: the oldest record
    f += hex("0000");        // activityPreviousRecordLength: none
    f += hex("0016");        // activityRecordLength 22 (12 + 5 changes)
    f += hex("65E50F00");    // 2024-03-04 00:00 UTC (a Monday)
    f += hex("0001");        // presence counter 1
    f += hex("012C");        // 300 km
    f += hex("0000");        // 00:00 rest
    f += hex("1968");        // 06:00 driving
    f += hex("0276");        // 10:30 rest
    f += hex("12A3");        // 11:15 work
    f += hex("22D0");        // 12:00 card withdrawn: unknown
    f += hex("0016");        // bytes 62..63: the newest record's previous length, 22
    // EF Vehicles_Used 0505, 2 + 2 x 31 bytes
    f += hex("0505 00 0040");
    f += hex("0000");        // vehiclePointerNewestRecord: record 0
    f += hex("01E240");      // vehicleOdometerBegin 123456 km
    f += hex("01E36C");      // vehicleOdometerEnd 123756 km
    f += hex("65E56360");    // vehicleFirstUse 2024-03-04 06:00
    f += hex("65E5A2A8");    // vehicleLastUse 2024-03-04 10:30
    f += hex("28 01") + "WX 1234A" + QByteArray(5, ' '); // registration: PL, code page 1, 13 bytes
    f += hex("0007");        // vuDataBlockCounter
    f += QByteArray(31, '\0'); // record 1 unused
    // EF Places 0506, 1 + 2 x 10 bytes
    f += hex("0506 00 0015");
    f += hex("01");          // placePointerNewestRecord: record 1
    f += hex("65E56360 00 28 00 01E240"); // 2024-03-04 06:00 begin, PL, region 0, 123456 km
    f += hex("65E5B7C0 01 28 00 01E36C"); // 2024-03-04 12:00 end, PL, region 0, 123756 km
    return f;
}

cardwriter::Card sampleCard()
{
    using A = Activity;
    cardwriter::Card c;
    c.days = {
        cardwriter::day(QDate(2024, 6, 3), {{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:30"), A::Rest},
                                            {at("11:15"), A::Driving}, {at("15:00"), A::Work}, {at("16:00"), A::Rest}}, 612),
        cardwriter::day(QDate(2024, 6, 4), {{0, A::Rest}, {at("07:00"), A::Availability}, {at("08:00"), A::Unknown}}, 0, true),
        cardwriter::day(QDate(2024, 6, 6), {{0, A::Unknown}, {at("05:00"), A::Work}, {at("23:59"), A::Rest}}, 1),
    };
    c.vehicles = {{1000, 1612, 1717394400, 1717430400, {0x28, u"WX 1234A"_s}, 3, {}},
                  {5000, 5001, 1717653600, 1717718340, {0x0D, u"B AB 123"_s}, 4, {}}};
    c.places = {{1717394400, 0, 0x28, 0, 1000, {}}, {1717430400, 1, 0x28, 0, 1612, {}}};
    c.lastDownload = 1717718400;
    return c;
}

// A second-generation card of version `version` holding what the first application holds
// and what only the second records.
cardwriter::Card secondGeneration(int version)
{
    cardwriter::Card c = sampleCard();
    c.secondVersion = version;
    c.secondVehicles = c.vehicles;
    c.secondVehicles[0].vin = u"WDB9634031L123456"_s;
    c.secondVehicles[1].vin = u"WMA06XZZ7LP000001"_s;
    c.secondPlaces = c.places;
    c.secondPlaces[0].gnss = cardwriter::position(1717394400, 52, 13.5, 21, 0.6, version >= 2 ? 1 : -1);
    c.secondPlaces[1].gnss = cardwriter::position(1717430400, 52, 24.1, 16, 55.3, version >= 2 ? 0 : -1);
    c.conditions = {{1717405200, 3}, {1717412400, 4}};
    c.vehicleUnits = {{1717394400, 0xA1, 0x22, u"0612"_s}};
    c.gnssDriving = {{1717405200, cardwriter::position(1717405200, 52, 20.0, 18, 30.0, version >= 2 ? 1 : -1), 1300}};
    if (version >= 2) {
        c.borderCrossings = {{1717394400, 0, 0x28, cardwriter::position(1717394400, 52, 13.5, 21, 0.6, 1), 1000},
                             {1717416000, 0x28, 0x0D, cardwriter::position(1717416000, 52, 20.9, 14, 33.2, 1), 1480}};
        c.loadOperations = {{1717398000, 1, cardwriter::position(1717398000, 52, 10.0, 20, 50.0, 0), 1020},
                            {1717424000, 2, cardwriter::position(1717424000, -33, 51.0, -70, 40.5, 1), 1590}};
        c.loadTypes = {{1717394460, 1}};
    }
    return c;
}

QByteArray hand2(const char *text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace

class TestCardFile : public QObject
{
    Q_OBJECT

private slots:
    void handBuiltFile()
    {
        QString error;
        const auto card = readCardFile(handBuiltCard(), u"reczny.ddd"_s, &error);
        QVERIFY2(card, qPrintable(error));
        const CardIdentification &id = card->identification;
        QCOMPARE(id.cardNumber, u"D123456789012301"_s);
        QCOMPARE(id.issuingState, 0x28);
        QCOMPARE(nationSign(id.issuingState), u"PL"_s);
        QCOMPARE(id.issuingAuthority, u"PWPW"_s);
        QCOMPARE(id.surname, u"ŻÓŁĆ"_s);
        QCOMPARE(id.firstNames, u"ŁUKASZ"_s);
        QCOMPARE(id.birthDate, QDate(1980, 5, 17));
        QCOMPARE(id.expiryDate, 1893456000);
        QCOMPARE(id.preferredLanguage, u"pl"_s);

        QCOMPARE(card->days.size(), 2);
        const DailyRecord &first = card->days[0], &second = card->days[1];
        QCOMPARE(first.date, QDate(2024, 3, 4));
        QCOMPARE(first.presenceCounter, 1);
        QCOMPARE(first.distance, 300);
        QCOMPARE(first.changes, (QList<quint16>{0x0000, 0x1968, 0x0276, 0x12A3, 0x22D0}));
        QCOMPARE(second.date, QDate(2024, 3, 5));
        QCOMPARE(second.presenceCounter, 2);
        QCOMPARE(second.distance, 80);
        const Change manual = decodeChange(second.changes[1]);
        QCOMPARE(manual.minute, 360);
        QCOMPARE(manual.activity, Activity::Work);
        QVERIFY(!manual.cardInserted);

        const Analysis a = analyse(card->days);
        QCOMPARE(a.days.size(), 2);
        // 04.03: rest 0-6 and 10:30-11:15, driving 6-10:30, work 11:15-12, then no card
        QCOMPARE(a.days[0].driving, 270);
        QCOMPARE(a.days[0].work, 45);
        QCOMPARE(a.days[0].rest, 405);
        QCOMPARE(a.days[0].unknown, 720);
        // 05.03: unknown 0-6, work entered 6-8, driving 8-9, rest 9-24
        QCOMPARE(a.days[1].unknown, 360);
        QCOMPARE(a.days[1].work, 120);
        QCOMPARE(a.days[1].driving, 60);
        QCOMPARE(a.days[1].rest, 900);

        QCOMPARE(card->vehicles.size(), 1);
        QCOMPARE(card->vehicles[0].vehicle.number, u"WX 1234A"_s);
        QCOMPARE(card->vehicles[0].odometerBegin, 123456);
        QCOMPARE(card->vehicles[0].odometerEnd, 123756);
        QCOMPARE(card->vehicles[0].firstUse, 0x65E56360);
        QCOMPARE(card->places.size(), 2);
        QCOMPARE(card->places[0].entryType, 0);
        QCOMPARE(card->places[1].entryType, 1);
        QCOMPARE(card->places[1].time, 0x65E5B7C0);
    }

    void roundTrip_data()
    {
        QTest::addColumn<cardwriter::Card>("card");
        QTest::newRow("three days, vehicles, places") << sampleCard();
        cardwriter::Card wrapped = sampleCard();
        wrapped.activityLength = cardwriter::neededActivityLength(wrapped) - 40;
        wrapped.oldestOffset = wrapped.activityLength - 7; // the first record's header wraps
        QTest::newRow("buffer wrapping inside a header") << wrapped;
        cardwriter::Card full = sampleCard();
        full.activityLength = cardwriter::neededActivityLength(full) - 64; // exactly full
        full.oldestOffset = 30;
        QTest::newRow("buffer exactly full") << full;
        cardwriter::Card empty;
        QTest::newRow("no day recorded yet") << empty;
    }
    void roundTrip()
    {
        QFETCH(cardwriter::Card, card);
        QString error;
        const auto read = readCardFile(cardwriter::write(card), u"karta.ddd"_s, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->identification.cardNumber, card.cardNumber);
        QCOMPARE(read->identification.surname, card.surname);
        QCOMPARE(read->identification.birthDate, card.birthDate);
        QCOMPARE(read->lastDownload, card.lastDownload);
        QCOMPARE(read->days.size(), card.days.size());
        for (qsizetype i = 0; i < card.days.size(); ++i) {
            QCOMPARE(read->days[i].date, card.days[i].date);
            QCOMPARE(read->days[i].distance, card.days[i].distance);
            QCOMPARE(read->days[i].changes, card.days[i].changes);
        }
        QCOMPARE(read->vehicles.size(), card.vehicles.size());
        for (qsizetype i = 0; i < card.vehicles.size(); ++i) {
            QCOMPARE(read->vehicles[i].vehicle.number, card.vehicles[i].vehicle.number);
            QCOMPARE(read->vehicles[i].lastUse, card.vehicles[i].lastUse);
        }
        QCOMPARE(read->places.size(), card.places.size());
        QVERIFY(read->licence);
        QCOMPARE(read->licence->number, u"00123/20/1465"_s);
    }

    void changeWordsRoundTrip()
    {
        for (int a = 0; a <= 4; ++a)
            for (bool crew : {false, true})
                for (bool inserted : {false, true}) {
                    Change c{1439, Activity(a), false, crew, inserted};
                    if (c.activity == Activity::Unknown)
                        c.cardInserted = false;
                    const Change d = decodeChange(encodeChange(c));
                    QCOMPARE(d.activity, c.activity);
                    QCOMPARE(d.minute, 1439);
                    QCOMPARE(d.cardInserted, c.cardInserted);
                }
    }

    // A second-generation application alone, version 2, each record laid out by hand from the
    // data dictionary's sizes.
    void handBuiltSecondGeneration()
    {
        QByteArray f;
        f += hand2("0501 02 0011");   // DriverCardApplicationIdentification, generation 2: 17 bytes
        f += hand2("01 0101 0C 18");  // driver card, structure 01 01 (version 2), 12 events, 24 faults
        f += hand2("0010 0001 0001"); // activities 16 bytes, 1 vehicle record, 1 place record
        f += hand2("0001 0001 0001"); // 1 GNSS record, 1 specific condition, 1 vehicle unit
        f += hand2("0525 02 000A");   // DriverCardApplicationIdentificationV2
        f += hand2("0008 0001 0001 0001 0000"); // 8 bytes follow: 1 crossing, 1 load, 1 load type, no configuration
        f += hand2("0520 02 008F");
        f += hand2("28") + "P000009876543210" + hand2("01") + "PWPW" + QByteArray(31, ' ');
        f += hand2("5E0BE100 5E0BE100 70DBD880");
        f += hand2("01") + "NOWAK" + QByteArray(30, ' ') + hand2("01") + "ADAM" + QByteArray(31, ' ');
        f += hand2("19750102") + "pl";
        f += hand2("0504 02 0014");   // 4 + 16: one day of two changes
        f += hand2("0000 0000");      // oldest and newest at 0
        f += hand2("0000 0010 66000000 0001 0000 0000 1960"); // 2024-03-24, rest 00:00, driving 06:00
        f += hand2("0505 02 0032");   // 2 + 48
        f += hand2("0000 000064 0000C8 66000000 6600FFFF 2801") + "WX 1234A     " + hand2("0012") + "WDB9634031L123456";
        f += hand2("0506 02 0017");   // 2 + 21: PlaceRecord with its GNSSPlaceRecord
        f += hand2("0000 66005460 00 28 00 000064 66005460 0C 00CBA7 00520E"); // 06:00 begin PL, 52°13,5'N 21°00,6'E
        f += hand2("0528 02 0013");   // 2 + 17: CardBorderCrossingRecord
        f += hand2("0000 28 0D 66008CA0 0A 00CC59 FFC802 01 0001F4"); // PL -> D at 10:00, 52°31,3'N 14°33,4'W, 500 km
        f += hand2("0529 02 0016");   // 2 + 20: CardLoadUnloadRecord
        f += hand2("0000 66006270 03 66006270 0B 00CB20 0051E6 00 000070"); // 07:00 load and unload
        f += hand2("0530 02 0007");   // 2 + 5
        f += hand2("0000 66005460 02"); // passengers from 06:00
        QString error;
        const auto card = readCardFile(f, u"smart.ddd"_s, &error);
        QVERIFY2(card, qPrintable(error));
        QCOMPARE(card->generation, 2);
        QCOMPARE(card->version, 2);
        QCOMPARE(card->identification.surname, u"NOWAK"_s);
        QCOMPARE(card->days.size(), 1);
        QCOMPARE(card->days[0].date, QDate(2024, 3, 24));
        QCOMPARE(card->vehicles.size(), 1);
        QCOMPARE(card->vehicles[0].vin, u"WDB9634031L123456"_s);
        QCOMPARE(card->vehicles[0].odometerEnd, 200);
        QCOMPARE(card->vehicles[0].blockCounter, 12);
        QCOMPARE(card->places.size(), 1);
        QCOMPARE(positionText(card->places[0].gnss), u"52°13,5′N 21°00,6′E"_s);
        QCOMPARE(card->borderCrossings.size(), 1);
        const BorderCrossing &x = card->borderCrossings[0];
        QCOMPARE(x.countryLeft, 0x28);
        QCOMPARE(nationSign(x.countryEntered), u"D"_s);
        QCOMPARE(x.time, 0x66008CA0);
        QCOMPARE(x.odometer, 500);
        QCOMPARE(x.place.authentication, 1);
        QCOMPARE(positionText(x.place), u"52°31,3′N 14°33,4′W"_s);
        QCOMPARE(card->loadOperations.size(), 1);
        QCOMPARE(card->loadOperations[0].operation, 3);
        QCOMPARE(card->loadOperations[0].odometer, 112);
        QCOMPARE(card->loadTypes.size(), 1);
        QCOMPARE(card->loadTypes[0].loadType, 2);
        QCOMPARE(card->skippedBlocks, QStringList());
    }

    void secondGenerationRoundTrip_data()
    {
        QTest::addColumn<int>("version");
        QTest::newRow("version 1") << 1;
        QTest::newRow("version 2") << 2;
    }
    void secondGenerationRoundTrip()
    {
        QFETCH(int, version);
        const cardwriter::Card c = secondGeneration(version);
        QString error;
        const auto read = readCardFile(cardwriter::write(c), u"smart.ddd"_s, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->generation, 2);
        QCOMPARE(read->version, version);
        QCOMPARE(read->days.size(), 3);
        QCOMPARE(read->daysOnlyInFirst, 0);
        QCOMPARE(read->daysDiffering, 0);
        QCOMPARE(read->vehicles.size(), 2);
        QCOMPARE(read->vehicles[0].vin, u"WDB9634031L123456"_s);
        QCOMPARE(read->vehicles[1].vehicle.number, u"B AB 123"_s);
        QCOMPARE(read->places.size(), 2); // the first application's places are the same, not added twice
        QCOMPARE(positionText(read->places[1].gnss), u"52°24,1′N 16°55,3′E"_s);
        QCOMPARE(read->places[0].gnss.authentication, version >= 2 ? 1 : -1);
        // the ferry's begin from both applications once, its end from the second
        QCOMPARE(read->conditions.size(), 2);
        QCOMPARE(read->conditions[1].type, 4);
        QCOMPARE(read->vehicleUnits.size(), 1);
        QCOMPARE(read->vehicleUnits[0].softwareVersion, u"0612"_s);
        QCOMPARE(read->gnssDriving.size(), 1);
        QCOMPARE(read->gnssDriving[0].odometer, 1300);
        QCOMPARE(read->borderCrossings.size(), version >= 2 ? 2 : 0);
        QCOMPARE(read->loadOperations.size(), version >= 2 ? 2 : 0);
        if (version >= 2) {
            QCOMPARE(read->borderCrossings[1].countryEntered, 0x0D);
            QCOMPARE(read->borderCrossings[1].odometer, 1480);
            QCOMPARE(positionText(read->loadOperations[1].place), u"33°51,0′S 70°40,5′W"_s);
            QCOMPARE(read->loadTypes.size(), 1);
        }
    }

    // Where the two applications hold different days: the second's day wins, a day only the
    // first holds (written by a first-generation tachograph) is taken from it, none twice.
    void applicationsCombined()
    {
        using A = Activity;
        cardwriter::Card c = secondGeneration(1);
        QList<DailyRecord> second = c.days;
        const DailyRecord onlyFirst = cardwriter::day(QDate(2024, 6, 5), {{0, A::Rest}, {at("07:00"), A::Work}}, 12);
        c.days.insert(2, onlyFirst);
        second[0] = cardwriter::day(QDate(2024, 6, 3), {{0, A::Rest}, {at("06:00"), A::Driving}, {at("11:00"), A::Rest}}, 400);
        // its header cut by the end of the second application's buffer
        c.secondActivityLength = cardwriter::neededActivityLength(second) - 50;
        c.secondOldestOffset = c.secondActivityLength - 5;
        c.secondDays = second;
        QString error;
        const auto read = readCardFile(cardwriter::write(c), u"smart.ddd"_s, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->days.size(), 4);
        QCOMPARE(read->days[0].changes, second[0].changes);
        QCOMPARE(read->days[0].distance, 400);
        QCOMPARE(read->days[2].date, QDate(2024, 6, 5));
        QCOMPARE(read->days[2].changes, onlyFirst.changes);
        QCOMPARE(read->days[3].date, QDate(2024, 6, 6));
        QCOMPARE(read->daysOnlyInFirst, 1);
        QCOMPARE(read->daysDiffering, 1);
    }

    void nationalBlockSkipped()
    {
        cardwriter::Card c = secondGeneration(2);
        c.nationalBlock = QByteArray::fromHex("C20002 0010") + QByteArray(16, '\x55') + QByteArray::fromHex("C20003 0040")
            + QByteArray(64, '\x56');
        QString error;
        const auto read = readCardFile(cardwriter::write(c), u"smart.ddd"_s, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->skippedBlocks, (QStringList{u"C200 (16 B)"_s, u"C200 (64 B)"_s}));
        QCOMPARE(read->days.size(), 3);
    }

    void damagedSecondGenerationRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QByteArray whole = cardwriter::write(secondGeneration(2));
        QTest::newRow("cut in the second application")
            << whole.left(whole.size() - 300)
            << u"Plik „smart.ddd” jest niekompletny: blok konfiguracja tachografu (0540) kończy się za końcem pliku."_s;
        // the border crossings' pointer names record 1120 of 1120
        QByteArray pointer = whole;
        const qsizetype crossings = pointer.indexOf(QByteArray::fromHex("052802"));
        pointer[crossings + 5] = char(0x04);
        pointer[crossings + 6] = char(0x60);
        QTest::newRow("pointer past the end") << pointer
            << u"Plik „smart.ddd” jest uszkodzony: wskaźnik najnowszego zapisu bloku przekroczenia granic (0528) (1120) "
               "poza liczbą zapisów (1120)."_s;
        QByteArray signature = whole;
        const qsizetype sig = signature.indexOf(QByteArray::fromHex("052003 0040"));
        signature[sig + 4] = char(0x41);
        signature.insert(sig + 5, 'x');
        QTest::newRow("signature of a wrong length") << signature
            << u"Plik „smart.ddd” jest uszkodzony: podpis bloku identyfikacja karty (0520) ma długość 65 zamiast 64, 96, 128 lub 132."_s;
        QByteArray certificate = whole;
        const qsizetype cert = certificate.indexOf(QByteArray::fromHex("C10102 00CD"));
        certificate[cert + 3] = char(0x01); // 0x01CC: 460 bytes
        certificate[cert + 4] = char(0xCC);
        certificate.insert(cert + 5, QByteArray(460 - 205, '\x12'));
        QTest::newRow("a certificate longer than the longest") << certificate
            << u"Plik „smart.ddd” jest uszkodzony: blok certyfikat podpisu karty (C101) ma długość 460 zamiast od 204 do 341."_s;
        QByteArray missing = whole;
        const qsizetype v2 = missing.indexOf(QByteArray::fromHex("052502"));
        missing.remove(v2, 5 + 10 + 5 + 64);
        QTest::newRow("version 2 blocks without their identification") << missing
            << u"Plik „smart.ddd” jest uszkodzony: blok uwierzytelnienie miejsc (0526) stoi przed identyfikacją aplikacji w wersji 2."_s;
    }
    void damagedSecondGenerationRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString error;
        QVERIFY(!readCardFile(bytes, u"smart.ddd"_s, &error));
        QCOMPARE(error, message);
    }

    // A card's texts become names, file names and lines of a report: no control byte of them
    // may cut, split or steer what shows them.
    void controlBytesInTexts_data()
    {
        QTest::addColumn<QByteArray>("surname");
        QTest::addColumn<QString>("shown");
        QTest::newRow("NUL inside") << QByteArray("KOWAL\0SKI", 10) << u"KOWAL SKI"_s;
        QTest::newRow("CR and LF") << QByteArray("KOWAL\r\nSKI") << u"KOWAL  SKI"_s;
        QTest::newRow("escape sequence") << QByteArray("\x1b[2JKOWALSKI") << u"[2JKOWALSKI"_s;
        QTest::newRow("C1 control") << QByteArray("KOWAL\x9bSKI") << u"KOWAL SKI"_s;
        QTest::newRow("DEL") << QByteArray("KOWAL\x7fSKI") << u"KOWAL SKI"_s;
        QTest::newRow("fillers at the end") << QByteArray("KOWALSKI\0\0\xff  ") << u"KOWALSKI"_s;
    }
    void controlBytesInTexts()
    {
        QFETCH(QByteArray, surname);
        QFETCH(QString, shown);
        QByteArray file = cardwriter::write(sampleCard());
        const qsizetype id = file.indexOf(QByteArray::fromHex("052000008F"));
        QByteArray field = surname.leftJustified(35, ' ');
        file.replace(id + 5 + 65 + 1, 35, field);
        QString error;
        const auto read = readCardFile(file, u"karta.ddd"_s, &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->identification.surname, shown);
        QCOMPARE(cardText("ZA\xAF\xD3\xA3\x00\x01", 2), u"ZAŻÓŁ"_s);
    }

    void foreignFileRefused()
    {
        QString error;
        QVERIFY(!readCardFile("%PDF-1.4\n%\xe2\xe3\n1 0 obj", u"faktura.pdf"_s, &error));
        QCOMPARE(error, u"Plik „faktura.pdf” nie jest plikiem karty kierowcy: nie zaczyna się blokiem karty."_s);
        QVERIFY(!readCardFile(cardwriter::writeUnit({}), u"pojazd.ddd"_s, &error));
        QCOMPARE(error, u"Plik „pojazd.ddd” pobrano z tachografu pojazdu, nie z karty kierowcy."_s);
        QVERIFY(!readCardFile({}, u"pusty.ddd"_s, &error));
        QCOMPARE(error, u"Plik „pusty.ddd” jest pusty."_s);
    }
};

QTEST_GUILESS_MAIN(TestCardFile)
#include "tst_cardfile.moc"
