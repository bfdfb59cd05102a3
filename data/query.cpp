/*
 * Runs single SQL statements and transactions on a Connection's SQLite handle. The constructor
 * prepares the statement, bind() turns a QVariant into a Cell for SQLite, and next() records
 * whether a row is current. cell() checks that record before it reads a column, and value() and
 * isNull() are built on it. The handle is checked once, when the Query is made, and kept, so the
 * connection must stay open while the Query is in use.
 */
#include "data/query.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/sqlite.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace data {

using namespace detail;

namespace {

sqlite3 *openHandle(Connection *connection)
{
    if (!connection || !connection->isOpen())
        throw Error(u"Cannot perform this operation on a closed dataset"_s);
    return connection->handle();
}

} // namespace

struct Query::Private
{
    Private(sqlite3 *db, const QString &sql) : db(db), statement(db, sql) {}
    sqlite3 *db;
    Statement statement;
    bool onRow = false;
    QByteArray storage; // the bytes of the value bound last (SQLite copies them)
};

Query::Query(Connection *connection, const QString &sql)
{
    sqlite3 *db = openHandle(connection);
    d = std::make_unique<Private>(db, sql);
    // a write could disturb a dataset's unfinished read of the same file
    if (!sqlite3_stmt_readonly(d->statement.get()))
        connection->finishPendingReads();
}

Query::~Query() = default;

Query &Query::bind(int index, const QVariant &value)
{
    // The count is the largest parameter number, not how many are written: with ?1 and ?3 it is 3,
    // so 2 passes as well.
    if (index < 1 || index > sqlite3_bind_parameter_count(d->statement.get()))
        throw Error(u"Parameter %1 not found"_s.arg(index));
    // SQLite refuses a binding on a statement that has been stepped and not reset, so reset()
    // comes before new values.
    d->statement.bind(index, cellFromVariant(value, d->storage));
    return *this;
}

Query &Query::bind(const QString &name, const QVariant &value)
{
    // The name must match the SQL text exactly, prefix and letter case included; 0 means there is
    // none.
    const int index = sqlite3_bind_parameter_index(d->statement.get(), name.toUtf8().constData());
    if (index == 0)
        throw Error(u"Parameter '%1' not found"_s.arg(name));
    return bind(index, value);
}

bool Query::next()
{
    d->onRow = d->statement.step();
    return d->onRow;
}

void Query::run()
{
    while (next()) {
    }
}

void Query::reset()
{
    sqlite3_reset(d->statement.get());
    // Without this, cell() would read columns from a statement that has no current row.
    d->onRow = false;
}

int Query::columnCount() const
{
    return sqlite3_column_count(d->statement.get());
}

QString Query::columnName(int column) const
{
    const char *name = sqlite3_column_name(d->statement.get(), column);
    return name ? QString::fromUtf8(name) : QString();
}

// The first match wins: for two columns both named "id" the left one is found.
int Query::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Query::checkedIndex(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(u"Field '%1' not found"_s.arg(name));
    return i;
}

Cell Query::cell(int column) const
{
    // Reading without a row or past the last column gives NULL, while an unknown name raises Error
    // in checkedIndex().
    if (!d->onRow || column < 0 || column >= columnCount())
        return Cell::null();
    return readColumn(d->statement.get(), column);
}

QVariant Query::value(int column) const
{
    return variantFromCell(cell(column));
}

QVariant Query::value(const QString &column) const
{
    return value(checkedIndex(column));
}

bool Query::isNull(int column) const
{
    return cell(column).type == CellType::Null;
}

qint64 Query::lastInsertRowid() const
{
    // SQLite keeps this per connection, so another insert on it, through whatever statement,
    // replaces the value.
    return sqlite3_last_insert_rowid(d->db);
}

int Query::changes() const
{
    return sqlite3_changes(d->db);
}

Transaction::Transaction(Connection *connection) : m_connection(connection)
{
    sqlite3 *db = openHandle(connection);
    connection->finishPendingReads();
    execute(db, "begin");
    m_open = true;
}

Transaction::~Transaction()
{
    // With autocommit on, SQLite has already ended the transaction itself, as it can after a full
    // disk, and a rollback would fail.
    if (m_open && m_connection->isOpen() && !sqlite3_get_autocommit(m_connection->handle()))
        sqlite3_exec(m_connection->handle(), "rollback", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    sqlite3 *db = openHandle(m_connection);
    try {
        execute(db, "commit");
    } catch (const Error &) {
        // A failed commit, for instance on a busy file, can leave the transaction open; it is
        // rolled back here and the destructor then has nothing to do.
        if (!sqlite3_get_autocommit(db))
            sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        m_open = false;
        throw;
    }
    m_open = false;
}

bool hasTable(Connection *connection, const QString &table)
{
    Query q(connection, u"select 1 from sqlite_master where type in ('table','view') and lower(name) = lower(?)"_s);
    q.bind(1, table);
    return q.next();
}

} // namespace data
