#include "fleet/model/withdrawal.h"

#include "data/schemaupgrade.h"

using namespace Qt::StringLiterals;

namespace fleet
{

QStringList withdrawalReasons()
{
    return {u"sprzedany"_s, u"zezłomowany"_s, u"zwrócony po leasingu"_s};
}

QString inUseFilter()
{
    return QString::fromUtf16(WithdrawnColumn) + u" = 0"_s;
}

void addWithdrawalTo(data::SchemaUpgrade &upgrade)
{
    const QString flag = QString::fromUtf16(WithdrawnColumn);
    // a row written without the column (by an older program) is in use
    upgrade.addColumn(u"auta"_s, flag, u"INTEGER DEFAULT 0"_s);
    upgrade.addColumn(u"auta"_s, QString::fromUtf16(WithdrawnDateColumn), u"TEXT"_s);
    upgrade.addColumn(u"auta"_s, QString::fromUtf16(WithdrawnReasonColumn), u"TEXT"_s);
    upgrade.execute(u"update auta set %1 = 0 where %1 is null or %1 = ''"_s.arg(flag));
    // "is any vehicle withdrawn?" and "which?" asked at every start find the few there are
    // without reading the whole register
    upgrade.execute(u"create index if not exists auta_wycofane on auta (%1) where %1 = 1"_s.arg(flag));
}

QStringList vehicleSearchColumns()
{
    return {u"NRREJ"_s, u"MARKA"_s, u"TYP"_s, u"NRNAD"_s, u"NRREJWEW"_s, u"NRINW"_s};
}

} // namespace fleet
