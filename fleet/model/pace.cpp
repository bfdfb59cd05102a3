/*
 * Projects when a vehicle reaches a kilometre mark by a straight line through its earliest and
 * latest usable readings, and words the result for display.
 */
#include "fleet/model/pace.h"

#include "fleet/model/fleetlog.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace fleet
{

std::optional<QDate> estimatedDay(const QList<OdometerReading> &readings, qint64 dueAt, const QDate &today)
{
    const QDate since = today.addDays(-PaceDays);
    const OdometerReading *first = nullptr, *last = nullptr;
    for (const OdometerReading &r : readings) {
        if (!r.date.isValid() || r.date < since || r.date > today)
            continue;
        if (!first || r.date < first->date || (r.date == first->date && r.km < first->km))
            first = &r;
        if (!last || r.date > last->date || (r.date == last->date && r.km > last->km))
            last = &r;
    }
    // Equal dates or equal kilometres would lead to a division by zero below.
    if (!first || !last || first->date == last->date || last->km <= first->km || dueAt <= last->km)
        return std::nullopt;
    // With 10 000 km on 1 January and 13 000 km on 31 January the pace is 100 km a day; 15 050 km
    // is 20.5 days on, rounded up to 21: 21 February.
    const double perDay = double(last->km - first->km) / double(first->date.daysTo(last->date));
    const double days = std::ceil(double(dueAt - last->km) / perDay);
    // a pace so slow that the day lies past any calendar is no estimate
    if (days > 365.0 * 100)
        return std::nullopt;
    return last->date.addDays(qint64(days));
}

QString estimateText(const QDate &day, qint64 dueAt)
{
    return u"ok. %1 (przy %2 km)"_s.arg(day.toString(u"dd.MM.yyyy"_s), polishNumber(double(dueAt), 0));
}

} // namespace fleet
