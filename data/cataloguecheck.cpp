/*
 * Decides whether a file is a usable catalogue by opening it read-only with SQLite, looking for
 * the two required columns and then running a quick integrity check. The answer travels as one
 * string: an empty one means the file passed, and other text is the reason handed to the caller.
 * An Error raised by the statements is turned into such a text instead of leaving as an exception.
 */
#include "data/cataloguecheck.h"

#include "data/error.h"
#include "data/sqlite.h"

#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace data {

namespace {
struct CloseDatabase
{
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};

QString checkCatalogue(sqlite3 *db)
{
    try {
        // reading the schema is the first read of the file: a file that is no database fails here
        bool hasName = false;
        bool hasPath = false;
        detail::Statement columns(db, u"select name from pragma_table_info('dokumenty')"_s);
        while (columns.step()) {
            const QString column =
                QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(columns.get(), 0)));
            hasName = hasName || column.compare(u"nazwa"_s, Qt::CaseInsensitive) == 0;
            hasPath = hasPath || column.compare(u"patch"_s, Qt::CaseInsensitive) == 0;
        }
        if (!hasName || !hasPath)
            return u"brak tabeli dokumenty z kolumnami nazwa i patch"_s;
        // every page of the file is read once: a truncated or overwritten file shows here
        detail::Statement check(db, u"pragma quick_check"_s);
        if (!check.step())
            return u"sprawdzenie spójności pliku nie dało wyniku"_s;
        const QString verdict = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0)));
        if (verdict != u"ok"_s)
            return verdict;
    } catch (const Error &e) {
        return e.message();
    }
    return {};
}
} // namespace

bool isCatalogueDatabase(const QString &path, QString *reason)
{
    QString why;
    if (!QFileInfo(path).isFile()) {
        why = u"to nie jest plik"_s;
    } else {
        sqlite3 *raw = nullptr;
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // SQLite normally hands out a handle even when opening fails, so it is owned before `rc`
        // is looked at and closed on either path.
        std::unique_ptr<sqlite3, CloseDatabase> db(raw);
        why = rc != SQLITE_OK ? detail::sqliteMessage(raw) : checkCatalogue(raw);
    }
    if (reason)
        *reason = why;
    return why.isEmpty();
}

} // namespace data
