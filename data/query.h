#pragma once

#include "data/rowstore.h"

#include <QString>
#include <QVariant>

#include <memory>

namespace data
{

class Connection;

// One SQL statement on an open connection, for the reads and writes that are no dataset's:
// values are bound to its parameters (by position from 1, or by name such as ":key"), never
// spliced into the text; rows are read by column name (without regard to letter case) or
// position. A statement that writes first lets the connection's pending dataset reads end,
// as a dataset's own write does. Finalised by the destructor. GUI thread only.
//
// Raises Error: for a closed connection ("Cannot perform this operation on a closed
// dataset"), with SQLite's own message for a text that does not prepare or a step that
// fails, and "Field '<name>' not found" for an unknown column.
class Query
{
public:
    Query(Connection *connection, const QString &sql);
    ~Query();
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    // A null or invalid value binds NULL; otherwise as a dataset stores it (a QDate as
    // ISO text, bool and integers as integers, floating point as real, QByteArray a blob).
    Query &bind(int index, const QVariant &value);
    Query &bind(const QString &name, const QVariant &value);

    // Runs the statement, or steps to its next row: true while a row is there.
    bool next();
    // Runs the statement to its end (a write, or a read whose rows are not wanted).
    void run();
    // Back to before the first step, bindings kept, so that the statement runs again with
    // new values bound.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // -1 when the statement has no such column.
    int columnIndex(const QString &name) const;

    // The current row's value: QVariant() for NULL, qlonglong, double, QString or QByteArray.
    QVariant value(int column) const;
    QVariant value(const QString &column) const;
    bool isNull(int column) const;
    // The value as the data layer holds it, without building a QVariant; its bytes stay
    // valid until the next step.
    detail::Cell cell(int column) const;

    // After an insert: the rowid of the row it made.
    qint64 lastInsertRowid() const;
    // After a write: the rows it changed.
    int changes() const;

private:
    int checkedIndex(const QString &name) const;
    struct Private;
    std::unique_ptr<Private> d;
};

// A transaction on a connection: begun by the constructor (pending dataset reads end first),
// written by commit(), rolled back by the destructor when not committed, also when an
// exception leaves the scope. Raises Error with SQLite's message.
class Transaction
{
public:
    explicit Transaction(Connection *connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();

private:
    Connection *m_connection;
    bool m_open = false;
};

// Whether the file holds a table (or view) of that name.
bool hasTable(Connection *connection, const QString &table);

} // namespace data
