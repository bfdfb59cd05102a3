/*
 * Keeps a vehicle's withdrawal in three columns of the table auta: a flag, a date and a reason.
 * addWithdrawalTo must have run before inUseFilter's condition is used, since the filter names the
 * flag column and counts on it holding 0 for a vehicle in use. askWithdrawal asks for the date and
 * the reason and hands them back under their column names; it writes nothing to the database
 * itself.
 */
#include "fleet/withdrawal.h"

#include "data/schemaupgrade.h"
#include "fleet/rowdialog.h"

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
    // Comes after the flag column is added. In SQL a null compared with 0 is not true, so a row
    // left with null would drop out of what inUseFilter selects.
    upgrade.execute(u"update auta set %1 = 0 where %1 is null or %1 = ''"_s.arg(flag));
    // "is any vehicle withdrawn?" and "which?" asked at every start find the few there are
    // without reading the whole register
    upgrade.execute(u"create index if not exists auta_wycofane on auta (%1) where %1 = 1"_s.arg(flag));
}

QVariantMap askWithdrawal(const QString &vehicle, const QDate &today, QWidget *parent)
{
    const QString date = QString::fromUtf16(WithdrawnDateColumn);
    const QString reason = QString::fromUtf16(WithdrawnReasonColumn);
    RowDialog dialog(vehicle.isEmpty() ? u"Wycofaj pojazd"_s : u"Wycofaj pojazd "_s + vehicle,
                     {{u"Data wycofania"_s, date, RowField::Date, {}},
                      {u"Powód"_s, reason, RowField::Choice, withdrawalReasons()}},
                     {{date, today}}, parent);
    dialog.setObjectName(u"WithdrawDialog"_s);
    dialog.validate = [date, reason](const QVariantMap &v) {
        if (v.value(date).isNull())
            return u"Podaj datę wycofania."_s;
        if (v.value(reason).toString().trimmed().isEmpty())
            return u"Podaj powód wycofania (np. sprzedany, zezłomowany, zwrócony po leasingu)."_s;
        return QString();
    };
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QVariantMap v = dialog.values();
    // validate trims only for its own check, so the blanks are taken off again here.
    v[reason] = v.value(reason).toString().trimmed();
    return v;
}

QStringList vehicleSearchColumns()
{
    return {u"NRREJ"_s, u"MARKA"_s, u"TYP"_s, u"NRNAD"_s, u"NRREJWEW"_s, u"NRINW"_s};
}

} // namespace fleet
