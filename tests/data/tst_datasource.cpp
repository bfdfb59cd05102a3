// The data source model: checked by QAbstractItemModelTester through every dataset
// operation, with the exact signals each one sends.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/error.h"

#include "dbfixture.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The three DATAZAT values are a real date, null and a text that only looks like a date. The
// recursive query fills dokumenty with 1000 rows numbered from 1, more than a dataset reads when
// it opens.
const QString Schema = uR"(
create table pracownicy (id integer, NAZWISKOIMIE text not null, DATAZAT text);
insert into pracownicy values (1, 'Kowalski Jan', '2020-01-15');
insert into pracownicy values (2, 'Nowak Anna', null);
insert into pracownicy values (3, 'Wiśniewska Ewa', '2021-13-40');
create table dokumenty (id integer, nazwa text);
with recursive c(n) as (select 1 union all select n + 1 from c where n < 1000)
insert into dokumenty select n, 'dok ' || n from c;
)"_s;

// (first, last) of a rows signal
QPair<int, int> range(const QList<QVariant> &args)
{
    // Argument 0 of rowsInserted and rowsRemoved is the parent index; the row numbers come after
    // it.
    return {args.at(1).toInt(), args.at(2).toInt()};
}

} // namespace

// A chain of connection, dataset, data source and model tester is built anew for each test. The
// tests mostly drive the dataset and watch the model through signal spies, while the tester checks
// that every signal agrees with the row and column counts the model reports at that moment.
class tst_DataSource : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Each of these objects refers to the one declared before it.
    std::unique_ptr<data::Connection> m_conn;
    std::unique_ptr<data::Dataset> m_ds;
    std::unique_ptr<data::DataSource> m_src;
    std::unique_ptr<QAbstractItemModelTester> m_tester;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString path = m_dir->filePath(u"remvid.db"_s);
        dbfixture::exec(path, Schema);
        m_conn = std::make_unique<data::Connection>(u"adConnection1"_s);
        m_conn->setDatabase(path);
        m_conn->open();
        m_ds = std::make_unique<data::Dataset>(u"adprac"_s, m_conn.get(), u"pracownicy"_s, false);
        m_src = std::make_unique<data::DataSource>(u"Dataprac"_s, m_ds.get());
        // Attached while the dataset is still closed, so the tester sees the opening too. In
        // QtTest mode a broken model rule counts as a failure of the running test.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            m_src.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        // Taken down in reverse order of creation, so that no object is left pointing at one
        // already destroyed.
        m_tester.reset();
        m_src.reset();
        m_ds.reset();
        m_conn.reset();
        m_dir.reset();
    }

    void openAndCloseResetTheModel()
    {
        QCOMPARE(m_src->objectName(), u"Dataprac"_s);
        QCOMPARE(m_src->rowCount(), 0);
        QCOMPARE(m_src->columnCount(), 0);
        // The spies come before open(), or its signals would be missed. The counts add up: one
        // reset for the open, a second for the close.
        QSignalSpy resets(m_src.get(), &QAbstractItemModel::modelReset);
        QSignalSpy records(m_src.get(), &data::DataSource::currentRecordChanged);
        m_ds->open();
        QCOMPARE(resets.count(), 1);
        QVERIFY(records.count() >= 1);
        QCOMPARE(m_src->rowCount(), 3);
        QCOMPARE(m_src->columnCount(), 3);
        QCOMPARE(m_src->headerData(1, Qt::Horizontal).toString(), u"NAZWISKOIMIE"_s);
        m_ds->close();
        QCOMPARE(resets.count(), 2);
        QCOMPARE(m_src->rowCount(), 0);
        QCOMPARE(m_src->columnCount(), 0);
    }

    void cellsShowDatesAndKeepNull()
    {
        m_ds->open();
        // The display role turns the stored ISO text into day.month.year, while Qt::UserRole gives
        // the value as stored.
        QCOMPARE(m_src->data(m_src->index(0, 2)).toString(), u"15.01.2020"_s);
        QCOMPARE(m_src->data(m_src->index(0, 2), Qt::UserRole).toString(), u"2020-01-15"_s);
        QCOMPARE(m_src->data(m_src->index(0, 0)).toString(), u"1"_s);
        // A null is shown as an empty string, not as an invalid value; only Qt::UserRole still
        // tells it from an empty text.
        const QVariant shown = m_src->data(m_src->index(1, 2));
        QCOMPARE(shown.typeId(), int(QMetaType::QString));
        QVERIFY(shown.toString().isEmpty());
        QVERIFY(m_src->data(m_src->index(1, 2), Qt::UserRole).isNull());
        QCOMPARE(m_src->data(m_src->index(2, 2)).toString(), u"2021-13-40"_s); // not a date: as stored
        QCOMPARE(m_src->data(m_src->index(2, 1)).toString(), u"Wiśniewska Ewa"_s);
    }

    // Rows set apart are inked as a whole, the computed columns too unless they have ink of
    // their own; the ink follows the row through a new order.
    void rowInkFollowsTheRow()
    {
        m_ds->open();
        // The table has three columns, so the computed one gets index 3. Its function is asked for
        // every role and answers only for the ink of row 0.
        m_src->addComputedColumn(u"own"_s, [](int row, int role) {
            return role == Qt::ForegroundRole && row == 0 ? QVariant(u"red"_s) : QVariant();
        });
        const int id = 0;
        QSignalSpy changed(m_src.get(), &QAbstractItemModel::dataChanged);
        // The ink depends on the id found in the row and not on the row number, so it needs no
        // update when the order changes.
        m_src->setRowInk([this, id](int row) {
            return m_ds->value(row, id).toInt() == 2 ? QVariant(u"gray"_s) : QVariant();
        });
        // A single dataChanged is enough to make the views repaint with the new ink.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_src->data(m_src->index(1, 1), Qt::ForegroundRole).toString(), u"gray"_s);
        QCOMPARE(m_src->data(m_src->index(1, 3), Qt::ForegroundRole).toString(), u"gray"_s);
        QVERIFY(m_src->data(m_src->index(2, 1), Qt::ForegroundRole).isNull());
        // The column's own red is used; where its function gives nothing, as on row 1, the ink of
        // the row fills in.
        QCOMPARE(m_src->data(m_src->index(0, 3), Qt::ForegroundRole).toString(), u"red"_s);
        // Descending by id the rows read 3, 2, 1, so row 0 now belongs to id 3 and has no ink.
        m_src->sort(0, Qt::DescendingOrder);
        QCOMPARE(m_src->data(m_src->index(1, 0)).toString(), u"2"_s);
        QCOMPARE(m_src->data(m_src->index(1, 2), Qt::ForegroundRole).toString(), u"gray"_s);
        QVERIFY(m_src->data(m_src->index(0, 2), Qt::ForegroundRole).isNull());
    }

    void filterResetsTheModel()
    {
        m_ds->open();
        QSignalSpy resets(m_src.get(), &QAbstractItemModel::modelReset);
        m_ds->setFiltered(false);
        m_ds->setFilter(u"LOWER(NAZWISKOIMIE) like '%wiś%'"_s);
        m_ds->setFiltered(true);
        // Setting the text while filtering is off changes no rows, so only switching the filter on
        // resets the model.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(m_src->rowCount(), 1);
        QCOMPARE(m_src->data(m_src->index(0, 0)).toInt(), 3);
    }

    void insertSetCancelSendRowSignals()
    {
        m_ds->open();
        m_ds->next();
        QSignalSpy inserted(m_src.get(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(m_src.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(m_src.get(), &QAbstractItemModel::dataChanged);
        QSignalSpy resets(m_src.get(), &QAbstractItemModel::modelReset);
        m_ds->insert();
        QCOMPARE(inserted.count(), 1);
        // The cursor was on row 1, so exactly that row is announced as inserted.
        QCOMPARE(range(inserted.at(0)), qMakePair(1, 1));
        QCOMPARE(m_src->rowCount(), 4);
        m_src->setFieldFromControl(u"NAZWISKOIMIE"_s, u"Zięba Olga"_s);
        QCOMPARE(changed.count(), 1);
        // One changed field is reported for the whole row, from column 0 to column 2.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>(), m_src->index(1, 0));
        QCOMPARE(changed.at(0).at(1).value<QModelIndex>(), m_src->index(1, 2));
        QCOMPARE(m_src->data(m_src->index(1, 1)).toString(), u"Zięba Olga"_s);
        m_ds->cancel();
        QCOMPARE(removed.count(), 1);
        QCOMPARE(range(removed.at(0)), qMakePair(1, 1));
        QCOMPARE(m_src->rowCount(), 3);
        // Rows come and go by row signals alone; a reset would make the views lose their
        // selection.
        QCOMPARE(resets.count(), 0);
    }

    void autoEditFromAControl()
    {
        m_ds->open();
        m_ds->last();
        QSignalSpy states(m_src.get(), &data::DataSource::stateChanged);
        QSignalSpy records(m_src.get(), &data::DataSource::currentRecordChanged);
        QSignalSpy changed(m_src.get(), &QAbstractItemModel::dataChanged);
        // The dataset is only browsing here. The data source puts it into edit state by itself
        // before setting the value, which gives the one state change counted below.
        m_src->setFieldFromControl(u"DATAZAT"_s, QDate(2022, 2, 1));
        QCOMPARE(m_ds->state(), data::DatasetState::Edit);
        QCOMPARE(states.count(), 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(records.count(), 1);
        QCOMPARE(m_src->data(m_src->index(2, 2)).toString(), u"01.02.2022"_s);
        m_src->setFieldFromControl(u"DATAZAT"_s, QDate(2022, 2, 2)); // already editing
        QCOMPARE(states.count(), 1);
        m_ds->cancel();
        QCOMPARE(m_src->data(m_src->index(2, 2)).toString(), u"2021-13-40"_s);
        // Two values set and one cancel, each reported once.
        QCOMPARE(changed.count(), 3);
        // a closed dataset has no fields
        m_ds->close();
        QVERIFY_THROWS_EXCEPTION(data::Error, m_src->setFieldFromControl(u"DATAZAT"_s, QDate(2022, 2, 1)));
    }

    void deleteAndFilteredPostRemoveRows()
    {
        m_ds->open();
        m_ds->setFilter(u"id < 3"_s);
        m_ds->setFiltered(true);
        QSignalSpy removed(m_src.get(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy rows(m_src.get(), &data::DataSource::currentRowChanged);
        m_ds->next();
        // Moving the cursor sends the new row number, here 1.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 1);
        m_ds->edit();
        m_ds->setField(u"id"_s, 30);
        // With id 30 the row no longer fits id < 3. The model reports row 1 as removed although
        // the record is still in the table, and the cursor moves back to row 0.
        m_ds->post(); // no longer passes the filter
        QCOMPARE(removed.count(), 1);
        QCOMPARE(range(removed.at(0)), qMakePair(1, 1));
        QCOMPARE(m_src->rowCount(), 1);
        QCOMPARE(m_ds->currentRow(), 0);
        m_ds->deleteRecord();
        QCOMPARE(removed.count(), 2);
        QCOMPARE(range(removed.at(1)), qMakePair(0, 0));
        QCOMPARE(m_src->rowCount(), 0);
        // The last visible row is gone, so there is no current row, even though the filter hides
        // others.
        QCOMPARE(m_ds->currentRow(), -1);
    }

    void rowsReadLaterAreInsertedAtTheEnd_data()
    {
        // The rest of the rows can arrive in two ways, and both must give the same model.
        QTest::addColumn<bool>("forced");
        QTest::newRow("in idle time") << false;
        QTest::newRow("recordCount reads the rest") << true;
    }
    void rowsReadLaterAreInsertedAtTheEnd()
    {
        QFETCH(bool, forced);
        // Taken from the class, so the test keeps working if the size of the first batch changes,
        // as long as it stays under 1000.
        const int batch = data::Dataset::FirstBatchRows;
        data::Dataset addok(u"addok"_s, m_conn.get(), u"dokumenty"_s, false);
        data::DataSource source(u"Datadok"_s, &addok);
        // Declared after the source and the dataset, so it is destroyed before them.
        QAbstractItemModelTester tester(&source, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&source, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&source, &QAbstractItemModel::modelReset);
        addok.open();
        // rowCount() reports only the rows read so far and does not start reading the rest.
        QCOMPARE(source.rowCount(), batch); // the model asks for no more than was read
        QCOMPARE(inserted.count(), 0);
        if (forced)
            QCOMPARE(addok.recordCount(), 1000);
        // Keeps the event loop running while it waits, which gives the idle reading its chance to
        // work.
        QTRY_COMPARE(source.rowCount(), 1000);
        int next = batch;
        // Each batch must begin right after the last row of the one before. The first starts at
        // the batch size, and the last must end at row 999, which leaves next at 1000: no gap and
        // no overlap.
        for (const auto &args : inserted) {
            QCOMPARE(range(args).first, next);
            next = range(args).second + 1;
        }
        QCOMPARE(next, 1000);
        // A forced read adds everything in one step; in idle time the number of steps is not
        // fixed, so it is not checked.
        if (forced)
            QCOMPARE(inserted.count(), 1);
        QCOMPARE(resets.count(), 1); // the open only
        // Rows count from 0 and the documents from 1, so row batch holds document batch + 1.
        QCOMPARE(source.data(source.index(batch, 1)).toString(), u"dok %1"_s.arg(batch + 1));
        QCOMPARE(source.data(source.index(999, 0)).toString(), u"1000"_s);
    }
};

QTEST_GUILESS_MAIN(tst_DataSource)
#include "tst_datasource.moc"
