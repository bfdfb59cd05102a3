#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace data
{

class Connection;

// Brings a database file of an earlier layout to the layout numbered `version`, recorded
// in its `PRAGMA user_version`. Changes are additive and idempotent: columns added where
// missing, statements such as "create table if not exists" or an update of the rows still
// without a value. GUI thread only.
//
// run() on an open connection, before any dataset of it is opened:
// - a file of a later layout than `version` (written by a newer program) is never changed,
//   whatever it holds or lacks: Newer, with a message saying so;
// - a file already at `version` with every column added here is left alone;
// - a file that cannot be upgraded (marked read-only, not a database, failing its quick
//   check) is left untouched and the reason is returned;
// - otherwise a copy "<file>.bak-<yyyyMMdd-hhmmss>" is made beside it first, then every change
//   and the new version are written in one transaction: a failure (or the process ending in
//   the middle) leaves the file wholly as it was. Of the copies of the file only the newest
//   keptBackups stay (those of failed upgrades too); older ones are removed.
class SchemaUpgrade
{
public:
    enum class Outcome {
        UpToDate,
        Upgraded,
        Failed, // left untouched; error says why
        Newer,  // a later layout than this program's: left untouched; error says so
    };
    // How many copies "<file>.bak-<yyyyMMdd-hhmmss>" of a file are kept.
    static constexpr int keptBackups = 3;
    struct Result {
        Outcome outcome = Outcome::Failed;
        QString error;      // why a file could not be upgraded
        QString backupPath; // the copy made before the upgrade
    };

    explicit SchemaUpgrade(int version) : m_version(version) {}

    // Adds `column` of `type` to `table` where the table lacks it; a missing table is
    // skipped (its dataset reports it when it opens).
    void addColumn(const QString &table, const QString &column, const QString &type);
    // Runs an SQL text that can run again without harm.
    void execute(const QString &sql);

    // Called after each change with its number (from 0), inside the transaction; for tests
    // that end the process in the middle of an upgrade.
    std::function<void(int change)> afterChange;

    Result run(Connection *connection, const QDateTime &now) const;

    // The layout number a file records (its user_version); raises Error with SQLite's message.
    static int versionOf(Connection *connection);

private:
    struct Change {
        QString table; // addColumn: table, column and type; otherwise sql
        QString column;
        QString type;
        QString sql;
    };
    int m_version;
    std::vector<Change> m_changes;
};

} // namespace data
