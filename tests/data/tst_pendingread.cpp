// A dataset that reads the first rows at open() and the rest later: in idle time, or at once
// when an operation needs the whole table, and always before anything writes on its
// connection. Real SQLite files.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"

#include "dbfixture.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using dbfixture::errorOf;

namespace {

constexpr int Batch = data::Dataset::FirstBatchRows;
constexpr int Many = 100000;

// dokumenty: ids 1..1000; tNNN: NNN rows around the size of the first batch; duzo: rows for
// several slices of idle reading; inne: another table to write to (id required).
QString schema()
{
    QString sql;
    const auto table = [&](const QString &name, int rows) {
        sql += u"create table %1 (id integer, nazwa text);"
               u"with recursive c(n) as (select 1 union all select n + 1 from c where n < %2) "
               u"insert into %1 select n, 'dok ' || n from c;"_s.arg(name, QString::number(rows));
    };
    table(u"dokumenty"_s, 1000);
    table(u"duzo"_s, Many);
    for (int rows : {Batch - 1, Batch, Batch + 1})
        table(u"t%1"_s.arg(rows), rows);
    sql += u"create table inne (id integer not null);"_s;
    return sql;
}

// The ids of the visible rows read so far, in order.
QList<qint64> ids(const data::Dataset &ds)
{
    QList<qint64> out;
    for (int row = 0; row < ds.fetchedCount(); ++row)
        out << ds.value(row, 0).toLongLong();
    return out;
}

QList<qint64> idsFromOne(int last)
{
    QList<qint64> out;
    for (int id = 1; id <= last; ++id)
        out << id;
    return out;
}

} // namespace

class tst_PendingRead : public QObject
{
    Q_OBJECT

    QTemporaryDir m_templateDir; // the file every test starts from, made once
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::Connection> m_conn;
    QString m_path;

    std::unique_ptr<data::Dataset> dataset(const QString &table, bool cached = false)
    {
        return std::make_unique<data::Dataset>(u"ad"_s + table, m_conn.get(), table, cached);
    }
    QStringList fileRows(const QString &sql)
    {
        m_conn->close();
        return dbfixture::rows(m_path, sql);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_templateDir.isValid());
        dbfixture::exec(m_templateDir.filePath(u"remvid.db"_s), schema());
    }
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(u"remvid.db"_s);
        QVERIFY(QFile::copy(m_templateDir.filePath(u"remvid.db"_s), m_path));
        m_conn = std::make_unique<data::Connection>(u"adConnection1"_s);
        m_conn->setDatabase(m_path);
        m_conn->open();
    }
    void cleanup()
    {
        m_conn.reset();
        m_dir.reset();
    }

    void firstBatchBoundary_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one row fewer than the batch") << Batch - 1;
        QTest::newRow("exactly the batch") << Batch;
        QTest::newRow("one row more than the batch") << Batch + 1;
    }
    void firstBatchBoundary()
    {
        QFETCH(int, rows);
        auto ds = dataset(u"t%1"_s.arg(rows));
        QSignalSpy appending(ds.get(), &data::Dataset::rowsAboutToBeAppended);
        ds->open();
        QCOMPARE(ds->fetchedCount(), std::min(rows, Batch));
        QCOMPARE(ds->recordCount(), rows);
        QCOMPARE(ids(*ds), idsFromOne(rows));
        // a table no longer than the batch is read whole at open: nothing announced later
        QCOMPARE(appending.count(), rows > Batch ? 1 : 0);
        if (rows > Batch)
            QCOMPARE(appending.at(0), (QList<QVariant>{Batch, rows - 1}));
    }

    void operationsThatNeedEveryRowReadTheRest_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("visible");    // rows afterwards
        QTest::addColumn<int>("currentRow"); // the cursor afterwards
        QTest::newRow("recordCount") << 0 << 1000 << 0;
        QTest::newRow("fetchAll") << 1 << 1000 << 0;
        QTest::newRow("last") << 2 << 1000 << 999;
        QTest::newRow("setCurrentRow past the rows read") << 3 << 1000 << 600;
        QTest::newRow("next from the last row read") << 4 << 1000 << Batch;
        QTest::newRow("bytesHeld") << 5 << 1000 << 0;
        QTest::newRow("filter on") << 6 << 10 << 0;
        QTest::newRow("edit") << 7 << 1000 << 0;
    }
    void operationsThatNeedEveryRowReadTheRest()
    {
        QFETCH(int, operation);
        QFETCH(int, visible);
        QFETCH(int, currentRow);
        auto ds = dataset(u"dokumenty"_s);
        QSignalSpy states(ds.get(), &data::Dataset::stateChanged);
        QSignalSpy resets(ds.get(), &data::Dataset::rowsReset);
        ds->open();
        // opened as before: browse, on the first row, one reset
        QCOMPARE(ds->state(), data::DatasetState::Browse);
        QCOMPARE(states.count(), 1);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(ds->currentRow(), 0);
        QCOMPARE(ds->field(u"nazwa"_s).toString(), u"dok 1"_s);
        QCOMPARE(ds->fetchedCount(), Batch);

        QSignalSpy appending(ds.get(), &data::Dataset::rowsAboutToBeAppended);
        QSignalSpy appended(ds.get(), &data::Dataset::rowsAppended);
        const std::function<void()> ops[] = {
            [&] { QCOMPARE(ds->recordCount(), 1000); },
            [&] { ds->fetchAll(); },
            [&] { ds->last(); },
            [&] { ds->setCurrentRow(600); },
            [&] {
                ds->setCurrentRow(Batch - 1);
                ds->next();
            },
            [&] { QVERIFY(ds->bytesHeld() > 0); },
            [&] {
                ds->setFilter(u"id > 990"_s);
                ds->setFiltered(true);
            },
            [&] { ds->edit(); },
        };
        ops[operation]();
        // the rest came in one piece, at once (no event loop ran)
        QCOMPARE(appending.count(), 1);
        QCOMPARE(appending.at(0), (QList<QVariant>{Batch, 999}));
        QCOMPARE(appended.count(), 1);
        QCOMPARE(ds->fetchedCount(), visible);
        QCOMPARE(ds->recordCount(), visible);
        QCOMPARE(ds->currentRow(), currentRow);
        QCOMPARE(ds->field(u"id"_s).toLongLong(), ids(*ds).at(currentRow));
        ds->setFiltered(false);
        QCOMPARE(ids(*ds), idsFromOne(1000));
    }

    void idleTimeReadsTheRestInOrder()
    {
        auto ds = dataset(u"duzo"_s);
        QSignalSpy appending(ds.get(), &data::Dataset::rowsAboutToBeAppended);
        ds->open();
        QCOMPARE(ds->fetchedCount(), Batch);
        QTRY_COMPARE(ds->fetchedCount(), Many);
        // slices follow one another without a gap or an overlap
        int next = Batch;
        for (const auto &args : appending) {
            QCOMPARE(args.at(0).toInt(), next);
            QVERIFY(args.at(1).toInt() >= next);
            next = args.at(1).toInt() + 1;
        }
        QCOMPARE(next, Many);
        QCOMPARE(ids(*ds), idsFromOne(Many));
        QCOMPARE(ds->currentRow(), 0);
        const int announced = int(appending.count());
        QCOMPARE(ds->recordCount(), Many);
        QCOMPARE(appending.count(), announced); // nothing left to read
    }

    // A list no grid shows whole reads nothing at open: every row arrives in idle time, and a
    // filter set later sees them all.
    void noFirstRows()
    {
        auto ds = dataset(u"duzo"_s);
        ds->setFirstBatchRows(0);
        ds->open();
        QVERIFY(ds->isOpen());
        QCOMPARE(ds->fetchedCount(), 0);
        QTRY_COMPARE(ds->fetchedCount(), Many);
        QCOMPARE(ids(*ds), idsFromOne(Many));

        auto filtered = dataset(u"duzo"_s);
        filtered->setFirstBatchRows(0);
        filtered->open();
        filtered->refilter(u"id > %1"_s.arg(Many - 3));
        QCOMPARE(filtered->recordCount(), 3);
        QCOMPARE(filtered->currentRow(), 0);
    }

    void countingInSlotsOfTheAnnouncement()
    {
        // the first idle slice announces its rows; a count after it reads everything else
        auto ds = dataset(u"duzo"_s);
        QList<int> countsBefore;
        connect(ds.get(), &data::Dataset::rowsAboutToBeAppended, this,
                [&] { countsBefore << ds->recordCount(); });
        connect(ds.get(), &data::Dataset::rowsAppended, this, [&] { ds->recordCount(); });
        ds->open();
        QTRY_COMPARE(ds->fetchedCount(), Many);
        // while rows are announced a count reads nothing more: the rows read stay in order
        QCOMPARE(countsBefore.size(), 2);
        QCOMPARE(countsBefore.at(0), Batch);
        QVERIFY(countsBefore.at(1) > Batch);
        QCOMPARE(ids(*ds), idsFromOne(Many));
    }

    void insertAndPostWhileReadPending_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("written at the post") << false;
        QTest::newRow("cached, written by apply") << true;
    }
    void insertAndPostWhileReadPending()
    {
        QFETCH(bool, cached);
        auto ds = dataset(u"dokumenty"_s, cached);
        ds->open();
        ds->insert(); // at the cursor, before the first row
        ds->setField(u"id"_s, 5000);
        ds->setField(u"nazwa"_s, u"nowy"_s);
        ds->post();
        QCOMPARE(ds->applyUpdates(-1), 0);
        QCOMPARE(ds->recordCount(), 1001);
        QCOMPARE(ds->fetchedCount(), 1001);
        QCOMPARE(ids(*ds), QList<qint64>{5000} + idsFromOne(1000));
        QCOMPARE(ds->field(u"nazwa"_s).toString(), u"nowy"_s);
        QCoreApplication::processEvents(); // an idle pass finds nothing more to read
        QCOMPARE(ds->fetchedCount(), 1001);
        QCOMPARE(fileRows(u"select count(*), sum(id = 5000), count(distinct id) from dokumenty"_s),
                 QStringList{u"1001|1|1001"_s});
    }

    void writeThroughAnotherDatasetFinishesThePendingRead_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("fileCounts"); // dokumenty | inne afterwards
        QTest::newRow("post into another table") << 0 << u"1000|1"_s;
        QTest::newRow("post into the same table") << 1 << u"1001|0"_s;
        QTest::newRow("delete from the same table") << 2 << u"999|0"_s;
        QTest::newRow("cached updates applied") << 3 << u"1000|2"_s;
        QTest::newRow("apply rolled back") << 4 << u"1000|0"_s;
    }
    void writeThroughAnotherDatasetFinishesThePendingRead()
    {
        QFETCH(int, operation);
        QFETCH(QString, fileCounts);
        auto first = dataset(u"dokumenty"_s);
        first->open();
        QCOMPARE(first->fetchedCount(), Batch);
        auto other = dataset(operation == 1 || operation == 2 ? u"dokumenty"_s : u"inne"_s, operation >= 3);
        other->open();
        other->fetchAll(); // only the first dataset's read is pending
        const auto add = [&](const QVariant &id) {
            other->insert();
            other->setField(u"id"_s, id);
            other->post();
        };
        switch (operation) {
        case 0:
            add(1);
            break;
        case 1:
            add(5000);
            break;
        case 2:
            other->last();
            other->deleteRecord(); // id 1000
            break;
        case 3:
            add(1);
            add(2);
            QCOMPARE(other->applyUpdates(-1), 0);
            break;
        case 4:
            add(1);
            add(QVariant()); // id required: fails, and the transaction is rolled back
            QCOMPARE(other->applyUpdates(0), 1);
            QCOMPARE(other->pendingChangeCount(), 2);
            break;
        }
        // read whole before the write, without waiting for idle time: exactly the rows at open
        QCOMPARE(first->fetchedCount(), 1000);
        QCOMPARE(ids(*first), idsFromOne(1000));
        QCOMPARE(fileRows(u"select (select count(*) from dokumenty), (select count(*) from inne)"_s),
                 QStringList{fileCounts});
    }

    void closeDropsAPendingRead()
    {
        auto ds = dataset(u"dokumenty"_s);
        ds->open();
        ds->close();
        QCOMPARE(ds->fetchedCount(), 0);
        QCOMPARE(ds->recordCount(), 0);
        QCoreApplication::processEvents(); // the idle reader is stopped
        QCOMPARE(ds->fetchedCount(), 0);
        ds->open();
        QCOMPARE(ds->fetchedCount(), Batch);
        QCOMPARE(ds->recordCount(), 1000);
        // closing the connection closes the dataset with its read pending and lets the file go
        auto pending = dataset(u"duzo"_s);
        pending->open();
        QCOMPARE(pending->fetchedCount(), Batch);
        m_conn->close();
        QVERIFY(!pending->isOpen());
        QCOMPARE(dbfixture::rows(m_path, u"select count(*) from duzo"_s),
                 QStringList{QString::number(Many)});
    }

    void filterSetBeforeOpen_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("filtered");
        QTest::addColumn<int>("fetched"); // right after open
        QTest::addColumn<int>("visible");
        QTest::newRow("filter on: every row read") << u"id > 100"_s << true << 900 << 900;
        QTest::newRow("blank filter on: first batch") << u"  "_s << true << Batch << 1000;
        QTest::newRow("filter off: first batch") << u"id > 100"_s << false << Batch << 1000;
    }
    void filterSetBeforeOpen()
    {
        QFETCH(QString, filter);
        QFETCH(bool, filtered);
        QFETCH(int, fetched);
        QFETCH(int, visible);
        auto ds = dataset(u"dokumenty"_s);
        ds->setFilter(filter);
        ds->setFiltered(filtered);
        ds->open();
        QCOMPARE(ds->fetchedCount(), fetched);
        QCOMPARE(ds->recordCount(), visible);
        QCOMPARE(ds->field(u"id"_s).toLongLong(), 1001 - visible);
        ds->setFiltered(false);
        QCOMPARE(ids(*ds), idsFromOne(1000));
    }

    void failureWhileReadingTheRest_data()
    {
        QTest::addColumn<int>("reader");
        QTest::newRow("fetchAll raises it") << 0;
        QTest::newRow("idle time: kept for the next recordCount") << 1;
        QTest::newRow("another dataset writes: kept for the next recordCount") << 2;
    }
    void failureWhileReadingTheRest()
    {
        QFETCH(int, reader);
        auto ds = dataset(u"dokumenty"_s);
        auto other = dataset(u"inne"_s);
        other->open();
        ds->open();
        QSignalSpy appended(ds.get(), &data::Dataset::rowsAppended);
        sqlite3_interrupt(m_conn->handle()); // the next step of the pending read fails
        switch (reader) {
        case 0:
            QCOMPARE(errorOf([&] { ds->fetchAll(); }), u"interrupted"_s);
            break;
        case 1:
            QTRY_VERIFY(appended.count() > 0);
            QCOMPARE(errorOf([&] { ds->recordCount(); }), u"interrupted"_s);
            break;
        case 2:
            other->insert();
            other->setField(u"id"_s, 7);
            other->post(); // the write goes on
            QCOMPARE(errorOf([&] { ds->recordCount(); }), u"interrupted"_s);
            break;
        }
        // raised once; the rows read before the failure stay, each once and in order
        const int rows = ds->fetchedCount();
        QVERIFY(rows >= Batch && rows < 1000);
        QCOMPARE(ds->recordCount(), rows);
        QCOMPARE(ids(*ds), idsFromOne(rows));
        ds->last();
        QCOMPARE(ds->currentRow(), rows - 1);
        // the dataset goes on working: a row is written
        ds->insert();
        ds->setField(u"id"_s, 5000);
        ds->post();
        QCOMPARE(ds->recordCount(), rows + 1);
        QCOMPARE(fileRows(u"select (select count(*) from dokumenty), (select count(*) from inne)"_s),
                 QStringList{reader == 2 ? u"1001|1"_s : u"1001|0"_s});
    }
};

QTEST_GUILESS_MAIN(tst_PendingRead)
#include "tst_pendingread.moc"
