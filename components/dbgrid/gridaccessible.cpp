#include "components/dbgrid/gridaccessible.h"

#include "components/dbgrid/dbgrid.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QPointer>

namespace components {

namespace {

// Logical model columns of the grid that are shown, in their visual order.
QList<int> shownColumns(const DBGrid *grid)
{
    QList<int> shown;
    const QHeaderView *header = grid->horizontalHeader();
    if (!grid->model())
        return shown;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            shown << logical;
    }
    return shown;
}

// The index of the cell (row, shown column) among the table's children; row -1 is the
// header row.
int childIndex(int columns, int row, int shownColumn)
{
    return (row + 1) * columns + shownColumn;
}

// A column header (row -1) or a cell of the grid, addressed by row and shown column; it reads
// the grid at every question, so it never holds stale text.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    GridCell(DBGrid *grid, int row, int column) : m_grid(grid), m_row(row), m_column(column) {}

    bool isValid() const override
    {
        if (!m_grid || !m_grid->model())
            return false;
        return m_column < shownColumns(m_grid).size() && m_row < m_grid->model()->rowCount();
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_grid.data()); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return {};
        const int logical = shownColumns(m_grid).value(m_column);
        if (m_row < 0)
            return m_grid->model()->headerData(logical, Qt::Horizontal).toString();
        return m_grid->model()->index(m_row, logical).data().toString();
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const int logical = shownColumns(m_grid).value(m_column);
        if (m_row < 0) {
            const QHeaderView *header = m_grid->horizontalHeader();
            const QRect r(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), header->height());
            return QRect(header->viewport()->mapToGlobal(r.topLeft()), r.size());
        }
        const QRect r = m_grid->visualRect(m_grid->model()->index(m_row, logical));
        return QRect(m_grid->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (m_row >= 0) {
            s.selectable = true;
            s.selected = isSelected();
            s.focusable = true;
            const QModelIndex current = m_grid->currentIndex();
            s.focused = m_grid->hasFocus() && current.row() == m_row &&
                        current.column() == shownColumns(m_grid).value(m_column);
        }
        const QRect r = rect();
        s.invisible = r.isEmpty() || !m_grid->viewport()->rect().intersects(
                                         QRect(m_grid->viewport()->mapFromGlobal(r.topLeft()), r.size()));
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface *>(this) : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override
    {
        return m_row >= 0 && m_grid && m_grid->selectionModel() && m_grid->selectionModel()->isRowSelected(m_row, {});
    }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<DBGrid> m_grid;
    int m_row;
    int m_column;
};

// The grid itself: the table, with the header row first and then the rows of data.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit GridAccessible(DBGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    ~GridAccessible() override { forgetCells(); }

    DBGrid *grid() const { return static_cast<DBGrid *>(widget()); }

    // The interface of the cell (row -1: header), made once and kept until the model changes
    // (a kept cell reads the grid at every question, so it stays right meanwhile).
    QAccessibleInterface *cell(int row, int column) const
    {
        if (!grid()->model() || column < 0 || column >= columnCount() || row < -1 || row >= rowCount())
            return nullptr;
        // kept by row and shown column: the child index of a cell moves when columns change
        const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
        if (const QAccessible::Id id = m_cells.value(key))
            return QAccessible::accessibleInterface(id);
        auto *c = new GridCell(grid(), row, column);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(c));
        return c;
    }

    void forgetCells()
    {
        for (const QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

    int childCount() const override { return columnCount() * (rowCount() + 1); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        if (columns == 0 || index < 0)
            return nullptr;
        return cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        auto *c = const_cast<QAccessibleInterface *>(child)->tableCellInterface();
        if (!c || c->table() != this)
            return -1;
        return childIndex(columnCount(), c->rowIndex(), c->columnIndex());
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint header = grid()->horizontalHeader()->viewport()->mapFromGlobal(QPoint(x, y));
        const QList<int> shown = shownColumns(grid());
        if (grid()->horizontalHeader()->viewport()->rect().contains(header))
            return cell(-1, int(shown.indexOf(grid()->horizontalHeader()->logicalIndexAt(header))));
        const QModelIndex index = grid()->indexAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? cell(index.row(), int(shown.indexOf(index.column()))) : nullptr;
    }
    QAccessibleInterface *focusChild() const override
    {
        const QModelIndex current = grid()->currentIndex();
        if (!current.isValid() || !grid()->hasFocus())
            return nullptr;
        return cell(current.row(), int(shownColumns(grid()).indexOf(current.column())));
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override { return row < 0 ? nullptr : cell(row, column); }
    int columnCount() const override { return int(shownColumns(grid()).size()); }
    int rowCount() const override { return grid()->model() ? grid()->model()->rowCount() : 0; }
    QString columnDescription(int column) const override
    {
        const QList<int> shown = shownColumns(grid());
        if (column < 0 || column >= shown.size())
            return {};
        return grid()->model()->headerData(shown[column], Qt::Horizontal).toString();
    }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (int row : selectedRows()) {
            for (int c = 0; c < columnCount(); ++c)
                cells << cell(row, c);
        }
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (grid()->selectionModel()) {
            for (const QModelIndex &i : grid()->selectionModel()->selectedRows())
                rows << i.row();
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override
    {
        return grid()->selectionModel() && grid()->selectionModel()->isRowSelected(row, {});
    }
    // The grid selects whole rows, one at a time, moving the dataset's cursor.
    bool selectRow(int row) override
    {
        if (row < 0 || row >= rowCount())
            return false;
        grid()->selectRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override { forgetCells(); }

private:
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

QList<QAccessibleInterface *> GridCell::columnHeaderCells() const
{
    if (m_row < 0 || !m_grid)
        return {};
    auto *table = dynamic_cast<GridAccessible *>(parent());
    QAccessibleInterface *header = table ? table->cell(-1, m_column) : nullptr;
    return header ? QList<QAccessibleInterface *>{header} : QList<QAccessibleInterface *>{};
}

} // namespace

int gridAccessibleChildIndex(const DBGrid *grid, const QModelIndex &index)
{
    const QList<int> shown = shownColumns(grid);
    const int column = int(shown.indexOf(index.column()));
    return index.isValid() && column >= 0 ? childIndex(int(shown.size()), index.row(), column) : -1;
}

QAccessibleInterface *gridAccessibleFactory(const QString &, QObject *object)
{
    if (auto *grid = qobject_cast<DBGrid *>(object))
        return new GridAccessible(grid);
    return nullptr;
}

} // namespace components
