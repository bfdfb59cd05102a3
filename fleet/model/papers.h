#pragma once

#include "fleet/model/deadlines.h"
#include "fleet/model/lists.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace data
{
class Connection;
}

namespace fleet
{

// The pages of the driver dialog, in their order.
enum DriverPage { DriverPageDane, DriverPageUprawnienia, DriverPagePobrania, DriverPageTachograf };

// How many days may pass between two downloads of a driver card, of a vehicle's tachograph.
inline constexpr int CardDownloadDays = 28;
inline constexpr int TachographDownloadDays = 90;
// The age from which the medical and psychological certificates are repeated every 30 months
// instead of every 5 years.
inline constexpr int ShorterPeriodAge = 60;

// The last day a driver's document is good for: the date it is valid until, as typed; for the
// medical and psychological certificates no later than 5 years after it was issued (30 months
// when the driver was 60 or older on that day); for the code 95, the driver card and the ADR
// certificate 5 years after issue when no date is typed. Invalid when nothing says.
QDate documentDue(const QString &kind, const QDate &issued, const QDate &validUntil, const QDate &birth);
// The same in two steps: which rule a kind follows, and the day by that rule.
enum class DocumentRule { AsTyped, Examination, FiveYears };
DocumentRule documentRule(const QString &kind);
QDate dueByRule(DocumentRule rule, const QDate &issued, const QDate &validUntil, const QDate &birth);
// The driver's age in whole years on a day.
int ageOn(const QDate &birth, const QDate &day);
// The day a driver card is next to be downloaded: 28 days after the last download, or after
// the card was issued when it never was; invalid without a card.
QDate cardDownloadDue(bool hasCard, const QDate &cardIssued, const QDate &lastDownload);

// The deadlines of the drivers and of the firm's papers, and of the vehicles used abroad that
// have no certified copy of the licence assigned ("brak wypisu z licencji"), read from the
// fleet file at once. Of the documents of one kind of one driver (or of the firm) only the one
// valid longest counts, as with the vehicles; kinds are compared without regard to letters and
// blanks. Certified copies are told apart by their number. Independent of the day. GUI thread
// only.
class PaperDeadlines
{
public:
    // Raises data::Error with SQLite's message; a file without the drivers' tables has none.
    static PaperDeadlines read(data::Connection *db);

    struct Driver {
        QString key;
        QString name;
        QDate birth;
        QString categories; // of the driving licence valid longest
        QString card;       // the number of the driver card valid longest
        QList<Deadline> deadlines;
    };
    const Driver *driver(const QString &key) const;
    const QList<Driver> &drivers() const { return m_drivers; }
    // Every current deadline of the drivers, the firm and the vehicles without a copy.
    QList<Deadline> all() const;
    // Those overdue on `today` or due within `days` days after it (days < 0: all of them).
    QList<Deadline> dueWithin(const QDate &today, int days) const;
    // A driver's earliest deadline; empty `what` when there is none.
    Deadline nearestOfDriver(const QString &key) const;
    QList<Deadline> ofDriver(const QString &key) const;
    QList<Deadline> firm() const { return m_firm; }
    // The certified copy assigned to a vehicle ("nr 000123, ważny do 31.12.2030"); empty when none.
    QString copyOf(const QString &vehicleKey) const { return m_copies.value(vehicleKey); }

private:
    QList<Driver> m_drivers;
    QHash<QString, int> m_index;
    QList<Deadline> m_firm;
    QList<Deadline> m_missingCopies;
    QHash<QString, QString> m_copies;
};

// Deadlines in the order the bar and the lists show them: overdue (missing things first) before
// the others, each group earliest first, services by mileage after the dates.
void sortDeadlines(QList<Deadline> &list, const QDate &today);
// Whose the deadline is, as the user knows it: the registration, the driver's name, "Firma".
QString ownerText(const Deadline &deadline);

} // namespace fleet
