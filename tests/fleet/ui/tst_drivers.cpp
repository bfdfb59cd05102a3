// The drivers of the fleet, the firm's papers and the list of every deadline, used as a clerk
// uses them: through the ribbon, the pages, the dialogs and the deadlines bar, with what lands
// in auta.db read afterwards.
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/schemaupgrade.h"
#include "fleet/ui/deadlinesbar.h"
#include "fleet/ui/deadlinesdialog.h"
#include "fleet/ui/driverdialog.h"
#include "fleet/ui/driverspage.h"
#include "fleet/ui/firmdialog.h"
#include "fleet/model/fleet.h"
#include "fleet/output/report.h"
#include "fleet/ui/listeditor.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"
#include "platform/clock.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using fleet::DriverDialog;
using testsupport::AppFolder;
using testsupport::RunningApp;

namespace
{

const QString kAuta = u"auta.db"_s;
// Every count of days expected below starts here: 10 March is 9 days ahead, 20 March is 19 days
// ahead, and 1 January is 59 days past (31 of January and 28 of February).
const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 30));

// A file that cannot be opened gives an empty array, which differs from any real digest of 32
// bytes.
QByteArray digestOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The folder's auta.db brought to the present layout, without the application.
void upgrade(const AppFolder &folder)
{
    // A connection of its own, closed before the copies are removed and before the application
    // opens the same file.
    data::Connection c(u"prepare"_s);
    c.setDatabase(folder.file(kAuta));
    c.open();
    fleet::Fleet::upgrade().run(&c, kNow.addDays(-1));
    c.close();
    // Copies made by this preparation would be counted with those the application makes at its
    // start, and the test of the previous layout expects exactly one.
    for (const QString &backup : QDir(folder.path()).entryList({u"auta.db.bak-*"_s}))
        QFile::remove(folder.file(backup));
}

// Two drivers (Jan Nowak with three documents and a download, Adam Stary born 1962 with an
// overdue medical certificate by the 30-month rule), the firm's OCP due in 9 days, one vehicle
// with a certified copy.
void prepareDrivers(const AppFolder &folder)
{
    // The upgrade comes first so that the tables and columns named in the statements below exist.
    upgrade(folder);
    // Adam Stary, born in January 1962, was 61 when examined on 2023-07-01, so 30 months lead to
    // 2026-01-01 although 2028-07-01 is typed as the end. Jan Nowak was 38 on 2023-06-01 and has
    // no end typed; his examination runs to 2028-06-01. The certified copy names its vehicle by
    // the key 'a1', not by the registration number.
    folder.exec(kAuta, u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
                       "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                       "delete from tachografy; delete from kierowcy; delete from kierowcy_dokumenty;"
                       "delete from kierowcy_pobrania; delete from firma_dokumenty;"
                       "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WE 100', 'MAN', 'a1');"
                       "insert into kierowcy (KLUCZ, NAZWISKOIMIE, TELEFON, DATAUR) values "
                       "('k1', 'Jan Nowak', '600 100 200', '1985-04-02');"
                       "insert into kierowcy (KLUCZ, NAZWISKOIMIE, TELEFON, DATAUR) values "
                       "('k2', 'Adam Stary', '600 300 400', '1962-01-20');"
                       "insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, KATEGORIE, NUMER, WAZNADO) values "
                       "('k1', 'Prawo jazdy', 'B, C, CE', '00123/15/1465', '2030-05-01');"
                       "insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WYDANY, WAZNADO) values "
                       "('k1', 'Karta kierowcy', 'PL0000123', '2024-01-01', '2029-01-01');"
                       "insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, WYDANY) values "
                       "('k1', 'Badanie lekarskie', '2023-06-01');"
                       "insert into kierowcy_pobrania (KLUCZKIER, DATA) values ('k1', '2026-02-20');"
                       "insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, WYDANY, WAZNADO) values "
                       "('k2', 'Badanie lekarskie', '2023-07-01', '2028-07-01');"
                       "insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values "
                       "('Polisa OCP przewoźnika', 'OCP/77', '2026-03-10');"
                       "insert into firma_dokumenty (RODZAJ, NUMER, POJAZD, WAZNADO) values "
                       "('Wypis z licencji', '000111', 'a1', '2031-01-01');"_s);
}

// Null when the ribbon's button could not be clicked, so callers check the result before using it.
// The page belongs to the running application and must not be used after `run` has gone.
fleet::DriversPage *showDrivers(const RunningApp &run)
{
    if (!testsupport::clickButton(run.gl(), u"ButtonKierowcy"_s))
        return nullptr;
    return run.windows()->driversPage;
}

// Clicks a row of a grid in its first column.
void clickRow(components::DBGrid *grid, int row)
{
    // cellRect() counts from the viewport's corner, so the click must go to the viewport and not
    // to the grid, whose header would shift it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 0).center());
}

// The row of the drivers list showing `name`; -1 when none.
int rowOf(components::DBGrid *grid, const QString &name)
{
    // Rows are looked up by name because adding or renaming a driver may change their places. With
    // equal names the first row is taken.
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (testsupport::cellText(grid, r, u"Imię i nazwisko"_s) == name)
            return r;
    return -1;
}

// Types over a field of the driver dialog, as a user who selected its text.
void typeOver(DriverDialog *d, const QString &column, const QString &text)
{
    QWidget *w = d->control(column);
    // A failed check here leaves only this helper; the test is marked as failed but its caller
    // goes on with the next step.
    QVERIFY2(w, qPrintable(column));
    w->setFocus(Qt::MouseFocusReason);
    // The old text is selected and removed first, since typing alone would add to it.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Backspace);
    testsupport::typeText(w, text);
    // Leaving the field with Tab lets it do whatever it does on losing focus, before the next
    // field is typed or a button clicked.
    QTest::keyClick(w, Qt::Key_Tab);
}

void clickDriverTab(DriverDialog *d, int page)
{
    QTabBar *bar = d->pager->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page).center());
    // Confirms that the click really turned the page; otherwise later steps would act on controls
    // that are not shown.
    QCOMPARE(d->pager->currentIndex(), page);
}

// Runs `action` in the driver dialog that opens next.
void inNextDriverDialog(bool *seen, const std::function<void(DriverDialog *)> &action)
{
    // Call this before the click that opens the dialog, as that click returns only once the dialog
    // is closed. `action` is copied, but `seen` is a pointer and its variable must live until
    // then. `action` has to close the dialog itself.
    testsupport::onNextModal([seen, action](QWidget *w) {
        auto *d = qobject_cast<DriverDialog *>(w);
        if (!d) {
            qWarning("not the driver dialog");
            return;
        }
        *seen = true;
        // `seen` is set before the action runs, so a check failing inside it is not also reported
        // as a dialog that never opened.
        action(d);
    });
}

// The bar's row saying `whose`.
QTreeWidgetItem *barItem(fleet::DueBar *bar, const QString &whose)
{
    // Gives the first row with that name, and a driver or the firm may have several. The row
    // belongs to the list, so look it up again after anything that may fill the list anew.
    for (int i = 0; i < bar->list->topLevelItemCount(); ++i)
        if (bar->list->topLevelItem(i)->text(0) == whose)
            return bar->list->topLevelItem(i);
    return nullptr;
}

} // namespace

// Each test works on a folder of its own with the clock held at kNow. Most run the application
// inside a block and query auta.db after it, so that they see what was really written and not what
// the program still holds in memory.
class TestDrivers : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        recorder.start();
        platform::setNow(kNow);
    }
    void cleanup()
    {
        platform::setNow({});
        recorder.finish();
    }

    // A file of the previous layout (vehicles with keys and lists, no drivers) is upgraded at
    // start: a copy first, every row kept, the drivers' and the firm's tables made.
    void previousLayoutIsUpgradedWithoutLoss()
    {
        AppFolder folder;
        // Starting from the present layout and taking away what is newer gives the old file. The
        // version number has to be set back as well, because it tells the upgrade which steps are
        // still due.
        upgrade(folder);
        // back to what the previous layout had
        folder.exec(kAuta, u"drop table kierowcy; drop table kierowcy_dokumenty; drop table kierowcy_pobrania;"
                           "drop table firma_dokumenty; drop table tachografy; alter table auta drop column MIEDZYNARODOWY;"
                           "drop index if exists tankowania_KLUCZAUTA; drop index if exists serwisy_KLUCZAUTA;"
                           "drop index if exists kolizje_KLUCZAUTA; drop index if exists przeglady_KLUCZAUTA;"
                           "delete from auta; delete from oc; delete from tankowania;"
                           "insert into auta (id, NRREJ, KLUCZ) values (5, 'WE 1', 'a1'), (6, 'WE 2', 'a2');"
                           "insert into oc (WAZNADO, NRPOLISY, KLUCZAUTA) values ('2027-01-01', 'OC/1', 'a1');"
                           "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY) values ('a2', '2026-02-01', 1000, 50);"
                           "pragma user_version = 2;"_s);
        // Taken after the last change and before the application starts, so it stands for the very
        // bytes the copy must hold.
        const QByteArray digest = digestOf(folder.file(kAuta));
        {
            RunningApp run(folder);
            QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
            // Both vehicles are already visible in the run that upgraded the file, without another
            // start.
            QCOMPARE(run.fdb()->adauta->recordCount(), 2);
        }
        const QStringList backups = QDir(folder.path()).entryList({u"auta.db.bak-*"_s});
        QCOMPARE(backups.size(), 1);
        // Equal digests show that the copy was made before the upgrade touched the file.
        QCOMPARE(digestOf(folder.file(backups[0])), digest);
        QCOMPARE(folder.query(kAuta, u"pragma user_version"_s), QStringList{QString::number(fleet::Fleet::LayoutVersion)});
        QCOMPARE(folder.query(kAuta, u"select NRREJ || '/' || KLUCZ from auta order by id"_s),
                 (QStringList{u"WE 1/a1"_s, u"WE 2/a2"_s}));
        QCOMPARE(folder.query(kAuta, u"select NRPOLISY || '/' || KLUCZAUTA from oc"_s), QStringList{u"OC/1/a1"_s});
        QCOMPARE(folder.query(kAuta, u"select LICZNIK from tankowania"_s), QStringList{u"1000"_s});
        // A count of 0 proves two things: the table exists, as the query would fail otherwise, and
        // the upgrade put no rows of its own into it.
        for (const QString &table : {u"kierowcy"_s, u"kierowcy_dokumenty"_s, u"kierowcy_pobrania"_s,
                                     u"firma_dokumenty"_s, u"tachografy"_s})
            QCOMPARE(folder.query(kAuta, u"select count(*) from "_s + table), QStringList{u"0"_s});
        // count() of a column skips NULL, so 0 means that the column is back and neither old
        // vehicle was marked as used abroad.
        QCOMPARE(folder.query(kAuta, u"select count(MIEDZYNARODOWY) from auta"_s), QStringList{u"0"_s});
    }

    // The sample fleet file is of the present layout (nothing to upgrade, no copy made) and holds
    // six drivers, one of them over 60, and the firm's licence with five copies on vehicles.
    void sampleFileIsOfThePresentLayout()
    {
        // The folder is used as it comes, without upgrade(), because the layout of the sample
        // itself is being tested.
        AppFolder folder;
        {
            RunningApp run(folder);
            QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
            fleet::DriversPage *page = showDrivers(run);
            QVERIFY(page);
            QCOMPARE(page->GridKierowcy->model()->rowCount(), 6);
        }
        QCOMPARE(QDir(folder.path()).entryList({u"auta.db.bak-*"_s}), QStringList());
        QCOMPARE(folder.query(kAuta, u"select count(*) from firma_dokumenty where RODZAJ = 'Wypis z licencji' "
                                     "and POJAZD in (select KLUCZ from auta)"_s),
                 QStringList{u"5"_s});
        QCOMPARE(folder.query(kAuta, u"select count(*) from kierowcy where DATAUR <= date('now', '-60 years')"_s),
                 QStringList{u"1"_s});
    }

    // "Kierowcy" beside "Samochody" shows the drivers page: its list and buttons.
    void ribbonShowsTheDriversPage()
    {
        AppFolder folder;
        prepareDrivers(folder);
        RunningApp run(folder);
        auto *vehicles = testsupport::find<QAbstractButton>(run.gl(), u"AdvToolBarButton4"_s);
        auto *drivers = testsupport::find<QAbstractButton>(run.gl(), u"ButtonKierowcy"_s);
        QVERIFY(vehicles && drivers);
        // The same size and the same parent are what "beside" means here: both buttons stand in
        // one group of the ribbon.
        QCOMPARE(drivers->size(), vehicles->size());
        QCOMPARE(drivers->parentWidget(), vehicles->parentWidget());
        QVERIFY(!drivers->icon().isNull());
        fleet::DriversPage *page = showDrivers(run);
        QVERIFY(page);
        QCOMPARE(run.gl()->contentPage(), int(app::ContentDrivers));
        QVERIFY(page->GridKierowcy->isVisible());
        QCOMPARE(page->GridKierowcy->visibleTitles(),
                 (QStringList{u"Imię i nazwisko"_s, u"Telefon"_s, u"Kategorie"_s, u"Nr karty kierowcy"_s,
                              u"Najbliższy termin"_s}));
        // Row 0 is Jan Nowak and row 1 Adam Stary. The categories come from the document "Prawo
        // jazdy" and the card's number from "Karta kierowcy"; neither is a field of the driver
        // himself.
        QCOMPARE(testsupport::cellText(page->GridKierowcy, 0, u"Kategorie"_s), u"B, C, CE"_s);
        QCOMPARE(testsupport::cellText(page->GridKierowcy, 0, u"Nr karty kierowcy"_s), u"PL0000123"_s);
        // the card downloaded 20 February: next by 20 March
        QCOMPARE(testsupport::cellText(page->GridKierowcy, 0, u"Najbliższy termin"_s),
                 u"20.03.2026 \u2013 Pobranie danych z karty kierowcy"_s);
        // over 60 when examined: 30 months, overdue since 1 January
        QCOMPARE(testsupport::cellText(page->GridKierowcy, 1, u"Najbliższy termin"_s),
                 u"01.01.2026 \u2013 Badanie lekarskie"_s);
        for (QPushButton *b : {page->ButtonDodaj, page->ButtonEdytuj, page->ButtonUsun, page->ButtonDrukuj})
            QVERIFY(b->isVisible());
        QVERIFY(page->ButtonDrukuj->menu());
        QVERIFY(page->DeadlinesBar->isVisible());

        // the card of the driver picked: his fields, deadlines and documents
        clickRow(page->GridKierowcy, 0);
        // The report is about the selected driver, hence the click on row 0 just before.
        const fleet::Report card = page->cardReport();
        QCOMPARE(card.title, u"Karta kierowcy Jan Nowak"_s);
        // The blocks are flattened into lines, "label: value" for fields and "title: cell / cell"
        // for table rows, so that the checks do not depend on the order of the blocks.
        QStringList printed;
        for (const fleet::ReportBlock &b : card.blocks) {
            for (const auto &[label, value] : b.fields)
                printed << label + u": "_s + value;
            for (const QStringList &row : b.table.rows)
                printed << b.title + u": "_s + row.join(u" / "_s);
        }
        QVERIFY2(printed.contains(u"Data urodzenia: 02.04.1985"_s), qPrintable(printed.join(u"\n"_s)));
        QVERIFY2(printed.contains(u"Terminy: Pobranie danych z karty kierowcy / 20.03.2026 / 19 dni"_s),
                 qPrintable(printed.join(u"\n"_s)));
        // The two blanks between the slashes are the empty date of issue, which was not given for
        // this licence; the line also ends with an empty last cell.
        QVERIFY2(printed.contains(u"Dokumenty i uprawnienia: Prawo jazdy / B, C, CE / 00123/15/1465 /  / 01.05.2030 / "_s),
                 qPrintable(printed.join(u"\n"_s)));
        QVERIFY2(printed.contains(u"Pobrania karty kierowcy: 20.02.2026 / "_s), qPrintable(printed.join(u"\n"_s)));
    }

    // A driver added through the dialog with typed dates and a document, edited, and an edit
    // cancelled: the file holds what was typed and nothing of the cancelled edit.
    void driverAddEditCancel()
    {
        AppFolder folder;
        prepareDrivers(folder);
        {
        RunningApp run(folder);
        fleet::DriversPage *page = showDrivers(run);
        QVERIFY(page);
        bool seen = false, rowSeen = false;
        // The checks and the typing run inside the dialog, which opens only at the click on
        // "ButtonDodajKierowce" further down.
        inNextDriverDialog(&seen, [&](DriverDialog *d) {
            QCOMPARE(d->pager->currentIndex(), int(fleet::DriverPageDane));
            QCOMPARE(d->pager->count(), 4);
            QCOMPARE(d->pager->tabText(0), u"Dane"_s);
            QCOMPARE(d->pager->tabText(1), u"Uprawnienia"_s);
            QCOMPARE(d->pager->tabText(2), u"Pobrania karty"_s);
            QCOMPARE(d->pager->tabText(3), u"Tachograf"_s);
            typeOver(d, u"NAZWISKOIMIE"_s, u"Łukasz Żółć"_s);
            typeOver(d, u"DATAUR"_s, u"15.03.1960"_s);
            typeOver(d, u"TELEFON"_s, u"501 222 333"_s);
            // Typed without dots on purpose, unlike the date of birth; the file must hold
            // 2020-02-01 all the same.
            typeOver(d, u"ZATRUDNIONYOD"_s, u"01022020"_s);
            clickDriverTab(d, fleet::DriverPageUprawnienia);
            // Prepared before the click on the add button, for the same reason as the driver's
            // dialog: the row's dialog is modal, and the click returns after it is closed.
            testsupport::fillNextRowDialog({{u"RODZAJ"_s, u"Badanie psychologiczne"_s},
                                            {u"NUMER"_s, u"PS/1"_s},
                                            {u"WYDANY"_s, u"01.02.2024"_s}},
                                           &rowSeen);
            QVERIFY(testsupport::clickButton(d, u"ListUprawnieniaAdd"_s));
            QVERIFY(rowSeen);
            QCOMPARE(d->Uprawnienia->grid->model()->rowCount(), 1);
            QTest::mouseClick(d->ButtonOk, Qt::LeftButton);
        });
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonDodajKierowce"_s));
        // The click above has returned, so the dialog is closed and its results can be checked
        // without waiting.
        QVERIFY(seen);
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
        // examined at 63: 30 months, by 1 August 2026
        const int row = rowOf(page->GridKierowcy, u"Łukasz Żółć"_s);
        // -1 would mean that the list was not refreshed with the new driver.
        QVERIFY(row >= 0);
        QCOMPARE(testsupport::cellText(page->GridKierowcy, row, u"Najbliższy termin"_s),
                 u"01.08.2026 \u2013 Badanie psychologiczne"_s);

        // edited: the phone
        clickRow(page->GridKierowcy, rowOf(page->GridKierowcy, u"Jan Nowak"_s));
        // Set back to false, or the flag left from the first dialog would hide that this one did
        // not open.
        seen = false;
        inNextDriverDialog(&seen, [&](DriverDialog *d) {
            clickDriverTab(d, fleet::DriverPageDane);
            typeOver(d, u"TELEFON"_s, u"777 888 999"_s);
            QTest::mouseClick(d->ButtonOk, Qt::LeftButton);
        });
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonEdytujKierowce"_s));
        QVERIFY(seen);
        // The row is looked up again after saving instead of reusing the one clicked.
        QCOMPARE(testsupport::cellText(page->GridKierowcy, rowOf(page->GridKierowcy, u"Jan Nowak"_s), u"Telefon"_s),
                 u"777 888 999"_s);

        // cancelled: a name and a download typed, then "Anuluj"
        clickRow(page->GridKierowcy, rowOf(page->GridKierowcy, u"Jan Nowak"_s));
        seen = false;
        inNextDriverDialog(&seen, [&](DriverDialog *d) {
            clickDriverTab(d, fleet::DriverPageDane);
            typeOver(d, u"NAZWISKOIMIE"_s, u"Ktoś Inny"_s);
            clickDriverTab(d, fleet::DriverPagePobrania);
            QCOMPARE(d->PobraniaKarty->grid->model()->rowCount(), 1);
            rowSeen = false;
            testsupport::fillNextRowDialog({{u"DATA"_s, u"28.02.2026"_s}}, &rowSeen);
            QVERIFY(testsupport::clickButton(d, u"ListPobraniaKartyAdd"_s));
            QVERIFY(rowSeen);
            // The new download is shown in the dialog's grid at once, beside the one from the
            // preparation, though nothing may reach the file before "OK".
            QCOMPARE(d->PobraniaKarty->grid->model()->rowCount(), 2);
            QTest::mouseClick(d->ButtonAnuluj, Qt::LeftButton);
        });
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonEdytujKierowce"_s));
        QVERIFY(seen);
        QVERIFY(rowOf(page->GridKierowcy, u"Jan Nowak"_s) >= 0);
        QCOMPARE(rowOf(page->GridKierowcy, u"Ktoś Inny"_s), -1);
        // Cancelling must also drop the row from the data set in memory. A change left pending
        // there could be written together with some later edit.
        QCOMPARE(run.windows()->fleet->adkpob->pendingChangeCount(), 0);
        }
        // In SQLite joining with NULL gives NULL, so this row matches only if every column was
        // filled. The length of 32 checks that the new driver got a key. The name is searched
        // without its first letter, which is outside ASCII.
        const QStringList stored = folder.query(
            kAuta, u"select NAZWISKOIMIE || '|' || DATAUR || '|' || TELEFON || '|' || ZATRUDNIONYOD || '|' || "
                   "length(KLUCZ) from kierowcy where NAZWISKOIMIE like '%ukasz%'"_s);
        QCOMPARE(stored, QStringList{u"Łukasz Żółć|1960-03-15|501 222 333|2020-02-01|32"_s});
        // quote() turns a missing date into the word NULL instead of making the whole line NULL.
        // The deadline of 1 August shown in the list is worked out and not stored as the
        // document's end.
        QCOMPARE(folder.query(kAuta, u"select d.RODZAJ || '|' || d.NUMER || '|' || d.WYDANY || '|' || quote(d.WAZNADO) "
                                     "from kierowcy_dokumenty d join kierowcy k on k.KLUCZ = d.KLUCZKIER "
                                     "where k.NAZWISKOIMIE like '%ukasz%'"_s),
                 QStringList{u"Badanie psychologiczne|PS/1|2024-02-01|NULL"_s});
        QCOMPARE(folder.query(kAuta, u"select TELEFON from kierowcy where KLUCZ = 'k1'"_s), QStringList{u"777 888 999"_s});
        // nothing of the cancelled edit
        QCOMPARE(folder.query(kAuta, u"select NAZWISKOIMIE from kierowcy where KLUCZ = 'k1'"_s), QStringList{u"Jan Nowak"_s});
        // Only the download from the preparation is left; the one of 28 February went with the
        // cancelled edit.
        QCOMPARE(folder.query(kAuta, u"select DATA from kierowcy_pobrania"_s), QStringList{u"2026-02-20"_s});
    }

    // The bar lists the drivers' and the firm's deadlines with the vehicles'; a click on a
    // driver's opens his dialog on "Uprawnienia", on the firm's the firm's papers.
    void barOpensTheDriverAndTheFirm()
    {
        AppFolder folder;
        prepareDrivers(folder);
        RunningApp run(folder);
        // This is the bar on the vehicles page, so drivers' deadlines have to show there too and
        // not only on their own page.
        fleet::DueBar *bar = run.page()->DeadlinesBar;
        QVERIFY(bar->isVisible());
        QTreeWidgetItem *driver = barItem(bar, u"Adam Stary"_s);
        QTreeWidgetItem *firm = barItem(bar, u"Firma"_s);
        QVERIFY(driver && firm);
        QCOMPARE(driver->text(1), u"Badanie lekarskie"_s);
        // The end typed on the certificate, 2028-07-01, would not be overdue; the text follows the
        // shorter term of 30 months, which ended on 2026-01-01.
        QCOMPARE(driver->text(3), u"po terminie 59 dni"_s);
        QCOMPARE(firm->text(1), u"Polisa OCP przewoźnika"_s);

        bool seen = false;
        inNextDriverDialog(&seen, [&](DriverDialog *d) {
            QCOMPARE(d->pager->currentIndex(), int(fleet::DriverPageUprawnienia));
            // Shows that the dialog opened for the driver clicked, not for the one selected in the
            // drivers' list.
            QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"NAZWISKOIMIE"_s))->text(), u"Adam Stary"_s);
            QCOMPARE(d->Uprawnienia->grid->model()->rowCount(), 1);
            QTest::mouseClick(d->ButtonAnuluj, Qt::LeftButton);
        });
        QTest::mouseClick(bar->list->viewport(), Qt::LeftButton, {}, bar->list->visualItemRect(driver).center());
        QVERIFY(seen);

        seen = false;
        testsupport::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<fleet::FirmDialog *>(w);
            QVERIFY(d);
            seen = true;
            QCOMPARE(d->Dokumenty->grid->model()->rowCount(), 2);
            // Stored as the key 'a1', shown as the vehicle's registration number.
            QCOMPARE(testsupport::cellText(d->Dokumenty->grid, 1, u"Pojazd (wypis)"_s), u"WE 100"_s);
            QTest::mouseClick(d->ButtonAnuluj, Qt::LeftButton);
        });
        // Looked up again, because the list may have been filled anew while the driver's dialog
        // was open, and the earlier pointer would then be stale.
        firm = barItem(bar, u"Firma"_s);
        QTest::mouseClick(bar->list->viewport(), Qt::LeftButton, {}, bar->list->visualItemRect(firm).center());
        QVERIFY(seen);
    }

    // A vehicle marked as used abroad on "Ogólne" without a certified copy of the licence is
    // overdue in the bar ("brak wypisu z licencji"); one with a copy shows it on "Ogólne".
    void internationalVehicleNeedsACopy()
    {
        AppFolder folder;
        prepareDrivers(folder);
        // The mark for use abroad is not given, so it is NULL and the missing copy is no
        // obligation yet; the next check relies on that.
        folder.exec(kAuta, u"insert into auta (id, NRREJ, MARKA, KLUCZ) values (2, 'WE 200', 'DAF', 'a2')"_s);
        {
            RunningApp run(folder);
            QVERIFY(!barItem(run.page()->DeadlinesBar, u"WE 200"_s));
            // The dialogs below are opened by row number, so the order of the grid is confirmed
            // first.
            QCOMPARE(run.gridRow(0).at(2), u"WE 100"_s);
            // The text is carried out of the dialog and compared afterwards: a failed comparison
            // inside would return before the click that closes the dialog.
            QString copy;
            run.editVehicle(0, [&](fleet::VehicleDialog *d) {
                testsupport::clickTab(d, fleet::VehicleDialog::PageOgolne);
                copy = d->LabelWypis->text();
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
            QCOMPARE(copy, u"Wypis z licencji: nr 000111, ważny do 01.01.2031"_s);
            run.editVehicle(1, [&](fleet::VehicleDialog *d) {
                testsupport::clickTab(d, fleet::VehicleDialog::PageOgolne);
                QVERIFY(d->CheckMiedzynarodowy->isVisible());
                QVERIFY(!d->CheckMiedzynarodowy->isChecked());
                // Clicked near the left edge, where the box is drawn; the middle of a wide check
                // box may lie beyond its text and miss.
                QTest::mouseClick(d->CheckMiedzynarodowy, Qt::LeftButton, {},
                                  QPoint(6, d->CheckMiedzynarodowy->height() / 2));
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
            QTreeWidgetItem *missing = barItem(run.page()->DeadlinesBar, u"WE 200"_s);
            QVERIFY(missing);
            QCOMPARE(missing->text(1), u"brak wypisu z licencji"_s);
            // There is no document and so no date, and the column for the date says so in words.
            QCOMPARE(missing->text(2), u"brak"_s);
            // the overdue come first, the missing copy first of them
            QCOMPARE(run.page()->DeadlinesBar->list->topLevelItem(0), missing);
        }
        // WE 100 was only opened and closed, and its mark is still NULL rather than 0: looking at
        // a vehicle writes nothing to it.
        QCOMPARE(folder.query(kAuta, u"select NRREJ || '=' || quote(MIEDZYNARODOWY) from auta order by id"_s),
                 (QStringList{u"WE 100=NULL"_s, u"WE 200=1"_s}));
    }

    // "Terminy" lists every obligation within the horizon chosen.
    void deadlinesWithEachHorizon_data()
    {
        QTest::addColumn<int>("horizon"); // index of the choice
        QTest::addColumn<QStringList>("whose");
        // overdue: Adam Stary's medical; 10 March the OCP; 20 March the card's download; then
        // Jan Nowak's medical (1 June 2028), card (2029) and licence (2030), the copy (2031)
        QTest::newRow("14 dni") << 0 << QStringList{u"Adam Stary"_s, u"Firma"_s};
        // From 1 March, 14 days reach 15 March and take in the policy of the 10th but not the
        // download due on the 20th, which 30 days do.
        QTest::newRow("30 dni") << 1 << QStringList{u"Adam Stary"_s, u"Firma"_s, u"Jan Nowak"_s};
        // 90 days reach 30 May 2026 and find nothing more than 30 days do, as the next date is in
        // 2028.
        QTest::newRow("90 dni") << 2 << QStringList{u"Adam Stary"_s, u"Firma"_s, u"Jan Nowak"_s};
        // Overdue items are in every choice; this one adds the far dates. Jan Nowak stands four
        // times: download, examination, card and licence.
        QTest::newRow("wszystkie") << 3
                                   << QStringList{u"Adam Stary"_s, u"Firma"_s, u"Jan Nowak"_s, u"Jan Nowak"_s,
                                                  u"Jan Nowak"_s, u"Jan Nowak"_s, u"Firma"_s};
    }
    void deadlinesWithEachHorizon()
    {
        QFETCH(int, horizon);
        QFETCH(QStringList, whose);
        AppFolder folder;
        prepareDrivers(folder);
        RunningApp run(folder);
        bool seen = false;
        // The starting values of -1 cannot come from a filled dialog, so a step that was skipped
        // shows up in the comparisons after it.
        int chosen = -1, sortColumn = -1;
        qsizetype exported = -1;
        QStringList shown;
        testsupport::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<fleet::DeadlinesDialog *>(w);
            if (!d) {
                qWarning("not the deadlines dialog");
                return;
            }
            seen = true;
            d->ComboHoryzont->setFocus();
            // Home goes to the first choice whatever was selected at the opening, so the number of
            // Down presses equals the index wanted.
            QTest::keyClick(d->ComboHoryzont, Qt::Key_Home);
            for (int i = 0; i < horizon; ++i)
                QTest::keyClick(d->ComboHoryzont, Qt::Key_Down);
            chosen = d->ComboHoryzont->currentIndex();
            // Read before the click on the header, which sorts the list and would lose the order
            // by date.
            for (int i = 0; i < d->ListTerminy->topLevelItemCount(); ++i)
                shown << d->ListTerminy->topLevelItem(i)->text(0);
            // the CSV export has a row for each
            exported = d->shownList().rows.size();
            // sorted by whose it is at a click on the header
            QHeaderView *header = d->ListTerminy->header();
            // Five pixels into the first section keeps the click inside column 0 whatever its
            // width.
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
            sortColumn = d->ListTerminy->sortColumn();
            QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton);
        });
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonTerminy"_s));
        QVERIFY(seen);
        QCOMPARE(chosen, horizon);
        QCOMPARE(shown, whose);
        QCOMPARE(exported, whose.size());
        QCOMPARE(sortColumn, 0);
    }

    // A driver with documents is deleted only after a question naming them; they go with him
    // and his deadlines leave the bar. One the user keeps stays whole.
    void driverDeletedWithDocuments()
    {
        AppFolder folder;
        prepareDrivers(folder);
        {
        RunningApp run(folder);
        fleet::DriversPage *page = showDrivers(run);
        QVERIFY(page);
        QVERIFY(barItem(page->DeadlinesBar, u"Adam Stary"_s));
        // Row 1 is Adam Stary, who has one document, hence "1 dokumentem" in the question.
        clickRow(page->GridKierowcy, 1);
        // The reply has to be set before the click, since the question is asked and answered while
        // the click is being handled.
        recorder->answers = {false};
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonUsunKierowce"_s));
        QCOMPARE(recorder->questions, QStringList{u"Usunąć kierowcę Adam Stary wraz z 1 dokumentem?"_s});
        QCOMPARE(page->GridKierowcy->model()->rowCount(), 2);

        // Selected again, so that the second attempt does not depend on the selection having
        // outlived the refusal.
        clickRow(page->GridKierowcy, 1);
        recorder->answers = {true};
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonUsunKierowce"_s));
        // The recorder keeps the earlier question, so 2 means that the user was asked once more
        // and the first refusal was not remembered.
        QCOMPARE(recorder->questions.size(), 2);
        QCOMPARE(page->GridKierowcy->model()->rowCount(), 1);
        // Both bars must lose him, the one on the drivers page and the one on the vehicles page,
        // though he was deleted from only one of them.
        QVERIFY(!barItem(page->DeadlinesBar, u"Adam Stary"_s));
        QVERIFY(!barItem(run.page()->DeadlinesBar, u"Adam Stary"_s));
        }
        QCOMPARE(folder.query(kAuta, u"select NAZWISKOIMIE from kierowcy"_s), QStringList{u"Jan Nowak"_s});
        QCOMPARE(folder.query(kAuta, u"select count(*) from kierowcy_dokumenty where KLUCZKIER = 'k2'"_s),
                 QStringList{u"0"_s});
        // The other driver's three documents are untouched: the deletion goes by the driver's key.
        QCOMPARE(folder.query(kAuta, u"select count(*) from kierowcy_dokumenty where KLUCZKIER = 'k1'"_s),
                 QStringList{u"3"_s});
    }

private:
    testsupport::RecordedMessages recorder;
};

TARVIK_TEST_MAIN(TestDrivers)
#include "tst_drivers.moc"
