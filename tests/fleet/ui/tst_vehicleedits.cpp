// What a clerk types into the vehicle dialog and its lists, and what lands in auta.db: numbers
// typed the Polish way, rows without a date, the odometer after a correction, kinds in other
// letters, policies assigned from "Nieprzypisane" after other changes.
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

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using fleet::VehicleDialog;
using testsupport::AppFolder;
using testsupport::cellText;
using testsupport::clickTab;
using testsupport::fillNextRowDialog;
using testsupport::typeText;

namespace {

const QString kAuta = u"auta.db"_s;
// Every deadline in these tests is judged against this fixed day: an inspection valid to
// 2026-03-01 is 14 days overdue, one valid to 2027-03-01 has almost a year left.
const QDate kToday(2026, 3, 15);

// Vehicles "WA 1" (key ka, the list's first row) and "WB 2" (kb), nothing else.
void prepareFleet(const AppFolder &folder)
{
    // The tables are emptied first, so later counts and whole-table queries see only what a test
    // put there. Both vehicles get id 1 on purpose of the data: only KLUCZ tells them apart, and
    // the rows of the other tables point to it through KLUCZAUTA.
    folder.exec(kAuta, u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta; "
                       "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                       "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WA 1', 'MAN', 'ka');"
                       "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'WB 2', 'Volvo', 'kb');"_s);
}

// Callers build the name from the grid and the action, as "GridOC" + "Add". An unknown name gives
// null, since findChild reports no error of its own.
QToolButton *smallButton(VehicleDialog *d, const QString &name)
{
    return d->findChild<QToolButton *>(name);
}

// Clicks the field's tab, then replaces its text by typing, as a user selecting all first.
void retype(VehicleDialog *d, const QString &column, const QString &text)
{
    // A failed check in this helper returns from the helper only; the test is marked as failed,
    // but the caller's next line still runs.
    QWidget *field = d->control(column);
    QVERIFY2(field, qPrintable(column));
    // Climbs from the field through its parents until one of them is a page of the pager. indexOf
    // gives -1 for the widgets in between, such as a group box, so only the page itself leads to a
    // click on a tab.
    for (QWidget *w = field; w; w = w->parentWidget())
        if (const int page = d->pager->indexOf(w); page >= 0)
            clickTab(d, page);
    QVERIFY(field->isVisible());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(6, field->height() / 2));
    // Ctrl+A and Backspace empty the field before the typing, so an empty `text` leaves it erased;
    // the "erased" case depends on this.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    typeText(field, text);
}

void clickRow(components::DBGrid *grid, int row)
{
    // Item views take mouse events on their viewport, so the click goes there and not to the grid
    // itself. Column 0 is enough to make the row current.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, 0).center());
}

// The row of a grid whose cell under `title` shows `text`; -1 when none does.
int rowWith(components::DBGrid *grid, const QString &title, const QString &text)
{
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        if (cellText(grid, row, title) == text)
            return row;
    qWarning("no row shows %s", qPrintable(text));
    return -1;
}

} // namespace

// The tests act through the dialogs with mouse and keys, then mostly read auta.db directly once
// the run has ended. Each one prepares its own AppFolder, so the tests share only the message
// recorder and the fixed clock, which init and cleanup set and release around every data row.
class TestVehicleEdits : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        recorder.start();
        // Set before a test starts the application, so that deadlines worked out during startup
        // already use kToday.
        platform::setNow(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup()
    {
        // Qt Test calls cleanup after a failed test too, so the fixed time does not stay behind
        // for whatever runs next.
        platform::setNow({});
        recorder.finish();
    }

    // A kilometre field of the vehicle takes what a Polish user types and stores a whole
    // number; anything else is refused naming the field, the dialog stays open with the text,
    // and nothing reaches the file.
    void kilometresTypedInTheVehicle_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        // One column serves both outcomes: a text beginning with „ means a refusal and is looked
        // for in the message, anything else is compared with the database.
        QTest::addColumn<QString>("stored"); // typeof:value, or the field named in the refusal
        QTest::newRow("space") << u"PRZEBIEG"_s << u"412 380"_s << u"integer:412380"_s;
        QTest::newRow("no-break space") << u"PRZEBIEG"_s << u"412\u00a0380"_s << u"integer:412380"_s;
        QTest::newRow("plain") << u"PRZEBIEG"_s << u"412380"_s << u"integer:412380"_s;
        QTest::newRow("interval") << u"COILEKM"_s << u"90 000"_s << u"integer:90000"_s;
        QTest::newRow("in the firm") << u"PRZEBIEGWF"_s << u"1 250"_s << u"integer:1250"_s;
        // Nothing is typed after the old text is removed. In SQLite typeof(NULL) is 'null' and
        // ifnull turns the value into '', which together give "null:".
        QTest::newRow("erased") << u"PRZEBIEG"_s << QString() << u"null:"_s;
        // The comma is a decimal sign here, not a separator of thousands, so 412,5 is no whole
        // number and must not end up as 412 or 4125.
        QTest::newRow("a fraction") << u"PRZEBIEG"_s << u"412,5"_s << u"„Przebieg”"_s;
        QTest::newRow("letters") << u"COILEKM"_s << u"90 tys."_s << u"„Co ile km przegląd”"_s;
    }
    void kilometresTypedInTheVehicle()
    {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        AppFolder folder;
        prepareFleet(folder);
        // The starting value 7 makes both outcomes visible: an erased field has something to
        // remove, and a refused one must still read 7 at the end. The column name goes into the
        // SQL text because identifiers cannot be bound as parameters.
        folder.exec(kAuta, u"update auta set %1 = 7 where KLUCZ = 'ka'"_s.arg(column));
        const bool refused = stored.startsWith(u"„"_s);
        {
            // The inner block ends the run before the file is queried, so the result is what the
            // application left behind, not what it still held in memory.
            testsupport::RunningApp run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                retype(d, column, typed);
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
                // An accepted value closes the dialog, a refused one leaves it visible; this one
                // comparison covers both.
                QCOMPARE(d->isVisible(), refused);
                // This return leaves only the lambda; the queries after the run are still made.
                if (!refused)
                    return;
                QCOMPARE(recorder->messages.size(), 1);
                QVERIFY2(recorder->messages[0].contains(stored), qPrintable(recorder->messages[0]));
                // the field shown, with what was typed, for the user to mend
                QVERIFY(d->control(column)->isVisible());
                // Compared with the raw text, so a refusal must not reformat or clear what was
                // typed: "412,5" has to stand there unchanged.
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(column))->text(), typed);
                // The expected refusal is taken off the record, because the test ends by requiring
                // that no message is left. The second button then gives up the edit, which keeps
                // the 7 in the file.
                recorder->messages.clear();
                QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
            });
        }
        // typeof is part of the result because a number stored as text would look the same:
        // "text:412380" fails where a bare 412380 would pass.
        QCOMPARE(folder.query(kAuta, u"select typeof(%1) || ':' || ifnull(%1, '') from auta where KLUCZ = 'ka'"_s.arg(
                                         column)),
                 QStringList{refused ? u"integer:7"_s : stored});
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
    }

    // Amounts and odometer readings in the lists' row dialogs: the Polish ways are numbers in
    // the file, anything else is refused in the row dialog, which stays open.
    void numbersTypedInARow_data()
    {
        QTest::addColumn<QString>("grid");   // the list's add button
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the value as a number, "null", or empty when refused
        QTest::newRow("amount with a comma") << u"GridOC"_s << u"WART"_s << u"1 250,50"_s << u"1250.5"_s;
        QTest::newRow("amount with a point") << u"GridOC"_s << u"WART"_s << u"1250.50"_s << u"1250.5"_s;
        QTest::newRow("one decimal") << u"GridOC"_s << u"WART"_s << u"1250,5"_s << u"1250.5"_s;
        // The expected value ends in .0 because the query multiplies by 1.0, which turns a stored
        // integer into a real before SQLite prints it.
        QTest::newRow("no-break space") << u"GridOC"_s << u"WART"_s << u"1\u00a0250"_s << u"1250.0"_s;
        // letters are not taken by the field at all
        QTest::newRow("amount in words") << u"GridOC"_s << u"WART"_s << u"tysiąc"_s << u"null"_s;
        // The null QString stands for a refusal: the row dialog stays open and the table gets no
        // row. That differs from "null", where a row is stored with an empty amount.
        QTest::newRow("comma without decimals") << u"GridOC"_s << u"WART"_s << u"1250,"_s << QString();
        QTest::newRow("odometer") << u"ListTankowania"_s << u"LICZNIK"_s << u"416 650"_s << u"416650.0"_s;
        QTest::newRow("litres") << u"ListTankowania"_s << u"LITRY"_s << u"412,75"_s << u"412.75"_s;
        QTest::newRow("odometer in words") << u"ListTankowania"_s << u"LICZNIK"_s << u"dużo"_s << u"null"_s;
    }
    void numbersTypedInARow()
    {
        QFETCH(QString, grid);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        AppFolder folder;
        prepareFleet(folder);
        // Only two lists are used, so anything but GridOC means the fills; a further list needs
        // its own branch here and in the choice of the page below.
        const QString table = grid == u"GridOC"_s ? u"oc"_s : u"tankowania"_s;
        {
            testsupport::RunningApp run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                clickTab(d, grid == u"GridOC"_s ? VehicleDialog::PageUbezpieczenia : VehicleDialog::PageEksploatacja);
                bool seen = false, stayedOpen = false;
                // Must come before the click: the row dialog opens, is filled and closes within
                // that click, and `seen` and `stayedOpen` are read straight after it.
                fillNextRowDialog({{column, typed}}, &seen, &stayedOpen);
                QTest::mouseClick(smallButton(d, grid + u"Add"_s), Qt::LeftButton);
                // Without this check a button that opens nothing would pass the refused case,
                // which expects an empty table as well.
                QVERIFY(seen);
                QCOMPARE(stayedOpen, stored.isEmpty());
                if (stayedOpen) {
                    QCOMPARE(recorder->messages.size(), 1);
                    QVERIFY2(recorder->messages[0].startsWith(u"Pole „"_s), qPrintable(recorder->messages[0]));
                    recorder->messages.clear();
                }
                // The vehicle is accepted even after a refused row, which shows that the refusal
                // leaves no half-made row to be written along with it.
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
        }
        // Numbers are brought to one form by * 1.0, so 416650 and 416650.0 count as equal, while a
        // value stored as text comes out as "text ..." and fails. A refused row gives no result
        // line at all, hence the empty list.
        QCOMPARE(folder.query(kAuta, u"select case when %1 is null then 'null' when typeof(%1) in ('integer', 'real') "
                                     "then %1 * 1.0 else 'text ' || %1 end from %2"_s.arg(column, table)),
                 stored.isEmpty() ? QStringList() : QStringList{stored});
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
    }

    // A row without a date keeps none when edited, and a new policy starts without one: no
    // date the user did not type is stored, and no deadline of "today" appears.
    void rowWithoutADateKeepsNone()
    {
        AppFolder folder;
        prepareFleet(folder);
        // WAZNADO is left out and is therefore NULL; the edit that follows changes only the
        // insurer and must not fill it.
        folder.exec(kAuta, u"insert into oc (UBEZPIECZYCIEL, NRPOLISY, KLUCZAUTA) values ('PZU', 'OC/1', 'ka')"_s);
        {
            testsupport::RunningApp run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageUbezpieczenia);
                clickRow(d->GridOC, 0);
                bool seen = false;
                fillNextRowDialog({{u"UBEZPIECZYCIEL"_s, u"Warta"_s}}, &seen);
                QTest::mouseClick(smallButton(d, u"GridOCEdit"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(cellText(d->GridOC, 0, u"Ważna do"_s), QString());
                // a new policy: its "Ważna do" starts empty and stays so
                seen = false;
                // A start value other than the empty string, because empty is the result hoped
                // for: a dialog that never opens or lacks the field cannot pass by accident.
                QString startsWith = u"<not seen>"_s;
                testsupport::onNextModal([&](QWidget *w) {
                    seen = true;
                    auto *date = w->findChild<QLineEdit *>(u"FieldWAZNADO"_s);
                    // The points and underscores of an empty date mask are removed, so
                    // "__.__.____" counts as empty, while 15.03.2026 would remain as 15032026 and
                    // fail.
                    startsWith = date ? date->text().remove(u'.').remove(u'_').trimmed() : u"<no field>"_s;
                    QWidget *number = w->findChild<QWidget *>(u"FieldNRPOLISY"_s);
                    number->setFocus();
                    typeText(number, u"OC/2"_s);
                    QTest::mouseClick(qobject_cast<fleet::RowDialog *>(w)->ButtonOk, Qt::LeftButton);
                });
                QTest::mouseClick(smallButton(d, u"GridOCAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                QCOMPARE(startsWith, QString());
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
            // The first vehicle has a policy without a date and now a second one; neither may
            // produce a text in the deadline column.
            QCOMPARE(run.grid()->model()->index(0, run.fdb()->Dataauta->columnIndex(fleet::NearestDeadlineColumn))
                         .data()
                         .toString(),
                     QString());
            QVERIFY(!run.page()->DeadlinesBar->isVisible());
        }
        // quote turns a NULL date into the word NULL; joined bare, it would make the whole
        // expression NULL. The insurer is joined bare, so the untouched insurer of OC/2 has to be
        // stored as an empty string for this line to match.
        QCOMPARE(folder.query(kAuta, u"select NRPOLISY || '|' || UBEZPIECZYCIEL || '|' || quote(WAZNADO) from oc "
                                     "order by NRPOLISY"_s),
                 (QStringList{u"OC/1|Warta|NULL"_s, u"OC/2||NULL"_s}));
    }

    // A mistyped fill (461 650 for 416 650) corrected or deleted takes the mileage back with
    // it; the mileage never drops below what the vehicle had when it was opened.
    void mileageFollowsACorrectedOrDeletedFill_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<QString>("mileage");
        QTest::newRow("corrected") << false << u"416650"_s;
        // Falls back to the 410000 the vehicle had on opening, not to 400000, the reading of the
        // fill that remains.
        QTest::newRow("deleted") << true << u"410000"_s;
    }
    void mileageFollowsACorrectedOrDeletedFill()
    {
        QFETCH(bool, deleted);
        QFETCH(QString, mileage);
        AppFolder folder;
        prepareFleet(folder);
        // The older fill lies below the vehicle's own mileage, which separates the two possible
        // fallbacks: the highest remaining reading would be 400000, the value on opening is
        // 410000.
        folder.exec(kAuta, u"update auta set PRZEBIEG = 410000 where KLUCZ = 'ka';"
                           "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, PELNY) "
                           "values ('ka', '2026-01-05', 400000, 300, 1);"_s);
        {
            testsupport::RunningApp run(folder);
            run.editVehicle(0, [&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageEksploatacja);
                auto *shown = qobject_cast<QLineEdit *>(d->control(u"PRZEBIEG"_s));
                bool seen = false;
                fillNextRowDialog({{u"DATA"_s, u"01032026"_s}, {u"LICZNIK"_s, u"461 650"_s}, {u"LITRY"_s, u"250"_s}},
                                  &seen);
                QTest::mouseClick(smallButton(d, u"ListTankowaniaAdd"_s), Qt::LeftButton);
                QVERIFY(seen);
                // Ordinary and no-break spaces are dropped, as the grouping of digits does not
                // matter here. The mileage has to follow the new fill at once, before the vehicle
                // dialog is accepted.
                QCOMPARE(shown->text().remove(u' ').remove(u'\u00a0'), u"461650"_s);
                // Found by its reading, so the test does not depend on how the list orders the
                // January and March fills.
                clickRow(d->ListTankowania, rowWith(d->ListTankowania, u"Licznik (km)"_s, u"461\u00a0650"_s));
                if (deleted) {
                    QTest::mouseClick(smallButton(d, u"ListTankowaniaDelete"_s), Qt::LeftButton);
                } else {
                    seen = false;
                    fillNextRowDialog({{u"LICZNIK"_s, u"416 650"_s}}, &seen);
                    QTest::mouseClick(smallButton(d, u"ListTankowaniaEdit"_s), Qt::LeftButton);
                    QVERIFY(seen);
                }
                // Checked while the dialog is still open: 416650 after the correction, as it
                // exceeds 410000, and 410000 after the deletion.
                QCOMPARE(shown->text().remove(u' ').remove(u'\u00a0'), mileage);
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
        }
        QCOMPARE(folder.query(kAuta, u"select PRZEBIEG from auta where KLUCZ = 'ka'"_s), QStringList{mileage});
        // The January fill is there in both cases; the March one is either corrected, which makes
        // two, or gone.
        QCOMPARE(folder.query(kAuta, u"select count(*) from tankowania"_s), QStringList{deleted ? u"1"_s : u"2"_s});
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
    }

    // An inspection renewed with its kind typed in other letters and blanks supersedes the
    // old row: the overdue one leaves the list's column and the bar.
    void renewalInOtherLettersSupersedes()
    {
        AppFolder folder;
        prepareFleet(folder);
        folder.exec(kAuta, u"insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) "
                           "values ('Badanie techniczne', '2026-03-01', 'ka')"_s);
        testsupport::RunningApp run(folder);
        const int nearest = run.fdb()->Dataauta->columnIndex(fleet::NearestDeadlineColumn);
        // QTRY keeps the event loop running until the bar appears, since it need not be there the
        // moment the run starts. Seeing it first gives its later absence a meaning.
        QTRY_VERIFY(run.page()->DeadlinesBar->isVisible());
        QVERIFY(run.grid()->model()->index(0, nearest).data().toString().contains(u"Badanie techniczne"_s));
        run.editVehicle(0, [&](VehicleDialog *d) {
            clickTab(d, VehicleDialog::PageEksploatacja);
            bool seen = false;
            // Differs from 'Badanie techniczne' in case and in the blanks at both ends, but not in
            // its words. The digits 01032027 are read day first, as 1 March 2027.
            fillNextRowDialog({{u"RODZAJ"_s, u" BADANIE techniczne "_s}, {u"WAZNADO"_s, u"01032027"_s}}, &seen);
            QTest::mouseClick(smallButton(d, u"ListPrzegladyOkresoweAdd"_s), Qt::LeftButton);
            QVERIFY(seen);
            QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
        });
        QTRY_VERIFY(!run.page()->DeadlinesBar->isVisible());
        QVERIFY2(run.grid()->model()->index(0, nearest).data().toString().startsWith(u"01.03.2027"_s),
                 qPrintable(run.grid()->model()->index(0, nearest).data().toString()));
        // An invalid ForegroundRole means the cell has no text colour of its own, so the new
        // deadline is not marked out.
        QVERIFY(!run.grid()->model()->index(0, nearest).data(Qt::ForegroundRole).isValid());
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
    }

    // "Przypisz do pojazdu" moves exactly the row the user picked, whatever was added or
    // deleted in the insurance lists before: every other row keeps its vehicle.
    void assignMovesThePickedRow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::newRow("after an add") << u"add"_s;
        QTest::newRow("after Usuń") << u"delete"_s;
        QTest::newRow("after Ctrl+Delete") << u"ctrl+delete"_s;
    }
    void assignMovesThePickedRow()
    {
        QFETCH(QString, before);
        AppFolder folder;
        prepareFleet(folder);
        // U1 has no key and U2 a key that no vehicle has; both count as unassigned, which gives
        // the two waiting rows. A1 belongs to the other vehicle and must come through untouched.
        folder.exec(kAuta, u"insert into oc (WAZNADO, NRPOLISY, KLUCZAUTA) values ('2026-05-01', 'U1', NULL),"
                           " ('2026-06-01', 'U2', 'gone'), ('2026-07-01', 'A1', 'ka'), ('2026-08-01', 'B1', 'kb'),"
                           " ('2026-09-01', 'B2', 'kb')"_s);
        {
            testsupport::RunningApp run(folder);
            // Index 1 is "WB 2" with key kb, so U2 must end with kb, and B1 and B2 are the rows
            // its list shows at first.
            run.editVehicle(1, [&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageUbezpieczenia);
                QCOMPARE(d->ListNieprzypisane->topLevelItemCount(), 2);
                if (before == u"add"_s) {
                    bool seen = false;
                    fillNextRowDialog({{u"NRPOLISY"_s, u"B3"_s}, {u"WAZNADO"_s, u"01102026"_s}}, &seen);
                    QTest::mouseClick(smallButton(d, u"GridOCAdd"_s), Qt::LeftButton);
                    QVERIFY(seen);
                } else {
                    clickRow(d->GridOC, 0);
                    QCOMPARE(cellText(d->GridOC, 0, u"Nr polisy"_s), u"B1"_s);
                    if (before == u"delete"_s) {
                        QTest::mouseClick(smallButton(d, u"GridOCDelete"_s), Qt::LeftButton);
                    } else {
                        QTest::keyClick(d->GridOC, Qt::Key_Delete, Qt::ControlModifier);
                    }
                    // Only B2 is left of the vehicle's two policies, so positions in the list have
                    // shifted before the assignment is made.
                    QCOMPARE(d->GridOC->model()->rowCount(), 1);
                }
                // the second waiting row, picked by a click
                QTreeWidgetItem *u2 = d->ListNieprzypisane->topLevelItem(1);
                QCOMPARE(u2->text(3), u"U2"_s);
                QTest::mouseClick(d->ListNieprzypisane->viewport(), Qt::LeftButton, {},
                                  d->ListNieprzypisane->visualItemRect(u2).center());
                QTest::mouseClick(d->ButtonPrzypisz, Qt::LeftButton);
                QCOMPARE(d->ListNieprzypisane->topLevelItemCount(), 1);
                // The row that stays behind must be U1; a count of one alone would also hold if
                // the wrong row had been moved.
                QCOMPARE(d->ListNieprzypisane->topLevelItem(0)->text(3), u"U1"_s);
                QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
            });
        }
        // These four hold in all three cases. After an add, B1 was not deleted and B3 is new, so
        // two more are appended; in the other two cases B1 is gone.
        QStringList expected{u"A1|ka"_s, u"U1|NULL"_s, u"U2|kb"_s, u"B2|kb"_s};
        if (before == u"add"_s)
            expected << u"B1|kb"_s << u"B3|kb"_s;
        // Both lists are sorted because the query has no order by, and SQLite promises no order
        // without one.
        expected.sort();
        QStringList rows = folder.query(kAuta, u"select NRPOLISY || '|' || ifnull(KLUCZAUTA, 'NULL') from oc"_s);
        rows.sort();
        QCOMPARE(rows, expected);
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
    }

private:
    // Collects what the application would have shown, through recorder->messages. A test that
    // provokes a message has to clear it before its closing check that none is left.
    testsupport::RecordedMessages recorder;
};

TARVIK_TEST_MAIN(TestVehicleEdits)
#include "tst_vehicleedits.moc"
