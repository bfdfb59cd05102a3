// Renewing an obligation and the day a service by mileage is expected, without a window.
#include "data/connection.h"
#include "data/query.h"
#include "fleet/model/deadlines.h"
#include "fleet/model/fleetlog.h"
#include "fleet/model/pace.h"
#include "fleet/model/renewal.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace fleet;

// The dates and the horizon are passed in by the tests, so no result here depends on the day they
// are run.
class TestRenewal : public QObject
{
    Q_OBJECT

private slots:
    // A renewal starts the day after the old end and its last day is included, so a year from 15
    // May ends on 14 May. Known kinds have a set period, while others repeat the length of the old
    // one.
    void renewal_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QDate>("birth");
        QTest::addColumn<QDate>("newFrom");
        QTest::addColumn<QDate>("newUntil");
        // An invalid date serves both as a missing input and as the expected absence of a result.
        const QDate none;
        QTest::newRow("OC, a year") << u"OC"_s << none << QDate(2026, 5, 14) << none << QDate(2026, 5, 15)
                                    << QDate(2027, 5, 14);
        // The period is a calendar year, not 365 days, which would end on 30 March 2028 because of
        // the leap day.
        QTest::newRow("AC over 29 February") << u"AC"_s << none << QDate(2027, 3, 31) << none << QDate(2027, 4, 1)
                                             << QDate(2028, 3, 31);
        // The end is worked out from the new start: 1 March 2028 less a day is 29 February. Adding
        // a year to the old end would give 28 February and lose a day.
        QTest::newRow("NW ending 28 February before a leap year") << u"NW"_s << none << QDate(2027, 2, 28) << none
                                                                  << QDate(2027, 3, 1) << QDate(2028, 2, 29);
        // QDate moves 29 February plus a year to 28 February 2029, and taking a day off would give
        // the 27th. The renewal must still end on the 28th.
        QTest::newRow("starting 29 February") << u"OC"_s << none << QDate(2028, 2, 28) << none << QDate(2028, 2, 29)
                                              << QDate(2029, 2, 28);
        // The kind is recognised despite surrounding spaces and mixed case, and so gets its one
        // year.
        QTest::newRow("inspection in other letters") << u"  badanie TECHNICZNE "_s << QDate(2025, 6, 2)
                                                     << QDate(2026, 6, 1) << none << QDate(2026, 6, 2)
                                                     << QDate(2027, 6, 1);
        QTest::newRow("UDT") << u"Badanie UDT (HDS, podnośnik)"_s << none << QDate(2026, 9, 30) << none
                             << QDate(2026, 10, 1) << QDate(2027, 9, 30);
        // The period is two years: from 10 January 2026 to 9 January 2028.
        QTest::newRow("tachograph, two years") << u"Legalizacja tachografu"_s << QDate(2024, 1, 10)
                                               << QDate(2026, 1, 9) << none << QDate(2026, 1, 10)
                                               << QDate(2028, 1, 9);
        QTest::newRow("medical, five years") << u"Badanie lekarskie"_s << QDate(2021, 4, 1) << QDate(2026, 3, 31)
                                             << QDate(1970, 1, 1) << QDate(2026, 4, 1) << QDate(2031, 3, 31);
        // The driver turned 60 on 20 March 2026, before the new start of 1 April. 30 months from
        // that start reach 1 October 2028, so the last day is 30 September.
        QTest::newRow("psychological at 60: 30 months") << u"badanie psychologiczne"_s << QDate(2021, 4, 1)
                                                        << QDate(2026, 3, 31) << QDate(1966, 3, 20)
                                                        << QDate(2026, 4, 1) << QDate(2028, 9, 30);
        // Age is taken on the first day of the new period. The driver is still 59 on 1 April 2026,
        // a day before the birthday, and gets the full five years.
        QTest::newRow("medical a day before 60: five years") << u"Badanie lekarskie"_s << none
                                                             << QDate(2026, 3, 31) << QDate(1966, 4, 2)
                                                             << QDate(2026, 4, 1) << QDate(2031, 3, 31);
        // An unknown age does not shorten the period.
        QTest::newRow("medical, no birth date: five years") << u"Badanie lekarskie"_s << none << QDate(2026, 3, 31)
                                                            << none << QDate(2026, 4, 1) << QDate(2031, 3, 31);
        QTest::newRow("code 95") << u"Kwalifikacja zawodowa (kod 95)"_s << none << QDate(2026, 8, 31) << none
                                 << QDate(2026, 9, 1) << QDate(2031, 8, 31);
        QTest::newRow("driver card") << u"Karta kierowcy"_s << none << QDate(2026, 1, 15) << none
                                     << QDate(2026, 1, 16) << QDate(2031, 1, 15);
        QTest::newRow("ADR") << u"Zaświadczenie ADR"_s << none << QDate(2026, 11, 30) << none << QDate(2026, 12, 1)
                             << QDate(2031, 11, 30);
        // January to March is three whole months, so the renewal runs for three months to 30 June.
        // Repeating the 90 days would stop at 29 June.
        QTest::newRow("typed kind, whole months") << u"Winieta (CZ)"_s << QDate(2026, 1, 1) << QDate(2026, 3, 31)
                                                  << none << QDate(2026, 4, 1) << QDate(2026, 6, 30);
        // The old period counts as twelve months although it has 366 days. Repeating the days
        // would end on 1 March 2029 instead of 28 February.
        QTest::newRow("typed kind, whole year over 29 February") << u"Zezwolenie"_s << QDate(2027, 3, 1)
                                                                 << QDate(2028, 2, 29) << none << QDate(2028, 3, 1)
                                                                 << QDate(2029, 2, 28);
        // A period that is not whole months is repeated in days, both ends included: 1 to 10 July
        // is ten days, so 11 to 20 July follows.
        QTest::newRow("typed kind, days") << u"Winieta (SK)"_s << QDate(2026, 7, 1) << QDate(2026, 7, 10) << none
                                          << QDate(2026, 7, 11) << QDate(2026, 7, 20);
        // Equal dates make a period of one day, not zero, so the renewal also starts and ends on
        // the same day.
        QTest::newRow("typed kind, one day") << u"Przepustka"_s << QDate(2026, 7, 1) << QDate(2026, 7, 1) << none
                                             << QDate(2026, 7, 2) << QDate(2026, 7, 2);
        // The new start needs just the old end. Without the old start there is no length to
        // repeat, so the new end stays invalid.
        QTest::newRow("typed kind without a start") << u"Licencja"_s << none << QDate(2030, 5, 1) << none
                                                    << QDate(2030, 5, 2) << none;
        // Both new dates are counted from the old end, so without it even a kind with a set period
        // gives nothing.
        QTest::newRow("no end: nothing") << u"OC"_s << none << none << none << none << none;
    }
    void renewal()
    {
        QFETCH(QString, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, until);
        QFETCH(QDate, birth);
        QFETCH(QDate, newFrom);
        QFETCH(QDate, newUntil);
        // Two invalid QDate values compare equal, so the rows expecting no date need no separate
        // check.
        const Renewal r = renewalOf(kind, from, until, birth);
        QCOMPARE(r.from, newFrom);
        QCOMPARE(r.until, newUntil);
    }

    // The pace is the distance driven between readings of the last 90 days. The day is then
    // counted on from the latest reading, with part of a day rounded up.
    void pace_data()
    {
        QTest::addColumn<QList<OdometerReading>>("readings");
        QTest::addColumn<qint64>("dueAt");
        QTest::addColumn<QDate>("expected"); // invalid: no estimate
        const QDate today(2026, 12, 1);
        QTest::newRow("no readings") << QList<OdometerReading>{} << qint64(95220) << QDate();
        // A single reading shows no distance over time, so there is no pace.
        QTest::newRow("one reading") << QList<OdometerReading>{{QDate(2026, 11, 20), 90000}} << qint64(95220)
                                     << QDate();
        // A pace of zero would never reach the due kilometres, so no day is given.
        QTest::newRow("standing") << QList<OdometerReading>{{QDate(2026, 10, 1), 90000}, {QDate(2026, 11, 20), 90000}}
                                  << qint64(95220) << QDate();
        // 500 km were added, but zero days lie between the readings, so no daily pace can be
        // worked out.
        QTest::newRow("two the same day") << QList<OdometerReading>{{QDate(2026, 11, 20), 90000},
                                                                    {QDate(2026, 11, 20), 90500}}
                                          << qint64(95220) << QDate();
        // 100 km a day up to 29 November: 5 220 km in 52.2 days, the 53rd day
        QTest::newRow("steady") << QList<OdometerReading>{{QDate(2026, 9, 30), 84000}, {QDate(2026, 10, 30), 87000},
                                                          {QDate(2026, 11, 29), 90000}}
                                << qint64(95220) << QDate(2027, 1, 21);
        // 1 000 km a day: 5 days after the last reading
        QTest::newRow("fast") << QList<OdometerReading>{{QDate(2026, 11, 25), 85000}, {QDate(2026, 11, 30), 90000}}
                              << qint64(95000) << QDate(2026, 12, 5);
        // only the last 90 days count: an old reading does not slow the pace
        QTest::newRow("older readings left out")
            << QList<OdometerReading>{{QDate(2025, 1, 1), 10000}, {QDate(2026, 11, 1), 87000},
                                      {QDate(2026, 11, 30), 90000}}
            << qint64(93000) << QDate(2026, 12, 29);
        // 1 August is 122 days before 1 December and drops out. The one reading left is not enough
        // for a pace.
        QTest::newRow("only one within 90 days") << QList<OdometerReading>{{QDate(2026, 8, 1), 80000},
                                                                           {QDate(2026, 11, 30), 90000}}
                                                 << qint64(95220) << QDate();
        // The latest reading, 96 000 km, is beyond the 95 220 due, so there is no coming day to
        // estimate.
        QTest::newRow("already passed") << QList<OdometerReading>{{QDate(2026, 11, 1), 87000},
                                                                  {QDate(2026, 11, 30), 96000}}
                                        << qint64(95220) << QDate();
        // The latest reading is found by its date, not by its place in the list. The result equals
        // that of the row with the same readings in order.
        QTest::newRow("order of the list does not matter")
            << QList<OdometerReading>{{QDate(2026, 11, 30), 90000}, {QDate(2026, 11, 25), 85000}}
            << qint64(95000) << QDate(2026, 12, 5);
    }
    void pace()
    {
        QFETCH(QList<OdometerReading>, readings);
        QFETCH(qint64, dueAt);
        QFETCH(QDate, expected);
        const std::optional<QDate> got = estimatedDay(readings, dueAt, QDate(2026, 12, 1));
        // Presence is compared first, so a day given where none is expected fails here. The value
        // is read only when there is one.
        QCOMPARE(got.has_value(), expected.isValid());
        if (got)
            QCOMPARE(*got, expected);
    }

    // The service by mileage of a fleet file gets its day from the fills and services, and is
    // soon once that day is within the horizon even while its kilometres are not.
    void serviceExpectedInTheFleet()
    {
        QTemporaryDir dir;
        data::Connection db(u"pace"_s);
        db.setDatabase(dir.filePath(u"auta.db"_s));
        db.open();
        // Both services fall due at 65 220 + 30 000 = 95 220 km, with 5 220 km left. Vehicle a
        // covered 6 000 km in the 60 days to 29 November, 100 km a day, while b shows the same
        // odometer on both fills.
        for (const QString &sql :
             {u"create table auta (KLUCZ TEXT, NRREJ TEXT, MARKA TEXT, TYP TEXT, PRZEBIEG INTEGER, COILEKM INTEGER)"_s,
              u"create table serwisy (KLUCZAUTA TEXT, DATA TEXT, LICZNIK INTEGER)"_s,
              u"create table tankowania (KLUCZAUTA TEXT, DATA TEXT, LICZNIK INTEGER)"_s,
              u"insert into auta values ('a', 'WA 1', '', '', 90000, 30000)"_s,
              u"insert into auta values ('b', 'WA 2', '', '', 90000, 30000)"_s,
              u"insert into serwisy values ('a', '2026-01-05', 65220)"_s,
              u"insert into tankowania values ('a', '2026-09-30', 84000)"_s,
              u"insert into tankowania values ('a', '2026-10-30', 87000)"_s,
              u"insert into tankowania values ('a', '2026-11-29', 90000)"_s,
              // the same service, a vehicle standing still
              u"insert into serwisy values ('b', '2026-01-05', 65220)"_s,
              u"insert into tankowania values ('b', '2026-10-30', 90000)"_s,
              u"insert into tankowania values ('b', '2026-11-29', 90000)"_s})
            data::Query(&db, sql).run();
        const FleetDeadlines deadlines = FleetDeadlines::read(&db);
        const QDate today(2026, 12, 1);
        const Deadline a = deadlines.nearest(u"a"_s, today);
        // The deadline is one by kilometres, so its day is an estimate rather than a date stored
        // in the file.
        QVERIFY(a.mileage);
        QCOMPARE(a.estimate, QDate(2027, 1, 21));
        // The number is grouped with a no-break space. It is turned into an ordinary one so that
        // the expected text can be typed plainly.
        QCOMPARE(whenText(a).replace(QChar(0xA0), u' '), u"ok. 21.01.2027 (przy 95 220 km)"_s);
        // 21 January is 51 days away, outside 30 days but inside 60. The 5 220 km left exceed the
        // 3 000 km margin, so the day alone makes it soon.
        QCOMPARE(urgencyOf(a, today, 30), Urgency::Later);
        QCOMPARE(urgencyOf(a, today, 60), Urgency::Soon);
        const Deadline b = deadlines.nearest(u"b"_s, today);
        // Standing still gives no pace, so the text falls back to the kilometres alone.
        QVERIFY(!b.estimate.isValid());
        QCOMPARE(whenText(b).replace(QChar(0xA0), u' '), u"przy 95 220 km"_s);
        // the horizon decides whether the list of what is due holds it
        QCOMPARE(deadlines.dueWithin(today, 14).size(), 0);
        const QList<Deadline> within60 = deadlines.dueWithin(today, 60);
        // Vehicle b has no estimated day and is still outside its 3 000 km margin, so even 60 days
        // do not bring it in.
        QCOMPARE(within60.size(), 1);
        QCOMPARE(within60[0].vehicle, u"WA 1"_s);
        // the firm's own kilometres instead of a tenth of the interval (3 000 km here)
        FleetDeadlines wider = FleetDeadlines::read(&db);
        // The margin is set after reading and must be in place before the queries below. With 5
        // 220 km left, 6 000 km takes in both vehicles, even though the estimated day of a lies
        // beyond the 14 days.
        wider.setSoonKilometres(6000);
        const QList<Deadline> within14 = wider.dueWithin(today, 14);
        QCOMPARE(within14.size(), 2);
        // The deadline is asked for again from wider, because urgencyOf is not given the
        // kilometres and the earlier b was read under the default margin.
        QCOMPARE(urgencyOf(wider.nearest(u"b"_s, today), today, 14), Urgency::Soon);
    }

    void estimateTextReadsAsWritten()
    {
        // The day and the kilometres are passed separately, so the wording is checked without a
        // database or a pace.
        QCOMPARE(estimateText(QDate(2027, 3, 12), 95220).replace(QChar(0xA0), u' '),
                 u"ok. 12.03.2027 (przy 95 220 km)"_s);
    }
};

QTEST_GUILESS_MAIN(TestRenewal)
#include "tst_renewal.moc"
