#include "data/connection.h"
#include "data/schemaupgrade.h"
#include "tests/data/dbfixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using data::SchemaUpgrade;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(9, 30, 0));

QByteArray digestOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Two columns for t, a table that may not be there, and a new table.
SchemaUpgrade layout(const QString &lastChange = u"create table if not exists n (a)"_s)
{
    SchemaUpgrade u(3);
    u.addColumn(u"t"_s, u"B"_s, u"TEXT"_s);
    u.addColumn(u"T"_s, u"c"_s, u"INTEGER"_s);
    u.addColumn(u"missing"_s, u"x"_s, u"TEXT"_s);
    u.execute(u"update t set B = 'b' || a where B is null"_s);
    u.execute(lastChange);
    return u;
}

} // namespace

class TestSchemaUpgrade : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        path = dir.filePath(u"f.db"_s);
        QFile::remove(path);
        for (const QString &f : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(f));
    }

    // Missing columns and tables are added, rows filled, the version recorded, a copy of the
    // file as it was made first; a second run finds nothing to do.
    void upgradesOnceWithABackup()
    {
        dbfixture::exec(path, u"create table t (a); insert into t values (1), (2);"_s);
        const QByteArray before = digestOf(path);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        const SchemaUpgrade::Result r = layout().run(&c, kNow);
        QCOMPARE(r.outcome, SchemaUpgrade::Outcome::Upgraded);
        QCOMPARE(r.backupPath, path + u".bak-20260315-093000"_s);
        QCOMPARE(digestOf(r.backupPath), before);
        QCOMPARE(SchemaUpgrade::versionOf(&c), 3);
        QCOMPARE(layout().run(&c, kNow.addSecs(1)).outcome, SchemaUpgrade::Outcome::UpToDate);
        c.close();
        QCOMPARE(dbfixture::rows(path, u"select * from t"_s), (QStringList{u"1|b1|<null>"_s, u"2|b2|<null>"_s}));
        QCOMPARE(dbfixture::rows(path, u"select count(*) from n"_s), QStringList{u"0"_s});
        QCOMPARE(QDir(dir.path()).entryList({u"f.db.bak-*"_s}).size(), 1);
    }

    // A change that fails: nothing of the upgrade stays, the reason is given.
    void failingChangeLeavesTheFileAsItWas()
    {
        dbfixture::exec(path, u"create table t (a); insert into t values (1);"_s);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        const SchemaUpgrade::Result r = layout(u"insert into nowhere values (1)"_s).run(&c, kNow);
        QCOMPARE(r.outcome, SchemaUpgrade::Outcome::Failed);
        QCOMPARE(r.error, u"no such table: nowhere"_s);
        QCOMPARE(SchemaUpgrade::versionOf(&c), 0);
        c.close();
        QCOMPARE(dbfixture::rows(path, u"select * from t"_s), QStringList{u"1"_s});
        QCOMPARE(dbfixture::rows(path, u"select count(*) from sqlite_master where name = 'n'"_s),
                 QStringList{u"0"_s});
    }

    // A file whose pages are damaged is left untouched, without a copy.
    void damagedFileIsLeftAlone()
    {
        dbfixture::exec(path, u"create table t (a); with recursive n(i) as (select 1 union all select i + 1 "
                              "from n where i < 2000) insert into t select printf('%0100d', i) from n;"_s);
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.seek(4096 * 2);
            f.write(QByteArray(4096 * 4, 'x'));
        }
        const QByteArray before = digestOf(path);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        const SchemaUpgrade::Result r = layout().run(&c, kNow);
        QCOMPARE(r.outcome, SchemaUpgrade::Outcome::Failed);
        QVERIFY2(r.error.startsWith(u"Plik f.db jest uszkodzony"_s) || r.error.contains(u"malformed"_s),
                 qPrintable(r.error));
        c.close();
        QCOMPARE(digestOf(path), before);
        QCOMPARE(QDir(dir.path()).entryList({u"f.db.bak-*"_s}), QStringList());
    }

    // A file of a later layout, written by a newer program, is never changed: not when it
    // lacks what this program would add, nor when it holds all of it; no copy is made.
    void newerFileIsNeverChanged_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("lacking the columns this program adds") << u"create table t (a); insert into t values (1);"_s;
        QTest::newRow("holding everything this program adds")
            << u"create table t (a, B, c); create table n (a); insert into t values (1, 'x', 2);"_s;
        QTest::newRow("without a table this program knows") << u"create table u (a);"_s;
    }
    void newerFileIsNeverChanged()
    {
        QFETCH(QString, content);
        dbfixture::exec(path, content + u"pragma user_version = 4;"_s);
        const QByteArray before = digestOf(path);
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        const SchemaUpgrade::Result r = layout().run(&c, kNow);
        QCOMPARE(r.outcome, SchemaUpgrade::Outcome::Newer);
        QVERIFY2(r.error.contains(u"Plik f.db pochodzi z nowszej wersji programu"_s), qPrintable(r.error));
        QCOMPARE(SchemaUpgrade::versionOf(&c), 4);
        c.close();
        QCOMPARE(digestOf(path), before);
        QCOMPARE(QDir(dir.path()).entryList({u"f.db.bak-*"_s}), QStringList());
    }

    // Every upgrade that starts, failed or not, leaves a copy; only the newest three copies of
    // the file stay. Other files of similar names are not the upgrade's to remove.
    void newestThreeBackupsAreKept()
    {
        dbfixture::exec(path, u"create table t (a); insert into t values (1);"_s);
        const QStringList others{u"f.db.bak-stara"_s, u"f.db.bak-20200101-000000.txt"_s, u"g.db.bak-20200101-000000"_s};
        for (const QString &name : others + QStringList{u"f.db.bak-20200101-000000"_s, u"f.db.bak-20250101-120000"_s}) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        data::Connection c(u"c"_s);
        c.setDatabase(path);
        c.open();
        const SchemaUpgrade failing = layout(u"insert into nowhere values (1)"_s);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(failing.run(&c, kNow.addSecs(i)).outcome, SchemaUpgrade::Outcome::Failed);
        const QDir folder(dir.path());
        QCOMPARE(folder.entryList({u"f.db.bak-2*"_s}, QDir::Files, QDir::Name),
                 (QStringList{u"f.db.bak-20200101-000000.txt"_s, u"f.db.bak-20260315-093000"_s,
                              u"f.db.bak-20260315-093001"_s, u"f.db.bak-20260315-093002"_s}));
        QCOMPARE(layout().run(&c, kNow.addSecs(60)).outcome, SchemaUpgrade::Outcome::Upgraded);
        c.close();
        QCOMPARE(folder.entryList({u"f.db.bak-2*"_s}, QDir::Files, QDir::Name),
                 (QStringList{u"f.db.bak-20200101-000000.txt"_s, u"f.db.bak-20260315-093001"_s,
                              u"f.db.bak-20260315-093002"_s, u"f.db.bak-20260315-093100"_s}));
        for (const QString &name : others)
            QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    }

private:
    QTemporaryDir dir;
    QString path;
};

QTEST_GUILESS_MAIN(TestSchemaUpgrade)
#include "tst_schemaupgrade.moc"
