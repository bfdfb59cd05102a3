#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace data {

class Connection;
class FilterExpression;

enum class DatasetState { Closed, Browse, Insert, Edit };

// One table of one connection, all rows held in memory. GUI thread only.
//
// Rows are read at open(), each keeping its rowid so a change can be written back by rowid.
// Values are QVariant: a NULL column is a null QVariant, distinct from an empty string.
// Field names are matched without regard to letter case.
//
// Without cached updates a posted row or a deletion is written to the file at once.
// With cached updates inserts, changes and deletions are logged in order and written by
// applyUpdates() in one transaction; a change that fails stays logged with its error.
//
// The visible rows are those that pass the filter when filtering is on. The cursor
// (currentRow) is an index into the visible rows, -1 when none is visible.
//
// Every operation that the state does not allow raises Error:
// "Cannot perform this operation on a closed dataset" (insert, edit, first, applyUpdates,
// field access on a closed dataset: field access gives "Field 'X' not found"),
// "Dataset not in edit or insert mode" (setField in browse state).
class Dataset : public QObject
{
    Q_OBJECT
public:
    Dataset(const QString &name, Connection *connection, const QString &tableName, bool cachedUpdates,
            QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    QString tableName() const { return m_table; }
    Connection *connection() const { return m_connection; }
    bool cachedUpdates() const { return m_cachedUpdates; }

    // --- open / close
    // Reads every row ("select rowid, * from <table>"); browse state, cursor on the first
    // visible row. SQLite's error ("no such table: x") leaves the dataset closed.
    void open();
    // Drops the rows (and any pending insert/edit and cached changes); filter text and
    // filter on/off are kept.
    void close();
    bool isOpen() const { return m_state != DatasetState::Closed; }
    DatasetState state() const { return m_state; }

    // --- fields
    QStringList fieldNames() const;               // as the table spells them
    int fieldIndex(const QString &name) const;    // case-insensitive; -1 when missing
    QVariant field(const QString &name) const;    // current row; null when no row
    void setField(const QString &name, const QVariant &value);
    bool isModified() const;                      // a field changed since insert/edit began

    // --- cursor
    int recordCount() const;      // visible rows; 0 when closed
    int currentRow() const;       // visible index, -1 when none
    void setCurrentRow(int visibleRow); // posts nothing; in insert/edit state raises nothing but is ignored
    void first();
    void next();
    void prior();
    void last();

    // --- editing
    void insert();                // new empty row at the cursor, made current; Insert state
    void edit();                  // Edit state on the current row (no row: does nothing)
    // Writes the row in insert/edit state (cached: logs it); browse state afterwards.
    // A failure raises Error and leaves the state as it was.
    void post();
    void cancel();                // drops the new row / restores the old values; browse
    void deleteRecord();          // removes the current row (cached: logs the deletion)
    // Apply updates (maxErrors -1 = no limit): in insert/edit state post when modified,
    // otherwise cancel; with cached updates write every logged change in order in one
    // transaction. Returns the number of changes that failed (they stay logged).
    int applyUpdates(int maxErrors = -1);
    int pendingChangeCount() const;
    QStringList pendingErrors() const; // the error of each failed logged change

    // --- filter
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool on);         // raises Error for a malformed filter text
    QString filter() const { return m_filterText; }
    void setFilter(const QString &text); // parsed when filtering is (or gets) on

    // --- access for the data source model (visible rows)
    int columnCount() const;
    QVariant value(int visibleRow, int column) const;

signals:
    void stateChanged(data::DatasetState state);
    // The current row moved (to another visible index, or the same index after a reset).
    void currentRowChanged(int visibleRow);
    // The set of visible rows changed as a whole (open, close, filter, re-read).
    void rowsReset();
    // Rows were inserted or removed at a visible index (insert, cancel of insert, delete).
    void rowsInserted(int visibleRow);
    void rowsRemoved(int visibleRow);
    // Values of one visible row changed (setField, cancel of an edit).
    void rowChanged(int visibleRow);

private:
    struct Private;
    std::unique_ptr<Private> d;
    QString m_table;
    Connection *m_connection;
    bool m_cachedUpdates;
    DatasetState m_state = DatasetState::Closed;
    bool m_filtered = false;
    QString m_filterText;
};

} // namespace data
