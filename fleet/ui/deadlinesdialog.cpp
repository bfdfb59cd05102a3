/*
 * Lists the deadlines within a chosen horizon in a sortable tree and hands the same rows to print
 * and CSV. refresh() is the one place that fills the tree: it runs on each show, on a new horizon
 * and on Fleet::deadlinesChanged, and replaces m_shown together with the rows. Each row keeps its
 * index into m_shown, so sorting the tree never breaks the link to the deadline. shownList() reads
 * the tree back in display order, and report() wraps that list for printing.
 */
#include "fleet/ui/deadlinesdialog.h"

#include "fleet/output/csv.h"
#include "fleet/model/fleet.h"
#include "fleet/output/icalendar.h"
#include "fleet/model/papers.h"
#include "platform/application.h"
#include "platform/clock.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

const QStringList kTitles = {u"Czyj"_s, u"Termin"_s, u"Data"_s, u"Pozostało"_s};

// A row sorted by its date (the column "Data") or its days left, not by the text shown.
class DeadlineItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Columns 2 and 3 both compare the number refresh() stores under UserRole of column 2;
    // compared as text, 10 days would come before 9. An item outside a tree has no sort column and
    // compares by its first.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        if (column == 2 || column == 3)
            return data(2, Qt::UserRole).toLongLong() < other.data(2, Qt::UserRole).toLongLong();
        return text(column).localeAwareCompare(other.text(column)) < 0;
    }
};

} // namespace

// The entries stand in the order of the ComboHoryzont captions, since refresh() looks them up by
// the combo's index: index 1, "30 dni", gives 30.
const QList<int> &DeadlinesDialog::horizons()
{
    static const QList<int> days = {14, 30, 90, -1};
    return days;
}

DeadlinesDialog::DeadlinesDialog(Fleet *fleet, QWidget *parent) : QDialog(parent), m_fleet(fleet)
{
    setObjectName(u"terminy"_s);
    setWindowTitle(u"Terminy"_s);
    setAccessibleName(u"Terminy"_s);
    resize(820, 560);
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *label = new QLabel(u"Pokaż terminy na najbliższe:"_s, this);
    ComboHoryzont = new QComboBox(this);
    ComboHoryzont->setObjectName(u"ComboHoryzont"_s);
    ComboHoryzont->setAccessibleName(u"Horyzont"_s);
    ComboHoryzont->addItems({u"14 dni"_s, u"30 dni"_s, u"90 dni"_s, u"wszystkie"_s});
    ComboHoryzont->setCurrentIndex(1);
    label->setBuddy(ComboHoryzont);
    top->addWidget(label);
    top->addWidget(ComboHoryzont);
    top->addStretch(1);
    v->addLayout(top);

    ListTerminy = new QTreeWidget(this);
    ListTerminy->setObjectName(u"ListTerminy"_s);
    ListTerminy->setAccessibleName(u"Terminy"_s);
    ListTerminy->setRootIsDecorated(false);
    ListTerminy->setHeaderLabels(kTitles);
    ListTerminy->setSortingEnabled(true);
    ListTerminy->sortByColumn(2, Qt::AscendingOrder);
    v->addWidget(ListTerminy, 1);

    auto *bar = new QHBoxLayout;
    ButtonDrukuj = new QPushButton(u"Drukuj"_s, this);
    ButtonDrukuj->setObjectName(u"ButtonDrukuj"_s);
    ButtonCsv = new QPushButton(u"Eksport CSV"_s, this);
    ButtonCsv->setObjectName(u"ButtonCsv"_s);
    ButtonKalendarz = new QPushButton(u"Eksport terminów do kalendarza…"_s, this);
    ButtonKalendarz->setObjectName(u"ButtonKalendarz"_s);
    ButtonZamknij = new QPushButton(u"Zamknij"_s, this);
    ButtonZamknij->setObjectName(u"ButtonZamknij"_s);
    // Enter in the list would otherwise also press an auto-default button of the dialog, besides
    // opening the row.
    for (QPushButton *b : {ButtonDrukuj, ButtonCsv, ButtonKalendarz, ButtonZamknij})
        b->setAutoDefault(false);
    bar->addWidget(ButtonDrukuj);
    bar->addWidget(ButtonCsv);
    bar->addWidget(ButtonKalendarz);
    bar->addStretch(1);
    bar->addWidget(ButtonZamknij);
    v->addLayout(bar);

    auto *menu = new QMenu(ButtonDrukuj);
    menu->setObjectName(u"TerminyDrukujMenu"_s);
    const QList<std::pair<QString, FleetOutput::Target>> targets = {{u"Podgląd wydruku"_s, FleetOutput::Preview},
                                                                    {u"Drukuj…"_s, FleetOutput::Printer},
                                                                    {u"Zapisz jako PDF…"_s, FleetOutput::Pdf}};
    for (const auto &[caption, target] : targets)
        connect(menu->addAction(caption), &QAction::triggered, this, [this, t = target] {
            platform::runReported([this, t] { outputReport(report(), t, u"Terminy.pdf"_s, this); });
        });
    ButtonDrukuj->setMenu(menu);
    connect(ButtonCsv, &QPushButton::clicked, this, [this] {
        platform::runReported([this] {
            // Taken once before saving starts, so the file holds the rows and order seen at the
            // click.
            const OutputList list = shownList();
            saveOutput([&list] { return csvOf(list); }, u"Eksport CSV"_s, u"Terminy.csv"_s, u"Pliki CSV (*.csv)"_s,
                       u".csv"_s);
        });
    });
    // every obligation, whatever the horizon shown: a calendar keeps them all
    connect(ButtonKalendarz, &QPushButton::clicked, this,
            [this] { platform::runReported([this] { exportCalendar(allDeadlines(*m_fleet)); }); });
    connect(ButtonZamknij, &QPushButton::clicked, this, &QDialog::accept);
    connect(ComboHoryzont, &QComboBox::currentIndexChanged, this, &DeadlinesDialog::refresh);
    connect(fleet, &Fleet::deadlinesChanged, this, &DeadlinesDialog::refresh);
    auto openItem = [this](QTreeWidgetItem *item) {
        const int i = item ? item->data(0, Qt::UserRole).toInt() : -1;
        if (i >= 0 && i < m_shown.size() && open) {
            // A copy, because a change saved while `open` runs may call refresh(), which replaces
            // m_shown.
            const Deadline d = m_shown[i];
            platform::runReported([this, &d] { open(d); });
        }
    };
    connect(ListTerminy, &QTreeWidget::itemActivated, this, openItem);
}

void DeadlinesDialog::showEvent(QShowEvent *event)
{
    // The days left depend on today's date, so a window shown again on a later day needs its rows
    // rebuilt.
    refresh();
    QDialog::showEvent(event);
}

void DeadlinesDialog::refresh()
{
    const QDate today = platform::today();
    const int days = horizons().value(ComboHoryzont->currentIndex(), -1);
    m_shown = m_fleet->dueWithin(today, days);
    // With sorting on, a row would be placed as it is inserted, before its index and sort key are
    // set. Switching it back on below sorts once, by the column the user last chose.
    ListTerminy->setSortingEnabled(false);
    ListTerminy->clear();
    for (int i = 0; i < m_shown.size(); ++i) {
        const Deadline &d = m_shown[i];
        auto *item = new DeadlineItem(ListTerminy, {ownerText(d), d.what, whenText(d), leftText(d, today)});
        item->setData(0, Qt::UserRole, i);
        // missing things first, then by date; a service by mileage by its kilometres after the dates
        const qint64 order = d.missing ? std::numeric_limits<qint64>::min()
                             : d.mileage ? std::numeric_limits<qint64>::max() / 2 + d.kmLeft
                                         : d.date.toJulianDay();
        // A present-day date gives a Julian day of about 2.46 million, far below half the qint64
        // maximum, so services by mileage follow the dates. Starting from half leaves room to add
        // kmLeft either way: -300 sorts before 500.
        item->setData(2, Qt::UserRole, order);
        // Urgency is judged by the firm's own horizon, not by the one chosen in the combo, so
        // widening the list does not change a row's colour. An invalid colour leaves the default
        // ink.
        const QColor ink = urgencyColor(urgencyOf(d, today, m_fleet->horizons().days));
        if (ink.isValid())
            for (int c = 0; c < kTitles.size(); ++c)
                item->setForeground(c, ink);
    }
    ListTerminy->setSortingEnabled(true);
    for (int c = 0; c < kTitles.size(); ++c)
        ListTerminy->resizeColumnToContents(c);
}

OutputList DeadlinesDialog::shownList() const
{
    OutputList list;
    list.title = u"Terminy"_s;
    list.fileStem = u"Terminy"_s;
    for (const QString &t : kTitles)
        list.columns.append({t});
    for (int r = 0; r < ListTerminy->topLevelItemCount(); ++r) {
        const QTreeWidgetItem *item = ListTerminy->topLevelItem(r);
        // The tree gives the display order, while m_shown keeps the order dueWithin returned; the
        // stored index joins the two.
        const Deadline &d = m_shown[item->data(0, Qt::UserRole).toInt()];
        // A valid date goes out as a date value rather than text; a deadline without one keeps the
        // words shown on screen.
        QVariantList row{ownerText(d), d.what, d.date.isValid() ? QVariant(d.date) : QVariant(whenText(d)),
                         item->text(3)};
        list.rows.append(row);
        QList<QColor> colors;
        // A cell that was given no colour yields a default brush, whose colour is black.
        for (int c = 0; c < kTitles.size(); ++c)
            colors.append(item->foreground(c).color());
        list.colors.append(colors);
    }
    return list;
}

Report DeadlinesDialog::report() const
{
    Report r;
    r.edition = m_edition ? m_edition() : QString();
    r.date = platform::today();
    r.title = u"Terminy"_s;
    r.subtitle = u"Pojazdy, kierowcy i dokumenty firmy: "_s + ComboHoryzont->currentText();
    ReportBlock b;
    b.kind = ReportBlock::Table;
    b.table = tableOf(shownList(), u"Brak terminów."_s);
    r.blocks.append(b);
    return r;
}

} // namespace fleet
