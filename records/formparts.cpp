/*
 * Builds the small widget groups that the record dialogs and pages are put together from, and sets
 * up some grid and date-picker behaviour. The bar builders take buttons made beforehand and move
 * them under a new frame, so Qt parenting makes the bar their owner. They don't place the bar
 * itself: the caller adds the returned frame to its own layout.
 */
#include "records/formparts.h"

#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/clock.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

namespace records {

QPushButton *glowButton(const QString &name, const QString &caption, QWidget *parent, const QIcon &icon)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    // Some captions end in a space, such as "Dodaj "; trimming keeps it out of the name a screen
    // reader gets.
    b->setAccessibleName(caption.trimmed());
    if (!icon.isNull()) {
        b->setIcon(icon);
        b->setIconSize(QSize(24, 24));
    }
    b->setMinimumHeight(34);
    return b;
}

QLabel *labelAbove(const QString &name, const QString &text, QWidget *field, const QRect &fieldRect)
{
    auto *label = new QLabel(text, field->parentWidget());
    label->setObjectName(name);
    label->setBuddy(field);
    // The label is 16 high and starts 17 above the field: for a field at y 40 it covers 23 to 38,
    // leaving one free pixel row. A text wider than the field widens the label past the field's
    // right edge instead of being cut.
    label->setGeometry(fieldRect.x(), fieldRect.y() - 17, qMax(fieldRect.width(), label->sizeHint().width()), 16);
    field->setGeometry(fieldRect);
    field->setAccessibleName(text);
    return label;
}

QLabel *labelFromPage(const QString &caption, QWidget *field)
{
    auto *label = new QLabel(caption, field->parentWidget());
    label->setObjectName(field->objectName() + u"Label"_s);
    label->setBuddy(field);
    // A child hidden explicitly stays hidden when its parent is shown, so the label never covers
    // the field.
    label->hide();
    field->setAccessibleName(caption);
    return label;
}

QWidget *addPage(QTabWidget *tabs, const QString &name, const QString &caption)
{
    // Created without a parent because addTab() takes the page over.
    auto *page = new QWidget;
    page->setObjectName(name);
    page->setAccessibleName(caption);
    tabs->addTab(page, caption);
    return page;
}

QFrame *dialogButtonBar(QWidget *dialog, int height, QPushButton *ok, QPushButton *cancel)
{
    auto *bar = new QFrame(dialog);
    bar->setObjectName(u"Panel1"_s);
    bar->setFrameShape(QFrame::StyledPanel);
    bar->setFixedHeight(height);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(8, 4, 8, 4);
    h->addStretch(1);
    ok->setParent(bar);
    cancel->setParent(bar);
    ok->setMinimumWidth(90);
    cancel->setMinimumWidth(90);
    h->addWidget(ok);
    h->addWidget(cancel);
    // Push buttons in a QDialog are auto-default, so Enter in a field could press one; this turns
    // that off.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    return bar;
}

QFrame *pageButtonBar(const QString &name, const QString &rightPanelName, QWidget *page,
                      const QList<QPushButton *> &left, const QList<QPushButton *> &right)
{
    auto *bar = new QFrame(page);
    bar->setObjectName(name);
    bar->setFixedHeight(50);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(6, 6, 6, 6);
    for (QPushButton *b : left) {
        b->setParent(bar);
        b->setMinimumWidth(130);
        h->addWidget(b);
    }
    h->addStretch(1);
    auto *panel = new QFrame(bar);
    panel->setObjectName(rightPanelName);
    auto *r = new QHBoxLayout(panel);
    r->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : right) {
        b->setParent(panel);
        b->setMinimumWidth(110);
        r->addWidget(b);
    }
    h->addWidget(panel);
    return bar;
}

void onDoubleClick(components::DBGrid *grid, std::function<void()> handler)
{
    // The grid is also the context object, so the connection ends with it; whatever the handler
    // captures must stay valid until then.
    QObject::connect(grid, &components::DBGrid::dblClicked, grid, std::move(handler));
}

void fitColumnsOnceFilled(components::DBGrid *grid)
{
    grid->fitColumnsOnceFilled(300);
}

void setToday(components::DBDateEdit *picker, data::DataSource *source)
{
    // Read once, so the picker and the field get the same day even around midnight.
    const QDate today = platform::today();
    picker->setDate(today);
    // setDate() reports no change when the picker already showed today's date.
    const QString iso = today.toString(Qt::ISODate);
    if (source->dataset()->field(picker->field()).toString() != iso)
        source->setFieldFromControl(picker->field(), iso);
}

} // namespace records
