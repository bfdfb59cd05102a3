// Time abroad per day, as one table: what the card holds (border crossings, places), the day
// asked for and what it comes to, in Polish time (and once in UTC, as the report for scripts
// counts).
#include "tachograph/abroad.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tachograph;

using Crossings = QList<BorderCrossing>;
using Places = QList<PlaceRecord>;
// Checks how long a driver was outside Poland on one day, and where Polish days begin and end.
// Helpers turn clock texts and country codes into card records, the data slots put them in tables,
// and the test slots run once per row, comparing the text the library gives. Times are epoch
// seconds built on dayStart(), so the time-abroad rows rest on the day boundaries that
// polishDays() checks. The metatype declarations let QtTest carry the record lists and the clock
// as table columns.
Q_DECLARE_METATYPE(Crossings)
Q_DECLARE_METATYPE(Places)
Q_DECLARE_METATYPE(tachograph::Clock)

namespace
{

constexpr int PL = 0x28, D = 0x0D, CZ = 0x0C;

// "06:00" of a Polish day, as the card's UTC seconds.
qint64 at(QDate day, const char *hhmm)
{
    // Needs exactly two digits, a separator and two digits; nothing is checked. "23:50" gives 1200
    // + 180 + 50 + 0 = 1430 minutes.
    const int minutes = (hhmm[0] - '0') * 600 + (hhmm[1] - '0') * 60 + (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
    // Counts elapsed minutes from midnight, so on a day the clocks change the result differs from
    // the wall clock after the change.
    return dayStart(day, Clock::Polish) + minutes * 60;
}

// A country left of 0 stands for none, as in the record written at card insertion.
BorderCrossing crossing(qint64 time, int left, int entered)
{
    BorderCrossing c;
    c.time = time;
    c.countryLeft = left;
    c.countryEntered = entered;
    c.place.time = time;
    return c;
}

// Entry type 0 begins a daily work period and 1 ends it; country 0 means none was recorded.
PlaceRecord place(qint64 time, int entryType, int country)
{
    PlaceRecord p;
    p.time = time;
    p.entryType = entryType;
    p.country = country;
    return p;
}

// Well away from both clock changes, so the neighbouring days also have 24 hours and Polish time
// is UTC+2.
const QDate June(2024, 6, 12);

} // namespace

class TestAbroad : public QObject
{
    Q_OBJECT

private slots:
    // The order of the columns is the order of the << values in each row, and their names are what
    // timeAbroad() fetches.
    void timeAbroad_data()
    {
        QTest::addColumn<Crossings>("crossings");
        QTest::addColumn<Places>("places");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<Clock>("clock");
        QTest::addColumn<QString>("shown");

        // version 2: the crossing written at card insertion, then each border
        const Crossings trip{crossing(at(June.addDays(-1), "07:00"), 0, PL), crossing(at(June, "10:00"), PL, D),
                             crossing(at(June, "20:00"), D, PL)};
        // The first record comes at 07:00, so the country from midnight until then is unknown, and
        // so is the day.
        QTest::newRow("crossings") << trip << Places() << June.addDays(-1) << Clock::Polish << u"nieznany"_s;
        // Abroad from 10:00 to 20:00.
        QTest::newRow("crossings, the day") << trip << Places() << June << Clock::Polish << u"10:00 (wg przekroczeń granic)"_s;
        // No record falls on this day: Poland, entered the evening before, carries over and gives
        // a known zero, not an unknown.
        QTest::newRow("crossings, the day after") << trip << Places() << June.addDays(1) << Clock::Polish
                                                  << u"0:00 (wg przekroczeń granic)"_s;
        // The country changes only at the 18:00 record, which leaves 24 - 18 = 6 hours.
        QTest::newRow("places only")
            << Crossings()
            << Places{place(at(June.addDays(-1), "17:00"), 1, PL), place(at(June, "06:00"), 0, PL), place(at(June, "18:00"), 1, D)}
            << June
            << Clock::Polish << u"6:00 (wg miejsc)"_s;
        // Germany counts from 10:20, not from the end of the day's work: 24:00 - 10:20 = 13:40.
        QTest::newRow("a country entered by hand at the first stop after the border")
            << Crossings()
            << Places{place(at(June.addDays(-1), "17:00"), 1, PL), place(at(June, "06:00"), 0, PL), place(at(June, "10:20"), 0, D),
                      place(at(June, "18:00"), 1, D)}
            << June << Clock::Polish << u"13:40 (wg miejsc)"_s;
        // Germany holds from the evening before until 16:00; the 06:00 entry neither restarts nor
        // splits that time.
        QTest::newRow("a place of the country already known changes nothing")
            << Crossings()
            << Places{place(at(June.addDays(-1), "18:00"), 1, D), place(at(June, "06:00"), 0, D), place(at(June, "16:00"), 1, PL)}
            << June << Clock::Polish << u"16:00 (wg miejsc)"_s;
        QTest::newRow("nothing known") << Crossings() << Places() << June << Clock::Polish << u"nieznany"_s;
        QTest::newRow("the day begins before the first record")
            << Crossings() << Places{place(at(June, "06:00"), 0, D)} << June << Clock::Polish << u"nieznany"_s;
        // The record with country 0 leaves Poland in force instead of making the day unknown.
        QTest::newRow("no country recorded is passed over")
            << Crossings() << Places{place(at(June.addDays(-1), "08:00"), 0, PL), place(at(June, "08:00"), 0, 0)} << June
            << Clock::Polish << u"0:00 (wg miejsc)"_s;
        QTest::newRow("the rest of the world is abroad")
            << Crossings{crossing(at(June.addDays(-1), "08:00"), 0, PL), crossing(at(June, "12:00"), PL, 0xFF)} << Places()
            << June << Clock::Polish << u"12:00 (wg przekroczeń granic)"_s;
        // The place gives the country at midnight and the crossing the change at noon, so both
        // sources are needed; the text then names the places.
        QTest::newRow("a day told by crossings and places goes by the places")
            << Crossings{crossing(at(June, "12:00"), PL, CZ)} << Places{place(at(June.addDays(-1), "18:00"), 1, PL)} << June
            << Clock::Polish << u"12:00 (wg miejsc)"_s;

        const Crossings late{crossing(at(June.addDays(-1), "08:00"), 0, PL), crossing(at(June, "23:50"), PL, D)};
        QTest::newRow("a crossing at 23:50 Polish time") << late << Places() << June << Clock::Polish
                                                         << u"0:10 (wg przekroczeń granic)"_s;
        // A full day is written 24:00, not 0:00 of the next.
        QTest::newRow("a crossing at 23:50 Polish time, the next day")
            << late << Places() << June.addDays(1) << Clock::Polish << u"24:00 (wg przekroczeń granic)"_s;
        // the report for scripts counts UTC days: 23:50 in June is 21:50 UTC
        QTest::newRow("a crossing at 23:50 Polish time, by UTC days")
            << late << Places() << June << Clock::Utc << u"2:10 (wg przekroczeń granic)"_s;

        // On the day before each change a crossing at noon settles the country at midnight, so the
        // whole day counts and its real length shows.
        const QDate summer(2024, 3, 31), winter(2024, 10, 27);
        QTest::newRow("abroad the day summer time begins (23 h)")
            << Crossings{crossing(at(summer.addDays(-1), "12:00"), PL, D)} << Places() << summer << Clock::Polish
            << u"23:00 (wg przekroczeń granic)"_s;
        QTest::newRow("abroad the day summer time ends (25 h)")
            << Crossings{crossing(at(winter.addDays(-1), "12:00"), PL, D)} << Places() << winter << Clock::Polish
            << u"25:00 (wg przekroczeń granic)"_s;
        // 03:00 winter time is four hours after midnight, as the hour from 02:00 is lived twice;
        // at() with "03:00" would land an hour early.
        QTest::newRow("back home at 03:00 the day summer time ends")
            << Crossings{crossing(at(winter.addDays(-1), "12:00"), PL, D), crossing(dayStart(winter, Clock::Polish) + 4 * 3600, D, PL)}
            << Places() << winter << Clock::Polish << u"4:00 (wg przekroczeń granic)"_s;
    }
    void timeAbroad()
    {
        QFETCH(Crossings, crossings);
        QFETCH(Places, places);
        QFETCH(QDate, day);
        QFETCH(Clock, clock);
        QFETCH(QString, shown);
        // The qualified name is needed: inside the class, plain timeAbroad would find this slot.
        const QList<AbroadDay> days = tachograph::timeAbroad({day}, crossings, places, clock);
        // A failed QCOMPARE leaves the slot, so days[0] is not read from an empty list.
        QCOMPARE(days.size(), 1);
        QCOMPARE(days[0].day, day);
        QCOMPARE(abroadText(days[0]), shown);
    }

    void polishDays_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("begins"); // UTC
        QTest::addColumn<int>("hours");
        QTest::newRow("winter") << QDate(2024, 1, 15) << u"2024-01-14T23:00:00Z"_s << 24;
        // Midnight is still UTC+1 here and UTC+2 a day later: from 23:00Z to 22:00Z is 23 hours.
        QTest::newRow("to summer time") << QDate(2024, 3, 31) << u"2024-03-30T23:00:00Z"_s << 23;
        QTest::newRow("summer") << QDate(2024, 4, 1) << u"2024-03-31T22:00:00Z"_s << 24;
        // The reverse: from 22:00Z to 23:00Z the next day is 25 hours.
        QTest::newRow("to winter time") << QDate(2024, 10, 27) << u"2024-10-26T22:00:00Z"_s << 25;
        QTest::newRow("winter again") << QDate(2024, 10, 28) << u"2024-10-27T23:00:00Z"_s << 24;
    }
    void polishDays()
    {
        QFETCH(QDate, day);
        QFETCH(QString, begins);
        QFETCH(int, hours);
        const qint64 start = dayStart(day, Clock::Polish);
        QCOMPARE(QDateTime::fromSecsSinceEpoch(start, Qt::UTC).toString(Qt::ISODate), begins);
        // Measured between two midnights, so a fixed 24-hour day would fail on the two change
        // days.
        QCOMPARE((dayStart(day.addDays(1), Clock::Polish) - start) / 3600, hours);
        QCOMPARE(dayAt(start, Clock::Polish), day);
        // A day includes its first second and ends just before the next midnight.
        QCOMPARE(dayAt(start - 1, Clock::Polish), day.addDays(-1));
        QCOMPARE(clockText(start, Clock::Polish), u"00:00"_s);
    }
};

// Runs without a GUI application; the .moc include below is needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestAbroad)
#include "tst_abroad.moc"
