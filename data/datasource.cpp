#include "data/datasource.h"

#include "data/dataset.h"

#include <QDate>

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
    connect(dataset, &Dataset::stateChanged, this, [this] { emit stateChanged(); });
}

void DataSource::setFieldFromControl(const QString &fieldName, const QVariant &value)
{
    if (m_dataset->state() == DatasetState::Browse)
        m_dataset->edit();
    m_dataset->setField(fieldName, value);
}

int DataSource::rowCount(const QModelIndex &parent) const
{
    // the rows read so far: a grid does not make the dataset read the rest
    return parent.isValid() ? 0 : m_dataset->fetchedCount();
}

int DataSource::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_dataset->columnCount();
}

QVariant DataSource::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(m_dataset->value(index.row(), index.column()));
    case Qt::EditRole:
    case Qt::UserRole:
        return m_dataset->value(index.row(), index.column());
    default:
        return {};
    }
}

QVariant DataSource::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        const QStringList names = m_dataset->fieldNames();
        return section >= 0 && section < names.size() ? QVariant(names.at(section)) : QVariant();
    }
    return section + 1;
}

} // namespace data
