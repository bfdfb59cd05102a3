/*
 * Turns a finished cost table into lists, a printed report and charts; the sums themselves come
 * from the table. costsReport builds the three lists, wraps each as a table block and puts a chart
 * before the second and the third. Its chart blocks call paintCostChart later with their own copy
 * of the data. Columns, amounts and chart colours all follow the order of CostKind, so these must
 * change together.
 */
#include "fleet/output/costsreport.h"

#include "fleet/model/values.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

QString monthText(const QDate &month)
{
    return month.toString(u"MM.yyyy"_s);
}

// The colour of each kind in the charts, told apart also in grey print.
QColor kindColor(int kind)
{
    // Indexed by the kind's number: a kind added without a colour here would get an invalid one.
    static const QColor colors[CostKindCount] = {QColor(0x1f, 0x5f, 0xa8), QColor(0xe0, 0x8a, 0x1e),
                                                 QColor(0x3a, 0x9a, 0x4a), QColor(0xc0, 0x39, 0x2b),
                                                 QColor(0x8e, 0x8e, 0x8e)};
    return colors[kind];
}

QVariant kmValue(const std::optional<qint64> &km)
{
    // An unknown value becomes an empty cell, so it is not mistaken for a real zero.
    return km ? QVariant(*km) : QVariant();
}

QVariant realValue(const std::optional<double> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// A round step for an axis reaching `top`.
double axisStep(double top)
{
    // The logarithm below needs a positive number; a chart with nothing in it gets a step of 1.
    if (top <= 0)
        return 1;
    // Aims at about four steps and rounds up to 1, 2, 2.5, 5 or 10 times a power of ten. For 930
    // the raw step is 232.5 and the magnitude 100, so the step is 250.
    const double raw = top / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= m * magnitude)
            return m * magnitude;
    return 10 * magnitude;
}

} // namespace

OutputList costsList(const CostTable &table)
{
    OutputList l;
    l.title = u"Koszty pojazdów"_s;
    l.fileStem = u"Koszty"_s;
    l.columns << OutputColumn{u"Nr rejestracyjny"_s} << OutputColumn{u"Pojazd"_s};
    for (int k = 0; k < CostKindCount; ++k)
        l.columns << OutputColumn{costKindTitle(CostKind(k)), 2, true};
    l.columns << OutputColumn{u"Razem"_s, 2, true} << OutputColumn{u"Kilometry"_s, 0, true}
              << OutputColumn{u"Koszt na km"_s, 2, true};
    // Adds one row, its values in the order of the columns above. The cost per kilometre is passed
    // in because the totals row takes it from the table and not from its own perKm.
    auto add = [&](const VehicleCosts &v, const QString &registration, const std::optional<double> &perKm) {
        QVariantList row{registration, v.name};
        for (double a : v.amounts)
            row << a;
        row << v.total() << kmValue(v.km) << realValue(perKm);
        l.rows << row;
        QList<QColor> colors;
        // One colour per cell: grey for the whole row of a withdrawn vehicle, otherwise dark red
        // for negative amounts. The limit of -0.005 leaves out rounding remains: -0.004 shows as
        // zero at two decimals and is not marked. An invalid colour means no special one.
        for (int c = 0; c < row.size(); ++c)
            colors << (v.withdrawn ? QColor(Qt::gray) : (row[c].typeId() == QMetaType::Double && row[c].toDouble() < -0.005 ? QColor(Qt::darkRed) : QColor()));
        l.colors << colors;
    };
    for (const VehicleCosts &v : table.vehicles)
        add(v, v.withdrawn ? v.registration + u" (wycofany)"_s : v.registration, v.perKm());
    add(table.totals, u"Razem"_s, table.totalPerKm());
    l.note = premiumRuleText() + u'\n' + kilometresRuleText();
    return l;
}

OutputList monthCostsList(const CostTable &table)
{
    OutputList l;
    l.title = u"Koszty w miesiącach"_s;
    l.fileStem = u"Koszty w miesiącach"_s;
    l.columns << OutputColumn{u"Miesiąc"_s};
    for (int k = 0; k < CostKindCount; ++k)
        l.columns << OutputColumn{costKindTitle(CostKind(k)), 2, true};
    l.columns << OutputColumn{u"Razem"_s, 2, true};
    for (const MonthCosts &m : table.months) {
        QVariantList row{monthText(m.month)};
        for (double a : m.amounts)
            row << a;
        row << m.total();
        l.rows << row;
    }
    return l;
}

OutputList consumptionList(const CostTable &table)
{
    OutputList l;
    l.title = u"Spalanie w miesiącach"_s;
    l.fileStem = u"Spalanie w miesiącach"_s;
    l.columns << OutputColumn{u"Miesiąc"_s} << OutputColumn{u"Litry"_s, 2, true}
              << OutputColumn{u"Kilometry"_s, 0, true} << OutputColumn{u"l/100 km"_s, 2, true};
    // Without measured kilometres the litres are left blank too, as the two belong to the same
    // stretch of driving.
    for (const MonthCosts &m : table.months)
        l.rows << QVariantList{monthText(m.month), m.km > 0 ? QVariant(m.litres) : QVariant(),
                               m.km > 0 ? QVariant(m.km) : QVariant(), realValue(m.litresPer100())};
    l.note = u"Spalanie: litry tankowań po pierwszym tankowaniu pojazdu w miesiącu, na kilometry od "
             u"niego do ostatniego tankowania w miesiącu."_s;
    return l;
}

Report costsReport(const CostTable &table, const QString &title, const QDate &today, const QString &edition)
{
    Report r;
    r.edition = edition;
    r.date = today;
    r.title = title;
    r.subtitle = u"Okres: "_s + table.period.text();
    r.landscape = true;
    const auto chart = [&](ChartKind kind, const QString &title) {
        ReportBlock b;
        b.kind = ReportBlock::Picture;
        b.title = title;
        // The table is captured by value because the picture is painted after this function has
        // returned.
        b.picture = [kind, table](QPainter *p, const QRectF &rect) { paintCostChart(p, rect, kind, table); };
        r.blocks << b;
    };
    int n = 0;
    // The order matters: n counts the lists, and the charts are chosen by it so that each stands
    // just before the table it illustrates.
    for (const OutputList &l : {costsList(table), monthCostsList(table), consumptionList(table)}) {
        if (n == 1)
            chart(ChartKind::MonthlyCosts, u"Koszty w miesiącach według rodzajów"_s);
        else if (n == 2)
            chart(ChartKind::Consumption, u"Spalanie w miesiącach (l/100 km)"_s);
        ++n;
        ReportBlock b;
        b.kind = ReportBlock::Table;
        b.title = l.title;
        b.table = tableOf(l, u"Brak pojazdów."_s);
        b.table.note = l.note;
        r.blocks << b;
    }
    return r;
}

void paintCostChart(QPainter *p, const QRectF &rect, ChartKind kind, const CostTable &table)
{
    const int months = int(table.months.size());
    const QFontMetricsF fm(p->font());
    const double line = fm.height();
    // the legend along the top
    double x = rect.left();
    if (kind == ChartKind::MonthlyCosts) {
        for (int k = 0; k < CostKindCount; ++k) {
            const QString t = costKindTitle(CostKind(k));
            p->fillRect(QRectF(x, rect.top() + 2, line - 4, line - 4), kindColor(k));
            p->drawText(QPointF(x + line, rect.top() + fm.ascent()), t);
            x += line + fm.horizontalAdvance(t) + line;
        }
    } else {
        p->drawText(QPointF(x, rect.top() + fm.ascent()), u"l/100 km"_s);
    }
    // With no months only the legend is drawn; the slot width below divides by their number.
    if (months == 0)
        return;
    // the values and the axis
    double top = 0, bottom = 0;
    for (const MonthCosts &m : table.months) {
        if (kind == ChartKind::MonthlyCosts) {
            // Positive and negative amounts are summed apart, as they are stacked apart: 300, -50
            // and 200 reach up to 500 and down to -50, not to a net 450.
            double up = 0, down = 0;
            for (double a : m.amounts)
                (a >= 0 ? up : down) += a;
            top = std::max(top, up);
            bottom = std::min(bottom, down);
        } else if (const auto v = m.litresPer100()) {
            top = std::max(top, *v);
        }
    }
    // The larger side sets the step, and both ends are then rounded outwards to whole steps. With
    // 930 above and -50 below the step is 250 and the axis runs from -250 to 1000.
    const double step = axisStep(std::max(top, -bottom));
    top = std::ceil(top / step) * step;
    bottom = std::floor(bottom / step) * step;
    // When every value is zero the axis still needs a height, as yOf divides by it.
    if (top - bottom <= 0)
        top = step;
    double labelWidth = 0;
    // Half a step of slack keeps the top line from being lost to rounding errors in the repeated
    // addition. The labels are measured first because the widest one sets where the plot begins.
    for (double v = bottom; v <= top + step / 2; v += step)
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(polishNumber(v, 0)));
    // One and a half text lines are kept free above for the legend and as much below for the
    // months.
    const QRectF plot(rect.left() + labelWidth + 6, rect.top() + line * 1.5, rect.width() - labelWidth - 8,
                      rect.height() - line * 3);
    if (plot.width() <= 0 || plot.height() <= 0)
        return;
    // Screen coordinates grow downwards, so the value is subtracted from the plot's lower edge.
    auto yOf = [&](double v) { return plot.bottom() - (v - bottom) / (top - bottom) * plot.height(); };
    // Kept because the grid lines change the pen while the labels need the caller's.
    const QPen text = p->pen();
    for (double v = bottom; v <= top + step / 2; v += step) {
        p->setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0));
        p->drawLine(QPointF(plot.left(), yOf(v)), QPointF(plot.right(), yOf(v)));
        p->setPen(text);
        const QString t = polishNumber(v, 0);
        p->drawText(QPointF(plot.left() - 4 - fm.horizontalAdvance(t), yOf(v) + fm.ascent() / 2 - 1), t);
    }
    const double slot = plot.width() / months;
    const double bar = std::max(2.0, slot * 0.6);
    // a month's label under every bar where there is room, else under some
    const int labelEvery = std::max(1, int(std::ceil(fm.horizontalAdvance(u"00.0000 "_s) / slot)));
    for (int i = 0; i < months; ++i) {
        const MonthCosts &m = table.months[i];
        const double left = plot.left() + slot * i + (slot - bar) / 2;
        if (kind == ChartKind::MonthlyCosts) {
            double up = 0, down = 0;
            for (int k = 0; k < CostKindCount; ++k) {
                const double a = m.amounts[std::size_t(k)];
                if (a == 0)
                    continue;
                // The reference picks which stack this amount extends, and base is the edge
                // reached so far. For 300, -50 and 200 the bars cover 0 to 300, 0 to -50 and 300
                // to 500.
                double &base = a > 0 ? up : down;
                const QRectF r(QPointF(left, yOf(base + a)), QPointF(left + bar, yOf(base)));
                // A negative amount gives a rectangle with its corners upside down, which
                // normalized puts right.
                p->fillRect(r.normalized(), kindColor(k));
                base += a;
            }
        } else if (const auto v = m.litresPer100()) {
            p->fillRect(QRectF(QPointF(left, yOf(*v)), QPointF(left + bar, yOf(0))).normalized(), kindColor(0));
        }
        // If a label needs 50 units and a slot has 20, every third month is labelled: 0, 3, 6 and
        // so on.
        if (i % labelEvery == 0) {
            const QString t = monthText(m.month);
            p->drawText(QPointF(plot.left() + slot * i + (slot - fm.horizontalAdvance(t)) / 2,
                                plot.bottom() + fm.ascent() + 2),
                        t);
        }
    }
    // The zero line comes last so that the bars do not cover it, and the caller's pen is left in
    // place.
    p->setPen(text);
    p->drawLine(QPointF(plot.left(), yOf(0)), QPointF(plot.right(), yOf(0)));
}

} // namespace fleet
