#pragma once
// Helpers for the data layer tests: real SQLite files built with the C API, read back
// through a connection of their own (after ours has let go of the file).

#include "data/error.h"

#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>

#include <sqlite3.h>

#include <functional>

namespace dbfixture {

// Opens a raw connection, runs the script, closes it.
inline void exec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    QVERIFY2(sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK, sqlite3_errmsg(db));
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    const QByteArray message = err ? QByteArray(err) : QByteArray();
    sqlite3_free(err);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, message.constData());
}

// The rows of a query as text, columns joined by '|', NULL as "<null>".
inline QStringList rows(sqlite3 *db, const QString &sql)
{
    QStringList out;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        out << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        return out;
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            if (sqlite3_column_type(st, i) == SQLITE_NULL)
                cols << QStringLiteral("<null>");
            else
                cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
        }
        out << cols.join(u'|');
    }
    sqlite3_finalize(st);
    return out;
}

// The rows of a query on the file, through a fresh connection.
inline QStringList rows(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("error: cannot open")};
    }
    const QStringList out = rows(db, sql);
    sqlite3_close(db);
    return out;
}

// The message of the data layer error `f` raises, "<no error>" when it raises none.
inline QString errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const data::Error &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace dbfixture
