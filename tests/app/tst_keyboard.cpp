#include "app/mainwindow.h"
#include "app/style.h"
#include "app/windows.h"
#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "components/filecopy/filecopier.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "documents/searchdialog.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"
#include "tools/docserver/docserver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace {

const QString kTransport = u"TARVIK 2015 - TRANSPORT"_s;
const QString kRemvid = u"Remvid KV"_s;

// The control that takes the keys now, as a user's keyboard reaches it.
QWidget *focused()
{
    return QApplication::focusWidget();
}

QString focusedName()
{
    QWidget *w = focused();
    return w ? w->objectName() : u"<none>"_s;
}

// One key to whatever has the focus (the active window when nothing has).
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = focused() ? focused() : QApplication::activeWindow();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Text typed key by key into the focused control.
void type(const QString &text)
{
    for (const QChar c : text) {
        QWidget *target = focused();
        QVERIFY(target);
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Waits until the keyboard is inside `window` (a dialog takes it once it is active).
bool focusInside(QWidget *window)
{
    return QTest::qWaitFor([window] { return focused() && window->isAncestorOf(focused()); }, 5000);
}

// Tab until the control named `name` has the focus; false after a round without it.
bool tabTo(const QString &name, int limit = 60)
{
    QStringList passed;
    for (int i = 0; i < limit; ++i) {
        if (focusedName() == name)
            return true;
        QWidget *target = focused();
        if (!target)
            break;
        passed << target->objectName();
        QTest::keyClick(target, Qt::Key_Tab);
    }
    qWarning().noquote() << "Tab went through" << passed.join(u", ");
    return focusedName() == name;
}

// The window manager gives the keyboard back to the main window when a dialog over it
// closes; the offscreen platform of the tests has none, so the test does it.
void windowManagerReactivates(QWidget *window)
{
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// The application started in a fresh folder, shown and active.
struct Started
{
    explicit Started(const QString &edition, std::function<void(AppFolder &)> prepare = {})
    {
        if (prepare)
            prepare(folder);
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        windows = std::make_unique<app::Windows>(edition, folder.path());
        windows->gl->resize(1280, 900);
        windows->gl->show();
        windows->gl->activateWindow();
    }
    ~Started()
    {
        windows.reset();
        QDir::setCurrent(previousDir);
    }
    app::MainWindow *gl() const { return windows->gl; }
    components::Ribbon *ribbon() const { return windows->gl->AdvToolBarPager1; }

    AppFolder folder;
    QString previousDir;
    std::unique_ptr<app::Windows> windows;
};

} // namespace

// The program used with the keyboard alone: the ribbon reached by F10 and Alt and walked with
// the arrow keys, pages and dialogs taking the focus at their first control, and two whole
// tasks done from the start with key events only.
class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { app::applySilverStyle(*qApp); }
    void init()
    {
        recorder = std::make_unique<platform::MessageRecorder>();
        opened.clear();
        platform::setShellOpenHandler([this](const QString &t) {
            opened << t;
            return true;
        });
    }
    void cleanup()
    {
        platform::setShellOpenHandler({});
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
        QVERIFY2(recorder->unanswered.isEmpty(), qPrintable(recorder->unanswered.join(u", ")));
        recorder.reset();
    }

    void ribbonReachedAndWalkedByKeys_data()
    {
        QTest::addColumn<bool>("withAlt");
        QTest::newRow("F10") << false;
        QTest::newRow("Alt alone") << true;
    }
    void ribbonReachedAndWalkedByKeys()
    {
        QFETCH(bool, withAlt);
        Started run(kRemvid, [](AppFolder &folder) { QVERIFY(QDir(folder.path()).mkpath(u"Pobrane/Kadry"_s)); });
        QVERIFY(QTest::qWaitForWindowActive(run.gl()));
        components::Ribbon *r = run.ribbon();
        // the start page (documents) has the keyboard at its first control
        QCOMPARE(focusedName(), u"TreeView2"_s);
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), u"DBGrid2"_s);

        press(withAlt ? Qt::Key_Alt : Qt::Key_F10);
        QCOMPARE(focused(), r->tabButton(app::PageFlota));
        // Left and Right select the neighbouring tab; the row ends at its ends
        press(Qt::Key_Right);
        QCOMPARE(r->activePage(), int(app::PageDodatki));
        QCOMPARE(focused(), r->tabButton(app::PageDodatki));
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(r->activePage(), int(app::PageDokumenty));
        press(Qt::Key_Left); // "Bazy danych" is hidden: nothing further left
        QCOMPARE(r->activePage(), int(app::PageDokumenty));
        QCOMPARE(focused(), r->tabButton(app::PageDokumenty));
        // Down goes to the page's first button, Right along it, Up back to the tab
        press(Qt::Key_Down);
        QCOMPARE(focusedName(), u"AdvToolBarButton11"_s);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(focusedName(), u"AdvToolBarButton15"_s);
        press(Qt::Key_Right);
        QCOMPARE(focusedName(), u"AdvToolBarButton15"_s);
        press(Qt::Key_Up);
        QCOMPARE(focused(), r->tabButton(app::PageDokumenty));
        press(Qt::Key_Tab);
        QCOMPARE(focusedName(), u"AdvToolBarButton11"_s);
        // Esc gives the keyboard back to the control that had it
        press(Qt::Key_Escape);
        QCOMPARE(focusedName(), u"DBGrid2"_s);
        QCOMPARE(r->activePage(), int(app::PageDokumenty)); // the selected ribbon page stays

        // F10 or Alt again, from inside the ribbon, also leaves it
        press(withAlt ? Qt::Key_Alt : Qt::Key_F10);
        QCOMPARE(focused(), r->tabButton(app::PageDokumenty));
        press(withAlt ? Qt::Key_Alt : Qt::Key_F10);
        QCOMPARE(focusedName(), u"DBGrid2"_s);

        // Enter on a ribbon button presses it: "Moje dokumenty" shows page 6 and its folders
        press(Qt::Key_F10);
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(focusedName(), u"AdvToolBarButton15"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE(run.gl()->contentPage(), int(app::ContentDownloads));
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u", ")));
        QCOMPARE(focusedName(), u"TreeView1"_s);
        QVERIFY(recorder->messages.isEmpty());
    }

    // Alt that is part of a combination, or pressed in a dialog, does not move to the ribbon.
    void altWithAnotherKeyStaysPut()
    {
        Started run(kRemvid);
        QVERIFY(QTest::qWaitForWindowActive(run.gl()));
        QCOMPARE(focusedName(), u"TreeView2"_s);
        QWidget *tree = focused();
        QTest::keyPress(tree, Qt::Key_Alt);
        QTest::keyClick(tree, Qt::Key_Down, Qt::AltModifier);
        QTest::keyRelease(tree, Qt::Key_Alt);
        QCOMPARE(focusedName(), u"TreeView2"_s);
        // Esc outside the ribbon is the control's own
        press(Qt::Key_Escape);
        QCOMPARE(focusedName(), u"TreeView2"_s);
    }

    // The ribbon's buttons show where the keyboard is: a focused button is drawn with a frame.
    void focusedRibbonButtonIsFramed()
    {
        Started run(kRemvid);
        QVERIFY(QTest::qWaitForWindowActive(run.gl()));
        press(Qt::Key_F10);
        press(Qt::Key_Down);
        QToolButton *button = run.gl()->ribbonButton(u"AdvToolBarButton4"_s);
        QCOMPARE(focused(), button);
        // a frame of the selection colour along the edge, there only while focused
        const QRgb frame = button->palette().color(QPalette::Highlight).darker(115).rgb();
        const QImage withFocus = button->grab().toImage();
        const QPoint left(1, withFocus.height() / 2), top(withFocus.width() / 2, 1);
        QCOMPARE(withFocus.pixel(left), frame);
        QCOMPARE(withFocus.pixel(top), frame);
        press(Qt::Key_Escape);
        QVERIFY(!button->hasFocus());
        const QImage without = button->grab().toImage();
        QVERIFY(without.pixel(left) != frame);
        QVERIFY(without.pixel(top) != frame);
    }

    // The delivered edition, keys only: a vehicle added with its registration number and a
    // typed registration date, saved, and found in the list.
    void vehicleAddedWithTheKeyboardAlone()
    {
        Started run(kTransport);
        QVERIFY(QTest::qWaitForWindowActive(run.gl()));
        // the vehicles page is the start page; its list has the keyboard
        QCOMPARE(run.gl()->contentPage(), int(app::ContentVehicles));
        QCOMPARE(focusedName(), u"DBGrid6"_s);
        // through the ribbon: F10, the page's button "Samochody", Enter, Esc back to the list
        press(Qt::Key_F10);
        press(Qt::Key_Down);
        QCOMPARE(focusedName(), u"AdvToolBarButton4"_s);
        press(Qt::Key_Return);
        QTRY_COMPARE(focusedName(), u"DBGrid6"_s);
        // Tab to "Dodaj " and press it; the dialog opens with the keyboard in its first field
        QVERIFY(tabTo(u"AdvGlowButton40"_s));
        bool dialogDone = false;
        QString dialogProblem;
        testsupport::onNextModal([&](QWidget *dialog) {
            auto fail = [&](const QString &why) {
                dialogProblem = why;
                dialog->close();
            };
            if (dialog->objectName() != u"dauta"_s)
                return fail(u"another dialog: "_s + dialog->objectName());
            if (!focusInside(dialog))
                return fail(u"no focus in the dialog"_s);
            if (focusedName() != u"DBEditNRREJ"_s)
                return fail(u"first focus on "_s + focusedName());
            type(u"WA 4711K"_s);
            if (!tabTo(u"DBDateEditDATAREJ"_s))
                return fail(u"Tab never reached the registration date"_s);
            type(u"15.03.1986"_s);
            auto *picker = qobject_cast<components::DBDateEdit *>(focused());
            if (!picker)
                return fail(u"the date picker lost the keyboard"_s);
            if (picker->date() != QDate(1986, 3, 15))
                return fail(u"the typed date was not taken"_s);
            if (picker->text() != u"15.03.1986"_s)
                return fail(u"the picker shows "_s + picker->text());
            if (!tabTo(u"AdvGlowButton25"_s))
                return fail(u"Tab never reached Ok"_s);
            press(Qt::Key_Return);
            dialogDone = true;
        });
        press(Qt::Key_Space);
        QTRY_VERIFY(dialogDone || !dialogProblem.isEmpty());
        QVERIFY2(dialogProblem.isEmpty(), qPrintable(dialogProblem));
        QTRY_VERIFY(!run.windows->dauta->isVisible());
        windowManagerReactivates(run.gl());

        // found in the list: back in the list, the keys move its cursor onto the new row
        components::DBGrid *grid = run.windows->vehiclesPage->DBGrid6;
        if (!grid->hasFocus()) {
            press(Qt::Key_Tab, Qt::ShiftModifier);
            QVERIFY(tabTo(u"DBGrid6"_s));
        }
        data::Dataset *adauta = run.windows->fdb->adauta;
        press(Qt::Key_Home, Qt::ControlModifier);
        bool found = false;
        for (int i = 0; i <= adauta->recordCount() && !found; ++i) {
            found = adauta->field(u"NRREJ"_s).toString() == u"WA 4711K"_s;
            if (!found)
                press(Qt::Key_Down);
        }
        QVERIFY(found);
        // the row under the list's cursor shows the number in its "NR REJESTRACYJNY" column
        const QModelIndex current = grid->currentIndex();
        QVERIFY(current.isValid());
        QString shown;
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            if (!grid->isColumnHidden(c) &&
                grid->model()->headerData(c, Qt::Horizontal).toString() == u"NR REJESTRACYJNY"_s)
                shown = grid->model()->index(current.row(), c).data().toString();
        }
        QCOMPARE(shown, u"WA 4711K"_s);

        // stored in the file (read once the program has let it go)
        run.windows.reset();
        const QStringList stored = run.folder.query(
            u"auta.db"_s, u"select NRREJ || '|' || ifnull(DATAREJ, '') from auta where NRREJ = 'WA 4711K'"_s);
        QCOMPARE(stored, QStringList{u"WA 4711K|1986-03-15"_s});
        QVERIFY(recorder->messages.isEmpty());
    }

    // "Remvid KV", keys only: a document searched by name and its download started.
    void documentSearchedAndFetchedWithTheKeyboardAlone()
    {
        QTemporaryDir serverRoot;
        tools::DocServer server(serverRoot.path());
        QVERIFY(server.listen());
        qputenv("TARVIK_DOCUMENT_SERVER_ADDRESS", (server.baseUrl() + u'/').toUtf8());
        const QString served = QDir(serverRoot.path()).filePath(u"remvid/Kadry/Umowa zlecenie.rtf"_s);
        QDir().mkpath(QFileInfo(served).absolutePath());
        {
            QFile f(served);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("{\\rtf1 Umowa}");
        }
        Started run(kRemvid, [](AppFolder &folder) {
            folder.exec(u"remvid.db"_s, u"delete from dokumenty; insert into dokumenty(nazwa, patch) values "
                                        "('Regulamin.rtf', 'Kadry\\'), ('Umowa zlecenie.rtf', 'Kadry\\')"_s);
        });
        QVERIFY(QTest::qWaitForWindowActive(run.gl()));
        QVERIFY(run.gl()->startupCompleted());

        // F10, Left twice to "Dokumenty", Down, Right to "Szukaj dokumentu", Enter
        press(Qt::Key_F10);
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        press(Qt::Key_Down);
        press(Qt::Key_Right);
        QCOMPARE(focusedName(), u"AdvToolBarButton12"_s);
        QString dialogProblem;
        bool dialogDone = false;
        testsupport::onNextModal([&](QWidget *dialog) {
            focusInside(dialog);
            if (dialog->objectName() != u"szukdok"_s || focusedName() != u"phraseEdit"_s) {
                dialogProblem = dialog->objectName() + u" with the focus on "_s + focusedName();
                dialog->close();
                return;
            }
            type(u"zlecenie"_s);
            press(Qt::Key_Return); // "Ok" is the default button
            dialogDone = true;
        });
        press(Qt::Key_Return);
        QTRY_VERIFY(dialogDone || !dialogProblem.isEmpty());
        QVERIFY2(dialogProblem.isEmpty(), qPrintable(dialogProblem));
        QTRY_VERIFY(!run.windows->szukdok->isVisible());
        windowManagerReactivates(run.gl());
        QCOMPARE(run.gl()->contentPage(), int(app::ContentDocuments));
        data::Dataset *addok = run.windows->fdb->addok;
        QCOMPARE(addok->recordCount(), 1);

        // the list of the documents page, reached by Tab in reading order
        QTRY_COMPARE(focusedName(), u"TreeView2"_s);
        QVERIFY(tabTo(u"DBGrid2"_s, 3));
        QCOMPARE(addok->field(u"nazwa"_s).toString(), u"Umowa zlecenie.rtf"_s);
        QSignalSpy ended(run.gl()->WebCopy1, &components::FileCopier::finished);
        press(Qt::Key_Return);
        QVERIFY(ended.wait(10000));
        QVERIFY(QFile::exists(run.folder.file(u"Pobrane/Kadry/Umowa zlecenie.rtf"_s)));
    }

private:
    std::unique_ptr<platform::MessageRecorder> recorder;
    QStringList opened;
};

TARVIK_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
