/*
 * Sorts a deadline by whole days from today; one due today is Soon, not Overdue.
 */
#include "fleet/model/urgency.h"

namespace fleet
{

Urgency urgencyOf(const QDate &date, const QDate &today, int soonDays)
{
    const qint64 days = today.daysTo(date);
    if (days < 0)
        return Urgency::Overdue;
    return days <= soonDays ? Urgency::Soon : Urgency::Later;
}

} // namespace fleet
