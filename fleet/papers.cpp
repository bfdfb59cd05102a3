/*
 * Works out when drivers' documents, driver card downloads and the firm's own papers fall due, and
 * serves the results as lists of Deadline. PaperDeadlines::read loads the database into memory:
 * the drivers with their deadlines in date order, the firm's deadlines, the copies held for
 * vehicles and the vehicles used abroad without one. The other PaperDeadlines methods answer from
 * that snapshot alone, so a change in the database shows only after another read. The date rules
 * stand apart in documentDue and cardDownloadDue, which need no database.
 */
#include "fleet/papers.h"

#include "data/error.h"
#include "data/query.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// Only the first ten characters are parsed, so "2025-03-01T08:30" still gives 1 March 2025. Null,
// empty or malformed values give an invalid date, which the callers take as "no date".
QDate dateOf(const QVariant &value)
{
    return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
}

QString folded(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

// Matches by prefix, so "Wypis z licencji" counts as well as "WYPIS". The literal must stay in
// lower case, as it is compared with folded text.
bool isCopy(const QString &kind)
{
    return folded(kind).startsWith(u"wypis"_s);
}

// Of the rows of one kind the one valid longest: `entries` keyed by the folded kind.
void keepLatest(QHash<QString, Deadline> &entries, const QString &kindKey, const Deadline &d)
{
    // A renewed document silences its predecessor: of 2025-03-01 and 2027-03-01 only the latter
    // stays. On equal dates the first one met is kept.
    auto it = entries.find(kindKey);
    if (it == entries.end())
        entries.insert(kindKey, d);
    else if (d.date > it->date)
        *it = d;
}

} // namespace

// Full years reached on the given day: for a birth on 2000-06-15, 2024-06-14 gives 24 - 1 = 23 and
// the next day 24. An unknown date gives -1, which a caller must tell from a real age.
int ageOn(const QDate &birth, const QDate &day)
{
    if (!birth.isValid() || !day.isValid())
        return -1;
    int age = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

QDate documentDue(const QString &kind, const QDate &issued, const QDate &validUntil, const QDate &birth)
{
    if (kinds::same(kind, QString::fromUtf16(kinds::Medical)) ||
        kinds::same(kind, QString::fromUtf16(kinds::Psychological))) {
        // With no issue date there is nothing to count the limit from, so the typed date stands,
        // even if it is invalid.
        if (!issued.isValid())
            return validUntil;
        // The age counts on the day of issue, not today, so the limit does not shift as the driver
        // grows older. Issued 2024-01-10, it ends on 2026-07-10 with the shorter period and on
        // 2029-01-10 with the longer.
        const QDate limit = ageOn(birth, issued) >= ShorterPeriodAge ? issued.addMonths(30) : issued.addYears(5);
        // A typed date can shorten the period but not extend it. The validity test must come
        // first: an invalid QDate sorts before every valid one and would win the minimum.
        return validUntil.isValid() ? std::min(validUntil, limit) : limit;
    }
    if (kinds::same(kind, QString::fromUtf16(kinds::Code95)) || kinds::same(kind, QString::fromUtf16(kinds::DriverCard)) ||
        kinds::same(kind, QString::fromUtf16(kinds::Adr))) {
        // Here the typed date wins, even one beyond five years; the five years only fill in for a
        // blank one.
        if (validUntil.isValid() || !issued.isValid())
            return validUntil;
        return issued.addYears(5);
    }
    return validUntil;
}

// Counts from the last download, or from the card's issue while there is none. With no card, or
// neither date known, the result is invalid and read adds no deadline.
QDate cardDownloadDue(bool hasCard, const QDate &cardIssued, const QDate &lastDownload)
{
    if (!hasCard)
        return {};
    const QDate from = lastDownload.isValid() ? lastDownload : cardIssued;
    return from.isValid() ? from.addDays(CardDownloadDays) : QDate();
}

PaperDeadlines PaperDeadlines::read(data::Connection *db)
{
    PaperDeadlines p;
    if (data::hasTable(db, QString::fromUtf16(DriversTable))) {
        {
            data::Query q(db, u"select KLUCZ, NAZWISKOIMIE, DATAUR from kierowcy where KLUCZ is not null order by rowid"_s);
            while (q.next()) {
                Driver d;
                d.key = q.value(0).toString();
                d.name = q.value(1).toString().trimmed();
                d.birth = dateOf(q.value(2));
                // The size before the append is the position the driver is about to get. The lists
                // below are indexed by the same position, so m_drivers must not be reordered in
                // this function.
                p.m_index.insert(d.key, int(p.m_drivers.size()));
                p.m_drivers.append(d);
            }
        }
        QList<QHash<QString, Deadline>> latest(p.m_drivers.size());
        QList<QDate> cardIssued(p.m_drivers.size());
        QList<QDate> cardValid(p.m_drivers.size());
        QList<QDate> licenceValid(p.m_drivers.size());
        QList<bool> hasCard(p.m_drivers.size(), false);
        data::Query q(db, u"select KLUCZKIER, RODZAJ, KATEGORIE, NUMER, WYDANY, WAZNADO from kierowcy_dokumenty"_s);
        while (q.next()) {
            const auto it = p.m_index.constFind(q.value(0).toString());
            if (it == p.m_index.constEnd())
                continue;
            Driver &driver = p.m_drivers[*it];
            const QString kind = q.value(1).toString().trimmed();
            const QDate issued = dateOf(q.value(4)), valid = dateOf(q.value(5));
            if (kinds::same(kind, QString::fromUtf16(kinds::DriverCard))) {
                hasCard[*it] = true;
                // Picks the card valid longest. While the kept card has no valid date any further
                // card row replaces it, afterwards only a later date does, or an undated row if
                // the kept number is blank. Undated, 2026-01-01, 2024-01-01 leaves the 2026 card.
                // Its issue date is kept along with it, for cardDownloadDue.
                if (!cardValid[*it].isValid() || valid > cardValid[*it] || (!valid.isValid() && driver.card.isEmpty())) {
                    driver.card = q.value(3).toString().trimmed();
                    cardValid[*it] = valid;
                    cardIssued[*it] = issued;
                }
            }
            // An undated licence only fills in empty categories. The first dated one then replaces
            // it, because any valid date is greater than the invalid one held at the start.
            if (kinds::same(kind, QString::fromUtf16(kinds::DrivingLicence)) &&
                (driver.categories.isEmpty() || valid > licenceValid[*it])) {
                driver.categories = q.value(2).toString().trimmed();
                licenceValid[*it] = valid;
            }
            if (kind.isEmpty())
                continue;
            const QDate due = documentDue(kind, issued, valid, driver.birth);
            if (!due.isValid())
                continue;
            Deadline d;
            d.owner = Owner::Driver;
            // For a driver's deadline the vehicle fields carry the driver's key and name;
            // ownerText relies on this.
            d.vehicleKey = driver.key;
            d.vehicle = driver.name;
            d.what = kind;
            d.date = due;
            d.insurance = false;
            d.page = DriverPageUprawnienia;
            // Rows compete by the date worked out in documentDue, not by the typed one, so a long
            // typed validity gives no advantage where a limit applies.
            keepLatest(latest[*it], folded(kind), d);
        }
        // the card's downloads: the latest of each driver
        QList<QDate> lastDownload(p.m_drivers.size());
        data::Query downloads(db, u"select KLUCZKIER, max(DATA) from kierowcy_pobrania group by KLUCZKIER"_s);
        while (downloads.next()) {
            const auto it = p.m_index.constFind(downloads.value(0).toString());
            if (it != p.m_index.constEnd())
                lastDownload[*it] = dateOf(downloads.value(1));
        }
        for (int i = 0; i < p.m_drivers.size(); ++i) {
            Driver &driver = p.m_drivers[i];
            for (const Deadline &d : std::as_const(latest[i]))
                driver.deadlines.append(d);
            const QDate download = cardDownloadDue(hasCard[i], cardIssued[i], lastDownload[i]);
            if (download.isValid()) {
                Deadline d;
                d.owner = Owner::Driver;
                d.vehicleKey = driver.key;
                d.vehicle = driver.name;
                d.what = fleet::anyList(u"kierowcy_pobrania"_s).what;
                d.date = download;
                d.insurance = false;
                d.page = DriverPagePobrania;
                driver.deadlines.append(d);
            }
            // Needed because the hash gives its values in no set order and the download comes
            // last. nearestOfDriver takes the first entry and so depends on this sort.
            std::stable_sort(driver.deadlines.begin(), driver.deadlines.end(),
                             [](const Deadline &a, const Deadline &b) { return a.date < b.date; });
        }
    }

    // Filled from the copies below and read by the query for vehicles used abroad. Without the
    // firma_dokumenty table it stays empty, and every vehicle so marked is listed as lacking a
    // copy.
    QSet<QString> withCopy;
    if (data::hasTable(db, u"firma_dokumenty"_s)) {
        // the registrations of the vehicles a copy is assigned to
        QHash<QString, QString> registrations;
        {
            data::Query q(db, u"select KLUCZ, NRREJ from auta where KLUCZ is not null"_s);
            while (q.next())
                registrations.insert(q.value(0).toString(), q.value(1).toString().trimmed());
        }
        QHash<QString, Deadline> latest;
        data::Query q(db, u"select RODZAJ, NUMER, POJAZD, WAZNADO from firma_dokumenty order by rowid"_s);
        while (q.next()) {
            const QString kind = q.value(0).toString().trimmed();
            const QString number = q.value(1).toString().trimmed();
            const QString vehicle = q.value(2).toString();
            const QDate valid = dateOf(q.value(3));
            const bool copy = isCopy(kind);
            // The date is not tested: an expired copy still counts as held, and its lapse shows as
            // a deadline of the firm. A key that matches no vehicle is ignored.
            if (copy && !vehicle.isEmpty() && registrations.contains(vehicle)) {
                withCopy.insert(vehicle);
                QString text = number.isEmpty() ? u"bez numeru"_s : u"nr "_s + number;
                if (valid.isValid())
                    text += u", ważny do "_s + valid.toString(u"dd.MM.yyyy"_s);
                const QString before = p.m_copies.value(vehicle);
                p.m_copies.insert(vehicle, before.isEmpty() ? text : before + u"; "_s + text);
            }
            if (kind.isEmpty() || !valid.isValid())
                continue;
            Deadline d;
            d.owner = Owner::Firm;
            d.vehicle = u"Firma"_s;
            d.what = copy && !number.isEmpty() ? kind + u" nr "_s + number : kind;
            if (copy && registrations.contains(vehicle) && !registrations.value(vehicle).isEmpty())
                d.what += u" ("_s + registrations.value(vehicle) + u')';
            d.date = valid;
            d.insurance = false;
            d.page = 0;
            // Copies are told apart by number, so "wypis|12" and "wypis|13" each keep a deadline,
            // while of any other kind only the one valid longest stays.
            keepLatest(latest, copy ? folded(kind) + u'|' + folded(number) : folded(kind), d);
        }
        for (const Deadline &d : std::as_const(latest))
            p.m_firm.append(d);
        std::stable_sort(p.m_firm.begin(), p.m_firm.end(), [](const Deadline &a, const Deadline &b) { return a.date < b.date; });
    }

    // the vehicles used abroad with no certified copy of the licence on board
    try {
        data::Query q(db, u"select KLUCZ, NRREJ, MARKA, TYP from auta where KLUCZ is not null and MIEDZYNARODOWY = 1"_s);
        while (q.next()) {
            const QString key = q.value(0).toString();
            if (withCopy.contains(key))
                continue;
            Deadline d;
            d.vehicleKey = key;
            d.vehicle = q.value(1).toString().trimmed();
            if (d.vehicle.isEmpty())
                d.vehicle = (q.value(2).toString().trimmed() + u' ' + q.value(3).toString().trimmed()).trimmed();
            d.what = u"brak wypisu z licencji"_s;
            d.insurance = false;
            // These entries have no date, so code handling a list must look at this flag before it
            // compares dates.
            d.missing = true;
            d.page = 0; // "Ogólne"
            p.m_missingCopies.append(d);
        }
    } catch (const data::Error &) {
        // a register without the column has no vehicle marked as used abroad
    }
    return p;
}

// The pointer leads into m_drivers, so it holds only while this object lives and is not assigned
// to. An unknown key gives null.
const PaperDeadlines::Driver *PaperDeadlines::driver(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_drivers[*it];
}

QList<Deadline> PaperDeadlines::all() const
{
    QList<Deadline> list = m_missingCopies;
    for (const Driver &d : m_drivers)
        list << d.deadlines;
    list << m_firm;
    return list;
}

// The last day is included: 30 days from 2025-03-01 reach 2025-03-31. There is no lower bound, so
// overdue entries are in the list too, and a negative number of days lifts the upper bound.
QList<Deadline> PaperDeadlines::dueWithin(const QDate &today, int days) const
{
    QList<Deadline> list;
    const QDate last = days < 0 ? QDate() : today.addDays(days);
    for (const Deadline &d : all())
        if (d.missing || !last.isValid() || d.date <= last)
            list << d;
    sortDeadlines(list, today);
    return list;
}

// The earliest date may already have passed. An unknown driver, or one without deadlines, gives a
// default Deadline.
Deadline PaperDeadlines::nearestOfDriver(const QString &key) const
{
    const Driver *d = driver(key);
    return d && !d->deadlines.isEmpty() ? d->deadlines.first() : Deadline{};
}

QList<Deadline> PaperDeadlines::ofDriver(const QString &key) const
{
    const Driver *d = driver(key);
    return d ? d->deadlines : QList<Deadline>{};
}

// Each test decides only when the ones before it tie: overdue first, then missing papers, then
// dates, then mileages by the kilometres left. Dates and kilometres have no common measure, so
// they are kept in separate groups. Entries equal in all of these keep the order they came in.
void sortDeadlines(QList<Deadline> &list, const QDate &today)
{
    std::stable_sort(list.begin(), list.end(), [&today](const Deadline &a, const Deadline &b) {
        const bool lateA = urgencyOf(a, today) == Urgency::Overdue, lateB = urgencyOf(b, today) == Urgency::Overdue;
        if (lateA != lateB)
            return lateA;
        if (a.missing != b.missing)
            return a.missing;
        if (a.mileage != b.mileage)
            return !a.mileage;
        return a.mileage ? a.kmLeft < b.kmLeft : a.date < b.date;
    });
}

QString ownerText(const Deadline &deadline)
{
    return deadline.owner == Owner::Firm ? u"Firma"_s : deadline.vehicle;
}

} // namespace fleet
