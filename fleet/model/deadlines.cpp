/*
 * Reads from the fleet file when each vehicle's policies, documents and services fall due, and
 * answers which deadlines are nearest or coming. The Reader steps through one statement after
 * another: the register of vehicles, each dated list, then the services and the fills. Its read()
 * can stop between rows and go on at the next call. Once finish() has run, take() hands over a
 * FleetDeadlines that answers from memory. Dated entries are stored as Julian days, while the
 * service by mileage is worked out at each question, since its estimate depends on the day asked
 * about.
 */
#include "fleet/model/deadlines.h"

#include "data/error.h"
#include "data/query.h"
#include "fleet/model/fleetlog.h"
#include "fleet/model/lists.h"
#include "fleet/model/pace.h"
#include "fleet/model/withdrawal.h"

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// The text of a column of the current row; a number as its decimal text.
std::string_view textOf(const data::Query &q, int column, std::string &scratch)
{
    // The view may point into `scratch`, so it has to be used or copied before the same scratch
    // serves another column or the next row is fetched.
    return data::detail::cellText(q.cell(column), scratch);
}

// A whole number of kilometres as stored: a number, or text typed the Polish way.
qint64 kilometresOf(const data::Query &q, int column)
{
    // -1 stands for an unknown number of kilometres, also for text that does not read as a whole
    // number; callers take anything negative that way.
    const data::detail::Cell c = q.cell(column);
    if (c.type == data::detail::CellType::Integer)
        return c.integer;
    if (c.type == data::detail::CellType::Null)
        return -1;
    return wholeNumberOf(q.value(column)).value_or(-1);
}

// Does not check the length: the caller makes sure that `s` reaches from + count. A character that
// is no digit gives -1.
int digits(std::string_view s, std::size_t from, std::size_t count)
{
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// "YYYY-MM-DD" (anything after it ignored) as a Julian day; 0 when it is no valid date.
qint64 julianDay(std::string_view s)
{
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return 0;
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    if (y < 1 || m < 1 || d < 1)
        return 0;
    // QDate refuses days the calendar lacks, such as 30 February. The 0 returned then cannot be
    // mistaken for a real date, as years below 1 were turned away above.
    const QDate date(y, m, d);
    return date.isValid() ? date.toJulianDay() : 0;
}

QString trimmed(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
}

// The lists that give deadlines, in the order they are read.
const QList<const FleetList *> &datedLists()
{
    // Built once and kept as pointers into fleetLists(); m_source counts through the lists in this
    // order.
    static const QList<const FleetList *> lists = [] {
        QList<const FleetList *> dated;
        for (const FleetList &l : fleetLists())
            if (!l.deadlineColumn.isEmpty())
                dated << &l;
        return dated;
    }();
    return lists;
}

// Kinds typed in other letters or with blanks around them are one kind.
std::string kindKey(std::string_view name)
{
    return QString::fromUtf8(name.data(), qsizetype(name.size())).trimmed().toCaseFolded().toUtf8().toStdString();
}

} // namespace

// Kilometres decide first, and an estimate can only raise Later to Soon. With soonDays of 30, a
// service far off in kilometres but expected in 20 days is Soon.
Urgency urgencyOf(const Deadline &deadline, const QDate &today, int soonDays)
{
    if (deadline.missing)
        return Urgency::Overdue;
    // a service by mileage expected on a day is soon from that day's horizon on, whichever of the
    // two comes first; an estimate alone never makes it overdue
    if (deadline.mileage && deadline.estimate.isValid() && deadline.mileageUrgency == Urgency::Later)
        return urgencyOf(deadline.estimate, today, soonDays) == Urgency::Later ? Urgency::Later : Urgency::Soon;
    // A service never recorded also ends here: it has no estimate, and service() has set its
    // urgency to Soon.
    return deadline.mileage ? deadline.mileageUrgency : urgencyOf(deadline.date, today, soonDays);
}

QString whenText(const Deadline &deadline)
{
    if (deadline.missing)
        return u"brak"_s;
    // Has to come before the mileage branches: service() marks such a deadline as one by mileage
    // too, but its dueAt holds the interval and not an odometer reading.
    if (deadline.unrecorded)
        return u"nie zapisano żadnego"_s;
    if (deadline.mileage && deadline.estimate.isValid())
        return estimateText(deadline.estimate, deadline.dueAt);
    if (deadline.mileage)
        return u"przy %1 km"_s.arg(polishNumber(double(deadline.dueAt), 0));
    return deadline.date.toString(u"dd.MM.yyyy"_s);
}

QString leftText(const Deadline &deadline, const QDate &today)
{
    if (deadline.missing)
        return u"teraz"_s;
    // Here dueAt is the interval itself, so 15000 is told as a service every 15 000 km.
    if (deadline.unrecorded)
        return u"co %1 km"_s.arg(polishNumber(double(deadline.dueAt), 0));
    return deadline.mileage ? kmLeftText(deadline.kmLeft) : daysLeftText(deadline.date, today);
}

QString daysLeftText(const QDate &date, const QDate &today)
{
    // Negative once the date has passed: for 7 March asked on 10 March it is -3, and the sign is
    // turned before the days are worded.
    const qint64 days = today.daysTo(date);
    auto count = [](qint64 n) { return n == 1 ? u"1 dzień"_s : u"%1 dni"_s.arg(n); };
    if (days == 0)
        return u"dziś"_s;
    if (days < 0)
        return u"po terminie "_s + count(-days);
    return count(days);
}

FleetDeadlines FleetDeadlines::read(data::Connection *db)
{
    Reader reader(db);
    // The largest possible limit and no clock make the reader run to its end in one call.
    reader.read(std::numeric_limits<std::size_t>::max());
    return reader.take();
}

FleetDeadlines::Reader::Reader(data::Connection *db) : m_db(db), m_result(std::make_unique<FleetDeadlines>())
{
    // a vehicle withdrawn from the fleet has no deadlines
    QString inUse;
    try {
        data::Query withdrawn(db, u"select KLUCZ from auta where %1 = 1 and KLUCZ is not null"_s.arg(
                                      QString::fromUtf16(WithdrawnColumn)));
        // The withdrawn keys are remembered so that takeRow can tell a policy of a withdrawn
        // vehicle from a policy that belongs to no vehicle.
        while (withdrawn.next())
            m_withdrawn.emplace(withdrawn.value(0).toString().toStdString(), 0);
        // Set only after the query above has worked, so a register without the column is read
        // without this condition. ifnull makes an empty flag mean in use.
        inUse = u" and ifnull(%1, 0) <> 1"_s.arg(QString::fromUtf16(WithdrawnColumn));
    } catch (const data::Error &) {
        // a register without withdrawals
    }
    try {
        // Both forms of the statement give six columns in the same places. The nulls of the second
        // come out of kilometresOf as -1, so takeRow needs no case of its own for them.
        m_statement = std::make_unique<data::Query>(
            db, u"select KLUCZ, NRREJ, MARKA, TYP, PRZEBIEG, COILEKM from auta where KLUCZ is not null"_s + inUse);
    } catch (const data::Error &) {
        // a register without the mileage columns has no services due by mileage
        m_statement = std::make_unique<data::Query>(
            db, u"select KLUCZ, NRREJ, MARKA, TYP, null, null from auta where KLUCZ is not null"_s + inUse);
    }
}

// Defaulted here, where data::Query is a complete type, which the unique_ptr holding the statement
// needs in order to delete it.
FleetDeadlines::Reader::~Reader() = default;

// Returns true when everything has been read and false when it stopped at the row limit or the
// time limit; calling it again goes on from the same row.
bool FleetDeadlines::Reader::read(std::size_t rows, const QElapsedTimer *clock, qint64 millis)
{
    // the clock is looked at every so many rows: a row takes about a microsecond
    constexpr std::size_t ClockCheckRows = 256;
    for (std::size_t n = 0; !m_done; ++n) {
        // A change of statement counts as a step too. Because of n != 0 the clock is first looked
        // at after 256 steps, so a call whose time is already up still gets some rows done, unless
        // `rows` is 0.
        if (n == rows || (clock && n != 0 && n % ClockCheckRows == 0 && clock->elapsed() >= millis))
            return false;
        // When a statement runs out the next one is prepared, and its first row is fetched on the
        // following turn. With none left, finish() sets m_done and ends the loop.
        if (m_statement->next())
            takeRow();
        else if (!prepareNext())
            finish();
    }
    return true;
}

FleetDeadlines FleetDeadlines::Reader::take()
{
    // Moves the result out, so it is meant to be called once, after read() has returned true;
    // before that the index by key is not built.
    return std::move(*m_result);
}

// The statement of the next dated table; false when there is none left. A table of the file
// that lacks a column has no deadlines to give and is passed over.
bool FleetDeadlines::Reader::prepareNext()
{
    m_statement.reset();
    // Still negative means that the statement just ended was the register's, so all vehicles are
    // known and the lists can be matched to them.
    if (m_source < 0) {
        // the keys stay where they are from here on: the map can look at them
        m_byKey.reserve(m_result->m_vehicles.size());
        for (std::size_t i = 0; i < m_result->m_vehicles.size(); ++i)
            m_byKey.emplace(m_result->m_vehicles[i].key, int(i));
    }
    const QList<const FleetList *> &lists = datedLists();
    // Runs past the lists by two. With five of them, 0 to 4 are the lists, 5 the services and 6
    // the fills.
    while (++m_source <= int(lists.size()) + 1) {
        if (m_source >= int(lists.size())) {
            // the odometer of every service, for the last one of each vehicle; the readings of
            // the services and the fills, for the vehicle's pace
            try {
                m_statement = std::make_unique<data::Query>(
                    m_db, m_source == int(lists.size()) ? u"select KLUCZAUTA, LICZNIK, DATA from serwisy"_s
                                                        : u"select KLUCZAUTA, LICZNIK, DATA from tankowania"_s);
                return true;
            } catch (const data::Error &) {
                // A file without this table goes on to the next source; the vehicles then only
                // lack its readings.
                continue;
            }
        }
        const FleetList &list = *lists[m_source];
        // Names of kinds are told apart within one table only, so the same name in two lists makes
        // two kinds.
        m_kindsByName.clear();
        m_kindsByKey.clear();
        // The list's own kind is added first; rows that name no kind fall back to it.
        m_tableKind = int(m_result->m_kinds.size());
        m_result->m_kinds.push_back({list.what, list.insurance});
        // A list without a kind column selects null in its place, so column 2 exists for every
        // list.
        const QString sql = u"select KLUCZAUTA, %1, %2 from %3"_s.arg(
            list.deadlineColumn, list.kindColumn.isEmpty() ? u"null"_s : list.kindColumn, list.table);
        try {
            m_statement = std::make_unique<data::Query>(m_db, sql);
            return true;
        } catch (const data::Error &) {
        }
    }
    return false;
}

void FleetDeadlines::Reader::takeRow()
{
    const data::Query &q = *m_statement;
    std::string scratch;
    if (m_source < 0) {
        Vehicle v;
        // Copied, because the vehicle outlives the row that the view belongs to.
        v.key = std::string(textOf(q, 0, scratch));
        QString label = trimmed(textOf(q, 1, scratch));
        // Without a registration number the vehicle is shown by its make and type.
        if (label.isEmpty()) {
            const QString make = trimmed(textOf(q, 2, scratch));
            const QString type = trimmed(textOf(q, 3, scratch));
            label = (make + u' ' + type).trimmed();
        }
        v.label = label;
        v.mileage = kilometresOf(q, 4);
        v.interval = kilometresOf(q, 5);
        // An interval of 0 km is no interval; as -1 it is treated like a missing one and no
        // service falls due.
        if (v.interval == 0)
            v.interval = -1;
        m_result->m_vehicles.push_back(std::move(v));
        return;
    }
    const QList<const FleetList *> &lists = datedLists();
    const auto vehicle = m_byKey.find(textOf(q, 0, scratch));
    // The row belongs to no vehicle in use. One of a withdrawn vehicle is dropped silently;
    // otherwise an insurance row is counted as a policy without a vehicle.
    if (vehicle == m_byKey.end()) {
        if (!m_withdrawn.empty() && m_withdrawn.find(textOf(q, 0, scratch)) != m_withdrawn.end())
            return;
        if (m_source < int(lists.size()) && lists[m_source]->insurance)
            ++m_result->m_unassignedPolicies;
        return;
    }
    if (m_source >= int(lists.size())) {
        const qint64 km = kilometresOf(q, 1);
        if (km < 0)
            return;
        Vehicle &v = m_result->m_vehicles[std::size_t(vehicle->second)];
        // The highest odometer reading counts as the last service, whatever the dates say; fills
        // leave it alone.
        if (m_source == int(lists.size()))
            v.lastService = std::max(v.lastService, km);
        // A reading without a valid date is no use for the pace, but a service without one has
        // already counted as the last service above.
        if (const qint64 day = julianDay(textOf(q, 2, scratch)); day != 0)
            v.readings.push_back({QDate::fromJulianDay(day), km});
        return;
    }
    const FleetList &list = *lists[m_source];
    qint64 day = julianDay(textOf(q, 1, scratch));
    if (day == 0)
        return;
    // Some deadlines fall a set number of days after the date entered: with afterDays of 28, a row
    // of 1 March is due on 29 March.
    day += list.afterDays;
    int kind = m_tableKind;
    if (!list.kindColumn.isEmpty()) {
        const std::string_view name = textOf(q, 2, scratch);
        if (!name.empty()) {
            // Two maps find the kind: the first knows the spellings already met and spares the
            // case folding, the second knows the folded keys. After "Abc", the spelling "abc "
            // misses the first, matches "abc" in the second, and shares the kind titled from
            // "Abc".
            auto it = m_kindsByName.find(name);
            if (it == m_kindsByName.end()) {
                // the first spelling met names the kind; others in other letters join it
                const std::string key = kindKey(name);
                auto known = m_kindsByKey.find(key);
                if (known == m_kindsByKey.end()) {
                    const QString text = trimmed(name);
                    // a vignette named by its issuer alone where the name says what it is
                    const QString what = !list.insurance || text.contains(u"winiet"_s, Qt::CaseInsensitive)
                                             ? text
                                             : list.what + u" ("_s + text + u')';
                    // The size before push_back is the number the new kind gets, so the two lines
                    // have to stay in this order.
                    known = m_kindsByKey.emplace(key, int(m_result->m_kinds.size())).first;
                    m_result->m_kinds.push_back({what, list.insurance});
                }
                // This spelling is stored as well, so the next row that has it is found at the
                // first look.
                it = m_kindsByName.emplace(std::string(name), known->second).first;
            }
            kind = it->second;
        }
    }
    std::vector<Entry> &entries = m_result->m_vehicles[std::size_t(vehicle->second)].entries;
    // One entry is kept for each kind, with its latest day: a policy until 01.03.2027 replaces the
    // one until 01.03.2026, which would otherwise stay overdue after its renewal.
    auto same = std::find_if(entries.begin(), entries.end(), [kind](const Entry &e) { return e.kind == kind; });
    if (same == entries.end())
        entries.push_back({kind, day});
    else if (day > same->day)
        same->day = day;
}

void FleetDeadlines::Reader::finish()
{
    // These maps serve only the matching of rows and are not needed once the last one has been
    // read.
    m_byKey.clear();
    m_kindsByName.clear();
    m_kindsByKey.clear();
    for (std::size_t i = 0; i < m_result->m_vehicles.size(); ++i) {
        Vehicle &v = m_result->m_vehicles[i];
        // Keeps the position of the earliest entry, the first of equals. It stays negative for a
        // vehicle without dated entries, which nearestOf checks.
        for (std::size_t e = 0; e < v.entries.size(); ++e)
            if (v.nearest < 0 || v.entries[e].day < v.entries[std::size_t(v.nearest)].day)
                v.nearest = int(e);
        m_result->m_index.insert(QString::fromUtf8(v.key.data(), qsizetype(v.key.size())), int(i));
    }
    m_done = true;
}

Deadline FleetDeadlines::deadline(const Vehicle &v, const Entry &e) const
{
    const Kind &k = m_kinds[std::size_t(e.kind)];
    return {QString::fromUtf8(v.key.data(), qsizetype(v.key.size())), v.label, k.what,
            QDate::fromJulianDay(e.day), k.insurance};
}

// The stored -1 values are turned back into empty optionals for serviceDue. With a last service at
// 50000 km and a mileage of 48000, the mileage passed on is 50000.
Deadline FleetDeadlines::service(const Vehicle &v, const QDate &today) const
{
    // the mileage follows the fills: a service entered past it counts as the mileage
    const auto due = serviceDue(v.lastService < 0 ? std::nullopt : std::optional<qint64>(v.lastService),
                                v.interval < 0 ? std::nullopt : std::optional<qint64>(v.interval),
                                v.mileage < 0 && v.lastService < 0
                                    ? std::nullopt
                                    : std::optional<qint64>(std::max(v.mileage, v.lastService)));
    // An empty `what` tells the callers that no service is to be shown; it is filled in only after
    // the early return below.
    Deadline d;
    if (!due && v.interval > 0 && v.lastService < 0) {
        // an interval to keep and no service to count it from
        d.unrecorded = true;
        d.dueAt = v.interval;
        d.mileageUrgency = Urgency::Soon;
    } else if (!due) {
        return d;
    } else {
        d.dueAt = due->dueAt;
        d.kmLeft = due->kmLeft;
        d.mileageUrgency = due->urgency;
        // A limit of the fleet's own replaces the usual one: with m_soonKm of 1000, 800 km left is
        // Soon and 1500 is Later. Below zero the urgency from serviceDue stands, so an overdue
        // service stays overdue.
        if (m_soonKm > 0 && d.kmLeft >= 0)
            d.mileageUrgency = d.kmLeft <= m_soonKm ? Urgency::Soon : Urgency::Later;
        // A day is estimated only while kilometres remain and the caller gave a valid date;
        // otherwise the texts fall back to kilometres.
        if (today.isValid() && d.kmLeft > 0)
            d.estimate = estimatedDay(v.readings, d.dueAt, today).value_or(QDate());
    }
    d.vehicleKey = QString::fromUtf8(v.key.data(), qsizetype(v.key.size()));
    d.vehicle = v.label;
    d.what = u"Przegląd serwisowy"_s;
    d.insurance = false;
    d.mileage = true;
    return d;
}

// A vehicle that is not in the index, such as a withdrawn one, gives an empty Deadline.
Deadline FleetDeadlines::nearest(const QString &vehicleKey, const QDate &today) const
{
    const auto it = m_index.constFind(vehicleKey);
    if (it == m_index.constEnd())
        return {};
    return nearestOf(m_vehicles[std::size_t(*it)], today);
}

Deadline FleetDeadlines::nearestOf(const Vehicle &v, const QDate &today) const
{
    const Deadline dated = v.nearest < 0 ? Deadline{} : deadline(v, v.entries[std::size_t(v.nearest)]);
    const Deadline byMileage = service(v, today);
    if (byMileage.what.isEmpty())
        return dated;
    // Dates and kilometres cannot be compared directly, so urgency decides, and the service has to
    // be strictly more urgent. When both are Soon, the dated deadline is shown.
    if (dated.what.isEmpty() || urgencyOf(byMileage, today) > urgencyOf(dated, today))
        return byMileage;
    return dated;
}

// Gives a reference to the answer remembered in m_lastAsked, which the next call for another
// vehicle or day overwrites, so a caller that needs it longer has to copy it. Although const, the
// method writes that shared answer, so one object must not be asked from two threads at once.
const Deadline &FleetDeadlines::nearest(std::string_view vehicleKey, const QDate &today) const
{
    Asked &last = *m_lastAsked;
    if (last.valid && last.today == today && last.key == vehicleKey)
        return last.answer;
    // a list of the register asks in the order the vehicles were read: the next one first
    const std::size_t next = last.valid ? last.vehicle + 1 : 0;
    // When the guess is right, neither a QString is built nor the index searched; a wrong guess
    // costs one comparison and goes to the index.
    if (next < m_vehicles.size() && m_vehicles[next].key == vehicleKey) {
        last.vehicle = next;
        last.answer = nearestOf(m_vehicles[next], today);
    } else if (const auto it = m_index.constFind(QString::fromUtf8(vehicleKey.data(), qsizetype(vehicleKey.size())));
               it != m_index.constEnd()) {
        last.vehicle = std::size_t(*it);
        last.answer = nearestOf(m_vehicles[last.vehicle], today);
    } else {
        last.vehicle = 0;
        // An unknown key is remembered with its empty answer too, so asking for it again needs no
        // search.
        last.answer = {};
    }
    last.key.assign(vehicleKey);
    last.today = today;
    last.valid = true;
    return last.answer;
}

QList<Deadline> FleetDeadlines::of(const QString &vehicleKey, const QDate &today) const
{
    QList<Deadline> list;
    const auto it = m_index.constFind(vehicleKey);
    if (it == m_index.constEnd())
        return list;
    const Vehicle &v = m_vehicles[std::size_t(*it)];
    for (const Entry &e : v.entries)
        list << deadline(v, e);
    // Sorted before the service by mileage is added, because that one has no date to compare and
    // always goes last.
    std::stable_sort(list.begin(), list.end(),
                     [](const Deadline &a, const Deadline &b) { return a.date < b.date; });
    if (const Deadline byMileage = service(v, today); !byMileage.what.isEmpty())
        list << byMileage;
    return list;
}

QList<Deadline> FleetDeadlines::dueWithin(const QDate &today, int days) const
{
    // There is no lower limit, so deadlines already past are included however old they are.
    const qint64 last = today.toJulianDay() + days;
    QList<Deadline> list;
    for (const Vehicle &v : m_vehicles) {
        for (const Entry &e : v.entries)
            if (e.day <= last)
                list << deadline(v, e);
        // The same number of days serves as the horizon for the estimated day of a service, so a
        // wider window lets in more services by mileage too.
        if (const Deadline byMileage = service(v, today);
            !byMileage.what.isEmpty() && urgencyOf(byMileage, today, days) != Urgency::Later)
            list << byMileage;
    }
    // overdue first; in each group the dates in order, the services by mileage after them
    std::stable_sort(list.begin(), list.end(), [&today](const Deadline &a, const Deadline &b) {
        // The groups come out as overdue dates, overdue services by mileage, coming dates, coming
        // services. Dates are compared only with dates and kilometres only with kilometres, which
        // keeps the order consistent, as the sort requires.
        const bool lateA = urgencyOf(a, today) == Urgency::Overdue, lateB = urgencyOf(b, today) == Urgency::Overdue;
        if (lateA != lateB)
            return lateA;
        if (a.mileage != b.mileage)
            return !a.mileage;
        return a.mileage ? a.kmLeft < b.kmLeft : a.date < b.date;
    });
    return list;
}

} // namespace fleet
