/*
 * Starts the whole application in a throwaway folder and checks what start-up, the ribbon, the
 * dialogs and closing leave behind. Started does the setting up: it lets a test alter the data
 * files first, then builds app::Windows for an edition name and shows the main window. The tests
 * read the result through gl() for the window and fdb() for the data module. A message recorder,
 * renewed for each test row, holds what the program told the user, so silence is checked as well
 * as wording. Tests that read a database file after a change destroy the windows first.
 */
#include "app/editionprofile.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "components/ribbon/ribbon.h"
#include "components/widgets/toggleslider.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/messages.h"
#include "components/webupdate/webupdatewizard.h"
#include "documents/searchdialog.h"
#include "records/contractordialog.h"
#include "records/employeedialog.h"
#include "records/employmentdialog.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/personnelfiledialog.h"
#include "records/sickleavedialog.h"
#include "fleet/ui/vehicledialog.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDialog>
#include <QHelpEvent>
#include <QScreen>
#include <QStyle>
#include <QToolTip>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace {
// The name is matched to the letter: the near-miss rows of editionProfile_data() show that other
// spacing or letter case gives the general profile instead of this one.
const QString kTransport = u"TARVIK 2015 - TRANSPORT"_s;

// The application started in a fresh folder, with the current directory at that folder
// (the tree files are looked up there).
struct Started
{
    // Builds a running application in a fixed order: folder, file changes, current directory,
    // windows, show. Tests inspect the state straight after this returns, without waiting, so
    // start-up has to be finished by then.
    explicit Started(const QString &edition, bool withInstall = true, std::function<void(AppFolder &)> prepare = {})
        : folder(withInstall)
    {
        // Has to run before the windows are built, because start-up reads the files that prepare
        // damages, removes or adds. An empty function leaves the folder as it was made.
        if (prepare)
            prepare(folder);
        // Remembered before the change so that the destructor can put it back; the current
        // directory belongs to the whole process and would otherwise carry over into the next
        // test.
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        windows = std::make_unique<app::Windows>(edition, folder.path());
        windows->gl->show();
    }
    // The windows go first, while the folder still exists and is still current. A test may already
    // have reset them; a second reset does nothing.
    ~Started()
    {
        windows.reset();
        QDir::setCurrent(previousDir);
    }
    // Borrowed from windows, as is the result of fdb(): both calls dereference it, so neither may
    // be used after a test has called windows.reset().
    app::MainWindow *gl() const { return windows->gl; }
    data::DataModule *fdb() const { return windows->fdb; }

    // Declared first, so it is made first and destroyed last, after everything that has files open
    // in it.
    AppFolder folder;
    QString previousDir;
    std::unique_ptr<app::Windows> windows;
};

// The tabs of an edition that shows the full ribbon, in tab order. Two captions occur twice
// because different pages share them, so the list has eight entries and must not be reduced to
// distinct names.
QStringList allRibbonCaptions()
{
    return {u"Dokumenty"_s, u"e - deklaracje"_s, u"Flota samochodowa"_s, u"Dodatki"_s, u"Ustawienia"_s,
            u"Wyceny i Kosztorysy"_s, u"Dodatki"_s, u"Ustawienia"_s};
}
} // namespace

// Each slot starts its own application, so no test depends on what another did. A slot whose name
// ends in _data fills the table for the slot of the same name without that ending, which then runs
// once for each row.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test row, and so before any Started exists: messages from start-up itself
    // are caught too.
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    // Fails the row if the program asked something the test had not prepared an answer for, and
    // lists those questions in the failure text.
    void cleanup()
    {
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    // One row for each edition name, with the profile expected from it. The selected column is a
    // ribbon page, while startPage is the index of a content page; the two are counted separately.
    void editionProfile_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<QString>("catalogue");
        QTest::addColumn<QString>("addon");

        const QStringList all = allRibbonCaptions();
        QTest::newRow("Remvid KV") << u"Remvid KV"_s << u"Remvid KV"_s << all << int(app::PageFlota) << 0
                                   << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        // Shows the same caption and tabs as the first row but opens on content page 8 instead of
        // 0, so the start page can't be derived from the caption.
        QTest::newRow("TARVIK 2015") << u"TARVIK 2015"_s << u"Remvid KV"_s << all << int(app::PageFlota) << 8
                                     << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        // The general profile again, with a different catalogue file and a different caption on
        // the add-on button.
        QTest::newRow("Ulvex KV") << u"Ulvex KV"_s << u"Remvid KV"_s << all << int(app::PageFlota) << 0
                                  << u"rolnik.db"_s << u"R-arira RI"_s;
        QTest::newRow("CENTRUM DOKUMENTACJI")
            << u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s << u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s
            << QStringList{u"Baza dokumentów"_s, u"Ustawienia"_s} << int(app::PageDokumenty) << 0
            << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        // Has the same two tabs as CENTRUM DOKUMENTACJI and differs from it in caption and
        // catalogue, przetargi.db instead of remvid.db.
        QTest::newRow("PRZETARGI") << u"TARVIK 2015 - PRZETARGI"_s << u"TARVIK 2015 - PRZETARGI"_s
                                   << QStringList{u"Baza dokumentów"_s, u"Ustawienia"_s}
                                   << int(app::PageDokumenty) << 0 << u"przetargi.db"_s << u"Zuzaru voziruved"_s;
        // This name is written without spaces around the dash, unlike the other special editions.
        // Making the spelling uniform would turn it into an unknown name.
        QTest::newRow("DEKLARACJE") << u"TARVIK 2015-DEKLARACJE"_s << u"TARVIK 2015-DEKLARACJE"_s
                                    << QStringList{u"e - deklaracje"_s, u"Ustawienia"_s}
                                    << int(app::PageDeklaracje) << 4 << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        QTest::newRow("TRANSPORT") << kTransport << kTransport
                                   << QStringList{u"Flota samochodowa"_s, u"Ustawienia"_s} << int(app::PageFlota)
                                   << 7 << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        QTest::newRow("WYCENY I KOSZTORYSY")
            << u"TARVIK 2015 - WYCENY I KOSZTORYSY"_s << u"TARVIK 2015 - WYCENY I KOSZTORYSY"_s
            << QStringList{u"Wyceny i Kosztorysy"_s, u"Ustawienia"_s} << int(app::PageWyceny) << 8
            << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        QTest::newRow("DODATKI") << u"TARVIK 2015 - DODATKI"_s << u"TARVIK 2015 - DODATKI"_s
                                 << QStringList{u"Dodatki"_s, u"Ustawienia"_s} << int(app::PageDodatki2) << 8
                                 << u"remvid.db"_s << u"Zuzaru voziruved"_s;
        // An unrecognised name isn't refused: it gets the values of the "Remvid KV" row, with the
        // full ribbon and content page 0.
        QTest::newRow("near miss: no spaces around the dash")
            << u"TARVIK 2015-TRANSPORT"_s << u"Remvid KV"_s << all << int(app::PageFlota) << 0 << u"remvid.db"_s
            << u"Zuzaru voziruved"_s;
        QTest::newRow("near miss: letter case") << u"tarvik 2015 - transport"_s << u"Remvid KV"_s << all
                                                << int(app::PageFlota) << 0 << u"remvid.db"_s
                                                << u"Zuzaru voziruved"_s;
    }

    // Compares the running window with the row. The soft member must keep the name exactly as
    // given even where the caption falls back, as in the near-miss rows.
    void editionProfile()
    {
        QFETCH(QString, edition);
        QFETCH(QString, caption);
        QFETCH(QStringList, tabs);
        QFETCH(int, selected);
        QFETCH(int, startPage);
        QFETCH(QString, catalogue);
        QFETCH(QString, addon);

        Started s(edition);
        // Checked first, so that a failed start-up reports its own message rather than a puzzling
        // mismatch further down.
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
        QVERIFY(s.gl()->startupCompleted());
        QCOMPARE(s.gl()->soft, edition);
        QCOMPARE(s.gl()->AdvToolBarPager1->caption(), caption);
        QCOMPARE(s.gl()->AdvToolBarPager1->visibleTabCaptions(), tabs);
        QCOMPARE(s.gl()->AdvToolBarPager1->activePage(), selected);
        QCOMPARE(s.gl()->contentPage(), startPage);
        // The tab bar of the content pages is hidden once start-up completes. After a start-up
        // that stops early it stays visible, as failedSwapLeavesBothFilesAndStops() checks.
        QVERIFY(!s.gl()->PageControl1->tabBar()->isVisible());
        // Compares the file name alone, because the folder in front of it differs from run to run.
        QCOMPARE(QFileInfo(s.fdb()->adConnection1->databasePath()).fileName(), catalogue);
        QCOMPARE(s.gl()->AdvGlowButton29->text(), addon);
        QVERIFY(!s.gl()->AdvToolBarPager1->isPageVisible(app::PageBazyDanych));
    }

    // The good case that missingTableStopsAtThatDataset() is the counterpart of: with the files
    // untouched, the listed datasets are open and nothing is reported.
    void deliveredEditionOpensEveryDataset()
    {
        Started s(kTransport);
        QVERIFY(recorder->messages.isEmpty());
        data::DataModule *f = s.fdb();
        // On failure the object name tells which dataset stayed closed, as the loop line alone
        // would not.
        for (data::Dataset *ds : {f->addok, f->addekl, f->adprac, f->adid, f->adauta, f->adac, f->adoc, f->adnw,
                                  f->adwin, f->adspoz, f->adl4, f->adurlopy, f->adakta, f->adzatr, f->adkontr})
            QVERIFY2(ds->isOpen(), qPrintable(ds->objectName()));
        QVERIFY(f->addok->recordCount() > 0);
        QCOMPARE(s.gl()->PageControl1->currentWidget()->objectName(), u"TabSheet8"_s);
        QCOMPARE(s.gl()->windowTitle(), u"gl"_s);
        QVERIFY(s.gl()->windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(s.gl()->Splitter1);
    }

    // The dialogs are held in wrappers that build them on first use. Calling isBuilt() doesn't
    // count as use, whereas converting the wrapper to a pointer does.
    void dialogsAreBuiltOnceWhenFirstReached()
    {
        Started s(kTransport);
        QVERIFY(!s.windows->dauta.isBuilt());
        QVERIFY(!s.windows->szukdok.isBuilt());
        QVERIFY(!s.gl()->WebUpdateWizard1.isBuilt());
        // The conversion to QDialog * is what builds the dialog. It becomes a child of the main
        // window but stays hidden until someone shows it.
        QDialog *dauta = s.windows->dauta;
        QCOMPARE(dauta->objectName(), u"dauta"_s);
        QCOMPARE(dauta->parentWidget(), s.gl());
        QVERIFY(!dauta->isVisible());
        // A second conversion must hand back the same object. The child count below also catches a
        // duplicate that was built and then forgotten.
        QCOMPARE(static_cast<QDialog *>(s.windows->dauta), dauta);
        QCOMPARE(s.gl()->findChildren<QDialog *>(u"dauta"_s).size(), 1);
        // the personnel file brings its employment dialog along
        QDialog *akta = s.windows->akta;
        QVERIFY(akta);
        QVERIFY(s.windows->zatrud.isBuilt());
    }

    // Deletes remvid.db before start-up and expects it to exist again afterwards, although this
    // edition ends up connected to rolnik.db.
    void ulvexCreatesEmptyRemvidOnTheWay()
    {
        Started s(u"Ulvex KV"_s, true, [](AppFolder &f) { QFile::remove(f.file(u"remvid.db"_s)); });
        QVERIFY(recorder->messages.isEmpty());
        QVERIFY(QFile::exists(s.folder.file(u"remvid.db"_s)));
        QCOMPARE(QFileInfo(s.fdb()->adConnection1->databasePath()).fileName(), u"rolnik.db"_s);
        QVERIFY(s.fdb()->addok->isOpen());
    }

    // A file named deklaracje.db.NEW found at start-up takes the place of deklaracje.db, and its
    // own name is gone afterwards.
    void pendingDeclarationsSwappedIn()
    {
        Started s(kTransport, true, [](AppFolder &f) {
            // A failed QVERIFY inside the lambda returns from the lambda alone; the test is still
            // marked as failed, but Started goes on to build the windows.
            QVERIFY(QFile::copy(f.file(u"deklaracje.db"_s), f.file(u"deklaracje.db.NEW"_s)));
            // Cuts the copy down to one row with a name of its own, so a count of 1 and NOWA.pdf
            // prove that the new file was opened and not the old one.
            f.exec(u"deklaracje.db.NEW"_s, u"delete from dokumenty; insert into dokumenty values ('NOWA.pdf', 'VAT\\')"_s);
        });
        QVERIFY(recorder->messages.isEmpty());
        QVERIFY(!QFile::exists(s.folder.file(u"deklaracje.db.NEW"_s)));
        QCOMPARE(s.fdb()->addekl->recordCount(), 1);
        QCOMPARE(s.fdb()->addekl->field(u"nazwa"_s).toString(), u"NOWA.pdf"_s);
    }

    // A pending file that is no sound catalogue is set aside as deklaracje.db.NEW.bad (an
    // older one replaced); the working file stays and start-up goes on.
    // With the tabs of the content pages hidden, the page keys do not switch pages: from the
    // vehicles page of the delivered edition no other page is reached.
    void hiddenContentPagesOutOfKeyboardReach_data()
    {
        // The key and modifiers travel as plain integers and are cast back to their Qt types in
        // the test.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
        // Qt reports Tab pressed with Shift as Key_Backtab, so that is the key to send here.
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier);
    }
    void hiddenContentPagesOutOfKeyboardReach()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Started s(kTransport);
        QVERIFY(s.gl()->startupCompleted());
        QCOMPARE(s.gl()->contentPage(), int(app::ContentVehicles));
        // The keys are sent to a widget inside the page because an unhandled key press travels
        // from the focused child up through its parents, which is how it would reach the tab
        // widget.
        auto *button = s.gl()->TabSheet8->findChild<QPushButton *>();
        QVERIFY(button);
        button->setFocus();
        // The page is checked after each press rather than once at the end, since a run of
        // switches could wrap round and finish on the starting page.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(s.gl()->contentPage(), int(app::ContentVehicles));
        }
        QVERIFY(recorder->messages.isEmpty());
    }

    // The damage column holds either one of the words garbage, empty and truncate, or SQL to run
    // on a copy of the good file.
    void damagedPendingDeclarationsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason"); // told in brackets; SQLite's own messages as they are
        const QString noCatalogue = u"brak tabeli dokumenty z kolumnami nazwa i patch"_s;
        QTest::newRow("not a database") << u"garbage"_s << u"file is not a database"_s;
        // SQLite accepts a file of zero bytes as a database without tables, so the complaint is
        // the missing table and not a file that is no database.
        QTest::newRow("empty file") << u"empty"_s << noCatalogue;
        QTest::newRow("no table dokumenty")
            << u"drop table dokumenty; create table inne (nazwa text, patch text)"_s << noCatalogue;
        QTest::newRow("no column patch") << u"drop table dokumenty; create table dokumenty (nazwa text)"_s
                                         << noCatalogue;
        // The empty reason makes the test skip the bracketed text; the rest of the message is
        // still checked.
        QTest::newRow("cut off") << u"truncate"_s << QString();
    }
    // Prepares a damaged pending file beside an older set-aside one, then checks three things: the
    // single message, the file set aside, and the untouched working catalogue.
    void damagedPendingDeclarationsSetAside()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QByteArray damagedBytes;
        // Capturing by reference is sound because the lambda runs inside the constructor of
        // Started, while the variables of this function are alive. That is also how damagedBytes
        // gets out.
        Started s(kTransport, true, [&](AppFolder &f) {
            const QString pending = f.file(u"deklaracje.db.NEW"_s);
            if (damage == u"garbage"_s || damage == u"empty"_s) {
                QFile out(pending);
                QVERIFY(out.open(QIODevice::WriteOnly));
                // For "empty" nothing is written: opening with WriteOnly has already created the
                // file with length zero.
                if (damage == u"garbage"_s)
                    out.write(QByteArray(8192, 'x'));
            } else {
                QVERIFY(QFile::copy(f.file(u"deklaracje.db"_s), pending));
                // QFile::copy() passes on the permissions of its source, and both the SQL and the
                // cut below need a file that can be written.
                QFile::setPermissions(pending, QFile::ReadOwner | QFile::WriteOwner);
                if (damage == u"truncate"_s) {
                    // many rows, so that the table spans pages beyond the cut
                    f.exec(u"deklaracje.db.NEW"_s, u"with recursive n(i) as (select 1 union all select i + 1 from n "
                                                   u"where i < 2000) insert into dokumenty select 'x' || i || '.pdf', "
                                                   u"'VAT\\' from n"_s);
                    QFile out(pending);
                    // ReadWrite keeps the contents. WriteOnly by itself would empty the file on
                    // opening, leaving nothing to cut in half.
                    QVERIFY(out.open(QIODevice::ReadWrite));
                    QVERIFY(out.resize(out.size() / 2));
                } else {
                    f.exec(u"deklaracje.db.NEW"_s, damage);
                }
            }
            // Plants a set-aside file from an earlier time. Its text differs from the damaged
            // bytes, so the comparison at the end shows that it was replaced.
            QFile old(f.file(u"deklaracje.db.NEW.bad"_s));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older one");
            old.close();
            // Read after the damage is complete, so these are the exact bytes start-up will find.
            QFile in(pending);
            QVERIFY(in.open(QIODevice::ReadOnly));
            damagedBytes = in.readAll();
        });
        QVERIFY(s.gl()->startupCompleted());
        QCOMPARE(recorder->messages.size(), 1);
        const QString message = recorder->messages.first();
        QVERIFY2(message.contains(QDir::toNativeSeparators(s.folder.file(u"deklaracje.db.NEW"_s))), qPrintable(message));
        // The reason stands between " (" and "), ", as in " (file is not a database), ". Searching
        // with the brackets makes sure that it is the whole reason and not part of a longer one.
        if (!reason.isEmpty())
            QVERIFY2(message.contains(u" ("_s + reason + u"), "_s), qPrintable(message));
        QVERIFY2(message.contains(u"Odłożono go jako "_s + QDir::toNativeSeparators(s.folder.file(u"deklaracje.db.NEW.bad"_s))),
                 qPrintable(message));
        QVERIFY(!QFile::exists(s.folder.file(u"deklaracje.db.NEW"_s)));
        QFile aside(s.folder.file(u"deklaracje.db.NEW.bad"_s));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        // Byte for byte the same: the damaged file is kept as it was found, neither repaired nor
        // cut.
        QCOMPARE(aside.readAll(), damagedBytes);
        // the working file is the installed one, open and whole
        QVERIFY(s.fdb()->addekl->isOpen());
        // The expected count is read from the file by a separate query, so the test holds whatever
        // number of rows the installed catalogue has.
        QCOMPARE(s.fdb()->addekl->recordCount(),
                 s.folder.query(u"deklaracje.db"_s, u"select count(*) from dokumenty"_s).first().toInt());
        QVERIFY(s.fdb()->addekl->recordCount() > 0);
    }

    // When the swap can't be done, start-up reports it once and stops before opening the
    // connection. The window still appears, with the tab bar showing.
    void failedSwapLeavesBothFilesAndStops()
    {
        // A folder in place of deklaracje.db makes the rename over it fail, also for root
        // (who ignores the permissions of a read-only folder).
        Started s(kTransport, true, [](AppFolder &f) {
            // Renaming instead of copying also frees the name deklaracje.db, which the next line
            // needs for its folder.
            QVERIFY(QFile::rename(f.file(u"deklaracje.db"_s), f.file(u"deklaracje.db.NEW"_s)));
            // The inner folder keeps deklaracje.db from being empty, so it can't be removed as an
            // empty folder either, and it gives the test something to find untouched later.
            QVERIFY(QDir(f.path()).mkpath(u"deklaracje.db/keep"_s));
        });
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY2(recorder->messages.first().contains(u"deklaracje.db.NEW"_s), qPrintable(recorder->messages.first()));
        QVERIFY(QFile::exists(s.folder.file(u"deklaracje.db.NEW"_s)));
        QVERIFY(QFileInfo(s.folder.file(u"deklaracje.db/keep"_s)).isDir());
        QVERIFY(!s.gl()->startupCompleted());
        QVERIFY(!s.fdb()->adConnection1->isOpen());
        QVERIFY(s.gl()->PageControl1->tabBar()->isVisible());
        QCOMPARE(s.gl()->contentPage(), int(app::ContentVehicles));
        QVERIFY(s.gl()->isVisible());
    }

    // The datasets open one after another and the first failure ends the sequence: adac is open
    // already, adoc fails, and adnw and adkontr are left closed.
    void missingTableStopsAtThatDataset()
    {
        Started s(kTransport, true, [](AppFolder &f) { f.exec(u"auta.db"_s, u"drop table oc"_s); });
        // The text is SQLite's own message, passed on unchanged, and it comes once because no
        // further dataset is tried.
        QCOMPARE(recorder->messages, QStringList{u"no such table: oc"_s});
        data::DataModule *f = s.fdb();
        QVERIFY(f->adac->isOpen());
        QVERIFY(!f->adoc->isOpen());
        QVERIFY(!f->adnw->isOpen());
        QVERIFY(!f->adkontr->isOpen());
        // A closed dataset can still be asked for its count and answers 0.
        QCOMPARE(f->adoc->recordCount(), 0);
        QVERIFY(s.gl()->isVisible());
        QTabBar *tabs = s.gl()->PageControl1->tabBar();
        QVERIFY(tabs->isVisible());
        // a page picked with its tab shows with its content
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(app::ContentContractors).center());
        QCOMPARE(s.gl()->contentPage(), int(app::ContentContractors));
        auto *grid = s.gl()->TabSheet3->findChild<components::DBGrid *>();
        QVERIFY(grid);
        QVERIFY(grid->isVisible());
    }

    // An empty prepare text leaves the table as installed; the other row puts in 57, which
    // start-up must not overwrite with 1.
    void counterSeededOnlyWhenEmpty_data()
    {
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty table gets 1") << QString() << u"1"_s;
        QTest::newRow("existing counter kept") << u"insert into id values (57)"_s << u"57"_s;
    }

    void counterSeededOnlyWhenEmpty()
    {
        QFETCH(QString, prepare);
        QFETCH(QString, expected);
        {
            Started s(kTransport, true, [&](AppFolder &f) {
                if (!prepare.isEmpty())
                    f.exec(u"ulvex.db"_s, prepare);
            });
            QVERIFY(recorder->messages.isEmpty());
            QCOMPARE(s.fdb()->adid->field(u"id"_s).toString(), expected);
            s.windows.reset(); // release the exclusive lock before reading the file
            // Read from the file itself, so a value that lived in the dataset alone would not
            // pass.
            QCOMPARE(s.folder.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{expected});
        }
    }

    // The button switches the tree and DBGrid2 between 10 and 13 points. DBGrid4 is checked both
    // times to show that it keeps its 10.
    void textSizeToggle()
    {
        Started s(kTransport);
        app::MainWindow *gl = s.gl();
        QCOMPARE(gl->TreeView2->font().pointSize(), 10);
        QCOMPARE(gl->DBGrid2->font().pointSize(), 10);
        QCOMPARE(gl->DBGrid4->font().pointSize(), 10);
        QVERIFY(testsupport::clickButton(gl, u"AdvSmoothSlider2"_s));
        QCOMPARE(gl->TreeView2->font().pointSize(), 13);
        QCOMPARE(gl->DBGrid2->font().pointSize(), 13);
        QCOMPARE(gl->DBGrid4->font().pointSize(), 10);
        // the hidden copy runs the same command
        gl->AdvSmoothSlider1->click();
        // Going back to 10 shows that both buttons work on one shared state. With a state of its
        // own, the second button would have set 13 again.
        QCOMPARE(gl->TreeView2->font().pointSize(), 10);
        QCOMPARE(gl->DBGrid2->font().pointSize(), 10);
    }

    void ribbonNavigation_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("page");
        QTest::newRow("Szefa") << u"AdvToolBarButton2"_s << u"TabSheet2"_s;
        QTest::newRow("Sekretarki") << u"AdvToolBarButton3"_s << u"TabSheet3"_s;
        QTest::newRow("Akta osobowe") << u"AdvToolBarButton1"_s << u"TabSheet4"_s;
        QTest::newRow("Dokumenty") << u"AdvToolBarButton11"_s << u"TabSheet1"_s;
        QTest::newRow("Samochody") << u"AdvToolBarButton4"_s << u"TabSheet8"_s;
    }

    // A ribbon button changes the content page and leaves the ribbon on the page it was on, which
    // is why the active ribbon page is noted before the click.
    void ribbonNavigation()
    {
        QFETCH(QString, button);
        QFETCH(QString, page);
        Started s(u"Remvid KV"_s);
        const int ribbonPage = s.gl()->AdvToolBarPager1->activePage();
        QVERIFY(testsupport::clickButton(s.gl(), button));
        QCOMPARE(s.gl()->PageControl1->currentWidget()->objectName(), page);
        QCOMPARE(s.gl()->AdvToolBarPager1->activePage(), ribbonPage);
        // with its content in place
        auto *grid = s.gl()->PageControl1->currentWidget()->findChild<components::DBGrid *>();
        QVERIFY(grid);
        QVERIFY(grid->isVisible());
    }

    // Goes through the ribbon without the mouse: Return on a tab, Enter on a button, then an arrow
    // key to the neighbouring button.
    void ribbonIsUsableWithTheKeyboard()
    {
        Started s(u"Remvid KV"_s);
        auto *ribbon = s.gl()->AdvToolBarPager1;
        QToolButton *tab = ribbon->tabButton(app::PageDokumenty);
        tab->setFocus();
        QTest::keyClick(tab, Qt::Key_Return);
        // The page may change a little after the key press, so the check is repeated until it
        // holds or times out.
        QTRY_COMPARE(ribbon->activePage(), int(app::PageDokumenty));
        // the button of the page: Enter presses it
        auto *docs = s.gl()->ribbonButton(u"AdvToolBarButton11"_s);
        // Moves away from the documents page first; otherwise the check after Enter could pass
        // without the key having done anything.
        s.gl()->selectContentPage(app::ContentVehicles);
        docs->setFocus();
        QTest::keyClick(docs, Qt::Key_Enter);
        QTRY_COMPARE(s.gl()->contentPage(), int(app::ContentDocuments));
        // arrows move along the row
        QTest::keyClick(docs, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget()->objectName(), u"AdvToolBarButton12"_s);
    }

    // The close button ends the application in steps: the ending signal is sent once, the
    // counter's connection and dataset close, and the window hides.
    void closeButtonDisconnectsCounterAndEnds()
    {
        Started s(kTransport);
        // Has to exist before the click, because a spy records only signals sent after it was
        // made.
        QSignalSpy ending(s.gl(), &app::MainWindow::applicationEnding);
        s.gl()->AdvToolBarPager1->closeButton()->click();
        QCOMPARE(ending.size(), 1);
        QVERIFY(!s.fdb()->adConnection2->isOpen());
        QVERIFY(!s.fdb()->adid->isOpen());
        QVERIFY(s.fdb()->aDConnection4->isOpen()); // closed later, with the data module
        QVERIFY(!s.gl()->isVisible());
    }

    // A record deleted but never applied must still be in the file after closing. The dataset
    // counts one fewer at once, yet the table has its old number of rows.
    void pendingDeletionNotAppliedOnClose()
    {
        int before = 0;
        {
            Started s(kTransport);
            before = s.fdb()->adauta->recordCount();
            QVERIFY(before > 0);
            s.fdb()->adauta->deleteRecord();
            QCOMPARE(s.fdb()->adauta->recordCount(), before - 1);
            s.gl()->closeApplication();
            // Destroys the data module before the file is read, so a write during its destruction
            // would show in the count as well.
            s.windows.reset();
            QCOMPARE(s.folder.query(u"auta.db"_s, u"select count(*) from auta"_s), QStringList{QString::number(before)});
        }
    }

    void ribbonCaptionsAreWhole_data()
    {
        QTest::addColumn<QString>("edition");
        for (const QString &edition :
             {u"Remvid KV"_s, u"TARVIK 2015"_s, u"Ulvex KV"_s, u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s,
              u"TARVIK 2015 - PRZETARGI"_s, u"TARVIK 2015-DEKLARACJE"_s, kTransport,
              u"TARVIK 2015 - WYCENY I KOSZTORYSY"_s, u"TARVIK 2015 - DODATKI"_s})
            QTest::newRow(qPrintable(edition)) << edition;
    }

    // Every captioned button of every page the edition offers shows its caption whole, on
    // at most two lines broken at a space, each line within the text area the style draws
    // into; hovering shows the caption.
    void ribbonCaptionsAreWhole()
    {
        QFETCH(QString, edition);
        Started s(edition);
        auto *ribbon = s.gl()->AdvToolBarPager1;
        int checked = 0;
        for (int page = 0; page < ribbon->pageCount(); ++page) {
            if (!ribbon->isPageVisible(page))
                continue;
            // The page is brought to the front because its buttons are measured below, and widgets
            // on a page not yet shown need not have their final size.
            QTest::mouseClick(ribbon->tabButton(page), Qt::LeftButton);
            QTRY_COMPARE(ribbon->activePage(), page);
            // Lets pending layout events run, so that the widths read below are settled.
            QCoreApplication::processEvents();
            for (auto *button : ribbon->page(page)->findChildren<components::RibbonButton *>()) {
                if (button->text().isEmpty())
                    continue; // the declaration categories show pictures only
                // Line breaks and repeated spaces are folded into single spaces, which lets the
                // caption be compared with its lines joined by one space.
                const QString caption = button->text().simplified();
                const QStringList lines = button->captionLines();
                QVERIFY2(lines.size() <= 2, qPrintable(caption));
                QCOMPARE(lines.join(u' '), caption);
                const QFontMetrics metrics(button->font());
                const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
                // The frame is taken off at both sides: a button 80 pixels wide with a frame of 2
                // leaves 76 for a line of text.
                const int area = button->width() - 2 * frame;
                for (const QString &line : lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= area,
                             qPrintable(u"%1: \"%2\" in %3 px (wants %4)"_s.arg(button->objectName(), line)
                                            .arg(area)
                                            .arg(button->sizeHint().width())));
                QVERIFY2(button->width() >= 79, qPrintable(button->objectName()));
                const QPoint centre = button->rect().center();
                // Sending the tooltip event directly stands in for resting the mouse on the
                // button, without the wait for the hover delay.
                QHelpEvent hover(QEvent::ToolTip, centre, button->mapToGlobal(centre));
                QApplication::sendEvent(button, &hover);
                QTRY_COMPARE(QToolTip::text(), caption);
                QToolTip::hideText();
                ++checked;
            }
        }
        // Guards against passing for want of anything to check, should no visible page contain a
        // captioned button.
        QVERIFY(checked > 0);
    }

    // Fixes three captions by their exact lines: two that fit on two lines at a width of 80, and
    // one whose second line is too long for that and makes the button wider.
    void longCaptionsBreakAtASpaceAndWidenOnlyWhenNeeded()
    {
        Started s(u"Remvid KV"_s);
        auto *ribbon = s.gl()->AdvToolBarPager1;
        QTest::mouseClick(ribbon->tabButton(app::PageUstawienia), Qt::LeftButton);
        QTRY_COMPARE(ribbon->activePage(), int(app::PageUstawienia));
        auto *update = s.gl()->ribbonButton(u"AdvGlowButton45"_s);
        QCOMPARE(update->captionLines(), (QStringList{u"Sprawdź"_s, u"aktualizacje"_s}));
        QCOMPARE(update->width(), 80); // two lines fit the button's own width
        QTest::mouseClick(ribbon->tabButton(app::PageWyceny), Qt::LeftButton);
        QTRY_COMPARE(ribbon->activePage(), int(app::PageWyceny));
        QCoreApplication::processEvents();
        auto *cpv = s.gl()->ribbonButton(u"AdvGlowButton50"_s);
        QCOMPARE(cpv->captionLines(), (QStringList{u"Kody"_s, u"CPV,CPC"_s}));
        QCOMPARE(cpv->width(), 80);
        // a caption that two lines of the button's own width cannot hold widens it
        auto *europe = s.gl()->ribbonButton(u"AdvGlowButton52"_s);
        QCOMPARE(europe->captionLines(), (QStringList{u"Europejskie"_s, u"zamówienia publiczne"_s}));
        QVERIFY(europe->width() > 111);
    }

    // Restore gives three quarters of the screen, centred; maximise gives the screen back.
    // The caption row moves a restored window and a double click on it maximises it.
    void windowRestoresMovesAndMaximises()
    {
        Started s(kTransport);
        app::MainWindow *gl = s.gl();
        gl->showMaximized();
        QTRY_VERIFY(gl->isMaximized());
        // The available area leaves out task bars and the like. On an area of 1920 by 1080 the
        // restored size expected below is 1440 by 810, unless the contents need more.
        const QRect screen = gl->screen()->availableGeometry();
        QTest::mouseClick(gl->AdvToolBarPager1->maximizeButton(), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        // three quarters of the screen, or the least the window's contents need
        QTRY_COMPARE(gl->size(), (screen.size() * 3 / 4).expandedTo(gl->minimumSizeHint()));
        // One pixel of tolerance, because an odd amount of spare width can't be divided equally
        // between both sides. The failure text gives the position and size.
        QVERIFY2(qAbs(gl->geometry().center().x() - screen.center().x()) <= 1,
                 qPrintable(u"%1,%2 %3x%4"_s.arg(gl->x()).arg(gl->y()).arg(gl->width()).arg(gl->height())));

        // dragged by its caption row
        auto *caption = gl->AdvToolBarPager1->findChild<QWidget *>(u"RibbonCaption"_s);
        QVERIFY(caption);
        const QPoint before = gl->pos();
        // In the coordinates of the caption row, as the mouse functions expect. The window should
        // follow by the same distance, 40 to the left and 25 down.
        const QPoint grip = caption->rect().center();
        QTest::mousePress(caption, Qt::LeftButton, {}, grip);
        QTest::mouseMove(caption, grip + QPoint(-40, 25));
        QTest::mouseRelease(caption, Qt::LeftButton, {}, grip + QPoint(-40, 25));
        QTRY_COMPARE(gl->pos(), before + QPoint(-40, 25));

        // sized at its right edge
        QWidget *client = gl->centralWidget();
        const int width = gl->width();
        // Two pixels inside the right edge and halfway down, so the press falls on the border that
        // sizes the width and well away from the corners.
        const QPoint edge(client->width() - 2, client->height() / 2);
        QTest::mousePress(client, Qt::LeftButton, {}, edge);
        QTest::mouseMove(client, edge + QPoint(60, 0));
        QTest::mouseRelease(client, Qt::LeftButton, {}, edge + QPoint(60, 0));
        QTRY_COMPARE(gl->width(), width + 60);

        // a double click on the caption row maximises, and then restores where it was
        const QRect restored = gl->geometry();
        QTest::mouseDClick(caption, Qt::LeftButton, {}, grip);
        QTRY_VERIFY(gl->isMaximized());
        QTRY_COMPARE(gl->geometry(), screen);
        QTest::mouseClick(gl->AdvToolBarPager1->maximizeButton(), Qt::LeftButton);
        QTRY_VERIFY(!gl->isMaximized());
        QTRY_COMPARE(gl->geometry(), restored);
    }

    // Without CustomizeWindowHint Qt picks the title bar buttons by itself, so the test asks for
    // that flag as well as for the absence of the two buttons.
    void dialogsHaveNoMinimiseOrMaximise()
    {
        Started s(u"Remvid KV"_s);
        app::Windows *w = s.windows.get();
        // Calling get() on each wrapper gives the dialog itself, so the flags can be read without
        // showing any of them.
        const QList<QWidget *> dialogs{w->dprac.get(), w->dkontr.get(), w->szukdok.get(), w->akta.get(),
                                       w->dauta.get(),  w->spozn.get(),  w->l44.get(),     w->urlopy1.get(),
                                       w->zatrud.get(), s.gl()->WebUpdateWizard1.get()};
        for (QWidget *dialog : dialogs) {
            const Qt::WindowFlags flags = dialog->windowFlags();
            QVERIFY2(flags & Qt::CustomizeWindowHint, qPrintable(dialog->objectName()));
            QVERIFY2(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)),
                     qPrintable(dialog->objectName()));
        }
    }

private:
    // Replaced by init() and released by cleanup(), so the messages of one row are never counted
    // in the next.
    std::unique_ptr<platform::MessageRecorder> recorder;
};

// The moc output included after this belongs to the class above, which needs it here because it is
// declared in a source file and not in a header.
TARVIK_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
