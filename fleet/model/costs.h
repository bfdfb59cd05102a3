#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace data
{
class Connection;
}

namespace fleet
{

// What a vehicle costs, by kind. Collisions count their repair net of the compensation paid
// (AC and OC): a compensation larger than the repair makes a negative amount, shown with its
// minus sign, which lowers the totals.
enum class CostKind { Fuel, Services, Insurance, Collisions, Other };
inline constexpr int CostKindCount = 5;
using CostAmounts = std::array<double, CostKindCount>;

// "Paliwo", "Serwisy", "Ubezpieczenia", "Kolizje", "Inne koszty"
QString costKindTitle(CostKind kind);
inline CostKind costKind(int index)
{
    return CostKind(index);
}

// The days a cost table covers, both included.
struct CostPeriod {
    QDate from;
    QDate to;

    static CostPeriod month(int year, int month);
    static CostPeriod quarter(int year, int quarter); // 1..4
    static CostPeriod year(int year);
    bool isValid() const { return from.isValid() && to.isValid() && from <= to; }
    // "03.2026", "II kw. 2026", "2026", "01.03.2026 – 15.04.2026"
    QString text() const;
    // The first day of every month the period touches.
    QList<QDate> months() const;
};

// Where an insurance premium counts: in the month the policy starts. The policy's own
// "Ważna od" where the list has it and the row fills it; otherwise the day after the same
// date a year before "Ważna do" (a policy runs a year). The one place that decides it.
QDate policyStart(const QDate &validFrom, const QDate &validUntil);
// The rule as the costs page states it.
QString premiumRuleText();
// How the kilometres and the cost per kilometre are worked out, as the page states it.
QString kilometresRuleText();

// One vehicle's costs in a period.
struct VehicleCosts {
    QString key;          // KLUCZ
    QString registration; // NRREJ
    QString name;         // make and model
    bool withdrawn = false;
    CostAmounts amounts{};
    // Kilometres between the first and the last odometer reading of its fills and services in
    // the period (the odometer only rises, so the lowest and the highest); empty with fewer
    // than two readings.
    std::optional<qint64> km;

    double total() const;
    // The total over the kilometres; empty without kilometres (none, or none driven).
    std::optional<double> perKm() const;
};

// The whole fleet's (or one vehicle's) costs of one month, and its consumption: the litres of
// the month's fills after each vehicle's first fill with an odometer reading, over the
// kilometres between that fill and its last one (vehicles with fewer than two such fills add
// nothing).
struct MonthCosts {
    QDate month; // its first day
    CostAmounts amounts{};
    double litres = 0;
    qint64 km = 0;

    double total() const;
    std::optional<double> litresPer100() const;
};

struct CostTable {
    CostPeriod period;
    QList<VehicleCosts> vehicles; // in the register's order of registration numbers
    // The column totals; its km the sum of the vehicles' known kilometres, and so its cost per
    // kilometre is that of the vehicles with readings: their costs over their kilometres.
    VehicleCosts totals;
    double costOfVehiclesWithKm = 0;
    QList<MonthCosts> months;

    std::optional<double> totalPerKm() const;
};

// Reads the costs of the period from the fleet file: every vehicle of the register in use
// (and the withdrawn ones that have costs or readings in it, or all of them with
// `withWithdrawn`), or only the one with `vehicleKey`. Lists the file lacks count nothing.
CostTable readCosts(data::Connection *connection, const CostPeriod &period, const QString &vehicleKey = {},
                    bool withWithdrawn = false);

// "12 345,50" (or "-120,00", in red where shown), as the fleet shows money.
QString moneyText(double value);

} // namespace fleet
