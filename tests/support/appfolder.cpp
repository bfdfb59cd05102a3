/*
 * Fills a temporary folder with copies of the pristine files and lets a test run SQL on the
 * databases in it. exec() and query() open their own connection through Db and close it on return,
 * so no connection is held between calls. Failing to copy, open, prepare or execute ends the
 * program through qFatal, so callers have no error to check.
 */
#include "tests/support/appfolder.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace testsupport {

AppFolder::AppFolder(bool withInstall)
{
    if (!withInstall)
        return;
    const QDir pristine(pristineDir());
    const auto files = pristine.entryList(QDir::Files);
    for (const QString &f : files)
        install(f);
}

void AppFolder::install(const QString &name) const
{
    const QString target = file(name);
    // QFile::copy refuses to overwrite, so installing a file again needs the old one removed
    // first.
    QFile::remove(target);
    if (!QFile::copy(QDir(pristineDir()).filePath(name), target))
        qFatal("cannot install %s into the test folder", qPrintable(name));
    // The copy takes over the source's permissions; a read-only pristine file would otherwise give
    // a database that can't be written.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

namespace {
struct Db
{
    sqlite3 *db = nullptr;
    explicit Db(const QString &path)
    {
        if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~Db() { sqlite3_close(db); }
};
} // namespace

void AppFolder::exec(const QString &dbName, const QString &sql) const
{
    Db d(file(dbName));
    char *err = nullptr;
    if (sqlite3_exec(d.db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        qFatal("%s: %s", qPrintable(sql), qPrintable(msg));
    }
}

QStringList AppFolder::query(const QString &dbName, const QString &sql) const
{
    Db d(file(dbName));
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(d.db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK)
        qFatal("%s: %s", qPrintable(sql), sqlite3_errmsg(d.db));
    QStringList rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            rows << QStringLiteral("<null>");
        else
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    }
    // SQLite refuses to close a connection with an open statement, so this comes before Db's
    // destructor.
    sqlite3_finalize(stmt);
    return rows;
}

QString AppFolder::pristineDir()
{
    return QStringLiteral(TARVIK_PRISTINE_DIR);
}

QString AppFolder::sourceDir()
{
    return QStringLiteral(TARVIK_SOURCE_DIR);
}

} // namespace testsupport
