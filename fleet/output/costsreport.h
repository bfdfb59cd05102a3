#pragma once

#include "fleet/model/costs.h"
#include "fleet/output/fleetoutput.h"

class QPainter;
class QRectF;

namespace fleet
{

// The cost table as put out: a row per vehicle and one of totals; its months; the consumption.
OutputList costsList(const CostTable &table);
OutputList monthCostsList(const CostTable &table);
OutputList consumptionList(const CostTable &table);
// The printed report: the three tables with their charts and the rules they follow.
Report costsReport(const CostTable &table, const QString &title, const QDate &today, const QString &edition);

// The charts of the costs: costs per month stacked by kind, or the consumption per month.
enum class ChartKind { MonthlyCosts, Consumption };
// Paints a chart into a rectangle (of the screen, or of a page of the report), in the
// painter's font and pen.
void paintCostChart(QPainter *p, const QRectF &rect, ChartKind kind, const CostTable &table);

} // namespace fleet
