/*
 * Shows the costs of one vehicle, or of the whole fleet when the key is empty, over a chosen
 * period as grids and charts, with printing and CSV export. The period controls lead to
 * CostsView::refresh, which reads one CostTable, and fill spreads it over the widgets. Printing
 * and export use that same table without reading again, so they match the screen. While the view
 * is hidden, a new vehicle only sets m_stale, and the reading waits for showEvent. CostsWindow
 * wraps the fleet-wide view in a dialog.
 */
#include "fleet/ui/costsview.h"

#include "data/error.h"
#include "platform/clock.h"
#include "platform/filewrite.h"
#include "platform/messages.h"
#include "platform/printing.h"
#include "platform/savename.h"

#include <QCheckBox>
#include <QButtonGroup>
#include <QDateEdit>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

void fillGrid(QTableWidget *grid, const OutputList &list)
{
    // Clearing removes the cells and headers but leaves the dimensions, so both counts are set
    // anew. This must precede setItem, which needs the cell to exist.
    grid->clear();
    grid->setColumnCount(int(list.columns.size()));
    grid->setRowCount(int(list.rows.size()));
    QStringList titles;
    for (const OutputColumn &c : list.columns)
        titles << c.title;
    grid->setHorizontalHeaderLabels(titles);
    for (int r = 0; r < list.rows.size(); ++r) {
        for (int c = 0; c < list.columns.size(); ++c) {
            // A null value means no figure, which is not the same as zero: it shows as a dash,
            // whereas a zero is printed as a number.
            const QVariant &v = list.rows[r].value(c);
            auto *item = new QTableWidgetItem(v.isNull() ? u"–"_s : printText(v, list.columns[c].decimals));
            if (list.columns[c].number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The colours may cover fewer rows or columns than the data, so both bounds are tested
            // before the cell is read.
            if (r < list.colors.size() && c < list.colors[r].size() && list.colors[r][c].isValid())
                item->setForeground(list.colors[r][c]);
            // A screen reader gets the word instead of the dash, which it may skip.
            if (v.isNull())
                item->setData(Qt::AccessibleTextRole, u"brak"_s);
            grid->setItem(r, c, item);
        }
    }
    grid->resizeColumnsToContents();
}

// Made without a parent: the tab widget or splitter it is added to takes ownership, so a grid that
// is not added anywhere would leak.
QTableWidget *newGrid(const QString &name, const QString &accessibleName)
{
    auto *grid = new QTableWidget;
    grid->setObjectName(name);
    grid->setAccessibleName(accessibleName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 8);
    return grid;
}

} // namespace

CostChart::CostChart(Kind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    setObjectName(kind == MonthlyCosts ? u"ChartKoszty"_s : u"ChartSpalanie"_s);
    setAccessibleName(kind == MonthlyCosts ? u"Wykres kosztów w miesiącach"_s : u"Wykres spalania w miesiącach"_s);
    setAccessibleDescription(u"Te same liczby są w tabeli obok wykresu."_s);
    setMinimumSize(240, 160);
}

// The chart keeps its own copy of the table, as a repaint can come at any later time. update()
// only asks for one.
void CostChart::setTable(const CostTable &table)
{
    m_table = table;
    update();
}

void CostChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().base());
    p.setPen(palette().text().color());
    paint(&p, QRectF(rect()).adjusted(4, 4, -4, -4), m_kind, m_table);
}

// Draws from its arguments alone and reads no member, so it also serves a painter other than the
// widget's own.
void CostChart::paint(QPainter *p, const QRectF &rect, Kind kind, const CostTable &table)
{
    paintCostChart(p, rect, kind == MonthlyCosts ? ChartKind::MonthlyCosts : ChartKind::Consumption, table);
}

// The signals are connected last, after the controls have their first values and the grids exist;
// connected earlier, setting a date would call refresh on widgets not yet made.
CostsView::CostsView(data::Connection *connection, const QString &vehicleKey, QWidget *parent)
    : QWidget(parent), m_connection(connection), m_key(vehicleKey)
{
    setObjectName(u"CostsView"_s);
    auto *layout = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    auto *periodLabel = new QLabel(u"Okres:"_s);
    // the kinds of period as buttons, each named by its own text
    m_periodKind = new QButtonGroup(this);
    // The position in this list becomes the button's id, which periodKindChanged and chosenPeriod
    // test as 0 to 3. Reordering the entries means changing both.
    const QList<std::pair<QString, QString>> kinds = {
        {u"RadioMiesiac"_s, u"Miesiąc"_s}, {u"RadioKwartal"_s, u"Kwartał"_s}, {u"RadioRok"_s, u"Rok"_s}, {u"RadioOdDo"_s, u"Od – do"_s}};
    QList<QRadioButton *> kindButtons;
    for (const auto &[name, text] : kinds) {
        auto *b = new QRadioButton(text);
        b->setObjectName(name);
        m_periodKind->addButton(b, int(kindButtons.size()));
        kindButtons << b;
    }
    kindButtons.first()->setChecked(true);
    m_from = new QDateEdit;
    m_from->setObjectName(u"DateOd"_s);
    m_from->setAccessibleName(u"Od"_s);
    m_from->setCalendarPopup(true);
    m_to = new QDateEdit;
    m_to->setObjectName(u"DateDo"_s);
    m_to->setAccessibleName(u"Do"_s);
    m_to->setCalendarPopup(true);
    m_to->setDisplayFormat(u"dd.MM.yyyy"_s);
    const QDate today = platform::today();
    // From the first of the current month to today, so the month, quarter and year choices all
    // start at the current one.
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    m_periodText = new QLabel;
    m_periodText->setObjectName(u"LabelOkres"_s);
    m_withdrawn = new QCheckBox(u"Z wycofanymi"_s);
    m_withdrawn->setObjectName(u"CheckWycofane"_s);
    // The choice concerns the fleet's list of vehicles, so it is hidden for a single one;
    // setVehicle keeps to the same rule.
    m_withdrawn->setVisible(vehicleKey.isEmpty());
    m_print = new QPushButton(u"Drukuj"_s);
    m_print->setObjectName(u"ButtonDrukujKoszty"_s);
    auto *printMenu = new QMenu(m_print);
    printMenu->setObjectName(u"MenuDrukujKoszty"_s);
    connect(printMenu->addAction(u"Podgląd wydruku"_s), &QAction::triggered, this, [this] { print(Preview); });
    connect(printMenu->addAction(u"Drukuj…"_s), &QAction::triggered, this, [this] { print(Printer); });
    connect(printMenu->addAction(u"Zapisz jako PDF…"_s), &QAction::triggered, this, [this] { print(Pdf); });
    m_print->setMenu(printMenu);
    m_csv = new QPushButton(u"CSV"_s);
    m_csv->setObjectName(u"ButtonCsvKoszty"_s);
    auto *csvMenu = new QMenu(m_csv);
    csvMenu->setObjectName(u"MenuCsvKoszty"_s);
    // The numbers 0, 1 and 2 are those exportCsv tells the lists by.
    connect(csvMenu->addAction(u"Koszty pojazdów…"_s), &QAction::triggered, this, [this] { exportCsv(0); });
    connect(csvMenu->addAction(u"Koszty w miesiącach…"_s), &QAction::triggered, this, [this] { exportCsv(1); });
    connect(csvMenu->addAction(u"Spalanie w miesiącach…"_s), &QAction::triggered, this, [this] { exportCsv(2); });
    m_csv->setMenu(csvMenu);
    bar->addWidget(periodLabel);
    for (QRadioButton *b : std::as_const(kindButtons))
        bar->addWidget(b);
    auto *fromLabel = new QLabel(u"Od"_s);
    fromLabel->setBuddy(m_from);
    bar->addWidget(fromLabel);
    bar->addWidget(m_from);
    m_dash = new QLabel(u"Do"_s);
    m_dash->setBuddy(m_to);
    bar->addWidget(m_dash);
    bar->addWidget(m_to);
    bar->addWidget(m_periodText, 1);
    bar->addWidget(m_withdrawn);
    bar->addWidget(m_print);
    bar->addWidget(m_csv);
    layout->addLayout(bar);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(u"TabsKoszty"_s);
    m_grid = newGrid(u"GridKoszty"_s, u"Koszty pojazdów"_s);
    m_tabs->addTab(m_grid, u"Pojazdy"_s);
    // Puts a chart and the table of its figures side by side on one tab. Stretch factors of 3 and
    // 2 give the chart the larger share of the width.
    auto pair = [this](CostChart *chart, QTableWidget *grid, const QString &title) {
        auto *split = new QSplitter(Qt::Horizontal);
        split->addWidget(chart);
        split->addWidget(grid);
        split->setStretchFactor(0, 3);
        split->setStretchFactor(1, 2);
        m_tabs->addTab(split, title);
    };
    m_monthChart = new CostChart(CostChart::MonthlyCosts);
    m_monthGrid = newGrid(u"GridKosztyMiesiace"_s, u"Koszty w miesiącach"_s);
    pair(m_monthChart, m_monthGrid, u"Miesiące"_s);
    m_consumptionChart = new CostChart(CostChart::Consumption);
    m_consumptionGrid = newGrid(u"GridSpalanie"_s, u"Spalanie w miesiącach"_s);
    pair(m_consumptionChart, m_consumptionGrid, u"Spalanie"_s);
    layout->addWidget(m_tabs, 1);

    auto *rules = new QLabel(premiumRuleText() + u'\n' + kilometresRuleText());
    rules->setObjectName(u"LabelZasady"_s);
    rules->setWordWrap(true);
    layout->addWidget(rules);

    // A change of choice sends two signals, one for the button let go and one for the button
    // pressed. Acting on the second alone avoids reading the costs twice.
    connect(m_periodKind, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            periodKindChanged();
    });
    connect(m_from, &QDateEdit::dateChanged, this, &CostsView::refresh);
    connect(m_to, &QDateEdit::dateChanged, this, &CostsView::refresh);
    connect(m_withdrawn, &QCheckBox::toggled, this, &CostsView::refresh);
    // Sets the date format and hides the "Do" field for the first choice. The view is not visible
    // yet, so this only marks it stale and the constructor reads no costs.
    periodKindChanged();
}

void CostsView::setVehicle(const QString &key)
{
    m_key = key;
    m_withdrawn->setVisible(m_key.isEmpty());
    // read when shown: a vehicle opened in its dialog is not kept waiting for its costs
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

// Reads only if something changed while the view was hidden; switching between tabs of a dialog
// does not repeat the query.
void CostsView::showEvent(QShowEvent *event)
{
    if (m_stale)
        refresh();
    QWidget::showEvent(event);
}

void CostsView::periodKindChanged()
{
    const int kind = m_periodKind->checkedId();
    // a month, quarter or year is the one the "Od" day falls in
    m_from->setDisplayFormat(kind == 0 ? u"MM.yyyy"_s : kind == 2 ? u"yyyy"_s : u"dd.MM.yyyy"_s);
    // The end date has a meaning only for the free period, as the other kinds follow from the "Od"
    // date alone.
    m_to->setVisible(kind == 3);
    m_dash->setVisible(kind == 3);
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

// With "Od" at 2025-08-17 the choices give August, the quarter (8 - 1) / 3 + 1 = 3 in whole
// numbers, or the year 2025. The free period is returned unchecked, and refresh tests whether its
// ends are in order.
CostPeriod CostsView::chosenPeriod() const
{
    const QDate d = m_from->date();
    switch (m_periodKind->checkedId()) {
    case 0:
        return CostPeriod::month(d.year(), d.month());
    case 1:
        return CostPeriod::quarter(d.year(), (d.month() - 1) / 3 + 1);
    case 2:
        return CostPeriod::year(d.year());
    default:
        break;
    }
    return {d, m_to->date()};
}

// Every path ends in fill, and an invalid period or failed read first empties the table. Old
// figures thus never stay on screen under a new period or an error text.
void CostsView::refresh()
{
    m_stale = false;
    const CostPeriod period = chosenPeriod();
    if (!period.isValid()) {
        m_periodText->setText(u"Data „Od” jest późniejsza niż „Do”."_s);
        m_table = CostTable{};
    } else {
        m_periodText->setText(period.text());
        try {
            // Without a connection the view works but stays empty.
            m_table = m_connection ? readCosts(m_connection, period, m_key, m_withdrawn->isChecked()) : CostTable{};
        } catch (const data::Error &e) {
            m_table = CostTable{};
            m_periodText->setText(u"Nie można odczytać kosztów: "_s + QString::fromUtf8(e.what()));
        }
    }
    fill();
}

// Grids and charts are filled from one table in one go, so a chart cannot differ from the figures
// beside it.
void CostsView::fill()
{
    fillGrid(m_grid, costsList(m_table));
    fillGrid(m_monthGrid, monthCostsList(m_table));
    fillGrid(m_consumptionGrid, consumptionList(m_table));
    m_monthChart->setTable(m_table);
    m_consumptionChart->setTable(m_table);
}

QString CostsView::title() const
{
    if (m_key.isEmpty())
        return u"Koszty floty"_s;
    // The registration comes from the table last read, so after a failed or empty read the title
    // falls back to the general wording.
    const QString reg = m_table.vehicles.isEmpty() ? QString() : m_table.vehicles.first().registration;
    return reg.isEmpty() ? u"Koszty pojazdu"_s : u"Koszty pojazdu "_s + reg;
}

void CostsView::print(Target target)
{
    // Built from the table on screen. The edition function may be unset, and calling an empty one
    // would throw.
    const Report report = costsReport(m_table, title(), platform::today(), m_edition ? m_edition() : QString());
    const QString name = safeFileName(title() + u' ' + m_table.period.text());
    if (target == Pdf) {
        QString path = platform::askSaveFileName(u"Zapisz jako PDF"_s, name + u".pdf"_s, u"Dokumenty PDF (*.pdf)"_s);
        if (path.isEmpty())
            return;
        // The test ignores letter case, so "koszty.PDF" keeps its name and "koszty" becomes
        // "koszty.pdf".
        if (!path.endsWith(u".pdf"_s, Qt::CaseInsensitive))
            path += u".pdf"_s;
        QString reason;
        if (!platform::saveWholeFile(path, reportPdf(report), &reason))
            platform::showMessage(u"Nie można zapisać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
        return;
    }
    // Both functions hold the local report by reference, so they must not be kept or called after
    // this method returns.
    const platform::PrintedPages pages{report.title, [&report](QPagedPaintDevice *d) { prepareDevice(report, d); },
                                       [&report](QPagedPaintDevice *d) { return paintReport(report, d); }};
    if (target == Printer)
        platform::printPages(pages, window());
    else
        platform::previewPages(pages, window());
}

void CostsView::exportCsv(int which)
{
    // Any number other than 0 and 1 gives the consumption list. The list also supplies the file
    // stem, so the name follows the choice.
    const OutputList list = which == 0 ? costsList(m_table) : which == 1 ? monthCostsList(m_table) : consumptionList(m_table);
    const QString name = safeFileName(list.fileStem + u' ' + m_table.period.text()) + u".csv"_s;
    QString path = platform::askSaveFileName(u"Eksport do CSV"_s, name, u"Pliki CSV (*.csv)"_s);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".csv"_s, Qt::CaseInsensitive))
        path += u".csv"_s;
    // Set by saveWholeFile for the message; a failure leaves the view as it was, and the user can
    // try again.
    QString reason;
    if (!platform::saveWholeFile(path, csvOf(list), &reason))
        platform::showMessage(u"Nie można zapisać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

CostsWindow::CostsWindow(data::Connection *connection, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"CostsWindow"_s);
    setWindowTitle(u"Koszty floty"_s);
    auto *layout = new QVBoxLayout(this);
    view = new CostsView(connection, {}, this);
    layout->addWidget(view);
    resize(1000, 640);
}

// Reads at every show event, whereas CostsView by itself reads only when stale. A window closed
// and opened again thus includes costs entered in between.
void CostsWindow::showEvent(QShowEvent *event)
{
    // the figures of the file as it is now
    view->refresh();
    QDialog::showEvent(event);
}

} // namespace fleet
