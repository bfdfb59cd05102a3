// The driving and rest rules of Regulation (EC) No 561/2006 over tables of days, without a
// file: each case names the days (from a Monday, Tuesday, ... in UTC), what the rules find,
// and where it matters the week and day totals.
#include "cardwriter.h"
#include "tachograph/analysis.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace tachograph;

namespace
{

// One day per text, from 00:00 UTC: "R6:00 D4:30 R0:45 ..." (D driving, W work,
// A availability, R rest, U unknown), the time left to midnight rest.
QList<DailyRecord> days(QDate first, const QStringList &dayTexts)
{
    QList<DailyRecord> out;
    QDate date = first;
    for (const QString &dayText : dayTexts) {
        QList<std::pair<int, Activity>> changes;
        int minute = 0;
        for (const QString &token : dayText.split(u' ', Qt::SkipEmptyParts)) {
            const char kind = token[0].toLatin1();
            const QStringList hm = token.mid(1).split(u':');
            const Activity a = kind == 'D' ? Activity::Driving
                : kind == 'W'              ? Activity::Work
                : kind == 'A'              ? Activity::Availability
                : kind == 'U'              ? Activity::Unknown
                                           : Activity::Rest;
            changes.append({minute, a});
            minute += hm[0].toInt() * 60 + hm[1].toInt();
        }
        if (minute < 24 * 60)
            changes.append({minute, Activity::Rest});
        out.append(cardwriter::day(date, changes));
        date = date.addDays(1);
    }
    return out;
}

QStringList shown(const Analysis &a)
{
    static const char *const rules[] = {"ContinuousDriving", "DailyDriving", "WeeklyDriving",
                                        "FortnightDriving", "DailyRest", "WeeklyRest"};
    QStringList out;
    for (const Finding &f : a.findings)
        out << u"%1 %2 %3/%4 %5"_s.arg(f.day.toString(u"dd.MM"_s), QString::fromLatin1(rules[int(f.rule)]),
                                       minutesText(f.measured), minutesText(f.allowed), certaintyText(f.certain));
    return out;
}

const QDate Monday(2024, 3, 4);
const QString Normal = u"R6:00 D4:00 R0:45 D4:00 W1:00"_s; // 8 h driving, 14 h 15 min rest
// 15 h of work and a 9 h rest from 21:00: a reduced daily rest every day
const QString Reduced = u"R6:00 D4:30 R0:45 D4:00 W5:45"_s;

} // namespace

class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QList<DailyRecord>>("held");
        QTest::addColumn<QStringList>("findings");
        QTest::addColumn<QStringList>("totals"); // "dd.MM D/W/A/R/U" or "week dd.MM D fortnight"; empty: not checked

        QTest::newRow("normal days") << days(Monday, {Normal, Normal, Normal}) << QStringList() << QStringList();
        QTest::newRow("exactly 4 h 30 then 45 min")
            << days(Monday, {u"R6:00 D4:30 R0:45 D4:00"_s}) << QStringList() << QStringList{u"04.03 8:30/0:00/0:00/15:30/0:00"_s};
        QTest::newRow("4 h 31 then 45 min")
            << days(Monday, {u"R6:00 D4:31 R0:45 D3:59"_s}) << QStringList{u"04.03 ContinuousDriving 4:31/4:30 pewne"_s}
            << QStringList();
        QTest::newRow("15 + 30")
            << days(Monday, {u"R6:00 D2:00 R0:15 D2:30 R0:30 D3:00"_s}) << QStringList() << QStringList();
        QTest::newRow("30 + 15 is no break")
            << days(Monday, {u"R6:00 D2:00 R0:30 D2:30 R0:15 D3:00"_s})
            << QStringList{u"04.03 ContinuousDriving 7:30/4:30 pewne"_s} << QStringList();
        QTest::newRow("work is no break")
            << days(Monday, {u"R6:00 D2:00 W0:45 D2:31"_s}) << QStringList{u"04.03 ContinuousDriving 4:31/4:30 pewne"_s}
            << QStringList();

        const QString tenHours = u"R6:00 D4:30 R0:45 D4:30 R0:45 D0:30"_s; // 9 h 30 min of driving
        QTest::newRow("two 10 h days in a week") << days(Monday, {tenHours, tenHours, Normal}) << QStringList() << QStringList();
        QTest::newRow("the third 10 h day in a week")
            << days(Monday, {tenHours, tenHours, tenHours}) << QStringList{u"06.03 DailyDriving 9:30/9:00 pewne"_s}
            << QStringList();
        QTest::newRow("the third 10 h day in the next week")
            << days(QDate(2024, 3, 9), {tenHours, tenHours, tenHours}) << QStringList() << QStringList();
        QTest::newRow("over 10 h")
            << days(Monday, {u"R6:00 D4:30 R0:45 D4:30 R0:45 D1:15"_s}) << QStringList{u"04.03 DailyDriving 10:15/10:00 pewne"_s}
            << QStringList();

        QTest::newRow("three reduced daily rests") << days(Monday, {Reduced, Reduced, Reduced, Normal}) << QStringList()
                                                   << QStringList();
        QTest::newRow("a fourth reduced daily rest")
            << days(Monday, {Reduced, Reduced, Reduced, Reduced, Normal})
            << QStringList{u"07.03 DailyRest 9:00/11:00 pewne"_s} << QStringList();
        // the fourth rest of 9 h comes after a part of 3 h: a split rest, not reduced
        QTest::newRow("3 + 9 rest")
            << days(Monday, {Reduced, Reduced, Reduced, u"R6:00 D4:30 R0:45 D4:00 R3:00 W2:45"_s,
                             u"R6:00 W1:00 R3:00 D4:00 W2:00"_s})
            << QStringList() << QStringList();
        // a part of 3 h after the 9 h does not make it a split rest
        QTest::newRow("9 + 3 rest")
            << days(Monday, {Reduced, Reduced, Reduced, Reduced, u"R6:00 W1:00 R3:00 D4:00 W2:00"_s})
            << QStringList{u"07.03 DailyRest 9:00/11:00 pewne"_s} << QStringList();
        QTest::newRow("daily rest under 9 h")
            << days(Monday, {u"R6:00 D4:00 R0:45 D4:00 W8:15"_s, Normal})
            << QStringList{u"04.03 DailyRest 7:00/9:00 pewne"_s} << QStringList();

        // driving from Sunday 20:00 to Monday 00:30 UTC: 4 h in one week, 30 min in the next
        QTest::newRow("week boundary Monday 00:00 UTC")
            << days(QDate(2024, 3, 9), {u"R24:00"_s, u"R20:00 D4:00"_s, u"D0:30"_s}) << QStringList()
            << QStringList{u"week 04.03 4:00 4:00"_s, u"week 11.03 0:30 4:30"_s, u"10.03 4:00/0:00/0:00/20:00/0:00"_s};
        // Poland moves to summer time on 31.03.2024 at 01:00 UTC and back on 27.10.2024: the
        // days stay 24 h long in UTC and an 11 h rest across the change stays 11 h
        QTest::newRow("days across the change to summer time")
            << days(QDate(2024, 3, 30), {u"R6:00 D4:30 R0:45 D4:00 W4:45"_s, u"R7:00 D4:00"_s})
            << QStringList() << QStringList{u"31.03 4:00/0:00/0:00/20:00/0:00"_s};
        QTest::newRow("days across the change to winter time")
            << days(QDate(2024, 10, 26), {Reduced, Reduced, Reduced, Reduced, Normal})
            << QStringList{u"29.10 DailyRest 9:00/11:00 pewne"_s} << QStringList{u"27.10 8:30/5:45/0:00/9:45/0:00"_s};

        QTest::newRow("unknown time that may have been a break")
            << days(Monday, {u"R6:00 D4:30 U0:45 D2:00"_s})
            << QStringList{u"04.03 ContinuousDriving 6:30/4:30 nieokreślone"_s}
            << QStringList{u"04.03 6:30/0:00/0:00/16:45/0:45"_s};
        QTest::newRow("unknown time too short for a break")
            << days(Monday, {u"R6:00 D4:30 U0:10 D1:00"_s})
            << QStringList{u"04.03 ContinuousDriving 5:30/4:30 pewne"_s} << QStringList();
        QTest::newRow("unknown night may have been the daily rest")
            << days(Monday, {u"R6:00 D4:00 R0:45 D4:00 W1:00 R2:00 U6:15"_s, Normal})
            << QStringList{u"04.03 DailyRest 6:00/9:00 nieokreślone"_s} << QStringList();

        // the weekly driving limit's boundary: 2 days of 10 h and 4 of 9 h are 56 h
        const QString ten = u"R5:00 D4:30 R0:45 D4:30 R0:45 D1:00"_s, nine = u"R6:00 D4:30 R0:45 D4:30"_s;
        QTest::newRow("56 h of driving in a week")
            << days(Monday, {ten, ten, nine, nine, nine, nine, u"R24:00"_s}) << QStringList()
            << QStringList{u"week 04.03 56:00 56:00"_s};
        QTest::newRow("56 h 01 of driving in a week")
            << days(Monday, {ten, ten, nine, nine, nine, nine, u"R20:00 D0:01"_s})
            << QStringList{u"10.03 WeeklyDriving 56:01/56:00 pewne"_s} << QStringList{u"week 04.03 56:01 56:01"_s};

        QTest::newRow("no weekly rest within six 24-hour periods")
            << days(Monday, {Normal, Normal, Normal, Normal, Normal, Normal, Normal, Normal})
            << QStringList{u"10.03 WeeklyRest 14:15/24:00 pewne"_s} << QStringList();
        QTest::newRow("a weekly rest on the sixth day")
            << days(Monday, {Normal, Normal, Normal, Normal, Normal, u"R24:00"_s, u"R24:00"_s, Normal})
            << QStringList() << QStringList();
    }
    void rules()
    {
        QFETCH(QList<DailyRecord>, held);
        QFETCH(QStringList, findings);
        QFETCH(QStringList, totals);
        const Analysis a = analyse(held);
        if (shown(a) != findings)
            qWarning() << shown(a);
        QCOMPARE(shown(a), findings);
        for (const QString &t : totals) {
            QString seen;
            if (t.startsWith(u"week "_s)) {
                for (const WeekTotals &w : a.weeks)
                    if (t.startsWith(u"week "_s + w.monday.toString(u"dd.MM"_s)))
                        seen = u"week %1 %2 %3"_s.arg(w.monday.toString(u"dd.MM"_s), minutesText(w.driving),
                                                      minutesText(w.fortnight));
            } else {
                for (const DayTotals &d : a.days)
                    if (t.startsWith(d.day.toString(u"dd.MM"_s)))
                        seen = u"%1 %2/%3/%4/%5/%6"_s.arg(d.day.toString(u"dd.MM"_s), minutesText(d.driving),
                                                         minutesText(d.work), minutesText(d.availability),
                                                         minutesText(d.rest), minutesText(d.unknown));
            }
            QCOMPARE(seen, t);
        }
    }

    void notJudgedIsSaid()
    {
        for (const QString &word : {u"załog"_s, u"prom"_s, u"rekompensat"_s})
            QVERIFY(notJudgedText().contains(word));
    }
};

QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
