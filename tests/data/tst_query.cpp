// Statements outside the datasets: bound values, rows by column name, transactions, and a
// write that lets a dataset's unfinished read end first.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/query.h"

#include "dbfixture.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using dbfixture::errorOf;

// Each test starts from a new temporary database with one row, ('WA 1', 1000, 2.5), and an open
// connection to it. Statements run through that connection, while fileRows() closes it and reads
// the file by its path, so what a test compares has really been written. For that reason
// fileRows() comes last in a test: after it m_conn is closed. Failures are compared by their
// message text, which errorOf() takes from the call it is given.
class tst_Query : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::Connection> m_conn;
    QString m_path;

    QStringList fileRows(const QString &sql)
    {
        m_conn->close();
        return dbfixture::rows(m_path, sql);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(u"auta.db"_s);
        dbfixture::exec(m_path, u"create table auta (NRREJ text, PRZEBIEG, KWOTA real);"
                                u"insert into auta values ('WA 1', 1000, 2.5);"_s);
        m_conn = std::make_unique<data::Connection>(u"c"_s);
        m_conn->setDatabase(m_path);
        m_conn->open();
    }

    void valuesAreBoundNotSpliced()
    {
        // a quote in a value is data, whatever it looks like in SQL
        const QString hostile = u"x'); drop table auta; --"_s;
        {
        // SQLite numbers the named parameters in order of appearance, :nr as 1 and :km as 2, so ?3
        // is the third and the last value can be bound by number. The inner block ends the
        // statement's life before fileRows() closes the connection.
        data::Query insert(m_conn.get(), u"insert into auta (NRREJ, PRZEBIEG, KWOTA) values (:nr, :km, ?3)"_s);
        insert.bind(u":nr"_s, hostile).bind(u":km"_s, 412380).bind(3, QVariant());
        insert.run();
        QCOMPARE(insert.changes(), 1);
        // SQLite refuses new values for a statement that has been stepped and not reset, so the
        // second round needs this call.
        insert.reset();
        // The date must arrive as the ISO text 2027-02-28. PRZEBIEG has no declared type, so 1.5
        // stays a real and 412380 stays an integer.
        insert.bind(u":nr"_s, QDate(2027, 2, 28)).bind(u":km"_s, 1.5).bind(3, u""_s);
        insert.run();
        }
        QCOMPARE(fileRows(u"select NRREJ, typeof(PRZEBIEG), PRZEBIEG, typeof(KWOTA) from auta order by rowid"_s),
                 (QStringList{u"WA 1|integer|1000|real"_s, hostile + u"|integer|412380|null"_s,
                              u"2027-02-28|real|1.5|text"_s}));
    }

    void rowsAreReadByNameWithoutRegardToCase()
    {
        data::Query q(m_conn.get(), u"select NRREJ, PRZEBIEG, KWOTA, null as PUSTE from auta"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(u"nrrej"_s), QVariant(u"WA 1"_s));
        // The column has no declared type, so 1000 keeps SQLite's 64-bit integer storage and is
        // read as a long long.
        QCOMPARE(q.value(u"Przebieg"_s).typeId(), QMetaType::LongLong);
        QCOMPARE(q.value(u"KWOTA"_s).toDouble(), 2.5);
        QVERIFY(q.isNull(3));
        QVERIFY(!q.value(u"puste"_s).isValid());
        // The message repeats the name exactly as it was asked for.
        QCOMPARE(errorOf([&] { q.value(u"BRAK"_s); }), u"Field 'BRAK' not found"_s);
        QVERIFY(!q.next());
    }

    void errorsCarrySqliteMessages()
    {
        // No run() is needed for the error: the constructor itself must throw for a missing table.
        QCOMPARE(errorOf([&] { data::Query(m_conn.get(), u"select * from brak"_s); }), u"no such table: brak"_s);
        data::Query q(m_conn.get(), u"select ?1"_s);
        QCOMPARE(errorOf([&] { q.bind(2, 1); }), u"Parameter 2 not found"_s);
        QCOMPARE(errorOf([&] { q.bind(u":x"_s, 1); }), u"Parameter ':x' not found"_s);
        m_conn->close();
        QCOMPARE(errorOf([&] { data::Query(m_conn.get(), u"select 1"_s); }),
                 u"Cannot perform this operation on a closed dataset"_s);
    }

    void transactionRollsBackUnlessCommitted()
    {
        {
            data::Transaction t(m_conn.get());
            // The temporary Query is gone at the end of this statement, before the transaction's
            // scope closes.
            data::Query(m_conn.get(), u"delete from auta"_s).run();
            // leaving the scope without commit, as an exception would
        }
        {
            data::Transaction t(m_conn.get());
            data::Query(m_conn.get(), u"update auta set PRZEBIEG = 2000"_s).run();
            t.commit();
        }
        // One row with 2000 shows both halves at once: had the delete stayed, the update would
        // have found no row to change.
        QCOMPARE(fileRows(u"select NRREJ, PRZEBIEG from auta"_s), QStringList{u"WA 1|2000"_s});
    }

    void workInsideADatasetApplyIsAllOrNothing()
    {
        data::Dataset ds(u"adauta"_s, m_conn.get(), u"auta"_s, true);
        ds.open();
        ds.insert();
        ds.setField(u"NRREJ"_s, u"WA 2"_s);
        ds.post();
        // The failing statement's exception must pass out of applyUpdatesTogether() and leave the
        // posted row pending, so that the next call can apply it again.
        QCOMPARE(errorOf([&] {
                     data::Dataset::applyUpdatesTogether({&ds}, [&] {
                         data::Query(m_conn.get(), u"insert into brak values (1)"_s).run();
                     });
                 }),
                 u"no such table: brak"_s);
        QCOMPARE(ds.pendingChangeCount(), 1);
        QCOMPARE(data::Dataset::applyUpdatesTogether({&ds}, [&] {
                     data::Query(m_conn.get(), u"update auta set KWOTA = 7 where NRREJ = 'WA 1'"_s).run();
                 }),
                 0);
        // KWOTA was never set for 'WA 2' and stays null; the 7 becomes 7.0 in a real column.
        QCOMPARE(fileRows(u"select NRREJ, KWOTA from auta order by rowid"_s),
                 (QStringList{u"WA 1|7.0"_s, u"WA 2|<null>"_s}));
    }

    void aWriteLetsAPendingReadEndFirst()
    {
        // Adds R1 to R3000, so with 'WA 1' the table holds 3001 rows.
        data::Query fill(m_conn.get(), u"insert into auta (NRREJ) with recursive n(i) as (select 1 union all select i + 1 from n where i < 3000) select 'R' || i from n"_s);
        fill.run();
        data::Dataset ds(u"adauta"_s, m_conn.get(), u"auta"_s, false);
        ds.open(); // reads a first part, the rest in idle time
        data::Query(m_conn.get(), u"delete from auta where NRREJ = 'WA 1'"_s).run();
        // Still 3001, although one row is now deleted: the dataset must get its remaining rows as
        // they were before the write.
        QCOMPARE(ds.recordCount(), 3001);
    }
};

QTEST_GUILESS_MAIN(tst_Query)
#include "tst_query.moc"
