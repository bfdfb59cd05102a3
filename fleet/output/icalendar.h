#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace fleet
{

struct Deadline;
class Fleet;

// One all-day event of a calendar file.
struct CalendarEvent {
    QString uid; // the same obligation keeps it in every file, so a calendar updates its event
    QDate date;
    QString summary;
    QString description;
};

// The events as an iCalendar file (RFC 5545): UTF-8, CR LF line ends, lines folded at 75
// octets without cutting a character, text escaped; each event all day long with reminders
// 14 days and 1 day before it, stamped with `stamp`.
QByteArray iCalendarOf(const QList<CalendarEvent> &events, const QDateTime &stamp);

// A text value as iCalendar writes it: "\", ";" and "," escaped, line breaks as "\n".
QString iCalendarText(const QString &text);
// A content line folded: at most 75 octets a line, the next ones starting with a blank, never
// inside a UTF-8 sequence; each line ends with CR LF.
QByteArray foldedLine(const QByteArray &line);

// The UID of an obligation: made from whose it is (the kind of owner and the owner's key) and
// which obligation (the list it is kept on and its kind, letters and blanks not counting), so
// neither the order of the rows nor the moment of the export changes it.
QString obligationUid(const QString &ownerKind, const QString &ownerKey, const QString &list, const QString &kind);

// The deadlines with a day as events (a service by mileage counts when its day is estimated);
// the summary says what is due and whose it is.
QList<CalendarEvent> calendarEvents(const QList<Deadline> &deadlines);

// Every current deadline of the vehicles, the drivers and the firm, however far: what the
// calendar gets.
QList<Deadline> allDeadlines(const Fleet &fleet);

} // namespace fleet
