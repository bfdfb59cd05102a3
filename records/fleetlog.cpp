/*
 * Works out fuel consumption from a log of fills and the distance left to the next service, and
 * converts between database values, numbers and Polish text. A figure that cannot be worked out
 * stays empty instead of becoming zero.
 */
#include "records/fleetlog.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace records
{

// A stretch runs between two full tanks with odometer readings. Full at 1000 km, then a partial 10
// l, then full with 30 l at 1500 km gives (10 + 30) * 100 / 500 = 8 l/100 km for the last fill;
// the litres of the opening fill are left out. The fills must come in driving order.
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
    // Total litres over total kilometres, so a long stretch weighs more than a short one.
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
    // With an interval of 15000 km, `Soon` starts at 1500 km left (1500 * 10 <= 15000) and still
    // holds at 0; `Overdue` needs a negative distance.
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

std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    // Text may use a decimal comma: `7,5` gives 7.5. Empty or non-numeric text gives no value.
    const double d = value.typeId() == QMetaType::QString ? value.toString().replace(u',', u'.').toDouble(&ok)
                                                          : value.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> wholeNumberOf(const QVariant &value)
{
    const std::optional<double> d = numberOf(value);
    return d ? std::optional<qint64>(qint64(*d)) : std::nullopt;
}

QString polishNumber(double value, int decimals)
{
    return QLocale(QLocale::Polish, QLocale::Poland).toString(value, 'f', decimals);
}

} // namespace records
