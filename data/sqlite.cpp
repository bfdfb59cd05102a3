/*
 * Wraps the SQLite C API so that failures surface as Error exceptions carrying SQLite's own text.
 * A Statement is prepared on construction, filled through bind(), advanced with step() and read
 * cell by cell through readColumn(); reset() readies it for another round with new values. SQL
 * without parameters can go through execute() instead. Apart from that, nested BusyScope objects
 * share one counter that decides when the busy hook is called.
 */
#include "data/sqlite.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/rowstore.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace data {

namespace {
void (*g_busyHook)(bool) = nullptr;
int g_busyDepth = 0;
} // namespace

// A hook set while a scope is open is not told of the busy period already running; the first call
// it gets is the closing false.
void setBusyHook(void (*hook)(bool busy))
{
    g_busyHook = hook;
}

namespace detail {

QString quoteIdentifier(const QString &name)
{
    QString quoted = name;
    // Doubling comes before the wrapping, or the outer quotes would be doubled too: a"b becomes
    // "a""b".
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString sqliteMessage(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    // The length is in UTF-8 bytes, not QString characters. The null tail pointer means that only
    // the first statement in the text is compiled.
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK) {
        const QString message = sqliteMessage(db);
        // The destructor does not run when a constructor throws, so the handle is released here,
        // after the message has been copied.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        throw Error(message);
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::bind(int index, const Cell &value)
{
    int rc = SQLITE_OK;
    switch (value.type) {
    case CellType::Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case CellType::Integer:
        rc = sqlite3_bind_int64(m_stmt, index, value.integer);
        break;
    case CellType::Real:
        rc = sqlite3_bind_double(m_stmt, index, value.real);
        break;
    case CellType::Text:
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Cell may go away before step().
        rc = sqlite3_bind_text64(m_stmt, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT,
                                 SQLITE_UTF8);
        break;
    case CellType::Blob:
        rc = sqlite3_bind_blob64(m_stmt, index, value.bytes.data(), value.bytes.size(), SQLITE_TRANSIENT);
        break;
    }
    if (rc != SQLITE_OK)
        throw Error(sqliteMessage(m_db));
}

void Statement::bind(int index, std::int64_t value)
{
    if (sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        throw Error(sqliteMessage(m_db));
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw Error(sqliteMessage(m_db));
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // sqlite3_reset() keeps the old bindings; after this call an unbound parameter reads as NULL.
    sqlite3_clear_bindings(m_stmt);
}

// One column of the current row. The value object is read directly: one call into the
// statement per column instead of one per property (the statement belongs to this thread).
Cell readColumn(sqlite3_stmt *st, int i)
{
    sqlite3_value *v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return Cell::fromInteger(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return Cell::fromReal(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        // The text pointer is fetched before the byte count, because fetching the text may convert
        // the value and change its length.
        const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(v));
        return Cell::text({p, std::size_t(sqlite3_value_bytes(v))});
    }
    case SQLITE_BLOB: {
        const auto *p = static_cast<const char *>(sqlite3_value_blob(v));
        return Cell::blob({p, std::size_t(sqlite3_value_bytes(v))});
    }
    default:
        return Cell::null();
    }
}

void execute(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : sqliteMessage(db);
        // The message buffer belongs to SQLite's allocator; its text is copied first.
        sqlite3_free(message);
        throw Error(text);
    }
}

BusyScope::BusyScope()
{
    // Tests the depth before the increment: two nested scopes go 0, 1, 2, and only the first step
    // calls the hook.
    if (g_busyDepth++ == 0 && g_busyHook)
        g_busyHook(true);
}

BusyScope::~BusyScope()
{
    // Tests the depth after the decrement, so going from 2 to 1 is silent and going from 1 to 0
    // reports the end.
    if (--g_busyDepth == 0 && g_busyHook)
        g_busyHook(false);
}

} // namespace detail
} // namespace data
