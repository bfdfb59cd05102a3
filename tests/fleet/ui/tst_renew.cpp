// "Odnów" beside a vehicle's obligations: the row dialog opens on the next row of the same kind,
// the user corrects it, "Ok" adds it, and the old row stays as history without counting.
#include "app/mainwindow.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/datasource.h"
#include "fleet/output/fleetoutput.h"
#include "fleet/ui/rowdialog.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"
#include "platform/clock.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using fleet::VehicleDialog;
using testsupport::AppFolder;

namespace
{

// Lies five days before the rows ending on 20 March and fifteen days after the tachograph row that
// ended on 28 February. Renewal is thus tried both ahead of the end date and when it has already
// passed.
const QDate kToday(2026, 3, 15);

void clickRow(components::DBGrid *grid, int row)
{
    // Selects the row to be renewed; the viewport, not the grid itself, takes the mouse events.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 0).center());
}

QString shownDate(QWidget *dialog, const QString &column)
{
    // Reads the date as the user sees it, such as 20.03.2027, while the database keeps 2027-03-20.
    // The marker text makes a missing field show up in the failed comparison.
    auto *field = dialog->findChild<QLineEdit *>(u"Field"_s + column);
    return field ? field->text() : u"<no field>"_s;
}

} // namespace

// The rows of renew_data() each run through renew(), which goes from the database through the
// vehicle dialog and row dialog and back to the database. onlyObligations() checks separately
// which lists offer the button at all.
class TestRenew : public QObject
{
    Q_OBJECT

    testsupport::RecordedMessages m_messages;

private slots:
    void init()
    {
        m_messages.start();
        // Set before any program starts, so that the deadlines are worked out against the fixed
        // day.
        platform::setNow(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup()
    {
        platform::setNow({});
        m_messages.finish();
    }

    void renew_data()
    {
        // The object name of the list; adding "Renew" to it gives the name of its "Odnów" button.
        QTest::addColumn<QString>("grid");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert"); // the row renewed, for vehicle ka
        QTest::addColumn<QString>("shownFrom"); // "" when the list has no start
        // Where a row has a start, the new one begins the day after the old end and its own end is
        // the last day of the new period. A policy keeps its day: 20 March 2026 gives 20 March
        // 2027.
        QTest::addColumn<QString>("shownUntil");
        // Only digits are typed, without the dots that the field shows.
        QTest::addColumn<QString>("typedUntil"); // digits typed over it; empty: as shown
        QTest::addColumn<bool>("cancel");
        // In order of end date, each text beginning with that date. renew() relies on both when it
        // takes the last entry as the vehicle's expected deadline.
        QTest::addColumn<QStringList>("stored"); // the rows after "Ok" of the vehicle dialog
        const int insurance = VehicleDialog::PageUbezpieczenia, operation = VehicleDialog::PageEksploatacja;
        // the number starts empty (stored as typed: nothing); the kind as the dialog keeps it
        QTest::newRow("OC: a year, the number to be typed")
            << u"GridOC"_s << insurance << u"oc"_s
            << u"insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, KLUCZAUTA) values ('2026-03-20', 'PZU', 'OC/1', 1200, 'ka')"_s
            << QString() << u"20.03.2027"_s << QString() << false
            << QStringList{u"2026-03-20|PZU|OC/1"_s, u"2027-03-20|PZU|"_s};
        // The kind is stored with a leading space and a small letter, yet must still be recognised
        // and get its one-year period. The new row keeps the small letter but loses the space, and
        // the old row stays as it was. Its end shows the typed 18 March in place of the proposed
        // 20 March.
        QTest::newRow("inspection in other letters, corrected")
            << u"ListPrzegladyOkresowe"_s << operation << u"przeglady"_s
            << u"insert into przeglady (KLUCZAUTA, RODZAJ, DATAWYK, WAZNADO) values ('ka', ' badanie techniczne', '2025-03-21', '2026-03-20')"_s
            << u"21.03.2026"_s << u"20.03.2027"_s << u"18032027"_s << false
            << QStringList{u"2026-03-20| badanie techniczne|2025-03-21"_s, u"2027-03-18|badanie techniczne|2026-03-21"_s};
        // A leap year case. The old end of 28 February 2026 gives a start of 1 March 2026; two
        // years on is 1 March 2028, and the day before is 29 February. Adding two years straight
        // to the old end would give the 28th.
        QTest::newRow("tachograph: two years")
            << u"ListPrzegladyOkresowe"_s << operation << u"przeglady"_s
            << u"insert into przeglady (KLUCZAUTA, RODZAJ, DATAWYK, WAZNADO) values ('ka', 'Legalizacja tachografu', '2024-02-29', '2026-02-28')"_s
            << u"01.03.2026"_s << u"29.02.2028"_s << QString() << false
            << QStringList{u"2026-02-28|Legalizacja tachografu|2024-02-29"_s,
                           u"2028-02-29|Legalizacja tachografu|2026-03-01"_s};
        QTest::newRow("cancelled: nothing added")
            << u"GridOC"_s << insurance << u"oc"_s
            << u"insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, KLUCZAUTA) values ('2026-03-20', 'PZU', 'OC/1', 1200, 'ka')"_s
            << QString() << u"20.03.2027"_s << QString() << true << QStringList{u"2026-03-20|PZU|OC/1"_s};
    }
    void renew()
    {
        QFETCH(QString, grid);
        QFETCH(int, page);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(QString, shownFrom);
        QFETCH(QString, shownUntil);
        QFETCH(QString, typedUntil);
        QFETCH(bool, cancel);
        QFETCH(QStringList, stored);
        AppFolder folder;
        // The case's own insert is appended to the same batch, after the deletes, so the table
        // holds just that one row for vehicle ka.
        folder.exec(u"auta.db"_s,
                    u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
                    "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                    "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WA 1', 'MAN', 'ka');"_s + insert);
        // Policies have no DATAWYK to read, and the final query needs other columns for them.
        const bool policy = table == u"oc"_s;
        const QString until = u"WAZNADO"_s;
        {
            testsupport::RunningApp run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                // The list's page must be showing before its row can be clicked and before the
                // button can pass the visibility check below.
                testsupport::clickTab(d, page);
                auto *list = d->findChild<components::DBGrid *>(grid);
                QVERIFY(list);
                clickRow(list, 0);
                bool seen = false;
                QString from, due;
                // Set up before "Odnów" is clicked, because that click returns only after the row
                // dialog has closed.
                testsupport::onNextModal([&](QWidget *w) {
                    auto *dialog = qobject_cast<fleet::RowDialog *>(w);
                    if (!dialog)
                        return;
                    seen = true;
                    from = policy ? QString() : shownDate(w, u"DATAWYK"_s);
                    due = shownDate(w, until);
                    // The click gives the field the focus, and the proposed date is then selected
                    // and erased so that the typed digits do not mix with it. It is done after the
                    // proposal has been read into due.
                    if (!typedUntil.isEmpty()) {
                        QWidget *field = w->findChild<QWidget *>(u"Field"_s + until);
                        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, field->height() / 2));
                        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(field, Qt::Key_Backspace);
                        testsupport::typeText(field, typedUntil);
                    }
                    QTest::mouseClick(cancel ? dialog->ButtonAnuluj : dialog->ButtonOk, Qt::LeftButton);
                });
                auto *renew = d->findChild<QToolButton *>(grid + u"Renew"_s);
                QVERIFY(renew);
                QVERIFY(renew->isVisible());
                // Only the first word is fixed, so the rest of the name may say what is being
                // renewed.
                QCOMPARE(renew->accessibleName().section(u' ', 0, 0), u"Odnów"_s);
                QTest::mouseClick(renew, Qt::LeftButton);
                // Without this check, a click that opened no row dialog would show up only as
                // empty dates.
                QVERIFY(seen);
                QCOMPARE(from, shownFrom);
                QCOMPARE(due, shownUntil);
                // Accepts the vehicle dialog in the cancelled case as well. That way the unchanged
                // table proves that cancelling the row dialog left nothing behind to store.
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
            // the vehicle's deadline is the new row's: the old one no longer counts
            const int column = run.fdb()->Dataauta->columnIndex(fleet::NearestDeadlineColumn);
            // Takes the date itself from UserRole and not the displayed text. The old end, 20
            // March 2026, is nearer than 20 March 2027 and would win if it still counted; after a
            // cancel it is rightly the one expected.
            const QDate nearest = run.grid()->model()->index(0, column).data(Qt::UserRole).toDate();
            QCOMPARE(nearest.toString(Qt::ISODate), stored.last().section(u'|', 0, 0));
        }
        // A missing number reads as the word NULL, so the empty text expected for a renewed policy
        // matches only a number stored as an empty string.
        const QString sql = policy ? u"select WAZNADO || '|' || UBEZPIECZYCIEL || '|' || ifnull(NRPOLISY, 'NULL') from oc order by WAZNADO"_s
                                   : u"select WAZNADO || '|' || RODZAJ || '|' || DATAWYK from przeglady order by WAZNADO"_s;
        QCOMPARE(folder.query(u"auta.db"_s, sql), stored);
        QVERIFY(m_messages->messages.isEmpty());
    }

    // Lists that are no obligations have no "Odnów".
    void onlyObligations()
    {
        AppFolder folder;
        testsupport::RunningApp run(folder);
        run.editVehicle(0, [&](VehicleDialog *d) {
            // The lists with an end date to renew: four kinds of policy and the periodic
            // inspections.
            for (const QString &grid : {u"GridOC"_s, u"GridAC"_s, u"GridNW"_s, u"GridWineta"_s, u"ListPrzegladyOkresowe"_s})
                QVERIFY2(d->findChild<QToolButton *>(grid + u"Renew"_s), qPrintable(grid));
            // The button must not exist at all here; one that is merely hidden would still be
            // found and fail the check.
            for (const QString &grid : {u"ListTankowania"_s, u"ListPrzegladySerwisowe"_s, u"GridKolizje"_s})
                QVERIFY2(!d->findChild<QToolButton *>(grid + u"Renew"_s), qPrintable(grid));
            QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
        });
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
TARVIK_TEST_MAIN(TestRenew)
#include "tst_renew.moc"
