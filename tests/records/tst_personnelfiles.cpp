/*
 * Checks the list of personnel files and the dialog that edits one file together with its
 * employment rows. Each test that works on data builds a Books instance from the sample rows,
 * shows the personnel files page, then drives the real buttons, grids and keys. Handlers for
 * dialogs are set up before the action that opens them, because control comes back to the test
 * after the dialog has closed. Checks inside a handler look at dataset states and filters while
 * the dialog is open. Checks after b.close() query the database files, so they see what was stored
 * rather than what a dataset still holds.
 */
#include "bookfixture.h"

#include "records/employmentdialog.h"
#include "records/personnelfiledialog.h"
#include "records/personnelfilespage.h"

#include <QTabBar>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using bookfixture::Books;
using testsupport::AppFolder;

namespace {

// Two personnel files (3 with two employments, 9 with one); the counter is 40.
void sampleFiles(AppFolder &f)
{
    // Both tables are emptied first so that the row counts in the tests depend on these rows
    // alone. The id of an employment row is the id of its file, not a key of its own: id 3 occurs
    // twice.
    f.exec(u"remvid.db"_s, uR"(
        delete from akta; delete from zatrudnienie;
        insert into akta (id, NAZWISKOIMIE, MIEJSCEZAMELD, NRDOW, NIP, PESEL, TELEFON, EMAIL) values
            (3, 'Kowalski Jan', 'Radom', 'ABC123456', '796-000-11-22', '80010112345', '600100200', 'jan@firma.pl'),
            (9, 'Lis Anna', 'Kielce', 'DEF654321', '657-111-22-33', '85050554321', '601200300', 'anna@firma.pl');
        insert into zatrudnienie (id, PRACODAWCA, STANOWISKO, OD, DOZAT) values
            (3, 'Budrex', 'murarz', '2001-01-01', '2005-12-31'),
            (3, 'Transbud', 'kierowca', '2006-01-01', '2010-06-30'),
            (9, 'Biuro Rachunkowe', 'księgowa', '2008-05-01', '2014-04-30');
    )"_s);
    // The table holds the single counter value. A new file takes 40 as its id, and each confirmed
    // file dialog moves the counter on by one.
    f.exec(u"ulvex.db"_s, u"delete from id; insert into id values (40)"_s);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and around each row of a _data
// function, so rows share neither recorded messages nor sample data.
class TestPersonnelFiles : public QObject
{
    Q_OBJECT
private slots:
    void init() { recorder = std::make_unique<platform::MessageRecorder>(); }
    void cleanup()
    {
        // A message box the test did not expect to answer fails the test here, even if the test
        // body itself passed.
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    void layout()
    {
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        records::PersonnelFilesPage *p = b.windows->personnelFilesPage;
        QCOMPARE(p->DBGrid5->visibleTitles(),
                 (QStringList{u"NAZWISKO  I IMIE"_s, u"MIEJSCE ZAMELDOWANIA"_s, u"NR DOWODU"_s, u"NIP"_s, u"PESEL"_s,
                              u"TELEFON"_s, u"EMAIL"_s}));
        QVERIFY(!p->DBGrid5->confirmDelete());
        // Captions are compared exactly, so the trailing space in "Dodaj " and "Usuń " is part of
        // the expected text.
        const QList<std::pair<QString, QString>> captions = {{u"AdvGlowButton15"_s, u"Dodaj "_s},
                                                             {u"AdvGlowButton17"_s, u"Edytuj"_s},
                                                             {u"AdvGlowButton16"_s, u"Usuń "_s},
                                                             {u"AdvGlowButton19"_s, u"Drukuj"_s}};
        for (const auto &[name, caption] : captions) {
            // The search starts at TabSheet4 because the file dialog has buttons with the same
            // object names, for example AdvGlowButton15.
            auto *button = b.gl()->TabSheet4->findChild<QAbstractButton *>(name);
            QVERIFY2(button && !button->isHidden(), qPrintable(name));
            QCOMPARE(button->text(), caption);
        }
        QVERIFY(p->AdvGlowButton18->isHidden());

        records::PersonnelFileDialog *akta = b.windows->akta;
        QCOMPARE(akta->windowTitle(), u"Akta osobowe"_s);
        QCOMPARE(akta->size(), QSize(745, 447));
        const QStringList pages{u"Dane podstawowe"_s, u"Zatrudnienie"_s, u"Edukacja"_s,
                                u"Dzieci"_s,          u"Wojsko"_s,       u"Inne"_s};
        QCOMPARE(akta->PageControl1->count(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            QCOMPARE(akta->PageControl1->tabText(i), pages.at(i));
            // The hidden "Dzieci" page keeps its place at index 3, so "Wojsko" is index 4 and
            // "Inne" is index 5 throughout these tests.
            QCOMPARE(akta->PageControl1->isTabVisible(i), pages.at(i) != u"Dzieci"_s);
        }
        const QStringList education{u"Wykształcenie"_s, u"Wykształcenie uzupełniające"_s, u"Kursy"_s,
                                    u"Studia podyplomowe"_s};
        // A missing tab fails here, since tabText() gives an empty string for an index out of
        // range.
        for (int i = 0; i < education.size(); ++i)
            QCOMPARE(akta->PageControl2->tabText(i), education.at(i));
        QCOMPARE(akta->DBGrid1->visibleTitles(),
                 (QStringList{u"PRACODAWCA"_s, u"STANOWISKO"_s, u"OD"_s, u"DO"_s}));
        QCOMPARE(akta->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(akta->AdvGlowButton15->text(), u"Dodaj "_s);
        QCOMPARE(akta->AdvGlowButton17->text(), u"Edytuj"_s);
        QCOMPARE(akta->AdvGlowButton16->text(), u"Usuń "_s);
        QCOMPARE(b.windows->zatrud->windowTitle(), u"Zatrudnienie"_s);
        QCOMPARE(b.windows->zatrud->size(), QSize(487, 235));
    }

    // The keyboard walks the pages whose tabs show and never reaches the hidden "Dzieci":
    // Ctrl+Tab / Ctrl+PgDn forwards, Ctrl+Shift+Tab / Ctrl+PgUp backwards, round past the
    // ends; the arrows of the tab row stop at the ends.
    void keyboardSkipsTheHiddenPage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("pages");
        // The lists hold the page index after each of six key presses, starting from page 0.
        // Forwards, 2 is followed by 4 because 3 is hidden, and 5 is followed by 0.
        const QList<int> forward{1, 2, 4, 5, 0, 1};
        const QList<int> backward{5, 4, 2, 1, 0, 5};
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << forward;
        QTest::newRow("Ctrl+PgDn") << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << forward;
        // Qt reports Tab pressed with Shift as Key_Backtab, so that is the key to send here.
        QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                        << backward;
        QTest::newRow("Ctrl+PgUp") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << backward;
        // With the arrow there is no wrapping: the last three presses all leave page 5 current.
        QTest::newRow("right arrow on the tab row") << int(Qt::Key_Right) << 0 << QList<int>{1, 2, 4, 5, 5, 5};
    }
    void keyboardSkipsTheHiddenPage()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, pages);
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        records::PersonnelFileDialog *akta = b.windows->akta;
        records::PersonnelFilesPage *p = b.windows->personnelFilesPage;
        QList<int> seen;
        bookfixture::whenShown([&](QDialog *d) {
            QTabBar *tabs = akta->PageControl1->tabBar();
            QCOMPARE(akta->PageControl1->currentIndex(), 0);
            // the user takes the focus to the tab row (a field of the first page for the page keys)
            QWidget *from = key == Qt::Key_Right ? static_cast<QWidget *>(tabs) : akta->TabSheet1->findChild<QLineEdit *>();
            QVERIFY(from);
            for (int i = 0; i < pages.size(); ++i) {
                // The target is looked up again for each press because the previous press has
                // changed the current page. The first press starts from a field instead, so the
                // key is also tried from inside a page's input.
                QWidget *target = key == Qt::Key_Right ? tabs : akta->PageControl1->currentWidget();
                QTest::keyClick(i == 0 ? from : target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
                seen << akta->PageControl1->currentIndex();
            }
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
        });
        bookfixture::doubleClickAt(p->DBGrid5, p->DBGrid5->cellRect(0, 0).center());
        QCOMPARE(seen, pages);
    }

    void employmentOfNewFileStoredBeforeTheFile_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<bool>("fileStored");
        QTest::newRow("file confirmed") << u"AdvGlowButton2"_s << true;
        QTest::newRow("file cancelled") << u"AdvGlowButton1"_s << false;
    }

    // An employment row added to a new file is posted at once, while the file itself is still in
    // Insert state. It therefore stays in the database under id 40 whether the file is confirmed
    // or cancelled; the file row and the counter depend on the closing button.
    void employmentOfNewFileStoredBeforeTheFile()
    {
        QFETCH(QString, closeWith);
        QFETCH(bool, fileStored);
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        data::DataModule *f = b.fdb();
        records::PersonnelFileDialog *akta = b.windows->akta;
        // Leaves the dialog on another page, so the check for page 0 below proves that opening
        // resets the page rather than finding it there by default.
        akta->PageControl1->setCurrentIndex(4); // left on "Wojsko" before

        bool shown = false, employmentShown = false;
        bookfixture::whenShown([&](QDialog *d) {
            shown = true;
            QCOMPARE(d, static_cast<QDialog *>(akta));
            QCOMPARE(akta->PageControl1->currentIndex(), 0);
            QCOMPARE(f->adakta->state(), data::DatasetState::Insert);
            QCOMPARE(f->adakta->field(u"id"_s).toInt(), 40);
            // The new file has its id before it is stored, and the employment list is already
            // filtered by it. No sample row has id 40, so the list starts empty.
            QCOMPARE(f->adzatr->filter(), u"id=40"_s);
            QCOMPARE(f->adzatr->recordCount(), 0);
            bookfixture::type(d, u"DBEdit1"_s, u"Nowicka Maria"_s);

            akta->PageControl1->setCurrentIndex(1);
            // The handler for the inner dialog is set while the file dialog is open, just before
            // the button that opens the second one.
            bookfixture::whenShown([&](QDialog *z) {
                employmentShown = true;
                QCOMPARE(z, static_cast<QDialog *>(b.windows->zatrud));
                QCOMPARE(f->adzatr->state(), data::DatasetState::Insert);
                bookfixture::type(z, u"DBEdit1"_s, u"Nowa Firma"_s);
                bookfixture::type(z, u"DBEdit2"_s, u"kierownik"_s);
                QVERIFY(bookfixture::press(z, u"AdvGlowButton1"_s));
            });
            QVERIFY(bookfixture::press(d, u"AdvGlowButton15"_s));
            QVERIFY(employmentShown);
            // The employment dataset is back in Browse with its row posted, while the file dataset
            // must still be in Insert: storing one must not post the other.
            QCOMPARE(f->adzatr->state(), data::DatasetState::Browse);
            QCOMPARE(f->adzatr->recordCount(), 1);
            QCOMPARE(f->adakta->state(), data::DatasetState::Insert);
            QVERIFY(bookfixture::press(d, closeWith));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet4, u"AdvGlowButton15"_s));
        QVERIFY(shown);
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
        QCOMPARE(f->adakta->state(), data::DatasetState::Browse);
        // Two sample files plus the confirmed one make 3; after cancelling, the two sample files
        // remain.
        QCOMPARE(f->adakta->recordCount(), fileStored ? 3 : 2);

        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select PRACODAWCA from zatrudnienie where id = 40"_s),
                 QStringList{u"Nowa Firma"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from akta where id = 40"_s),
                 QStringList{fileStored ? u"1"_s : u"0"_s});
        // Confirming moves the counter from 40 to 41. Cancelling leaves it at 40.
        QCOMPARE(b.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{fileStored ? u"41"_s : u"40"_s});
    }

    // The same dialog object serves both openings. The outer pages go back to the first one each
    // time, while the inner education tabs stay where the user left them.
    void reopensOnBasicDataKeepingTheEducationTab()
    {
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        data::DataModule *f = b.fdb();
        records::PersonnelFileDialog *akta = b.windows->akta;
        records::PersonnelFilesPage *p = b.windows->personnelFilesPage;

        bool first = false;
        bookfixture::whenShown([&](QDialog *d) {
            first = true;
            QCOMPARE(akta->PageControl1->currentIndex(), 0);
            QCOMPARE(f->adakta->state(), data::DatasetState::Edit);
            QCOMPARE(f->adakta->field(u"id"_s).toInt(), 9);
            QCOMPARE(f->adzatr->filter(), u"id=9"_s);
            QCOMPARE(f->adzatr->recordCount(), 1);
            akta->PageControl1->setCurrentIndex(2);
            // Set while the education page is current; the later switch to "Wojsko" must not
            // disturb it.
            akta->PageControl2->setCurrentIndex(2); // "Kursy"
            akta->PageControl1->setCurrentIndex(4); // "Wojsko"
            bookfixture::type(d, u"DBEdit202"_s, u"kapral"_s);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s));
        });
        bookfixture::doubleClickAt(p->DBGrid5, p->DBGrid5->cellRect(1, 0).center());
        QVERIFY(first);

        bool second = false;
        bookfixture::whenShown([&](QDialog *d) {
            second = true;
            QCOMPARE(akta->PageControl1->currentIndex(), 0);
            QCOMPARE(akta->PageControl2->currentIndex(), 2);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton2"_s)); // nothing changed: still counts
        });
        // No row is selected again: the command works on the row that is current in the list.
        QVERIFY(bookfixture::press(b.gl()->TabSheet4, u"AdvGlowButton17"_s));
        QVERIFY(second);
        QVERIFY(recorder->messages.isEmpty());

        b.close();
        // Two confirmed dialogs take the counter from 40 to 42, although both edited an existing
        // file and the second changed nothing.
        QCOMPARE(b.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{u"42"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select STOPIENWOJ from akta where id = 9"_s), QStringList{u"kapral"_s});
    }

    // Employment rows are saved on their own, so cancelling the file does not undo them. File 3
    // starts with two rows; one is edited, the other deleted, and both changes remain after the
    // cancel.
    void employmentRowsChangedInsideTheFileStayWhenItIsCancelled()
    {
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        data::DataModule *f = b.fdb();
        records::PersonnelFileDialog *akta = b.windows->akta;
        bookfixture::whenShown([&](QDialog *d) {
            akta->PageControl1->setCurrentIndex(1);
            // Lets pending events of the page just switched to run before its grid is clicked.
            QApplication::processEvents();
            bookfixture::clickCell(akta->DBGrid1, 0);
            bookfixture::whenShown([&](QDialog *z) {
                QCOMPARE(f->adzatr->state(), data::DatasetState::Edit);
                auto *position = z->findChild<QLineEdit *>(u"DBEdit2"_s);
                QCOMPARE(position->text(), u"murarz"_s);
                // Selecting the old text makes the typing replace "murarz" instead of adding to
                // it.
                position->selectAll();
                bookfixture::typeText(position, u"brygadzista"_s);
                QVERIFY(bookfixture::press(z, u"AdvGlowButton1"_s));
            });
            QVERIFY(bookfixture::press(d, u"AdvGlowButton17"_s));
            bookfixture::clickCell(akta->DBGrid1, 1);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton16"_s));
            QCOMPARE(f->adzatr->recordCount(), 1);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        QVERIFY(bookfixture::press(b.gl()->TabSheet4, u"AdvGlowButton17"_s));
        QVERIFY(recorder->messages.isEmpty());
        QVERIFY(recorder->questions.isEmpty());

        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select STANOWISKO from zatrudnienie where id = 3"_s),
                 QStringList{u"brygadzista"_s});
        // The file was cancelled, so the counter stays at 40 even though employment rows were
        // changed.
        QCOMPARE(b.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{u"40"_s});
    }

    void deletedFileKeepsEmploymentRows_data()
    {
        QTest::addColumn<bool>("ctrlDelete");
        QTest::newRow("Usuń ") << false;
        QTest::newRow("Ctrl+Delete, no question") << true;
    }

    // Both ways of deleting remove the file without asking, and leave its two employment rows in
    // place.
    void deletedFileKeepsEmploymentRows()
    {
        QFETCH(bool, ctrlDelete);
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        records::PersonnelFilesPage *p = b.windows->personnelFilesPage;
        bookfixture::clickCell(p->DBGrid5, 0);
        if (ctrlDelete) {
            p->DBGrid5->setFocus();
            QTest::keyClick(p->DBGrid5, Qt::Key_Delete, Qt::ControlModifier);
        } else {
            QVERIFY(bookfixture::press(b.gl()->TabSheet4, u"AdvGlowButton16"_s));
        }
        QVERIFY(recorder->questions.isEmpty());
        QVERIFY(recorder->messages.isEmpty());
        QCOMPARE(b.fdb()->adakta->recordCount(), 1);
        b.close();
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from akta where id = 3"_s), QStringList{u"0"_s});
        QCOMPARE(b.query(u"remvid.db"_s, u"select count(*) from zatrudnienie where id = 3"_s), QStringList{u"2"_s});
    }

    void guardedCommands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Edytuj") << u"AdvGlowButton17"_s << QStringList{u"Wybierz pracownika"_s};
        QTest::newRow("double click") << u"DBGrid5"_s << QStringList{u"Wybierz pracownika"_s};
        // Deleting from an empty list is silent, unlike editing, which asks the user to choose an
        // employee.
        QTest::newRow("Usuń ") << u"AdvGlowButton16"_s << QStringList();
    }

    void guardedCommands()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, messages);
        // Starts from the usual sample data and then empties the file list, so there is no current
        // row for the commands to work on.
        Books b([](AppFolder &f) {
            sampleFiles(f);
            f.exec(u"remvid.db"_s, u"delete from akta"_s);
        });
        b.showPage(app::ContentPersonnelFiles);
        bool opened = false;
        // The timer fires in the event loop of a dialog, should the command open one, and closes
        // it so the test cannot hang there. Otherwise it fires in the qWait(0) below, while the
        // local variable it refers to still exists.
        QTimer::singleShot(0, [&opened] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                d->reject();
            }
        });
        // An empty grid has no cell to aim at, so the double click goes to a fixed point inside
        // it.
        if (command == u"DBGrid5"_s)
            bookfixture::doubleClickAt(b.windows->personnelFilesPage->DBGrid5, QPoint(40, 40));
        else
            QVERIFY(bookfixture::press(b.gl()->TabSheet4, command));
        QTest::qWait(0);
        QVERIFY(!opened);
        QCOMPARE(recorder->messages, messages);
        QCOMPARE(b.fdb()->adakta->state(), data::DatasetState::Browse);
    }

    void emptyEmploymentListIgnoresEditAndDelete()
    {
        Books b(sampleFiles);
        b.showPage(app::ContentPersonnelFiles);
        records::PersonnelFileDialog *akta = b.windows->akta;
        bookfixture::whenShown([&](QDialog *d) {
            akta->PageControl1->setCurrentIndex(1);
            QCOMPARE(b.fdb()->adzatr->recordCount(), 0);
            bool opened = false;
            QTimer::singleShot(0, [&opened, d] {
                auto *modal = QApplication::activeModalWidget();
                // The file dialog is itself the active modal window here, so a window counts as
                // opened when it is a different one.
                if (modal && modal != d) {
                    opened = true;
                    static_cast<QDialog *>(modal)->reject();
                }
            });
            QVERIFY(bookfixture::press(d, u"AdvGlowButton17"_s));
            QVERIFY(bookfixture::press(d, u"AdvGlowButton16"_s));
            QTest::qWait(0);
            QVERIFY(!opened);
            QCOMPARE(b.fdb()->adzatr->state(), data::DatasetState::Browse);
            QVERIFY(bookfixture::press(d, u"AdvGlowButton1"_s));
        });
        // "Dodaj" opens a new file, which has no employment rows yet; this gives the empty list
        // the test needs.
        QVERIFY(bookfixture::press(b.gl()->TabSheet4, u"AdvGlowButton15"_s));
        QVERIFY(recorder->messages.isEmpty());
    }

private:
    // Holds the messages and questions raised during one test run; init() replaces it, so the
    // lists start empty.
    std::unique_ptr<platform::MessageRecorder> recorder;
};

TARVIK_TEST_MAIN(TestPersonnelFiles)
#include "tst_personnelfiles.moc"
