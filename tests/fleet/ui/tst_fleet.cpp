/*
 * Drives the vehicle register through simulated clicks and keystrokes and compares what its
 * windows show with what SQL reads back from the database file. Each test fills a folder of its
 * own by SQL, starts the application over it, and steers the modal dialogs through callbacks. The
 * clock stands still at a set time and messages go to a shared recorder, both arranged before a
 * test and undone after it. Where a test checks the written file, it first lets the running
 * application go out of scope. The same executable also serves as a child process that is killed
 * halfway through an upgrade.
 */
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/schemaupgrade.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "fleet/model/fleet.h"
#include "fleet/model/fleetlog.h"
#include "fleet/ui/rowdialog.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;
using fleet::VehicleDialog;
using testsupport::AppFolder;
using testsupport::typeText;
using testsupport::cellText;
using testsupport::clickTab;
using testsupport::fillNextRowDialog;

namespace
{

const QString kAuta = u"auta.db"_s;
// The day the tests live on.
const QDate kToday(2026, 3, 15);
// The copy made before an upgrade is named after this moment: 2026-03-15 09:30:00 gives
// auta.db.bak-20260315-093000. A change here has to be carried into the file names that the tests
// spell out.
const QDateTime kNow(kToday, QTime(9, 30, 0));

// auta.db as installations had it before vehicles had keys: the register and the four
// insurance tables, two vehicles sharing their id, a row in each insurance table.
void writeEarlierLayout(const AppFolder &folder)
{
    // The file must go first, because "create table auta" fails in a database that has the table
    // already.
    QFile::remove(folder.file(kAuta));
    folder.exec(
        kAuta,
        u"create table auta (id INTEGER, NRREJ TEXT, NRREJWEW TEXT, MARKA TEXT, TYP TEXT, "
        "PRZEZNACZENIE TEXT, NRSIL TEXT, NRNAD TEXT, NRINW TEXT, NRDOW TEXT, NRKARTY TEXT, ROKPR TEXT, "
        "DATAREJ TEXT, KOLOR TEXT, DOPMASA TEXT, MASAWL TEXT, LADOWNOSC TEXT, UDZWIG TEXT, "
        "RODZAJOPP TEXT, RODZOPT TEXT, POJEMNOSC TEXT, LICZPAS TEXT, RODZPAL TEXT, SPALANIE TEXT, "
        "UWAGI TEXT, PRZEBIEG INTEGER);"
        "create table oc (WAZNADO TEXT, UBEZPIECZYCIEL TEXT, NRPOLISY TEXT, WART NUMERIC);"
        "create table ac (WAZNA TEXT, UBEZP TEXT, NR TEXT, WART NUMERIC);"
        "create table nw (WAZNA TEXT, UBEZP TEXT, NRPOLISY TEXT, WARTOSC NUMERIC);"
        "create table wineta (WAZNA TEXT, UBEZP TEXT, NRPOLISY TEXT, WARTOSC NUMERIC);"
        "insert into auta (id, NRREJ, MARKA, UWAGI, PRZEBIEG) values (7, 'WE 100', 'MAN', 'Łódź', 1500);"
        "insert into auta (id, NRREJ, MARKA, UWAGI, PRZEBIEG) values (7, 'WE 200', 'Scania', NULL, 2500);"
        "insert into auta (id, NRREJ, MARKA) values (8, 'WE 300', 'Volvo');"
        "insert into oc values ('2026-04-01', 'PZU SA', 'OC/1', 1200.5);"
        "insert into ac values ('2026-05-01', 'Warta', 'AC/1', 900);"
        "insert into nw values ('2026-06-01', 'NW SA', 'NW/1', 100);"
        "insert into wineta values ('2026-07-01', 'Winieta CZ', 'W/1', 50);"_s);
}

// Everything a file holds, for comparisons: every row of every table, in rowid order.
QStringList contents(const AppFolder &folder)
{
    // The columns are named one by one, so the same query gives the same text before and after the
    // upgrade adds its own columns. quote() is needed because a single NULL would turn the whole
    // concatenation into NULL; the second vehicle reads 7|'WE 200'|'Scania'|NULL|2500.
    QStringList all =
        folder.query(kAuta, u"select quote(id) || '|' || quote(NRREJ) || '|' || quote(MARKA) || "
                            "'|' || quote(UWAGI) || '|' || quote(PRZEBIEG) from auta order by rowid"_s);
    // The insurance tables name their columns differently, so oc and ac need a query each, while
    // nw and wineta share one. The rows of writeEarlierLayout hold no NULL in these tables, so
    // plain concatenation is enough.
    all << folder.query(kAuta, u"select WAZNADO || UBEZPIECZYCIEL || NRPOLISY || WART from oc"_s)
        << folder.query(kAuta, u"select WAZNA || UBEZP || NR || WART from ac"_s);
    for (const QString &table : {u"nw"_s, u"wineta"_s})
        all << folder.query(kAuta, u"select WAZNA || UBEZP || NRPOLISY || WARTOSC from %1"_s.arg(table));
    return all;
}

QStringList columnsOf(const AppFolder &folder, const QString &table)
{
    // Gives the column names in the order of the table's definition, which the comparison of the
    // whole przeglady table relies on. A table that does not exist gives an empty list rather than
    // an error.
    return folder.query(kAuta, u"select name from pragma_table_info('%1')"_s.arg(table));
}

QByteArray digestOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty array, which cannot equal a real digest, since
    // SHA-256 yields 32 bytes.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString iso(int daysFromToday)
{
    // Writes the date as the database stores it, counted from the fixed day: iso(-5) is 2026-03-10
    // and iso(5) is 2026-03-20. Because the clock is fixed too, the distance to a deadline is the
    // same whenever the tests run.
    return kToday.addDays(daysFromToday).toString(Qt::ISODate);
}

// The folder's auta.db (of the current layout) with the vehicles A ("WA 1") and B ("WB 2"),
// keys "ka" and "kb", and no other rows.
void prepareFleet(const AppFolder &folder)
{
    folder.exec(u"ulvex.db"_s, u"delete from id; insert into id (id) values (5)"_s);
    // Both vehicles carry the id 1, so KLUCZ alone tells them apart, and child rows belong to a
    // vehicle through KLUCZAUTA. The order of the inserts matters as well: the tests open A as
    // grid row 0 and B as row 1. The statement names tables that the earlier layout lacks, so it
    // cannot be run after writeEarlierLayout.
    folder.exec(kAuta,
                u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta; "
                "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WA 1', 'MAN', 'ka');"
                "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WB 2', 'Volvo', 'kb');"_s);
}

// The application running over a folder; destroying it ends the run.
struct Running : testsupport::RunningApp {
    using RunningApp::RunningApp;
    // Finds the column by its title, so tests do not depend on its position. The index is wanted
    // for hidden columns too, as the tests of unchanged files ask the grid whether it hides this
    // one.
    int nearestColumn() const { return fdb()->Dataauta->columnIndex(u"Najbliższy termin"_s); }
};

QToolButton *smallButton(VehicleDialog *d, const QString &name)
{
    // The buttons beside a grid are named after it with Add, Edit or Delete at the end, such as
    // "GridOCAdd". A misspelt name gives a null pointer, which the callers use without a check.
    return d->findChild<QToolButton *>(name);
}

int rowsOf(components::DBGrid *grid)
{
    // Counts the rows of the model, which include changes not yet written: a policy just added in
    // the dialog counts before "Ok" is clicked, and a deleted one is gone at once.
    return grid->model()->rowCount();
}

} // namespace

// Qt Test runs each private slot as a test, with init and cleanup around it. A slot ending in
// _data fills a table, and the slot of the same name then runs once per row and reads its values
// with QFETCH. Since init and cleanup surround each such run, no row sees the messages or the
// clock of the row before.
class TestFleet : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Recorder and clock must be in place before a test starts the application, because
        // messages can appear during the start and the deadlines and the copy's name depend on the
        // time.
        recorder.start();
        platform::setNow(kNow);
    }
    void cleanup()
    {
        // Qt Test calls cleanup after a failed test too, so a clock moved on inside a test, as the
        // upgrade test does by a minute, does not carry over.
        platform::setNow({});
        recorder.finish();
    }

    // A file of the earlier layout is upgraded at start: a copy of it first, then the new
    // columns and table, every row kept, each vehicle with a key of its own, the layout number
    // recorded. A second start finds nothing to do.
    void earlierLayoutIsUpgradedWithoutLoss()
    {
        AppFolder folder;
        writeEarlierLayout(folder);
        // Both are taken before the application touches the file, and they prove different things.
        // The contents show that the rows survive the upgrade; the digest shows that the copy
        // equals the earlier file byte for byte, which auta.db itself no longer can once it has
        // new columns.
        const QStringList before = contents(folder);
        const QByteArray digest = digestOf(folder.file(kAuta));
        {
            // The inner block ends the run before the file is examined from outside, so the checks
            // below see what was left on disk and not what the application still held in memory.
            Running run(folder);
            QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
            QCOMPARE(run.fdb()->adauta->recordCount(), 3);
        }
        const QString backup = folder.file(u"auta.db.bak-20260315-093000"_s);
        QVERIFY(QFile::exists(backup));
        QCOMPARE(digestOf(backup), digest);
        QCOMPARE(contents(folder), before);
        QCOMPARE(folder.query(kAuta, u"pragma user_version"_s), QStringList{QString::number(fleet::Fleet::LayoutVersion)});
        QCOMPARE(folder.query(kAuta, u"select name from sqlite_schema where name in ('tankowania', 'serwisy', "
                                     "'kolizje') order by name"_s),
                 (QStringList{u"kolizje"_s, u"serwisy"_s, u"tankowania"_s}));
        const QStringList keys = folder.query(kAuta, u"select KLUCZ from auta"_s);
        QCOMPARE(keys.size(), 3);
        // A set drops duplicates, so three entries mean three different keys, including those of
        // the two vehicles that share the id 7.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), 3);
        for (const QString &k : keys)
            QVERIFY2(QRegularExpression(u"^[0-9a-f]{32}$"_s).match(k).hasMatch(), qPrintable(k));
        for (const QString &c : {u"PRZEBIEGWF"_s, u"LICZNIK"_s, u"PALIWO"_s, u"COILEKM"_s, u"DATAPREJ"_s})
            QVERIFY2(columnsOf(folder, u"auta"_s).contains(c), qPrintable(c));
        for (const QString &t : {u"oc"_s, u"ac"_s, u"nw"_s, u"wineta"_s}) {
            QVERIFY2(columnsOf(folder, t).contains(u"KLUCZAUTA"_s), qPrintable(t));
            // The earlier tables do not say which vehicle a policy belongs to, so the upgrade
            // leaves the new column NULL instead of picking one. quote() makes that visible as the
            // text NULL, and the single entry also shows that the table still has its one row.
            QCOMPARE(folder.query(kAuta, u"select quote(KLUCZAUTA) from %1"_s.arg(t)),
                     QStringList{u"NULL"_s});
        }
        QCOMPARE(columnsOf(folder, u"przeglady"_s),
                 (QStringList{u"KLUCZAUTA"_s, u"RODZAJ"_s, u"DATAWYK"_s, u"WAZNADO"_s, u"UWAGI"_s}));

        // the next start: up to date, no second copy, keys as they were
        platform::setNow(kNow.addSecs(60));
        {
            Running run(folder);
        }
        // The clock was moved by 60 seconds before the second start, so another copy would be
        // named 093100 and could not hide behind the first one, which ends in 093000.
        QVERIFY(!QFile::exists(folder.file(u"auta.db.bak-20260315-093100"_s)));
        QCOMPARE(folder.query(kAuta, u"select KLUCZ from auta"_s), keys);
        QVERIFY(recorder->messages.isEmpty());
    }

    // The process ends in the middle of the upgrade: the file is wholly the earlier one.
    void interruptedUpgradeLeavesTheOldFile()
    {
        AppFolder folder;
        writeEarlierLayout(folder);
        const QStringList before = contents(folder);
        QProcess child;
        // The child is this same executable; main recognises the option followed by a file name
        // and runs the upgrade instead of the tests. A separate process is needed because the test
        // has to end it abruptly while a transaction is open.
        child.start(QCoreApplication::applicationFilePath(), {u"--upgrade-and-stop"_s, folder.file(kAuta)});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // The output may arrive in pieces, so it is collected until the whole word is there. The
        // loop also ends when nothing comes for 30 seconds or the child exits, and the check below
        // then fails and prints what was received.
        while (!said.contains("middle") && child.waitForReadyRead(30000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.contains("middle"), said.constData());
        // the upgrade has written part of its changes, uncommitted
        QVERIFY(QFile::exists(folder.file(u"auta.db-journal"_s)));
        // Killing the process gives it no chance to commit or roll back, so the journal stays
        // beside the database. Waiting for its end matters, because the child's locks on the file
        // last as long as the process does.
        child.kill();
        QVERIFY(child.waitForFinished());

        // This query is the first to open the file after the kill, and SQLite uses the leftover
        // journal to restore the earlier state on such an opening. The version is 0 again, the
        // default of a file on which it was never set.
        QCOMPARE(folder.query(kAuta, u"pragma user_version"_s), QStringList{u"0"_s});
        QVERIFY(!columnsOf(folder, u"auta"_s).contains(u"KLUCZ"_s));
        QVERIFY(!columnsOf(folder, u"oc"_s).contains(u"KLUCZAUTA"_s));
        QCOMPARE(folder.query(kAuta, u"select count(*) from sqlite_master where name = 'przeglady'"_s),
                 QStringList{u"0"_s});
        QCOMPARE(contents(folder), before);

        // and the next start upgrades it whole
        {
            Running run(folder);
        }
        // After the rollback the file is an ordinary one of the earlier layout, so a normal start
        // can upgrade it. Version and rows together show that the broken attempt left nothing
        // behind that stands in the way.
        QCOMPARE(folder.query(kAuta, u"pragma user_version"_s), QStringList{QString::number(fleet::Fleet::LayoutVersion)});
        QCOMPARE(contents(folder), before);
    }

    // A file marked read-only is left alone: no copy, no change, the fleet's pages and column
    // hidden and the user told why; the register still opens its vehicles.
    void readOnlyFileIsLeftAlone()
    {
        AppFolder folder;
        writeEarlierLayout(folder);
        const QString path = folder.file(kAuta);
        const QByteArray digest = digestOf(path);
        // The permission is set after the file is filled and its digest taken, and before the
        // application starts, so the run meets a complete file that it cannot write to.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        {
            Running run(folder);
            QCOMPARE(recorder->messages.size(), 1);
            QVERIFY2(recorder->messages[0].contains(u"tylko do odczytu"_s),
                     qPrintable(recorder->messages[0]));
            QVERIFY(run.grid()->isColumnHidden(run.nearestColumn()));
            QVERIFY(!run.page()->DeadlinesBar->isVisible());
            // neither the vehicle's folder nor printing, which read what the file lacks
            QVERIFY(run.page()->AdvGlowButton40->isVisible());
            QVERIFY(!run.page()->AdvGlowButton43->isVisible());
            QVERIFY(!run.page()->AdvGlowButton44->isVisible());
            // The callback receives the open dialog and has to close it itself. The callbacks here
            // end by clicking AdvGlowButton26, which drops the changes, or AdvGlowButton25, which
            // writes them.
            run.editVehicle(1, [](VehicleDialog *d) {
                // The loop goes through the pages by number, so it checks both directions: the
                // three named pages must show their tabs and the others must hide them. A page
                // added to the dialog later is expected to be hidden here unless it is put into
                // the condition.
                for (int page = 0; page < VehicleDialog::PageCount; ++page)
                    QCOMPARE(d->pager->isTabVisible(page), page == VehicleDialog::PageOgolne ||
                                                               page == VehicleDialog::PageDaneTechniczne ||
                                                               page == VehicleDialog::PageUwagi);
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"NRREJ"_s))->text(), u"WE 200"_s);
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(digestOf(path), digest);
        // The pattern matches the name of a copy made at whatever time, so an empty list shows
        // that no copy was made at all.
        QCOMPARE(QDir(folder.path()).entryList({u"auta.db.bak-*"_s}), QStringList());
    }

    // A file of a later layout (written by a newer program) is never changed, whatever it
    // lacks: the user is told where it comes from, the register lists its vehicles, and the
    // fleet's pages, column and buttons stay hidden.
    void newerLayoutIsNeverChanged()
    {
        AppFolder folder;
        writeEarlierLayout(folder);
        // The file keeps the tables of the earlier layout and gets a number one above the current
        // one. It thus lacks just what an upgrade would add, and the number alone has to stop the
        // application from adding it.
        folder.exec(kAuta, u"pragma user_version = %1"_s.arg(fleet::Fleet::LayoutVersion + 1));
        const QString path = folder.file(kAuta);
        const QByteArray digest = digestOf(path);
        {
            Running run(folder);
            QCOMPARE(recorder->messages.size(), 1);
            QVERIFY2(recorder->messages[0].contains(u"pochodzi z nowszej wersji programu"_s),
                     qPrintable(recorder->messages[0]));
            QCOMPARE(run.fdb()->adauta->recordCount(), 3);
            QVERIFY(run.grid()->isColumnHidden(run.nearestColumn()));
            QVERIFY(!run.page()->AdvGlowButton43->isVisible());
            QVERIFY(!run.page()->AdvGlowButton44->isVisible());
            run.editVehicle(0, [](VehicleDialog *d) {
                for (int page = 0; page < VehicleDialog::PageCount; ++page)
                    QCOMPARE(d->pager->isTabVisible(page), page == VehicleDialog::PageOgolne ||
                                                               page == VehicleDialog::PageDaneTechniczne ||
                                                               page == VehicleDialog::PageUwagi);
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
        }
        QCOMPARE(digestOf(path), digest);
        QCOMPARE(folder.query(kAuta, u"pragma user_version"_s), QStringList{QString::number(fleet::Fleet::LayoutVersion + 1)});
        QCOMPARE(QDir(folder.path()).entryList({u"auta.db.bak-*"_s}), QStringList());
    }

    // Each grid of the dialog shows the open vehicle's rows only; rows of no vehicle are listed
    // under "Nieprzypisane" for any vehicle.
    void gridsShowTheOpenVehiclesRows_data()
    {
        // "row" is the vehicle's place in the register's grid, and "tag" is the letter at the end
        // of its policy numbers, so the expected text is built from it: "OC-" and "A" give OC-A.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("tag");
        QTest::newRow("first vehicle") << 0 << u"A"_s;
        QTest::newRow("second vehicle") << 1 << u"B"_s;
    }
    void gridsShowTheOpenVehiclesRows()
    {
        QFETCH(int, row);
        QFETCH(QString, tag);
        AppFolder folder;
        prepareFleet(folder);
        // Both vehicles get a row in each of the five tables. A grid that did not filter by
        // vehicle would therefore show two rows instead of one, and a grid filtered by the wrong
        // key would show the other letter. The arg call with two values fills %1 with the letter
        // and %2 with the key in one pass.
        for (const QString &k : {u"ka"_s, u"kb"_s}) {
            const QString t = k == u"ka"_s ? u"A"_s : u"B"_s;
            folder.exec(
                kAuta,
                u"insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, KLUCZAUTA) values ('2027-01-01', 'U', "
                u"'OC-%1', '%2');"
                "insert into ac (WAZNA, UBEZP, NR, KLUCZAUTA) values ('2027-01-01', 'U', 'AC-%1', '%2');"
                "insert into nw (WAZNA, UBEZP, NRPOLISY, KLUCZAUTA) values ('2027-01-01', 'U', 'NW-%1', "
                "'%2');"
                "insert into wineta (WAZNA, UBEZP, NRPOLISY, KLUCZAUTA) values ('2027-01-01', 'U', 'W-%1', "
                "'%2');"
                "insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values ('Badanie %1', '2027-01-01', '%2');"_s
                    .arg(t, k));
        }
        folder.exec(
            kAuta,
            u"insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY) values ('2025-01-01', 'Stary', 'OC-0');"
            "insert into ac (WAZNA, UBEZP, NR, KLUCZAUTA) values ('2025-01-01', 'Stary', 'AC-0', 'usunięty');"_s);
        Running run(folder);
        run.editVehicle(row, [&](VehicleDialog *d) {
            // The page has to be brought to the front first: isVisible is false for a widget on a
            // tab that is not shown, so the check of the unassigned group would fail without this
            // click.
            clickTab(d, VehicleDialog::PageUbezpieczenia);
            const QList<std::pair<components::DBGrid *, QString>> grids = {{d->GridOC, u"OC-"_s},
                                                                           {d->GridAC, u"AC-"_s},
                                                                           {d->GridNW, u"NW-"_s},
                                                                           {d->GridWineta, u"W-"_s}};
            for (const auto &[grid, prefix] : grids) {
                QCOMPARE(rowsOf(grid), 1);
                QCOMPARE(cellText(grid, 0, u"Nr polisy"_s), prefix + tag);
            }
            // the old OC row, and the AC row of a vehicle no longer in the register
            QVERIFY(d->GroupNieprzypisane->isVisible());
            // The unassigned rows come in the order of the tables, oc before ac, and column 3 of
            // this list holds the policy number. The count does not depend on which vehicle is
            // open, so both data rows expect two.
            QCOMPARE(d->ListNieprzypisane->topLevelItemCount(), 2);
            QCOMPARE(d->ListNieprzypisane->topLevelItem(0)->text(3), u"OC-0"_s);
            QCOMPARE(d->ListNieprzypisane->topLevelItem(1)->text(3), u"AC-0"_s);
            for (int i = 0; i < 3; ++i) {
                QToolButton *b =
                    smallButton(d, u"GridOC"_s + QStringList{u"Add"_s, u"Edit"_s, u"Delete"_s}[i]);
                const QString hint = QStringList{u"Dodaj"_s, u"Edytuj"_s, u"Usuń"_s}[i];
                QCOMPARE(b->toolTip(), hint);
                QCOMPARE(b->accessibleName(), hint + u" \u2013 OC"_s); // which list, for the ear
                QVERIFY(b->isEnabled());
            }
            clickTab(d, VehicleDialog::PageEksploatacja);
            QCOMPARE(rowsOf(d->ListPrzegladyOkresowe), 1);
            QCOMPARE(cellText(d->ListPrzegladyOkresowe, 0, u"Rodzaj"_s), u"Badanie "_s + tag);
            QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
        });
        QVERIFY(recorder->messages.isEmpty());
    }

    // Changes of the child rows belong to the vehicle dialog: "Ok" writes them with the
    // vehicle's own, "Anuluj" drops them with the vehicle's own.
    void childRowsFollowOkAndAnuluj_data()
    {
        // The flag chooses the button clicked at the end of the first dialog. The steps before it
        // are the same for both rows, so a difference in the file comes from that button alone.
        QTest::addColumn<bool>("ok");
        QTest::newRow("Ok") << true;
        QTest::newRow("Anuluj") << false;
    }
    void childRowsFollowOkAndAnuluj()
    {
        QFETCH(bool, ok);
        AppFolder folder;
        prepareFleet(folder);
        // Each table is prepared for a different change: ac has a policy to edit, nw one to
        // delete, wineta one without a vehicle to assign, while oc and przeglady are empty so that
        // a row can be added.
        folder.exec(
            kAuta,
            u"insert into ac (WAZNA, UBEZP, NR, KLUCZAUTA) values ('2026-09-01', 'Warta', 'AC-1', 'ka');"
            "insert into nw (WAZNA, UBEZP, NRPOLISY, KLUCZAUTA) values ('2026-09-01', 'NW SA', 'NW-1', 'ka');"
            "insert into wineta (WAZNA, UBEZP, NRPOLISY) values ('2026-01-01', 'Winieta CZ', 'W-0');"_s);
        // Collects one entry per query, covering what the dialog is about to change. Before the
        // edits it begins with 0 for oc, 'Warta' for ac, 1 for nw and NULL for the vignette's
        // vehicle, and after "Anuluj" the whole list has to come out the same.
        auto snapshot = [&folder] {
            QStringList all;
            for (const QString &sql : {u"select count(*) from oc"_s, u"select group_concat(quote(UBEZP)) from ac"_s,
                                       u"select count(*) from nw"_s, u"select quote(KLUCZAUTA) from wineta"_s,
                                       u"select count(*) from przeglady"_s,
                                       u"select PRZEBIEG from auta where KLUCZ = 'ka'"_s})
                all << folder.query(kAuta, sql);
            return all;
        };
        const QStringList before = snapshot();
        {
            Running run(folder);
            // the page says that a policy waits for a vehicle
            QLabel *note = run.page()->UnassignedNote;
            // QTRY_VERIFY keeps the event loop running until the condition holds or its time is
            // up, so the test does not depend on the note being ready at the moment the start
            // returns.
            QTRY_VERIFY(note->isVisible());
            QVERIFY2(note->text().contains(u"żadnego pojazdu: 1."_s), qPrintable(note->text()));
            run.editVehicle(0, [&](VehicleDialog *d) {
                // "Eksploatacja": the mileage, and a periodic inspection
                clickTab(d, VehicleDialog::PageEksploatacja);
                QWidget *mileage = d->control(u"PRZEBIEG"_s);
                QVERIFY(mileage->isVisible());
                mileage->setFocus();
                typeText(mileage, u"123456"_s);
                bool seen = false;
                // The answer to the row dialog has to be arranged before the click that opens it,
                // as the dialog is modal. "seen" tells afterwards that it really appeared; without
                // it a dead button would go unnoticed here. The date is typed as bare digits, day
                // first: 01042027 ends up in the file as 2027-04-01.
                fillNextRowDialog({{u"RODZAJ"_s, u"Legalizacja tachografu"_s}, {u"WAZNADO"_s, u"01042027"_s}},
                                  &seen);
                QTest::mouseClick(smallButton(d, u"ListPrzegladyOkresoweAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(rowsOf(d->ListPrzegladyOkresowe), 1);

                clickTab(d, VehicleDialog::PageUbezpieczenia);
                // a new OC policy
                seen = false;
                // Typed, shown and stored forms differ. 31122026 is shown as 31.12.2026 and stored
                // as 2026-12-31, and the amount typed with a comma as 1234,5 is stored as the
                // number 1234.5.
                fillNextRowDialog({{u"WAZNADO"_s, u"31122026"_s},
                                   {u"UBEZPIECZYCIEL"_s, u"PZU SA"_s},
                                   {u"NRPOLISY"_s, u"OC/2026"_s},
                                   {u"WART"_s, u"1234,5"_s}},
                                  &seen);
                QTest::mouseClick(smallButton(d, u"GridOCAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(rowsOf(d->GridOC), 1);
                QCOMPARE(cellText(d->GridOC, 0, u"Ważna do"_s), u"31.12.2026"_s);
                // the AC policy edited
                QTest::mouseClick(d->GridAC->viewport(), Qt::LeftButton, {},
                                  d->GridAC->cellRect(0, 0).center());
                // The flag is still true from the dialog before, so it must be cleared, or the
                // check after the next click would pass without a dialog.
                seen = false;
                // One field is filled in and the others stay as they were, which makes this a test
                // of editing the existing row rather than of replacing it.
                fillNextRowDialog({{u"UBEZP"_s, u"Ergo Hestia"_s}}, &seen);
                QTest::mouseClick(smallButton(d, u"GridACEdit"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(cellText(d->GridAC, 0, u"Ubezpieczyciel"_s), u"Ergo Hestia"_s);
                // the NW policy deleted
                QTest::mouseClick(smallButton(d, u"GridNWDelete"_s), Qt::LeftButton);
                QCOMPARE(rowsOf(d->GridNW), 0);
                // the vignette of no vehicle given to this one
                QVERIFY(d->GroupNieprzypisane->isVisible());
                QTest::mouseClick(
                    d->ListNieprzypisane->viewport(), Qt::LeftButton, {},
                    d->ListNieprzypisane->visualItemRect(d->ListNieprzypisane->topLevelItem(0)).center());
                QTest::mouseClick(d->ButtonPrzypisz, Qt::LeftButton);
                // The vignette moves into this vehicle's grid at once, while its KLUCZAUTA in the
                // file is still NULL. It was the one unassigned row, so the group that listed it
                // disappears.
                QCOMPARE(rowsOf(d->GridWineta), 1);
                QVERIFY(!d->GroupNieprzypisane->isVisible());

                QTest::mouseClick(ok ? d->AdvGlowButton25 : d->AdvGlowButton26, Qt::LeftButton);
            });
            QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
            // "Ok" has given the vignette to vehicle A, so no policy waits for a vehicle and the
            // note goes. After "Anuluj" the vignette still belongs to none and the note stays.
            QTRY_COMPARE(note->isVisible(), !ok);

            // opened again, the dialog shows what the file holds
            run.editVehicle(0, [&](VehicleDialog *d) {
                // Reopening reads the rows afresh, so changes that were merely left in memory
                // after "Anuluj" would show up here as a wrong count.
                QCOMPARE(rowsOf(d->GridOC), ok ? 1 : 0);
                QCOMPARE(rowsOf(d->GridNW), ok ? 0 : 1);
                QCOMPARE(rowsOf(d->GridWineta), ok ? 1 : 0);
                QCOMPARE(rowsOf(d->ListPrzegladyOkresowe), ok ? 1 : 0);
                QCOMPARE(cellText(d->GridAC, 0, u"Ubezpieczyciel"_s), ok ? u"Ergo Hestia"_s : u"Warta"_s);
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
        }
        if (!ok) {
            QCOMPARE(snapshot(), before);
            return;
        }
        // typeof() is part of the text because a number and a string can print alike: an amount
        // stored as typed, in text form, would read text: instead of real:.
        QCOMPARE(folder.query(kAuta, u"select WAZNADO || '|' || UBEZPIECZYCIEL || '|' || NRPOLISY || '|' || "
                                     "typeof(WART) || ':' || WART || '|' || KLUCZAUTA from oc"_s),
                 QStringList{u"2026-12-31|PZU SA|OC/2026|real:1234.5|ka"_s});
        QCOMPARE(folder.query(kAuta, u"select UBEZP from ac"_s), QStringList{u"Ergo Hestia"_s});
        QCOMPARE(folder.query(kAuta, u"select count(*) from nw"_s), QStringList{u"0"_s});
        QCOMPARE(folder.query(kAuta, u"select KLUCZAUTA from wineta"_s), QStringList{u"ka"_s});
        QCOMPARE(folder.query(kAuta, u"select RODZAJ || '|' || WAZNADO || '|' || KLUCZAUTA from przeglady"_s),
                 QStringList{u"Legalizacja tachografu|2027-04-01|ka"_s});
        QCOMPARE(folder.query(kAuta, u"select PRZEBIEG from auta where KLUCZ = 'ka'"_s),
                 QStringList{u"123456"_s});
    }

    // A change the file refuses: the error is shown and nothing of the vehicle or its rows is
    // written.
    void failedWriteLeavesNothingHalfWritten()
    {
        AppFolder folder;
        prepareFleet(folder);
        // The trigger refuses one particular policy number and lets the rest pass, so the write
        // fails inside SQLite, at the policy, and the vehicle's own change must be undone with it.
        // The text given to raise(abort, ...) is what the user is expected to read.
        folder.exec(kAuta, u"create trigger refuse before insert on oc when new.NRPOLISY = 'ZŁA' "
                           "begin select raise(abort, 'polisa odrzucona'); end;"_s);
        {
            Running run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                QWidget *nr = d->control(u"NRREJ"_s);
                nr->setFocus();
                typeText(nr, u"X"_s);
                clickTab(d, VehicleDialog::PageUbezpieczenia);
                bool seen = false;
                fillNextRowDialog({{u"NRPOLISY"_s, u"ZŁA"_s}}, &seen);
                QTest::mouseClick(smallButton(d, u"GridOCAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
                // the refusal is told and the dialog stays with everything typed
                QCOMPARE(recorder->messages, QStringList{u"polisa odrzucona"_s});
                QVERIFY(d->isVisible());
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"NRREJ"_s))->text(), u"X"_s);
                QCOMPARE(rowsOf(d->GridOC), 1);
                // A refused "Ok" leaves the dialog open, so it has to be closed with the other
                // button, which drops the typed values and the new policy.
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
            // nothing of it waits for the next vehicle's "Ok"
            QCOMPARE(run.fdb()->adauta->value(0, run.fdb()->adauta->fieldIndex(u"NRREJ"_s)).toString(), u"WA 1"_s);
            QCOMPARE(run.fdb()->adauta->pendingChangeCount(), 0);
            run.editVehicle(1, [&](VehicleDialog *d) {
                QWidget *nr = d->control(u"NRREJ"_s);
                nr->setFocus();
                typeText(nr, u"Y"_s);
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
            // The list still holds just the first refusal, so the second vehicle's "Ok" went
            // through without an error. A policy left over from the first dialog would have set
            // off the trigger again.
            QCOMPARE(recorder->messages, QStringList{u"polisa odrzucona"_s});
        }
        QCOMPARE(folder.query(kAuta, u"select NRREJ from auta order by rowid"_s),
                 (QStringList{u"WA 1"_s, u"YWB 2"_s}));
        QCOMPARE(folder.query(kAuta, u"select count(*) from oc"_s), QStringList{u"0"_s});
    }

    // The nearest deadline of a vehicle, seen on the fixed day: its text and colour in the
    // list, and whether the bar lists it.
    void nearestDeadline_data()
    {
        // "sql" is run on top of the prepared fleet, and "shown" is the full text expected in the
        // list's last column. An empty "colour" means that the cell has no ink of its own.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("colour"); // "red", "amber" or ""
        QTest::addColumn<bool>("inBar");
        // Inserts a policy for vehicle A that ends the given number of days from the fixed day.
        // Together with the "row" helper below, one number gives both sides of a case: oc(14)
        // stores 2026-03-29 and row(14) expects 29.03.2026.
        auto oc = [](int days) {
            return u"insert into oc (WAZNADO, KLUCZAUTA) values ('%1', 'ka');"_s.arg(iso(days));
        };
        auto row = [](int days) { return kToday.addDays(days).toString(u"dd.MM.yyyy"_s); };
        QTest::newRow("nothing dated") << QString() << QString() << QString() << false;
        QTest::newRow("overdue") << oc(-1) << row(-1) + u" \u2013 OC"_s << u"red"_s << true;
        QTest::newRow("today") << oc(0) << row(0) + u" \u2013 OC"_s << u"amber"_s << true;
        // the list marks what the bar lists: the firm's horizon, 14 days unless set otherwise
        QTest::newRow("in 14 days") << oc(14) << row(14) + u" \u2013 OC"_s << u"amber"_s << true;
        // One day beyond the horizon the deadline is still named in the list, but it loses its
        // colour and its place in the bar.
        QTest::newRow("in 15 days") << oc(15) << row(15) + u" \u2013 OC"_s << QString() << false;
        QTest::newRow("in 30 days") << oc(30) << row(30) + u" \u2013 OC"_s << QString() << false;
        QTest::newRow("in 31 days") << oc(31) << row(31) + u" \u2013 OC"_s << QString() << false;
        // Two policies of one kind count as a renewal and the later date decides, so the one that
        // ended 20 days ago is ignored and 01.10.2026, 200 days ahead, is shown.
        QTest::newRow("renewed policy")
            << oc(-20) + oc(200) << row(200) + u" \u2013 OC"_s << QString() << false;
        // A NULL and a text that is no date are both passed over. They neither count as overdue
        // nor hide the valid date of another kind, here NW after 100 days, on 23.06.2026.
        QTest::newRow("missing date")
            << u"insert into oc (WAZNADO, KLUCZAUTA) values (NULL, 'ka');"
               "insert into ac (WAZNA, KLUCZAUTA) values ('nie wiem', 'ka');"
               "insert into nw (WAZNA, KLUCZAUTA) values ('%1', 'ka');"_s.arg(iso(100))
            << row(100) + u" \u2013 NW"_s << QString() << false;
        // Within one kind the latest date counts, but between kinds the earliest wins: the
        // inspection due in 40 days, on 24.04.2026, comes before the policy due in 90.
        QTest::newRow("earliest of the kinds")
            << oc(90) +
                   u"insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values ('Legalizacja tachografu', '%1', 'ka');"_s
                       .arg(iso(40))
            << row(40) + u" \u2013 Legalizacja tachografu"_s << QString() << false;
        // Inspections are renewed by their RODZAJ, as policies are by their table: the later date
        // of the same RODZAJ replaces the one that passed 3 days ago.
        QTest::newRow("inspection renewed")
            << u"insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values ('Badanie techniczne', '%1', "
               u"'ka');"
               "insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values ('Badanie techniczne', '%2', 'ka');"_s
                   .arg(iso(-3), iso(362))
            << row(362) + u" \u2013 Badanie techniczne"_s << QString() << false;
        // Vignettes are told apart by UBEZP, so a valid one for one country does not cover an
        // expired one for another. A name without the word is shown in brackets after it, as
        // Winieta (Czechy).
        QTest::newRow("vignettes of two countries")
            << u"insert into wineta (WAZNA, UBEZP, KLUCZAUTA) values ('%1', 'Czechy', 'ka');"
               "insert into wineta (WAZNA, UBEZP, KLUCZAUTA) values ('%2', 'Winieta Słowacja', 'ka');"_s
                   .arg(iso(-5), iso(100))
            << row(-5) + u" \u2013 Winieta (Czechy)"_s << u"red"_s << true;
        // With the same UBEZP the second vignette is a renewal of the first, and the date 100 days
        // ahead counts. The name already begins with Winieta, so it is shown as it stands.
        QTest::newRow("vignette renewed")
            << u"insert into wineta (WAZNA, UBEZP, KLUCZAUTA) values ('%1', 'Winieta Słowacja', 'ka');"
               "insert into wineta (WAZNA, UBEZP, KLUCZAUTA) values ('%2', 'Winieta Słowacja', 'ka');"_s
                   .arg(iso(-5), iso(100))
            << row(100) + u" \u2013 Winieta Słowacja"_s << QString() << false;
        QTest::newRow("row of another vehicle")
            << u"insert into oc (WAZNADO, KLUCZAUTA) values ('%1', 'kb');"_s.arg(iso(-5)) << QString()
            << QString() << false;
    }
    void nearestDeadline()
    {
        QFETCH(QString, sql);
        QFETCH(QString, shown);
        QFETCH(QString, colour);
        QFETCH(bool, inBar);
        AppFolder folder;
        prepareFleet(folder);
        // Vehicle B is removed, so grid row 0 is certainly A and the bar can hold one entry at
        // most. It also leaves the case with a 'kb' policy pointing to a vehicle that is not in
        // the register.
        folder.exec(kAuta, u"delete from auta where KLUCZ = 'kb';"_s + sql);
        Running run(folder);
        QVERIFY(!run.grid()->isColumnHidden(run.nearestColumn()));
        QCOMPARE(run.grid()->visibleTitles().last(), u"Najbliższy termin"_s);
        QCOMPARE(run.grid()->visibleTitles().size(), 8);
        const QModelIndex cell = run.grid()->model()->index(0, run.nearestColumn());
        QCOMPARE(cell.data().toString(), shown);
        const QColor ink = cell.data(Qt::ForegroundRole).value<QColor>();
        // The colour is sorted coarsely instead of compared with an exact shade: no colour set
        // gives an empty text, much red with little green counts as red, and whatever else is set
        // counts as amber. A slight change of shade does not break the test.
        const QString seen = !ink.isValid()                        ? QString()
                             : ink.red() > 150 && ink.green() < 80 ? u"red"_s
                                                                   : u"amber"_s;
        QCOMPARE(seen, colour);
        QCOMPARE(run.page()->DeadlinesBar->isVisible(), inBar);
        QCOMPARE(run.page()->DeadlinesList->topLevelItemCount(), inBar ? 1 : 0);
        QVERIFY(recorder->messages.isEmpty());
    }

    // The bar lists what is overdue or due within 14 days; a click on one (or Enter) opens its
    // vehicle on the page of the obligation. Closed, it stays closed for the run.
    void barOpensTheVehicleOnThePage()
    {
        AppFolder folder;
        prepareFleet(folder);
        // Two of the three deadlines fall within the horizon: A's policy, 2 days late, and B's
        // technical inspection, 5 days ahead. The third, 60 days ahead, is there to be left out.
        folder.exec(
            kAuta,
            u"insert into oc (WAZNADO, NRPOLISY, KLUCZAUTA) values ('%1', 'OC-A', 'ka');"
            "insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values ('Badanie techniczne', '%2', 'kb');"
            "insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values ('Legalizacja tachografu', '%3', 'kb');"_s
                .arg(iso(-2), iso(5), iso(60)));
        Running run(folder);
        fleet::VehiclesPage *page = run.page();
        QVERIFY(page->DeadlinesBar->isVisible());
        QVERIFY(page->DeadlinesBar->geometry().bottom() < run.grid()->geometry().top());
        QVERIFY2(page->DeadlinesTitle->text().contains(u": 2"_s), qPrintable(page->DeadlinesTitle->text()));
        QTreeWidget *list = page->DeadlinesList;
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), u"WA 1"_s);
        QCOMPARE(list->topLevelItem(0)->text(1), u"OC"_s);
        QCOMPARE(list->topLevelItem(0)->text(2), kToday.addDays(-2).toString(u"dd.MM.yyyy"_s));
        QCOMPARE(list->topLevelItem(0)->text(3), u"po terminie 2 dni"_s);
        QCOMPARE(list->topLevelItem(1)->text(0), u"WB 2"_s);
        QCOMPARE(list->topLevelItem(1)->text(3), u"5 dni"_s);
        // every text and title shows whole in its column
        for (int c = 0; c < list->columnCount(); ++c) {
            // The width needed is the longer of the column's title and its texts, measured in the
            // list's own font. The section must be strictly wider than that, because an item is
            // drawn with some margin around its text.
            int widest = list->fontMetrics().horizontalAdvance(list->headerItem()->text(c));
            for (int r = 0; r < list->topLevelItemCount(); ++r)
                widest = qMax(widest, list->fontMetrics().horizontalAdvance(list->topLevelItem(r)->text(c)));
            QVERIFY2(list->header()->sectionSize(c) > widest, qPrintable(list->headerItem()->text(c)));
        }

        // The order matters: the mouse click on item 1 comes first and leaves it current, so that
        // a single Up in the next round reaches item 0. The expected page follows the obligation,
        // an inspection on one page and a policy on the other.
        const QList<std::tuple<int, QString, int>> clicks = {
            {1, u"WB 2"_s, VehicleDialog::PageEksploatacja},
            {0, u"WA 1"_s, VehicleDialog::PageUbezpieczenia}};
        for (const auto &[item, nrrej, pageIndex] : clicks) {
            bool seen = false;
            // The lambda takes copies of its own, since in C++17 a name from a structured binding
            // cannot be captured by a plain capture.
            testsupport::onNextModal([&, nrrej = nrrej, pageIndex = pageIndex](QWidget *w) {
                seen = true;
                auto *d = qobject_cast<VehicleDialog *>(w);
                QCOMPARE(d->pager->currentIndex(), pageIndex);
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"NRREJ"_s))->text(), nrrej);
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
            if (item == 1) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualItemRect(list->topLevelItem(item)).center());
            } else {
                // from the keyboard: up to the first deadline, then Enter
                list->setFocus();
                QTest::keyClick(list, Qt::Key_Up);
                QTest::keyClick(list, Qt::Key_Return);
            }
            // Waiting with the event loop running covers both ways of opening, whether the dialog
            // comes up during the click or key press or shortly after it.
            QTRY_VERIFY(seen);
            QVERIFY(!run.dauta()->isVisible());
        }

        QTest::mouseClick(page->DeadlinesClose, Qt::LeftButton);
        QVERIFY(!page->DeadlinesBar->isVisible());
        // an Ok reads the deadlines again: the bar stays closed
        run.editVehicle(0, [](VehicleDialog *d) { QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton); });
        QVERIFY(!page->DeadlinesBar->isVisible());
        QVERIFY(recorder->messages.isEmpty());
    }

    // A vehicle deleted with Ctrl+Delete in the list takes its deadlines out of the bar and
    // the column at once, as "Usuń " does.
    void deletedVehicleLeavesTheBar_data()
    {
        QTest::addColumn<bool>("byKeys");
        QTest::newRow("Ctrl+Delete") << true;
        QTest::newRow("Usuń ") << false;
    }
    void deletedVehicleLeavesTheBar()
    {
        QFETCH(bool, byKeys);
        AppFolder folder;
        prepareFleet(folder);
        folder.exec(kAuta, u"insert into oc (WAZNADO, KLUCZAUTA) values ('%1', 'ka');"
                           "insert into oc (WAZNADO, KLUCZAUTA) values ('%2', 'kb');"_s.arg(iso(-2), iso(3)));
        {
            Running run(folder);
            QTreeWidget *list = run.page()->DeadlinesList;
            QCOMPARE(list->topLevelItemCount(), 2);
            // The click makes vehicle A the current record, which is the one that both ways of
            // deleting act on. The next check confirms it before anything is removed.
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(0, 0).center());
            QCOMPARE(run.fdb()->adauta->field(u"NRREJ"_s).toString(), u"WA 1"_s);
            // the vehicle has a policy: the question names it, and it goes with the vehicle
            const QString withPolicy = u"Usunąć pojazd WA 1 wraz z 1 polisą?"_s;
            if (byKeys) {
                // Deleting by keys asks twice, first the grid's general question and then the one
                // about the policy, so two answers are queued. The button leads straight to the
                // second question and needs one.
                recorder->answers = {true, true};
                QTest::keyClick(run.grid(), Qt::Key_Delete, Qt::ControlModifier);
                QCOMPARE(recorder->questions, (QStringList{u"Delete record?"_s, withPolicy}));
            } else {
                recorder->answers = {true};
                QTest::mouseClick(run.page()->AdvGlowButton41, Qt::LeftButton);
                QCOMPARE(recorder->questions, QStringList{withPolicy});
            }
            // An empty queue shows that the prepared answers were used up, so no expected question
            // was skipped.
            QVERIFY(recorder->answers.isEmpty());
            QCOMPARE(run.grid()->model()->rowCount(), 1);
            QTRY_COMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(0), u"WB 2"_s);
        }
        QCOMPARE(folder.query(kAuta, u"select NRREJ from auta"_s), QStringList{u"WB 2"_s});
        // the vehicle's policy goes along in the same write
        QCOMPARE(folder.query(kAuta, u"select KLUCZAUTA from oc"_s), QStringList{u"kb"_s});
        QVERIFY(recorder->messages.isEmpty());
    }

    // A fleet too large to read before the window shows has its deadlines read in idle time:
    // the window is up with the column still empty, then the column and the bar fill in, the
    // same as a small fleet's. A write on the file meanwhile (an Ok in the vehicle dialog)
    // finishes the read first and spoils nothing.
    void largeFleetIsReadInIdleTime_data()
    {
        QTest::addColumn<bool>("editMeanwhile");
        QTest::newRow("left alone") << false;
        QTest::newRow("Ok meanwhile") << true;
    }
    void largeFleetIsReadInIdleTime()
    {
        QFETCH(bool, editMeanwhile);
        AppFolder folder;
        prepareFleet(folder);
        // 1,500 more vehicles with two policies each, all far ahead; vehicle A's policy is late
        folder.exec(kAuta, u"insert into auta (id, NRREJ, KLUCZ) with recursive n(i) as (select 1 union all "
                           "select i + 1 from n where i < 1500) select 2, 'PO ' || i, 'k' || i from n;"
                           "insert into oc (WAZNADO, KLUCZAUTA) select '%1', KLUCZ from auta where KLUCZ like 'k_%';"
                           "insert into oc (WAZNADO, KLUCZAUTA) select '%2', KLUCZ from auta where KLUCZ like 'k_%';"
                           "update oc set WAZNADO = '%3' where rowid = (select min(rowid) from oc where KLUCZAUTA = 'ka');"
                           "delete from oc where KLUCZAUTA = 'ka' and WAZNADO <> '%3';"_s.arg(iso(300), iso(200), iso(-4)));
        // The file now holds 1,502 vehicles, as the pattern k_% also matches ka and kb. Each got a
        // policy 300 and another 200 days ahead, and then A's first was set 4 days back and its
        // other one deleted. Without that deletion the later policy would count as a renewal and A
        // would not be late.
        Running run(folder);
        fleet::VehiclesPage *page = run.page();
        // This is checked right after the start, before the waiting checks below let the event
        // loop run, because the reading goes on in idle time and could be finished by then.
        QVERIFY(run.windows()->fleet->readingDeadlines());
        QVERIFY(!page->DeadlinesBar->isVisible());
        if (editMeanwhile)
            run.editVehicle(0, [](VehicleDialog *d) { QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton); });
        QTRY_VERIFY(!run.windows()->fleet->readingDeadlines());
        QVERIFY(page->DeadlinesBar->isVisible());
        QCOMPARE(page->DeadlinesList->topLevelItemCount(), 1);
        QCOMPARE(page->DeadlinesList->topLevelItem(0)->text(0), u"WA 1"_s);
        QCOMPARE(cellText(run.grid(), 0, u"Najbliższy termin"_s),
                 kToday.addDays(-4).toString(u"dd.MM.yyyy"_s) + u" \u2013 OC"_s);
        // The rows are the 1,500 inserted here and the two of prepareFleet. The check waits, so it
        // also holds if the grid takes in the rows of a large table in portions.
        QTRY_COMPARE(rowsOf(run.grid()), 1502);
        const int last = rowsOf(run.grid()) - 1;
        // The last vehicle has two policies ahead, and the later one counts: 300 days from the
        // fixed day is 09.01.2027.
        QCOMPARE(cellText(run.grid(), last, u"Najbliższy termin"_s),
                 kToday.addDays(300).toString(u"dd.MM.yyyy"_s) + u" \u2013 OC"_s);
        QVERIFY(recorder->messages.isEmpty());
    }

    // The next service is due at the last service's odometer plus "Co ile km przegląd": in the
    // list's column when it is the most urgent, and in the bar once near (a tenth of the
    // interval) or passed. An interval with no service recorded asks for one.
    void serviceDueByMileage_data()
    {
        QTest::addColumn<QString>("vehicle"); // PRZEBIEG, COILEKM
        QTest::addColumn<QString>("services"); // odometers
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("inBar"); // the bar's "left" text, or empty
        // The next service is due at 90000 + 30000 = 120000, which leaves 20000 km at a mileage of
        // 100000. That is more than a tenth of the interval, 3000 km, so the text has no colour
        // and the bar stays away.
        QTest::newRow("far") << u"100000, 30000"_s << u"90000"_s
                             << u"za 20\u00a0000 km \u2013 Przegląd serwisowy"_s << QString() << QString();
        // The highest odometer counts, 90000 and not 80000, so 120000 - 118800 = 1200 km are left.
        // That is below the 3000 km of the tenth, so the entry turns amber and joins the bar. Four
        // digits are written without a separator, five with a no-break space.
        QTest::newRow("within a tenth") << u"118800, 30000"_s << u"80000, 90000"_s
                                        << u"za 1200 km \u2013 Przegląd serwisowy"_s << u"amber"_s
                                        << u"za 1200 km"_s;
        // At 120300 the due point of 120000 was passed 300 km ago, and the text changes from the
        // distance left to the distance overdue.
        QTest::newRow("passed") << u"120300, 30000"_s << u"90000"_s
                                << u"po terminie 300 km \u2013 Przegląd serwisowy"_s << u"red"_s
                                << u"po terminie 300 km"_s;
        // A service recorded at 125000 shows that the vehicle has run further than its mileage
        // field says. The count starts from the higher figure, so the full 30000 km are left and
        // not 155000 - 100000 = 55000.
        QTest::newRow("service past the mileage") << u"100000, 30000"_s << u"125000"_s
                                                  << u"za 30\u00a0000 km \u2013 Przegląd serwisowy"_s << QString()
                                                  << QString();
        // Without an interval there is no due point, so the vehicle gets no entry although its
        // mileage is well past the last service.
        QTest::newRow("no interval") << u"120300, NULL"_s << u"90000"_s << QString() << QString() << QString();
        // nothing to count from: the user is asked for the last service, never told it is overdue
        QTest::newRow("no service yet") << u"120300, 30000"_s << QString()
                                        << u"nie zapisano żadnego \u2013 Przegląd serwisowy"_s << u"amber"_s
                                        << u"co 30\u00a0000 km"_s;
        // Both columns hold text with a space in it, as a user may have typed it, and they must be
        // read as 120300 and 30000. The quotes belong to the value here, because it goes into the
        // SQL as it stands.
        QTest::newRow("no service, interval as typed text") << u"'120 300', '30 000'"_s << QString()
                                                            << u"nie zapisano żadnego \u2013 Przegląd serwisowy"_s
                                                            << u"amber"_s << u"co 30\u00a0000 km"_s;
    }
    void serviceDueByMileage()
    {
        QFETCH(QString, vehicle);
        QFETCH(QString, services);
        QFETCH(QString, shown);
        QFETCH(QString, colour);
        QFETCH(QString, inBar);
        AppFolder folder;
        prepareFleet(folder);
        // The two parts are SQL literals that are put into the update unchanged, which is how NULL
        // and quoted text can be given as well as numbers. Splitting at a comma with a space gives
        // '120 300' and '30 000' as two whole parts.
        const QStringList v = vehicle.split(u", "_s);
        folder.exec(kAuta, u"delete from auta where KLUCZ = 'kb'; update auta set PRZEBIEG = %1, COILEKM = %2;"_s.arg(
                               v[0], v[1]));
        // Skipping empty parts makes an empty list of services insert nothing. Otherwise the split
        // would yield one empty part and the insert would end in a missing value.
        for (const QString &odometer : services.split(u", "_s, Qt::SkipEmptyParts))
            folder.exec(kAuta, u"insert into serwisy (KLUCZAUTA, DATA, LICZNIK) values ('ka', '2026-01-10', %1)"_s.arg(
                                   odometer));
        Running run(folder);
        const QModelIndex cell = run.grid()->model()->index(0, run.nearestColumn());
        QCOMPARE(cell.data().toString(), shown);
        const QColor ink = cell.data(Qt::ForegroundRole).value<QColor>();
        QCOMPARE(!ink.isValid() ? QString() : ink.red() > 150 && ink.green() < 80 ? u"red"_s : u"amber"_s, colour);
        QTreeWidget *list = run.page()->DeadlinesList;
        QCOMPARE(run.page()->DeadlinesBar->isVisible(), !inBar.isEmpty());
        if (!inBar.isEmpty()) {
            QCOMPARE(list->topLevelItemCount(), 1);
            QCOMPARE(list->topLevelItem(0)->text(1), u"Przegląd serwisowy"_s);
            QCOMPARE(list->topLevelItem(0)->text(3), inBar);
        }
        QVERIFY(recorder->messages.isEmpty());
    }

    // Fills, services and collisions are the vehicle dialog's as the policies are: "Ok"
    // writes them, "Anuluj" drops them. The fuel log refuses an odometer that goes back, shows
    // consumption per full tank and on average, and carries the vehicle's mileage along; the
    // driver of a collision is picked from the employees register.
    void fuelServicesAndCollisionsFollowOkAndAnuluj_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("Ok") << true;
        QTest::newRow("Anuluj") << false;
    }
    void fuelServicesAndCollisionsFollowOkAndAnuluj()
    {
        QFETCH(bool, ok);
        AppFolder folder;
        prepareFleet(folder);
        // Żak is inserted before Nowak, so the alphabetical order expected later in the driver
        // list cannot come from the order of the rows.
        folder.exec(u"remvid.db"_s, u"delete from pracownicy; insert into pracownicy (id, NAZWISKOIMIE) values "
                                    "(1, 'Żak Łukasz'), (2, 'Nowak Andrzej');"_s);
        // The mileage of 99000 lies below the fill at 100000, so it is seen to rise when rows are
        // added. The fill of vehicle B is there to stay untouched and out of sight.
        folder.exec(kAuta, u"update auta set PRZEBIEG = 99000 where KLUCZ = 'ka';"
                           "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, PELNY) values "
                           "('ka', '2026-03-01', 100000, 300, 1), ('kb', '2026-03-01', 5000, 50, 1);"_s);
        {
            Running run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageEksploatacja);
                QCOMPARE(rowsOf(d->ListTankowania), 1);
                // a fill that would drive backwards is refused, and the dialog stays for a fix
                bool seen = false;
                testsupport::onNextModal([&](QWidget *w) {
                    auto *dialog = qobject_cast<fleet::RowDialog *>(w);
                    QVERIFY(dialog);
                    seen = true;
                    // Clicks near the left edge to give the field the focus, then clears it before
                    // typing. The clearing matters for LICZNIK, which is filled in twice: without
                    // it 101000 would be added to the refused 99500.
                    auto type = [dialog](const QString &column, const QString &text) {
                        QWidget *field = dialog->findChild<QWidget *>(u"Field"_s + column);
                        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, field->height() / 2));
                        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(field, Qt::Key_Backspace);
                        QTest::keyClicks(field, text);
                    };
                    // the date typed, then on from field to field with Tab
                    type(u"DATA"_s, u"10032026"_s);
                    // Tab has to lead from the date to the odometer, which receives 99500. That is
                    // lower than the 100000 of the fill nine days earlier, so the first "Ok" must
                    // be refused.
                    QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
                    QTest::keyClicks(dialog->focusWidget(), u"99500"_s);
                    type(u"LITRY"_s, u"280,5"_s);
                    type(u"KWOTA"_s, u"1455,80"_s);
                    QTest::mouseClick(dialog->ButtonOk, Qt::LeftButton);
                    QVERIFY(dialog->isVisible());
                    type(u"LICZNIK"_s, u"101000"_s);
                    QTest::mouseClick(dialog->ButtonOk, Qt::LeftButton);
                });
                QTest::mouseClick(smallButton(d, u"ListTankowaniaAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(recorder->messages.size(), 1);
                QVERIFY2(recorder->messages[0].contains(u"niższy"_s), qPrintable(recorder->messages[0]));
                // The refusal was expected, so it is taken out of the list. The check after the
                // dialog is closed can then demand that no further message came.
                recorder->messages.clear();
                QCOMPARE(rowsOf(d->ListTankowania), 2);
                // numbers the Polish way, as everywhere in the program
                const int added = cellText(d->ListTankowania, 0, u"Licznik (km)"_s) == u"101\u00A0000"_s ? 0 : 1;
                QCOMPARE(cellText(d->ListTankowania, added, u"Licznik (km)"_s), u"101\u00A0000"_s);
                // Since the fill at 100000 the vehicle has run 1000 km on 280.5 litres, which is
                // 28.05 per 100 km and shown rounded as 28,1. The new fill is looked up by its
                // odometer instead of by a fixed row, and 1 - added is the other of the two rows.
                QCOMPARE(cellText(d->ListTankowania, added, u"l/100 km"_s), u"28,1"_s);
                QCOMPARE(cellText(d->ListTankowania, added, u"Kwota (zł)"_s), u"1455,80"_s);
                QCOMPARE(cellText(d->ListTankowania, added, u"Pełny bak"_s), u"tak"_s);
                // The first full tank has nothing before it to measure from, so its consumption
                // stays empty, and the average rests on the one stretch between the two fills.
                QCOMPARE(cellText(d->ListTankowania, 1 - added, u"l/100 km"_s), QString());
                QTRY_COMPARE(d->LabelSrednieSpalanie->text(), u"Średnie spalanie: 28,1 l/100 km"_s);
                // the mileage follows the highest odometer
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"PRZEBIEG"_s))->text(), u"101000"_s);

                seen = false;
                // The description contains a semicolon and double quotes, which have to reach the
                // file unchanged. The odometer of 101200 is above the last fill, so the service
                // raises the vehicle's mileage as a fill does.
                fillNextRowDialog({{u"DATA"_s, u"12032026"_s},
                                   {u"LICZNIK"_s, u"101200"_s},
                                   {u"OPIS"_s, u"Wymiana oleju; filtry \"Mann\""_s},
                                   {u"KOSZT"_s, u"820"_s}},
                                  &seen);
                QTest::mouseClick(smallButton(d, u"ListPrzegladySerwisoweAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(cellText(d->ListPrzegladySerwisowe, 0, u"Koszt (zł)"_s), u"820,00"_s);
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"PRZEBIEG"_s))->text(), u"101200"_s);

                clickTab(d, VehicleDialog::PageKolizje);
                seen = false;
                testsupport::onNextModal([&](QWidget *w) {
                    auto *dialog = qobject_cast<fleet::RowDialog *>(w);
                    QVERIFY(dialog);
                    seen = true;
                    auto *driver = dialog->findChild<QComboBox *>(u"FieldKIERUJACY"_s);
                    QCOMPARE(driver->count(), 2);
                    QCOMPARE(driver->itemText(0), u"Nowak Andrzej"_s);
                    QCOMPARE(driver->itemText(1), u"Żak Łukasz"_s);
                    // picked from the list with the keyboard
                    driver->setFocus();
                    QTest::keyClick(driver, Qt::Key_Down);
                    // Two presses are needed to reach the second name: the list starts with nobody
                    // chosen, the first Down picks Nowak Andrzej and the second Żak Łukasz.
                    QTest::keyClick(driver, Qt::Key_Down);
                    QWidget *claim = dialog->findChild<QWidget *>(u"FieldNRSZKODY"_s);
                    QTest::mouseClick(claim, Qt::LeftButton, {}, QPoint(6, claim->height() / 2));
                    QTest::keyClicks(claim, u"PZU/1/2026"_s);
                    QWidget *cost = dialog->findChild<QWidget *>(u"FieldKOSZTNAPRAWY"_s);
                    QTest::mouseClick(cost, Qt::LeftButton, {}, QPoint(6, cost->height() / 2));
                    QTest::keyClicks(cost, u"2500,5"_s);
                    QTest::mouseClick(dialog->ButtonOk, Qt::LeftButton);
                });
                QTest::mouseClick(smallButton(d, u"GridKolizjeAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(rowsOf(d->GridKolizje), 1);
                QCOMPARE(cellText(d->GridKolizje, 0, u"Kierujący"_s), u"Żak Łukasz"_s);
                QCOMPARE(cellText(d->GridKolizje, 0, u"Koszt naprawy"_s), u"2500,50"_s);

                // the fill there was, deleted from the keyboard: one more change of the dialog
                clickTab(d, VehicleDialog::PageEksploatacja);
                // The older fill, at 100000, is made current and then deleted. The new one remains
                // as the single full tank, so there is no stretch left to measure and the average
                // gives way to an explanation.
                QTest::mouseClick(d->ListTankowania->viewport(), Qt::LeftButton, {},
                                  d->ListTankowania->cellRect(1 - added, 0).center());
                QTest::keyClick(d->ListTankowania, Qt::Key_Delete, Qt::ControlModifier);
                QCOMPARE(rowsOf(d->ListTankowania), 1);
                QTRY_COMPARE(d->LabelSrednieSpalanie->text(), u"Średnie spalanie: brak dwóch tankowań do pełna"_s);

                QTest::mouseClick(ok ? d->AdvGlowButton25 : d->AdvGlowButton26, Qt::LeftButton);
            });
            QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
            // the other vehicle's rows were never shown nor touched
            run.editVehicle(1, [&](VehicleDialog *d) {
                QCOMPARE(rowsOf(d->ListTankowania), 1);
                QCOMPARE(rowsOf(d->ListPrzegladySerwisowe), 0);
                QCOMPARE(rowsOf(d->GridKolizje), 0);
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
        }
        // The inner query sorts the odometers before group_concat joins them, so the text does not
        // depend on the order of the rows. With "Ok" the fill at 100000 is replaced by 101000; B's
        // 5000 is there in both cases.
        QCOMPARE(folder.query(kAuta, u"select group_concat(LICZNIK) from (select LICZNIK from tankowania order by 1)"_s),
                 QStringList{ok ? u"5000,101000"_s : u"5000,100000"_s});
        // The dialog showed 101200 in both cases, but the figure is one of its pending changes:
        // "Anuluj" drops it together with the rows that raised it, and the file keeps 99000.
        QCOMPARE(folder.query(kAuta, u"select PRZEBIEG from auta where KLUCZ = 'ka'"_s),
                 QStringList{ok ? u"101200"_s : u"99000"_s});
        if (!ok) {
            QCOMPARE(folder.query(kAuta, u"select count(*) from serwisy"_s), QStringList{u"0"_s});
            QCOMPARE(folder.query(kAuta, u"select count(*) from kolizje"_s), QStringList{u"0"_s});
            return;
        }
        // The amounts typed with commas are stored as numbers, 280.5 and 1455.8. PELNY was not
        // touched in the dialog, so the 1 is what a new fill starts with.
        QCOMPARE(folder.query(kAuta, u"select DATA || '|' || LICZNIK || '|' || LITRY || '|' || KWOTA || '|' || PELNY "
                                     "|| '|' || KLUCZAUTA from tankowania where LICZNIK = 101000"_s),
                 QStringList{u"2026-03-10|101000|280.5|1455.8|1|ka"_s});
        QCOMPARE(folder.query(kAuta, u"select OPIS || '|' || KOSZT || '|' || KLUCZAUTA from serwisy"_s),
                 QStringList{u"Wymiana oleju; filtry \"Mann\"|820|ka"_s});
        QCOMPARE(folder.query(kAuta, u"select KIERUJACY || '|' || NRSZKODY || '|' || KOSZTNAPRAWY || '|' || "
                                     "KLUCZAUTA from kolizje"_s),
                 QStringList{u"Żak Łukasz|PZU/1/2026|2500.5|ka"_s});
    }

    // "Dokumenty" opens the current vehicle's own folder, made on first use under a safe name;
    // the dialog's "Uwagi" page lists its files, and a double click opens one.
    void vehicleDocumentsFolder()
    {
        AppFolder folder;
        prepareFleet(folder);
        // The registration holds characters that would lead out of the folder or cannot stand in a
        // file name. The two dots, the slash and the colon each become an underscore, so ../PO:1
        // turns into ___PO_1.
        folder.exec(kAuta, u"update auta set NRREJ = '../PO:1' where KLUCZ = 'ka'"_s);
        QStringList opened;
        // The handler stands in for the system's shell: it notes what would have been opened and
        // reports success, so no file manager or viewer starts during the test.
        platform::setShellOpenHandler([&opened](const QString &target) {
            opened << target;
            return true;
        });
        {
            Running run(folder);
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(0, 0).center());
            QVERIFY(run.page()->AdvGlowButton43->isVisible());
            QTest::mouseClick(run.page()->AdvGlowButton43, Qt::LeftButton);
            // named by the registration and the start of the vehicle's key, which no other shares
            const QString vehicleFolder = QDir(folder.path()).filePath(u"Pobrane/Pojazdy/___PO_1 (ka)"_s);
            QCOMPARE(opened, QStringList{vehicleFolder});
            QVERIFY(QFileInfo(vehicleFolder).isDir());
            // An empty file is enough, as the dialog lists the folder by file names. It is put
            // there before the dialog opens, so the list can be expected to hold it.
            QFile scan(QDir(vehicleFolder).filePath(u"Dowód rejestracyjny.pdf"_s));
            QVERIFY(scan.open(QIODevice::WriteOnly));
            scan.close();
            opened.clear();
            run.editVehicle(0, [&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageUwagi);
                QListWidget *files = d->ListDokumenty;
                QVERIFY(files->isVisible());
                QCOMPARE(files->count(), 1);
                QCOMPARE(files->item(0)->text(), u"Dowód rejestracyjny.pdf"_s);
                const QPoint at = files->visualItemRect(files->item(0)).center();
                QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
            // After a click and a double click there is one entry, so the single click opens
            // nothing and the double click opens the file once.
            QCOMPARE(opened, QStringList{scan.fileName()});
            // a new registration keeps the vehicle's files: its folder follows it
            run.editVehicle(0, [&](VehicleDialog *d) {
                QWidget *nr = d->control(u"NRREJ"_s);
                nr->setFocus();
                // The whole registration is selected first, so the typed text replaces it instead
                // of being added to it.
                QTest::keyClick(nr, Qt::Key_A, Qt::ControlModifier);
                typeText(nr, u"PO 2"_s);
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
            opened.clear();
            QTest::mouseClick(run.page()->AdvGlowButton43, Qt::LeftButton);
            // The part in brackets comes from the vehicle's key and stays the same, while the name
            // in front follows the new registration. The file inside and the absence of the old
            // folder together show a rename and not a second, empty folder.
            const QString renamed = QDir(folder.path()).filePath(u"Pobrane/Pojazdy/PO 2 (ka)"_s);
            QCOMPARE(opened, QStringList{renamed});
            QVERIFY(QFileInfo::exists(QDir(renamed).filePath(u"Dowód rejestracyjny.pdf"_s)));
            QVERIFY(!QFileInfo::exists(vehicleFolder));
        }
        // The handler refers to the local list, so it is taken away before the list goes out of
        // scope.
        platform::setShellOpenHandler({});
        QVERIFY(recorder->messages.isEmpty());
    }

    // "Dokumenty" never makes the vehicle's folder through a symbolic link planted below the
    // application folder: it says which one, and nothing appears where the link points.
    void vehicleDocumentsFolderThroughALinkIsRefused_data()
    {
        // The link is tried at both levels above the vehicle's folder, because checking just the
        // last one would miss a link further up.
        QTest::addColumn<QString>("link");
        QTest::newRow("Pobrane") << u"Pobrane"_s;
        QTest::newRow("Pobrane/Pojazdy") << u"Pobrane/Pojazdy"_s;
    }
    void vehicleDocumentsFolderThroughALinkIsRefused()
    {
        QFETCH(QString, link);
        AppFolder folder;
        prepareFleet(folder);
        QTemporaryDir elsewhere;
        const QString linkPath = QDir(folder.path()).filePath(link);
        // The directory that is to hold the link must exist. For Pobrane that is the application
        // folder itself; for Pobrane/Pojazdy a real Pobrane is made first, so the link is the
        // lower level alone.
        QVERIFY(QDir().mkpath(QFileInfo(linkPath).path()));
        QVERIFY(QFile::link(elsewhere.path(), linkPath));
        QStringList opened;
        platform::setShellOpenHandler([&opened](const QString &target) {
            opened << target;
            return true;
        });
        {
            Running run(folder);
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(0, 0).center());
            QTest::mouseClick(run.page()->AdvGlowButton43, Qt::LeftButton);
        }
        platform::setShellOpenHandler({});
        QCOMPARE(opened, QStringList());
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY2(recorder->messages[0].contains(QDir::toNativeSeparators(linkPath)), qPrintable(recorder->messages[0]));
        recorder->messages.clear();
        // Without NoDotAndDotDot the listing would contain "." and ".." and could not be empty.
        // The check covers folders as well as files, since a folder is what would have been
        // created here.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

private:
    // Keeps the messages shown, the questions asked and the answers queued for them. It is shared
    // by the tests but restarted by init for each run, so a test can compare whole lists and
    // counts.
    testsupport::RecordedMessages recorder;
};

// The test program, or with "--upgrade-and-stop <file>" the child that upgrades the file and
// stops in the middle, telling so, until it is killed.
int main(int argc, char *argv[])
{
    // This is decided before the graphical application is created, because the child needs no
    // windows. Other arguments fall through to Qt Test, which has options of its own.
    if (argc == 3 && qstrcmp(argv[1], "--upgrade-and-stop") == 0) {
        QCoreApplication app(argc, argv);
        data::Connection connection(u"child"_s);
        connection.setDatabase(QString::fromLocal8Bit(argv[2]));
        connection.open();
        // The child takes the upgrade from the fleet code itself and adds just a hook that runs
        // after each change, so the interruption hits the real steps in their real order.
        data::SchemaUpgrade upgrade = fleet::Fleet::upgrade();
        // The first changes pass without a stop. From change 3 on the hook reports and waits, at a
        // point where part of the work is done and the transaction is still open.
        upgrade.afterChange = [](int change) {
            if (change < 3)
                return;
            std::fputs("middle\n", stdout);
            // Output to a pipe is buffered, so without the flush the word would stay in the child
            // and the parent would wait for it in vain.
            std::fflush(stdout);
            // The sleep holds the upgrade in the middle until the parent kills the process. It has
            // to be longer than the parent takes to read the word and look for the journal.
            QThread::sleep(60);
        };
        // The time is given outright, because init, which sets the tests' clock, does not run in
        // this process.
        upgrade.run(&connection, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        // Reached when the child was not killed in time; the non-zero code marks that as a
        // failure.
        return 1;
    }
    // Qt requires this attribute to be set before the application object is created, so it cannot
    // be moved next to the one below.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    platform::Application app(argc, argv);
    // With a fixed 96 dots per inch, font sizes given in points do not vary with the screen, which
    // keeps the checks of widths and positions comparable between machines.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestFleet tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_fleet.moc"
