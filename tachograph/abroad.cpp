/*
 * Turns the records that name a country into one ordered line of stretches, then lays each
 * requested day over that line and adds up the seconds spent outside Poland. A stretch lasts until
 * the next one begins, and the last has no end. The line is built once per call and every day is
 * looked up in it separately.
 */
#include "tachograph/abroad.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

// From `time` on, the driver is in `country`, as `source` says.
struct Stretch
{
    qint64 time = 0;
    int country = 0;
    AbroadSource source = AbroadSource::Unknown;
};

QList<Stretch> stretches(const QList<BorderCrossing> &crossings, const QList<PlaceRecord> &places)
{
    QList<Stretch> points;
    for (const PlaceRecord &p : places)
        if (isCountry(p.country))
            points.append({p.time, p.country, AbroadSource::Places});
    for (const BorderCrossing &c : crossings)
        if (isCountry(c.countryEntered))
            points.append({c.time, c.countryEntered, AbroadSource::Crossings});
    // at one moment a crossing is told after a place: the exact source has the last word
    std::stable_sort(points.begin(), points.end(), [](const Stretch &a, const Stretch &b) {
        return a.time != b.time ? a.time < b.time : int(a.source) < int(b.source);
    });
    QList<Stretch> out;
    for (const Stretch &p : std::as_const(points)) {
        // Repeats of the current country are dropped: a crossing into Germany followed by a place
        // in Germany stays one exact stretch.
        if (!out.isEmpty() && out.back().country == p.country) {
            // the same country confirmed: a crossing record makes what follows exact
            if (p.source == AbroadSource::Crossings && out.back().source != AbroadSource::Crossings)
                out.append(p);
            continue;
        }
        out.append(p);
    }
    return out;
}

} // namespace

QList<AbroadDay> timeAbroad(const QList<QDate> &days, const QList<BorderCrossing> &crossings,
                            const QList<PlaceRecord> &places, Clock clock)
{
    const QList<Stretch> line = stretches(crossings, places);
    QList<AbroadDay> out;
    out.reserve(days.size());
    for (const QDate &day : days) {
        AbroadDay a{day};
        // Both ends come from dayStart() because a day of the Polish clock can last 23 or 25
        // hours.
        const qint64 from = dayStart(day, clock), to = dayStart(day.addDays(1), clock);
        // the stretch the day begins in
        auto it = std::upper_bound(line.begin(), line.end(), from, [](qint64 v, const Stretch &s) { return v < s.time; });
        // The search finds the first stretch beginning after `from`; the one before it, which may
        // begin exactly at `from`, covers the start of the day.
        if (it == line.begin()) {
            out.append(a); // the day begins before anything is known
            continue;
        }
        --it;
        qint64 abroad = 0;
        bool exact = true;
        for (; it != line.end() && it->time < to; ++it) {
            // The stretch is cut to the day. Abroad from 10:00:00 to 13:40:30 adds 13230 seconds.
            const qint64 b = std::max(it->time, from);
            const qint64 e = std::next(it) != line.end() ? std::min(std::next(it)->time, to) : to;
            if (e <= b)
                continue;
            if (it->country != Poland)
                abroad += e - b;
            // One stretch known from a place is enough to give the whole day that source.
            exact = exact && it->source == AbroadSource::Crossings;
        }
        // Rounds to the nearest minute: 13230 seconds become 221 minutes.
        a.minutes = int((abroad + 30) / 60);
        a.source = exact ? AbroadSource::Crossings : AbroadSource::Places;
        out.append(a);
    }
    return out;
}

QString abroadSourceText(AbroadSource source)
{
    switch (source) {
    case AbroadSource::Crossings: return u"przekroczenia granic"_s;
    case AbroadSource::Places: return u"miejsca"_s;
    case AbroadSource::Unknown: return u"nieznany"_s;
    }
    return {};
}

QString abroadText(const AbroadDay &day)
{
    if (!day.known())
        return u"nieznany"_s;
    // "wg" takes the genitive, so the source names differ from those of abroadSourceText().
    return u"%1 (wg %2)"_s.arg(minutesText(day.minutes),
                                day.source == AbroadSource::Crossings ? u"przekroczeń granic"_s : u"miejsc"_s);
}

} // namespace tachograph
