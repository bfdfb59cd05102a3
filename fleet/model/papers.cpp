/*
 * Works out when the papers of the drivers and of the firm run out, and which vehicles used abroad
 * have no copy of the licence assigned. PaperDeadlines::read does the database work in order: the
 * drivers, then their documents and card downloads matched to them by key, then the firm's papers,
 * and last the vehicles, checked against the copies just found. The rule functions before it turn
 * an issue date, a typed validity and a birth date into a due date without touching the database.
 * The other methods of PaperDeadlines answer from the lists that read filled, so a later change in
 * the tables shows only after another read.
 */
#include "fleet/model/papers.h"

#include "data/error.h"
#include "data/query.h"
#include "data/rowstore.h"

#include <QSet>

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

QDate dateOf(const QVariant &value)
{
    // Cutting to ten characters lets a value with a time after the date parse; empty or malformed
    // text gives an invalid date.
    return QDate::fromString(value.toString().trimmed().left(10), Qt::ISODate);
}

QString folded(const QString &text)
{
    return text.trimmed().toCaseFolded();
}

// A prefix test on the folded text, so "WYPIS nr 3" counts as well as the offered "Wypis z
// licencji".
bool isCopy(const QString &kind)
{
    return folded(kind).startsWith(u"wypis"_s);
}

// Of the rows of one kind the one valid longest: `entries` keyed by the folded kind.
void keepLatest(QHash<QString, Deadline> &entries, const QString &kindKey, const Deadline &d)
{
    // On equal dates the entry met first stays.
    auto it = entries.find(kindKey);
    if (it == entries.end())
        entries.insert(kindKey, d);
    else if (d.date > it->date)
        *it = d;
}

// "YYYY-MM-DD" (anything after it ignored) as a Julian day; 0 when it is no valid date.
qint64 julianDay(std::string_view s)
{
    if (s.size() < 10 || s[4] != '-' || s[7] != '-')
        return 0;
    int parts[3] = {0, 0, 0};
    const std::size_t from[3] = {0, 5, 8}, count[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = from[p]; i < from[p] + count[p]; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return 0;
            parts[p] = parts[p] * 10 + (s[i] - '0');
        }
    // Digits in the right places are not enough: 2023-02-30 gets this far and is refused here. The
    // 0 for a failure cannot be mistaken for a result, as the Julian day of a four-digit year is
    // far above it.
    const QDate date(parts[0], parts[1], parts[2]);
    return date.isValid() ? date.toJulianDay() : 0;
}

// The maps can be searched with a string_view only because this hash and std::equal_to<> are both
// transparent; otherwise a lookup would have to build a std::string first.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

} // namespace

// Full years reached on `day`: born 2000-02-29, the age is 20 on 2021-02-28 and 21 a day later. An
// invalid date gives -1, which callers must expect.
int ageOn(const QDate &birth, const QDate &day)
{
    if (!birth.isValid() || !day.isValid())
        return -1;
    int age = day.year() - birth.year();
    if (day.month() < birth.month() || (day.month() == birth.month() && day.day() < birth.day()))
        --age;
    return age;
}

DocumentRule documentRule(const QString &kind)
{
    if (kinds::same(kind, QString::fromUtf16(kinds::Medical)) || kinds::same(kind, QString::fromUtf16(kinds::Psychological)))
        return DocumentRule::Examination;
    if (kinds::same(kind, QString::fromUtf16(kinds::Code95)) || kinds::same(kind, QString::fromUtf16(kinds::DriverCard)) ||
        kinds::same(kind, QString::fromUtf16(kinds::Adr)))
        return DocumentRule::FiveYears;
    return DocumentRule::AsTyped;
}

// Without a valid issue date no period can be counted, so the typed date is returned as it is,
// even when invalid. For an examination the period is an upper limit on the typed date; for the
// five-year kinds it only stands in for a typed date that is absent.
QDate dueByRule(DocumentRule rule, const QDate &issued, const QDate &validUntil, const QDate &birth)
{
    if (rule == DocumentRule::AsTyped || !issued.isValid())
        return validUntil;
    if (rule == DocumentRule::Examination) {
        // An examination of 2024-03-10 typed as valid until 2030-01-01 is due on 2029-03-10, or on
        // 2026-09-10 from ShorterPeriodAge up. The age is taken on the day of issue, not today; an
        // unknown birth date gives -1 and so the longer period.
        const QDate limit = ageOn(birth, issued) >= ShorterPeriodAge ? issued.addMonths(30) : issued.addYears(5);
        return validUntil.isValid() ? std::min(validUntil, limit) : limit;
    }
    return validUntil.isValid() ? validUntil : issued.addYears(5);
}

QDate documentDue(const QString &kind, const QDate &issued, const QDate &validUntil, const QDate &birth)
{
    return dueByRule(documentRule(kind), issued, validUntil, birth);
}

// The issue date starts the count only until a first download is known. Without a card the result
// is invalid, whatever downloads are recorded.
QDate cardDownloadDue(bool hasCard, const QDate &cardIssued, const QDate &lastDownload)
{
    if (!hasCard)
        return {};
    const QDate from = lastDownload.isValid() ? lastDownload : cardIssued;
    return from.isValid() ? from.addDays(CardDownloadDays) : QDate();
}

// Builds a complete new object. A file without `kierowcy` or `firma_dokumenty` skips that part,
// but where `kierowcy` exists its documents and downloads tables are queried without a check of
// their own.
PaperDeadlines PaperDeadlines::read(data::Connection *db)
{
    PaperDeadlines p;
    if (data::hasTable(db, QString::fromUtf16(DriversTable))) {
        std::string scratch;
        // the drivers by key, looked up by the bytes of a row without a copy
        std::unordered_map<std::string, int, KeyHash, std::equal_to<>> byKey;
        {
            data::Query q(db, u"select KLUCZ, NAZWISKOIMIE, DATAUR from kierowcy where KLUCZ is not null order by rowid"_s);
            while (q.next()) {
                Driver d;
                const std::string_view key = data::detail::cellText(q.cell(0), scratch);
                d.key = QString::fromUtf8(key.data(), qsizetype(key.size()));
                d.name = q.value(1).toString().trimmed();
                d.birth = dateOf(q.value(2));
                byKey.emplace(std::string(key), int(p.m_drivers.size()));
                p.m_index.insert(d.key, int(p.m_drivers.size()));
                p.m_drivers.append(d);
            }
        }
        // each spelling of a kind met is classified once: its kind (folded) and its rule
        struct Kind {
            QString text;
            DocumentRule rule;
            bool licence, card;
        };
        // Two maps lead to one index here: the raw bytes first, then the trimmed and folded text.
        // "Karta kierowcy" and " KARTA KIEROWCY " are two spellings of one kind, shown under
        // whichever text was met first.
        std::vector<Kind> kindList;
        std::unordered_map<std::string, int, KeyHash, std::equal_to<>> kindBySpelling;
        QHash<QString, int> kindByFolded;
        struct Entry {
            int kind;
            qint64 day;
        };
        // These vectors run parallel to m_drivers by position, so the drivers must all be loaded
        // before they are sized. In the dates 0 means none or unreadable; in the two validity
        // vectors -1 means that no such document has been met yet.
        std::vector<std::vector<Entry>> entries(std::size_t(p.m_drivers.size()));
        std::vector<qint64> cardIssued(entries.size(), 0), cardValid(entries.size(), -1), licenceValid(entries.size(), -1);
        std::vector<char> hasCard(entries.size(), 0);
        data::Query q(db, u"select KLUCZKIER, RODZAJ, KATEGORIE, NUMER, WYDANY, WAZNADO from kierowcy_dokumenty"_s);
        while (q.next()) {
            const auto it = byKey.find(data::detail::cellText(q.cell(0), scratch));
            if (it == byKey.end())
                continue;
            const int i = it->second;
            // The view may rest on `scratch`, so it has to be used up, and copied into the map,
            // before the calls below pass the same buffer again.
            const std::string_view spelling = data::detail::cellText(q.cell(1), scratch);
            auto known = kindBySpelling.find(spelling);
            if (known == kindBySpelling.end()) {
                const QString text = QString::fromUtf8(spelling.data(), qsizetype(spelling.size())).trimmed();
                const QString key = text.toCaseFolded();
                int kind = kindByFolded.value(key, -1);
                if (kind < 0) {
                    kind = int(kindList.size());
                    kindByFolded.insert(key, kind);
                    kindList.push_back({text, documentRule(text), kinds::same(text, QString::fromUtf16(kinds::DrivingLicence)),
                                        kinds::same(text, QString::fromUtf16(kinds::DriverCard))});
                }
                known = kindBySpelling.emplace(std::string(spelling), kind).first;
            }
            const Kind &kind = kindList[std::size_t(known->second)];
            const qint64 issued = julianDay(data::detail::cellText(q.cell(4), scratch));
            const qint64 valid = julianDay(data::detail::cellText(q.cell(5), scratch));
            Driver &driver = p.m_drivers[i];
            if (kind.card) {
                hasCard[std::size_t(i)] = 1;
                // The card valid longest supplies both the number and the issue date, which later
                // starts the download period. Starting from -1 lets a card with no readable date
                // (0) be taken too, until one with a date replaces it.
                if (cardValid[std::size_t(i)] < 0 || valid > cardValid[std::size_t(i)]) {
                    driver.card = q.value(3).toString().trimmed();
                    cardValid[std::size_t(i)] = valid;
                    cardIssued[std::size_t(i)] = issued;
                }
            }
            if (kind.licence && (licenceValid[std::size_t(i)] < 0 || valid > licenceValid[std::size_t(i)])) {
                driver.categories = q.value(2).toString().trimmed();
                licenceValid[std::size_t(i)] = valid;
            }
            if (kind.text.isEmpty())
                continue;
            qint64 due = valid;
            // With no issue date the typed one stands, so the conversion to QDate and back is made
            // just for rows whose rule can change the result.
            if (kind.rule != DocumentRule::AsTyped && issued != 0) {
                const QDate date = dueByRule(kind.rule, QDate::fromJulianDay(issued),
                                             valid ? QDate::fromJulianDay(valid) : QDate(), driver.birth);
                due = date.isValid() ? date.toJulianDay() : 0;
            }
            if (due == 0)
                continue;
            std::vector<Entry> &mine = entries[std::size_t(i)];
            // One entry per kind, compared by the due date after the rule: of two examinations due
            // 2026-05-01 and 2028-05-01 the second remains, so a renewed paper silences the old
            // one.
            auto same = std::find_if(mine.begin(), mine.end(), [&known](const Entry &e) { return e.kind == known->second; });
            if (same == mine.end())
                mine.push_back({known->second, due});
            else if (due > same->day)
                same->day = due;
        }
        // the card's downloads: the latest of each driver
        std::vector<qint64> lastDownload(entries.size(), 0);
        data::Query downloads(db, u"select KLUCZKIER, DATA from kierowcy_pobrania"_s);
        while (downloads.next()) {
            const auto it = byKey.find(data::detail::cellText(downloads.cell(0), scratch));
            // An unreadable date counts as 0 and so never displaces a real download.
            if (it != byKey.end())
                lastDownload[std::size_t(it->second)] = std::max(lastDownload[std::size_t(it->second)],
                                                                  julianDay(data::detail::cellText(downloads.cell(1), scratch)));
        }
        const QString downloadWhat = fleet::anyList(u"kierowcy_pobrania"_s).what;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Driver &driver = p.m_drivers[qsizetype(i)];
            // One Deadline is refilled and appended as a copy for each paper. For a driver,
            // vehicleKey and vehicle carry the driver's key and name. The page is switched for the
            // download, so that entry has to come after the documents.
            Deadline d;
            d.owner = Owner::Driver;
            d.vehicleKey = driver.key;
            d.vehicle = driver.name;
            d.insurance = false;
            d.page = DriverPageUprawnienia;
            for (const Entry &e : entries[i]) {
                d.what = kindList[std::size_t(e.kind)].text;
                d.date = QDate::fromJulianDay(e.day);
                driver.deadlines.append(d);
            }
            const QDate download = cardDownloadDue(hasCard[i] != 0,
                                                   cardIssued[i] ? QDate::fromJulianDay(cardIssued[i]) : QDate(),
                                                   lastDownload[i] ? QDate::fromJulianDay(lastDownload[i]) : QDate());
            if (download.isValid()) {
                d.what = downloadWhat;
                d.date = download;
                d.page = DriverPagePobrania;
                driver.deadlines.append(d);
            }
            // nearestOfDriver takes the first element and depends on this order.
            std::stable_sort(driver.deadlines.begin(), driver.deadlines.end(),
                             [](const Deadline &a, const Deadline &b) { return a.date < b.date; });
        }
    }

    // Declared outside the block because the vehicle check below needs it even without the firm's
    // table; it is then empty, and each vehicle marked as used abroad is reported.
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
            // A copy counts for a vehicle only if its key is still in `auta`. The validity date
            // plays no part in this test.
            if (copy && !vehicle.isEmpty() && registrations.contains(vehicle)) {
                withCopy.insert(vehicle);
                QString text = number.isEmpty() ? u"bez numeru"_s : u"nr "_s + number;
                if (valid.isValid())
                    text += u", ważny do "_s + valid.toString(u"dd.MM.yyyy"_s);
                // Several copies of one vehicle are joined into one text, such as "nr 12, ważny do
                // 01.03.2027; bez numeru".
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
            // Copies are told apart by number: "Wypis z licencji" 12 and 13 keep a deadline each,
            // while two rows of another kind collapse into the later one. Copies without a number
            // share one key.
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
            // Stands in for an empty registration; the outer trim removes the blank left over when
            // one of the two parts is empty.
            if (d.vehicle.isEmpty())
                d.vehicle = (q.value(2).toString().trimmed() + u' ' + q.value(3).toString().trimmed()).trimmed();
            d.what = u"brak wypisu z licencji"_s;
            d.insurance = false;
            // The date stays unset, so dueWithin and sortDeadlines have to look at this flag
            // before they compare dates.
            d.missing = true;
            d.page = 0; // "Ogólne"
            p.m_missingCopies.append(d);
        }
    } catch (const data::Error &) {
        // a register without the column has no vehicle marked as used abroad
    }
    return p;
}

// The pointer leads into this object's own list and must not outlive it; an unknown key gives
// nullptr.
const PaperDeadlines::Driver *PaperDeadlines::driver(const QString &key) const
{
    const auto it = m_index.constFind(key);
    return it == m_index.constEnd() ? nullptr : &m_drivers[*it];
}

// Joined group by group, not sorted as a whole; a caller wanting urgency order uses dueWithin or
// sortDeadlines.
QList<Deadline> PaperDeadlines::all() const
{
    QList<Deadline> list = m_missingCopies;
    for (const Driver &d : m_drivers)
        list << d.deadlines;
    list << m_firm;
    return list;
}

// The last day itself is included and there is no lower bound, so overdue papers are in the
// result. Negative `days` lifts the limit, and missing papers pass whatever the limit.
QList<Deadline> PaperDeadlines::dueWithin(const QDate &today, int days) const
{
    QList<Deadline> list;
    const QDate last = days < 0 ? QDate() : today.addDays(days);
    auto take = [&](const QList<Deadline> &from) {
        for (const Deadline &d : from)
            if (d.missing || !last.isValid() || d.date <= last)
                list << d;
    };
    take(m_missingCopies);
    for (const Driver &d : m_drivers)
        take(d.deadlines);
    take(m_firm);
    sortDeadlines(list, today);
    return list;
}

// May lie in the past, as overdue papers stay in the list. An unknown driver or one without
// deadlines gives a default Deadline.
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

// Overdue entries come first, then missing papers, then dates, then mileages: 20 May, 3 June, 400
// km left, 900 km left. Dates and kilometres are never compared with each other, which keeps the
// order consistent as std::stable_sort requires; ties keep their earlier order.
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

// For a driver's deadline `vehicle` holds the driver's name, so one field serves both other
// owners.
QString ownerText(const Deadline &deadline)
{
    return deadline.owner == Owner::Firm ? u"Firma"_s : deadline.vehicle;
}

} // namespace fleet
