/*
 * Drives the employees page: the register, the three absence lists beside it and their dialogs.
 * The lists are separate datasets filtered by the employee last clicked, so the grid's cursor and
 * the lists can point at different people, and much of what is tested depends on that difference.
 * Tests start from sampleRegister, act through clicks and keys, check the datasets, then close the
 * application and query the files. Employee identifiers come from a counter in ulvex.db, while the
 * register and the absences are in remvid.db. A MessageRecorder stands in for message boxes
 * throughout.
 */
#include "bookfixture.h"

#include "components/dbcontrols/dbcontrols.h"
#include "platform/clock.h"
#include "records/employeedialog.h"
#include "records/employeespage.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/sickleavedialog.h"

#include <QScopeGuard>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using bookfixture::Books;
using testsupport::AppFolder;

namespace {

// The program's today in the tests that depend on it (never the day the tests run).
const QDate kToday(2031, 3, 17);

// Four employees: 5 and 7 with absences, one without id, one with id 0. The counter is 40.
void sampleRegister(AppFolder &f)
{
    // The sick leaves in l4 refer to the employee by id, the other two tables by idprac. Employee
    // 5 has one late arrival, one leave and one holiday; employee 7 has two, one and two. The
    // totals of 3, 2 and 3 are what unfiltered lists show. Rows are written in the order that the
    // tests use as grid rows 0 to 3.
    f.exec(u"remvid.db"_s, uR"(
        delete from pracownicy; delete from spoznienia; delete from l4; delete from urlopy;
        insert into pracownicy (id, NAZWISKOIMIE, forma, DATAZAT, DATAKONCAUMOWY, URLOP, URLOPUZAOST) values
            (5, 'Adamski Jan', 'kierowca', '2010-01-04', '2016-12-31', 26, 10),
            (7, 'Borowa Ewa', 'księgowa', '2012-03-01', null, 20, 20),
            (null, 'Cichy Piotr', 'magazynier', null, null, null, null),
            (0, 'Dudek Ola', 'sekretarka', null, null, null, null);
        insert into spoznienia (idprac, DATA, OPIS) values
            (5, '2015-01-10', 'korek'), (7, '2015-02-11', 'autobus'), (7, '2015-02-12', 'zaspała');
        insert into l4 (id, DATAROZ, DATAZAK, ILEDNI) values
            (5, '2015-03-01', '2015-03-05', 5), (7, '2015-04-01', '2015-04-02', 2);
        insert into urlopy (idprac, od, do) values
            (5, '2015-07-01', '2015-07-14'), (7, '2015-08-01', '2015-08-10'), (7, '2015-12-24', '2015-12-31');
    )"_s);
    // The counter holds the identifier the next new employee receives, so an add takes 40 and
    // leaves 41.
    f.exec(u"ulvex.db"_s, u"delete from id; insert into id values (40)"_s);
}

// The record counts of the three absence lists, compared as one value so that a failure shows them
// together.
struct Lists
{
    int late, sick, holidays;
    // QCOMPARE needs this to compare two Lists.
    friend bool operator==(const Lists &a, const Lists &b)
    {
        return a.late == b.late && a.sick == b.sick && a.holidays == b.holidays;
    }
};

} // namespace

namespace QTest {
// Lets QCOMPARE print the counts when they differ. QTest frees the returned text with delete[], so
// it has to be a copy made by qstrdup.
template <> char *toString(const Lists &l)
{
    return qstrdup(qPrintable(u"late %1, sick %2, holidays %3"_s.arg(l.late).arg(l.sick).arg(l.holidays)));
}
} // namespace QTest

class TestEmployees : public QObject
{
    Q_OBJECT
private slots:
    // Called before each test and each data row, so queued answers and recorded messages start
    // empty.
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    void cleanup()
    {
        // A question without a queued answer is cancelled silently by the recorder; here it
        // becomes a failure that names the question.
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    // Checks the fixed look of the page: column titles, tab order, captions and dialog sizes. The
    // tab order matters beyond looks, since other tests choose a tab by its index.
    void layout()
    {
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        // URLOP is titled with the column's name as the table spells it.
        const QStringList fields = b.fdb()->adprac->fieldNames();
        // The spelling of the column is taken from the dataset, so the test accepts any letter
        // case the table uses while still demanding that the grid shows exactly that one.
        const auto urlop = std::find_if(fields.begin(), fields.end(), [](const QString &n) {
            return n.compare(u"URLOP"_s, Qt::CaseInsensitive) == 0;
        });
        // Must hold before *urlop is read below.
        QVERIFY(urlop != fields.end());
        QCOMPARE(p->DBGrid1->visibleTitles(), (QStringList{u"NAZWISKO I IMIĘ"_s, u"STANOWISKO"_s,
                                                           u"DATA ZATRUDNIENIA"_s, u"DATA KOŃCA UMOWY"_s, *urlop}));
        // Unlike the contractors grid, this one asks before Ctrl+Delete removes a record.
        QVERIFY(p->DBGrid1->confirmDelete());
        QCOMPARE(p->DBAdvGrid2->visibleTitles(), (QStringList{u"DATA"_s, u"OPIS"_s}));
        QCOMPARE(p->DBAdvGrid3->visibleTitles(),
                 (QStringList{u"DATA ROZPOCZĘCIA"_s, u"DATA ZAKOŃCZENIA"_s, u"ILE DNI"_s}));
        QCOMPARE(p->DBAdvGrid1->visibleTitles(), (QStringList{u"OD"_s, u"DO"_s}));
        QCOMPARE(p->PageControl2->width(), 427);
        QVERIFY(p->PageControl2->x() > p->DBGrid1->x());
        QCOMPARE(p->PageControl2->tabText(0), u"Spóźnienia"_s);
        QCOMPARE(p->PageControl2->tabText(1), u"L4"_s);
        QCOMPARE(p->PageControl2->tabText(2), u"Urlopy"_s);
        // Some captions end in a space, and the comparison is exact, so the spaces have to stay.
        const QList<std::pair<QString, QString>> captions = {
            {u"AdvGlowButton20"_s, u"Dodaj "_s},           {u"AdvGlowButton21"_s, u"Edytuj"_s},
            {u"AdvGlowButton22"_s, u"Usuń "_s},            {u"AdvGlowButton23"_s, u"Dodaj "_s},
            {u"AdvGlowButton24"_s, u"Edytuj"_s},           {u"AdvGlowButton25"_s, u"Usuń "_s},
            {u"AdvGlowButton30"_s, u"Drukuj"_s},           {u"AdvGlowButton31"_s, u"Dodaj "_s},
            {u"AdvGlowButton32"_s, u"Edytuj"_s},           {u"AdvGlowButton33"_s, u"Usuń "_s},
            {u"AdvGlowButton34"_s, u"Drukuj"_s},           {u"AdvGlowButton3"_s, u"Dodaj pracownika"_s},
            {u"AdvGlowButton5"_s, u"Edytuj pracownika"_s}, {u"AdvGlowButton4"_s, u"Usuń pracownika"_s},
            {u"AdvGlowButton9"_s, u"Drukuj"_s}};
        for (const auto &[name, caption] : captions) {
            auto *button = b.gl()->TabSheet2->findChild<QAbstractButton *>(name);
            QVERIFY2(button, qPrintable(name));
            QCOMPARE(button->text(), caption);
            QVERIFY2(!button->isHidden(), qPrintable(name));
        }
        QVERIFY(p->AdvGlowButton35->isHidden());
        QVERIFY(p->AdvGlowButton8->isHidden());

        const QList<std::tuple<QDialog *, QString, QSize>> dialogs = {
            {b.windows->dprac, u"Pracownik"_s, QSize(462, 336)},
            {b.windows->spozn, u"Spóźnienia"_s, QSize(597, 190)},
            {b.windows->l44, u"Zwolnienia L4"_s, QSize(418, 179)},
            {b.windows->urlopy1, u"urlopy1"_s, QSize(438, 157)}};
        for (const auto &[dialog, caption, size] : dialogs) {
            QCOMPARE(dialog->windowTitle(), caption);
            QCOMPARE(dialog->size(), size);
        }
        QCOMPARE(b.windows->dprac->PageControl1->tabText(0), u"Dane pracownika"_s);
    }

    void absenceListsFollowClickedEmployeeOnly()
    {
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        data::DataModule *f = b.fdb();
        // Reads the counts anew at each call, so the same lambda serves before and after a click.
        const auto lists = [f] {
            return Lists{f->adspoz->recordCount(), f->adl4->recordCount(), f->adurlopy->recordCount()};
        };
        // Until the first click every employee's absences show.
        QCOMPARE(lists(), (Lists{3, 2, 3}));
        QVERIFY(!f->adspoz->isFiltered() && !f->adl4->isFiltered() && !f->adurlopy->isFiltered());

        // Row 1 is Borowa, id 7: two late arrivals, one sick leave and two holidays.
        bookfixture::clickCell(p->DBGrid1, 1);
        QCOMPARE(lists(), (Lists{2, 1, 2}));
        QCOMPARE(f->adspoz->filter(), u"idprac=7"_s);
        QCOMPARE(f->adl4->filter(), u"id=7"_s);
        QCOMPARE(f->adurlopy->filter(), u"idprac=7"_s);

        // Keyboard moves leave the lists alone.
        p->DBGrid1->setFocus();
        QTest::keyClick(p->DBGrid1, Qt::Key_Up);
        // The cursor has moved to Adamski although the filters still name 7, so the current record
        // alone does not tell whose absences are shown.
        QCOMPARE(f->adprac->field(u"id"_s).toInt(), 5);
        QCOMPARE(lists(), (Lists{2, 1, 2}));
        QCOMPARE(f->adl4->filter(), u"id=7"_s);

        // The cursor is already on row 0 after the key press, yet the click sets the filters; a
        // click in another column than the first works as well.
        bookfixture::clickCell(p->DBGrid1, 0, 2);
        QCOMPARE(lists(), (Lists{1, 1, 1}));
        QCOMPARE(f->adspoz->field(u"OPIS"_s).toString(), u"korek"_s);
        // The grid's own model must shrink with the dataset, not just the dataset's count.
        QCOMPARE(p->DBAdvGrid2->model()->rowCount(), 1);
    }

    // A null id and an id of 0 both count as no identifier and must behave alike.
    void employeeWithoutIdKeepsPreviousFilter_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("empty id") << 2;
        QTest::newRow("id 0") << 3;
    }

    void employeeWithoutIdKeepsPreviousFilter()
    {
        QFETCH(int, row);
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        data::DataModule *f = b.fdb();

        // As the first click: the filters go on with no expression, so everything shows.
        bookfixture::clickCell(p->DBGrid1, row);
        // Filtering is switched on even though there is no employee to filter by; the empty
        // expression lets all three late arrivals through.
        QVERIFY(f->adspoz->isFiltered());
        QCOMPARE(f->adspoz->recordCount(), 3);
        QCOMPARE(f->adl4->recordCount(), 2);

        // Borowa's click sets the filters to 7. The next click moves the cursor to the row without
        // an identifier but leaves those filters standing, so two late arrivals and two holidays
        // remain in view.
        bookfixture::clickCell(p->DBGrid1, 1);
        bookfixture::clickCell(p->DBGrid1, row);
        QCOMPARE(f->adprac->currentRow(), row);
        QCOMPARE(f->adspoz->filter(), u"idprac=7"_s);
        QCOMPARE(f->adl4->filter(), u"id=7"_s);
        QCOMPARE(f->adurlopy->filter(), u"idprac=7"_s);
        QCOMPARE(f->adspoz->recordCount(), 2);
        QCOMPARE(f->adurlopy->recordCount(), 2);
        QVERIFY(recorder->messages.isEmpty());
    }

    // Each row names the command, the field to type into, the text, and a query with the result
    // expected from the file after closing. An empty field name means that OK is pressed with
    // nothing typed.
    void okReopensRegisterAdvancesCounterAndFollowsFirstEmployee_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("expected");
        QTest::newRow("add") << u"AdvGlowButton3"_s << u"DBEdit1"_s << u"Zielińska Anna"_s
                             << u"select id from pracownicy where NAZWISKOIMIE = 'Zielińska Anna'"_s << u"40"_s;
        // The text is appended, so "księgowa" becomes "księgowa starsza"; its leading space is
        // part of the input.
        QTest::newRow("edit") << u"AdvGlowButton5"_s << u"DBEdit4"_s << u" starsza"_s
                              << u"select forma from pracownicy where id = 7"_s << u"księgowa starsza"_s;
        QTest::newRow("edit with nothing changed") << u"AdvGlowButton5"_s << QString() << QString()
                                                   << u"select count(*) from pracownicy"_s << u"4"_s;
        // A 3 typed behind the stored 20 gives 203, which shows that the value was extended and
        // not replaced.
        QTest::newRow("double click, edit") << u"DBGrid1"_s << u"DBEdit3"_s << u"3"_s
                                            << u"select URLOPUZAOST from pracownicy where id = 7"_s << u"203"_s;
    }

    // Follows one OK from the click to the files, for adding and for editing. In each case the
    // register ends on its first row, whichever employee was clicked before.
    void okReopensRegisterAdvancesCounterAndFollowsFirstEmployee()
    {
        QFETCH(QString, command);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, check);
        QFETCH(QString, expected);
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        data::DataModule *f = b.fdb();
        bookfixture::clickCell(p->DBGrid1, 1); // Borowa Ewa, id 7

        const bool adding = command == u"AdvGlowButton3"_s;
        bool shown = false;
        bookfixture::whenShown([&](QDialog *d) {
            shown = true;
            QCOMPARE(d, static_cast<QDialog *>(b.windows->dprac));
            // Adding puts the dataset into Insert, with the identifier already filled in, before
            // the dialog appears. For an edit it is still in Browse at this point.
            QCOMPARE(f->adprac->state(), adding ? data::DatasetState::Insert : data::DatasetState::Browse);
            if (adding)
                QCOMPARE(f->adprac->field(u"id"_s).toInt(), 40);
            else
                QCOMPARE(b.windows->dprac->DBEdit1->text(), u"Borowa Ewa"_s);
            if (!field.isEmpty()) {
                auto *edit = d->findChild<QLineEdit *>(field);
                QVERIFY(edit);
                // Moves the text cursor to the end without selecting, so the typed characters
                // follow the stored text instead of overwriting a selection.
                edit->end(false);
                bookfixture::typeText(edit, typed);
            }
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
        });
        if (command == u"DBGrid1"_s)
            bookfixture::doubleClickAt(p->DBGrid1, p->DBGrid1->cellRect(1, 0).center());
        else
            QVERIFY(bookfixture::press(b.gl()->TabSheet2, command));
        // Waits instead of checking once, which also covers a dialog that opens only after the
        // mouse events have returned.
        QTRY_VERIFY(shown);
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));

        // The register is read again and stands on its first employee; only the late
        // arrivals follow him, the other lists stay with the employee clicked before.
        QCOMPARE(f->adprac->state(), data::DatasetState::Browse);
        QCOMPARE(f->adprac->currentRow(), 0);
        QCOMPARE(p->DBGrid1->currentIndex().row(), 0);
        // Four sample employees, plus one when adding.
        QCOMPARE(f->adprac->recordCount(), adding ? 5 : 4);
        // The late arrivals now belong to id 5, the first employee, and show his single record.
        // The other two filters keep the 7 of the earlier click, so the three lists disagree after
        // an OK.
        QCOMPARE(f->adspoz->filter(), u"idprac=5"_s);
        QCOMPARE(f->adspoz->recordCount(), 1);
        QCOMPARE(f->adl4->filter(), u"id=7"_s);
        QCOMPARE(f->adurlopy->filter(), u"idprac=7"_s);
        QCOMPARE(f->adurlopy->recordCount(), 2);

        b.close();
        // The counter goes from 40 to 41 for each row of the data, edits included, and even when
        // nothing was typed: it follows the OK and not the number of new employees.
        QCOMPARE(b.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{u"41"_s});
        QCOMPARE(b.query(u"remvid.db"_s, check), QStringList{expected});
    }

    // The identifier is read when the add begins but the counter moves on only with OK. The
    // abandoned add therefore leaves 40 for the next one.
    void cancelledAddConsumesNoIdentifier()
    {
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        data::DataModule *f = b.fdb();
        bookfixture::whenShown([&](QDialog *d) {
            bookfixture::type(d, u"DBEdit1"_s, u"Porzucony"_s);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet2, u"AdvGlowButton3"_s));
        QCOMPARE(f->adprac->state(), data::DatasetState::Browse);
        QCOMPARE(f->adprac->recordCount(), 4);

        QVariant second;
        bookfixture::whenShown([&](QDialog *d) {
            // Taken while the second dialog is open, because the register is read again after OK
            // and its cursor then leaves the new record.
            second = f->adprac->field(u"id"_s);
            bookfixture::type(d, u"DBEdit1"_s, u"Nowak Adam"_s);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet2, u"AdvGlowButton3"_s));
        QCOMPARE(second.toInt(), 40);

        b.close();
        // One step for two adds: the cancelled one left no trace in the counter.
        QCOMPARE(b.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{u"41"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select id from pracownicy where NAZWISKOIMIE = 'Nowak Adam'"_s),
                 QStringList{u"40"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from pracownicy where NAZWISKOIMIE = 'Porzucony'"_s),
                 QStringList{u"0"_s});
    }

    void okThatCannotWriteShowsTheErrorAndStaysOpen()
    {
        Books b([](AppFolder &f) {
            sampleRegister(f);
            // The trigger makes the database itself refuse an employee without a name, which gives
            // the test a write that fails in a predictable way.
            f.exec(u"remvid.db"_s, u"create trigger name_required before insert on pracownicy "
                                   "when new.NAZWISKOIMIE is null begin select raise(abort, 'Brak nazwiska'); end"_s);
        });
        b.showPage(app::ContentEmployees);
        data::DataModule *f = b.fdb();
        bookfixture::whenShown([&](QDialog *d) {
            // OK with an empty name reaches the database, since the trigger's text comes back in
            // the message. The press returns with the dialog still open, so the same handler can
            // go on to check the state and then cancel.
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
            QCOMPARE(recorder->messages.size(), 1);
            QVERIFY2(recorder->messages.first().contains(u"Brak nazwiska"_s), qPrintable(recorder->messages.first()));
            QVERIFY(d->isVisible());
            QCOMPARE(f->adprac->state(), data::DatasetState::Insert);
            // The dialog has to be closed by the handler, as whenShown fails a test that leaves it
            // open. Cancelling also ends the insert that the failed write left pending.
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet2, u"AdvGlowButton3"_s));
        QCOMPARE(f->adprac->state(), data::DatasetState::Browse);
        QCOMPARE(f->adprac->recordCount(), 4);
        b.close();
        // The failed OK did not use up an identifier: the counter is still 40.
        QCOMPARE(b.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{u"40"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from pracownicy"_s), QStringList{u"4"_s});
    }

    // `confirm` matters only for Ctrl+Delete. The button deletes without asking, so its row
    // expects a deletion although `confirm` is false.
    void deletedEmployeeKeepsAbsences_data()
    {
        QTest::addColumn<bool>("ctrlDelete");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Usuń pracownika") << false << false << true;
        QTest::newRow("Ctrl+Delete, OK") << true << true << true;
        QTest::newRow("Ctrl+Delete, Cancel") << true << false << false;
    }

    void deletedEmployeeKeepsAbsences()
    {
        QFETCH(bool, ctrlDelete);
        QFETCH(bool, confirm);
        QFETCH(bool, deleted);
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        data::DataModule *f = b.fdb();
        bookfixture::clickCell(p->DBGrid1, 1);
        if (ctrlDelete) {
            // Queued before the key press, because the question is asked and answered while that
            // key is being handled.
            recorder->answers << confirm;
            p->DBGrid1->setFocus();
            QTest::keyClick(p->DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(recorder->questions, QStringList{u"Delete record?"_s});
        } else {
            QVERIFY(bookfixture::press(b.gl()->TabSheet2, u"AdvGlowButton4"_s));
            QVERIFY(recorder->questions.isEmpty());
        }
        QVERIFY(recorder->messages.isEmpty());
        // One of four employees goes, unless the question was cancelled.
        QCOMPARE(f->adprac->recordCount(), deleted ? 3 : 4);
        // The lists still show the absences of the employee clicked last.
        QCOMPARE(f->adspoz->recordCount(), 2);
        QCOMPARE(f->adl4->recordCount(), 1);
        QCOMPARE(f->adurlopy->recordCount(), 2);

        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from pracownicy where id = 7"_s),
                 QStringList{deleted ? u"0"_s : u"1"_s});
        // The absences of employee 7 stay in the file whether or not the employee was deleted: no
        // table is cleaned up along with the register.
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from spoznienia where idprac = 7"_s), QStringList{u"2"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from l4 where id = 7"_s), QStringList{u"1"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from urlopy where idprac = 7"_s), QStringList{u"2"_s});
    }

    // For each tab: its index, the button that adds, the table, the column that links to the
    // employee, and the date columns expected to hold today. L4 links by id, the other two by
    // idprac.
    void newAbsenceCarriesTodayAndTheCursorsEmployee_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("Spóźnienia") << 0 << u"AdvGlowButton20"_s << u"spoznienia"_s << u"idprac"_s
                                    << QStringList{u"DATA"_s};
        QTest::newRow("L4") << 1 << u"AdvGlowButton23"_s << u"l4"_s << u"id"_s
                            << QStringList{u"DATAROZ"_s, u"DATAZAK"_s};
        QTest::newRow("Urlopy") << 2 << u"AdvGlowButton31"_s << u"urlopy"_s << u"idprac"_s
                                << QStringList{u"od"_s, u"do"_s};
    }

    void newAbsenceCarriesTodayAndTheCursorsEmployee()
    {
        // Fixes the program's clock shortly before midnight of kToday, so the expected date does
        // not depend on the day of the run.
        platform::setNow(QDateTime(kToday, QTime(23, 59, 30)));
        // A failed check returns from the function at once; the guard still takes the fixed time
        // away, so it cannot reach later tests.
        const auto systemClock = qScopeGuard([] { platform::setNow({}); });
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, table);
        QFETCH(QString, link);
        QFETCH(QStringList, dates);
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        data::DataModule *f = b.fdb();
        // The lists are filtered for Borowa (7); the cursor then moves to Adamski (5) by keyboard.
        bookfixture::clickCell(p->DBGrid1, 1);
        p->DBGrid1->setFocus();
        QTest::keyClick(p->DBGrid1, Qt::Key_Up);
        p->PageControl2->setCurrentIndex(tab);
        // The order of this list has to match the order of the tabs, because both are indexed by
        // `tab`.
        data::Dataset *list = QList<data::Dataset *>{f->adspoz, f->adl4, f->adurlopy}.at(tab);
        // Counted while the filter names 7, to compare with the count after a record for 5 has
        // been added.
        const int before = list->recordCount();

        bool shown = false;
        bookfixture::whenShown([&](QDialog *d) {
            shown = true;
            const auto pickers = d->findChildren<components::DBDateEdit *>();
            // One picker per date column: one for a late arrival, two for a sick leave or a
            // holiday. Each must already show today.
            QCOMPARE(pickers.size(), dates.size());
            for (auto *picker : pickers)
                QCOMPARE(picker->date(), kToday);
            if (tab == 1)
                bookfixture::type(d, u"DBEdit1"_s, u"12"_s); // disagrees with the dates: stored as typed
            // In the absence dialogs AdvGlowButton1 is the button that stores; in the employee
            // dialog the same name cancels and AdvGlowButton2 stores.
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet2, button));
        QVERIFY(shown);
        QVERIFY(recorder->messages.isEmpty());
        QCOMPARE(list->state(), data::DatasetState::Browse);
        // Stored for Adamski, so not in the list filtered for Borowa.
        QCOMPARE(list->recordCount(), before);

        b.close();
        // The highest rowid among the rows of employee 5 is the record just added. This tail is
        // joined to a select with the wanted column, as in "select DATA from spoznienia where
        // idprac = 5 ...".
        const QString newest = u" from %1 where %2 = 5 order by rowid desc limit 1"_s.arg(table, link);
        for (const QString &column : dates)
            QCOMPARE(b.query(u"remvid.db"_s, u"select "_s + column + newest), QStringList{kToday.toString(Qt::ISODate)});
        // Each of the tables starts with one row for employee 5, so one more makes 2. The record
        // went to the employee under the cursor, not to the one the list is filtered by.
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from %1 where %2 = 5"_s.arg(table, link)),
                 QStringList{u"2"_s});
        // Both dates are the same day, yet the 12 typed into the field is what must be stored; the
        // number of days is not worked out again on saving.
        if (tab == 1)
            QCOMPARE(b.query(u"remvid.db"_s, u"select ILEDNI"_s + newest), QStringList{u"12"_s});
    }

    void editedLateArrivalTakesThePickersDate()
    {
        Books b(sampleRegister);
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        // Filters the late arrivals to id 5, whose single record is the one the edit command
        // opens.
        bookfixture::clickCell(p->DBGrid1, 0);
        bookfixture::whenShown([&](QDialog *d) {
            QCOMPARE(b.fdb()->adspoz->state(), data::DatasetState::Edit);
            auto *picker = d->findChild<components::DBDateEdit *>(u"DBDateEdit1"_s);
            QCOMPARE(picker->date(), QDate(2015, 1, 10));
            // Changes only the picker; the date must travel from it into the record when the
            // dialog is accepted.
            picker->setDate(QDate(2015, 1, 12));
            auto *opis = d->findChild<QLineEdit *>(u"DBEdit1"_s);
            QCOMPARE(opis->maxLength(), 255);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet2, u"AdvGlowButton21"_s));
        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select DATA from spoznienia where idprac = 5"_s),
                 QStringList{u"2015-01-12"_s});
    }

    // Each row changes one database before the start, presses one command and lists the exact
    // messages expected. An empty list means that the command does nothing at all, not even
    // explain itself.
    void guardedCommands_data()
    {
        QTest::addColumn<QString>("db");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("messages");
        const QString remvid = u"remvid.db"_s;
        const QString noEmployees = u"delete from pracownicy"_s;
        const QStringList pick{u"Wybierz pracownika"_s};
        // The register's own edit and delete commands, and the double click, ask the user to pick
        // an employee; the rows further down show that adding an absence to an empty register
        // stays silent.
        QTest::newRow("Edytuj pracownika, empty register") << remvid << noEmployees << u"AdvGlowButton5"_s << pick;
        QTest::newRow("Usuń pracownika, empty register") << remvid << noEmployees << u"AdvGlowButton4"_s << pick;
        QTest::newRow("double click, empty register") << remvid << noEmployees << u"DBGrid1"_s << pick;
        QTest::newRow("Edytuj, no late arrivals") << remvid << u"delete from spoznienia"_s << u"AdvGlowButton21"_s
                                                  << QStringList{u"Wybierz spóźnienie do edycji"_s};
        QTest::newRow("Dodaj on Spóźnienia, empty register")
            << remvid << noEmployees << u"AdvGlowButton20"_s << QStringList();
        QTest::newRow("Dodaj on L4, empty register") << remvid << noEmployees << u"AdvGlowButton23"_s << QStringList();
        QTest::newRow("Dodaj on Urlopy, empty register")
            << remvid << noEmployees << u"AdvGlowButton31"_s << QStringList();
        QTest::newRow("Usuń, no late arrivals")
            << remvid << u"delete from spoznienia"_s << u"AdvGlowButton22"_s << QStringList();
        QTest::newRow("Usuń, no sick leaves") << remvid << u"delete from l4"_s << u"AdvGlowButton25"_s << QStringList();
        QTest::newRow("Usuń, no holidays") << remvid << u"delete from urlopy"_s << u"AdvGlowButton33"_s << QStringList();
        QTest::newRow("Edytuj, no holidays") << remvid << u"delete from urlopy"_s << u"AdvGlowButton32"_s << QStringList();
        QTest::newRow("Edytuj on L4 has no command") << remvid << QString() << u"AdvGlowButton24"_s << QStringList();
        // With a null in the counter no identifier can be made, so the add stops with the
        // conversion error before any dialog opens.
        QTest::newRow("Dodaj pracownika, empty counter")
            << u"ulvex.db"_s << u"update id set id = null"_s << u"AdvGlowButton3"_s
            << QStringList{u"Could not convert variant of type (Null) into type (Integer)"_s};
    }

    void guardedCommands()
    {
        QFETCH(QString, db);
        QFETCH(QString, prepare);
        QFETCH(QString, command);
        QFETCH(QStringList, messages);
        // The sample is loaded first and the row's statement then takes away what the command
        // needs; run the other way round, the sample would put it back.
        Books b([&](AppFolder &f) {
            sampleRegister(f);
            if (!prepare.isEmpty())
                f.exec(db, prepare);
        });
        b.showPage(app::ContentEmployees);
        records::EmployeesPage *p = b.windows->employeesPage;
        // A button on a tab that is not in front is not visible, and press refuses it, so the tab
        // holding the command is brought forward. The register's buttons lie on none of the three
        // tabs, and for them nothing changes.
        for (int tab = 0; tab < 3; ++tab) {
            if (p->PageControl2->widget(tab)->findChild<QAbstractButton *>(command))
                p->PageControl2->setCurrentIndex(tab);
        }
        // No dialog may open; one that does is closed and fails the test.
        bool opened = false;
        // Runs inside the event loop of a dialog that opens against expectation, or else in the
        // qWait below.
        QTimer::singleShot(0, [&opened] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        if (command == u"DBGrid1"_s)
            bookfixture::doubleClickAt(p->DBGrid1, QPoint(40, 40));
        else
            QVERIFY(bookfixture::press(b.gl()->TabSheet2, command));
        // Lets the timer fire before `opened` goes out of scope.
        QTest::qWait(0);
        QVERIFY(!opened);
        QCOMPARE(recorder->messages, messages);
        // A refused command must not leave a dataset in Insert or Edit, where a half-started
        // record would wait for the next action.
        for (data::Dataset *ds : {b.fdb()->adprac, b.fdb()->adspoz, b.fdb()->adl4, b.fdb()->adurlopy})
            QCOMPARE(ds->state(), data::DatasetState::Browse);
        // Nothing was added or removed by the command: the count is 0 where the row emptied the
        // register and the sample's 4 elsewhere.
        QCOMPARE(b.fdb()->adprac->recordCount(), prepare == u"delete from pracownicy"_s ? 0 : 4);
    }

private:
    std::unique_ptr<platform::MessageRecorder> recorder;
};

TARVIK_TEST_MAIN(TestEmployees)
#include "tst_employees.moc"
