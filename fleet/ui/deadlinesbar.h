#pragma once

#include "fleet/model/deadlines.h"

#include <QFrame>

#include <functional>

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace fleet
{

class Fleet;

// The bar above a list of the fleet (vehicles, drivers) that lists every deadline of the
// vehicles, the drivers and the firm overdue or due within the firm's horizon, each saying whose it
// is; a click (or Enter) on one opens it through `open`. The user may close it for the run.
// GUI thread only.
class DueBar : public QFrame
{
    Q_OBJECT
public:
    DueBar(Fleet *fleet, QWidget *parent = nullptr);

    QLabel *title;
    QTreeWidget *list;
    QToolButton *closeButton;
    // Opens the dialog of a deadline's owner on the page that keeps it.
    std::function<void(const Deadline &)> open;

    // Lists the deadlines as they are now.
    void refresh();
    // The deadline of a row of the list.
    Deadline deadlineOf(const QTreeWidgetItem *item) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openItem(QTreeWidgetItem *item);
    void fitColumns();

    Fleet *m_fleet;
    QList<Deadline> m_shown;
    bool m_closed = false;
};

} // namespace fleet
