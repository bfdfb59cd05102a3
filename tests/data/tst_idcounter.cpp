// The record identifier counter over `id` in a real ulvex.db.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "data/idcounter.h"

#include "dbfixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using dbfixture::errorOf;

class tst_IdCounter : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<data::Connection> m_conn;
    std::unique_ptr<data::Dataset> m_adid;
    QString m_path;

    // Lays ulvex.db with the script and opens adid over it.
    void start(const QString &sql)
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_path = m_dir->filePath(u"ulvex.db"_s);
        dbfixture::exec(m_path, sql);
        m_conn = std::make_unique<data::Connection>(u"adConnection2"_s);
        m_conn->setDatabase(m_path);
        m_conn->open();
        m_adid = std::make_unique<data::Dataset>(u"adid"_s, m_conn.get(), u"id"_s, false);
        try {
            m_adid->open();
        } catch (const data::Error &) {
            // a missing table leaves adid closed; the test looks at that
        }
    }
    QStringList fileRows()
    {
        m_conn->close();
        return dbfixture::rows(m_path, u"select id from id"_s);
    }

private slots:
    void cleanup()
    {
        m_adid.reset();
        m_conn.reset();
        m_dir.reset();
    }

    void seedAnEmptyTable()
    {
        start(u"create table id (id integer);"_s);
        data::IdCounter counter(m_adid.get());
        counter.seed();
        QCOMPARE(m_adid->recordCount(), 1);
        QCOMPARE(counter.allocate(), 1);
        counter.seed(); // seeding again changes nothing
        QCOMPARE(fileRows(), QStringList{u"1"_s});
    }

    void seedKeepsAnExistingCounter()
    {
        start(u"create table id (id integer); insert into id values (57);"_s);
        data::IdCounter counter(m_adid.get());
        counter.seed();
        QCOMPARE(counter.allocate(), 57);
        QCOMPARE(fileRows(), QStringList{u"57"_s});
    }

    void allocateReadsAndAdvanceStores()
    {
        start(u"create table id (id integer); insert into id values (1); insert into id values (900);"_s);
        data::IdCounter counter(m_adid.get());
        m_adid->last(); // allocation starts from the first row wherever the cursor is
        QCOMPARE(counter.allocate(), 1);
        QCOMPARE(counter.allocate(), 1); // reading does not move it on
        counter.advance();
        QCOMPARE(m_adid->state(), data::DatasetState::Browse); // closed and opened again
        QCOMPARE(m_adid->recordCount(), 2);
        QCOMPARE(counter.allocate(), 2);
        counter.advance();
        QCOMPARE(counter.allocate(), 3);
        QCOMPARE(fileRows(), (QStringList{u"3"_s, u"900"_s})); // further rows ignored
    }

    // A counter stored as a real number (the column takes what it is given) is read rounded
    // to the nearest integer, as the data layer reads numbers; advancing stores an integer.
    void fractionalCounterIsRounded_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("allocated");
        QTest::newRow("just below the next") << u"41.7"_s << 42;
        QTest::newRow("just above") << u"41.2"_s << 41;
        QTest::newRow("below one") << u"0.9"_s << 1;
        QTest::newRow("negative") << u"-3.8"_s << -4;
    }
    void fractionalCounterIsRounded()
    {
        QFETCH(QString, stored);
        QFETCH(int, allocated);
        start(u"create table id (id integer); insert into id values (%1);"_s.arg(stored));
        data::IdCounter counter(m_adid.get());
        QCOMPARE(m_adid->field(u"id"_s).typeId(), QMetaType::Double);
        QCOMPARE(counter.allocate(), allocated);
        counter.advance();
        QCOMPARE(counter.allocate(), allocated + 1);
        QCOMPARE(fileRows(), QStringList{QString::number(allocated + 1)});
    }

    void emptyIdCannotBeAllocatedAndStaysEmpty()
    {
        start(u"create table id (id integer); insert into id values (null);"_s);
        data::IdCounter counter(m_adid.get());
        counter.seed(); // a row exists: kept although empty
        const QString conversion = u"Could not convert variant of type (Null) into type (Integer)"_s;
        QCOMPARE(errorOf([&] { counter.allocate(); }), conversion);
        counter.advance();
        QCOMPARE(m_adid->state(), data::DatasetState::Browse);
        QCOMPARE(errorOf([&] { counter.allocate(); }), conversion);
        QCOMPARE(fileRows(), QStringList{u"<null>"_s});
    }

    void closedCounterFails()
    {
        start(u"create table inna (x);"_s); // no table id: opening adid failed
        QVERIFY(!m_adid->isOpen());
        data::IdCounter counter(m_adid.get());
        const QString closed = u"Cannot perform this operation on a closed dataset"_s;
        QCOMPARE(errorOf([&] { counter.allocate(); }), closed);
        QCOMPARE(errorOf([&] { counter.advance(); }), closed);
        QCOMPARE(errorOf([&] { counter.seed(); }), closed);
    }
};

QTEST_GUILESS_MAIN(tst_IdCounter)
#include "tst_idcounter.moc"
