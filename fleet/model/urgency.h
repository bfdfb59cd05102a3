#pragma once

#include <QDate>

namespace fleet
{

// How near a deadline is, seen from a day.
enum class Urgency { Later, Soon, Overdue };

// Overdue: before `today`; Soon: from today up to `soonDays` days ahead (by default the firm's
// default warning horizon); Later otherwise.
Urgency urgencyOf(const QDate &date, const QDate &today, int soonDays = 14);

} // namespace fleet
