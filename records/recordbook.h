#pragma once

#include <QString>
#include <QVariant>

namespace data {
class Dataset;
}

namespace records {

// Shared steps of the record books. GUI thread only.

// Makes `list` show the records whose `linkColumn` holds `id`: the filter is switched off,
// given the text "<linkColumn>=<id>" when id is an integer greater than 0 (otherwise the
// previous text stays), and switched on again. Raises data::Error as the dataset does.
void followRecord(data::Dataset *list, const QString &linkColumn, const QVariant &id);

// The identifier in `value` when it is an integer greater than 0; 0 otherwise (empty,
// not a number, zero or negative).
qint64 positiveId(const QVariant &value);

// Writes the pending change of `dataset` to its file: a row in insert or edit state is
// posted when one of its fields changed and dropped otherwise, then cached changes are
// applied. A change that cannot be written raises data::Error with the database's message
// and the row stays in insert or edit state, so the dialog showing it can stay open.
void applyChanges(data::Dataset *dataset);

// Deletes the current record when the dataset shows one and writes the deletion at once.
// Returns false when there was nothing to delete.
bool deleteCurrent(data::Dataset *dataset);

} // namespace records
