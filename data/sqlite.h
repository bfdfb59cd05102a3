#pragma once

#include <QString>

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

namespace data::detail {

struct Cell;

// The one function that makes an identifier (table or column name) safe inside SQL text:
// double quotes around it, every double quote inside doubled. Values are never spliced
// into SQL; they are bound to statement parameters.
QString quoteIdentifier(const QString &name);

// SQLite's message for the last failure on db, unchanged.
QString sqliteMessage(sqlite3 *db);

// One prepared statement, finalised by the destructor on every path.
class Statement
{
public:
    // Raises Error with SQLite's message when the text does not prepare.
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }
    void bind(int index, const Cell &value);
    void bind(int index, std::int64_t value);
    // true when a row is ready, false when done; raises Error with SQLite's message.
    bool step();
    // Runs a statement that returns no rows to its end.
    void run()
    {
        while (step()) {
        }
    }
    void reset();

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

// One column of the statement's current row; text and blob bytes point into the statement
// until its next step.
Cell readColumn(sqlite3_stmt *st, int column);

// Runs one or more statements without parameters; raises Error with SQLite's message.
void execute(sqlite3 *db, const char *sql);

// While one exists, the data layer is busy: the hook set with setBusyHook() is told at the
// outermost begin and end.
class BusyScope
{
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

} // namespace data::detail
