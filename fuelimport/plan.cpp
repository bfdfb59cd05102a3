/*
 * Decides which vehicle each row of an import belongs to and whether it becomes a fill, another
 * cost or is skipped. planImport asks the Matcher for the vehicle, then planAll pairs corrections
 * with the rows they take back and sends the rest through settle, which compares them with the
 * stored entries and the rows accepted earlier. assignVehicle changes one row's vehicle and has
 * the whole list planned again, since that can turn other rows into duplicates or free them.
 * Vehicles are indices into matcher.vehicles(), so one Matcher must serve a plan throughout.
 */
#include "fuelimport/plan.h"
#include "fuelimport/text.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// Amounts are compared as whole hundredths, because doubles that print alike may differ in their
// last bits: 0.1 + 0.2 and 0.3 both give 30. An absent value counts as 0.
qint64 hundredths(std::optional<double> v)
{
    return v ? std::llround(*v * 100.0) : 0;
}

QString shownEntry(StoredEntries::Table table, const QDate &date, std::optional<double> quantity,
                   std::optional<double> amount)
{
    QString s = date.toString(u"dd.MM.yyyy"_s);
    if (table == StoredEntries::Table::Fills && quantity)
        s += u' ' + polishNumber(*quantity, 2) + u" l"_s;
    else if (amount)
        s += u' ' + polishNumber(*amount, 2) + u" zł"_s;
    return s;
}

StoredEntries::Table tableOf(const Transaction &t)
{
    return t.kind == Kind::Fuel ? StoredEntries::Table::Fills : StoredEntries::Table::OtherCosts;
}

// Plans one row whose vehicle is settled (or not): its outcome and reason, the duplicates
// among the stored entries and the rows taken before it.
void settle(PlannedRow &p, const Matcher &matcher, const StoredEntries &stored, StoredEntries &taken)
{
    const Transaction &t = p.row;
    if (!t.refusal.isEmpty()) {
        p.outcome = Outcome::Skipped;
        p.reason = t.refusal;
        return;
    }
    // The reason is left as it is, since planImport or assignVehicle has put the matcher's there.
    if (p.vehicle < 0) {
        p.outcome = Outcome::Skipped;
        return;
    }
    const QString key = matcher.vehicles().at(p.vehicle).key;
    const StoredEntries::Table table = tableOf(t);
    QString same = stored.find(table, key, t.date, t.time, t.quantity, t.amount());
    if (!same.isEmpty()) {
        p.outcome = Outcome::Skipped;
        p.reason = u"taki sam wpis już jest: %1"_s.arg(same);
        return;
    }
    same = taken.find(table, key, t.date, t.time, t.quantity, t.amount());
    if (!same.isEmpty()) {
        p.outcome = Outcome::Skipped;
        p.reason = u"taki sam wpis jest już wyżej w pliku: %1"_s.arg(same);
        return;
    }
    // Only an accepted row is taken down, so the first of equal rows in the file is kept and the
    // later ones are skipped.
    taken.add(table, key, t.date, t.time, t.quantity, t.amount());
    p.outcome = table == StoredEntries::Table::Fills ? Outcome::Fill : Outcome::OtherCost;
    p.reason.clear();
}

void planAll(QList<PlannedRow> &plan, const Matcher &matcher, const StoredEntries &stored)
{
    QList<const Transaction *> rows;
    rows.reserve(plan.size());
    for (const PlannedRow &p : std::as_const(plan))
        rows << &p.row;
    // a correction that takes a row of the same file back whole: neither is stored
    QList<int> cancelledBy(plan.size(), -1);
    // The pointers in rows are used up here, before the first plan[i], which may detach the list
    // and leave them pointing at the old data.
    const QList<int> corrected = correctedRows(rows);
    for (int i = 0; i < plan.size(); ++i) {
        PlannedRow &p = plan[i];
        p.corrects = -1;
        p.correctsText.clear();
        if (!p.row.isCorrection() || !p.row.refusal.isEmpty())
            continue;
        const int c = corrected.at(i);
        if (c < 0)
            continue;
        p.corrects = c;
        p.correctsText = u"korekta wiersza %1"_s.arg(plan.at(c).row.number);
        const Transaction &o = plan.at(c).row;
        // Both amounts must be present and opposite, and the quantities too, with an absent one as
        // 0. 250.00 for 40 l is taken back by -250.00 for -40 l (25000 and -25000, 4000 and
        // -4000), while -50.00 is a partial correction and both rows are settled on their own.
        const bool whole = o.amount() && p.row.amount() && std::llround(*o.amount() * 100) == -std::llround(*p.row.amount() * 100)
                           && hundredths(o.quantity) == -hundredths(p.row.quantity);
        if (whole && cancelledBy.at(c) < 0)
            cancelledBy[c] = i;
    }
    StoredEntries taken;
    for (int i = 0; i < plan.size(); ++i) {
        PlannedRow &p = plan[i];
        // Cancelled rows do not reach settle and so are not in taken: an equal row further down is
        // not held for their duplicate.
        if (cancelledBy.at(i) >= 0 && p.row.refusal.isEmpty()) {
            p.outcome = Outcome::Skipped;
            p.reason = u"zniesiony korektą z wiersza %1"_s.arg(plan.at(cancelledBy.at(i)).row.number);
            continue;
        }
        if (p.corrects >= 0 && cancelledBy.at(p.corrects) == i && p.row.refusal.isEmpty()) {
            p.outcome = Outcome::Skipped;
            p.reason = u"korekta znosi wiersz %1"_s.arg(plan.at(p.corrects).row.number);
            continue;
        }
        settle(p, matcher, stored, taken);
    }
}

} // namespace

Matcher::Matcher(QList<VehicleRef> vehicles, QList<DriverRef> drivers, VehicleDriven driven)
    : m_vehicles(std::move(vehicles)), m_drivers(std::move(drivers)), m_driven(std::move(driven))
{
    // The parameters have been moved from, so the loops read the members. Of two vehicles with one
    // registration the first in the list is found.
    for (int i = 0; i < m_vehicles.size(); ++i) {
        const VehicleRef &v = m_vehicles.at(i);
        const QString reg = registrationKey(v.registration);
        if (!reg.isEmpty() && !m_byRegistration.contains(reg))
            m_byRegistration.insert(reg, i);
        m_byKey.insert(v.key, i);
        for (const QString &c : v.cards)
            if (!cardKey(c).isEmpty())
                m_vehicleCards.insert(cardKey(c), i);
    }
    for (int i = 0; i < m_drivers.size(); ++i)
        for (const QString &c : m_drivers.at(i).cards)
            if (!cardKey(c).isEmpty())
                m_driverCards.insert(cardKey(c), i);
}

// Tries the registration, then the card, then the free text, and stops at the first that finds a
// vehicle. An unknown registration still lets the card find it, but if that fails too, the reason
// names the registration and not the card. A row that gives a registration or a card is not looked
// up by its text.
Matcher::Result Matcher::match(const Transaction &t) const
{
    Result r;
    QString unknown; // why neither the registration nor the card found the vehicle
    if (!t.registration.trimmed().isEmpty()) {
        r.vehicle = m_byRegistration.value(registrationKey(t.registration), -1);
        if (r.vehicle >= 0)
            return r;
        unknown = u"nie rozpoznano pojazdu %1"_s.arg(t.registration.trimmed());
    }
    if (!t.card.trimmed().isEmpty()) {
        const QString card = cardKey(t.card);
        int vehicle = m_vehicleCards.value(card, -1);
        int driver = m_driverCards.value(card, -1);
        // A masked number is not found by its key, so the known cards are gone through with
        // sameCard, those of vehicles first; a driver's card is looked for only if none of them
        // fits.
        if (vehicle < 0 && driver < 0 && (card.contains(u'*') || card.contains(u'X'))) {
            for (auto it = m_vehicleCards.cbegin(); it != m_vehicleCards.cend() && vehicle < 0; ++it)
                if (sameCard(card, it.key()))
                    vehicle = it.value();
            for (auto it = m_driverCards.cbegin(); it != m_driverCards.cend() && vehicle < 0 && driver < 0; ++it)
                if (sameCard(card, it.key()))
                    driver = it.value();
        }
        if (vehicle >= 0) {
            r.vehicle = vehicle;
            return r;
        }
        if (driver >= 0) {
            const DriverRef &d = m_drivers.at(driver);
            r.driverKey = d.key;
            const QString key = m_driven ? m_driven(d.key, t.date) : QString();
            r.vehicle = key.isEmpty() ? -1 : m_byKey.value(key, -1);
            if (r.vehicle < 0)
                r.reason = unknown.isEmpty()
                               ? u"karta kierowcy %1: dane z tachografu nie wskazują pojazdu w dniu %2"_s.arg(
                                     d.name, t.date.toString(u"dd.MM.yyyy"_s))
                               : unknown;
            return r;
        }
        r.reason = unknown.isEmpty() ? u"nie rozpoznano karty %1"_s.arg(t.card.trimmed()) : unknown;
        return r;
    }
    if (!unknown.isEmpty()) {
        r.reason = unknown;
        return r;
    }
    // an invoice's line may name the vehicle only in its text
    if (!t.text.isEmpty()) {
        const QString text = registrationKey(t.text);
        for (auto it = m_byRegistration.cbegin(); it != m_byRegistration.cend(); ++it) {
            // Keys shorter than four characters are passed over, as they could turn up by chance
            // inside other words.
            if (it.key().size() >= 4 && text.contains(it.key())) {
                r.vehicle = it.value();
                return r;
            }
        }
    }
    r.reason = u"nie podano pojazdu ani karty"_s;
    return r;
}

StoredEntries::Key StoredEntries::keyOf(Table table, const QString &vehicleKey, const QDate &date,
                                        std::optional<double> quantity, std::optional<double> amount)
{
    // The quantity is part of the key for fills only; other costs are told apart by their amount.
    // A fill of 45.20 l for 280.24 gets 4520 and 28024.
    return Key{table, vehicleKey, date.toJulianDay(), table == Table::Fills ? hundredths(quantity) : 0, hundredths(amount)};
}

void StoredEntries::add(Table table, const QString &vehicleKey, const QDate &date, const QTime &time,
                        std::optional<double> quantity, std::optional<double> amount)
{
    m_entries[keyOf(table, vehicleKey, date, quantity, amount)] << time;
}

QString StoredEntries::find(Table table, const QString &vehicleKey, const QDate &date, const QTime &time,
                            std::optional<double> quantity, std::optional<double> amount) const
{
    const auto it = m_entries.constFind(keyOf(table, vehicleKey, date, quantity, amount));
    if (it == m_entries.cend())
        return {};
    // An entry without a valid time, on either side, matches at any time of the day. Otherwise
    // 8:15:40 and 8:15:00 are equal, both being minute 495.
    for (const QTime &t : *it) {
        // minutes as statements give them; seconds are not always kept
        if (!t.isValid() || !time.isValid() || t.hour() * 60 + t.minute() == time.hour() * 60 + time.minute())
            return shownEntry(table, date, quantity, amount);
    }
    return {};
}

QList<PlannedRow> planImport(QList<Transaction> rows, const Matcher &matcher, const StoredEntries &stored)
{
    QList<PlannedRow> plan;
    plan.reserve(rows.size());
    for (Transaction &row : rows) {
        PlannedRow p;
        p.row = std::move(row);
        const Transaction &t = p.row;
        if (t.refusal.isEmpty()) {
            const Matcher::Result m = matcher.match(t);
            p.vehicle = m.vehicle;
            p.driverKey = m.driverKey;
            if (m.vehicle < 0) {
                p.reason = m.reason;
                // assignVehicle does not clear this mark and uses it to find the rows whose reason
                // has to be asked for again.
                p.needsChoice = true;
            }
        }
        plan << std::move(p);
    }
    planAll(plan, matcher, stored);
    return plan;
}

void assignVehicle(QList<PlannedRow> &plan, int row, int vehicle, const Matcher &matcher, const StoredEntries &stored)
{
    if (row < 0 || row >= plan.size())
        return;
    PlannedRow &p = plan[row];
    if (vehicle >= 0) {
        p.vehicle = vehicle;
        p.reason.clear();
    } else {
        // A negative vehicle takes the choice back and lets the matcher decide again.
        const Matcher::Result m = matcher.match(p.row);
        p.vehicle = m.vehicle;
        p.reason = m.reason;
    }
    // the other rows are planned again: a duplicate within the file may now be this row
    for (PlannedRow &q : plan)
        if (q.needsChoice && q.vehicle < 0 && q.row.refusal.isEmpty())
            q.reason = matcher.match(q.row).reason;
    planAll(plan, matcher, stored);
}

QString planLine(const PlannedRow &p, const Matcher &matcher)
{
    QStringList f;
    f << u"wiersz"_s << QString::number(p.row.number);
    f << (p.outcome == Outcome::Fill ? u"tankowanie"_s : p.outcome == Outcome::OtherCost ? u"inny koszt"_s : u"pominięty"_s);
    f << (p.vehicle >= 0 && p.outcome != Outcome::Skipped ? matcher.vehicles().at(p.vehicle).registration : QString());
    f << (p.row.date.isValid() ? p.row.date.toString(u"dd.MM.yyyy"_s) : QString());
    auto plain = [](double v) {
        // QString::number writes a point whatever the locale and no thousands marks, so a plain
        // swap is enough: 1234.5 gives "1234,50".
        QString s = QString::number(v, 'f', 2);
        s.replace(u'.', u',');
        return s;
    };
    f << (p.row.kind == Kind::Fuel && p.row.quantity ? plain(*p.row.quantity) : QString());
    f << (p.row.amount() ? plain(*p.row.amount()) : QString());
    QString reason = p.reason;
    // A semicolon or a line break in the reason would upset the line's eight fields.
    reason.replace(u';', u',').replace(u'\n', u' ');
    f << reason;
    return f.join(u';');
}

QString totalsLine(const QList<PlannedRow> &plan)
{
    int fills = 0, others = 0, skipped = 0;
    for (const PlannedRow &p : plan) {
        if (p.outcome == Outcome::Fill)
            ++fills;
        else if (p.outcome == Outcome::OtherCost)
            ++others;
        else
            ++skipped;
    }
    return u"razem;%1;%2;%3"_s.arg(fills).arg(others).arg(skipped);
}

} // namespace fuelimport
