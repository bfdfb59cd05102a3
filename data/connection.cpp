#include "data/connection.h"

#include "data/error.h"
#include "data/sqlite.h"

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace data {

using namespace detail;

namespace {
const QString DatabasePrefix = u"Database="_s;
} // namespace

Connection::Connection(const QString &name, QObject *parent) : QObject(parent)
{
    setObjectName(name);
}

Connection::~Connection()
{
    close();
}

void Connection::setDatabase(const QString &databasePath)
{
    close();
    m_params.clear();
    m_params << u"DriverID=sqlite"_s << DatabasePrefix + databasePath;
}

QString Connection::databasePath() const
{
    // The path is what follows the prefix: "Database=/x/a.db" gives "/x/a.db". An empty result
    // makes both open methods raise an Error.
    for (const QString &p : m_params)
        if (p.startsWith(DatabasePrefix))
            return p.mid(DatabasePrefix.size());
    return {};
}

void Connection::open()
{
    if (m_db)
        return;
    const QString path = databasePath();
    if (path.isEmpty())
        throw Error(u"Connection %1 has no database file"_s.arg(objectName()));
    BusyScope busy;
    sqlite3 *db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the handle, which is why the handle must stay on one
    // thread.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw Error(db ? sqliteMessage(db) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 10000);
        // Synchronous FULL rather than off: a record book has to survive a power loss.
        execute(db, "pragma locking_mode = exclusive;"
                    "pragma journal_mode = delete;"
                    "pragma foreign_keys = on;"
                    "pragma cache_size = 10000;"
                    "pragma synchronous = full;");
        // Read the schema now: a damaged file or one that is no database fails here, with
        // SQLite's message, and not at the first dataset.
        execute(db, "select count(*) from sqlite_schema");
    } catch (...) {
        // A failed open can still yield a handle that needs closing; for a null one this call does
        // nothing.
        sqlite3_close_v2(db);
        throw;
    }
    m_db = db;
}

void Connection::openReadOnly(int busyMillis)
{
    if (m_db)
        return;
    const QString path = databasePath();
    if (path.isEmpty())
        throw Error(u"Connection %1 has no database file"_s.arg(objectName()));
    sqlite3 *db = nullptr;
    // Without the CREATE flag a missing file is an error here, while open() would make an empty
    // one.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    try {
        if (rc != SQLITE_OK)
            throw Error(db ? sqliteMessage(db) : QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, busyMillis);
        execute(db, "pragma query_only = on;"
                    "pragma cache_size = 10000;");
        execute(db, "select count(*) from sqlite_schema");
    } catch (...) {
        sqlite3_close_v2(db);
        throw;
    }
    m_db = db;
}

void Connection::finishPendingReads()
{
    emit pendingReadsNeeded();
}

void Connection::close()
{
    if (!m_db)
        return;
    // Sent before the handle goes, so that datasets can finalise their statements on it and drop
    // their rows.
    emit aboutToClose();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

} // namespace data
