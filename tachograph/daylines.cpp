/*
 * Turns the activities held for a driver into the Polish text lines shown for one day. The helpers
 * at the top word the codes, distances and positions, and dayLines picks the records that belong
 * to the day and joins these pieces into lists of vehicles, places, borders, loads and conditions.
 * Nothing is sorted, so within a list the lines follow the order of the records passed in.
 */
#include "tachograph/daylines.h"


using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

QString km(int odometer)
{
    return QString::number(odometer) + u" km"_s;
}

// " 52°13,5′N 21°00,6′E" or nothing; "(nieuwierzytelniona)" after a position version 2 did not
// authenticate.
QString where(const GnssPlace &p)
{
    // The result brings its own leading blank, so callers put its placeholder straight after the
    // previous one and an unknown position leaves no double blank. Authentication -1 (not
    // recorded) gets no remark, just like 1.
    const QString position = positionText(p);
    if (position.isEmpty())
        return {};
    return u" "_s + position + (p.authentication == 0 ? u" (nieuwierzytelniona)"_s : QString());
}

} // namespace

// Brings a registration number or VIN to one form for comparing: "wx 123-4a" becomes "WX1234A".
QString normalisedVehicle(QString text)
{
    text.remove(u' ').remove(u'-');
    return text.toUpper();
}

QString placeEntryText(int entryType)
{
    switch (entryType) {
    case 0: return u"początek"_s;
    case 1: return u"koniec"_s;
    case 2: return u"początek (czas wpisany)"_s;
    case 3: return u"koniec (czas wpisany)"_s;
    case 4: return u"początek (czas przyjęty)"_s;
    case 5: return u"koniec (czas przyjęty)"_s;
    default: return u"wpis kraju"_s;
    }
}

QString operationText(int operation)
{
    switch (operation) {
    case 1: return u"załadunek"_s;
    case 2: return u"rozładunek"_s;
    case 3: return u"załadunek i rozładunek"_s;
    default: return u"operacja %1"_s.arg(operation);
    }
}

QString loadTypeText(int loadType)
{
    switch (loadType) {
    case 1: return u"towary"_s;
    case 2: return u"pasażerowie"_s;
    default: return u"nieokreślony"_s;
    }
}

QString conditionText(int type)
{
    switch (type) {
    case 1: return u"poza zakresem rozporządzenia – początek"_s;
    case 2: return u"poza zakresem rozporządzenia – koniec"_s;
    case 3: return u"prom/pociąg – początek"_s;
    case 4: return u"prom/pociąg – koniec"_s;
    default: return u"warunek %1"_s.arg(type);
    }
}

DayLines dayLines(const HeldActivities &held, QDate day, Clock clock, const QStringList &fleet)
{
    DayLines out;
    // The day is half-open: a record at exactly `to` belongs to the next day. The end is the start
    // of the next date, not `from` plus 86400 seconds, so the day's length follows the clock.
    const qint64 from = dayStart(day, clock), to = dayStart(day.addDays(1), clock);
    auto within = [&](qint64 t) { return t >= from && t < to; };
    auto at = [&](qint64 t) { return clockText(t, clock); };
    for (const VehicleUse &v : held.vehicles) {
        // A use counts when it overlaps the day at all, so one that runs past midnight is listed
        // on both days.
        if (v.firstUse >= to || v.lastUse < from)
            continue;
        QString line = u"%1 %2"_s.arg(nationSign(v.vehicle.nation), v.vehicle.number).trimmed();
        if (!v.vin.isEmpty())
            line += u", VIN "_s + v.vin;
        // Times are cut to the day; `to - 60` makes a use that runs on end at the day's last
        // minute, 23:59, instead of 00:00. The distance is not cut: it covers the whole use, and
        // is 0 when the end reading is the lower.
        line += u" (%1–%2, %3)"_s.arg(at(std::max(v.firstUse, from)), at(std::min(v.lastUse, to - 60)),
                                       km(std::max(0, v.odometerEnd - v.odometerBegin)));
        // Only the card's side is normalised here, so `fleet` must already hold normalised
        // entries.
        if (fleet.contains(normalisedVehicle(v.vehicle.number)) || (!v.vin.isEmpty() && fleet.contains(normalisedVehicle(v.vin))))
            line += u" – pojazd floty"_s;
        out.vehicles << line;
    }
    for (const PlaceRecord &p : held.places)
        if (within(p.time))
            out.places << u"%1 %2 %3%4 (%5)"_s.arg(placeEntryText(p.entryType), at(p.time), nationSign(p.country),
                                                   where(p.gnss), km(p.odometer));
    for (const BorderCrossing &x : held.borderCrossings)
        if (within(x.time))
            out.borders << (isCountry(x.countryLeft)
                                ? u"%1 %2 → %3%4 (%5)"_s.arg(at(x.time), nationSign(x.countryLeft), nationSign(x.countryEntered),
                                                             where(x.place), km(x.odometer))
                                : u"%1 w %2 przy włożeniu karty%3 (%4)"_s.arg(at(x.time), nationSign(x.countryEntered),
                                                                               where(x.place), km(x.odometer)));
    for (const LoadOperation &l : held.loadOperations)
        if (within(l.time))
            out.loads << u"%1 %2%3 (%4)"_s.arg(at(l.time), operationText(l.operation), where(l.place), km(l.odometer));
    // Load types are added after all operations, so `loads` as a whole is not in time order.
    for (const LoadTypeEntry &l : held.loadTypes)
        if (within(l.time))
            out.loads << u"%1 rodzaj ładunku: %2"_s.arg(at(l.time), loadTypeText(l.loadType));
    for (const SpecificCondition &c : held.conditions)
        if (within(c.time))
            out.conditions << u"%1 %2"_s.arg(at(c.time), conditionText(c.type));
    return out;
}

} // namespace tachograph
