// The reminders over the whole fleet, through the running program: "Odnów" on a driver's and on
// the firm's documents, "Terminy" opened by --terminy and its calendar file, and the firm's
// warning horizon deciding the lists' amber and the bar.
#include "app/deadlinecheck.h"
#include "app/mainwindow.h"
#include "app/remindersdialog.h"
#include "components/dbgrid/dbgrid.h"
#include "components/ribbon/ribbon.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "data/datasource.h"
#include "data/schemaupgrade.h"
#include "fleet/ui/deadlinesbar.h"
#include "fleet/ui/deadlinesdialog.h"
#include "fleet/ui/driverdialog.h"
#include "fleet/ui/driverspage.h"
#include "fleet/ui/firmdialog.h"
#include "fleet/model/fleet.h"
#include "fleet/ui/listeditor.h"
#include "fleet/ui/rowdialog.h"
#include "fleet/ui/vehiclespage.h"
#include "platform/clock.h"
#include "platform/savename.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;
using testsupport::RunningApp;

namespace
{

const QString kAuta = u"auta.db"_s;
// The fixed clock behind the dates in these tests. Against it the OC of 21 March is 20 days away
// and the OCP of 10 March 9 days away, so moving it changes which obligations fall inside a
// horizon.
const QDateTime kNow(QDate(2026, 3, 1), QTime(9, 30));

// The folder's fleet file at the present layout with one vehicle (an OC policy in 20 days),
// driver Adam Stary (born 1962, his medical certificate until 1 July 2028) and the firm's OCP
// policy until 10 March 2026.
void prepare(const AppFolder &folder)
{
    {
        // The inner block ends the connection's life before the same file is changed through
        // folder.exec and later opened by the program.
        data::Connection c(u"prepare"_s);
        c.setDatabase(folder.file(kAuta));
        c.open();
        // The upgrade has to come first, because the statements below write to tables and columns
        // of the present layout.
        fleet::Fleet::upgrade().run(&c, kNow.addDays(-1));
        c.close();
    }
    // Drops whatever auta.db.bak-* files are there after the upgrade, so a test starts with the
    // fleet file alone.
    for (const QString &backup : QDir(folder.path()).entryList({u"auta.db.bak-*"_s}))
        QFile::remove(folder.file(backup));
    // The tables are emptied before the inserts because later checks compare whole tables and
    // expect exactly one vehicle. Rows are tied together by text keys, not ids: 'a1' joins the
    // policy to the vehicle, and 'k2' joins the certificate and the card download to the driver.
    folder.exec(kAuta, u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
                       "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                       "delete from tachografy; delete from kierowcy; delete from kierowcy_dokumenty;"
                       "delete from kierowcy_pobrania; delete from firma_dokumenty;"
                       "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WE 100', 'MAN', 'a1');"
                       "insert into oc (WAZNADO, NRPOLISY, KLUCZAUTA) values ('2026-03-21', 'OC/1', 'a1');"
                       "insert into kierowcy (KLUCZ, NAZWISKOIMIE, DATAUR) values ('k2', 'Adam Stary', '1962-01-20');"
                       "insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WYDANY, WAZNADO) values "
                       "('k2', 'Badanie lekarskie', 'L/1', '2023-07-01', '2028-07-01');"
                       "insert into kierowcy_pobrania (KLUCZKIER, DATA) values ('k2', '2026-02-20');"
                       "insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values "
                       "('Polisa OCP przewoźnika', 'OCP/77', '2026-03-10');"_s);
}

void clickRow(components::DBGrid *grid, int row)
{
    // The click goes to the viewport because that is the widget which receives a scroll area's
    // mouse events. It makes the row current, and the "Odnów" pressed afterwards works on that
    // row.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 0).center());
}

QString shown(QWidget *dialog, const QString &column)
{
    // Row dialog fields are found by object name, "Field" plus the database column, as in
    // FieldWAZNADO. A missing field gives a marker text, so the comparison fails with a readable
    // value instead of a null pointer crash.
    auto *field = dialog->findChild<QLineEdit *>(u"Field"_s + column);
    return field ? field->text() : u"<no field>"_s;
}

// In the row dialog that opens next: the dates it shows (from, until), then "Ok".
void readNextRowDialog(bool *seen, QString *from, QString *until, const QString &fromColumn)
{
    // Must be called before the click that opens the row dialog, since that click does not return
    // until the dialog closes. The lambda copies the pointers and the column name, so a temporary
    // name is fine, but the variables pointed to must outlive the dialog. Another kind of window
    // leaves them untouched.
    testsupport::onNextModal([=](QWidget *w) {
        auto *dialog = qobject_cast<fleet::RowDialog *>(w);
        if (!dialog)
            return;
        *seen = true;
        *from = fromColumn.isEmpty() ? QString() : shown(w, fromColumn);
        *until = shown(w, u"WAZNADO"_s);
        QTest::mouseClick(dialog->ButtonOk, Qt::LeftButton);
    });
}

QColor inkOf(const RunningApp &run)
{
    // Looks only at row 0, the one vehicle that prepare() inserts. When the model gives no
    // foreground colour the conversion yields an invalid QColor, and the horizon test reads that
    // as unmarked.
    const int column = run.fdb()->Dataauta->columnIndex(u"Najbliższy termin"_s);
    return run.grid()->model()->index(0, column).data(Qt::ForegroundRole).value<QColor>();
}

} // namespace

// Each test builds its own folder with prepare(), starts the program on it and works it by mouse
// and keyboard. Handlers for modal windows are set up before the click that opens them and record
// what they saw in locals, which the test checks once the click returns. The clock, recorded
// messages and save names are set up anew around every test.
class TestRemindersFleet : public QObject
{
    Q_OBJECT

    testsupport::RecordedMessages m_messages;
    // Stands in for the user when the program asks for a file name to save under. A test queues
    // its answer beforehand, and a question left without one makes cleanup() fail.
    std::unique_ptr<platform::SaveNameRecorder> m_names;

private slots:
    void initTestCase()
    {
        // the reminder settings' autostart entry, should a test reach it, stays in the test's folder
        static QTemporaryDir config;
        // The folder is static because QTemporaryDir deletes its directory when destroyed. A plain
        // local would leave the variable naming a folder that is gone.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    }
    void init()
    {
        m_messages.start();
        m_names = std::make_unique<platform::SaveNameRecorder>();
        platform::setNow(kNow);
    }
    void cleanup()
    {
        // The clock and the messages are dealt with before the check, because a failing QVERIFY
        // returns from the function at once and would skip them.
        platform::setNow({});
        m_messages.finish();
        QVERIFY(m_names->unanswered.isEmpty());
        m_names.reset();
    }

    // A driver of 66 renews his medical certificate for 30 months; the firm's OCP for a year.
    void renewDriverAndFirmDocuments()
    {
        AppFolder folder;
        prepare(folder);
        {
            // The program lives only inside this block, so the queries after it read what was
            // really stored in the file.
            RunningApp run(folder);
            QVERIFY(testsupport::clickButton(run.gl(), u"ButtonKierowcy"_s));
            fleet::DriversPage *page = run.windows()->driversPage;
            clickRow(page->GridKierowcy, 0);
            bool seen = false, rowSeen = false;
            QString from, until;
            // Runs while the click on ButtonEdytujKierowce is still waiting for the dialog, so
            // capturing the locals by reference is sound.
            testsupport::onNextModal([&](QWidget *w) {
                auto *d = qobject_cast<fleet::DriverDialog *>(w);
                if (!d)
                    return;
                seen = true;
                QTabBar *bar = d->pager->tabBar();
                // The tab is brought forward first, because a click on a grid of a hidden page
                // would not select its row.
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(fleet::DriverPageUprawnienia).center());
                clickRow(d->Uprawnienia->grid, 0);
                // downloads are no obligations to renew
                QVERIFY(!d->findChild<QToolButton *>(u"ListPobraniaKartyRenew"_s));
                // A second handler inside the first: the row dialog opens on top of the driver's.
                // It is read and accepted before the clickButton below returns, and only then is
                // the driver dialog itself accepted.
                readNextRowDialog(&rowSeen, &from, &until, u"WYDANY"_s);
                QVERIFY(testsupport::clickButton(d, u"ListUprawnieniaRenew"_s));
                QTest::mouseClick(d->ButtonOk, Qt::LeftButton);
            });
            QVERIFY(testsupport::clickButton(run.gl(), u"ButtonEdytujKierowce"_s));
            QVERIFY(seen);
            QVERIFY(rowSeen);
            // The new certificate starts the day after the old one ends, whatever today's date is:
            // 1 July 2028 gives 2 July 2028.
            QCOMPARE(from, u"02.07.2028"_s);
            // 30 months from 2 July 2028 is 2 January 2031, and the last valid day is the one
            // before. The age counts at the new start, when the driver, born in January 1962, is
            // 66; on the test's own date he is 64.
            QCOMPARE(until, u"01.01.2031"_s);

            // Both flags are used again, so they are cleared; otherwise the driver's pass would
            // satisfy the checks for the firm.
            seen = rowSeen = false;
            testsupport::onNextModal([&](QWidget *w) {
                auto *d = qobject_cast<fleet::FirmDialog *>(w);
                if (!d)
                    return;
                seen = true;
                clickRow(d->Dokumenty->grid, 0);
                // The empty column name skips reading a start date, and only the end date is
                // compared for the firm's policy.
                readNextRowDialog(&rowSeen, &from, &until, QString());
                QVERIFY(testsupport::clickButton(d, u"ListDokumentyFirmyRenew"_s));
                QTest::mouseClick(d->ButtonOk, Qt::LeftButton);
            });
            QVERIFY(testsupport::clickButton(run.gl(), u"ButtonFirma"_s));
            QVERIFY(seen);
            QVERIFY(rowSeen);
            // With no start date the end simply moves by a year and keeps its day: 10 March 2026
            // becomes 10 March 2027.
            QCOMPARE(until, u"10.03.2027"_s);
            // the renewed OCP no longer counts: nothing of the firm's is due
            for (const fleet::Deadline &d : run.windows()->fleet->dueWithin(kNow.date(), 30))
                QVERIFY2(d.owner != fleet::Owner::Firm, qPrintable(d.what));
        }
        // In SQL, joining text with NULL gives NULL, so ifnull keeps the row readable when the
        // number is missing. The old row must come back unchanged, and the new one without a
        // number.
        QCOMPARE(folder.query(kAuta, u"select WYDANY || '|' || WAZNADO || '|' || ifnull(NUMER, '') from "
                                     "kierowcy_dokumenty order by WAZNADO"_s),
                 (QStringList{u"2023-07-01|2028-07-01|L/1"_s, u"2028-07-02|2031-01-01|"_s}));
        QCOMPARE(folder.query(kAuta, u"select WAZNADO || '|' || RODZAJ from firma_dokumenty order by WAZNADO"_s),
                 (QStringList{u"2026-03-10|Polisa OCP przewoźnika"_s, u"2027-03-10|Polisa OCP przewoźnika"_s}));
        QVERIFY(m_messages->messages.isEmpty());
    }

    // --terminy opens "Terminy" over the window; its calendar file holds every obligation of
    // vehicles, drivers and the firm, each saying whose it is.
    void terminyAtStartAndItsCalendar()
    {
        AppFolder folder;
        prepare(folder);
        RunningApp run(folder);
        const QString path = folder.file(u"Terminy.ics"_s);
        bool seen = false;
        testsupport::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<fleet::DeadlinesDialog *>(w);
            if (!d)
                return;
            seen = true;
            // The answer is queued before the click, because the file name is asked for while the
            // click is being handled.
            m_names->answers << path;
            QTest::mouseClick(d->ButtonKalendarz, Qt::LeftButton);
            QTest::mouseClick(d->ButtonZamknij, Qt::LeftButton);
        });
        // The list has the shape of a program's arguments, with the program name first and the
        // switch after it.
        app::openOnStart(*run.windows(), {u"tarvik"_s, u"--terminy"_s});
        // Allows for the dialog opening later from the event loop. The handler runs on this same
        // thread, so once the flag is seen here both of its clicks are done too.
        QTRY_VERIFY(seen);
        QProcess p;
        // A separate iCalendar library reads the file, so the test does not rely on the program's
        // own idea of the format. json.dumps writes non-ASCII letters as escapes, which brings the
        // Polish names through the pipe whatever the console encoding is.
        p.start(u"/usr/bin/python3"_s,
                {u"-c"_s, u"import icalendar, json, sys\n"
                          "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                          "print(json.dumps(sorted(str(e['SUMMARY']) for e in cal.walk('VEVENT'))))\n"_s,
                 path});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QJsonArray summaries = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        const QStringList got = QVariant(summaries.toVariantList()).toStringList();
        // One expected title for each kind of owner: driver, vehicle and firm. Further events may
        // be present, so the list is searched and not compared as a whole.
        for (const QString &expected : {u"Badanie lekarskie – Adam Stary"_s, u"OC – WE 100"_s,
                                        u"Polisa OCP przewoźnika – Firma"_s})
            QVERIFY2(got.contains(expected), qPrintable(got.join(u"; ")));
    }

    // Without --terminy nothing opens.
    void noTerminyWithoutTheSwitch()
    {
        AppFolder folder;
        prepare(folder);
        RunningApp run(folder);
        app::openOnStart(*run.windows(), {u"tarvik"_s});
        // Lets the event loop run for a moment, so that a dialog opened with a delay would be
        // noticed.
        QTest::qWait(50);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // The OC in 20 days: unmarked and out of the bar at the default 14 days; amber and in the bar
    // once the firm warns 30 days ahead, at once, without a new start.
    void horizonDecidesAmberAndBar()
    {
        AppFolder folder;
        prepare(folder);
        // Leaves the OC as the only obligation, so the colour and the bar can have no other cause.
        folder.exec(kAuta, u"delete from kierowcy_dokumenty; delete from kierowcy_pobrania; delete from firma_dokumenty"_s);
        RunningApp run(folder);
        QVERIFY(!inkOf(run).isValid());
        QVERIFY(!run.page()->DeadlinesBar->isVisible());

        components::Ribbon *ribbon = run.gl()->AdvToolBarPager1;
        QTest::mouseClick(ribbon->tabButton(app::PageUstawienia), Qt::LeftButton);
        QVERIFY(testsupport::clickButton(run.gl(), u"ButtonPrzypomnienia"_s));
        // This dialog is looked up after the click has returned, so it is open without blocking
        // the caller and needs no modal handler.
        auto *d = run.gl()->findChild<app::RemindersDialog *>();
        QVERIFY(d);
        d->WarnDays->setFocus();
        // Selects the old number so that the typed 30 replaces it and is not added to its digits.
        QTest::keyClick(d->WarnDays, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->WarnDays, u"30"_s);
        QTest::mouseClick(d->Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        // Waits until the dialog object itself is gone, not merely hidden, before going on.
        QTRY_VERIFY(!run.gl()->findChild<app::RemindersDialog *>());
        // Read back from the folder, which shows that the horizon was stored and not just applied
        // to the open window.
        QCOMPARE(fleet::readHorizons(folder.path()).days, 30);
        // The fleet page has to be in front again, since isVisible() is false for a widget whose
        // parent page is hidden.
        QTest::mouseClick(ribbon->tabButton(app::PageFlota), Qt::LeftButton);
        const QColor ink = inkOf(run);
        QVERIFY(ink.isValid());
        QVERIFY(ink.green() > 80); // amber, not red
        QVERIFY(run.page()->DeadlinesBar->isVisible());
        QCOMPARE(run.page()->DeadlinesBar->list->topLevelItemCount(), 1);
        QVERIFY(run.page()->DeadlinesBar->title->text().contains(u"w ciągu 30 dni"_s));
    }
};

TARVIK_TEST_MAIN(TestRemindersFleet)
#include "tst_remindersfleet.moc"
