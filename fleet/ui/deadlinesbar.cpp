/*
 * Fills a tinted strip with the deadlines that Fleet::dueWithin returns and shows it while there
 * are some to list. refresh() replaces m_shown, builds one tree row per deadline and stores the
 * deadline's index in the row; deadlineOf() goes back from row to deadline by that index, so the
 * tree and m_shown must change together. A click or Enter passes through openItem() to the `open`
 * callback, which the owner sets. The constructor lists nothing: the owner calls refresh() once,
 * and later changes arrive by Fleet::deadlinesChanged.
 */
#include "fleet/ui/deadlinesbar.h"

#include "fleet/model/fleet.h"
#include "fleet/model/papers.h"
#include "fleet/output/fleetoutput.h"
#include "platform/application.h"
#include "platform/clock.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace fleet
{

DueBar::DueBar(Fleet *fleet, QWidget *parent) : QFrame(parent), m_fleet(fleet)
{
    setObjectName(u"DeadlinesBar"_s);
    setAccessibleName(u"Terminy"_s);
    setFrameShape(QFrame::StyledPanel);
    // The Window colour set below is painted only with auto fill on; otherwise the parent would
    // show through.
    setAutoFillBackground(true);
    QPalette barPalette = palette();
    barPalette.setColor(QPalette::Window, QColor(255, 244, 214));
    setPalette(barPalette);
    auto *barLayout = new QVBoxLayout(this);
    barLayout->setContentsMargins(8, 4, 8, 6);
    barLayout->setSpacing(4);
    auto *titleRow = new QHBoxLayout;
    title = new QLabel(this);
    title->setObjectName(u"DeadlinesTitle"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    closeButton = new QToolButton(this);
    closeButton->setObjectName(u"DeadlinesClose"_s);
    closeButton->setText(u"\u2715"_s);
    closeButton->setAccessibleName(u"Zamknij listę terminów"_s);
    closeButton->setToolTip(u"Zamknij (do następnego uruchomienia)"_s);
    closeButton->setAutoRaise(true);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(closeButton);
    barLayout->addLayout(titleRow);
    list = new QTreeWidget(this);
    list->setObjectName(u"DeadlinesList"_s);
    list->setAccessibleName(u"Terminy"_s);
    list->setRootIsDecorated(false);
    // one line each: the list need not measure every row for its height
    list->setUniformRowHeights(true);
    list->setHeaderLabels({u"Pojazd / kierowca"_s, u"Termin"_s, u"Data"_s, u"Pozostało"_s});
    // Caps the list at seven text heights plus 12 pixels (124 for a 16-pixel font), so a long list
    // scrolls instead of squeezing the page below.
    list->setMaximumHeight(list->fontMetrics().height() * 7 + 12);
    list->setToolTip(u"Kliknij, aby otworzyć"_s);
    barLayout->addWidget(list);
    hide();

    connect(closeButton, &QToolButton::clicked, this, [this] {
        m_closed = true;
        hide();
    });
    connect(list, &QTreeWidget::itemClicked, this, &DueBar::openItem);
    list->installEventFilter(this);
    connect(fleet, &Fleet::deadlinesChanged, this, &DueBar::refresh);
}

bool DueBar::eventFilter(QObject *watched, QEvent *event)
{
    // itemClicked covers the mouse alone, so Enter on the current row is handled here; returning
    // true keeps the list from handling the key too.
    if (watched == list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list->currentItem()) {
            openItem(list->currentItem());
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void DueBar::refresh()
{
    list->clear();
    const QDate today = platform::today();
    const int days = m_fleet->horizons().days;
    m_shown = m_fleet->dueWithin(today, days);
    int overdue = 0;
    for (int i = 0; i < m_shown.size(); ++i) {
        const Deadline &d = m_shown[i];
        auto *item = new QTreeWidgetItem(list, {ownerText(d), d.what, whenText(d), leftText(d, today)});
        item->setData(0, Qt::UserRole, i);
        // dueWithin has already limited the rows to the horizon, so one that is not overdue is
        // coloured as Soon. With 5 rows, 2 of them late, the title gives 5, 2 and 5 - 2 = 3.
        const bool late = urgencyOf(d, today) == Urgency::Overdue;
        overdue += late ? 1 : 0;
        for (int c = 0; c < 4; ++c)
            item->setForeground(c, urgencyColor(late ? Urgency::Overdue : Urgency::Soon));
    }
    fitColumns();
    title->setText(u"Terminy do dopilnowania: %1 (po terminie: %2, w ciągu %3 dni: %4)"_s.arg(
        QString::number(m_shown.size()), QString::number(overdue), QString::number(days),
        QString::number(m_shown.size() - overdue)));
    setVisible(!m_shown.isEmpty() && !m_closed);
}

// Each column as wide as its title and the texts of its first thousand rows, measured with
// the font alone: asking the list lays all its rows out first, which at start costs more than
// the rest of the bar.
void DueBar::fitColumns()
{
    const QFontMetricsF metrics(list->font());
    // the item's own margins, and a little air so that the columns' texts never touch
    const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 3;
    const int rows = qMin(list->topLevelItemCount(), 1000);
    const QFontMetricsF titleMetrics(list->header()->font());
    const int titleMargin = 2 * list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->header()) + 3;
    for (int c = 0; c < list->columnCount(); ++c) {
        // The title sets the starting width and the cells can only widen it: a title of 40.2 with
        // a margin of 7 gives 41 + 7 = 48, then a cell of 60.5 with a margin of 9 raises it to 61
        // + 9 = 70.
        int width = qCeil(titleMetrics.horizontalAdvance(list->headerItem()->text(c))) + titleMargin;
        for (int r = 0; r < rows; ++r)
            width = qMax(width, qCeil(metrics.horizontalAdvance(list->topLevelItem(r)->text(c))) + margin);
        list->header()->resizeSection(c, width);
    }
}

Deadline DueBar::deadlineOf(const QTreeWidgetItem *item) const
{
    // A null item gives -1, which fails the range test and yields an empty Deadline; openItem()
    // knows it by its empty `what`.
    const int i = item ? item->data(0, Qt::UserRole).toInt() : -1;
    return i >= 0 && i < m_shown.size() ? m_shown[i] : Deadline{};
}

void DueBar::openItem(QTreeWidgetItem *item)
{
    // A copy, because a change made while `open` runs may trigger refresh(), which replaces
    // m_shown.
    const Deadline d = deadlineOf(item);
    if (d.what.isEmpty() || !open)
        return;
    platform::runReported([this, &d] { open(d); });
}

} // namespace fleet
