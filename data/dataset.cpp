/*
 * Keeps the rows of one table in memory and offers them as a list with a cursor, a filter, a
 * search and editing. open() reads a first batch and a timer fetches the rest in short slices,
 * while operations that need the complete set call fetchAll() first. Views follow through paired
 * signals sent before and after each change of the visible list. Edits go into the row store and
 * from there either straight to the file on post() or into a log that is written later in one
 * transaction.
 */
#include "data/dataset.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/filter.h"
#include "data/rowstore.h"
#include "data/sqlite.h"

#include <QElapsedTimer>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace data {

using namespace detail;

namespace {

const QString ClosedMessage = u"Cannot perform this operation on a closed dataset"_s;
const QString NotEditingMessage = u"Dataset not in edit or insert mode"_s;
const QString EmptyMessage = u"Cannot perform this operation on an empty dataset"_s;

Error fieldNotFound(const QString &name)
{
    return Error(u"Field '%1' not found"_s.arg(name));
}

// A slice of the rows read in idle time: about this long, the clock looked at every
// ClockCheckRows rows.
constexpr qint64 SliceMillis = 4;
// Reading the clock for every row would cost more than it tells, so a slice can overrun its time
// by the rows up to the next multiple of this number.
constexpr std::size_t ClockCheckRows = 64;
constexpr std::size_t NoLimit = std::numeric_limits<std::size_t>::max();

// Steps "select rowid, * ..." and appends its rows to the store: at most `limit` rows, and
// with a clock no longer than a slice. `ready`: the statement already stands on a row not
// stored yet (a row seen past the limit, to know whether more follow). Returns true when the
// statement has no more rows. A failing step raises Error; the rows stored before it stay.
bool readRows(Statement &st, RowStore &store, bool &ready, std::size_t limit, const QElapsedTimer *clock)
{
    const int columns = store.columnCount();
    sqlite3_stmt *h = st.get();
    // With a limit of 2 and three rows in the table, two rows are stored and the statement is
    // stepped once more at n = 2. That sets `ready`, and the result is false. The next call finds
    // `ready` set and stores the third row without stepping, since another step would skip it.
    for (std::size_t n = 0;; ++n) {
        if (n == limit) {
            if (!ready)
                ready = st.step();
            return !ready;
        }
        if (clock && n != 0 && n % ClockCheckRows == 0 && clock->elapsed() >= SliceMillis)
            return false;
        if (!ready && !st.step())
            return true;
        ready = false;
        // Column 0 of the statement is the rowid, so column i of the table is found at i + 1.
        store.beginRow(sqlite3_column_int64(h, 0));
        for (int i = 0; i < columns; ++i)
            store.appendCell(i, readColumn(h, i + 1));
    }
}

} // namespace

// State of an open dataset. A record is a row number in `store`, and `order`, `visible`,
// `editRecord` and the log all refer to rows by it, whereas `cursor` is a position in `visible`.
// Taking a record out of the two lists leaves its row in the store, so the numbers held elsewhere
// keep their meaning. Replacing the whole struct is how close() forgets everything.
struct Dataset::Private
{
    enum class ChangeKind { Insert, Modify, Delete };
    struct Change
    {
        ChangeKind kind;
        // The values themselves are not copied into the log: they are read from the store when the
        // change is written, so the latest posted ones go to the file.
        std::uint32_t record;
        std::vector<bool> columns; // insert, modify: the columns to write
        std::int64_t rowid;        // delete: the row in the file
        QString error;
    };

    QStringList fields;
    RowStore store;
    std::vector<std::uint32_t> order;   // every record of the dataset, in its order
    std::vector<std::uint32_t> visible; // the records shown, in the same order
    int cursor = -1;
    std::optional<FilterExpression> filter; // while open with a non-empty filter on
    std::vector<int> searchColumns;         // while open with a search
    QString searchNeedle;                   // case-folded

    // the row in insert or edit state
    std::uint32_t editRecord = 0;
    // One reference per column, in column order, which restoreRef() puts back on cancel.
    std::vector<RowStore::CellRef> saved; // edit: the values before the edit
    std::vector<bool> changed;            // columns set since insert/edit began
    bool modified = false;

    std::vector<Change> log; // cached updates, in the order made

    // The read of the rest of the rows after open(). While it is pending the dataset is in
    // browse state without a filter and without logged changes, and order and visible are
    // both every record read, in the order read.
    std::unique_ptr<Statement> pending;
    bool rowReady = false; // pending stands on a row not stored yet
    // Rows read but not yet in order and visible are being announced: a read asked for by a
    // slot then (recordCount() in it) reads nothing more, or the rows would go out of order.
    bool announcing = false;
    QString readError;     // the failure of a read nobody waited for, for the next fetchAll()

    // Finds the insert or modify entry that a further edit of the record can be merged into.
    // Because post() merges whenever there is one, a record has at most one such entry. The
    // pointer goes stale as soon as the log grows or shrinks.
    Change *findChange(std::uint32_t record)
    {
        for (auto &c : log)
            if (c.record == record && c.kind != ChangeKind::Delete)
                return &c;
        return nullptr;
    }
    int visibleIndexOf(std::uint32_t record) const
    {
        const auto it = std::find(visible.begin(), visible.end(), record);
        return it == visible.end() ? -1 : int(it - visible.begin());
    }
    void eraseRecord(std::uint32_t record)
    {
        // The record must be in `order`, since the result of this search is not checked; it may be
        // missing from `visible` when the filter or the search hides it.
        order.erase(std::find(order.begin(), order.end(), record));
        const auto it = std::find(visible.begin(), visible.end(), record);
        if (it != visible.end())
            visible.erase(it);
    }
    // One matching column is enough. Numbers are compared as their text, so the needle 23 finds
    // the integer 1234, and a null or a blob yields empty text and cannot match. With a needle set
    // but no known column to look in, no record passes.
    bool searchFinds(std::uint32_t record) const
    {
        if (searchNeedle.isEmpty())
            return true;
        for (const int column : searchColumns) {
            const Cell cell = store.cell(record, column);
            QString text;
            if (cell.type == CellType::Text)
                text = QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size()));
            else if (cell.type == CellType::Integer)
                text = QString::number(cell.integer);
            else if (cell.type == CellType::Real)
                text = QString::number(cell.real);
            if (text.contains(searchNeedle, Qt::CaseInsensitive) || text.toCaseFolded().contains(searchNeedle))
                return true;
        }
        return false;
    }
    // Derives the shown list from the complete one, so it keeps the sequence of `order`. The
    // filter is evaluated for the whole store in one go and `pass` is indexed by record number,
    // not by position in the list; the slower text search then runs only on records the filter let
    // through.
    void rebuildVisible()
    {
        if (!filter && searchNeedle.isEmpty()) {
            visible = order;
            return;
        }
        std::vector<std::uint8_t> pass;
        if (filter)
            filter->evaluate(store, pass);
        visible.clear();
        for (const std::uint32_t r : order)
            if ((!filter || pass[r]) && searchFinds(r))
                visible.push_back(r);
        visible.shrink_to_fit();
    }
};

Dataset::Dataset(const QString &name, Connection *connection, const QString &tableName, bool cachedUpdates,
                 QObject *parent)
    : QObject(parent), d(std::make_unique<Private>()), m_table(tableName), m_connection(connection),
      m_reader(new QTimer(this)), m_cachedUpdates(cachedUpdates)
{
    setObjectName(name);
    // idle time: one slice per pass of the event loop
    m_reader->setInterval(0);
    connect(m_reader, &QTimer::timeout, this, [this] { readRest(true, true); });
    if (connection) {
        // A statement must not outlast its connection, so the dataset closes as soon as the
        // connection announces that it will.
        connect(connection, &Connection::aboutToClose, this, &Dataset::close);
        // another dataset of the connection is about to write: the rest is read now, and a
        // failure is kept for this dataset (the write goes on)
        connect(connection, &Connection::pendingReadsNeeded, this, [this] { readRest(false, true); });
    }
}

Dataset::~Dataset() = default;

// ------------------------------------------------------------------ open / close

void Dataset::open()
{
    if (m_state != DatasetState::Closed)
        return;
    if (!m_connection || !m_connection->isOpen())
        throw Error(u"Cannot open dataset %1: its connection is not open"_s.arg(objectName()));
    BusyScope busy;
    auto st = std::make_unique<Statement>(m_connection->handle(),
                                          u"select rowid, * from "_s + quoteIdentifier(m_table));
    // The rowid in front is not a field of the dataset and is left out of the count and the names.
    const int columns = sqlite3_column_count(st->get()) - 1;
    QStringList names;
    for (int i = 1; i <= columns; ++i)
        names << QString::fromUtf8(sqlite3_column_name(st->get(), i));
    const bool filtering = m_filtered && !m_filterText.trimmed().isEmpty();
    const bool searching = !m_searchText.trimmed().isEmpty();
    // Everything that can raise, from preparing the statement to parsing the filter, works on
    // local objects. The members change only after the first signal below, so a failure up to
    // there leaves the dataset closed as it was.
    RowStore store(columns);
    bool ready = false;
    // A filter or a search needs every row before the visible list can be built, so the limit is
    // lifted for them. Otherwise only the first batch is read here. A negative batch size counts
    // as 0, which still steps once to learn whether there are rows at all.
    const bool done =
        readRows(*st, store, ready, filtering || searching ? NoLimit : std::size_t(qMax(0, m_firstBatchRows)), nullptr);
    if (done) {
        st.reset();
        store.shrinkToFit();
    }
    std::optional<FilterExpression> filter;
    if (filtering)
        filter = FilterExpression::parse(m_filterText, names);

    emit rowsAboutToBeReset();
    d->fields = names;
    d->store = std::move(store);
    d->order.resize(d->store.rowCount());
    std::iota(d->order.begin(), d->order.end(), 0u);
    d->filter = std::move(filter);
    d->searchColumns.clear();
    for (const QString &name : std::as_const(m_searchColumns))
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(name, Qt::CaseInsensitive) == 0)
                d->searchColumns.push_back(i);
    // Folded once here so that searchFinds() need not fold the needle again for each cell.
    d->searchNeedle = m_searchText.trimmed().toCaseFolded();
    d->rebuildVisible();
    d->cursor = d->visible.empty() ? -1 : 0;
    d->log.clear();
    d->pending = std::move(st);
    d->rowReady = ready;
    d->readError.clear();
    m_state = DatasetState::Browse;
    if (d->pending)
        m_reader->start();
    emit rowsReset();
    emit stateChanged(m_state);
    emit currentRowChanged(d->cursor);
}

void Dataset::close()
{
    // Unposted edits and logged changes that were not applied are discarded here without a
    // question; a caller that wants them has to post and apply first.
    if (m_state == DatasetState::Closed)
        return;
    emit rowsAboutToBeReset();
    m_reader->stop();
    *d = Private(); // a pending read is finalised here
    m_state = DatasetState::Closed;
    emit rowsReset();
    emit stateChanged(m_state);
    emit currentRowChanged(-1);
}

// ------------------------------------------------------------------ reading the rest

// Reads the pending rows, all of them or one slice, and announces those read. When the read
// ends (no more rows, or a failing step) the statement is finalised. Returns SQLite's message
// of a failing step, empty when none; with keepError it is also kept for the next fetchAll().
QString Dataset::readRest(bool slice, bool keepError)
{
    // With nothing pending this returns at once, so methods can call fetchAll() before their work
    // without weighing the cost.
    if (!d->pending || d->announcing)
        return {};
    std::optional<BusyScope> busy; // a whole read can take a moment; a slice cannot
    if (!slice)
        busy.emplace();
    const std::uint32_t first = d->store.rowCount();
    QElapsedTimer clock;
    clock.start();
    QString error;
    // Stays true when the read raises, so a failed statement is dropped like a finished one and
    // the timer does not run into the same error again. Rows stored before the failure are still
    // announced below.
    bool done = true;
    try {
        done = readRows(*d->pending, d->store, d->rowReady, NoLimit, slice ? &clock : nullptr);
    } catch (const Error &e) {
        error = e.message();
        if (keepError)
            d->readError = error;
    }
    if (done) {
        m_reader->stop();
        d->pending.reset();
        d->rowReady = false;
        d->store.shrinkToFit();
    }
    const std::uint32_t end = d->store.rowCount();
    if (end != first) {
        // no filter, no inserted row while pending: the new records end both lists
        const int firstRow = int(d->visible.size());
        // The signal goes out while the lists still have their old length. With 100 rows shown and
        // 64 new ones it names rows 100 to 163, and only then are the records added.
        d->announcing = true;
        emit rowsAboutToBeAppended(firstRow, firstRow + int(end - first) - 1);
        d->announcing = false;
        for (std::uint32_t r = first; r < end; ++r) {
            d->order.push_back(r);
            d->visible.push_back(r);
        }
        if (done) {
            d->order.shrink_to_fit();
            d->visible.shrink_to_fit();
        }
        emit rowsAppended();
    }
    return error;
}

void Dataset::fetchAll()
{
    QString error = readRest(false, false);
    // An error kept by an idle slice, or by a read made for another dataset's write, surfaces
    // here. The exchange empties the stored text, so it is raised once and later calls go on with
    // the rows that were read.
    if (error.isEmpty())
        error = std::exchange(d->readError, QString());
    if (!error.isEmpty())
        throw Error(error);
}

// ------------------------------------------------------------------ fields

QStringList Dataset::fieldNames() const
{
    return d->fields;
}

int Dataset::fieldIndex(const QString &name) const
{
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Dataset::field(const QString &name) const
{
    // The name is checked before the cursor, so a wrong field name raises even when there is no
    // current row; a right one then gives an invalid QVariant.
    const int column = fieldIndex(name);
    if (column < 0)
        throw fieldNotFound(name);
    if (d->cursor < 0)
        return {};
    return variantFromCell(d->store.cell(d->visible[std::size_t(d->cursor)], column));
}

void Dataset::setField(const QString &name, const QVariant &value)
{
    const int column = fieldIndex(name);
    if (column < 0)
        throw fieldNotFound(name);
    if (m_state != DatasetState::Insert && m_state != DatasetState::Edit)
        throw Error(NotEditingMessage);
    QByteArray storage;
    // The value goes into the store at once and is visible to readers before the post. Marking the
    // column matters as much: only marked columns end up in the INSERT or UPDATE.
    d->store.setCell(d->editRecord, column, cellFromVariant(value, storage));
    d->changed[std::size_t(column)] = true;
    d->modified = true;
    emit rowChanged(d->cursor);
}

bool Dataset::isModified() const
{
    return (m_state == DatasetState::Insert || m_state == DatasetState::Edit) && d->modified;
}

// ------------------------------------------------------------------ cursor

int Dataset::recordCount() const
{
    if (m_state == DatasetState::Closed)
        return 0;
    // reading the rest changes what is held, not what the dataset is (never a const object)
    const_cast<Dataset *>(this)->fetchAll();
    return int(d->visible.size());
}

int Dataset::fetchedCount() const
{
    // Counts what is in memory now and, unlike recordCount(), does not trigger the rest of the
    // read.
    return m_state == DatasetState::Closed ? 0 : int(d->visible.size());
}

int Dataset::currentRow() const
{
    return d->cursor;
}

qint64 Dataset::rowidAt(int visibleRow) const
{
    if (visibleRow < 0 || visibleRow >= int(d->visible.size()))
        return 0;
    const std::int64_t rowid = d->store.rowid(d->visible[std::size_t(visibleRow)]);
    // A row that is not in the file yet has no rowid and reports 0, the same answer as a row
    // number out of range. rowOfRowid() therefore treats 0 as matching nothing.
    return rowid == RowStore::NoRowid ? 0 : rowid;
}

int Dataset::rowOfRowid(qint64 rowid) const
{
    if (rowid == 0)
        return -1;
    // Looks only through rows already read and currently shown, so -1 can also mean that the row
    // is hidden or not fetched yet.
    for (std::size_t i = 0; i < d->visible.size(); ++i)
        if (d->store.rowid(d->visible[i]) == rowid)
            return int(i);
    return -1;
}

void Dataset::setCurrentRow(int visibleRow)
{
    // The cursor is pinned while a row is being inserted or edited, because post() and cancel()
    // rely on it standing on that row. Such calls are ignored without an error.
    if (m_state != DatasetState::Browse || visibleRow < 0)
        return;
    // Asking for a row past the fetched ones reads the rest first, and the range is then tested
    // again. next() on the last row ends here: it asks for one row too many and the cursor stays
    // put.
    if (visibleRow >= int(d->visible.size()))
        fetchAll();
    if (visibleRow >= int(d->visible.size()) || visibleRow == d->cursor)
        return;
    d->cursor = visibleRow;
    emit currentRowChanged(visibleRow);
}

void Dataset::first()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    setCurrentRow(0);
}

void Dataset::next()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    setCurrentRow(d->cursor + 1);
}

void Dataset::prior()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    setCurrentRow(d->cursor - 1);
}

void Dataset::last()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    fetchAll();
    setCurrentRow(int(d->visible.size()) - 1);
}

// ------------------------------------------------------------------ writing to the file

namespace {

// INSERT of the given columns of a record; returns the new rowid.
std::int64_t writeInsert(sqlite3 *db, const QString &table, const QStringList &fields, const RowStore &store,
                         std::uint32_t record, const std::vector<bool> &columns)
{
    // Only the marked columns are named, so the others take the defaults of the table. With fields
    // a, b, c and b and c set the statement is "insert into t (b, c) values (?, ?)"; with none set
    // it is the "default values" form.
    QStringList names, marks;
    for (int i = 0; i < fields.size(); ++i) {
        if (columns[std::size_t(i)]) {
            names << quoteIdentifier(fields.at(i));
            marks << u"?"_s;
        }
    }
    const QString sql = names.isEmpty() ? u"insert into %1 default values"_s.arg(quoteIdentifier(table))
                                        : u"insert into %1 (%2) values (%3)"_s.arg(quoteIdentifier(table),
                                                                                  names.join(u", "_s),
                                                                                  marks.join(u", "_s));
    Statement st(db, sql);
    // Parameters count from 1 and advance only for marked columns, walking the fields in the same
    // order as the loop that built the names.
    int index = 1;
    for (int i = 0; i < fields.size(); ++i)
        if (columns[std::size_t(i)])
            st.bind(index++, store.cell(record, i));
    st.run();
    return sqlite3_last_insert_rowid(db);
}

void writeUpdate(sqlite3 *db, const QString &table, const QStringList &fields, const RowStore &store,
                 std::uint32_t record, const std::vector<bool> &columns)
{
    QStringList sets;
    for (int i = 0; i < fields.size(); ++i)
        if (columns[std::size_t(i)])
            sets << quoteIdentifier(fields.at(i)) + u" = ?"_s;
    if (sets.isEmpty())
        return;
    Statement st(db, u"update %1 set %2 where rowid = ?"_s.arg(quoteIdentifier(table), sets.join(u", "_s)));
    int index = 1;
    for (int i = 0; i < fields.size(); ++i)
        if (columns[std::size_t(i)])
            st.bind(index++, store.cell(record, i));
    // After the loop `index` is one past the last SET value, which is the place of the rowid: with
    // two columns set it is parameter 3.
    st.bind(index, store.rowid(record));
    st.run();
}

void writeDelete(sqlite3 *db, const QString &table, std::int64_t rowid)
{
    Statement st(db, u"delete from %1 where rowid = ?"_s.arg(quoteIdentifier(table)));
    st.bind(1, rowid);
    st.run();
}

} // namespace

// Reads a written row back from the file (defaults, an integer primary key, triggers).
void Dataset::refreshRecord(std::uint32_t record)
{
    // A record without a rowid has nothing to be read back. The old values also stay when the row
    // is no longer found or the table now has a different number of columns than at open().
    // Otherwise only cells that differ are replaced, and views hear of it only if at least one did
    // and the row is shown.
    const std::int64_t rowid = d->store.rowid(record);
    if (rowid == RowStore::NoRowid || !m_connection || !m_connection->isOpen())
        return;
    Statement st(m_connection->handle(), u"select * from %1 where rowid = ?"_s.arg(quoteIdentifier(m_table)));
    st.bind(1, rowid);
    if (!st.step() || sqlite3_column_count(st.get()) != columnCount())
        return;
    bool changed = false;
    for (int i = 0; i < columnCount(); ++i) {
        const Cell fresh = readColumn(st.get(), i);
        if (!(fresh == d->store.cell(record, i))) {
            d->store.setCell(record, i, fresh);
            changed = true;
        }
    }
    const int row = d->visibleIndexOf(record);
    if (changed && row >= 0)
        emit rowChanged(row);
}

// After a post the filter applies to the row again.
void Dataset::recheckRecord(std::uint32_t record)
{
    // A row that no longer fits leaves only the visible list; it stays in `order` and can reappear
    // when the filter or search changes. The cursor takes the row that moves up into its place, or
    // the new last one: removing row 4 of five gives min(4, 3) = 3, and removing the sole row
    // gives -1.
    if ((!d->filter || d->filter->matches(StoreRowAccess(d->store, record))) && d->searchFinds(record))
        return;
    const int row = d->visibleIndexOf(record);
    if (row < 0)
        return;
    emit rowsAboutToBeRemoved(row);
    d->visible.erase(d->visible.begin() + row);
    d->cursor = std::min(row, int(d->visible.size()) - 1);
    emit rowsRemoved(row);
    emit currentRowChanged(d->cursor);
}

// ------------------------------------------------------------------ editing

void Dataset::checkBrowseMode()
{
    // Called before operations that need a settled row. An edit with values set is posted, which
    // may raise and so stop the calling operation, while an untouched one is cancelled; a freshly
    // inserted row with no field set thus disappears.
    if (m_state == DatasetState::Insert || m_state == DatasetState::Edit) {
        if (d->modified)
            post();
        else
            cancel();
    }
}

void Dataset::insert()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    fetchAll();
    checkBrowseMode();
    // The new row goes in front of the current one, and its place among all records has to be
    // found separately because hidden ones count there. With order {0, 1, 2, 3}, visible {1, 3}
    // and the cursor on 1, new record 4 gives order {0, 1, 2, 4, 3} and visible {1, 4, 3}. Without
    // a current row it goes to the end of `order`.
    const int row = std::max(d->cursor, 0);
    const std::size_t orderAt =
        d->cursor < 0
            ? d->order.size()
            : std::size_t(std::find(d->order.begin(), d->order.end(), d->visible[std::size_t(d->cursor)]) -
                          d->order.begin());
    emit rowsAboutToBeInserted(row);
    const std::uint32_t record = d->store.appendRow(RowStore::NoRowid);
    d->order.insert(d->order.begin() + std::ptrdiff_t(orderAt), record);
    d->visible.insert(d->visible.begin() + row, record);
    d->cursor = row;
    d->editRecord = record;
    d->saved.clear();
    d->changed.assign(std::size_t(columnCount()), false);
    d->modified = false;
    m_state = DatasetState::Insert;
    emit rowsInserted(row);
    emit stateChanged(m_state);
    emit currentRowChanged(row);
}

void Dataset::edit()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    fetchAll();
    // Already editing or inserting, or having no row to edit, is not an error; the call simply
    // changes nothing.
    if (m_state != DatasetState::Browse || d->cursor < 0)
        return;
    d->editRecord = d->visible[std::size_t(d->cursor)];
    d->saved.clear();
    for (int i = 0; i < columnCount(); ++i)
        d->saved.push_back(d->store.ref(d->editRecord, i));
    d->changed.assign(std::size_t(columnCount()), false);
    d->modified = false;
    m_state = DatasetState::Edit;
    emit stateChanged(m_state);
}

void Dataset::post()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    if (m_state == DatasetState::Browse)
        throw Error(NotEditingMessage);
    fetchAll();
    const std::uint32_t record = d->editRecord;
    const bool inserting = m_state == DatasetState::Insert;
    if (!m_cachedUpdates) {
        // The write comes before any change of state. If it raises, the dataset is still in insert
        // or edit with the entered values, so the user can correct them and post again or cancel.
        // An insert is written even when no field was set, whereas an untouched edit writes
        // nothing.
        if (inserting || d->modified) {
            if (!m_connection || !m_connection->isOpen())
                throw Error(ClosedMessage);
            BusyScope busy;
            m_connection->finishPendingReads();
            sqlite3 *db = m_connection->handle();
            if (inserting)
                d->store.setRowid(record, writeInsert(db, m_table, d->fields, d->store, record, d->changed));
            else
                writeUpdate(db, m_table, d->fields, d->store, record, d->changed);
        }
    } else if (inserting) {
        d->log.push_back({Private::ChangeKind::Insert, record, d->changed, RowStore::NoRowid, {}});
    } else if (d->modified) {
        // Further edits of a record already in the log widen its entry instead of adding one. A
        // first edit of column 1 and a second of column 3 lead to one UPDATE of both, and edits of
        // a row not yet written simply join its INSERT.
        if (Private::Change *c = d->findChange(record)) {
            for (std::size_t i = 0; i < c->columns.size(); ++i)
                c->columns[i] = c->columns[i] || d->changed[i];
        } else {
            d->log.push_back({Private::ChangeKind::Modify, record, d->changed, RowStore::NoRowid, {}});
        }
    }
    m_state = DatasetState::Browse;
    d->saved.clear();
    d->modified = false;
    emit stateChanged(m_state);
    // Read back first, then tested: defaults or triggers may have changed values that the filter
    // looks at.
    if (!m_cachedUpdates)
        refreshRecord(record);
    recheckRecord(record);
}

void Dataset::cancel()
{
    if (m_state == DatasetState::Insert) {
        // The inserted row stands at the cursor, so after its removal the same number denotes the
        // row it had pushed down, which becomes current again.
        const int row = d->cursor;
        emit rowsAboutToBeRemoved(row);
        d->eraseRecord(d->editRecord);
        d->cursor = std::min(row, int(d->visible.size()) - 1);
        m_state = DatasetState::Browse;
        d->modified = false;
        emit rowsRemoved(row);
        emit stateChanged(m_state);
        emit currentRowChanged(d->cursor);
    } else if (m_state == DatasetState::Edit) {
        // Puts back each column, set or not; since the file and the log were not touched by the
        // edit, nothing else has to be undone.
        for (int i = 0; i < int(d->saved.size()); ++i)
            d->store.restoreRef(d->editRecord, i, d->saved[std::size_t(i)]);
        d->saved.clear();
        d->modified = false;
        m_state = DatasetState::Browse;
        emit stateChanged(m_state);
        emit rowChanged(d->cursor);
    }
}

void Dataset::deleteRecord()
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    fetchAll();
    // A row still being inserted exists nowhere but in memory, so cancelling it is the whole
    // deletion. A row being edited first gets its old values back and is then deleted like any
    // other.
    if (m_state == DatasetState::Insert) {
        cancel();
        return;
    }
    if (m_state == DatasetState::Edit)
        cancel();
    if (d->cursor < 0)
        throw Error(EmptyMessage);
    const std::uint32_t record = d->visible[std::size_t(d->cursor)];
    if (!m_cachedUpdates) {
        if (!m_connection || !m_connection->isOpen())
            throw Error(ClosedMessage);
        BusyScope busy;
        m_connection->finishPendingReads();
        writeDelete(m_connection->handle(), m_table, d->store.rowid(record));
    } else {
        Private::Change *c = d->findChange(record);
        // Noted before the erase below, after which `c` no longer points at this entry. Deleting a
        // row whose insert is still logged leaves no trace in the log, while deleting a modified
        // one replaces its modify entry by a delete.
        const bool neverWritten = c && c->kind == Private::ChangeKind::Insert;
        if (c)
            d->log.erase(d->log.begin() + (c - d->log.data()));
        if (!neverWritten)
            d->log.push_back({Private::ChangeKind::Delete, record, {}, d->store.rowid(record), {}});
    }
    const int row = d->cursor;
    emit rowsAboutToBeRemoved(row);
    d->eraseRecord(record);
    d->cursor = std::min(row, int(d->visible.size()) - 1);
    emit rowsRemoved(row);
    emit currentRowChanged(d->cursor);
}

int Dataset::applyUpdates(int maxErrors)
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    BusyScope busy;
    fetchAll();
    checkBrowseMode();
    if (!m_cachedUpdates || d->log.empty())
        return 0;
    if (!m_connection || !m_connection->isOpen())
        throw Error(ClosedMessage);
    m_connection->finishPendingReads(); // also before the rollback or commit below
    sqlite3 *db = m_connection->handle();

    execute(db, "begin");
    WriteOutcome outcome = writeLog(maxErrors);
    // A negative maxErrors accepts any number of failures. With maxErrors 2 and one failure the
    // other changes are committed and the failed one stays logged with its message; with maxErrors
    // 0 the same failure undoes them all. The log is left as it is on rollback, so the call can be
    // repeated.
    if (outcome.rolledBack || (maxErrors >= 0 && outcome.failures > maxErrors)) {
        // Autocommit being on means that SQLite has already ended the transaction, and a further
        // rollback would be an error.
        if (!sqlite3_get_autocommit(db))
            execute(db, "rollback");
        return outcome.rolledBack ? int(d->log.size()) : outcome.failures;
    }
    commit(db);
    // Only after a commit that succeeded: had it raised, the log would still hold every change.
    finishLog(outcome);
    return outcome.failures;
}

int Dataset::applyUpdatesTogether(const QList<Dataset *> &datasets, const std::function<void()> &alsoInside)
{
    BusyScope busy;
    Connection *connection = nullptr;
    // All checks, and the posts of open edits, happen before the transaction begins. Datasets with
    // nothing logged do not take part in the comparison of connections.
    for (Dataset *ds : datasets) {
        if (ds->m_state == DatasetState::Closed)
            throw Error(ClosedMessage);
        ds->fetchAll();
        ds->checkBrowseMode();
        if (!ds->m_cachedUpdates || ds->d->log.empty())
            continue;
        if (!ds->m_connection || !ds->m_connection->isOpen())
            throw Error(ClosedMessage);
        if (connection && connection != ds->m_connection)
            throw Error(u"Datasets of different connections cannot be applied together"_s);
        connection = ds->m_connection;
    }
    // With no logged change the callback still gets its transaction, on the connection of the
    // first dataset.
    if (!connection && alsoInside && !datasets.isEmpty())
        connection = datasets.first()->m_connection;
    if (!connection)
        return 0;
    if (!connection->isOpen())
        throw Error(ClosedMessage);
    connection->finishPendingReads();
    sqlite3 *db = connection->handle();

    execute(db, "begin");
    std::vector<WriteOutcome> outcomes;
    int failures = 0;
    bool rolledBack = false;
    // The first failure in any dataset ends the loop, since one is enough to undo everything. An
    // outcome is added for every dataset visited, even an uncached one, so that outcomes[i]
    // belongs to datasets[i] when the logs are finished.
    for (Dataset *ds : datasets) {
        outcomes.push_back(ds->m_cachedUpdates ? ds->writeLog(0) : WriteOutcome{});
        failures += outcomes.back().failures;
        rolledBack = rolledBack || outcomes.back().rolledBack;
        if (failures > 0 || rolledBack)
            break;
    }
    if (failures > 0 || rolledBack) {
        // nothing is written: every change of every dataset stays logged
        if (!sqlite3_get_autocommit(db))
            execute(db, "rollback");
        // At least 1, so that a rollback made by SQLite itself cannot be mistaken for success.
        return std::max(failures, 1);
    }
    if (alsoInside) {
        try {
            // Runs after the logged changes are written and before the commit, so whatever it
            // writes on this connection stands or falls with them. Raising an exception is its way
            // to undo both.
            alsoInside();
        } catch (...) {
            // Uses sqlite3_exec() and ignores its result, so that a failing rollback cannot take
            // the place of the exception being passed on.
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            throw;
        }
    }
    commit(db);
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        datasets[qsizetype(i)]->finishLog(outcomes[i]);
    return 0;
}

void Dataset::commit(sqlite3 *db)
{
    try {
        execute(db, "commit");
    } catch (const Error &) {
        // A commit that fails, for instance on a busy file, can leave the transaction open. It is
        // ended here, or the next "begin" would fail.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

// Writes the logged changes inside the transaction the caller began. A change that fails
// keeps its error; past maxErrors failures (>= 0) the writing stops.
Dataset::WriteOutcome Dataset::writeLog(int maxErrors)
{
    sqlite3 *db = m_connection->handle();
    WriteOutcome outcome;
    // Both lists run parallel to the log. New rowids wait here rather than in the store because
    // the transaction may still be rolled back, and the store would then name rows that the file
    // does not have.
    outcome.newRowids.assign(d->log.size(), RowStore::NoRowid);
    outcome.written.assign(d->log.size(), false);
    for (std::size_t i = 0; i < d->log.size(); ++i) {
        Private::Change &c = d->log[i];
        c.error.clear();
        try {
            switch (c.kind) {
            case Private::ChangeKind::Insert:
                outcome.newRowids[i] = writeInsert(db, m_table, d->fields, d->store, c.record, c.columns);
                break;
            case Private::ChangeKind::Modify:
                writeUpdate(db, m_table, d->fields, d->store, c.record, c.columns);
                break;
            case Private::ChangeKind::Delete:
                writeDelete(db, m_table, c.rowid);
                break;
            }
            outcome.written[i] = true;
        } catch (const Error &e) {
            // A failure is recorded on its own change and the loop goes on, so one pass can
            // collect several messages for pendingErrors().
            c.error = e.message();
            ++outcome.failures;
        }
        if (sqlite3_get_autocommit(db)) {
            // SQLite rolled the whole transaction back (a ROLLBACK conflict clause, a full
            // disk): nothing was written, every change stays
            outcome.rolledBack = true;
            break;
        }
        if (maxErrors >= 0 && outcome.failures > maxErrors)
            break;
    }
    return outcome;
}

// After the commit: the written changes leave the log, inserted rows learn their rowid and
// written rows are read back.
void Dataset::finishLog(const WriteOutcome &outcome)
{
    std::vector<std::uint32_t> reread;
    std::vector<Private::Change> kept;
    for (std::size_t i = 0; i < d->log.size(); ++i) {
        Private::Change &c = d->log[i];
        // Changes that failed, and those not reached, stay in their order together with their
        // error text. The size test covers the empty outcome made for an uncached dataset.
        if (i >= outcome.written.size() || !outcome.written[i]) {
            kept.push_back(std::move(c));
            continue;
        }
        if (c.kind == Private::ChangeKind::Insert)
            d->store.setRowid(c.record, outcome.newRowids[i]);
        if (c.kind != Private::ChangeKind::Delete)
            reread.push_back(c.record);
    }
    d->log = std::move(kept);
    // The log is already replaced at this point, so a slot reacting to rowChanged sees the
    // remaining changes only.
    for (const std::uint32_t record : reread)
        refreshRecord(record);
}

int Dataset::pendingChangeCount() const
{
    return int(d->log.size());
}

QStringList Dataset::pendingErrors() const
{
    QStringList errors;
    // One entry per logged change, in the order of the log and empty where the change has not
    // failed, so positions match the changes.
    for (const auto &c : d->log)
        errors << c.error;
    return errors;
}

QString Dataset::pendingErrorText() const
{
    QStringList errors;
    for (const QString &e : pendingErrors())
        if (!e.isEmpty() && !errors.contains(e))
            errors << e;
    return errors.join(u'\n');
}

// ------------------------------------------------------------------ filter

void Dataset::setFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (m_state == DatasetState::Closed) {
        m_filtered = on;
        return;
    }
    fetchAll();
    // Parsed before anything is altered: text that does not parse raises here and leaves the rows,
    // the cursor and the old setting in place.
    std::optional<FilterExpression> filter;
    if (on && !m_filterText.trimmed().isEmpty())
        filter = FilterExpression::parse(m_filterText, d->fields);
    applyFilter(on, m_filterText, filter ? &*filter : nullptr);
}

void Dataset::setFilter(const QString &text)
{
    // While the filter is off or the dataset closed the text is only stored. A mistake in it shows
    // later, when the filter is switched on or the dataset is opened.
    if (m_state == DatasetState::Closed || !m_filtered) {
        m_filterText = text;
        return;
    }
    fetchAll();
    std::optional<FilterExpression> filter;
    if (!text.trimmed().isEmpty())
        filter = FilterExpression::parse(text, d->fields);
    applyFilter(true, text, filter ? &*filter : nullptr);
}

void Dataset::refilter(const QString &text)
{
    if (m_state == DatasetState::Closed) {
        m_filterText = text;
        m_filtered = true;
        return;
    }
    fetchAll();
    std::optional<FilterExpression> filter;
    if (!text.trimmed().isEmpty()) {
        try {
            filter = FilterExpression::parse(text, d->fields);
        } catch (...) {
            // as after "off, set text": the text stays, the filter stays off
            applyFilter(false, text, nullptr);
            throw;
        }
    }
    applyFilter(true, text, filter ? &*filter : nullptr);
}

void Dataset::applyFilter(bool on, const QString &text, FilterExpression *parsed)
{
    // Ends an open edit while the old filter still applies. If posting raises, neither the filter
    // nor its text has changed.
    checkBrowseMode();
    emit rowsAboutToBeReset();
    m_filtered = on;
    m_filterText = text;
    d->filter.reset();
    if (parsed)
        d->filter.emplace(std::move(*parsed));
    d->rebuildVisible();
    // The previous row may be hidden now, so the cursor starts again at the first one; setSearch()
    // instead tries to keep it.
    d->cursor = d->visible.empty() ? -1 : 0;
    emit rowsReset();
    emit currentRowChanged(d->cursor);
}

// ------------------------------------------------------------------ search and order

void Dataset::setSearch(const QStringList &columns, const QString &text)
{
    m_searchColumns = columns;
    m_searchText = text;
    if (m_state == DatasetState::Closed)
        return;
    fetchAll();
    checkBrowseMode();
    // Remembers the record and not its row number, which the rebuild can change. Record 0 is a
    // real record, hence the separate flag for having none.
    const std::uint32_t current = d->cursor < 0 ? 0 : d->visible[std::size_t(d->cursor)];
    const bool hadCurrent = d->cursor >= 0;
    emit rowsAboutToBeReset();
    d->searchColumns.clear();
    for (const QString &name : columns)
        if (const int i = fieldIndex(name); i >= 0)
            d->searchColumns.push_back(i);
    d->searchNeedle = text.trimmed().toCaseFolded();
    d->rebuildVisible();
    const int row = hadCurrent ? d->visibleIndexOf(current) : -1;
    d->cursor = row >= 0 ? row : (d->visible.empty() ? -1 : 0);
    emit rowsReset();
    emit currentRowChanged(d->cursor);
}

void Dataset::arrangeRows(const std::vector<int> &newOrder)
{
    if (m_state == DatasetState::Closed)
        throw Error(ClosedMessage);
    fetchAll();
    checkBrowseMode();
    const std::size_t n = d->visible.size();
    // newOrder[i] is the present row that moves to row i. The right length together with no number
    // out of range and none repeated makes it a complete permutation; it is verified before a
    // single row moves.
    std::vector<bool> seen(n, false);
    if (newOrder.size() != n)
        throw Error(u"The new order of %1 must name each of its %2 rows once"_s.arg(objectName()).arg(n));
    for (const int i : newOrder) {
        if (i < 0 || std::size_t(i) >= n || seen[std::size_t(i)])
            throw Error(u"The new order of %1 must name each of its %2 rows once"_s.arg(objectName()).arg(n));
        seen[std::size_t(i)] = true;
    }
    std::vector<std::uint32_t> arranged(n);
    for (std::size_t i = 0; i < n; ++i)
        arranged[i] = d->visible[std::size_t(newOrder[i])];
    // the visible records take the places that visible records had among all of them
    std::vector<bool> shown(d->store.rowCount(), false);
    for (const std::uint32_t r : d->visible)
        shown[r] = true;
    // With order {0, 1, 2, 3, 4}, visible {1, 3, 4} and newOrder {2, 0, 1}, the arranged list is
    // {4, 1, 3}. Hidden records 0 and 2 keep their places and the others are filled in turn,
    // giving order {0, 4, 2, 1, 3}.
    std::size_t next = 0;
    for (std::uint32_t &r : d->order)
        if (shown[r])
            r = arranged[next++];
    const int cursor = d->cursor;
    emit rowsAboutToBeReset();
    d->visible = std::move(arranged);
    // The cursor stays with its record: in that example row 0 moves to row 1, the position of 0 in
    // newOrder.
    if (cursor >= 0)
        d->cursor = int(std::find(newOrder.begin(), newOrder.end(), cursor) - newOrder.begin());
    emit rowsReset();
    emit currentRowChanged(d->cursor);
}

// ------------------------------------------------------------------ model access

int Dataset::columnCount() const
{
    return int(d->fields.size());
}

QVariant Dataset::value(int visibleRow, int column) const
{
    // A position outside the fetched rows or the columns gives an invalid QVariant and starts no
    // read, so views can ask freely while the rest is still coming.
    if (visibleRow < 0 || visibleRow >= int(d->visible.size()) || column < 0 || column >= columnCount())
        return {};
    return variantFromCell(d->store.cell(d->visible[std::size_t(visibleRow)], column));
}

detail::Cell Dataset::cell(int visibleRow, int column) const
{
    if (visibleRow < 0 || visibleRow >= int(d->visible.size()) || column < 0 || column >= columnCount())
        return detail::Cell::null();
    return d->store.cell(d->visible[std::size_t(visibleRow)], column);
}

std::size_t Dataset::bytesHeld() const
{
    const_cast<Dataset *>(this)->fetchAll(); // as in recordCount()
    // Counts the capacity of the two lists, not their size, because reserved room takes memory as
    // well.
    return d->store.bytesHeld() + (d->order.capacity() + d->visible.capacity()) * sizeof(std::uint32_t);
}

} // namespace data
