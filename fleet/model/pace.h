#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace fleet
{

// How many days back the driving pace is measured from.
inline constexpr int PaceDays = 90;

// One reading of the odometer: at a fill or a service.
struct OdometerReading {
    QDate date;
    qint64 km = 0;
};

// The day a vehicle is expected to reach `dueAt` kilometres, at its pace over the readings of
// the last PaceDays days up to `today` (at least two of them on different days, the odometer
// moving on): counted from the last of them. Empty with fewer readings, a vehicle standing
// still, or one already past `dueAt` (its kilometres say enough).
std::optional<QDate> estimatedDay(const QList<OdometerReading> &readings, qint64 dueAt, const QDate &today);

// "ok. 12.03.2027 (przy 95 220 km)"
QString estimateText(const QDate &day, qint64 dueAt);

} // namespace fleet
