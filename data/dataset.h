#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include "data/connection.h"
#include "data/rowstore.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;
struct sqlite3;

namespace data {

class FilterExpression;

enum class DatasetState { Closed, Browse, Insert, Edit };

// One table of one connection, all rows held in memory. GUI thread only.
//
// Each row keeps its rowid so a change can be written back by rowid. With a filter on, open()
// reads every row. Without one (or with a blank filter text), open() reads the first
// FirstBatchRows rows and keeps the statement pending; the rest is read in idle time, a slice
// of a few milliseconds per pass of the event loop, and announced with rowsAboutToBeAppended()
// / rowsAppended(). fetchAll() reads the rest at once. Whatever needs the whole table or
// changes the dataset reads the rest first (recordCount, last, next and setCurrentRow past
// the rows read, insert, edit, post, deleteRecord, applyUpdates, a filter change, bytesHeld),
// so to every caller but a model (fetchedCount) the dataset looks as if it had read everything
// at open(). Before anything writes on the connection (a post, a delete, an apply, through
// any dataset of it), every pending read of the connection is finished
// (Connection::finishPendingReads): a write or a rollback could disturb an unfinished read.
//
// A failure of SQLite while the rest is read ends the read with the rows read so far (the
// statement is finalised; the rows not read are missing until the next open). fetchAll()
// raises it. When the read was not asked for by this dataset's caller (idle time, a write
// through another dataset of the connection) the error is kept and raised once by the next
// fetchAll(), that is by the next recordCount(), last(), insert() ... of this dataset;
// close() drops it.
//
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
// "Cannot perform this operation on a closed dataset" (insert, edit, post, delete, first,
// next, prior, last, applyUpdates; field access on a closed dataset gives
// "Field 'X' not found"), "Dataset not in edit or insert mode" (setField or post in browse
// state). SQLite's messages come through unchanged ("no such table: x",
// "NOT NULL constraint failed: t.c").
//
// Rows are held compactly (per column one UTF-8 byte arena and a fixed reference per cell);
// a QVariant is built only when a value is read.
class Dataset : public QObject
{
    Q_OBJECT
public:
    Dataset(const QString &name, Connection *connection, const QString &tableName, bool cachedUpdates,
            QObject *parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }
    QString tableName() const { return m_table; }
    Connection *connection() const { return m_connection.data(); }
    bool cachedUpdates() const { return m_cachedUpdates; }

    // Rows read by open() when no filter is on; the rest is read later.
    static constexpr int FirstBatchRows = 256;
    // Rows open() reads of its own (FirstBatchRows unless set): 0 for a list no grid ever
    // shows whole (one shown only filtered, for one owner), whose rows are then all read in
    // idle time.
    void setFirstBatchRows(int rows) { m_firstBatchRows = rows; }

    // --- open / close
    // Runs "select rowid, * from <table>" and reads every row with a filter on, else the first
    // rows (FirstBatchRows unless set; the rest pending, see above); browse state, cursor on the first
    // visible row. SQLite's error ("no such table: x") leaves the dataset closed, as does
    // a closed connection or a malformed filter text while filtering is on.
    // Opening an open dataset does nothing.
    void open();
    // Drops the rows (and any pending insert/edit, cached changes, a pending read and a kept
    // read error); filter text and filter on/off are kept.
    void close();
    // Reads every row still pending, announcing them as appended. Raises Error with SQLite's
    // message when a step fails (the rows read before stay), or the error kept from a read
    // nobody waited for (see above). Nothing pending: does nothing.
    void fetchAll();
    bool isOpen() const { return m_state != DatasetState::Closed; }
    DatasetState state() const { return m_state; }

    // --- fields
    QStringList fieldNames() const;               // as the table spells them
    int fieldIndex(const QString &name) const;    // case-insensitive; -1 when missing
    QVariant field(const QString &name) const;    // current row; null when no row
    void setField(const QString &name, const QVariant &value);
    bool isModified() const;                      // a field changed since insert/edit began

    // --- cursor
    int recordCount() const;      // visible rows, the rest read first; 0 when closed
    // Visible rows read so far (no read); what a model shows. 0 when closed.
    int fetchedCount() const;
    int currentRow() const;       // visible index, -1 when none
    // Posts nothing; in insert/edit state raises nothing but is ignored. A row past the rows
    // read reads the rest first (and may raise its error).
    void setCurrentRow(int visibleRow);
    // The identity of a visible row in the file (its rowid; 0 for a row not written yet),
    // and the visible row of an identity (-1 when no visible row has it). A row keeps its
    // identity whatever is added, deleted or filtered around it.
    qint64 rowidAt(int visibleRow) const;
    int rowOfRowid(qint64 rowid) const;
    // Moves of the cursor; closed: raise; in insert/edit state ignored, like setCurrentRow.
    void first();
    void next();
    void prior();
    void last();

    // --- editing
    // New empty row at the cursor (before the current row), made current; Insert state. It is
    // visible, also when a filter is on, until it is posted or cancelled. A row already in
    // insert/edit state is posted first when modified, else cancelled.
    void insert();
    void edit();                  // Edit state on the current row (no row, or already editing: does nothing)
    // Writes the row in insert/edit state (cached: logs it); browse state afterwards.
    // A failure raises Error and leaves the state as it was.
    // After the post a filter that is on applies to the row again: a row it rejects leaves
    // the visible rows. Without cached updates the row is read back from the file (column
    // defaults, an integer primary key).
    void post();
    void cancel();                // drops the new row / restores the old values; browse
    // Removes the current row (cached: logs the deletion; a logged insert of it is simply
    // dropped). In insert state it cancels the new row; in edit state the edit is dropped
    // first. No row: raises "Cannot perform this operation on an empty dataset". Without
    // cached updates a failing delete raises and the row stays.
    void deleteRecord();
    // Apply updates (maxErrors -1 = no limit): in insert/edit state post when modified,
    // otherwise cancel; with cached updates write every logged change in order in one
    // transaction. Returns the number of changes that failed (they stay logged).
    // A failing commit raises and leaves every change logged. maxErrors >= 0: once more than
    // maxErrors changes failed, the transaction is rolled back and every change stays.
    int applyUpdates(int maxErrors = -1);
    // Apply updates of several datasets of one connection in one transaction, all or
    // nothing: each is first brought to browse state as above, then every logged change of
    // every dataset is written in the order given. When any change fails, the transaction is
    // rolled back, every change stays logged (the failed one with its error) and the number
    // of failed changes is returned (at least 1); otherwise 0. Raises for a closed dataset,
    // datasets of different connections or a failing commit (everything stays logged).
    // `alsoInside` runs in the same transaction after the changes are written (statements of
    // data::Query on the same connection): when it raises, everything is rolled back and
    // stays logged, and the error goes on to the caller.
    static int applyUpdatesTogether(const QList<Dataset *> &datasets,
                                    const std::function<void()> &alsoInside = {});
    int pendingChangeCount() const;
    QStringList pendingErrors() const; // the error of each failed logged change (empty: not failed)
    // The distinct errors of the failed logged changes, a line each; empty when none failed.
    QString pendingErrorText() const;

    // --- filter
    bool isFiltered() const { return m_filtered; }
    // A change of the filter of an open dataset first posts a modified row in insert/edit
    // state (else cancels it), then shows the rows that pass, cursor on the first.
    // An empty (or blank) filter text lets every row through.
    void setFiltered(bool on);         // raises Error for a malformed filter text (stays off)
    QString filter() const { return m_filterText; }
    // Parsed when filtering is (or gets) on; a malformed text raises and changes nothing.
    void setFilter(const QString &text);
    // The same as setFiltered(false), setFilter(text), setFiltered(true), with one reset of the
    // visible rows instead of two. A malformed text raises after leaving the filter off with
    // the new text, as the three calls would.
    void refilter(const QString &text);

    // --- search and order of the rows shown
    // Narrows the visible rows, together with the filter, to those in which any of `columns`
    // contains `text`, letter case (Polish letters too) and the blanks around the text
    // ignored; an empty text narrows nothing. Unknown columns are passed over. Like a filter
    // change it reads the rest first and posts (or cancels) a row in insert/edit state; the
    // cursor stays on its row when that is still shown, else goes to the first. Kept over a
    // close and the next open.
    void setSearch(const QStringList &columns, const QString &text);
    QString searchText() const { return m_searchText; }
    // Shows the visible rows in another order: the new row i is the old row newOrder[i]
    // (a permutation of the visible rows, else Error). Rows the filter or the search hide keep
    // their places among the others. Reads the rest first and posts (or cancels) a row in
    // insert/edit state; the cursor stays on its row. Rows added later come where they are
    // inserted; a new open reads the rows in the table's order again.
    void arrangeRows(const std::vector<int> &newOrder);

    // --- access for the data source model (visible rows)
    int columnCount() const;
    QVariant value(int visibleRow, int column) const;
    // The same value as the dataset holds it, without building a QVariant, for readers of many
    // values (an export); its bytes stay valid until the rows change. NULL outside the rows.
    detail::Cell cell(int visibleRow, int column) const;

    // Bytes of memory the rows take (storage, visible-row indexes, case caches); the rest
    // is read first.
    std::size_t bytesHeld() const;

signals:
    // Each change of the rows is announced before (AboutTo) and after it, so that a model
    // can keep its begin/end calls around the change.
    void stateChanged(data::DatasetState state);
    // The current row moved (to another visible index, or the same index after a reset).
    void currentRowChanged(int visibleRow);
    // The set of visible rows changed as a whole (open, close, filter, re-read).
    void rowsAboutToBeReset();
    void rowsReset();
    // Rows were inserted or removed at a visible index (insert, cancel of insert, delete,
    // a posted row that the filter rejects).
    void rowsAboutToBeInserted(int visibleRow);
    void rowsInserted(int visibleRow);
    void rowsAboutToBeRemoved(int visibleRow);
    void rowsRemoved(int visibleRow);
    // Values of one visible row changed (setField, cancel of an edit, read back after a write).
    void rowChanged(int visibleRow);
    // Rows read after open() were appended at the end of the visible rows (no filter is on
    // while a read is pending). Between the two the dataset reads no more rows: a
    // recordCount() in a slot of rowsAboutToBeAppended counts the rows read so far.
    void rowsAboutToBeAppended(int firstVisibleRow, int lastVisibleRow);
    void rowsAppended();

private:
    struct WriteOutcome
    {
        std::vector<std::int64_t> newRowids;
        std::vector<bool> written;
        int failures = 0;
        bool rolledBack = false;
    };
    WriteOutcome writeLog(int maxErrors);
    void finishLog(const WriteOutcome &outcome);
    static void commit(sqlite3 *db);
    QString readRest(bool slice, bool keepError);
    void checkBrowseMode();
    void refreshRecord(std::uint32_t record);
    void recheckRecord(std::uint32_t record);
    void applyFilter(bool on, const QString &text, FilterExpression *parsed);

    struct Private;
    std::unique_ptr<Private> d;
    QString m_table;
    QPointer<Connection> m_connection;
    QTimer *m_reader; // reads the pending rows in idle time
    bool m_cachedUpdates;
    int m_firstBatchRows = FirstBatchRows;
    DatasetState m_state = DatasetState::Closed;
    bool m_filtered = false;
    QString m_filterText;
    QStringList m_searchColumns;
    QString m_searchText;
};

} // namespace data
