/*
 * Writes fleet deadlines as an iCalendar file of all-day events with reminders. calendarEvents
 * picks the deadlines that have a day and words them, and iCalendarOf puts the events out line by
 * line. Free text is escaped by iCalendarText before foldedLine cuts the line, so the length is
 * measured on the final UTF-8 bytes. The identifiers from obligationUid leave the date out, so an
 * obligation keeps its identifier when its date moves.
 */
#include "fleet/output/icalendar.h"

#include "fleet/model/deadlines.h"
#include "fleet/model/fleet.h"
#include "fleet/model/papers.h"
#include "platform/clock.h"

#include <QCryptographicHash>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

constexpr int LineOctets = 75;

QByteArray dateValue(const QDate &day)
{
    return day.toString(u"yyyyMMdd"_s).toLatin1();
}

} // namespace

QString iCalendarText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' || c == u';' || c == u',') {
            out += u'\\';
            out += c;
        } else if (c == u'\r') {
            // CR LF is one line break, so its LF is skipped; otherwise the pair would be written
            // as two breaks.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            out += u"\\n"_s;
        } else if (c == u'\n') {
            out += u"\\n"_s;
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray foldedLine(const QByteArray &line)
{
    QByteArray out;
    qsizetype start = 0;
    int room = LineOctets;
    while (line.size() - start > room) {
        // A line of 80 ASCII characters is cut into 75 and 5, the second part after CR LF and a
        // blank. Where a two-byte character would straddle the limit, the cut moves back to 74
        // bytes and the character goes whole to the next line.
        qsizetype end = start + room;
        // back off the continuation octets of a character cut in two
        while (end > start && (uchar(line[end]) & 0xC0) == 0x80)
            --end;
        out += line.mid(start, end - start);
        out += "\r\n ";
        start = end;
        room = LineOctets - 1; // the blank that starts the continuation counts
    }
    out += line.mid(start);
    out += "\r\n";
    return out;
}

QByteArray iCalendarOf(const QList<CalendarEvent> &events, const QDateTime &stamp)
{
    QByteArray out;
    auto line = [&out](const QString &text) { out += foldedLine(text.toUtf8()); };
    line(u"BEGIN:VCALENDAR"_s);
    line(u"VERSION:2.0"_s);
    line(u"PRODID:-//TARVIK//Terminy floty//PL"_s);
    line(u"CALSCALE:GREGORIAN"_s);
    const QString stamped = stamp.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    for (const CalendarEvent &e : events) {
        line(u"BEGIN:VEVENT"_s);
        line(u"UID:"_s + e.uid);
        line(u"DTSTAMP:"_s + stamped);
        line(u"DTSTART;VALUE=DATE:"_s + QString::fromLatin1(dateValue(e.date)));
        // DTEND is the first day no longer covered, so an event on 14 April 2026 ends on 20260415.
        line(u"DTEND;VALUE=DATE:"_s + QString::fromLatin1(dateValue(e.date.addDays(1))));
        line(u"SUMMARY:"_s + iCalendarText(e.summary));
        if (!e.description.isEmpty())
            line(u"DESCRIPTION:"_s + iCalendarText(e.description));
        line(u"TRANSP:TRANSPARENT"_s);
        // Two reminders for each event, fourteen days and one day before its start.
        for (const QString &before : {u"-P14D"_s, u"-P1D"_s}) {
            line(u"BEGIN:VALARM"_s);
            line(u"ACTION:DISPLAY"_s);
            line(u"DESCRIPTION:"_s + iCalendarText(e.summary));
            line(u"TRIGGER:"_s + before);
            line(u"END:VALARM"_s);
        }
        line(u"END:VEVENT"_s);
    }
    line(u"END:VCALENDAR"_s);
    return out;
}

QString obligationUid(const QString &ownerKind, const QString &ownerKey, const QString &list, const QString &kind)
{
    // The separator keeps neighbouring parts apart, so "ab" with "c" differs from "a" with "bc".
    // The kind is trimmed and case-folded, so "OC" and " oc" give the same identifier. A change to
    // any part, or to their order, gives the obligation a new identifier, and calendars that
    // already hold it would take it for another event.
    const QString identity = QStringList{ownerKind, ownerKey.trimmed(), list, kind.trimmed().toCaseFolded()}.join(u'\x1f');
    const QByteArray hash = QCryptographicHash::hash(identity.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QString::fromLatin1(hash) + u"@termin.tarvik"_s;
}

QList<CalendarEvent> calendarEvents(const QList<Deadline> &deadlines)
{
    QList<CalendarEvent> events;
    for (const Deadline &d : deadlines) {
        // A service due by mileage has no fixed date, so its estimated day is used; without a
        // valid estimate it is left out.
        const QDate day = d.mileage ? d.estimate : d.date;
        // something missing (no certified copy in a vehicle) has no day
        if (!day.isValid() || d.missing)
            continue;
        CalendarEvent e;
        QString ownerKind, list, whoseLabel;
        switch (d.owner) {
        case Owner::Vehicle:
            // The owner kinds and list names here go into the identifier and must stay as they
            // are; whoseLabel is only shown to the reader and may be reworded.
            ownerKind = u"pojazd"_s;
            list = d.mileage ? u"serwis"_s : d.insurance ? u"ubezpieczenia"_s : u"eksploatacja"_s;
            whoseLabel = u"Pojazd"_s;
            break;
        case Owner::Driver:
            ownerKind = u"kierowca"_s;
            list = u"kierowca"_s;
            whoseLabel = u"Kierowca"_s;
            break;
        case Owner::Firm:
            ownerKind = u"firma"_s;
            list = u"firma"_s;
            whoseLabel = u"Firma"_s;
            break;
        }
        e.uid = obligationUid(ownerKind, d.vehicleKey, list, d.what);
        e.date = day;
        QString whose = ownerText(d).trimmed();
        if (whose.isEmpty())
            whose = d.owner == Owner::Vehicle ? u"pojazd bez numeru"_s : u"?"_s;
        e.summary = u"%1 – %2"_s.arg(d.what, whose);
        // For mileage the text of whenText stands alone; a dated deadline gets the word "termin"
        // before it. Deadlines of the firm have no line naming the owner.
        const QString when = d.mileage ? whenText(d) : u"termin %1"_s.arg(whenText(d));
        e.description = d.owner == Owner::Firm ? u"%1: %2"_s.arg(d.what, when)
                                               : u"%1: %2\n%3: %4"_s.arg(d.what, when, whoseLabel, whose);
        events << e;
    }
    return events;
}

QList<Deadline> allDeadlines(const Fleet &fleet)
{
    return fleet.dueWithin(platform::today(), -1);
}
} // namespace fleet
