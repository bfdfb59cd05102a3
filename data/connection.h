#pragma once

#include <QObject>
#include <QStringList>

struct sqlite3;

namespace data {

// One SQLite database file. GUI thread only.
// The parameter list is exactly "DriverID=sqlite" and "Database=<path>". open() opens the
// file read/write, creating a missing one, then sets: locking mode exclusive, journal mode
// delete, foreign keys on, cache size 10000 pages, busy timeout 10 s, synchronous FULL.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(const QString &name, QObject *parent = nullptr);
    ~Connection() override;

    // Clears the parameter list and gives it the two lines for `databasePath`.
    // Closes the connection first when it is open.
    void setDatabase(const QString &databasePath);
    QStringList params() const { return m_params; }
    QString databasePath() const;

    // Opens the file (raises Error with SQLite's message on failure; stays closed then).
    void open();
    // Opens an existing file for reading only, sharing it with a program that has it open (no
    // exclusive lock kept; a file locked by a writer waits `busyMillis` at most). Nothing can
    // be written through it. Raises Error as open() does, also for a missing file.
    void openReadOnly(int busyMillis = 1000);
    // Closes every dataset of the connection, then the file; releases its locks.
    void close();
    bool isOpen() const { return m_db != nullptr; }

    sqlite3 *handle() const { return m_db; }

    // Every dataset of the connection with a read still pending (see Dataset) reads its rest
    // now. Called before anything writes on the connection (insert, update, delete, begin,
    // commit, rollback): a write or a rollback could disturb an unfinished read on it. A
    // failing read does not stop the write: the dataset keeps the error for its next
    // fetchAll().
    void finishPendingReads();

signals:
    void aboutToClose();
    // Sent by finishPendingReads(): datasets with a pending read finish it.
    void pendingReadsNeeded();

private:
    QStringList m_params;
    sqlite3 *m_db = nullptr;
};

// Busy cursor hook: called with true when the data layer starts working (open, connect,
// apply) and false when it ends. The application sets it to the override cursor.
void setBusyHook(void (*hook)(bool busy));

} // namespace data
