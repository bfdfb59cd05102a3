// The data module `fdb`: names, tables, and the opening sequence over real files.
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/error.h"

#include "dbfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks how data::DataModule wires datasets to connections, tables and data sources, then runs
// its opening sequence on files laid out for the test. The wiring tests need no database files,
// since they only look at the constructed objects. The sequence tests call connectCatalogue(),
// connectOthers() and openDatasets() in that order, and the order of datasets() decides what is
// open after a failure. This script is a raw string, so the backslash in 'Umowy\' reaches SQLite
// unchanged.
const QString Catalogue = uR"(
create table dokumenty (nazwa text, patch text);
insert into dokumenty values ('umowa.doc', 'Umowy\');
create table pracownicy (id integer, NAZWISKOIMIE text);
create table spoznienia (idprac integer, data text);
create table l4 (id integer, od text, do text);
create table urlopy (idprac integer, od text, do text);
create table akta (id integer, NAZWISKOIMIE text);
create table zatrudnienie (id integer, firma text);
create table kontrahenci (NAZWA text, NIP text);
)"_s;

} // namespace

// The directory is held by pointer so that init() and cleanup(), which Qt Test runs around each
// test function and data row, can replace it. No files carry over from one test to the next.
class tst_DataModule : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Opening creates the file when it is missing, so one call both makes the database and fills
    // it.
    void lay(const QString &file, const QString &sql) { dbfixture::exec(m_dir->filePath(file), sql); }
    // The four installed files (and rolnik.db) with their tables.
    void layFiles()
    {
        lay(u"remvid.db"_s, Catalogue);
        // Has the same tables as remvid.db, so the catalogue connection can be moved from one to
        // the other.
        lay(u"rolnik.db"_s, Catalogue);
        lay(u"ulvex.db"_s, u"create table id (id integer); insert into id values (5);"_s);
        lay(u"deklaracje.db"_s, u"create table dokumenty (nazwa text, patch text);"_s);
        lay(u"auta.db"_s,
            u"create table auta (id integer, NRREJ text); create table ac (id integer);"
            u"create table oc (id integer); create table nw (id integer); create table wineta (id integer);"_s);
    }

private slots:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup() { m_dir.reset(); }

    void datasets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("cached");
        QTest::addColumn<QString>("source");
        // The values must be streamed in the order of the addColumn() calls above. The dataset
        // name doubles as the row's tag, so a failure names the dataset.
        auto row = [](const char *n, const char *c, const char *t, bool cached, const char *s) {
            QTest::newRow(n) << QString::fromLatin1(n) << QString::fromLatin1(c) << QString::fromLatin1(t)
                             << cached << QString::fromLatin1(s);
        };
        row("addok", "adConnection1", "dokumenty", false, "Datadok");
        // The table name dokumenty also appears under adConnection1, so only the connection tells
        // addekl and addok apart.
        row("addekl", "aDConnection3", "dokumenty", false, "Datadekl");
        row("adprac", "adConnection1", "pracownicy", false, "Dataprac");
        row("adid", "adConnection2", "id", false, "");
        // The five tables of auta.db are the ones with cached updates; the other datasets in this
        // list have them off.
        row("adauta", "aDConnection4", "auta", true, "Dataauta");
        row("adac", "aDConnection4", "ac", true, "Dataac");
        row("adoc", "aDConnection4", "oc", true, "Dataoc");
        row("adnw", "aDConnection4", "nw", true, "Datanw");
        row("adwin", "aDConnection4", "wineta", true, "Datawin");
        row("adspoz", "adConnection1", "spoznienia", false, "Dataspoz");
        row("adl4", "adConnection1", "l4", false, "Datal4");
        row("adurlopy", "adConnection1", "urlopy", false, "Dataurlopy");
        row("adakta", "adConnection1", "akta", false, "Datakta");
        row("adzatr", "adConnection1", "zatrudnienie", false, "Datazatr");
        row("adkontr", "adConnection1", "kontrahenci", false, "DataKONTR");
    }
    void datasets()
    {
        QFETCH(QString, name);
        QFETCH(QString, connection);
        QFETCH(QString, table);
        QFETCH(bool, cached);
        QFETCH(QString, source);
        data::DataModule fdb(m_dir->path());
        QCOMPARE(fdb.objectName(), u"fdb"_s);
        // Looks the dataset up by object name among the module's children, so both the name and
        // the parent must be right.
        auto *ds = fdb.findChild<data::Dataset *>(name);
        QVERIFY(ds);
        QVERIFY(fdb.datasets().contains(ds));
        QCOMPARE(ds->connection()->objectName(), connection);
        QCOMPARE(ds->tableName(), table);
        QCOMPARE(ds->cachedUpdates(), cached);
        QVERIFY(!ds->isOpen());
        const auto sources = fdb.findChildren<data::DataSource *>();
        // The rows above name 15 datasets against 14 sources, so at least one dataset has to do
        // without a source.
        QCOMPARE(sources.size(), 14);
        // Searches by the dataset pointer rather than by name, so a source attached to the wrong
        // dataset is noticed. When nothing matches, the comparison below gets a null QString.
        const auto it =
            std::find_if(sources.begin(), sources.end(), [&](auto *s) { return s->dataset() == ds; });
        QCOMPARE(it == sources.end() ? QString() : (*it)->objectName(), source);
    }

    void membersCarryTheirNames()
    {
        data::DataModule fdb(m_dir->path());
        QCOMPARE(fdb.adConnection1->objectName(), u"adConnection1"_s);
        QCOMPARE(fdb.adConnection2->objectName(), u"adConnection2"_s);
        QCOMPARE(fdb.aDConnection3->objectName(), u"aDConnection3"_s);
        QCOMPARE(fdb.aDConnection4->objectName(), u"aDConnection4"_s);
        QCOMPARE(fdb.addok->objectName(), u"addok"_s);
        QCOMPARE(fdb.adkontr->objectName(), u"adkontr"_s);
        QCOMPARE(fdb.DataKONTR->objectName(), u"DataKONTR"_s);
        QCOMPARE(fdb.DataKONTR->dataset(), fdb.adkontr);
        QCOMPARE(fdb.Datawin->dataset(), fdb.adwin);
        QStringList order;
        for (auto *d : fdb.datasets())
            order << d->objectName();
        // This order matters beyond the names: openDatasets() is expected to follow it, and the
        // missing file test relies on which datasets come before adid.
        QCOMPARE(order, (QStringList{u"addok"_s, u"addekl"_s, u"adprac"_s, u"adid"_s, u"adauta"_s, u"adac"_s,
                                     u"adoc"_s, u"adnw"_s, u"adwin"_s, u"adspoz"_s, u"adl4"_s, u"adurlopy"_s,
                                     u"adakta"_s, u"adzatr"_s, u"adkontr"_s}));
    }

    void openingSequenceOpensEverything()
    {
        layFiles();
        data::DataModule fdb(m_dir->path());
        fdb.connectCatalogue(u"remvid.db"_s);
        QCOMPARE(fdb.adConnection1->params(),
                 (QStringList{u"DriverID=sqlite"_s, u"Database="_s + m_dir->path() + u"/remvid.db"_s}));
        fdb.connectOthers();
        QCOMPARE(fdb.adConnection2->databasePath(), m_dir->filePath(u"ulvex.db"_s));
        QCOMPARE(fdb.aDConnection3->databasePath(), m_dir->filePath(u"deklaracje.db"_s));
        QCOMPARE(fdb.aDConnection4->databasePath(), m_dir->filePath(u"auta.db"_s));
        fdb.openDatasets();
        for (auto *d : fdb.datasets())
            QVERIFY2(d->isOpen(), qPrintable(d->objectName()));
        // The catalogue script inserts one row into dokumenty, while the table of the same name in
        // deklaracje.db is empty, so a count of 1 also shows that the right file was read.
        QCOMPARE(fdb.addok->recordCount(), 1);
        QCOMPARE(fdb.Datadok->rowCount(), 1);

        // the "Ulvex KV" step: new parameters close the catalogue connection and its datasets
        fdb.connectTo(fdb.adConnection1, u"rolnik.db"_s);
        QVERIFY(fdb.adConnection1->isOpen());
        QCOMPARE(fdb.adConnection1->databasePath(), m_dir->filePath(u"rolnik.db"_s));
        QVERIFY(!fdb.addok->isOpen());
        QVERIFY(!fdb.adkontr->isOpen());
        QVERIFY(fdb.adid->isOpen());
    }

    void aMissingFileStopsTheSequenceAtItsDataset()
    {
        layFiles();
        QVERIFY(QFile::remove(m_dir->filePath(u"ulvex.db"_s)));
        data::DataModule fdb(m_dir->path());
        fdb.connectCatalogue(u"remvid.db"_s);
        // Doesn't fail here, because opening a connection creates a missing file. The error
        // appears only when a dataset looks for its table.
        fdb.connectOthers();
        QVERIFY(QFile::exists(m_dir->filePath(u"ulvex.db"_s))); // created empty
        try {
            fdb.openDatasets();
            // QFAIL records the failure and returns from the function; it raises nothing that the
            // catch below could take for the expected error.
            QFAIL("no error");
        } catch (const data::Error &e) {
            QCOMPARE(e.message(), u"no such table: id"_s);
        }
        const auto all = fdb.datasets();
        // adid has index 3, so indexes 0 to 2 are open and 3 to 14 are closed. The datasets opened
        // before the error are not closed again.
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(all[i]->isOpen(), i < 3); // addok, addekl, adprac
    }
};

// The class is defined in a .cpp file, so its moc output has to be included after it; the runner
// needs no GUI application.
QTEST_GUILESS_MAIN(tst_DataModule)
#include "tst_datamodule.moc"
