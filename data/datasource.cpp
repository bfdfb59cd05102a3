/*
 * Presents a dataset's fetched rows to Qt views and bound controls, and passes their edits and
 * sort requests back to it. The dataset owns rows, cursor and state; the constructor turns its
 * paired before and after signals into the begin and end calls a Qt model must make, so each pair
 * has to arrive in that order around the change. Computed columns are numbered after the dataset's
 * own fields, which is why column arithmetic starts from the dataset's column count. Sorting reads
 * one key per row, orders row numbers by those keys and leaves the rearranging to the dataset. The
 * chosen column and direction are remembered here and applied again after a reopen.
 */
#include "data/datasource.h"

#include "data/dataset.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <optional>

using namespace Qt::StringLiterals;

namespace data {

namespace {

// "YYYY-MM-DD" holding a valid date is shown as dd.MM.yyyy.
QString displayText(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        // The shape is tested before the slower date parsing. "2024-02-30" has the shape but is no
        // valid date, so it is shown as stored.
        if (s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-') {
            const QDate date = QDate::fromString(s, Qt::ISODate);
            if (date.isValid())
                return date.toString(u"dd.MM.yyyy"_s);
        }
        return s;
    }
    return value.toString();
}

} // namespace

DataSource::DataSource(const QString &name, Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset)
{
    setObjectName(name);
    connect(dataset, &Dataset::rowsAboutToBeReset, this, [this] { beginResetModel(); });
    connect(dataset, &Dataset::rowsReset, this, [this] {
        // The reset ends first, so controls that re-read on currentRecordChanged find the model
        // usable again.
        endResetModel();
        emit currentRecordChanged();
    });
    connect(dataset, &Dataset::rowsAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(dataset, &Dataset::rowsInserted, this, [this] { endInsertRows(); });
    connect(dataset, &Dataset::rowsAboutToBeAppended, this,
            [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(dataset, &Dataset::rowsAppended, this, [this] { endInsertRows(); });
    connect(dataset, &Dataset::rowsAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(dataset, &Dataset::rowsRemoved, this, [this] { endRemoveRows(); });
    connect(dataset, &Dataset::rowChanged, this, [this](int row) {
        // Without columns there is no valid index to build for dataChanged, and a row outside the
        // fetched ones is unknown to the views.
        if (row < 0 || row >= rowCount() || columnCount() == 0)
            return;
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        if (row == m_dataset->currentRow())
            emit currentRecordChanged();
    });
    connect(dataset, &Dataset::currentRowChanged, this, [this](int row) {
        emit currentRowChanged(row);
        emit currentRecordChanged();
    });
    connect(dataset, &Dataset::stateChanged, this, [this] {
        // opened again: in the order chosen last, once the open has been told everywhere
        const bool open = m_dataset->isOpen();
        if (open && !m_wasOpen && m_sortColumn >= 0)
            QTimer::singleShot(0, this, [this] {
                // Checked again because the dataset may have been closed, or the order forgotten,
                // before the event loop ran this. With this as context object the call is dropped
                // if the model is destroyed first.
                if (m_dataset->isOpen() && m_sortColumn >= 0)
                    sort(m_sortColumn, m_sortOrder);
            });
        m_wasOpen = open;
        emit stateChanged();
    });
}

void DataSource::setFieldFromControl(const QString &fieldName, const QVariant &value)
{
    // In any state but browse the value goes straight to setField, so an edit or insert already
    // begun is not started anew.
    if (m_dataset->state() == DatasetState::Browse)
        m_dataset->edit();
    m_dataset->setField(fieldName, value);
}

void DataSource::addComputedColumn(const QString &name, ComputedValue value)
{
    // While closed, columnCount leaves computed columns out, so there is no insertion to announce.
    // When open, columnCount() before the push is the new column's number: 5 fields and 1 computed
    // column give 6.
    const bool open = m_dataset->isOpen();
    if (open)
        beginInsertColumns({}, columnCount(), columnCount());
    m_computed.push_back({name, std::move(value)});
    if (open)
        endInsertColumns();
}

int DataSource::columnIndex(const QString &name) const
{
    // A field wins over a computed column of the same name. While closed, computed columns have no
    // place in the model and are not searched. With 4 fields, the second computed column is 4 + 1
    // = 5.
    const int field = m_dataset->fieldIndex(name);
    if (field >= 0 || !m_dataset->isOpen())
        return field;
    for (std::size_t i = 0; i < m_computed.size(); ++i)
        if (m_computed[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return m_dataset->columnCount() + int(i);
    return -1;
}

void DataSource::computedColumnsChanged()
{
    const int rows = rowCount();
    if (m_computed.empty() || rows == 0 || !m_dataset->isOpen())
        return;
    // With 4 fields and 2 computed columns the announced range is columns 4 to 5; the fields are
    // left out.
    const int first = m_dataset->columnCount();
    emit dataChanged(index(0, first), index(rows - 1, first + int(m_computed.size()) - 1));
}

int DataSource::rowCount(const QModelIndex &parent) const
{
    // the rows read so far: a grid does not make the dataset read the rest
    return parent.isValid() ? 0 : m_dataset->fetchedCount();
}

int DataSource::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_dataset->columnCount() + (m_dataset->isOpen() ? int(m_computed.size()) : 0);
}

QVariant DataSource::data(const QModelIndex &index, int role) const
{
    // This check also bounds the unchecked access to m_computed below: a column that passes lies
    // under columnCount(), which counts computed columns only while the dataset is open.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    if (const int computed = index.column() - m_dataset->columnCount(); computed >= 0) {
        QVariant v = m_computed[std::size_t(computed)].value(index.row(), role);
        if (role == Qt::ForegroundRole && v.isNull() && m_rowInk)
            return m_rowInk(index.row());
        return v;
    }
    switch (role) {
    case Qt::ForegroundRole:
        return m_rowInk ? m_rowInk(index.row()) : QVariant();
    case Qt::DisplayRole:
        return displayText(m_dataset->value(index.row(), index.column()));
    case Qt::EditRole:
    case Qt::UserRole:
        return m_dataset->value(index.row(), index.column());
    default:
        return {};
    }
}

void DataSource::setRowInk(RowInk ink)
{
    m_rowInk = std::move(ink);
    // Naming the one role tells views that the texts have not changed.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        const QStringList names = m_dataset->fieldNames();
        // Sections past the fields name computed columns: with 4 fields, section 5 is
        // m_computed[1]. A negative section fails this test and gives a null QVariant below.
        if (section >= names.size() && section - names.size() < qsizetype(m_computed.size()))
            return m_computed[std::size_t(section - names.size())].name;
        return section >= 0 && section < names.size() ? QVariant(names.at(section)) : QVariant();
    }
    return section + 1;
}

namespace {

// A cell as it sorts: numbers and dates by value, texts by their collation key, empty cells
// after everything.
struct SortKey {
    // The order of the enumerators is the ascending order of the groups, and sort compares them
    // directly. A key left untouched is Empty.
    enum Group { Value, Text, Empty } group = Empty;
    double value = 0;
    std::optional<QCollatorSortKey> text;
};

} // namespace

void DataSource::sort(int column, Qt::SortOrder order)
{
    // A closed dataset also clears the remembered column, so the next open does not sort by it.
    if (!m_dataset->isOpen() || column < 0 || column >= columnCount()) {
        m_sortColumn = -1;
        return;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    const int rows = m_dataset->recordCount(); // the rest read first
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const bool field = column < m_dataset->columnCount();
    // Keys are computed once per row, so the comparisons neither read cells nor collate texts
    // again.
    std::vector<SortKey> keys(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        SortKey &key = keys[std::size_t(r)];
        QString text;
        if (field) {
            const detail::Cell cell = m_dataset->cell(r, column);
            if (cell.type == detail::CellType::Integer || cell.type == detail::CellType::Real) {
                key.group = SortKey::Value;
                key.value = cell.type == detail::CellType::Integer ? double(cell.integer) : cell.real;
                continue;
            }
            if (cell.type == detail::CellType::Text)
                text = QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size()));
            if (text.size() == 10 && text.at(4) == u'-' && text.at(7) == u'-') {
                if (const QDate date = QDate::fromString(text, Qt::ISODate); date.isValid()) {
                    key.group = SortKey::Value;
                    // Dates become Julian day numbers and share a group with numbers: 2000-01-01
                    // sorts as 2451545.
                    key.value = double(date.toJulianDay());
                    continue;
                }
            }
        } else {
            const QVariant value = data(index(r, column), Qt::UserRole);
            if (value.typeId() == QMetaType::QDate && value.toDate().isValid()) {
                key.group = SortKey::Value;
                key.value = double(value.toDate().toJulianDay());
                continue;
            }
            text = data(index(r, column), Qt::DisplayRole).toString();
        }
        // A text of blanks only counts as empty; the key keeps its default group.
        if (text.trimmed().isEmpty())
            continue;
        key.group = SortKey::Text;
        key.text.emplace(collator.sortKey(text));
    }
    // Entry i will hold the present row that goes to place i. Keys 5, empty, 3 give {2, 0, 1}
    // ascending and {0, 2, 1} descending.
    std::vector<int> rowsInOrder(static_cast<std::size_t>(rows));
    std::iota(rowsInOrder.begin(), rowsInOrder.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    // Stable, so rows with equal keys keep their present order in both directions. Descending
    // tests c > 0 rather than negating the ascending result, which would put equal keys before
    // each other and break the strict ordering std::stable_sort requires.
    std::stable_sort(rowsInOrder.begin(), rowsInOrder.end(), [&keys, descending](int a, int b) {
        const SortKey &x = keys[std::size_t(a)], &y = keys[std::size_t(b)];
        if (x.group != y.group) {
            // the empty ones last either way; numbers before texts ascending, after descending
            if (x.group == SortKey::Empty || y.group == SortKey::Empty)
                return y.group == SortKey::Empty;
            return descending ? x.group > y.group : x.group < y.group;
        }
        // Two empty cells keep c at 0 and so count as equal.
        int c = 0;
        if (x.group == SortKey::Value)
            c = x.value < y.value ? -1 : (x.value > y.value ? 1 : 0);
        else if (x.group == SortKey::Text)
            c = x.text->compare(*y.text);
        return descending ? c > 0 : c < 0;
    });
    m_dataset->arrangeRows(rowsInOrder);
}

} // namespace data
