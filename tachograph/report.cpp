/*
 * Turns one card file into `;`-separated lines and serves the command-line option that asks for
 * them. reportForArguments parses the arguments, reads and parses the file and hands the card to
 * reportLines, which analyses it and formats each part in a fixed order. The database is not
 * touched: everything comes from the file named.
 */
#include "tachograph/report.h"

#include "tachograph/abroad.h"
#include "tachograph/analysis.h"
#include "tachograph/cardfile.h"
#include "tachograph/files.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

QString date(QDate d)
{
    return d.toString(u"dd.MM.yyyy"_s);
}

// Both bounds belong to the range, and an invalid date sets none.
bool within(QDate d, QDate from, QDate to)
{
    return (!from.isValid() || d >= from) && (!to.isValid() || d <= to);
}

// Fields are texts of the card: a separator or line break in them would break the line.
QString field(QString s)
{
    return s.replace(u';', u',').replace(u'\n', u' ');
}

} // namespace

// The card's line and the closing line do not depend on the range, so both appear even when no day
// falls in it.
QStringList reportLines(const CardFile &card, QDate from, QDate to)
{
    QStringList lines;
    const CardIdentification &id = card.identification;
    lines << u"karta;%1;%2;%3"_s.arg(field(id.cardNumber), field(id.surname), field(id.firstNames));
    // the whole history is judged, so that a rule reaching back before `from` sees it
    const Analysis a = analyse(card.days);
    for (const DayTotals &t : a.days)
        if (within(t.day, from, to))
            lines << u"dzien;%1;%2;%3;%4;%5;%6"_s.arg(date(t.day), minutesText(t.driving), minutesText(t.work),
                                                       minutesText(t.availability), minutesText(t.rest),
                                                       minutesText(t.unknown));
    // timeAbroad is asked about the days in range only, but gets the card's crossings and places
    // whole, those before `from` too.
    QList<QDate> days;
    for (const DayTotals &t : a.days)
        if (within(t.day, from, to))
            days << t.day;
    for (const AbroadDay &d : timeAbroad(days, card.borderCrossings, card.places, Clock::Utc))
        lines << u"zagranica;%1;%2;%3"_s.arg(date(d.day), d.known() ? minutesText(d.minutes) : u"nieznany"_s,
                                             abroadSourceText(d.source));
    // A week goes by its Monday, so the lower bound moves back to the Monday of `from`: a range
    // beginning on Wednesday 12.06.2024 still lists the week of 10.06.2024. An invalid `from` is
    // passed on as it is and stays no bound.
    for (const WeekTotals &w : a.weeks)
        if (within(w.monday, from.isValid() ? mondayOf(from) : from, to))
            lines << u"tydzien;%1;%2;%3"_s.arg(date(w.monday), minutesText(w.driving), minutesText(w.fortnight));
    for (const Finding &f : a.findings)
        if (within(f.day, from, to))
            lines << u"naruszenie;%1;%2;%3;%4;%5;%6"_s.arg(date(f.day), ruleText(f.rule), minutesText(f.measured),
                                                            minutesText(f.allowed), seriousnessText(f.seriousness),
                                                            certaintyText(f.certain));
    lines << u"nieocenione;"_s + field(notJudgedText());
    return lines;
}

// Both pointers must be set, as they are written without a test. `text` is written on success
// only.
bool reportForArguments(const QStringList &arguments, QString *text, QString *error)
{
    QString path;
    QDate from, to;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == u"--from"_s || a == u"--to"_s) {
            // An option at the end of the list gets the same invalid date as a malformed value, so
            // one message serves both. When an option is repeated, the later date holds.
            const QDate d = i + 1 < arguments.size() ? QDate::fromString(arguments[i + 1], u"dd.MM.yyyy"_s) : QDate();
            if (!d.isValid()) {
                *error = u"Po %1 podaj datę w postaci dd.MM.yyyy."_s.arg(a);
                return false;
            }
            (a == u"--from"_s ? from : to) = d;
            // Steps over the date, which would otherwise be taken for the file's path.
            ++i;
        } else if (path.isEmpty() && !a.startsWith(u"--"_s)) {
            path = a;
        } else {
            *error = u"Nieznany argument: %1"_s.arg(a);
            // A second file name ends here too, as `path` is filled already.
            return false;
        }
    }
    if (path.isEmpty()) {
        *error = u"Użycie: tarvik --tachograph-report PLIK [--from dd.MM.yyyy] [--to dd.MM.yyyy]"_s;
        return false;
    }
    // The card's size limit applies whatever the file begins with.
    const std::optional<QByteArray> bytes = readTachographFile(path, true, error);
    if (!bytes)
        return false;
    const std::optional<CardFile> card = readCardFile(*bytes, QFileInfo(path).fileName(), error);
    if (!card)
        return false;
    *text = reportLines(*card, from, to).join(u'\n') + u'\n';
    return true;
}

} // namespace tachograph
