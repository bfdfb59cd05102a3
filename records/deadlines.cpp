/*
 * Reads the vehicles of an SQLite register with their insurance, vignette, inspection and service
 * rows into memory, then answers what falls due and how soon. The reader runs one statement after
 * another, first the vehicles, then each table of kSources, then the services; m_source tells
 * which one is running and so how takeRow() reads a row. finish() then picks each vehicle's
 * nearest date and builds the key index, which nearest() and of() need. Deadlines by date and by
 * mileage meet only as an Urgency, since days and kilometres have no common scale.
 */
#include "records/deadlines.h"

#include "data/error.h"
#include "data/sqlite.h"
#include "records/fleetlog.h"

#include <sqlite3.h>

#include <QElapsedTimer>

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace records
{

namespace
{

// The view points into memory SQLite owns and ends with the next step or the end of the statement,
// so a caller that keeps the text must copy it. The text is fetched before its length, so the
// length is that of the UTF-8 form. NULL gives an empty view.
std::string_view textOf(sqlite3_stmt *st, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st, column))) : std::string_view();
}

// Gives -1 at the first character that is no digit, signs and spaces included. The caller makes
// sure that from + count lies within the text and that the number fits an int.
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
    // The length test comes first because the fixed positions are read without further checks.
    // "2024-03-15 10:00" passes; "2024-3-15" has nine characters and does not.
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return 0;
    const int y = digits(s, 0, 4), m = digits(s, 5, 2), d = digits(s, 8, 2);
    // One test catches both a zero part and the -1 that digits() gives for a part that is no
    // number.
    if (y < 1 || m < 1 || d < 1)
        return 0;
    const QDate date(y, m, d);
    // 0 can stand for "no date" because days from year 1 on have Julian numbers above 1.7 million.
    // "2023-02-30" passes the digit tests and ends here as 0.
    return date.isValid() ? date.toJulianDay() : 0;
}

QString trimmed(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size())).trimmed();
}

// A dated table: its date column, and the column whose text tells kinds apart (empty: one
// kind for the whole table).
struct Source {
    const char *table;
    const char *dateColumn;
    const char *kindColumn;
    const char *what;
    bool insurance;
};

// The position in this array is the value of m_source while that table is read, and the position
// after the last row stands for the services. The names go into the SQL text as they are, so they
// must be plain identifiers.
constexpr Source kSources[] = {
    {"oc", "WAZNADO", nullptr, "OC", true},
    {"ac", "WAZNA", nullptr, "AC", true},
    {"nw", "WAZNA", nullptr, "NW", true},
    {"wineta", "WAZNA", "UBEZP", "Winieta", true},
    {"przeglady", "WAZNADO", "RODZAJ", "Przegląd okresowy", false},
};

} // namespace

// Both ends count as Soon: with soonDays 30, a date 0 or 30 days ahead is Soon, 31 is Later and -1
// is Overdue. QDate::daysTo() gives 0 for an invalid date, so callers sort out empty deadlines
// first.
Urgency urgencyOf(const QDate &date, const QDate &today, int soonDays)
{
    const qint64 days = today.daysTo(date);
    if (days < 0)
        return Urgency::Overdue;
    return days <= soonDays ? Urgency::Soon : Urgency::Later;
}

Urgency urgencyOf(const Deadline &deadline, const QDate &today, int soonDays)
{
    // A deadline by mileage brings the urgency worked out from its kilometres; its date is not set
    // and must not be looked at.
    return deadline.mileage ? deadline.mileageUrgency : urgencyOf(deadline.date, today, soonDays);
}

QColor urgencyColor(Urgency urgency)
{
    switch (urgency) {
    case Urgency::Overdue:
        return QColor(190, 30, 30);
    case Urgency::Soon:
        return QColor(190, 110, 0);
    case Urgency::Later:
        break;
    }
    // An invalid QColor means no colour of its own, which the caller can tell by isValid().
    return {};
}

QString whenText(const Deadline &deadline)
{
    if (deadline.mileage)
        return u"przy %1 km"_s.arg(polishNumber(double(deadline.dueAt), 0));
    return deadline.date.toString(u"dd.MM.yyyy"_s);
}

QString leftText(const Deadline &deadline, const QDate &today)
{
    return deadline.mileage ? kmLeftText(deadline.kmLeft) : daysLeftText(deadline.date, today);
}

QString daysLeftText(const QDate &date, const QDate &today)
{
    const qint64 days = today.daysTo(date);
    // Polish needs just two forms here, "1 dzień" and "dni" for every other count. A date five
    // days past gives -5 and reads "po terminie 5 dni".
    auto count = [](qint64 n) { return n == 1 ? u"1 dzień"_s : u"%1 dni"_s.arg(n); };
    if (days == 0)
        return u"dziś"_s;
    if (days < 0)
        return u"po terminie "_s + count(-days);
    return count(days);
}

FleetDeadlines FleetDeadlines::read(sqlite3 *db)
{
    Reader reader(db);
    // With no clock and the largest row limit, one call reads to the end, so the result is
    // complete when it is taken.
    reader.read(std::numeric_limits<std::size_t>::max());
    return reader.take();
}

// The connection must outlive the reader, as further statements are prepared on it during read().
// The second select keeps six columns, so takeRow() finds NULL where the mileage would be. If that
// one fails too, the error leaves the constructor.
FleetDeadlines::Reader::Reader(sqlite3 *db) : m_db(db), m_result(std::make_unique<FleetDeadlines>())
{
    try {
        m_statement = std::make_unique<data::detail::Statement>(
            db, u"select KLUCZ, NRREJ, MARKA, TYP, PRZEBIEG, COILEKM from auta where KLUCZ is not null"_s);
    } catch (const data::Error &) {
        // a register without the mileage columns has no services due by mileage
        m_statement = std::make_unique<data::detail::Statement>(
            db, u"select KLUCZ, NRREJ, MARKA, TYP, null, null from auta where KLUCZ is not null"_s);
    }
}

FleetDeadlines::Reader::~Reader() = default;

// Returns true once everything is read and false when the limit is reached; the place is kept in
// the members, so the next call goes on from there. The time limit is compared with the clock as
// the caller started it, not with the start of this call.
bool FleetDeadlines::Reader::read(std::size_t rows, const QElapsedTimer *clock, qint64 millis)
{
    // the clock is looked at every so many rows: a row takes about a microsecond
    constexpr std::size_t ClockCheckRows = 256;
    for (std::size_t n = 0; !m_done; ++n) {
        // Because n must not be 0, a call with a clock makes 256 passes before it can stop on
        // time, so even a used-up time limit brings the reading forward. A pass that moves to the
        // next table counts as a row.
        if (n == rows || (clock && n != 0 && n % ClockCheckRows == 0 && clock->elapsed() >= millis))
            return false;
        if (m_statement->step())
            takeRow();
        else if (!prepareNext())
            finish();
    }
    return true;
}

FleetDeadlines FleetDeadlines::Reader::take()
{
    // The result is moved out, so this is called once, after read() has returned true; before that
    // the index and the nearest dates are not there.
    return std::move(*m_result);
}

// The statement of the next dated table; false when there is none left. A table of the file
// that lacks a column has no deadlines to give and is passed over.
bool FleetDeadlines::Reader::prepareNext()
{
    m_statement.reset();
    if (m_source < 0) {
        // the keys stay where they are from here on: the map can look at them
        m_byKey.reserve(m_result->m_vehicles.size());
        for (std::size_t i = 0; i < m_result->m_vehicles.size(); ++i)
            m_byKey.emplace(m_result->m_vehicles[i].key, int(i));
    }
    // Goes on past tables that cannot be prepared. After the last row of kSources comes the
    // services statement, and the call after that raises m_source beyond the range and ends the
    // loop.
    while (++m_source <= int(std::size(kSources))) {
        if (m_source == int(std::size(kSources))) {
            // the odometer of every service, for the last one of each vehicle
            try {
                m_statement = std::make_unique<data::detail::Statement>(m_db, u"select KLUCZAUTA, LICZNIK from serwisy"_s);
                return true;
            } catch (const data::Error &) {
                return false;
            }
        }
        const Source &source = kSources[m_source];
        // Kind names hold within one table: the same text in two tables makes two kinds, since the
        // insurance flag and the wording depend on the table.
        m_kindsByName.clear();
        // The index is taken before the push, so it is that of the kind added next, which serves
        // rows without a kind text. Entries refer to kinds by index, so m_kinds may only grow at
        // its end.
        m_tableKind = int(m_result->m_kinds.size());
        m_result->m_kinds.push_back({QString::fromUtf8(source.what), source.insurance});
        // A table without a kind column selects a literal null in its place, so every dated table
        // gives the same three columns.
        const QString sql = u"select KLUCZAUTA, %1, %2 from %3"_s.arg(
            QLatin1StringView(source.dateColumn), QLatin1StringView(source.kindColumn ? source.kindColumn : "null"),
            QLatin1StringView(source.table));
        try {
            m_statement = std::make_unique<data::detail::Statement>(m_db, sql);
            return true;
        } catch (const data::Error &) {
        }
    }
    return false;
}

void FleetDeadlines::Reader::takeRow()
{
    sqlite3_stmt *st = m_statement->get();
    if (m_source < 0) {
        Vehicle v;
        v.key = std::string(textOf(st, 0));
        QString label = trimmed(textOf(st, 1));
        // Without a plate the label is make and type; the outer trim removes the space left over
        // when one of them is empty.
        if (label.isEmpty())
            label = (trimmed(textOf(st, 2)) + u' ' + trimmed(textOf(st, 3))).trimmed();
        v.label = label;
        // NULL leaves the field as it was initialised, and service() takes a negative value as
        // unknown.
        if (sqlite3_column_type(st, 4) != SQLITE_NULL)
            v.mileage = sqlite3_column_int64(st, 4);
        if (sqlite3_column_type(st, 5) != SQLITE_NULL)
            v.interval = sqlite3_column_int64(st, 5);
        m_result->m_vehicles.push_back(std::move(v));
        return;
    }
    // A row whose vehicle is not among those read is dropped.
    const auto vehicle = m_byKey.find(textOf(st, 0));
    if (vehicle == m_byKey.end())
        return;
    if (m_source == int(std::size(kSources))) {
        if (sqlite3_column_type(st, 1) == SQLITE_NULL)
            return;
        Vehicle &v = m_result->m_vehicles[std::size_t(vehicle->second)];
        // The query has no order, so the highest odometer reading is kept rather than the last one
        // seen.
        v.lastService = std::max(v.lastService, qint64(sqlite3_column_int64(st, 1)));
        return;
    }
    const Source &source = kSources[m_source];
    const qint64 day = julianDay(textOf(st, 1));
    if (day == 0)
        return;
    int kind = m_tableKind;
    if (source.kindColumn) {
        const std::string_view name = textOf(st, 2);
        if (!name.empty()) {
            auto it = m_kindsByName.find(name);
            if (it == m_kindsByName.end()) {
                // A vignette row with "Austria" becomes "Winieta (Austria)", while "Winieta SK"
                // already contains "winiet" and stays as it is. An inspection is shown by its own
                // text.
                const QString text = trimmed(name);
                // a vignette named by its issuer alone where the name says what it is
                const QString what = !source.insurance || text.contains(u"winiet"_s, Qt::CaseInsensitive)
                                         ? text
                                         : QString::fromUtf8(source.what) + u" ("_s + text + u')';
                // The name is copied because its view ends with the next row. The new kind's index
                // is the size before the push below.
                it = m_kindsByName.emplace(std::string(name), int(m_result->m_kinds.size())).first;
                m_result->m_kinds.push_back({what, source.insurance});
            }
            kind = it->second;
        }
    }
    // A vehicle keeps one entry per kind, with the latest date: OC rows for 2024-05-01 and
    // 2025-05-01 leave only the second, so a renewed policy does not show as overdue.
    std::vector<Entry> &entries = m_result->m_vehicles[std::size_t(vehicle->second)].entries;
    auto same = std::find_if(entries.begin(), entries.end(), [kind](const Entry &e) { return e.kind == kind; });
    if (same == entries.end())
        entries.push_back({kind, day});
    else if (day > same->day)
        same->day = day;
}

void FleetDeadlines::Reader::finish()
{
    m_byKey.clear();
    m_kindsByName.clear();
    // The earliest day wins, overdue ones included, and the first entry wins among equal days. A
    // negative nearest means the vehicle has no dated entry.
    for (std::size_t i = 0; i < m_result->m_vehicles.size(); ++i) {
        Vehicle &v = m_result->m_vehicles[i];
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

// Gives an empty Deadline when serviceDue() finds nothing due to tell; callers recognise it by its
// empty `what`. A mileage of 120000 with a service at 125000 is passed on as 125000.
Deadline FleetDeadlines::service(const Vehicle &v)
{
    // the mileage follows the fills: a service entered past it counts as the mileage
    const auto due = serviceDue(v.lastService < 0 ? std::nullopt : std::optional<qint64>(v.lastService),
                                v.interval < 0 ? std::nullopt : std::optional<qint64>(v.interval),
                                v.mileage < 0 && v.lastService < 0
                                    ? std::nullopt
                                    : std::optional<qint64>(std::max(v.mileage, v.lastService)));
    Deadline d;
    if (!due)
        return d;
    d.vehicleKey = QString::fromUtf8(v.key.data(), qsizetype(v.key.size()));
    d.vehicle = v.label;
    d.what = u"Przegląd serwisowy"_s;
    d.insurance = false;
    d.mileage = true;
    d.dueAt = due->dueAt;
    d.kmLeft = due->kmLeft;
    d.mileageUrgency = due->urgency;
    return d;
}

Deadline FleetDeadlines::nearest(const QString &vehicleKey, const QDate &today) const
{
    const auto it = m_index.constFind(vehicleKey);
    if (it == m_index.constEnd())
        return {};
    const Vehicle &v = m_vehicles[std::size_t(*it)];
    const Deadline dated = v.nearest < 0 ? Deadline{} : deadline(v, v.entries[std::size_t(v.nearest)]);
    const Deadline byMileage = service(v);
    if (byMileage.what.isEmpty())
        return dated;
    // The mileage wins only when it is strictly more urgent, so a tie goes to the date. The
    // comparison relies on Urgency rising from Later to Overdue.
    if (dated.what.isEmpty() || urgencyOf(byMileage, today) > urgencyOf(dated, today))
        return byMileage;
    return dated;
}

QList<Deadline> FleetDeadlines::of(const QString &vehicleKey) const
{
    QList<Deadline> list;
    const auto it = m_index.constFind(vehicleKey);
    if (it == m_index.constEnd())
        return list;
    const Vehicle &v = m_vehicles[std::size_t(*it)];
    for (const Entry &e : v.entries)
        list << deadline(v, e);
    std::stable_sort(list.begin(), list.end(),
                     [](const Deadline &a, const Deadline &b) { return a.date < b.date; });
    // Added after the sort because it has no date to be sorted by.
    if (const Deadline byMileage = service(v); !byMileage.what.isEmpty())
        list << byMileage;
    return list;
}

QList<Deadline> FleetDeadlines::dueWithin(const QDate &today, int days) const
{
    // The last day is included, and there is no lower bound, so overdue dates are listed too.
    // Services by mileage go by their own urgency and ignore `days`.
    const qint64 last = today.toJulianDay() + days;
    QList<Deadline> list;
    for (const Vehicle &v : m_vehicles) {
        for (const Entry &e : v.entries)
            if (e.day <= last)
                list << deadline(v, e);
        if (const Deadline byMileage = service(v);
            !byMileage.what.isEmpty() && byMileage.mileageUrgency != Urgency::Later)
            list << byMileage;
    }
    // overdue first; in each group the dates in order, the services by mileage after them
    std::stable_sort(list.begin(), list.end(), [&today](const Deadline &a, const Deadline &b) {
        // Only Overdue is asked about, so the number of days that counts as soon has no effect on
        // the order.
        const bool lateA = urgencyOf(a, today) == Urgency::Overdue, lateB = urgencyOf(b, today) == Urgency::Overdue;
        if (lateA != lateB)
            return lateA;
        if (a.mileage != b.mileage)
            return !a.mileage;
        // Fewest kilometres left come first: -500 stands before -100.
        return a.mileage ? a.kmLeft < b.kmLeft : a.date < b.date;
    });
    return list;
}

} // namespace records
