#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

namespace fleet
{

// The next row of an obligation, as "Odnów" offers it: "od" the day after the old "do", "do" at
// the end of the kind's usual period counted from there. Either date invalid when nothing
// gives it (no old "do"; a typed kind whose old row has no "od" to measure it by).
struct Renewal {
    QDate from;
    QDate until;
};

// The usual period of a kind of obligation in months, for a new row starting on `from`
// (the driver's birth date decides the examinations' shorter period from the age of 60);
// 0 for a kind typed by the user, which has none. Kinds are compared without regard to
// letters and the blanks around them.
int usualPeriodMonths(const QString &kind, const QDate &from, const QDate &birth = {});

// The last day of a period of `months` months starting on `from`: the day before the same day
// so many months on, or the last day of that month when it has no such day (a year from
// 29 February ends on 28 February).
QDate periodEnd(const QDate &from, int months);

// The row renewing one of `kind` that ran from `from` (invalid when the row has no start)
// until `until`. A typed kind lasts as long as the row it renews: whole months when that row
// ran whole months, else as many days.
Renewal renewalOf(const QString &kind, const QDate &from, const QDate &until, const QDate &birth = {});

struct FleetList;

// Whether a list's rows are obligations renewed by a next row ("Odnów"): a list whose rows
// carry their own deadline (not the downloads, due so many days after the last one).
bool isRenewable(const FleetList &list);

// The values the row dialog of a renewal starts from, given the values of the row renewed
// (column -> value, dates as ISO text): the same kind and the other values, its start (the
// list's other date, if it has one) the day after the old row ends, its end by renewalOf
// (empty when nothing gives it); the number and the remarks start empty, as a new paper has
// its own.
QVariantMap renewalValues(const FleetList &list, const QVariantMap &current, const QDate &birth = {});

} // namespace fleet
