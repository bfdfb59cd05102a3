/*
 * Turns the daily activity records of a card into one continuous timeline, sums it per day and
 * week, and judges it against the driving and rest limits. Time is counted in minutes since
 * 1970-01-01, so periods run across midnight and over week ends. analyse() drives it all:
 * timeline() decodes and joins the records, two Line objects read the unknown time once as rest
 * and once as work, and Judge runs the same rules over both. Comparing the two results tells which
 * findings are certain. The daily records are expected in ascending order of date.
 */
#include "tachograph/analysis.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

constexpr qint64 Day = 24 * 60;
constexpr qint64 Epoch = 2440588; // Julian day of 1970-01-01

// Limits of Regulation (EC) No 561/2006, in minutes.
constexpr int ContinuousDrivingLimit = 270;
// A break is either 45 minutes at once or a part of at least 15 followed by one of at least 30, in
// that order.
constexpr int FullBreak = 45;
constexpr int FirstBreakPart = 15;
constexpr int SecondBreakPart = 30;
constexpr int DailyDrivingLimit = 540;
constexpr int ExtendedDailyDriving = 600;
constexpr int ExtendedDaysPerWeek = 2;
constexpr int WeeklyDrivingLimit = 56 * 60;
constexpr int FortnightDrivingLimit = 90 * 60;
constexpr int RegularDailyRest = 11 * 60;
constexpr int ReducedDailyRest = 9 * 60;
// A daily rest taken in two parts has this one first; the later part must still reach
// ReducedDailyRest.
constexpr int SplitRestFirstPart = 3 * 60;
constexpr int ReducedRestsBetweenWeeklyRests = 3;
constexpr int RegularWeeklyRest = 45 * 60;
constexpr int ReducedWeeklyRest = 24 * 60;
constexpr qint64 WeeklyRestWindow = 6 * Day;

// Adds a stretch to the end of a timeline. Empty stretches are dropped, a gap after the last
// period is filled with Unknown, and a stretch that continues the same activity lengthens the last
// period. The joining matters for the rest rules: rest from 20:00 to midnight and from midnight to
// 06:00 becomes one period of 600 minutes, not two of 240 and 360.
void append(QList<Period> &out, qint64 begin, qint64 end, Activity activity)
{
    if (end <= begin)
        return;
    if (!out.isEmpty() && out.back().end < begin)
        append(out, out.back().end, begin, Activity::Unknown);
    if (!out.isEmpty() && out.back().activity == activity && out.back().end == begin)
        out.back().end = end;
    else
        out.append({begin, end, activity});
}

// A timeline with the unknown time taken as one known activity, and the driving before each
// period for sums over any span.
struct Line
{
    QList<Period> periods;
    // Has one entry more than `periods`: entry i is the driving before period i, and the last
    // entry is the total.
    QList<qint64> drivingBefore;

    Line(const QList<Period> &source, Activity unknownAs)
    {
        periods.reserve(source.size());
        // Rebuilding through append() joins the replaced unknown time with its neighbours, so
        // rest, unknown, rest becomes a single long rest when unknown is taken as rest.
        for (const Period &p : source)
            append(periods, p.begin, p.end, p.activity == Activity::Unknown ? unknownAs : p.activity);
        drivingBefore.reserve(periods.size() + 1);
        qint64 sum = 0;
        for (const Period &p : std::as_const(periods)) {
            drivingBefore.append(sum);
            if (p.activity == Activity::Driving)
                sum += p.length();
        }
        drivingBefore.append(sum);
    }
    qint64 end() const { return periods.isEmpty() ? 0 : periods.back().end; }
    // Minutes driven before `t`. The search finds the first period ending after `t`; the prefix
    // sum covers those before it, and a driving period that `t` cuts adds its part. For driving
    // from 100 to 200, t = 150 gives 50. A `t` before the line gives 0, one beyond it the total.
    qint64 drivingUpTo(qint64 t) const
    {
        auto it = std::upper_bound(periods.begin(), periods.end(), t,
                                   [](qint64 v, const Period &p) { return v < p.end; });
        const qsizetype i = it - periods.begin();
        if (i >= periods.size())
            return drivingBefore.back();
        qint64 sum = drivingBefore[i];
        if (periods[i].activity == Activity::Driving && t > periods[i].begin)
            sum += t - periods[i].begin;
        return sum;
    }
    qint64 driving(qint64 from, qint64 to) const { return drivingUpTo(to) - drivingUpTo(from); }
    // The first period at or after i that is not rest.
    qsizetype nextWork(qsizetype i) const
    {
        while (i < periods.size() && periods[i].activity == Activity::Rest)
            ++i;
        return i;
    }
};

// The level is the number of bounds passed, at most 3. With `over`, 320 against {300, 360} passes
// one; without it, 400 against {480, 420} falls below both and gives 2.
Seriousness grade(int measured, std::initializer_list<int> bounds, bool over)
{
    int level = 0;
    for (int bound : bounds)
        if (over ? measured > bound : measured < bound)
            ++level;
    return Seriousness(std::min(level, 3));
}

// Collects the findings for one reading of the timeline. It refers to the line without owning it,
// so the line must outlive it.
struct Judge
{
    const Line &line;
    QList<Finding> findings;

    void add(qint64 at, Rule rule, qint64 measured, int allowed, Seriousness s)
    {
        // `certain` is provisional here; analyse() settles it once both readings have been judged.
        findings.append({dayOf(at), rule, int(measured), allowed, s, true});
    }

    // Sums driving until a full break ends the block. Work, availability and short rests neither
    // add to the sum nor clear it: 200 minutes of driving, a rest of 20 and 100 more of driving
    // make a block of 300.
    void continuousDriving()
    {
        qint64 driven = 0, exceededAt = -1;
        bool firstPart = false;
        // The finding is written when the block ends, so it carries the whole block's driving, but
        // it is dated by the minute the limit was passed.
        auto close = [&] {
            if (driven > ContinuousDrivingLimit)
                add(exceededAt, Rule::ContinuousDriving, driven, ContinuousDrivingLimit,
                    grade(int(driven), {300, 360}, true));
            driven = 0;
            exceededAt = -1;
            firstPart = false;
        };
        for (const Period &p : line.periods) {
            if (p.activity == Activity::Driving) {
                // With 200 minutes driven and a period of 100 beginning at minute 1000, the limit
                // is passed at 1070.
                if (driven + p.length() > ContinuousDrivingLimit && exceededAt < 0)
                    exceededAt = p.begin + (ContinuousDrivingLimit - driven);
                driven += p.length();
            } else if (p.activity == Activity::Rest) {
                // The order of the parts counts: after a rest of 15, one of 30 closes the block;
                // after a rest of 30, one of 15 does not.
                if (p.length() >= FullBreak || (firstPart && p.length() >= SecondBreakPart))
                    close();
                else if (p.length() >= FirstBreakPart)
                    firstPart = true;
            }
        }
        // The line may end without a break, and the last block still has to be judged.
        close();
    }

    // The daily rests, each within 24 hours of the end of the one before, and the driving
    // between two of them.
    void dailyRestAndDriving()
    {
        const QList<Period> &p = line.periods;
        const qint64 end = line.end();
        QHash<qint64, int> extendedDays; // per week: days of driving over 9 h
        int reduced = 0;
        qsizetype i = line.nextWork(0);
        qint64 pos = i < p.size() ? p[i].begin : end;
        auto dailyDriving = [&](qint64 from, qint64 to) {
            const qint64 driven = line.driving(from, to);
            if (driven <= DailyDrivingLimit)
                return;
            // Days over 10 hours use up the week's extended days too, as the count rises before
            // the case is chosen. A period belongs to the week in which it begins, even if it runs
            // past Sunday midnight.
            const int n = ++extendedDays[minuteOf(mondayOf(dayOf(from)))];
            if (driven > ExtendedDailyDriving)
                add(from, Rule::DailyDriving, driven, ExtendedDailyDriving, grade(int(driven), {660, 720, 899}, true));
            else if (n > ExtendedDaysPerWeek)
                add(from, Rule::DailyDriving, driven, DailyDrivingLimit, grade(int(driven), {600, 660, 809}, true));
        };
        while (i < p.size()) {
            // `pos` is where the current 24-hour period begins: the first work after a rest, or
            // the end of the previous period when that held no sufficient rest.
            const qint64 windowEnd = pos + Day;
            qsizetype rest = -1;
            qint64 longestLength = 0;
            bool firstPart = false;
            for (qsizetype j = i; j < p.size() && p[j].begin < windowEnd; ++j) {
                if (p[j].activity != Activity::Rest)
                    continue;
                // Only the part inside the 24 hours counts. With the period beginning at 0, a rest
                // from 900 to 1600 counts as 540 minutes, a reduced rest, though it lasts 700.
                const qint64 within = std::min(p[j].end, windowEnd) - p[j].begin;
                if (within >= ReducedDailyRest) {
                    rest = j;
                    break;
                }
                // Reached only by rests shorter than 9 hours, so a first part always precedes the
                // rest that completes it.
                if (within >= SplitRestFirstPart)
                    firstPart = true;
                longestLength = std::max(longestLength, within);
            }
            if (rest >= 0) {
                const qint64 within = std::min(p[rest].end, windowEnd) - p[rest].begin;
                const bool cutByEnd = p[rest].end == end && windowEnd > end;
                // The increment stands last on purpose: a rest of 11 hours, a split rest or one
                // cut off by the end of the data does not use up a reduced rest. The fourth
                // reduced rest since the last reset is the first to be reported.
                if (within < RegularDailyRest && !firstPart && !cutByEnd && ++reduced > ReducedRestsBetweenWeeklyRests)
                    add(pos, Rule::DailyRest, within, RegularDailyRest, grade(int(within), {600, 510}, false));
            } else {
                // Nothing can be said yet about a rest that may still follow, but the driving
                // already recorded is judged.
                if (windowEnd > end) { // the rest of this period is not held yet
                    dailyDriving(pos, end);
                    return;
                }
                const bool reducedLeft = reduced < ReducedRestsBetweenWeeklyRests;
                // Once the three reduced rests are used up, the shortfall is measured against 11
                // hours instead of 9.
                add(pos, Rule::DailyRest, longestLength, reducedLeft ? ReducedDailyRest : RegularDailyRest,
                    reducedLeft ? grade(int(longestLength), {480, 420}, false)
                                : grade(int(longestLength), {600, 510}, false));
                // the next 24-hour period begins where this one ends
            }
            dailyDriving(pos, rest >= 0 ? p[rest].begin : windowEnd);
            if (rest >= 0) {
                // The full length is taken here, not the part inside the window, since a weekly
                // rest normally runs far beyond it.
                if (p[rest].length() >= ReducedWeeklyRest)
                    reduced = 0;
                i = line.nextWork(rest + 1);
                pos = i < p.size() ? p[i].begin : end;
            } else {
                // Skips what lies wholly inside the finished period. A period of work that crosses
                // its end is kept, and `pos` then falls inside it; the prefix sums split its
                // driving correctly.
                while (i < p.size() && p[i].end <= windowEnd)
                    ++i;
                if (i < p.size() && p[i].activity == Activity::Rest)
                    i = line.nextWork(i);
                pos = i < p.size() ? std::max(windowEnd, p[i].begin) : end;
            }
        }
    }

    // A weekly rest begun within six 24-hour periods of the end of the one before; two reduced
    // ones in a row are not allowed.
    void weeklyRest()
    {
        const QList<Period> &p = line.periods;
        const qint64 end = line.end();
        bool previousReduced = false;
        qsizetype i = line.nextWork(0);
        qint64 pos = i < p.size() ? p[i].begin : end;
        while (i < p.size()) {
            const qint64 windowEnd = pos + WeeklyRestWindow;
            qsizetype rest = -1, longest = -1;
            // A rest needs only to begin within the window and counts at full length. After work
            // begun on Monday at 06:00, it must begin by Sunday 06:00.
            for (qsizetype j = i; j < p.size() && p[j].begin <= windowEnd; ++j) {
                if (p[j].activity != Activity::Rest)
                    continue;
                if (p[j].length() >= ReducedWeeklyRest) {
                    rest = j;
                    break;
                }
                if (longest < 0 || p[j].length() >= p[longest].length()) // the latest of the longest
                    longest = j;
            }
            if (rest >= 0) {
                const qint64 length = p[rest].length();
                if (length < RegularWeeklyRest) {
                    if (p[rest].end == end)
                        return; // it may go on beyond the days held
                    // A first rest between 24 and 45 hours passes; a second in a row is reported,
                    // and the flag stays set for the one after it.
                    if (previousReduced)
                        add(p[rest].begin, Rule::WeeklyRest, length, RegularWeeklyRest,
                            grade(int(length), {2520, 2160}, false));
                    previousReduced = true;
                } else {
                    previousReduced = false;
                }
            } else {
                // The window is not over within the data, so a weekly rest may still follow.
                if (windowEnd >= end)
                    return;
                const qint64 length = longest >= 0 ? p[longest].length() : 0;
                add(windowEnd, Rule::WeeklyRest, length, ReducedWeeklyRest, grade(int(length), {1320, 1200}, false));
                // The count starts anew after the longest rest found. Taking the latest among
                // equals moves the start as far forward as possible, so the same days are not
                // reported more often than needed.
                rest = longest;
            }
            if (rest >= 0) {
                i = line.nextWork(rest + 1);
                pos = i < p.size() ? p[i].begin : end;
            } else {
                // one long stretch without rest: the next six periods begin where these end
                while (i < p.size() && p[i].end <= windowEnd)
                    ++i;
                i = line.nextWork(i);
                pos = i < p.size() ? std::max(windowEnd, p[i].begin) : end;
            }
        }
    }

    void weeklyDriving(const QList<WeekTotals> &weeks, const QHash<qint64, QDate> &lastDayOfWeek)
    {
        for (const WeekTotals &w : weeks) {
            // Weekly findings are dated by the last recorded day of the week, because analyse()
            // drops findings on days without a record.
            const QDate day = lastDayOfWeek.value(minuteOf(w.monday));
            if (w.driving > WeeklyDrivingLimit)
                findings.append({day, Rule::WeeklyDriving, w.driving, WeeklyDrivingLimit,
                                 grade(w.driving, {3600, 3900, 4199}, true), true});
            if (w.fortnight > FortnightDrivingLimit)
                findings.append({day, Rule::FortnightDriving, w.fortnight, FortnightDrivingLimit,
                                 grade(w.fortnight, {5999, 6299, 6749}, true), true});
        }
    }
};

QList<Finding> judge(const Line &line, const QList<WeekTotals> &weeks, const QHash<qint64, QDate> &lastDayOfWeek)
{
    Judge j{line, {}};
    j.continuousDriving();
    j.dailyRestAndDriving();
    j.weeklyRest();
    j.weeklyDriving(weeks, lastDayOfWeek);
    return j.findings;
}

} // namespace

// Unpacks one 16-bit activity change: slot, crew and card flags in the top three bits, two bits of
// activity, eleven of minute. 0x19E0 is activity code 3 at minute 480, 08:00, with the card
// inserted. The code is cast directly, so the first four values of Activity must keep the record's
// numbering.
Change decodeChange(quint16 word)
{
    Change c;
    c.coDriverSlot = word & 0x8000;
    c.crew = word & 0x4000;
    c.cardInserted = !(word & 0x2000);
    c.minute = word & 0x7FF;
    // with no card inserted, 'c' tells whether the activity was entered (known) or not
    c.activity = !c.cardInserted && !c.crew ? Activity::Unknown : Activity((word >> 11) & 3);
    return c;
}

quint16 encodeChange(const Change &c)
{
    quint16 w = quint16(c.minute & 0x7FF);
    if (c.coDriverSlot)
        w |= 0x8000;
    if (!c.cardInserted)
        w |= 0x2000;
    // Unknown has no code of its own: it is written as no card with the crew bit clear, which
    // decodeChange() reads back as Unknown.
    if (c.activity == Activity::Unknown) {
        w |= 0x2000; // no card, nothing entered
        return w;
    }
    // Without a card the crew bit marks the activity as entered; if it stayed clear, the activity
    // would decode as Unknown. Code 2 at minute 600 without a card gives 0x7258.
    if (c.crew || !c.cardInserted)
        w |= 0x4000;
    return quint16(w | (quint16(c.activity) << 11));
}

qint64 minuteOf(QDate day)
{
    return (day.toJulianDay() - Epoch) * Day;
}

QDate dayOf(qint64 minute)
{
    // Rounds down for minutes before 1970 too: -1 and -1440 both give 1969-12-31, where plain
    // division would turn -1 into 1970-01-01.
    const qint64 d = minute >= 0 ? minute / Day : -((-minute + Day - 1) / Day);
    return QDate::fromJulianDay(Epoch + d);
}

QDate mondayOf(QDate day)
{
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so Monday stays and Sunday goes back six
    // days.
    return day.addDays(1 - day.dayOfWeek());
}

// Joins the daily records into one line. Each change lasts until the next, the last one until
// midnight: changes at 0, 480 and 720 give periods of 480, 240 and 720 minutes. Days missing
// between two records become unknown time through append().
QList<Period> timeline(const QList<DailyRecord> &days)
{
    QList<Period> out;
    for (const DailyRecord &d : days) {
        const qint64 base = minuteOf(d.date);
        if (!out.isEmpty() && base < out.back().end)
            continue; // not after the day before: a record out of order adds nothing
        if (d.changes.isEmpty()) {
            append(out, base, base + Day, Activity::Unknown);
            continue;
        }
        // Nothing is recorded before the first change, so that time is unknown; a first change at
        // minute 0 adds nothing.
        append(out, base, base + (d.changes.first() & 0x7FF), Activity::Unknown);
        for (qsizetype i = 0; i < d.changes.size(); ++i) {
            const Change c = decodeChange(d.changes[i]);
            // Eleven bits can hold up to 2047, so minutes are capped at the end of the day. Of two
            // changes at the same minute the first has no length, and the later one takes effect.
            const qint64 next = i + 1 < d.changes.size() ? std::min<qint64>(d.changes[i + 1] & 0x7FF, Day) : Day;
            append(out, base + std::min<qint64>(c.minute, Day), base + next, c.activity);
        }
    }
    return out;
}

void DayTotals::add(Activity activity, int minutes)
{
    switch (activity) {
    case Activity::Driving: driving += minutes; break;
    case Activity::Work: work += minutes; break;
    case Activity::Availability: availability += minutes; break;
    case Activity::Rest: rest += minutes; break;
    case Activity::Unknown: unknown += minutes; break;
    }
}

Analysis analyse(const QList<DailyRecord> &days)
{
    Analysis a;
    const QList<Period> periods = timeline(days);
    QSet<qint64> held;
    QHash<qint64, QDate> lastDayOfWeek;
    // day totals in one sweep over the periods
    qsizetype k = 0;
    for (const DailyRecord &d : days) {
        const qint64 from = minuteOf(d.date), to = from + Day;
        // A second record of the same date is passed over, as it is in timeline(), so the day is
        // not counted twice.
        if (held.contains(from))
            continue;
        held.insert(from);
        lastDayOfWeek[minuteOf(mondayOf(d.date))] = d.date;
        DayTotals t{d.date};
        // `k` moves only forward, which is why the days must ascend. A period running past
        // midnight is not skipped, since the next day needs its remainder.
        while (k < periods.size() && periods[k].end <= from)
            ++k;
        for (qsizetype j = k; j < periods.size() && periods[j].begin < to; ++j) {
            // Cuts the period to the day: rest from minute 1200 to 1800 gives 240 to the first day
            // and 360 to the second.
            t.add(periods[j].activity, int(std::min(periods[j].end, to) - std::max(periods[j].begin, from)));
        }
        a.days.append(t);
    }

    const Line asRest(periods, Activity::Rest), asWork(periods, Activity::Work);
    QList<QDate> mondays;
    for (const DayTotals &t : std::as_const(a.days))
        if (const QDate m = mondayOf(t.day); mondays.isEmpty() || mondays.back() != m)
            mondays.append(m);
    for (const QDate &m : std::as_const(mondays)) {
        const qint64 from = minuteOf(m);
        // unknown time is never driving: either line gives the same sums
        const int week = int(asRest.driving(from, from + 7 * Day));
        // The fortnight is this week and the one before: 50 and 42 hours make 92, over the limit
        // although neither week is. A week before the data counts as 0.
        a.weeks.append({m, week, week + int(asRest.driving(from - 7 * Day, from))});
    }

    // A finding is certain when it holds whichever way the unknown time is taken.
    const QList<Finding> lenient = judge(asRest, a.weeks, lastDayOfWeek);
    const QList<Finding> strict = judge(asWork, a.weeks, lastDayOfWeek);
    // Findings are matched by day and rule, not by measured value; the shift leaves four bits for
    // the rule.
    auto key = [](const Finding &f) { return (f.day.toJulianDay() << 4) | int(f.rule); };
    QSet<qint64> lenientKeys, strictKeys;
    for (const Finding &f : lenient)
        lenientKeys.insert(key(f));
    for (const Finding &f : strict)
        strictKeys.insert(key(f));
    for (Finding f : lenient) {
        // A finding made under both readings is reported once, with the values measured when
        // unknown time is rest.
        f.certain = strictKeys.contains(key(f));
        if (held.contains(minuteOf(f.day)))
            a.findings.append(f);
    }
    for (Finding f : strict) {
        // What remains appears only when unknown time is work. Twelve unknown hours, for example,
        // can pass as a daily rest in one reading and leave none in the other.
        if (lenientKeys.contains(key(f)) || !held.contains(minuteOf(f.day)))
            continue;
        f.certain = false;
        a.findings.append(f);
    }
    // The two groups were appended one after the other; sorting mixes them by day, then rule, and
    // keeps the found order among equals.
    std::stable_sort(a.findings.begin(), a.findings.end(), [](const Finding &x, const Finding &y) {
        return x.day != y.day ? x.day < y.day : int(x.rule) < int(y.rule);
    });
    return a;
}

QString ruleText(Rule rule)
{
    switch (rule) {
    case Rule::ContinuousDriving: return u"Nieprzerwana jazda ponad 4 h 30 min bez przerwy 45 min"_s;
    case Rule::DailyDriving: return u"Dzienny czas jazdy"_s;
    case Rule::WeeklyDriving: return u"Tygodniowy czas jazdy ponad 56 h"_s;
    case Rule::FortnightDriving: return u"Czas jazdy w dwóch kolejnych tygodniach ponad 90 h"_s;
    case Rule::DailyRest: return u"Dzienny odpoczynek"_s;
    case Rule::WeeklyRest: return u"Tygodniowy odpoczynek"_s;
    }
    return {};
}

QString seriousnessText(Seriousness s)
{
    switch (s) {
    case Seriousness::Minor: return u"drobne"_s;
    case Seriousness::Serious: return u"poważne"_s;
    case Seriousness::VerySerious: return u"bardzo poważne"_s;
    case Seriousness::MostSerious: return u"najpoważniejsze"_s;
    }
    return {};
}

QString activityText(Activity activity)
{
    switch (activity) {
    case Activity::Rest: return u"odpoczynek"_s;
    case Activity::Availability: return u"dyspozycyjność"_s;
    case Activity::Work: return u"praca"_s;
    case Activity::Driving: return u"jazda"_s;
    case Activity::Unknown: return u"nieznane"_s;
    }
    return {};
}

QString certaintyText(bool certain)
{
    return certain ? u"pewne"_s : u"nieokreślone"_s;
}

QString minutesText(int minutes)
{
    // Hours do not roll over into days: 5520 gives "92:00", and 5 gives "0:05". Expects a count
    // that is not negative.
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Tells the reader the limits of the judgement. It describes what Judge and analyse() do and
// quotes the word of certaintyText(false), so it has to change together with them.
QString notJudgedText()
{
    return u"Nie oceniono: wyjątków dla załogi (jazda w dwóch kierowców: 9 h odpoczynku w 30 h), "
           "przerwania odpoczynku przy przeprawie promem lub pociągiem, rekompensaty skróconych "
           "odpoczynków tygodniowych, warunków szczególnych (poza zakresem, prom/pociąg) ani jazdy "
           "poza zakresem rozporządzenia. Czas bez karty i bez wpisu liczony jest raz jako "
           "odpoczynek, raz jako praca; naruszenie zachodzące tylko w jednym z tych przypadków jest "
           "„nieokreślone”."_s;
}

} // namespace tachograph
