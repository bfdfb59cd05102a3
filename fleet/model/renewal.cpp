/*
 * Works out the row that renews an expiring obligation and fills the form it starts from.
 * renewalValues picks the columns out of the list's description and hands the old dates to
 * renewalOf. That takes the kind's fixed period from usualPeriodMonths or, for a kind without one,
 * measures the old row. Both ways count months through periodEnd, so a period's last day is found
 * by the same rule when measuring and when extending.
 */
#include "fleet/model/renewal.h"

#include "fleet/model/lists.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

QString folded(const QString &kind)
{
    return kind.trimmed().toCaseFolded();
}

bool isOneOf(const QString &kind, std::initializer_list<QString> names)
{
    const QString k = folded(kind);
    for (const QString &n : names)
        if (k == folded(n))
            return true;
    return false;
}

// The age in whole years on a day.
int ageOn(const QDate &birth, const QDate &day)
{
    // Someone born on 29 February gains the year on 1 March when the year is not a leap year.
    int age = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

} // namespace

int usualPeriodMonths(const QString &kind, const QDate &from, const QDate &birth)
{
    if (isOneOf(kind, {u"OC"_s, u"AC"_s, u"NW"_s, u"Badanie techniczne"_s, u"Przegląd techniczny"_s, u"UDT"_s,
                       u"Badanie UDT"_s, u"Badanie UDT (HDS, podnośnik)"_s, u"Polisa OCP przewoźnika"_s, u"OCP"_s}))
        return 12;
    if (isOneOf(kind, {u"Legalizacja tachografu"_s}))
        return 24;
    // The age is taken on the first day of the new period, not today: born 1965-05-10, a start on
    // 2025-05-09 gives 60 months and one on 2025-05-10 gives 30. Without both dates the longer
    // period applies.
    if (isOneOf(kind, {u"Badanie lekarskie"_s, u"Badanie psychologiczne"_s, u"Orzeczenie lekarskie"_s,
                       u"Orzeczenie psychologiczne"_s}))
        return birth.isValid() && from.isValid() && ageOn(birth, from) >= 60 ? 30 : 60;
    if (isOneOf(kind, {u"Kwalifikacja zawodowa (kod 95)"_s, u"Kod 95"_s, u"Karta kierowcy"_s,
                       u"Zaświadczenie ADR"_s, u"ADR"_s}))
        return 60;
    return 0;
}

QDate periodEnd(const QDate &from, int months)
{
    // 12 months from 2025-03-15 reach 2026-03-15, so the period ends on 2026-03-14. One month from
    // 2025-01-31 falls back to 28 February, which is already the last day and loses no further
    // day.
    const QDate same = from.addMonths(months);
    // addMonths falls back to the month's last day when the month is shorter
    return same.day() < from.day() ? same : same.addDays(-1);
}

Renewal renewalOf(const QString &kind, const QDate &from, const QDate &until, const QDate &birth)
{
    Renewal r;
    if (!until.isValid())
        return r;
    r.from = until.addDays(1);
    if (const int months = usualPeriodMonths(kind, r.from, birth); months > 0) {
        r.until = periodEnd(r.from, months);
        return r;
    }
    // Only a kind without a fixed period needs the old start; without a usable one the new start
    // is still returned, with no end.
    if (!from.isValid() || from > until)
        return r;
    // whole months when the old row ran them (a month at least), else its days
    for (int months = 1; months <= 12 * 20 && periodEnd(from, months) <= until; ++months)
        if (periodEnd(from, months) == until) {
            // An old row from 2025-01-01 until 2025-06-30 matches at 6 months, so the new one runs
            // from 2025-07-01 until 2025-12-31.
            r.until = periodEnd(r.from, months);
            return r;
        }
    r.until = r.from.addDays(from.daysTo(until));
    return r;
}

bool isRenewable(const FleetList &list)
{
    // a list of downloads is due so many days after its last row: the next download is a new
    // row of its own, nothing to renew
    return !list.deadlineColumn.isEmpty() && list.afterDays == 0;
}

QVariantMap renewalValues(const FleetList &list, const QVariantMap &current, const QDate &birth)
{
    QVariantMap values = current;
    // Only the first ten characters are read, so a time after the date does not matter.
    const auto isoDate = [](const QVariant &v) { return QDate::fromString(v.toString().left(10), Qt::ISODate); };
    QString fromColumn;
    for (const ListColumn &c : list.columns) {
        if (c.kind == ValueKind::Date && c.column.compare(list.deadlineColumn, Qt::CaseInsensitive) != 0 &&
            fromColumn.isEmpty())
            fromColumn = c.column;
        const bool number = c.title.startsWith(u"Nr "_s) || c.title == u"Numer"_s;
        // Only columns already among the values are blanked; no new ones are added.
        if (c.kind == ValueKind::Text && (number || c.column == u"UWAGI"_s) && values.contains(c.column))
            values.insert(c.column, QVariant());
    }
    const QString kind = list.kindColumn.isEmpty() ? list.what : current.value(list.kindColumn).toString();
    const Renewal r = renewalOf(kind, fromColumn.isEmpty() ? QDate() : isoDate(current.value(fromColumn)),
                                isoDate(current.value(list.deadlineColumn)), birth);
    // An invalid date becomes an empty value, which overwrites the old row's date instead of
    // letting it carry over.
    const auto iso = [](const QDate &d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); };
    values.insert(list.deadlineColumn, iso(r.until));
    if (!fromColumn.isEmpty())
        values.insert(fromColumn, iso(r.from));
    return values;
}

} // namespace fleet
