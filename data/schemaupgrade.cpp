/*
 * Replays a queued list of schema changes on a database file. addColumn() and execute() only fill
 * the queue; run() compares the file with it, decides whether an upgrade is needed and possible,
 * copies the file, then applies the queue in order inside one transaction. Names are compared the
 * way SQLite does, with only A to Z folded. SQLite errors end up as text in the Result, whose
 * messages for the user are in Polish.
 */
#include "data/schemaupgrade.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace data
{

using namespace detail;

namespace
{

// Views do not count, since SQLite cannot add a column to one.
bool tableExists(sqlite3 *db, const QString &table)
{
    Statement st(db, u"select 1 from sqlite_master where type = 'table' and name = ?1 collate nocase"_s);
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(st.get(), 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    return st.step();
}

// A missing table has no rows here and gives false as well, so run() asks tableExists() first.
bool columnExists(sqlite3 *db, const QString &table, const QString &column)
{
    Statement st(db, u"select 1 from pragma_table_info(?1) where name = ?2 collate nocase"_s);
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    sqlite3_bind_text(st.get(), 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st.get(), 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
    return st.step();
}

// SQLite compares names without regard to case in the letters A to Z only.
QString asciiFolded(const QString &name)
{
    // "ŁAD" becomes "Ład"; toLower() would give "ład" and equate names that SQLite keeps apart.
    QString folded = name;
    for (QChar &c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

using Column = std::pair<QString, QString>; // table and column, folded

// Every column of every table of the file, names folded as SQLite folds them: one statement
// at each start in place of two for every column the layout adds.
QSet<Column> tableColumns(sqlite3 *db)
{
    Statement st(db, u"select m.name, c.name from sqlite_master m join pragma_table_info(m.name) c "
                     "where m.type = 'table'"_s);
    QSet<Column> columns;
    while (st.step()) {
        const auto *table = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0));
        const auto *column = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 1));
        // The text pointers last only until the next step, so the names are copied into QStrings
        // here.
        columns.insert({asciiFolded(QString::fromUtf8(table)), asciiFolded(QString::fromUtf8(column))});
    }
    return columns;
}

// Finds every table, because an SQLite table has at least one column.
QSet<QString> tablesOf(const QSet<Column> &columns)
{
    QSet<QString> tables;
    for (const Column &c : columns)
        tables.insert(c.first);
    return tables;
}

// Reads the first column of the first row; no row and NULL both give an empty string.
QString singleText(sqlite3 *db, const QString &sql)
{
    Statement st(db, sql);
    if (!st.step())
        return {};
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0));
    return text ? QString::fromUtf8(text) : QString();
}

// Removes the copies "<file>.bak-<yyyyMMdd-hhmmss>" beyond the newest keptBackups; other files
// stay whatever their names.
void pruneBackups(const QString &path, int keep)
{
    const QFileInfo info(path);
    // The name is escaped so that the dot in "data.db" does not match any character. This pattern
    // decides; the ".bak-*" filter below only narrows the listing.
    const QRegularExpression name(u"^"_s + QRegularExpression::escape(info.fileName()) +
                                  u"\\.bak-[0-9]{8}-[0-9]{6}$"_s);
    QDir folder = info.absoluteDir();
    QStringList copies;
    for (const QFileInfo &f : folder.entryInfoList({info.fileName() + u".bak-*"_s}, QDir::Files | QDir::Hidden))
        if (!f.isSymLink() && name.match(f.fileName()).hasMatch())
            copies << f.fileName();
    copies.sort(); // the time stamp orders them
    // With keep 3 and five copies, i = 0 and i = 1 pass (3 < 5, 4 < 5) and i = 2 stops, so the two
    // oldest go.
    for (qsizetype i = 0; i + keep < copies.size(); ++i)
        folder.remove(copies[i]);
}

} // namespace

// The type goes into the ALTER TABLE text as written, so it can carry more than a type name, such
// as "integer default 0".
void SchemaUpgrade::addColumn(const QString &table, const QString &column, const QString &type)
{
    m_changes.push_back({table, column, type, {}});
}

// The column is left empty, so the completeness test in run() passes over this change. A file
// already at the current version with all its columns does not run it; a newly added statement
// therefore needs a higher version number to reach such files.
void SchemaUpgrade::execute(const QString &sql)
{
    m_changes.push_back({{}, {}, {}, sql});
}

// SQLite reports 0 for a file whose version was never set.
int SchemaUpgrade::versionOf(Connection *connection)
{
    if (!connection->isOpen())
        throw Error(u"The database is not open"_s);
    return singleText(connection->handle(), u"pragma user_version"_s).toInt();
}

SchemaUpgrade::Result SchemaUpgrade::run(Connection *connection, const QDateTime &now) const
{
    // The outcome starts as Failed, so an early return needs to set only the error.
    Result result;
    sqlite3 *db = connection->handle();
    const QString path = connection->databasePath();
    try {
        // a file that names the layout but lacks some of its columns (a table made again by
        // hand) is upgraded again: every change is additive and can run twice
        const int fileVersion = versionOf(connection);
        if (fileVersion > m_version) {
            result.outcome = Outcome::Newer;
            result.error = u"Plik %1 pochodzi z nowszej wersji programu (układ %2, ten program zna układ %3) "
                           "i nie zostanie uaktualniony."_s.arg(QFileInfo(path).fileName())
                               .arg(fileVersion)
                               .arg(m_version);
            return result;
        }
        const QSet<Column> columns = tableColumns(db);
        const QSet<QString> tables = tablesOf(columns);
        bool complete = true;
        // A column whose table is absent does not make the file incomplete: the loop that applies
        // the changes would skip it too, and the upgrade would repeat at each start.
        for (const Change &c : m_changes)
            if (!c.column.isEmpty() && tables.contains(asciiFolded(c.table)) &&
                !columns.contains({asciiFolded(c.table), asciiFolded(c.column)}))
                complete = false;
        // An older file that happens to have all the columns still goes on, as its queued
        // statements and version number remain to be written.
        if (complete && fileVersion == m_version) {
            result.outcome = Outcome::UpToDate;
            return result;
        }
        // Marked read-only by its owner: left so, even where the process could write it
        // (an administrator's account ignores the mark).
        const QFileInfo info(path);
        // Three separate conditions: the process cannot write the file, the owner's write mark is
        // off, or the connection itself was opened read-only.
        if (!info.isWritable() || !(info.permissions() & QFile::WriteOwner) ||
            sqlite3_db_readonly(db, "main") == 1) {
            result.error = u"Plik %1 jest tylko do odczytu."_s.arg(info.fileName());
            return result;
        }
        // Comes after the cheap tests because it reads through the whole database. A sound file
        // gives the single row "ok", so the first row is enough to tell. A damaged file stops
        // here, before its copy could push an older one out.
        const QString check = singleText(db, u"pragma quick_check"_s);
        if (check != u"ok"_s) {
            result.error = u"Plik %1 jest uszkodzony (%2)."_s.arg(info.fileName(), check);
            return result;
        }
    } catch (const Error &e) {
        result.error = e.message();
        return result;
    }

    const QString backup = path + u".bak-"_s + now.toString(u"yyyyMMdd-hhmmss"_s);
    // The stamp counts whole seconds, so a second upgrade within the same second fails here and
    // the first copy is not overwritten.
    if (QFile::exists(backup) || !QFile::copy(path, backup)) {
        result.error = u"Nie można utworzyć kopii zapasowej %1."_s.arg(QFileInfo(backup).fileName());
        return result;
    }
    result.backupPath = backup;
    pruneBackups(path, keptBackups);

    try {
        connection->finishPendingReads();
        // The qualifier is needed: inside this class a plain execute names the member that queues
        // a change.
        detail::execute(db, "begin");
        try {
            for (std::size_t i = 0; i < m_changes.size(); ++i) {
                const Change &c = m_changes[i];
                // Tables and columns are looked up again for each change, since an earlier one may
                // have just created them; the sets read above would be out of date.
                if (!c.sql.isEmpty()) {
                    detail::execute(db, c.sql.toUtf8().constData());
                } else if (tableExists(db, c.table) && !columnExists(db, c.table, c.column)) {
                    // All three values are filled in by one arg() call, so a "%2" inside a name is
                    // not taken for a placeholder.
                    const QString sql = u"alter table %1 add column %2 %3"_s.arg(
                        quoteIdentifier(c.table), quoteIdentifier(c.column), c.type);
                    detail::execute(db, sql.toUtf8().constData());
                }
                if (afterChange)
                    afterChange(int(i));
            }
            detail::execute(db,
                            QByteArray("pragma user_version = " + QByteArray::number(m_version)).constData());
            detail::execute(db, "commit");
        } catch (const Error &) {
            // Some errors make SQLite roll back by itself, and another rollback would then fail.
            if (!sqlite3_get_autocommit(db))
                sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
            throw;
        }
    } catch (const Error &e) {
        // backupPath stays set, so the caller can still name the copy after a failure.
        result.error = e.message();
        return result;
    }
    result.outcome = Outcome::Upgraded;
    return result;
}

} // namespace data
