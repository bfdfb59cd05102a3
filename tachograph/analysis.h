#pragma once

#include "tachograph/cardfile.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tachograph
{

// What a driver did, as the card tells it. Unknown: no card inserted and nothing entered.
enum class Activity : quint8 { Rest, Availability, Work, Driving, Unknown };

// One ActivityChangeInfo word: slot, single/crew, card inserted, activity, minute of the day.
struct Change
{
    int minute = 0;
    Activity activity = Activity::Unknown;
    bool coDriverSlot = false;
    bool crew = false;
    bool cardInserted = false;
};
Change decodeChange(quint16 word);
quint16 encodeChange(const Change &change);

// A stretch of one activity, in minutes since 1970-01-01 00:00 UTC, end excluded.
struct Period
{
    qint64 begin = 0;
    qint64 end = 0;
    Activity activity = Activity::Unknown;
    qint64 length() const { return end - begin; }
};

// The days held, oldest first, each its changes as recorded; the time between days held
// and before a day's first change is unknown. Adjacent periods of one activity are joined.
QList<Period> timeline(const QList<DailyRecord> &days);

qint64 minuteOf(QDate day); // 00:00 UTC of the day
QDate dayOf(qint64 minute);
QDate mondayOf(QDate day); // weeks begin on Monday 00:00 UTC

struct DayTotals
{
    QDate day;
    int driving = 0; // minutes
    int work = 0;
    int availability = 0;
    int rest = 0;
    int unknown = 0;
    void add(Activity activity, int minutes);
};

struct WeekTotals
{
    QDate monday;
    int driving = 0; // minutes in the week
    int fortnight = 0; // this week and the one before
};

enum class Rule {
    ContinuousDriving, // over 4 h 30 without 45 min of break (or 15 + 30)
    DailyDriving, // over 9 h, or over 10 h, or 10 h a third time in a week
    WeeklyDriving, // over 56 h in a week
    FortnightDriving, // over 90 h in two consecutive weeks
    DailyRest, // under 11 h (9 h reduced, at most three times between weekly rests)
    WeeklyRest, // under 45 h (24 h reduced) within six 24-hour periods
};

// The seriousness the infringement tables of the regulation give.
enum class Seriousness { Minor, Serious, VerySerious, MostSerious };

struct Finding
{
    QDate day;
    Rule rule = Rule::ContinuousDriving;
    int measured = 0; // minutes
    int allowed = 0; // minutes
    Seriousness seriousness = Seriousness::Minor;
    // false: the finding holds only when unknown time is taken as rest, or only when taken as
    // work ("nieokreślone")
    bool certain = true;
};

struct Analysis
{
    QList<DayTotals> days; // the days held, oldest first
    QList<WeekTotals> weeks; // every week with a day held
    QList<Finding> findings; // on days held, by day, then rule
};

// Day totals, week totals and the infringements of Regulation (EC) No 561/2006 over the days
// held (oldest first). Pure: no files, no clock, any thread.
Analysis analyse(const QList<DailyRecord> &days);

QString ruleText(Rule rule);
QString seriousnessText(Seriousness seriousness);
QString activityText(Activity activity);
QString certaintyText(bool certain); // "pewne" / "nieokreślone"
QString minutesText(int minutes); // "4:30"
// What the analysis leaves to the person who reads it.
QString notJudgedText();

} // namespace tachograph
