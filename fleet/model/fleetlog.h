#pragma once

#include "fleet/model/urgency.h"
#include "fleet/model/values.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace fleet
{

// One fill of the fuel log: date, odometer, litres, amount paid, full tank or not.
struct Fill {
    QDate date;
    std::optional<qint64> odometer;
    std::optional<double> litres;
    std::optional<double> amount;
    bool full = false;
};

// What the fuel log says of consumption, in litres per 100 km.
struct Consumption {
    // per fill, in the order given: a full fill that closes a stretch from the full fill
    // before it (the litres of the partial fills in between count with its own); empty for
    // the first full fill, a partial fill, or a stretch where a fill lacks its litres or
    // odometer, or where the odometer did not move on.
    QList<std::optional<double>> perFill;
    // all litres of the closed stretches over all their kilometres; empty without one
    std::optional<double> average;
};

// The fills in the order they were made (by date, then odometer).
Consumption consumptionOf(const QList<Fill> &fills);

// The mileage service: due at the last service's odometer plus the interval ("Co ile km
// przegląd"). Soon within a tenth of the interval before it, overdue once the vehicle's
// odometer has passed it.
struct ServiceDue {
    qint64 dueAt = 0;
    qint64 kmLeft = 0; // negative once passed
    Urgency urgency = Urgency::Later;
};
// Empty without an interval, a service with an odometer, or a known current odometer.
std::optional<ServiceDue> serviceDue(std::optional<qint64> lastServiceOdometer, std::optional<qint64> interval,
                                     std::optional<qint64> currentOdometer);

// "za 1 200 km", "teraz" at 0, "po terminie 300 km" (grouped as Polish text groups digits)
QString kmLeftText(qint64 kmLeft);

// A reading of the odometer at a fill or a service.
struct Reading {
    QDate date;
    qint64 km = 0;
    bool enteredBefore = true; // of readings of the same day: entered before the one checked
};
// Why a fill at `day` with `km` on the odometer cannot stand among the other fills: it is lower
// than at a fill made before it (the same day: entered before it) or higher than at one made
// after it. Empty when it fits.
QString odometerRefusal(const QList<Reading> &others, const QDate &day, qint64 km);
// The vehicle's mileage after a change of its fills or services: the highest reading stored,
// never below a mileage the user typed; empty with neither.
std::optional<qint64> mileageOf(const QList<qint64> &readings, std::optional<qint64> typed);

} // namespace fleet
