/*
 * Presents a finished tachograph analysis for one driver in two forms: a Report of three tables
 * and a closing text, which is laid out elsewhere, and one CSV table. Nothing is calculated again
 * here: both functions filter the analysis's findings, days and weeks by the same period and turn
 * the values into text. An invalid date at either end leaves the period open there. Weeks are
 * chosen by their Monday, so the start of the period is first moved back to the Monday of its
 * week.
 */
#include "fleet/output/tachographoutput.h"

#include "fleet/output/csv.h"
#include "tachograph/analysis.h"

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// Both ends belong to the period. An invalid bound does not limit, so with two invalid dates every
// day passes.
bool within(const QDate &day, const QDate &from, const QDate &to)
{
    return (!from.isValid() || day >= from) && (!to.isValid() || day <= to);
}

// Day and month have two digits, so the 7th of April begins "07.04."; an invalid date gives an
// empty text.
QString dayText(const QDate &day)
{
    return day.toString(u"dd.MM.yyyy"_s);
}

// Names just the bounds that are valid, matching what within() lets through.
QString periodText(const QDate &from, const QDate &to)
{
    if (from.isValid() && to.isValid())
        return u"od %1 do %2"_s.arg(dayText(from), dayText(to));
    if (from.isValid())
        return u"od %1"_s.arg(dayText(from));
    if (to.isValid())
        return u"do %1"_s.arg(dayText(to));
    return u"wszystkie dni z karty"_s;
}

} // namespace

Report tachographReport(const QString &driver, const tachograph::Analysis &analysis, const QDate &from,
                        const QDate &to)
{
    using namespace tachograph;
    // The edition and the date are not set here; they keep their defaults until the caller fills
    // them in.
    Report r;
    r.title = u"Czas pracy kierowcy %1"_s.arg(driver);
    r.subtitle = periodText(from, to);
    r.landscape = true;

    ReportBlock findings;
    findings.kind = ReportBlock::Table;
    findings.title = u"Naruszenia (rozporządzenie (WE) nr 561/2006)"_s;
    findings.table.headers = {u"Dzień"_s, u"Przepis"_s, u"Zmierzono"_s, u"Dopuszczalne"_s, u"Waga"_s, u"Pewność"_s};
    findings.table.rightAligned = {false, false, true, true, false, false};
    findings.table.emptyText = u"Nie znaleziono naruszeń w tym okresie."_s;
    for (const Finding &f : analysis.findings) {
        // Skips before both the row and its colours are added: the colours are matched to the rows
        // by number, so the two lists must grow together.
        if (!within(f.day, from, to))
            continue;
        findings.table.rows.append({dayText(f.day), ruleText(f.rule), minutesText(f.measured), minutesText(f.allowed),
                                    seriousnessText(f.seriousness), certaintyText(f.certain)});
        // Amber marks a finding that is not certain, red a certain one. The ink is repeated six
        // times, once for each column of this table.
        const QColor ink = !f.certain ? QColor(160, 100, 0) : QColor(180, 0, 0);
        findings.table.colors.append(QList<QColor>(6, ink));
    }
    r.blocks.append(findings);

    ReportBlock days;
    days.kind = ReportBlock::Table;
    days.title = u"Dni"_s;
    days.table.headers = {u"Dzień"_s, u"Jazda"_s, u"Praca"_s, u"Dyspozycyjność"_s, u"Odpoczynek"_s, u"Nieznane"_s};
    days.table.rightAligned = {false, true, true, true, true, true};
    days.table.emptyText = u"Karta nie zawiera dni z tego okresu."_s;
    for (const DayTotals &d : analysis.days)
        if (within(d.day, from, to))
            days.table.rows.append({dayText(d.day), minutesText(d.driving), minutesText(d.work),
                                    minutesText(d.availability), minutesText(d.rest), minutesText(d.unknown)});
    r.blocks.append(days);

    ReportBlock weeks;
    weeks.kind = ReportBlock::Table;
    weeks.title = u"Tygodnie"_s;
    weeks.table.headers = {u"Od poniedziałku"_s, u"Jazda w tygodniu"_s, u"Jazda w dwóch tygodniach"_s};
    weeks.table.rightAligned = {false, true, true};
    weeks.table.emptyText = u"Brak tygodni w tym okresie."_s;
    // With a period from Wednesday, the week's Monday lies before it and a plain comparison would
    // drop the week; moved back to Monday, the bound lets it in. The totals remain those of the
    // whole week, also for days outside the period. An invalid `from` is passed on as it is and
    // stays an open bound.
    for (const WeekTotals &w : analysis.weeks)
        if (within(w.monday, from.isValid() ? mondayOf(from) : from, to))
            weeks.table.rows.append({dayText(w.monday), minutesText(w.driving), minutesText(w.fortnight)});
    r.blocks.append(weeks);

    ReportBlock note;
    // Added whatever the period holds, so the limits of the analysis are stated even when no
    // finding is listed.
    note.kind = ReportBlock::Text;
    note.title = u"Czego analiza nie ocenia"_s;
    note.text = notJudgedText();
    r.blocks.append(note);
    return r;
}

// Days, weeks and findings share one table of 12 columns, and the first column tells which kind a
// row is. The driving column holds both daily and weekly times, so a sum over it has to pick one
// kind first.
QByteArray tachographCsv(const tachograph::Analysis &analysis, const QDate &from, const QDate &to)
{
    using namespace tachograph;
    CsvWriter csv;
    for (const QString &title : {u"Rodzaj"_s, u"Data"_s, u"Jazda"_s, u"Praca"_s, u"Dyspozycyjność"_s, u"Odpoczynek"_s,
                                 u"Nieznane"_s, u"Przepis"_s, u"Zmierzono"_s, u"Dopuszczalne"_s, u"Waga"_s,
                                 u"Pewność"_s})
        csv.addText(title);
    csv.endRow();
    // The fields go by position, so each caller passes 12, with {} for columns its kind does not
    // use: a day fills the first 7, a week the first 3, a finding the first 2 and the last 5.
    auto row = [&csv](const QStringList &fields) {
        for (const QString &f : fields)
            csv.addText(f);
        csv.endRow();
    };
    for (const DayTotals &d : analysis.days)
        if (within(d.day, from, to))
            row({u"Dzień"_s, dayText(d.day), minutesText(d.driving), minutesText(d.work), minutesText(d.availability),
                 minutesText(d.rest), minutesText(d.unknown), {}, {}, {}, {}, {}});
    // Same choice of weeks as in the report; the two-week driving time has no column here.
    for (const WeekTotals &w : analysis.weeks)
        if (within(w.monday, from.isValid() ? mondayOf(from) : from, to))
            row({u"Tydzień"_s, dayText(w.monday), minutesText(w.driving), {}, {}, {}, {}, {}, {}, {}, {}, {}});
    for (const Finding &f : analysis.findings)
        if (within(f.day, from, to))
            row({u"Naruszenie"_s, dayText(f.day), {}, {}, {}, {}, {}, ruleText(f.rule), minutesText(f.measured),
                 minutesText(f.allowed), seriousnessText(f.seriousness), certaintyText(f.certain)});
    return csv.bytes();
}

} // namespace fleet
