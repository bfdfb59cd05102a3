// Connections: parameters, settings of an open file, damaged files, locks, the busy hook.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"

#include "dbfixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using dbfixture::errorOf;

namespace {

// Runs data::Connection against real SQLite files and checks its state with raw SQLite calls, so
// the expected results don't depend on the data layer itself. Each test makes its own connection,
// points it at a file with setDatabase() and only then calls open(). Errors are caught as text and
// compared with SQLite's wording where it matters. The busy test collects hook calls in this list
// and clears it before the steps it measures.
QList<bool> busyCalls;
// Keeps the calls in order, so a nested call would show up as {true, true, false, false} instead
// of {true, false}.
void recordBusy(bool busy)
{
    busyCalls << busy;
}

// What SQLite itself says when the file is read.
QString sqliteReadError(const QString &path)
{
    sqlite3 *db = nullptr;
    // SQLite reads the file lazily, so opening a damaged one can still succeed; the query below
    // forces the header to be read.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QString message;
    if (sqlite3_exec(db, "select count(*) from sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK)
        message = QString::fromUtf8(sqlite3_errmsg(db));
    // The error text belongs to the connection, so it has to be copied before this close.
    sqlite3_close(db);
    return message;
}

} // namespace

// The temporary directory lives for the whole run and is shared by the tests, so each one uses
// file names of its own.
class tst_Connection : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void parametersAreExactlyTwoLines()
    {
        data::Connection c(u"adConnection2"_s);
        QVERIFY(c.params().isEmpty());
        const QString path = m_dir.filePath(u"ulvex.db"_s);
        c.setDatabase(u"/elsewhere/x.db"_s);
        c.setDatabase(path);
        // Two setDatabase() calls still leave two lines: the second path replaces the first.
        QCOMPARE(c.params(), (QStringList{u"DriverID=sqlite"_s, u"Database="_s + path}));
        QCOMPARE(c.databasePath(), path);
        QCOMPARE(c.objectName(), u"adConnection2"_s);
    }

    void openCreatesAMissingFileAndAppliesTheSettings()
    {
        const QString path = m_dir.filePath(u"nowy.db"_s);
        QVERIFY(!QFile::exists(path));
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        QVERIFY(c.isOpen());
        QVERIFY(QFile::exists(path));
        sqlite3 *db = c.handle();
        // Most of these settings belong to a connection, not to the file, so they are asked
        // through the handle of c; a fresh connection would report its own defaults.
        QCOMPARE(dbfixture::rows(db, u"pragma locking_mode"_s), QStringList{u"exclusive"_s});
        QCOMPARE(dbfixture::rows(db, u"pragma journal_mode"_s), QStringList{u"delete"_s});
        QCOMPARE(dbfixture::rows(db, u"pragma foreign_keys"_s), QStringList{u"1"_s});
        QCOMPARE(dbfixture::rows(db, u"pragma cache_size"_s), QStringList{u"10000"_s});
        QCOMPARE(dbfixture::rows(db, u"pragma busy_timeout"_s), QStringList{u"10000"_s});
        QCOMPARE(dbfixture::rows(db, u"pragma synchronous"_s), QStringList{u"2"_s}); // FULL
        c.close();
        QVERIFY(!c.isOpen());
        QVERIFY(!c.handle());
    }

    void damagedFileFailsWithSqlitesMessage_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a text file") << QByteArray("Lista kierowców\n").repeated(200);
        QByteArray header("SQLite format 3");
        // SQLite's magic string is 16 bytes long including a final NUL. The QByteArray constructor
        // stops before the terminator, so the 15 characters need it added by hand.
        header.append('\0');
        QTest::newRow("a database header with garbage") << header + QByteArray(4096, '\x5a');
    }
    void damagedFileFailsWithSqlitesMessage()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(u"uszkodzony.db"_s);
        QFile f(path);
        // Both data rows write to the same path, and the previous row ends with a valid database
        // there, hence Truncate.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        const QString expected = sqliteReadError(path);
        // An empty text would mean SQLite can read the file, so the content would not count as
        // damaged.
        QVERIFY(!expected.isEmpty());

        data::Connection c(u"c"_s);
        c.setDatabase(path);
        QCOMPARE(errorOf([&] { c.open(); }), expected);
        QVERIFY(!c.isOpen());
        QVERIFY(!c.handle());
        // nothing was left open: the file can be replaced and opened
        QVERIFY(QFile::remove(path));
        // The same object opens again without another setDatabase(), so a failed open must keep
        // its parameters. The removed file is created anew.
        c.open();
        QVERIFY(c.isOpen());
    }

    void openWithoutParametersFails()
    {
        data::Connection c(u"adConnection1"_s);
        QVERIFY(errorOf([&] { c.open(); }).contains(u"no database file"_s));
        QVERIFY(!c.isOpen());
    }

    void newParametersCloseTheConnectionAndItsDatasets()
    {
        const QString path = m_dir.filePath(u"a.db"_s);
        dbfixture::exec(path, u"create table t (x); insert into t values (1);"_s);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        data::Dataset ds(u"adt"_s, &c, u"t"_s, false);
        ds.open();
        // the dataset is closed while the file is still open
        bool connectionOpenWhenClosed = false;
        // The flag starts as false, so the test also fails if the Closed signal never arrives.
        // Direct delivery samples the connection at the very moment the dataset closes.
        connect(&ds, &data::Dataset::stateChanged, this, [&](data::DatasetState s) {
            if (s == data::DatasetState::Closed)
                connectionOpenWhenClosed = c.isOpen();
        });
        c.setDatabase(m_dir.filePath(u"b.db"_s));
        QVERIFY(!c.isOpen());
        QVERIFY(!ds.isOpen());
        QVERIFY(connectionOpenWhenClosed);
        QCOMPARE(c.databasePath(), m_dir.filePath(u"b.db"_s));
    }

    void locksAreHeldUntilClose()
    {
        const QString path = m_dir.filePath(u"zamek.db"_s);
        dbfixture::exec(path, u"create table t (x);"_s);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();

        sqlite3 *other = nullptr;
        QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
        // With no timeout the blocked insert returns at once instead of waiting for the lock.
        sqlite3_busy_timeout(other, 0);
        QCOMPARE(sqlite3_exec(other, "insert into t values (1)", nullptr, nullptr, nullptr), SQLITE_BUSY);
        QCOMPARE(QString::fromUtf8(sqlite3_errmsg(other)), u"database is locked"_s);
        c.close();
        // The same statement on the same connection now succeeds, which shows that the lock held
        // by c was the only obstacle.
        QCOMPARE(sqlite3_exec(other, "insert into t values (1)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }

    void busyHookBracketsTheWork()
    {
        const QString path = m_dir.filePath(u"busy.db"_s);
        dbfixture::exec(path, u"create table t (x);"_s);
        busyCalls.clear();
        // Installed before open(), because opening the connection is itself expected to report one
        // true and one false.
        data::setBusyHook(recordBusy);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        QCOMPARE(busyCalls, (QList<bool>{true, false}));
        data::Dataset ds(u"adt"_s, &c, u"t"_s, true);
        ds.open();
        ds.insert();
        ds.setField(u"x"_s, 1);
        // Drops the calls made while opening and editing, so only those of applyUpdates() are
        // compared.
        busyCalls.clear();
        ds.applyUpdates(-1); // the post inside the apply does not call the hook again
        QCOMPARE(busyCalls, (QList<bool>{true, false}));
        busyCalls.clear();
        data::Dataset missing(u"adbrak"_s, &c, u"brak"_s, false);
        QVERIFY_THROWS_EXCEPTION(data::Error, missing.open());
        QCOMPARE(busyCalls, (QList<bool>{true, false})); // also ended on failure
        // The hook is set through a free function and isn't tied to c, so it has to be taken out
        // separately.
        data::setBusyHook(nullptr);
    }
};

QTEST_GUILESS_MAIN(tst_Connection)
#include "tst_connection.moc"
