#include "records/deadlines.h"

#include "data/error.h"
#include "data/sqlite.h"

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

std::string_view textOf(sqlite3_stmt *st, int column)
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(st, column))) : std::string_view();
}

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
    const QDate date(y, m, d);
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

constexpr Source kSources[] = {
    {"oc", "WAZNADO", nullptr, "OC", true},
    {"ac", "WAZNA", nullptr, "AC", true},
    {"nw", "WAZNA", nullptr, "NW", true},
    {"wineta", "WAZNA", "UBEZP", "Winieta", true},
    {"przeglady", "WAZNADO", "RODZAJ", "Przegląd okresowy", false},
};

} // namespace

Urgency urgencyOf(const QDate &date, const QDate &today, int soonDays)
{
    const qint64 days = today.daysTo(date);
    if (days < 0)
        return Urgency::Overdue;
    return days <= soonDays ? Urgency::Soon : Urgency::Later;
}

QString daysLeftText(const QDate &date, const QDate &today)
{
    const qint64 days = today.daysTo(date);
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
    reader.read(std::numeric_limits<std::size_t>::max());
    return reader.take();
}

FleetDeadlines::Reader::Reader(sqlite3 *db) : m_db(db), m_result(std::make_unique<FleetDeadlines>())
{
    m_statement = std::make_unique<data::detail::Statement>(
        db, u"select KLUCZ, NRREJ, MARKA, TYP from auta where KLUCZ is not null"_s);
}

FleetDeadlines::Reader::~Reader() = default;

bool FleetDeadlines::Reader::read(std::size_t rows, const QElapsedTimer *clock, qint64 millis)
{
    // the clock is looked at every so many rows: a row takes about a microsecond
    constexpr std::size_t ClockCheckRows = 256;
    for (std::size_t n = 0; !m_done; ++n) {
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
    while (++m_source < int(std::size(kSources))) {
        const Source &source = kSources[m_source];
        m_kindsByName.clear();
        m_tableKind = int(m_result->m_kinds.size());
        m_result->m_kinds.push_back({QString::fromUtf8(source.what), source.insurance});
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
        if (label.isEmpty())
            label = (trimmed(textOf(st, 2)) + u' ' + trimmed(textOf(st, 3))).trimmed();
        v.label = label;
        m_result->m_vehicles.push_back(std::move(v));
        return;
    }
    const Source &source = kSources[m_source];
    const auto vehicle = m_byKey.find(textOf(st, 0));
    if (vehicle == m_byKey.end())
        return;
    const qint64 day = julianDay(textOf(st, 1));
    if (day == 0)
        return;
    int kind = m_tableKind;
    if (source.kindColumn) {
        const std::string_view name = textOf(st, 2);
        if (!name.empty()) {
            auto it = m_kindsByName.find(name);
            if (it == m_kindsByName.end()) {
                const QString text = trimmed(name);
                // a vignette named by its issuer alone where the name says what it is
                const QString what = !source.insurance || text.contains(u"winiet"_s, Qt::CaseInsensitive)
                                         ? text
                                         : QString::fromUtf8(source.what) + u" ("_s + text + u')';
                it = m_kindsByName.emplace(std::string(name), int(m_result->m_kinds.size())).first;
                m_result->m_kinds.push_back({what, source.insurance});
            }
            kind = it->second;
        }
    }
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

Deadline FleetDeadlines::nearest(const QString &vehicleKey) const
{
    const auto it = m_index.constFind(vehicleKey);
    if (it == m_index.constEnd())
        return {};
    const Vehicle &v = m_vehicles[std::size_t(*it)];
    return v.nearest < 0 ? Deadline{} : deadline(v, v.entries[std::size_t(v.nearest)]);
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
    return list;
}

QList<Deadline> FleetDeadlines::dueWithin(const QDate &today, int days) const
{
    const qint64 last = today.toJulianDay() + days;
    QList<Deadline> list;
    for (const Vehicle &v : m_vehicles)
        for (const Entry &e : v.entries)
            if (e.day <= last)
                list << deadline(v, e);
    std::stable_sort(list.begin(), list.end(),
                     [](const Deadline &a, const Deadline &b) { return a.date < b.date; });
    return list;
}

} // namespace records
