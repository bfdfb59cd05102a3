#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace data
{
class SchemaUpgrade;
}

namespace fleet
{

// A vehicle that left the fleet stays in the register with the day and the reason: it leaves
// the list (unless withdrawn vehicles are asked for), the deadlines and the bar, and keeps its
// history, costs and printing. `WYCOFANY` is 1 for it, 0 for a vehicle in use (never empty, so
// that the list's filter can tell them apart).
inline constexpr char16_t WithdrawnColumn[] = u"WYCOFANY";
inline constexpr char16_t WithdrawnDateColumn[] = u"DATAWYC";
inline constexpr char16_t WithdrawnReasonColumn[] = u"POWODWYC";

// The reasons offered ("sprzedany", "zezłomowany", "zwrócony po leasingu"); any other may be
// typed.
QStringList withdrawalReasons();

// The filter of the vehicle list that leaves the withdrawn vehicles out.
QString inUseFilter();

// Adds the columns of withdrawal to the register, every vehicle there is in use.
void addWithdrawalTo(data::SchemaUpgrade &upgrade);

// The columns the vehicle list's search looks through: registration, make, model, VIN and
// the internal numbers.
QStringList vehicleSearchColumns();

} // namespace fleet
