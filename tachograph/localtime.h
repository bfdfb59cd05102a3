#pragma once

#include "tachograph/analysis.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tachograph
{

// The clocks days are told by: the card's UTC (the driving and rest rules, the report for
// scripts) or Polish time (what a clerk reads on screen and on paper): UTC+1, and UTC+2 from
// the last Sunday of March 01:00 UTC to the last Sunday of October 01:00 UTC, the summer time
// Poland keeps with the European Union. Computed, not looked up: the same on every machine.
enum class Clock { Utc, Polish };

// The offset from UTC, in seconds, at the moment `utcSeconds`.
int offsetAt(qint64 utcSeconds, Clock clock);
// The moment (UTC seconds) the day begins at 00:00 of the clock; the next day's begin is its end
// (Polish days are 23 h at the change to summer time, 25 h at the change back).
qint64 dayStart(QDate day, Clock clock);
// The day of the clock a moment falls on.
QDate dayAt(qint64 utcSeconds, Clock clock);
// "06:00" of the clock.
QString clockText(qint64 utcSeconds, Clock clock);
// A word saying which clock: "czas polski" / "czas UTC".
QString clockName(Clock clock);

// The periods of a day of the clock, in minutes from its 00:00 (up to 1380, 1440 or 1500).
QList<Period> periodsOfDay(const QList<Period> &timeline, QDate day, Clock clock);
// The totals of days of the clock over a timeline (periods in UTC minutes, as timeline()
// gives them): time outside the timeline is unknown.
DayTotals totalsOfDay(const QList<Period> &timeline, QDate day, Clock clock);

} // namespace tachograph
