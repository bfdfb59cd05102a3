/*
 * Exercises the import planner on hand-built rows: transactions, a matcher and the stored entries
 * go into planImport, and the tests read back each planned row's vehicle, outcome and reason.
 * Every test builds its own matcher from the same small fleet, so none depends on another's state
 * or order. The reasons and printed lines are compared as exact Polish text, so a change of
 * wording, date format or decimal comma in the planner fails here.
 */
#include "fuelimport/plan.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace fuelimport;

namespace
{

// Builds a fuel row with no time set. Tests that need another kind, a time or a missing quantity
// change the returned copy before planning it.
Transaction fill(int number, const QDate &date, double litres, double amount, const QString &registration = {},
                 const QString &card = {})
{
    Transaction t;
    t.number = number;
    t.date = date;
    t.quantity = litres;
    t.gross = amount;
    t.registration = registration;
    t.card = card;
    t.product = u"ON"_s;
    t.kind = Kind::Fuel;
    return t;
}

// Two vehicles (one with a fuel card), a driver with a card who drove the second vehicle on
// 12.02.2026 as the tachograph store says.
Matcher fleet()
{
    // The order matters: tests name vehicles by position in this list, so V1 is 0 and V2 is 1. The
    // driver's card differs from V1's only in its last digit.
    return Matcher({{u"V1"_s, u"WGM 45123"_s, {u"7083 0000 0000 0001"_s}}, {u"V2"_s, u"WA-1234K"_s, {}}},
                   {{u"D1"_s, u"Jan Kowalski"_s, {u"7083 0000 0000 0009"_s}}},
                   [](const QString &driver, const QDate &day) {
                       // An empty string means that no vehicle is known for that driver on that
                       // day.
                       return driver == u"D1"_s && day == QDate(2026, 2, 12) ? u"V2"_s : QString();
                   });
}

} // namespace

class TestPlan : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test pairs this with matching() by the _data suffix and runs that slot once for each row
    // here. Column names and types must agree with the QFETCH calls there. A vehicle of -1 stands
    // for no match, and only those rows carry a reason.
    void matching_data()
    {
        QTest::addColumn<QString>("registration");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("vehicle");
        QTest::addColumn<QString>("reason");
        const QDate day(2026, 2, 12);
        QTest::newRow("registration with blanks and case") << u"wgm45 123"_s << QString() << day << 0 << QString();
        QTest::newRow("registration with a dash") << u"WA 1234-K"_s << QString() << day << 1 << QString();
        QTest::newRow("vehicle's card") << QString() << u"7083000000000001"_s << day << 0 << QString();
        // The visible last digits, 0001, still tell this card from the driver's, which ends in
        // 0009.
        QTest::newRow("masked vehicle's card") << QString() << u"7083 **** **** 0001"_s << day << 0 << QString();
        QTest::newRow("driver's card, tachograph says") << QString() << u"7083 0000 0000 0009"_s << day << 1 << QString();
        // One day after the only day the lookup in fleet() answers for, so the card is recognised
        // but leads to no vehicle. The reason then names the driver and the 13th.
        QTest::newRow("driver's card, tachograph silent")
            << QString() << u"7083 0000 0000 0009"_s << day.addDays(1) << -1
            << u"karta kierowcy Jan Kowalski: dane z tachografu nie wskazują pojazdu w dniu 13.02.2026"_s;
        QTest::newRow("unknown registration") << u"WGM 45999"_s << QString() << day << -1
                                              << u"nie rozpoznano pojazdu WGM 45999"_s;
        // The registration lacks the final 3 of WGM 45123 and must not match as a prefix; the
        // vehicle comes from the card instead.
        QTest::newRow("unknown registration, vehicle's card")
            << u"WGM 4512"_s << u"7083000000000001"_s << day << 0 << QString();
        QTest::newRow("unknown card") << QString() << u"1111"_s << day << -1 << u"nie rozpoznano karty 1111"_s;
    }
    void matching()
    {
        QFETCH(QString, registration);
        QFETCH(QString, card);
        QFETCH(QDate, day);
        QFETCH(int, vehicle);
        QFETCH(QString, reason);
        const Matcher m = fleet();
        const QList<PlannedRow> plan = planImport({fill(2, day, 50, 300, registration, card)}, m, StoredEntries());
        QCOMPARE(plan.at(0).vehicle, vehicle);
        QCOMPARE(plan.at(0).reason, reason);
        // The outcome and needsChoice both follow from the expected vehicle, so the table needs no
        // columns for them.
        QCOMPARE(plan.at(0).outcome, vehicle >= 0 ? Outcome::Fill : Outcome::Skipped);
        QCOMPARE(plan.at(0).needsChoice, vehicle < 0);
    }

    // A fill stored before (typed by hand: no time) and a repeated row of the same file are
    // not taken; the other kinds go to other costs.
    void duplicates()
    {
        const Matcher m = fleet();
        StoredEntries stored;
        stored.add(StoredEntries::Table::Fills, u"V1"_s, QDate(2026, 2, 12), QTime(), 412.5, 2475.0);
        Transaction wash = fill(5, QDate(2026, 2, 13), 1, 60, u"WGM 45123"_s);
        wash.kind = Kind::Wash;
        Transaction timed = fill(6, QDate(2026, 2, 14), 100, 600, u"WGM 45123"_s);
        timed.time = QTime(8, 0);
        // The copy keeps the date, vehicle, litres and amount, so the time is all that keeps these
        // two fills from being duplicates.
        Transaction later = timed;
        later.number = 7;
        later.time = QTime(17, 30);
        const QList<PlannedRow> plan = planImport(
            {fill(2, QDate(2026, 2, 12), 412.5, 2475, u"WGM 45123"_s), fill(3, QDate(2026, 2, 13), 50, 300, u"WGM 45123"_s),
             fill(4, QDate(2026, 2, 13), 50, 300, u"WGM45123"_s), wash, timed, later},
            m, stored);
        QCOMPARE(plan.at(0).outcome, Outcome::Skipped);
        QCOMPARE(plan.at(0).reason, u"taki sam wpis już jest: 12.02.2026 412,50 l"_s);
        QCOMPARE(plan.at(1).outcome, Outcome::Fill);
        QCOMPARE(plan.at(2).outcome, Outcome::Skipped);
        QCOMPARE(plan.at(2).reason, u"taki sam wpis jest już wyżej w pliku: 13.02.2026 50,00 l"_s);
        QCOMPARE(plan.at(3).outcome, Outcome::OtherCost);
        QCOMPARE(plan.at(4).outcome, Outcome::Fill);
        QCOMPARE(plan.at(5).outcome, Outcome::Fill); // the same litres at another time
    }

    // A negative row cancels an earlier fill with the opposite figures: -100 l and -600 take back
    // row 2 (100 l, 600) and leave row 3 (40 l, 240) alone, though both precede it. Both halves of
    // the pair are skipped, each naming the other.
    void corrections()
    {
        const Matcher m = fleet();
        const QDate day(2026, 2, 12);
        const QList<PlannedRow> plan = planImport({fill(2, day, 100, 600, u"WGM 45123"_s), fill(3, day, 40, 240, u"WGM 45123"_s),
                                                   fill(4, day.addDays(2), -100, -600, u"WGM 45123"_s),
                                                   fill(5, day.addDays(3), 0, -12.5, u"WGM 45123"_s)},
                                                  m, StoredEntries());
        // This is a position in the plan, while the texts use the row number from the file:
        // position 0 is row 2.
        QCOMPARE(plan.at(2).corrects, 0);
        QCOMPARE(plan.at(2).correctsText, u"korekta wiersza 2"_s);
        QCOMPARE(plan.at(0).outcome, Outcome::Skipped);
        QCOMPARE(plan.at(0).reason, u"zniesiony korektą z wiersza 4"_s);
        QCOMPARE(plan.at(2).outcome, Outcome::Skipped);
        QCOMPARE(plan.at(2).reason, u"korekta znosi wiersz 2"_s);
        QCOMPARE(plan.at(1).outcome, Outcome::Fill);
        // a correction of the amount alone, with no row of the file to take back whole, is stored
        QCOMPARE(plan.at(3).outcome, Outcome::Fill);
        QCOMPARE(plan.at(3).corrects, -1);
    }

    // Choosing a vehicle by hand affects other rows too, since duplicates depend on the vehicle.
    // Both rows have the same day, litres and amount, so giving the first one V2 makes the second
    // a repeat.
    void assigning()
    {
        const Matcher m = fleet();
        QList<PlannedRow> plan = planImport({fill(2, QDate(2026, 2, 12), 50, 300, u"XX 00000"_s),
                                             fill(3, QDate(2026, 2, 12), 50, 300, u"WA1234K"_s)},
                                            m, StoredEntries());
        QCOMPARE(plan.at(0).outcome, Outcome::Skipped);
        assignVehicle(plan, 0, 1, m, StoredEntries());
        QCOMPARE(plan.at(0).outcome, Outcome::Fill);
        QCOMPARE(plan.at(0).vehicle, 1);
        // now the second row repeats the first one's fill of that vehicle
        QCOMPARE(plan.at(1).outcome, Outcome::Skipped);
        // Passing -1 withdraws the choice: the first row gets its original reason back and the
        // second is a fill again.
        assignVehicle(plan, 0, -1, m, StoredEntries());
        QCOMPARE(plan.at(0).reason, u"nie rozpoznano pojazdu XX 00000"_s);
        QCOMPARE(plan.at(1).outcome, Outcome::Fill);
    }

    // Checks the semicolon-separated output. A quantity that was reset prints as an empty field,
    // unlike a zero, and the last field holds the reason, empty for rows that are taken.
    void lines()
    {
        const Matcher m = fleet();
        // This row also lacks a vehicle and a card, yet the expected line gives the refusal as its
        // reason, so the refusal takes precedence.
        Transaction bad = fill(3, QDate(2026, 2, 13), 0, 10);
        bad.quantity.reset();
        bad.refusal = u"ilość nie jest liczbą: '12,5,0'"_s;
        Transaction toll = fill(4, QDate(2026, 2, 13), 0, 45, u"WGM 45123"_s);
        toll.quantity.reset();
        toll.kind = Kind::Toll;
        const QList<PlannedRow> plan =
            planImport({fill(2, QDate(2026, 2, 12), 412.5, 2475, u"wgm 45123"_s), bad, toll}, m, StoredEntries());
        QCOMPARE(planLine(plan.at(0), m), u"wiersz;2;tankowanie;WGM 45123;12.02.2026;412,50;2475,00;"_s);
        QCOMPARE(planLine(plan.at(1), m), u"wiersz;3;pominięty;;13.02.2026;;10,00;ilość nie jest liczbą: '12,5,0'"_s);
        QCOMPARE(planLine(plan.at(2), m), u"wiersz;4;inny koszt;WGM 45123;13.02.2026;;45,00;"_s);
        // The plan has one fill, one other cost and one skipped row, so this line would not reveal
        // swapped counts.
        QCOMPARE(totalsLine(plan), u"razem;1;1;1"_s);
    }

    // An invoice's line that names no vehicle in a field of its own is found by the
    // registration in its text.
    void registrationInText()
    {
        const Matcher m = fleet();
        Transaction t = fill(1, QDate(2026, 2, 12), 10, 60);
        t.text = u"ON dla pojazdu WA 1234K, kierowca J.K."_s;
        QCOMPARE(planImport({t}, m, StoredEntries()).at(0).vehicle, 1);
        t.text = u"ON"_s;
        QCOMPARE(planImport({t}, m, StoredEntries()).at(0).reason, u"nie podano pojazdu ani karty"_s);
    }
};

// Runs the slots without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestPlan)
#include "tst_plan.moc"
