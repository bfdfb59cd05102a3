#pragma once

#include "fleet/output/costsreport.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QButtonGroup;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace data
{
class Connection;
}

namespace fleet
{

// A chart drawn on the widget: costs per month stacked by kind, or the consumption per month.
// What it shows is also the table beside it, which a screen reader reads.
class CostChart : public QWidget
{
    Q_OBJECT
public:
    enum Kind { MonthlyCosts, Consumption };
    CostChart(Kind kind, QWidget *parent = nullptr);
    void setTable(const CostTable &table);
    // Paints the chart into a rectangle (the screen, or a page of the report).
    static void paint(QPainter *p, const QRectF &rect, Kind kind, const CostTable &table);
    QSize sizeHint() const override { return {480, 240}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Kind m_kind;
    CostTable m_table;
};

// What the fleet (or one vehicle) costs in a chosen period: the period ("Miesiąc", "Kwartał",
// "Rok" or "Od – do" with the days), the table of vehicles and kinds, each chart beside its
// table, the rules the figures follow, and "Drukuj" and "CSV".
class CostsView : public QWidget
{
    Q_OBJECT
public:
    // `connection` the fleet file; `vehicleKey` empty for the whole fleet.
    CostsView(data::Connection *connection, const QString &vehicleKey = {}, QWidget *parent = nullptr);

    void setVehicle(const QString &key);
    void setEditionCaption(std::function<QString()> caption) { m_edition = std::move(caption); }
    // Reads the figures again.
    void refresh();
    const CostTable &table() const { return m_table; }

    enum Target { Preview, Printer, Pdf };
    void print(Target target);
    void exportCsv(int which); // 0: the table, 1: the months, 2: the consumption

protected:
    void showEvent(QShowEvent *event) override;

private:
    CostPeriod chosenPeriod() const;
    void periodKindChanged();
    void fill();
    QString title() const;

    data::Connection *m_connection;
    QString m_key;
    bool m_stale = true;
    std::function<QString()> m_edition;
    CostTable m_table;
    QButtonGroup *m_periodKind;
    QDateEdit *m_from;
    QDateEdit *m_to;
    QLabel *m_dash;
    QCheckBox *m_withdrawn;
    QLabel *m_periodText;
    QTabWidget *m_tabs;
    QTableWidget *m_grid;
    QTableWidget *m_monthGrid;
    QTableWidget *m_consumptionGrid;
    CostChart *m_monthChart;
    CostChart *m_consumptionChart;
    QPushButton *m_print;
    QPushButton *m_csv;
};

// The window of the whole fleet's costs, opened by "Koszty" on the fleet's ribbon page; read
// again each time it is shown.
class CostsWindow : public QDialog
{
    Q_OBJECT
public:
    CostsWindow(data::Connection *connection, QWidget *parent = nullptr);
    CostsView *view;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace fleet
