#pragma once

#include "fleet/output/report.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace tachograph
{
struct Analysis;
}

namespace fleet
{

// What a driver's card files tell of his driving and rest between two days (either may be
// invalid: no bound): the totals of each day and week and the infringements found, as a printed
// report and as a CSV file, with what the analysis does not judge said below.
Report tachographReport(const QString &driver, const tachograph::Analysis &analysis, const QDate &from,
                        const QDate &to);
// The same figures as rows of one shape: "Dzień" rows with the day's totals, "Tydzień" rows
// with the week's driving (the Monday's date), "Naruszenie" rows with the rule, the measured
// and allowed times, the seriousness and whether it is certain. Times as h:mm.
QByteArray tachographCsv(const tachograph::Analysis &analysis, const QDate &from, const QDate &to);

} // namespace fleet
