#include "records/recordbook.h"

#include "data/dataset.h"
#include "data/error.h"

using namespace Qt::StringLiterals;

namespace records {

qint64 positiveId(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const qint64 id = value.toString().trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

void followRecord(data::Dataset *list, const QString &linkColumn, const QVariant &id)
{
    list->setFiltered(false);
    // The text is built from a number we formatted ourselves: nothing typed enters it.
    if (const qint64 n = positiveId(id))
        list->setFilter(linkColumn + u'=' + QString::number(n));
    list->setFiltered(true);
}

void applyChanges(data::Dataset *dataset)
{
    const data::DatasetState state = dataset->state();
    if (state == data::DatasetState::Insert || state == data::DatasetState::Edit) {
        if (dataset->isModified())
            dataset->post(); // raises the database's message; the row keeps its state
        else
            dataset->cancel(); // an untouched new row is dropped, not stored empty
    }
    if (dataset->applyUpdates(-1) > 0) {
        const QStringList errors = dataset->pendingErrors();
        throw data::Error(errors.isEmpty() ? u"The change could not be written"_s : errors.join(u'\n'));
    }
}

bool deleteCurrent(data::Dataset *dataset)
{
    if (dataset->recordCount() == 0)
        return false;
    dataset->deleteRecord();
    applyChanges(dataset);
    return true;
}

} // namespace records
