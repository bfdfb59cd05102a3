#pragma once

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace data {

class Dataset;

// A table model over a dataset's visible rows read so far (rows the dataset reads later are
// inserted at the end as they come), for the grids, and the link that the data-aware
// controls bind to. Columns are the dataset's fields in table order; the
// horizontal header shows the field name. A NULL value shows as an empty cell
// (DisplayRole gives an empty QString; Qt::UserRole gives the raw QVariant, null kept).
// Dates stored as ISO text (YYYY-MM-DD) are shown as dd.MM.yyyy.
// Auto-edit is on: a bound control that changes a value while the dataset is in browse
// state puts it into edit state first (setFieldFromControl).
// GUI thread only.
class DataSource : public QAbstractTableModel
{
    Q_OBJECT
public:
    DataSource(const QString &name, Dataset *dataset, QObject *parent = nullptr);
    Dataset *dataset() const { return m_dataset; }

    // Auto-edit: browse -> edit on the current row, then set the field.
    void setFieldFromControl(const QString &fieldName, const QVariant &value);

    // A column that is no field of the dataset: shown after the fields while the dataset is
    // open, titled `name`, its values given by `value(visibleRow, role)` for every role.
    using ComputedValue = std::function<QVariant(int visibleRow, int role)>;
    void addComputedColumn(const QString &name, ComputedValue value);
    // The model column of a field (letter case ignored) or of a computed column; -1 for neither.
    int columnIndex(const QString &name) const;
    // The values of the computed columns changed, in every row.
    void computedColumnsChanged();

    // The ink of whole rows (their Qt::ForegroundRole, a QColor or a QBrush), e.g. grey for
    // rows set apart; a null QVariant leaves a row the view's own. A computed column's own ink
    // comes first.
    using RowInk = std::function<QVariant(int visibleRow)>;
    void setRowInk(RowInk ink);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Puts the rows in the order of one column (Dataset::arrangeRows), the cursor staying on
    // its row: numbers by value, dates by date, texts as Polish sorts them (letter case
    // ignored, digits by their value: "WA 9" before "WA 10"); empty cells last in either
    // order. A computed column sorts by its Qt::UserRole value when that is a date, else by
    // its text. Kept: the rows are sorted again after the dataset is opened again. A column
    // out of range sorts nothing and forgets the order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

signals:
    // Re-emitted from the dataset so controls need only the data source.
    void currentRowChanged(int visibleRow);
    void stateChanged();
    // The current row's values may have changed (row moved, reset, field set, cancel):
    // bound controls re-read their field.
    void currentRecordChanged();

private:
    Dataset *m_dataset;
    struct Computed
    {
        QString name;
        ComputedValue value;
    };
    std::vector<Computed> m_computed;
    RowInk m_rowInk;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_wasOpen = false;
};

} // namespace data
