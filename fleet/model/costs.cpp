/*
 * Adds up what vehicles cost in a period, by kind and by month, from the tables of the fleet file,
 * and words periods, rules and amounts for display. readCosts drives a Reader, which lives for one
 * call: readVehicles has to come first, because it fills the key index and sizes the vectors that
 * readDated and readPremiums then add to by vehicle and month. Rows whose key is not in that index
 * are dropped. result comes last and turns the sums into a sorted CostTable with totals,
 * kilometres and consumption. An unknown distance stays an empty optional throughout, so that it
 * is never shown as a cost of zero per kilometre.
 */
#include "fleet/model/costs.h"

#include "data/query.h"
#include "fleet/model/values.h"
#include "fleet/model/lists.h"
#include "fleet/model/withdrawal.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace fleet
{

// The title of Other stands after the switch, so it also answers an index outside the enum, which
// costKind() casts without a check.
QString costKindTitle(CostKind kind)
{
    switch (kind) {
    case CostKind::Fuel:
        return u"Paliwo"_s;
    case CostKind::Services:
        return u"Serwisy"_s;
    case CostKind::Insurance:
        return u"Ubezpieczenia"_s;
    case CostKind::Collisions:
        return u"Kolizje"_s;
    case CostKind::Other:
        break;
    }
    return u"Inne koszty"_s;
}

CostPeriod CostPeriod::month(int year, int month)
{
    const QDate first(year, month, 1);
    // The day before the first of the next month is the last day, whatever the month's length:
    // February 2024 gives 01.03.2024 less a day, 29.02.2024. A month outside 1 to 12 makes both
    // dates invalid, and isValid() then says no.
    return {first, first.addMonths(1).addDays(-1)};
}

CostPeriod CostPeriod::quarter(int year, int quarter)
{
    // The first month of a quarter: 1, 4, 7 or 10; for the second, (2 - 1) * 3 + 1 = 4, April.
    const QDate first(year, (quarter - 1) * 3 + 1, 1);
    return {first, first.addMonths(3).addDays(-1)};
}

CostPeriod CostPeriod::year(int year)
{
    return {QDate(year, 1, 1), QDate(year, 12, 31)};
}

QString CostPeriod::text() const
{
    if (!isValid())
        return {};
    // The whole month, quarter and year are recognised by their exact bounds, so a period typed as
    // dates reads the same as one made by month(), quarter() or year(). Any other pair of dates
    // falls through to the last line.
    if (from.day() == 1 && to == from.addMonths(1).addDays(-1))
        return from.toString(u"MM.yyyy"_s);
    // The month test lets in only January, April, July and October: three whole months from 1
    // February are no quarter and are written as two dates.
    if (from.day() == 1 && (from.month() - 1) % 3 == 0 && to == from.addMonths(3).addDays(-1)) {
        static const char *const roman[] = {"I", "II", "III", "IV"};
        return u"%1 kw. %2"_s.arg(QLatin1StringView(roman[(from.month() - 1) / 3])).arg(from.year());
    }
    if (from == QDate(from.year(), 1, 1) && to == QDate(from.year(), 12, 31))
        return QString::number(from.year());
    return from.toString(u"dd.MM.yyyy"_s) + u" – "_s + to.toString(u"dd.MM.yyyy"_s);
}

QList<QDate> CostPeriod::months() const
{
    QList<QDate> list;
    if (!isValid())
        return list;
    // Counting starts on the first of the month, not on `from` itself: from 20.03 to 05.04, a step
    // from the 20th would land on 20.04, past the end, and April would be missed.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        list << m;
    return list;
}

QDate policyStart(const QDate &validFrom, const QDate &validUntil)
{
    if (validFrom.isValid())
        return validFrom;
    if (!validUntil.isValid())
        return {};
    // A policy valid until 14.03.2026 starts on 15.03.2025. For 29.02.2024, addYears gives
    // 28.02.2023, and the start is 01.03.2023.
    return validUntil.addYears(-1).addDays(1);
}

// States in words what policyStart works out; a change of the rule there has to be made in this
// text too.
QString premiumRuleText()
{
    return u"Składka polisy i winiety liczy się w miesiącu, w którym polisa zaczyna obowiązywać "
           u"(„Ważna od”); gdy tej daty nie wpisano, za początek uznaje się dzień po tej samej dacie "
           u"rok przed „Ważna do”."_s;
}

// Describes the reading counts of Reader::result and the collision columns that readCosts passes;
// the text has to change along with them.
QString kilometresRuleText()
{
    return u"Kilometry: różnica między pierwszym a ostatnim stanem licznika z tankowań i przeglądów "
           u"serwisowych w okresie; przy mniej niż dwóch odczytach kosztu na kilometr się nie podaje. "
           u"Kolizje liczone są jako koszt naprawy pomniejszony o odszkodowania (kwota ujemna: "
           u"odszkodowanie większe od naprawy)."_s;
}

double VehicleCosts::total() const
{
    double t = 0;
    for (double a : amounts)
        t += a;
    return t;
}

std::optional<double> VehicleCosts::perKm() const
{
    // Two equal readings give a distance of 0, which is known but cannot be divided by, so it has
    // no cost per kilometre either.
    if (!km || *km <= 0)
        return std::nullopt;
    return total() / double(*km);
}

double MonthCosts::total() const
{
    double t = 0;
    for (double a : amounts)
        t += a;
    return t;
}

std::optional<double> MonthCosts::litresPer100() const
{
    if (km <= 0)
        return std::nullopt;
    // 65 litres over 1000 km give 65 * 100 / 1000 = 6.5.
    return litres * 100.0 / double(km);
}

std::optional<double> CostTable::totalPerKm() const
{
    if (!totals.km || *totals.km <= 0)
        return std::nullopt;
    // Divides only the costs of vehicles whose distance is known. With one vehicle at 1000 over
    // 2000 km and another at 500 without readings, the result is 0.50; totals.perKm() would give
    // 0.75 by counting costs that have no kilometres.
    return costOfVehiclesWithKm / double(*totals.km);
}

QString moneyText(double value)
{
    return polishNumber(value, 2);
}

namespace
{

// Together with std::equal_to<>, is_transparent lets the index be searched with a cell's
// string_view, without building a std::string for every row. The standard guarantees that a string
// and a view of the same text hash alike.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using KeyIndex = std::unordered_map<std::string, int, KeyHash, std::equal_to<>>;

// A cell as a number: numbers as they are, text read the Polish way (as earlier versions
// stored it); NULL and anything else none.
std::optional<double> numberIn(const data::detail::Cell &cell)
{
    switch (cell.type) {
    case data::detail::CellType::Integer:
        return double(cell.integer);
    case data::detail::CellType::Real:
        return cell.real;
    case data::detail::CellType::Text:
        return parseNumber(QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size())));
    default:
        break;
    }
    return std::nullopt;
}

// The month of an ISO date text counted from the period's first month; -1 for another text.
int monthOf(const data::detail::Cell &cell, int firstYear, int firstMonth)
{
    // Seven characters, "YYYY-MM", are needed before the digits below may be indexed.
    if (cell.type != data::detail::CellType::Text || cell.bytes.size() < 7)
        return -1;
    const std::string_view s = cell.bytes;
    // A character that is no digit counts as -1000, which pulls the month below 1: "2026-1x" gives
    // 10 - 1000 = -990 and is refused.
    auto digit = [&](std::size_t i) { return s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : -1000; };
    const int year = digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3);
    const int month = digit(5) * 10 + digit(6);
    if (year < 0 || month < 1 || month > 12 || s[4] != '-')
        return -1;
    // With a period from November 2025, a date in February 2026 gives 12 + (2 - 11) = 3. Months
    // before the period come out negative, so callers check both ends before using the number as
    // an index.
    return (year - firstYear) * 12 + (month - firstMonth);
}

// A cell that is not text gives an invalid date, which policyStart takes as a date not filled in.
QDate dateIn(const data::detail::Cell &cell)
{
    if (cell.type != data::detail::CellType::Text)
        return {};
    return isoDateOf(QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size())));
}

bool hasColumn(data::Connection *c, const QString &table, const QString &column)
{
    // limit 0 fetches no row but still tells the columns. The name goes into the SQL as it is, so
    // it must be one of the program's own table names, and the table must exist: callers check
    // hasTable first.
    data::Query q(c, u"select * from %1 limit 0"_s.arg(table));
    return q.columnIndex(column) >= 0;
}

// The odometer readings of a vehicle in the period, and its fills of each month for
// consumption.
struct Readings {
    // The extremes start reversed so that the first reading sets both. Until then their difference
    // means nothing, which is why result() looks at `count` before subtracting.
    qint64 low = std::numeric_limits<qint64>::max();
    qint64 high = std::numeric_limits<qint64>::min();
    int count = 0;
    void add(qint64 km)
    {
        low = std::min(low, km);
        high = std::max(high, km);
        ++count;
    }
};

// What was filled at the lowest reading was burnt before the measured distance began, so it is
// kept apart to be taken off. Fills of 40 l at 10000 km, 35 l at 10500 and 30 l at 11000 give 105
// - 40 = 65 litres for 1000 km.
struct MonthFills {
    Readings readings;
    double litres = 0;      // of every fill with a reading
    double litresAtLow = 0; // of the first fill (the lowest reading)
    void add(qint64 km, double l)
    {
        // Compares with the lowest reading so far, so it must come before readings.add() changes
        // it. The rows may come in any order.
        if (readings.count == 0 || km < readings.low)
            litresAtLow = l;
        readings.add(km);
        litres += l;
    }
};

class Reader
{
public:
    // The bounds are kept as ISO texts because readDated compares them with the date columns as
    // text.
    Reader(data::Connection *c, const CostPeriod &period, const QString &vehicleKey)
        : m_c(c), m_period(period), m_key(vehicleKey), m_from(period.from.toString(Qt::ISODate)),
          m_to(period.to.toString(Qt::ISODate)), m_months(int(period.months().size()))
    {
    }

    void readVehicles(bool withWithdrawn)
    {
        const QString flag = QString::fromUtf16(WithdrawnColumn);
        // A register without this column would make the select fail, so the column is asked for
        // only where it exists; without it every vehicle counts as in use.
        const bool withdrawal = hasColumn(m_c, u"auta"_s, flag);
        QString sql = u"select KLUCZ, NRREJ, MARKA, TYP%1 from auta"_s.arg(withdrawal ? u", "_s + flag : QString());
        if (!m_key.isEmpty())
            sql += u" where KLUCZ = ?"_s;
        data::Query q(m_c, sql);
        if (!m_key.isEmpty())
            q.bind(1, m_key);
        while (q.next()) {
            const data::detail::Cell key = q.cell(0);
            // A row without a key, or with a key already met, is passed over: the first row of a
            // key stands, and costs are not split between two entries.
            if (key.isEmpty() || m_index.contains(std::string(key.bytes)))
                continue;
            VehicleCosts v;
            v.key = q.value(0).toString();
            v.registration = q.value(1).toString();
            v.name = (q.value(2).toString().trimmed() + u' ' + q.value(3).toString().trimmed()).trimmed();
            v.withdrawn = withdrawal && numberIn(q.cell(4)).value_or(0) == 1;
            // The size before push_back is the position the vehicle is about to take, so this line
            // must stay ahead of it.
            m_index.emplace(std::string(key.bytes), int(m_vehicles.size()));
            m_vehicles.push_back(std::move(v));
        }
        // Decides which vehicles are shown whatever they cost: all when asked for, or the single
        // one chosen, otherwise those in use. A withdrawn one left out here is let in later by a
        // cost or a reading in the period.
        m_keep.assign(m_vehicles.size(), withWithdrawn || !m_key.isEmpty());
        for (std::size_t i = 0; i < m_vehicles.size(); ++i)
            if (!m_vehicles[i].withdrawn)
                m_keep[i] = true;
        m_readings.assign(m_vehicles.size(), {});
        // One flat grid, a run of months for each vehicle: its month m is at v * m_months + m.
        m_fills.assign(m_vehicles.size() * std::size_t(m_months), {});
        m_monthAmounts.assign(std::size_t(m_months), {});
    }

    // Rows of a dated list in the period: each amount column adds (or, with a minus, takes
    // away) to the kind; fills and services give readings, fills their litres.
    void readDated(const QString &table, const QString &dateColumn, CostKind kind, const QStringList &amounts,
                   const QStringList &less, bool readings, bool fills)
    {
        if (!data::hasTable(m_c, table))
            return;
        // The order of the columns fixes the cell numbers used below: key 0, date 1, amounts from
        // 2, then the amounts taken away, the odometer and the litres. For fills that puts LICZNIK
        // at 3 and LITRY at 4.
        QStringList cols{QString::fromUtf16(LinkColumnName), dateColumn};
        cols << amounts << less;
        const int kmAt = int(cols.size());
        if (readings)
            cols << u"LICZNIK"_s;
        const int litresAt = int(cols.size());
        if (fills)
            cols << u"LITRY"_s;
        // ISO dates sort as text in the order of days, so plain comparisons pick out the period.
        QString sql = u"select %1 from %2 where %3 >= ? and %3 <= ?"_s.arg(cols.join(u", "_s), table, dateColumn);
        if (!m_key.isEmpty())
            sql += u" and KLUCZAUTA = ?"_s;
        data::Query q(m_c, sql);
        q.bind(1, m_from).bind(2, m_to);
        if (!m_key.isEmpty())
            q.bind(3, m_key);
        const int k = int(kind);
        const int firstYear = m_period.from.year(), firstMonth = m_period.from.month();
        while (q.next()) {
            const data::detail::Cell key = q.cell(0);
            const auto it = m_index.find(key.bytes);
            if (it == m_index.end())
                continue; // a row of no vehicle in the register
            const int v = it->second;
            const int month = monthOf(q.cell(1), firstYear, firstMonth);
            if (month < 0 || month >= m_months)
                continue; // a date text that is no date
            double amount = 0;
            int c = 2;
            // `c` runs on through both loops. For a collision with a repair of 2000 and
            // compensations of 1500 and 800, cell 2 is added and cells 3 and 4 taken off, leaving
            // -300. An empty cell counts as 0.
            for (qsizetype i = 0; i < amounts.size(); ++i, ++c)
                amount += numberIn(q.cell(c)).value_or(0);
            for (qsizetype i = 0; i < less.size(); ++i, ++c)
                amount -= numberIn(q.cell(c)).value_or(0);
            m_vehicles[std::size_t(v)].amounts[std::size_t(k)] += amount;
            m_monthAmounts[std::size_t(month)][std::size_t(k)] += amount;
            // The amount is tested net: a withdrawn vehicle is not brought back by a row that
            // comes to nothing.
            if (amount != 0)
                m_keep[std::size_t(v)] = true;
            if (!readings)
                continue;
            // The row's cost is already counted here; without an odometer reading it only adds
            // nothing to distance and consumption.
            const std::optional<double> km = numberIn(q.cell(kmAt));
            if (!km)
                continue;
            m_readings[std::size_t(v)].add(qint64(*km));
            m_keep[std::size_t(v)] = true;
            // Services widen the vehicle's distance over the period but stay out of the monthly
            // fills, where only readings taken with litres belong.
            if (fills)
                m_fills[std::size_t(v) * std::size_t(m_months) + std::size_t(month)].add(
                    qint64(*km), numberIn(q.cell(litresAt)).value_or(0));
        }
    }

    // The insurance lists: a premium counts on the day its policy starts.
    void readPremiums()
    {
        for (const FleetList &l : fleetLists()) {
            if (!l.insurance || !data::hasTable(m_c, l.table))
                continue;
            const QString until = l.deadlineColumn;
            QString premium;
            // With more than one money column in a list, the last one is taken as the premium.
            for (const ListColumn &c : l.columns)
                if (c.kind == ValueKind::Money)
                    premium = c.column;
            const bool from = hasColumn(m_c, l.table, u"OD"_s);
            QString sql = u"select KLUCZAUTA, %1, %2%3 from %4"_s.arg(until, premium, from ? u", OD"_s : QString(), l.table);
            if (!m_key.isEmpty())
                sql += u" where KLUCZAUTA = ?"_s;
            // The SQL sets no date limits, because the start may have to be worked out from the
            // end date; each row is tested against the period below.
            data::Query q(m_c, sql);
            if (!m_key.isEmpty())
                q.bind(1, m_key);
            while (q.next()) {
                const auto it = m_index.find(q.cell(0).bytes);
                if (it == m_index.end())
                    continue;
                const QDate start = policyStart(from ? dateIn(q.cell(3)) : QDate(), dateIn(q.cell(1)));
                if (!start.isValid() || start < m_period.from || start > m_period.to)
                    continue;
                const double amount = numberIn(q.cell(2)).value_or(0);
                // The test above keeps the start inside the period, so this index lies between 0
                // and m_months - 1.
                const int month = (start.year() - m_period.from.year()) * 12 + start.month() - m_period.from.month();
                const auto k = std::size_t(CostKind::Insurance);
                m_vehicles[std::size_t(it->second)].amounts[k] += amount;
                m_monthAmounts[std::size_t(month)][k] += amount;
                if (amount != 0)
                    m_keep[std::size_t(it->second)] = true;
            }
        }
    }

    CostTable result()
    {
        CostTable t;
        t.period = m_period;
        const QList<QDate> months = m_period.months();
        for (int m = 0; m < m_months; ++m) {
            MonthCosts mc;
            mc.month = months[m];
            mc.amounts = m_monthAmounts[std::size_t(m)];
            for (std::size_t v = 0; v < m_vehicles.size(); ++v) {
                const MonthFills &f = m_fills[v * std::size_t(m_months) + std::size_t(m)];
                // One fill, or several at one reading, measure no distance; their litres are left
                // out as well, or they would raise the consumption of the others.
                if (f.readings.count < 2 || f.readings.high <= f.readings.low)
                    continue;
                // Distances are measured inside each month, so the way from the last fill of one
                // month to the first of the next belongs to neither, and the months can add up to
                // less than the vehicle's distance over the period.
                mc.km += f.readings.high - f.readings.low;
                mc.litres += f.litres - f.litresAtLow;
            }
            t.months << mc;
        }
        // Positions are sorted instead of the vehicles, so m_vehicles stays in step with m_keep
        // and m_readings.
        std::vector<std::size_t> order;
        for (std::size_t v = 0; v < m_vehicles.size(); ++v) {
            VehicleCosts &vc = m_vehicles[v];
            if (m_readings[v].count >= 2)
                vc.km = m_readings[v].high - m_readings[v].low;
            if (m_keep[v])
                order.push_back(v);
        }
        QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
        // Numbers inside registrations compare by value: "WA 2" comes before "WA 10".
        polish.setNumericMode(true);
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return polish.compare(m_vehicles[a].registration, m_vehicles[b].registration) < 0;
        });
        qint64 km = 0;
        bool anyKm = false;
        for (std::size_t v : order) {
            const VehicleCosts &vc = m_vehicles[v];
            for (int k = 0; k < CostKindCount; ++k)
                t.totals.amounts[std::size_t(k)] += vc.amounts[std::size_t(k)];
            if (vc.km) {
                anyKm = true;
                km += *vc.km;
                t.costOfVehiclesWithKm += vc.total();
            }
            t.vehicles << vc;
        }
        // Left empty when no vehicle has two readings, which keeps an unknown distance apart from
        // one of 0 km.
        if (anyKm)
            t.totals.km = km;
        return t;
    }

private:
    data::Connection *m_c;
    CostPeriod m_period;
    QString m_key;
    QString m_from, m_to;
    int m_months;
    KeyIndex m_index;
    std::vector<VehicleCosts> m_vehicles;
    // Runs parallel to m_vehicles, as m_readings does: the same position means the same vehicle.
    std::vector<bool> m_keep;
    std::vector<Readings> m_readings;
    std::vector<MonthFills> m_fills;
    std::vector<CostAmounts> m_monthAmounts;
};

} // namespace

CostTable readCosts(data::Connection *connection, const CostPeriod &period, const QString &vehicleKey,
                    bool withWithdrawn)
{
    // Without a usable period or a register the table carries the period alone, with no vehicles
    // and no months.
    if (!period.isValid() || !data::hasTable(connection, u"auta"_s)) {
        CostTable t;
        t.period = period;
        return t;
    }
    Reader r(connection, period, vehicleKey);
    r.readVehicles(withWithdrawn);
    r.readDated(u"tankowania"_s, u"DATA"_s, CostKind::Fuel, {u"KWOTA"_s}, {}, true, true);
    r.readDated(u"serwisy"_s, u"DATA"_s, CostKind::Services, {u"KOSZT"_s}, {}, true, false);
    r.readDated(u"kolizje"_s, u"DATA"_s, CostKind::Collisions, {u"KOSZTNAPRAWY"_s}, {u"ODSZKAC"_s, u"ODSZKOC"_s},
                false, false);
    r.readDated(QString::fromUtf16(OtherCostsTable), u"DATA"_s, CostKind::Other, {u"KWOTA"_s}, {}, false, false);
    r.readPremiums();
    return r.result();
}

} // namespace fleet
