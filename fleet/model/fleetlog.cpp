/*
 * Works out what the fuel log and the service record say: consumption between full tanks, the
 * distance to the next service, whether an odometer reading fits among the others, and the
 * vehicle's mileage. The functions share no state and work from their arguments alone.
 * consumptionOf needs its fills already sorted; odometerRefusal and mileageOf accept any order.
 */
#include "fleet/model/fleetlog.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace fleet
{

// Full at 1000 km, a partial fill of 20 l, then full with 30 l at 1500 km: the last fill gets 50 *
// 100 / 500 = 10 l per 100 km. The litres of the opening fill are not counted, as they were burnt
// before it.
Consumption consumptionOf(const QList<Fill> &fills)
{
    Consumption result;
    result.perFill.resize(fills.size());
    double allLitres = 0;
    qint64 allKm = 0;
    int lastFull = -1; // the full fill that opened the stretch being summed
    double litres = 0;
    bool complete = true; // every fill of the stretch has its litres
    for (int i = 0; i < fills.size(); ++i) {
        const Fill &f = fills[i];
        if (lastFull >= 0) {
            if (f.litres)
                litres += *f.litres;
            else
                complete = false;
        }
        if (!f.full)
            continue;
        // Only the odometers at both ends of the stretch matter; a partial fill without one spoils
        // nothing.
        if (lastFull >= 0 && complete && f.odometer && fills[lastFull].odometer) {
            const qint64 km = *f.odometer - *fills[lastFull].odometer;
            if (km > 0) {
                result.perFill[i] = litres * 100.0 / double(km);
                allLitres += litres;
                allKm += km;
            }
        }
        // a full tank opens the next stretch
        lastFull = f.odometer ? i : -1;
        litres = 0;
        complete = true;
    }
    if (allKm > 0)
        result.average = allLitres * 100.0 / double(allKm);
    return result;
}

std::optional<ServiceDue> serviceDue(std::optional<qint64> lastServiceOdometer, std::optional<qint64> interval,
                                     std::optional<qint64> currentOdometer)
{
    if (!lastServiceOdometer || !interval || *interval <= 0 || !currentOdometer)
        return std::nullopt;
    ServiceDue due;
    due.dueAt = *lastServiceOdometer + *interval;
    due.kmLeft = due.dueAt - *currentOdometer;
    // With an interval of 15 000 km, 1500 km left is Soon and 1501 is Later; exactly 0 is still
    // Soon.
    if (due.kmLeft < 0)
        due.urgency = Urgency::Overdue;
    else if (due.kmLeft * 10 <= *interval)
        due.urgency = Urgency::Soon;
    return due;
}

QString kmLeftText(qint64 kmLeft)
{
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    if (kmLeft == 0)
        return u"teraz"_s;
    if (kmLeft < 0)
        return u"po terminie %1 km"_s.arg(pl.toString(-kmLeft));
    return u"za %1 km"_s.arg(pl.toString(kmLeft));
}

QString odometerRefusal(const QList<Reading> &others, const QDate &day, qint64 km)
{
    const QLocale pl(QLocale::Polish, QLocale::Poland);
    for (const Reading &r : others) {
        if (!r.date.isValid())
            continue;
        const bool before = r.date < day || (r.date == day && r.enteredBefore);
        // Equal readings fit on either side, so only a strictly contradicting one is refused.
        if (before ? r.km <= km : r.km >= km)
            continue;
        const QString at = u"%1: %2 km"_s.arg(r.date.toString(u"dd.MM.yyyy"_s), pl.toString(r.km));
        return (before ? u"Stan licznika %1 km jest niższy niż przy poprzednim tankowaniu (%2)."_s
                       : u"Stan licznika %1 km jest wyższy niż przy późniejszym tankowaniu (%2)."_s)
            .arg(pl.toString(km), at);
    }
    return {};
}

std::optional<qint64> mileageOf(const QList<qint64> &readings, std::optional<qint64> typed)
{
    std::optional<qint64> highest = typed;
    for (const qint64 km : readings)
        if (!highest || km > *highest)
            highest = km;
    return highest;
}

} // namespace fleet
