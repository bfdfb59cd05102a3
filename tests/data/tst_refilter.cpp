/*
 * Checks how a dataset takes a new filter text in a single call while it is open, when the text
 * cannot be parsed, and while it is closed. Each test opens its own connection and dataset on a
 * table of four documents that init() writes anew. Row counts show which filter is in force.
 */
#include "data/connection.h"
#include "data/dataset.h"
#include "data/error.h"
#include "tests/data/dbfixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// refilter(text) stands for "filter off, set text, filter on" with a single reset.
class TestRefilter : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        path = dir.filePath(u"r.db"_s);
        // The folder is shared by all tests, and the create table below would fail on the file of
        // the test before.
        QFile::remove(path);
        dbfixture::exec(path, u"create table dokumenty(nazwa text, patch text);"
                              "insert into dokumenty values ('a.rtf', 'Budowa\\'), ('b.rtf', 'Transport\\'),"
                              "('c.rtf', 'budowa\\Umowy\\'), ('d.rtf', NULL);"_s);
    }

    void sameRowsAsThreeCallsWithOneReset()
    {
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        data::Dataset ds(u"addok"_s, &c, u"dokumenty"_s, false);
        ds.open();
        ds.setFilter(u"LOWER(patch) like '%transport%'"_s);
        ds.setFiltered(true);
        QCOMPARE(ds.recordCount(), 1);
        // The spy starts after the first filter is on, so it counts only what refilter() emits.
        QSignalSpy resets(&ds, &data::Dataset::rowsReset);
        ds.refilter(u"LOWER(patch) like '%budowa%'"_s);
        QCOMPARE(resets.size(), 1);
        QVERIFY(ds.isFiltered());
        QCOMPARE(ds.filter(), u"LOWER(patch) like '%budowa%'"_s);
        // a.rtf and c.rtf match, since LOWER makes 'Budowa' and 'budowa' equal; the NULL path of
        // d.rtf matches nothing.
        QCOMPARE(ds.recordCount(), 2);
        QCOMPARE(ds.currentRow(), 0);
        QCOMPARE(ds.field(u"nazwa"_s).toString(), u"a.rtf"_s);
    }

    void malformedTextLeavesFilterOffWithTheText()
    {
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        data::Dataset ds(u"addok"_s, &c, u"dokumenty"_s, false);
        ds.open();
        ds.setFilter(u"LOWER(patch) like '%transport%'"_s);
        ds.setFiltered(true);
        QVERIFY_THROWS_EXCEPTION(data::Error, ds.refilter(u"LOWER(patch) like"_s));
        QVERIFY(!ds.isFiltered());
        QCOMPARE(ds.filter(), u"LOWER(patch) like"_s);
        // All four rows are back: the earlier filter, which had left one, must not stay in force.
        QCOMPARE(ds.recordCount(), 4);
    }

    void closedDatasetKeepsTextForTheNextOpen()
    {
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        data::Dataset ds(u"addok"_s, &c, u"dokumenty"_s, false);
        // Before open() the call must only remember the text and the switched-on state; there are
        // no rows to filter yet.
        ds.refilter(u"LOWER(patch) like '%budowa%'"_s);
        QCOMPARE(ds.recordCount(), 0);
        ds.open();
        QCOMPARE(ds.recordCount(), 2);
    }

private:
    QTemporaryDir dir;
    QString path;
};

QTEST_GUILESS_MAIN(TestRefilter)
#include "tst_refilter.moc"
