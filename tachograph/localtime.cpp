/*
 * Converts UTC seconds to the days and hours of UTC or Polish time and cuts a timeline into such
 * days. The conversions rest on offsetAt; dayStart gives a day's two ends, periodsOfDay cuts
 * between them and totalsOfDay adds up the pieces. Moments are in seconds, timelines and periods
 * in minutes.
 */
#include "tachograph/localtime.h"

#include <QDateTime>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

// 01:00 UTC of the last Sunday of the month.
qint64 lastSundayOneUtc(int year, int month)
{
    QDate d(year, month, QDate(year, month, 1).daysInMonth());
    // dayOfWeek() % 7 is the number of days since the last Sunday. 31 October 2024 is a Thursday,
    // 4, which leads back to the 27th; a Sunday gives 0 and stays.
    d = d.addDays(-(d.dayOfWeek() % 7));
    return QDateTime(d, QTime(1, 0), Qt::UTC).toSecsSinceEpoch();
}

} // namespace

int offsetAt(qint64 utcSeconds, Clock clock)
{
    if (clock == Clock::Utc)
        return 0;
    const int year = QDateTime::fromSecsSinceEpoch(utcSeconds, Qt::UTC).date().year();
    const bool summer = utcSeconds >= lastSundayOneUtc(year, 3) && utcSeconds < lastSundayOneUtc(year, 10);
    return summer ? 7200 : 3600;
}

// 10 July 2024 in Polish time begins at 22:00 UTC on the 9th, 10 January 2024 at 23:00 UTC on the
// 9th.
qint64 dayStart(QDate day, Clock clock)
{
    const qint64 midnightUtc = QDateTime(day, QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    // the clock changes at 01:00 UTC, never between 22:00 and 23:00 UTC, where a Polish day
    // begins: the offset two hours before midnight UTC is the one at the day's beginning
    return midnightUtc - offsetAt(midnightUtc - 7200, clock);
}

QDate dayAt(qint64 utcSeconds, Clock clock)
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds + offsetAt(utcSeconds, clock), Qt::UTC).date();
}

QString clockText(qint64 utcSeconds, Clock clock)
{
    return QDateTime::fromSecsSinceEpoch(utcSeconds + offsetAt(utcSeconds, clock), Qt::UTC).toString(u"HH:mm"_s);
}

QString clockName(Clock clock)
{
    return clock == Clock::Utc ? u"czas UTC"_s : u"czas polski"_s;
}

// Needs a timeline in order of time without overlaps, as the binary search goes by the periods'
// ends. The result covers the whole day: periods are cut at its ends and gaps become Unknown. Work
// from 600 to 700 alone in a 1440-minute day gives Unknown 0–600, Work 600–700 and Unknown
// 700–1440.
QList<Period> periodsOfDay(const QList<Period> &timeline, QDate day, Clock clock)
{
    const qint64 from = dayStart(day, clock) / 60, to = dayStart(day.addDays(1), clock) / 60;
    QList<Period> out;
    auto it = std::upper_bound(timeline.begin(), timeline.end(), from,
                               [](qint64 v, const Period &p) { return v < p.end; });
    qint64 at = from;
    for (; it != timeline.end() && it->begin < to; ++it) {
        const qint64 b = std::max(it->begin, from), e = std::min(it->end, to);
        if (b > at)
            out.append({at - from, b - from, Activity::Unknown});
        if (!out.isEmpty() && out.back().activity == it->activity && out.back().end == b - from)
            out.back().end = e - from;
        else
            out.append({b - from, e - from, it->activity});
        at = e;
    }
    if (at < to) {
        // A closing Unknown period is lengthened instead of being followed by a second one.
        if (!out.isEmpty() && out.back().activity == Activity::Unknown)
            out.back().end = to - from;
        else
            out.append({at - from, to - from, Activity::Unknown});
    }
    return out;
}

DayTotals totalsOfDay(const QList<Period> &timeline, QDate day, Clock clock)
{
    DayTotals t{day};
    for (const Period &p : periodsOfDay(timeline, day, clock))
        t.add(p.activity, int(p.length()));
    return t;
}

} // namespace tachograph
