// The reader of first-generation driver card files: a file laid out by hand from the
// regulation's byte layout, round trips through the test writer, second-generation files.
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
    c.vehicles = {{1000, 1612, 1717394400, 1717430400, {0x28, u"WX 1234A"_s}, 3},
                  {5000, 5001, 1717653600, 1717718340, {0x0D, u"B AB 123"_s}, 4}};
    c.places = {{1717394400, 0, 0x28, 0, 1000}, {1717430400, 1, 0x28, 0, 1612}};
    c.lastDownload = 1717718400;
    return c;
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

    void secondGenerationRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray gen1 = cardwriter::write(sampleCard());
        // a second-generation download: the same files tagged 02 (data) and 03 (signature)
        QByteArray gen2 = QByteArray::fromHex("0501020011") + QByteArray(17, '\x01');
        QTest::newRow("second-generation blocks only") << gen2;
        QTest::newRow("first-generation part followed by the second") << gen1 + gen2;
    }
    void secondGenerationRefused()
    {
        QFETCH(QByteArray, bytes);
        QString error;
        QVERIFY(!readCardFile(bytes, u"nowa.ddd"_s, &error));
        QCOMPARE(error, u"Pliki kart drugiej generacji nie są jeszcze obsługiwane"_s);
    }

    void foreignFileRefused()
    {
        QString error;
        QVERIFY(!readCardFile("%PDF-1.4\n%\xe2\xe3\n1 0 obj", u"faktura.pdf"_s, &error));
        QCOMPARE(error, u"Plik „faktura.pdf” nie jest plikiem karty kierowcy: nie zaczyna się blokiem karty."_s);
        QVERIFY(!readCardFile({}, u"pusty.ddd"_s, &error));
        QCOMPARE(error, u"Plik „pusty.ddd” jest pusty."_s);
    }
};

QTEST_GUILESS_MAIN(TestCardFile)
#include "tst_cardfile.moc"
