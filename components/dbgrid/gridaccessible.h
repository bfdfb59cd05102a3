#pragma once

class QAccessibleInterface;
class QModelIndex;
class QObject;
class QString;

namespace components {

// How assistive tools see a data-aware grid: a table of the columns it shows, in the order
// they are shown, each announced with its title as column header, and the rows of its data
// source. Hidden columns (fields the grid does not show) are left out. GUI thread only.
QAccessibleInterface *gridAccessibleFactory(const QString &className, QObject *object);

class DBGrid;

// The index assistive tools know the cell of a model index by, in the table above; -1 for a
// cell of a hidden column.
int gridAccessibleChildIndex(const DBGrid *grid, const QModelIndex &index);

} // namespace components
