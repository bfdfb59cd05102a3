// Dataset states and operations, direct and cached writing, against real SQLite files.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"

#include "dbfixture.h"

#include <QDate>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using dbfixture::errorOf;

namespace {

// auta: NRREJ is required; a trigger records every write in `dziennik` in the order made.
const QString Schema = uR"(
create table auta (id integer, NRREJ text not null, MARKA text, DATA text);
insert into auta values (1, 'WA 1', 'Fiat', null);
insert into auta values (2, 'WA 2', '', null);
insert into auta values (3, 'WA 3', null, null);
create table dziennik (n integer primary key, co text);
create trigger auta_i after insert on auta begin insert into dziennik (co) values ('insert ' || new.NRREJ); end;
create trigger auta_u after update on auta begin insert into dziennik (co) values ('update ' || new.NRREJ); end;
create trigger auta_d after delete on auta begin insert into dziennik (co) values ('delete ' || old.NRREJ); end;
create table pusta (id integer, nazwa text);
create table domyslne (id integer primary key, nazwa text, stan text default 'nowy');
)"_s;

// The commit hook is a plain C function and gets no object here, so the count lives at file scope;
// the test that uses it sets it to zero before installing the hook.
int commitCount = 0;
int countCommit(void *)
{
    ++commitCount;
    // Zero lets the commit go on; any other value would make SQLite turn it into a rollback.
    return 0;
}

} // namespace

// Each test works on a fresh database file with three auta rows and one open connection, so what
// one test writes cannot reach the next. Datasets are locals of the test functions and hold a
// plain pointer to the connection, so they are gone before cleanup() drops it. Results are checked
// twice where it matters: in the dataset's own view, and in the file or the trigger's log.
class tst_Dataset : public QObject
{
    Q_OBJECT

private:
    // Owns the folder on disk and deletes it with its content, so it has to outlive the connection
    // to the file inside.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::Connection> m_conn;
    QString m_path;

    // The caller owns the result. With cached false a post or delete reaches the file at once;
    // with true the changes wait in the dataset for applyUpdates().
    std::unique_ptr<data::Dataset> dataset(const QString &table, bool cached = false)
    {
        return std::make_unique<data::Dataset>(u"ad"_s + table, m_conn.get(), table, cached);
    }
    // The table as the file holds it, after our connection has let go of it.
    QStringList fileRows(const QString &sql)
    {
        // Closing the connection also closes every dataset open on it and drops their pending
        // changes, so a test calls fileRows() as its last step. Each row comes back as one string,
        // with columns joined by '|' and null written as <null>.
        m_conn->close();
        return dbfixture::rows(m_path, sql);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A failed check here makes QtTest skip the test function, so no test runs without its
        // folder.
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"auta.db"_s);
        // The tables must be in the file before the connection under test opens it.
        dbfixture::exec(m_path, Schema);
        m_conn = std::make_unique<data::Connection>(u"aDConnection4"_s);
        m_conn->setDatabase(m_path);
        m_conn->open();
    }
    void cleanup()
    {
        // The connection goes first: an open database file cannot be deleted on Windows, and the
        // folder would stay behind.
        m_conn.reset();
        m_dir.reset();
    }

    void openReadsEveryRowAndKeepsNullApartFromEmpty()
    {
        auto ds = dataset(u"auta"_s);
        QCOMPARE(ds->recordCount(), 0); // never opened
        // Set up before open() so that it catches the signal of the opening itself; exactly one
        // change, Closed to Browse, is expected.
        QSignalSpy states(ds.get(), &data::Dataset::stateChanged);
        ds->open();
        QCOMPARE(ds->state(), data::DatasetState::Browse);
        QCOMPARE(states.count(), 1);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->currentRow(), 0);
        QCOMPARE(ds->fieldNames(), (QStringList{u"id"_s, u"NRREJ"_s, u"MARKA"_s, u"DATA"_s}));
        QCOMPARE(ds->field(u"nrrej"_s).toString(), u"WA 1"_s); // letter case of the name ignored
        QCOMPARE(ds->field(u"ID"_s).toLongLong(), 1);
        ds->next();
        // toString() gives an empty text for both '' and null, so only isNull() tells WA 2 (stored
        // '') from WA 3 (stored null).
        QVERIFY(!ds->field(u"MARKA"_s).isNull());
        QCOMPARE(ds->field(u"MARKA"_s).toString(), QString());
        ds->next();
        QVERIFY(ds->field(u"MARKA"_s).isNull());
        ds->next(); // past the end: stays on the last row
        QCOMPARE(ds->currentRow(), 2);
        ds->first();
        QCOMPARE(ds->currentRow(), 0);
        ds->last();
        QCOMPARE(ds->currentRow(), 2);
    }

    void emptyTable()
    {
        auto ds = dataset(u"pusta"_s);
        ds->open();
        QCOMPARE(ds->recordCount(), 0);
        // An open dataset without rows has no current row, and -1 stands for that. Moving the
        // cursor is then harmless, and reading a field gives null instead of an error.
        QCOMPARE(ds->currentRow(), -1);
        ds->first();
        QCOMPARE(ds->currentRow(), -1);
        QVERIFY(ds->field(u"nazwa"_s).isNull());
        ds->edit(); // no row: nothing to edit
        QCOMPARE(ds->state(), data::DatasetState::Browse);
        // Unlike edit(), which quietly does nothing without a row, a delete is refused with an
        // error.
        QCOMPARE(errorOf([&] { ds->deleteRecord(); }),
                 u"Cannot perform this operation on an empty dataset"_s);
    }

    void closedDatasetRefuses_data()
    {
        // The number is an index into the ops array of the test function, so the rows here and the
        // entries there must keep the same order.
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("message");
        const QString closed = u"Cannot perform this operation on a closed dataset"_s;
        QTest::newRow("insert") << 0 << closed;
        QTest::newRow("edit") << 1 << closed;
        QTest::newRow("first") << 2 << closed;
        QTest::newRow("apply updates") << 3 << closed;
        QTest::newRow("delete") << 4 << closed;
        QTest::newRow("post") << 5 << closed;
        // Reading and setting a field fail on the name and not on the state, because a closed
        // dataset knows no fields.
        QTest::newRow("get field") << 6 << u"Field 'NRREJ' not found"_s;
        QTest::newRow("set field") << 7 << u"Field 'NRREJ' not found"_s;
    }
    void closedDatasetRefuses()
    {
        QFETCH(int, operation);
        QFETCH(QString, message);
        auto ds = dataset(u"auta"_s, true);
        // Each lambda has a type of its own, and std::function lets them share one array. They
        // hold ds by reference, which is fine because they run before it goes out of scope.
        const std::function<void()> ops[] = {
            [&] { ds->insert(); },
            [&] { ds->edit(); },
            [&] { ds->first(); },
            [&] { ds->applyUpdates(-1); },
            [&] { ds->deleteRecord(); },
            [&] { ds->post(); },
            [&] { ds->field(u"NRREJ"_s); },
            [&] { ds->setField(u"NRREJ"_s, u"x"_s); },
        };
        QCOMPARE(errorOf(ops[operation]), message);
        // A refused operation must leave the state as it was.
        QCOMPARE(ds->state(), data::DatasetState::Closed);
        ds->cancel(); // nothing to cancel: no error
    }

    void missingTableAndColumn()
    {
        auto ds = dataset(u"brak"_s);
        // The text is SQLite's own message, passed on unchanged, and the dataset stays closed
        // after the failure.
        QCOMPARE(errorOf([&] { ds->open(); }), u"no such table: brak"_s);
        QVERIFY(!ds->isOpen());
        auto auta = dataset(u"auta"_s);
        auta->open();
        QCOMPARE(errorOf([&] { auta->field(u"KOLOR"_s); }), u"Field 'KOLOR' not found"_s);
        // In edit state setField() is allowed, so the unknown column is the only reason left to
        // refuse.
        auta->edit();
        QCOMPARE(errorOf([&] { auta->setField(u"KOLOR"_s, 1); }), u"Field 'KOLOR' not found"_s);
    }

    void setFieldNeedsEditOrInsert()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        // Browse state is read-only: both setField() and post() throw, and the value in the row
        // stays what it was.
        QCOMPARE(errorOf([&] { ds->setField(u"MARKA"_s, u"Opel"_s); }),
                 u"Dataset not in edit or insert mode"_s);
        QCOMPARE(errorOf([&] { ds->post(); }), u"Dataset not in edit or insert mode"_s);
        QCOMPARE(ds->field(u"MARKA"_s).toString(), u"Fiat"_s);
    }

    void insertAtCursorSetApplyWritesAtOnce()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->next(); // on WA 2
        // The cursor is on row 1, so the new row becomes row 1 and WA 2 moves to row 2. The
        // unposted row already counts in recordCount().
        ds->insert();
        QCOMPARE(ds->state(), data::DatasetState::Insert);
        QCOMPARE(ds->currentRow(), 1); // the new row takes the cursor's place
        QCOMPARE(ds->recordCount(), 4);
        QVERIFY(ds->field(u"NRREJ"_s).isNull());
        ds->setField(u"NRREJ"_s, u"KR 9"_s);
        QVERIFY(ds->isModified());
        // applyUpdates() first posts a row still being inserted, so no post() is needed before it.
        // The result is the number of changes that failed.
        QCOMPARE(ds->applyUpdates(-1), 0);
        QCOMPARE(ds->state(), data::DatasetState::Browse);
        QCOMPARE(ds->currentRow(), 1);
        QCOMPARE(ds->field(u"NRREJ"_s).toString(), u"KR 9"_s);
        // written at the post: another dataset over the file reads it
        auto again = dataset(u"auta"_s);
        again->open();
        QCOMPARE(again->recordCount(), 4);
        QCOMPARE(fileRows(u"select NRREJ, MARKA from auta where NRREJ = 'KR 9'"_s),
                 QStringList{u"KR 9|<null>"_s});
    }

    void insertWithoutChangeWritesNothing()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        // A row in which no field was set is dropped by applyUpdates(), not written. Had it been
        // sent, the not null rule on NRREJ would have refused it.
        ds->insert();
        QCOMPARE(ds->applyUpdates(-1), 0);
        QCOMPARE(ds->state(), data::DatasetState::Browse);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(fileRows(u"select count(*) from auta"_s), QStringList{u"3"_s});
    }

    void postReadsTheRowBack()
    {
        auto ds = dataset(u"domyslne"_s);
        ds->open();
        ds->insert();
        ds->setField(u"nazwa"_s, u"a"_s);
        // Only nazwa was set. SQLite uses a column default only when the insert leaves the column
        // out, so 'nowy' below shows both that stan was not sent as null and that the stored row
        // was read back into the dataset.
        ds->post();
        QCOMPARE(ds->field(u"id"_s).toLongLong(), 1);           // integer primary key
        QCOMPARE(ds->field(u"stan"_s).toString(), u"nowy"_s);   // column default
    }

    void cancelDropsInsertAndRestoresEdit()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->insert();
        ds->setField(u"NRREJ"_s, u"X"_s);
        // The new row disappears and the cursor is on WA 1 again, the row it was on before
        // insert().
        ds->cancel();
        QCOMPARE(ds->state(), data::DatasetState::Browse);
        QCOMPARE(ds->recordCount(), 3);
        QCOMPARE(ds->field(u"NRREJ"_s).toString(), u"WA 1"_s);
        ds->edit();
        // An invalid QVariant stands for null.
        ds->setField(u"MARKA"_s, QVariant());
        ds->setField(u"NRREJ"_s, u"ZZ"_s);
        QVERIFY(ds->field(u"MARKA"_s).isNull());
        ds->cancel();
        QCOMPARE(ds->field(u"MARKA"_s).toString(), u"Fiat"_s);
        QCOMPARE(ds->field(u"NRREJ"_s).toString(), u"WA 1"_s);
        ds->cancel(); // browse: nothing happens
        // The triggers log every write, so an empty log proves that neither the cancelled insert
        // nor the cancelled edit reached the file.
        QCOMPARE(fileRows(u"select co from dziennik"_s), QStringList());
    }

    void editPostWritesOnlyThatRow()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->next();
        ds->edit();
        ds->setField(u"MARKA"_s, u"Żuk"_s);
        // A date is stored as ISO text: QDate(2024, 3, 5) becomes '2024-03-05', and typeof() below
        // confirms that the column holds text.
        ds->setField(u"DATA"_s, QDate(2024, 3, 5));
        ds->post();
        QCOMPARE(fileRows(u"select NRREJ, MARKA, DATA, typeof(DATA) from auta order by id"_s),
                 (QStringList{u"WA 1|Fiat|<null>|null"_s, u"WA 2|Żuk|2024-03-05|text"_s,
                              u"WA 3|<null>|<null>|null"_s}));
    }

    void failingPostKeepsTheRowInInsertState()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->insert();
        ds->setField(u"MARKA"_s, u"Fiat"_s); // NRREJ left empty
        // Without the cache a failing write throws from applyUpdates(); it is not counted in the
        // result as it is for a cached dataset.
        QCOMPARE(errorOf([&] { ds->applyUpdates(-1); }), u"NOT NULL constraint failed: auta.NRREJ"_s);
        // The row and its values survive the failure, so the user can fill in what is missing and
        // apply again. The final count of 4 shows that the first try left nothing behind.
        QCOMPARE(ds->state(), data::DatasetState::Insert);
        QCOMPARE(ds->field(u"MARKA"_s).toString(), u"Fiat"_s);
        ds->setField(u"NRREJ"_s, u"WA 4"_s);
        QCOMPARE(ds->applyUpdates(-1), 0);
        QCOMPARE(fileRows(u"select count(*) from auta"_s), QStringList{u"4"_s});
    }

    void deleteWithoutCacheIsImmediate()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        // Row 2 is the last one, so after the delete no row follows it and the cursor falls back
        // to row 1.
        ds->last();
        ds->deleteRecord();
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->currentRow(), 1); // the cursor stays in place, moved back at the end
        QCOMPARE(fileRows(u"select co from dziennik"_s), QStringList{u"delete WA 3"_s});
    }

    void cachedChangesWaitForApplyAndGoInOrderInOneTransaction()
    {
        auto ds = dataset(u"auta"_s, true);
        ds->open();
        ds->next();
        ds->deleteRecord(); // WA 2
        ds->first();
        ds->edit();
        // The update trigger logs the new number, so this edit appears in the log as 'update WA
        // 1b'.
        ds->setField(u"NRREJ"_s, u"WA 1b"_s);
        ds->post();
        ds->insert();
        ds->setField(u"NRREJ"_s, u"WA 5"_s);
        ds->post();
        ds->insert();
        ds->setField(u"NRREJ"_s, u"never"_s);
        ds->post();
        ds->deleteRecord(); // a logged insert deleted again is never written
        // Four changes were made and the last one was taken back, which leaves the delete, the
        // update and one insert.
        QCOMPARE(ds->pendingChangeCount(), 3);
        // Read through the connection's own handle, because fileRows() would close the connection
        // and lose the pending changes.
        QCOMPARE(dbfixture::rows(m_conn->handle(), u"select count(*) from dziennik"_s), QStringList{u"0"_s});

        // Reset and hooked only now, so that just the commits of applyUpdates() are counted. One
        // commit per change would give 3 instead of 1.
        commitCount = 0;
        sqlite3_commit_hook(m_conn->handle(), countCommit, nullptr);
        QCOMPARE(ds->applyUpdates(-1), 0);
        sqlite3_commit_hook(m_conn->handle(), nullptr, nullptr);
        QCOMPARE(commitCount, 1);
        QCOMPARE(ds->pendingChangeCount(), 0);
        // The log follows the order in which the user worked, not one grouped by kind of change.
        QCOMPARE(fileRows(u"select co from dziennik order by n"_s),
                 (QStringList{u"delete WA 2"_s, u"update WA 1b"_s, u"insert WA 5"_s}));
    }

    void failingCachedChangeStaysWithItsError()
    {
        auto ds = dataset(u"auta"_s, true);
        ds->open();
        ds->insert();
        ds->setField(u"NRREJ"_s, u"WA 6"_s);
        ds->post();
        // The cursor is still on row 0, so this row is placed above WA 6 and is the first row of
        // the dataset.
        ds->insert();
        ds->setField(u"MARKA"_s, u"bez numeru"_s); // NRREJ missing: fails
        // A cached post does not touch the file, so the missing NRREJ goes unnoticed until SQLite
        // refuses the row during the apply.
        ds->post();
        ds->last();
        ds->deleteRecord(); // WA 3
        // One change failed, yet the delete logged after it was still carried out: a failure does
        // not stop or undo the others. Only the failed change stays pending, with its message.
        QCOMPARE(ds->applyUpdates(-1), 1);
        QCOMPARE(ds->pendingChangeCount(), 1);
        QCOMPARE(ds->pendingErrors(), QStringList{u"NOT NULL constraint failed: auta.NRREJ"_s});
        QCOMPARE(dbfixture::rows(m_conn->handle(), u"select co from dziennik order by n"_s),
                 (QStringList{u"insert WA 6"_s, u"delete WA 3"_s}));

        // the failed row is still there; once mended the next apply writes it
        ds->first();
        QCOMPARE(ds->field(u"MARKA"_s).toString(), u"bez numeru"_s);
        ds->edit();
        ds->setField(u"NRREJ"_s, u"WA 7"_s);
        // Posts the open edit, then writes the mended row as the insert it still is; the file has
        // not seen it before.
        QCOMPARE(ds->applyUpdates(-1), 0);
        QCOMPARE(ds->pendingChangeCount(), 0);
        // WA 6 was written in the first apply and WA 7 in the second, so by rowid they follow WA 1
        // and WA 2; WA 3 was deleted.
        QCOMPARE(fileRows(u"select NRREJ from auta order by rowid"_s),
                 (QStringList{u"WA 1"_s, u"WA 2"_s, u"WA 6"_s, u"WA 7"_s}));
    }

    void closeDropsCachedChanges()
    {
        auto ds = dataset(u"auta"_s, true);
        ds->open();
        // Takes WA 1 out of the dataset only. close() forgets the change, so opening again reads
        // all three rows from the file.
        ds->deleteRecord();
        ds->close();
        QCOMPARE(ds->pendingChangeCount(), 0);
        ds->open();
        QCOMPARE(ds->recordCount(), 3);
    }

    void insertedRowVisibleUnderFilterUntilPosted()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->setFilter(u"id=2"_s);
        ds->setFiltered(true);
        QCOMPARE(ds->recordCount(), 1);
        // The new row has a null id and would fail id=2, but a row being inserted is shown
        // regardless of the filter, or the user could not fill it in.
        ds->insert();
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->currentRow(), 0);
        ds->setField(u"NRREJ"_s, u"WA 8"_s);
        ds->setField(u"id"_s, 8);
        ds->post(); // the filter applies again: id 8 is not shown
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->field(u"NRREJ"_s).toString(), u"WA 2"_s);
        ds->insert();
        ds->setField(u"NRREJ"_s, u"WA 9"_s);
        ds->setField(u"id"_s, 2);
        // With id 2 this row passes the filter and stays visible next to WA 2.
        ds->post();
        QCOMPARE(ds->recordCount(), 2);
        ds->setFiltered(false);
        // Three rows from the start plus two inserted: the row with id 8 was only hidden, not
        // lost.
        QCOMPARE(ds->recordCount(), 5);
    }

    void closeThenOpenKeepsTheFilter()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->setFiltered(false);
        ds->setFilter(u"NRREJ like 'WA _' and id >= 2"_s);
        ds->setFiltered(true);
        QCOMPARE(ds->recordCount(), 2);
        // Closing empties the rows but keeps both the filter text and its on/off switch, so the
        // next open() shows only the rows with id 2 and 3 and starts on the first of them.
        ds->close();
        QCOMPARE(ds->recordCount(), 0);
        QVERIFY(ds->isFiltered());
        QCOMPARE(ds->filter(), u"NRREJ like 'WA _' and id >= 2"_s);
        ds->open();
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->currentRow(), 0);
        QCOMPARE(ds->field(u"id"_s).toLongLong(), 2);
    }

    void malformedFilterIsRefusedAndChangesNothing()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        ds->setFilter(u"id = "_s); // filtering off: only kept
        // A text set while filtering is off is checked only when filtering is switched on; the
        // failure leaves the switch off and all rows visible.
        QVERIFY(!errorOf([&] { ds->setFiltered(true); }).isEmpty());
        QVERIFY(!ds->isFiltered());
        QCOMPARE(ds->recordCount(), 3);
        ds->setFilter(u"id=1"_s);
        ds->setFiltered(true);
        QCOMPARE(ds->recordCount(), 1);
        // With filtering on, a new text is parsed at once. The unclosed quote is refused, and the
        // previous filter stays in force.
        QVERIFY(errorOf([&] { ds->setFilter(u"id = 'x"_s); }).startsWith(u"Invalid filter expression"_s));
        QCOMPARE(ds->filter(), u"id=1"_s);
        QCOMPARE(ds->recordCount(), 1);
        ds->setFilter(u"  "_s); // an empty filter lets every row through
        QCOMPARE(ds->recordCount(), 3);
    }

    void connectionCloseClosesTheDataset()
    {
        auto ds = dataset(u"auta"_s);
        ds->open();
        // The dataset follows its connection: it closes and loses its rows, and cannot be opened
        // again until the connection is open.
        m_conn->close();
        QVERIFY(!ds->isOpen());
        QCOMPARE(ds->recordCount(), 0);
        QVERIFY(errorOf([&] { ds->open(); }).contains(u"not open"_s));
    }
};

// Runs with a QCoreApplication, so no display is needed. The class with Q_OBJECT is defined in
// this source file, which is why its moc output is included after it.
QTEST_GUILESS_MAIN(tst_Dataset)
#include "tst_dataset.moc"
