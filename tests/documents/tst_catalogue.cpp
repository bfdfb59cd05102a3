/*
 * Drives the main window through mouse clicks, key presses and modal dialogs, then checks the
 * resulting document list, file list, tree selection, content page and reported messages. A test
 * first puts its category file, database rows or download folders into an AppFolder, then calls
 * start(), which builds the windows on that folder, and only then touches widgets. What the user
 * would see in the documents grid is read back from the addok dataset, whose record count follows
 * the active filter. Messages end up in a recorder and opened files in a shell handler, so both
 * can be compared as plain values. The process's current directory is shared state: start() and
 * the download browser change it, and cleanup() puts it back.
 */
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "components/filelistbox.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "documents/searchdialog.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace {
// Records messages together with the content page showing at that moment.
struct PageAwareRecorder : platform::MessageRecorder
{
    // Stays empty until a test sets it, and messages arriving before that are stored with page -1.
    // A callback that uses gl() may only be set after start(), because messages raised while the
    // windows are being built arrive before the windows member is assigned.
    std::function<int()> page;
    // Gets one entry per message() call, in call order, so it can be compared side by side with
    // the recorded texts.
    QList<int> pages;
    void message(const QString &text) override
    {
        MessageRecorder::message(text);
        pages << (page ? page() : -1);
    }
};

// Prefixes the three-byte UTF-8 byte order mark, so the category file is marked as UTF-8 and its
// Polish letters don't depend on a local code page.
QByteArray utf8Bom(const QString &text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}
} // namespace

class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before every test function and again before each data row, so no row sees
    // the folder, messages or windows of the previous one.
    void init()
    {
        folder = std::make_unique<AppFolder>();
        recorder = std::make_unique<PageAwareRecorder>();
        // Must be read before start() moves the process into the test folder.
        previousDir = QDir::currentPath();
    }

    // Runs after failed tests too, and the order matters. The shell handler goes first because
    // tests install lambdas that refer to their own local variables, which are gone by now. The
    // windows go before the recorder and the folder they work with, and the current directory is
    // moved out of the folder before that is released.
    void cleanup()
    {
        platform::setShellOpenHandler({});
        windows.reset();
        QDir::setCurrent(previousDir);
        recorder.reset();
        folder.reset();
    }

    // --- category tree

    void topLevelCategoryListsItsSubcategories()
    {
        // One leading tab means one level down, so this gives two top-level nodes: Budowa with two
        // children and Transport with one.
        writeTree(u"Budowa\r\n\tUmowy\r\n\tBHP\r\nTransport\r\n\tŚrodki transportu\r\n"_s);
        setDocuments({{u"a.rtf"_s, u"Budowa\\Umowy\\"_s},
                      {u"b.rtf"_s, u"Budowa\\BHP\\"_s},
                      {u"c.rtf"_s, u"Transport\\Środki transportu\\"_s},
                      {u"d.rtf"_s, u"Transport\\ŚRODKI TRANSPORTU\\Stare\\"_s},
                      {u"e.rtf"_s, u"Różne\\BHP na budowie\\"_s}});
        start(u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s);
        QTreeWidget *tree = gl()->TreeView2;
        QCOMPARE(tree->topLevelItemCount(), 2);
        data::Dataset *addok = windows->fdb->addok;
        QCOMPARE(addok->recordCount(), 5);

        clickItem(tree, tree->topLevelItem(0));
        // Only paths containing the clicked name remain: e.rtf lies under "BHP na budowie", which
        // does not contain "Budowa", and is left out.
        QCOMPARE(names(), (QStringList{u"a.rtf"_s, u"b.rtf"_s}));

        // a name occurring inside another path matches too
        tree->expandAll();
        // child(1) is BHP. It matches the folder of b.rtf and also the start of "BHP na budowie",
        // the folder of e.rtf.
        clickItem(tree, tree->topLevelItem(0)->child(1));
        QCOMPARE(names(), (QStringList{u"b.rtf"_s, u"e.rtf"_s}));

        // a Polish capital matches the same name in any letter case
        clickItem(tree, tree->topLevelItem(1)->child(0));
        // The path of d.rtf spells the name in capitals and goes one folder deeper, so this covers
        // both letter case and documents in nested folders.
        QCOMPARE(names(), (QStringList{u"c.rtf"_s, u"d.rtf"_s}));
        QCOMPARE(addok->currentRow(), 0);
    }

    void keyboardMovesDoNotFilter()
    {
        writeTree(u"Budowa\r\nTransport\r\n"_s);
        setDocuments({{u"a.rtf"_s, u"Budowa\\"_s}, {u"b.rtf"_s, u"Transport\\"_s}});
        start(u"Remvid KV"_s);
        QTreeWidget *tree = gl()->TreeView2;
        clickItem(tree, tree->topLevelItem(0));
        QCOMPARE(names(), QStringList{u"a.rtf"_s});
        tree->setFocus();
        // Down moves the current item to Transport, yet the list must still hold the Budowa
        // document, because only a mouse click filters.
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
        QCOMPARE(names(), QStringList{u"a.rtf"_s});
    }

    void clickOnEmptyTreeChangesNothing()
    {
        writeTree(u"Budowa\r\n"_s);
        start(u"Remvid KV"_s);
        const int all = windows->fdb->addok->recordCount();
        // The point lies well below the single row. No category has been selected yet, so there is
        // nothing to filter by; with a selected category the same click would filter again.
        QTest::mouseClick(gl()->TreeView2->viewport(), Qt::LeftButton, {}, QPoint(5, 200));
        QCOMPARE(windows->fdb->addok->recordCount(), all);
        QVERIFY(!windows->fdb->addok->isFiltered());
    }

    // A click beside the rows keeps the selected category selected and its list shown; a
    // right click on another category neither selects nor filters.
    void clickBesideTheRowsAndRightClickKeepTheCategory_data()
    {
        // The column names and types must agree with the QFETCH lines of the test, since Qt looks
        // the values up by name.
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("onOtherRow");
        QTest::newRow("left, below the last row") << Qt::LeftButton << false;
        QTest::newRow("right, on another category") << Qt::RightButton << true;
        QTest::newRow("right, below the last row") << Qt::RightButton << false;
        QTest::newRow("middle, on another category") << Qt::MiddleButton << true;
    }
    void clickBesideTheRowsAndRightClickKeepTheCategory()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, onOtherRow);
        writeTree(u"Budowa\r\nTransport\r\n"_s);
        setDocuments({{u"a.rtf"_s, u"Budowa\\"_s}, {u"b.rtf"_s, u"Transport\\"_s}});
        start(u"Remvid KV"_s);
        QTreeWidget *tree = gl()->TreeView2;
        QTreeWidgetItem *budowa = tree->topLevelItem(0);
        QTreeWidgetItem *transport = tree->topLevelItem(1);
        clickItem(tree, budowa);
        QCOMPARE(names(), QStringList{u"a.rtf"_s});

        // Transport is the last row, as neither category has children, so 40 pixels under its
        // bottom edge is empty viewport.
        const QPoint at = onOtherRow ? tree->visualItemRect(transport).center()
                                     : QPoint(20, tree->visualItemRect(transport).bottom() + 40);
        QTest::mouseClick(tree->viewport(), button, {}, at);
        // A double click is delivered as an event of its own, so it is checked separately from the
        // single click.
        QTest::mouseDClick(tree->viewport(), button, {}, at);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{budowa});
        QCOMPARE(tree->currentItem(), budowa);
        QCOMPARE(names(), QStringList{u"a.rtf"_s});

        // the left button on a row still filters
        clickItem(tree, transport);
        QCOMPARE(names(), QStringList{u"b.rtf"_s});
    }

    // A left click beside the rows is a click on the kept category: its filter runs again,
    // replacing a search, and the list's cursor goes back to its first row.
    void leftClickBesideTheRowsRefiltersByTheKeptCategory()
    {
        writeTree(u"Budowa\r\nTransport\r\n"_s);
        setDocuments({{u"a1.rtf"_s, u"Budowa\\"_s},
                      {u"a2.rtf"_s, u"Budowa\\"_s},
                      {u"a3.rtf"_s, u"Budowa\\"_s},
                      {u"b.rtf"_s, u"Transport\\"_s}});
        start(u"Remvid KV"_s);
        QTreeWidget *tree = gl()->TreeView2;
        QTreeWidgetItem *budowa = tree->topLevelItem(0);
        // Neither category has children, so the rows never move and this point stays empty for the
        // whole test.
        const QPoint beside(20, tree->visualItemRect(tree->topLevelItem(1)).bottom() + 40);
        clickItem(tree, budowa);
        QCOMPARE(names(), (QStringList{u"a1.rtf"_s, u"a2.rtf"_s, u"a3.rtf"_s}));
        data::Dataset *addok = windows->fdb->addok;
        // Moves the dataset cursor to the third row, so that the later check for row 0 proves a
        // reset and not merely an untouched cursor.
        QTest::mouseClick(gl()->DBGrid2->viewport(), Qt::LeftButton, {}, gl()->DBGrid2->cellRect(2, 0).center());
        QCOMPARE(addok->currentRow(), 2);

        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{budowa});
        QCOMPARE(names(), (QStringList{u"a1.rtf"_s, u"a2.rtf"_s, u"a3.rtf"_s}));
        QCOMPARE(addok->currentRow(), 0);

        // b.rtf belongs to Transport while Budowa is still selected: the search covers all
        // documents and replaces the category filter without changing the tree selection.
        runSearch(u"b.rtf"_s);
        QCOMPARE(names(), QStringList{u"b.rtf"_s});
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(tree->selectedItems(), QList<QTreeWidgetItem *>{budowa});
        QCOMPARE(names(), (QStringList{u"a1.rtf"_s, u"a2.rtf"_s, u"a3.rtf"_s}));
        QVERIFY(recorder->messages.isEmpty());
    }

    void invalidLevelKeepsEarlierNodesAndReports()
    {
        // The third line jumps from one tab to three, skipping a level. Loading ends there: Budowa
        // and Umowy remain, the Transport line after it is not added, and one message is reported.
        writeTree(u"Budowa\r\n\tUmowy\r\n\t\t\tZa głęboko\r\nTransport\r\n"_s);
        start(u"Remvid KV"_s);
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY(recorder->messages.first().startsWith(u"Invalid level ("_s));
        QCOMPARE(gl()->TreeView2->topLevelItemCount(), 1);
        QCOMPARE(gl()->TreeView2->topLevelItem(0)->childCount(), 1);
    }

    void tendersWithoutTheirTreeFileStayEmpty()
    {
        // This edition takes its categories from tree2.txt, not from the tree.txt that writeTree()
        // fills. A missing file must give an empty tree without a message and leave the documents
        // listed.
        QFile::remove(folder->file(u"tree2.txt"_s));
        start(u"TARVIK 2015 - PRZETARGI"_s);
        QVERIFY(recorder->messages.isEmpty());
        QCOMPARE(gl()->TreeView2->topLevelItemCount(), 0);
        QVERIFY(windows->fdb->addok->recordCount() > 0);
    }

    void collapseAll()
    {
        writeTree(u"Budowa\r\n\tUmowy\r\n\t\tNowe\r\n"_s);
        start(u"Remvid KV"_s);
        gl()->TreeView2->expandAll();
        QVERIFY(testsupport::clickButton(gl(), u"AdvGlowButton7"_s));
        QVERIFY(!gl()->TreeView2->topLevelItem(0)->isExpanded());
        QVERIFY(testsupport::clickButton(gl(), u"AdvGlowButton7"_s)); // already collapsed: nothing happens
        QVERIFY(!gl()->TreeView2->topLevelItem(0)->isExpanded());
    }

    // --- search

    void search_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QStringList>("expected");
        // The fifth row made by search() has a NULL name, so it is absent even here, where the
        // phrase restricts nothing.
        QTest::newRow("empty phrase: every named document") << QString()
                                                            << QStringList{u"Umowa_kupna.rtf"_s, u"Oferta 100%.txt"_s,
                                                                           u"Pismo o'Brien.rtf"_s,
                                                                           u"ŚWIADECTWO PRACY.rtf"_s};
        QTest::newRow("anywhere, any case") << u"UMOWA"_s << QStringList{u"Umowa_kupna.rtf"_s};
        QTest::newRow("Polish capitals") << u"świadectwo"_s << QStringList{u"ŚWIADECTWO PRACY.rtf"_s};
        QTest::newRow("quote") << u"o'b"_s << QStringList{u"Pismo o'Brien.rtf"_s};
        // The percent sign stands for any run of characters, so a name needs two letters "a" with
        // anything between them. "Umowa_kupna" and "ŚWIADECTWO PRACY" have them, while "Oferta
        // 100%.txt" has just one.
        QTest::newRow("percent keeps its meaning") << u"a%a"_s
                                                   << QStringList{u"Umowa_kupna.rtf"_s, u"ŚWIADECTWO PRACY.rtf"_s};
        // The underscore in the phrase matches the space in "Oferta 100%.txt".
        QTest::newRow("underscore is one character") << u"oferta_1"_s << QStringList{u"Oferta 100%.txt"_s};
    }

    void search()
    {
        QFETCH(QString, phrase);
        QFETCH(QStringList, expected);
        setDocuments({{u"Umowa_kupna.rtf"_s, u"A\\"_s},
                      {u"Oferta 100%.txt"_s, u"B\\"_s},
                      {u"Pismo o'Brien.rtf"_s, u"C\\"_s},
                      {u"ŚWIADECTWO PRACY.rtf"_s, u"D\\"_s},
                      {QString(), u"E\\"_s}});
        start(u"Remvid KV"_s);
        // Starts from another page, so the later page check proves that searching switches to the
        // documents.
        gl()->selectContentPage(app::ContentDeclarations);
        runSearch(phrase);
        QCOMPARE(names(), expected);
        QCOMPARE(gl()->contentPage(), int(app::ContentDocuments));
        QVERIFY(recorder->messages.isEmpty());
    }

    void searchWithoutMatchTellsAfterSwitching()
    {
        start(u"Remvid KV"_s);
        gl()->selectContentPage(app::ContentVehicles);
        // Set after start(), when gl() can be used. The recorder calls it at the moment a message
        // arrives, which shows whether the page had already changed by then.
        recorder->page = [this] { return gl()->contentPage(); };
        runSearch(u"nie ma takiego dokumentu"_s);
        QCOMPARE(recorder->messages, QStringList{u"nie znalazłem żadnego dokumentu"_s});
        // The message must find the documents page already showing, not the vehicles page the test
        // started from.
        QCOMPARE(recorder->pages, QList<int>{app::ContentDocuments});
        QCOMPARE(windows->fdb->addok->recordCount(), 0);
    }

    void searchDialogClosedBySystemStillSearches()
    {
        setDocuments({{u"a.rtf"_s, u"A\\"_s}, {u"b.txt"_s, u"A\\"_s}});
        start(u"Remvid KV"_s);
        // The action has to be registered before the click, since the click is what opens the
        // dialog and the check after it expects the search to be finished.
        testsupport::onNextModal([](QWidget *dialog) {
            QTest::keyClicks(dialog->findChild<QLineEdit *>(), u".txt"_s);
            dialog->close();
        });
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton12"_s));
        QCOMPARE(names(), QStringList{u"b.txt"_s});
    }

    // Esc in the search dialog does nothing: it has no cancel button; "Ok" then searches.
    void escapeInTheSearchDialogDoesNothing()
    {
        setDocuments({{u"a.rtf"_s, u"A\\"_s}, {u"b.txt"_s, u"A\\"_s}});
        start(u"Remvid KV"_s);
        bool stayedOpen = false;
        // A failing QVERIFY in here leaves only the lambda, not the test. stayedOpen starts as
        // false, so an early exit is still caught by the check after the click.
        testsupport::onNextModal([&](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            QVERIFY(edit);
            QTest::keyClicks(edit, u".txt"_s);
            QTest::keyClick(edit, Qt::Key_Escape);
            auto *ok = dialog->findChild<QWidget *>(u"AdvGlowButton2"_s);
            // Esc is sent once to the edit field and once to the button, because the key goes to
            // the focused widget first and either could handle it differently.
            ok->setFocus();
            QTest::keyClick(ok, Qt::Key_Escape);
            stayedOpen = dialog->isVisible();
            QCOMPARE(edit->text(), u".txt"_s);
            QCOMPARE(names().size(), 2); // nothing searched yet
            QVERIFY(testsupport::clickButton(dialog, u"AdvGlowButton2"_s));
        });
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton12"_s));
        QVERIFY(stayedOpen);
        QCOMPARE(names(), QStringList{u"b.txt"_s});
    }

    // --- downloaded-documents browser

    void browserShowsFoldersAndFiles()
    {
        const QDir pobrane(folder->file(u"Pobrane"_s));
        QVERIFY(pobrane.mkpath(u"Budowa/Umowy"_s));
        // A folder whose name starts with a dot is left out, and its visible subfolder must not
        // turn up in its place.
        QVERIFY(pobrane.mkpath(u".ukryty/W środku"_s));
        QVERIFY(pobrane.mkpath(u"Transport"_s));
        // b.rtf is created before a.rtf, so the expected order a, b cannot simply come from the
        // order of creation.
        touch(pobrane.filePath(u"b.rtf"_s));
        touch(pobrane.filePath(u"a.rtf"_s));
        touch(pobrane.filePath(u".hidden.rtf"_s));
        touch(pobrane.filePath(u"Budowa/Umowy/umowa.rtf"_s));
        start(u"Remvid KV"_s);
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton15"_s));
        QCOMPARE(gl()->contentPage(), int(app::ContentDownloads));
        QCOMPARE(topLevelTexts(gl()->TreeView1), (QSet<QString>{u"Budowa"_s, u"Transport"_s}));
        QCOMPARE(listed(), (QStringList{u"a.rtf"_s, u"b.rtf"_s}));
        // Canonical paths are compared because the test folder may be reached through a symbolic
        // link, which would make the plain strings differ.
        QCOMPARE(QDir::current().canonicalPath(), QDir(pobrane).canonicalPath());

        // a top-level node shows nothing
        QTreeWidgetItem *budowa = findTop(gl()->TreeView1, u"Budowa"_s);
        clickItem(gl()->TreeView1, budowa);
        QCOMPARE(listed(), (QStringList{u"a.rtf"_s, u"b.rtf"_s}));
        // one level below: its folder is shown and becomes the current directory
        budowa->setExpanded(true);
        clickItem(gl()->TreeView1, budowa->child(0));
        QCOMPARE(listed(), QStringList{u"umowa.rtf"_s});
        QCOMPARE(gl()->TreeView1->currentItem(), budowa->child(0));
        QCOMPARE(QDir::current().canonicalPath(), QDir(pobrane.filePath(u"Budowa/Umowy"_s)).canonicalPath());

        // double click opens the bare name in the shown folder
        QString opened;
        platform::setShellOpenHandler([&](const QString &t) {
            opened = t;
            return true;
        });
        gl()->FileListBoxEx2->setCurrentRow(0);
        gl()->FileListBoxEx2DblClick();
        // QFileInfo resolves a relative name against the current directory, which the click above
        // set to Budowa/Umowy. The comparison therefore holds for a bare name as well as for a
        // full path.
        QCOMPARE(QFileInfo(opened).canonicalFilePath(),
                 QFileInfo(pobrane.filePath(u"Budowa/Umowy/umowa.rtf"_s)).canonicalFilePath());
    }

    // A double click anywhere on the file list opens the selected file: on an entry (which it
    // selects) or beside the entries (the selection stays); with nothing selected, nothing.
    void doubleClickOnTheFileListOpensTheSelectedFile()
    {
        const QDir pobrane(folder->file(u"Pobrane"_s));
        // Creates the download folder itself; without it the browser reports an error and does not
        // open.
        QVERIFY(pobrane.mkpath(u"."_s));
        touch(pobrane.filePath(u"a.rtf"_s));
        touch(pobrane.filePath(u"b.rtf"_s));
        start(u"Remvid KV"_s);
        QStringList opened;
        platform::setShellOpenHandler([&](const QString &t) {
            opened << t;
            return true;
        });
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton15"_s));
        components::FileListBox *list = gl()->FileListBoxEx2;
        QCOMPARE(list->count(), 2);
        // Sends a plain click before the double click, as a real mouse does, so an entry under the
        // point is already selected when the double click arrives.
        const auto doubleClick = [list](const QPoint &at) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        };
        const QPoint beside(20, list->visualItemRect(list->item(1)).bottom() + 30);
        // Guards the test itself: a point outside the viewport would make the clicks below
        // meaningless.
        QVERIFY(list->viewport()->rect().contains(beside));

        QVERIFY(list->selectedFileName().isEmpty());
        doubleClick(beside);
        QCOMPARE(opened, QStringList());

        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
        QCOMPARE(list->selectedFileName(), u"b.rtf"_s);
        doubleClick(beside);
        QCOMPARE(list->selectedFileName(), u"b.rtf"_s);
        // The double click fell on empty space, so the file opened is the one selected before,
        // passed with its full path.
        QCOMPARE(opened, QStringList{pobrane.filePath(u"b.rtf"_s)});

        doubleClick(list->visualItemRect(list->item(0)).center());
        QCOMPARE(opened, (QStringList{pobrane.filePath(u"b.rtf"_s), pobrane.filePath(u"a.rtf"_s)}));
        // the right button opens nothing
        QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, beside);
        QCOMPARE(opened.size(), 2);
    }

    // Enter on the file list opens the selected file, as a double click does; the keyboard
    // reaches every file.
    void enterOpensTheSelectedFile()
    {
        const QDir pobrane(folder->file(u"Pobrane"_s));
        QVERIFY(pobrane.mkpath(u"."_s));
        touch(pobrane.filePath(u"a.rtf"_s));
        touch(pobrane.filePath(u"b.rtf"_s));
        start(u"Remvid KV"_s);
        QStringList opened;
        platform::setShellOpenHandler([&](const QString &t) {
            opened << t;
            return true;
        });
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton15"_s));
        QListWidget *list = gl()->FileListBoxEx2;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        // The click selected a.rtf, so Down moves to b.rtf and Return opens that first; Up and the
        // second key then open a.rtf, which gives the order b, a.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTest::keyClick(list, Qt::Key_Up);
        // Key_Enter is the keypad key, which Qt reports separately from Key_Return, so both need a
        // check.
        QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(opened, (QStringList{pobrane.filePath(u"b.rtf"_s), pobrane.filePath(u"a.rtf"_s)}));
        QCOMPARE(QDir::current().canonicalPath(), QDir(pobrane).canonicalPath());
        QCOMPARE(gl()->contentPage(), int(app::ContentDownloads));
    }

    void secondOpenRebuildsTreeButNotList()
    {
        const QDir pobrane(folder->file(u"Pobrane"_s));
        QVERIFY(pobrane.mkpath(u"Budowa"_s));
        touch(pobrane.filePath(u"a.rtf"_s));
        start(u"Remvid KV"_s);
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton15"_s));
        // Both the file and the folder appear between two openings of the browser. Only the folder
        // shows up afterwards: the tree is read again, while the list keeps its earlier contents.
        touch(pobrane.filePath(u"nowy.rtf"_s));
        QVERIFY(pobrane.mkpath(u"Nowy folder"_s));
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton15"_s));
        QCOMPARE(listed(), QStringList{u"a.rtf"_s});
        QVERIFY(topLevelTexts(gl()->TreeView1).contains(u"Nowy folder"_s));
    }

    void missingDownloadFolderIsReportedAndChangesNothing()
    {
        // The test creates no download folder, so pressing the button must give one message and
        // leave page, tree and current directory as they were.
        start(u"Remvid KV"_s);
        gl()->selectContentPage(app::ContentVehicles);
        const QString cwd = QDir::currentPath();
        QTest::mouseClick(gl()->ribbonButton(u"AdvToolBarButton15"_s), Qt::LeftButton);
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(gl()->contentPage(), int(app::ContentVehicles));
        QCOMPARE(gl()->TreeView1->topLevelItemCount(), 0);
        QCOMPARE(QDir::currentPath(), cwd);
    }

    void linkLoopDoesNotHang()
    {
        const QDir pobrane(folder->file(u"Pobrane"_s));
        QVERIFY(pobrane.mkpath(u"Budowa"_s));
        // The link inside Budowa points back to the download folder, so a scan that followed it
        // would go round through Budowa and the link without end.
        QVERIFY(QFile::link(pobrane.path(), pobrane.filePath(u"Budowa/pętla"_s)));
        start(u"Remvid KV"_s);
        QVERIFY(testsupport::clickButton(gl(), u"AdvToolBarButton15"_s));
        QTreeWidgetItem *budowa = findTop(gl()->TreeView1, u"Budowa"_s);
        QVERIFY(budowa);
        // Accepts the link being shown once or left out; what counts is that the scan ends.
        QVERIFY(budowa->childCount() <= 1);
    }

private:
    // Valid only between start() and cleanup(), as it dereferences the windows member.
    app::MainWindow *gl() const { return windows->gl; }

    // Replaces the whole category file. The QFile closes on return, so the text is on disk before
    // start() runs. A failing QVERIFY leaves only this helper, and the calling test goes on.
    void writeTree(const QString &text)
    {
        QFile f(folder->file(u"tree.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(utf8Bom(text));
    }

    // Replaces all documents with the given (nazwa, patch) pairs, so tests can expect exact lists.
    // A null QString becomes SQL NULL, which differs from an empty name.
    void setDocuments(const QList<std::pair<QString, QString>> &rows)
    {
        QString sql = u"delete from dokumenty;"_s;
        for (const auto &[n, p] : rows) {
            // Quotes are doubled for SQL: "Pismo o'Brien.rtf" becomes 'Pismo o''Brien.rtf'.
            const QString name = n.isNull() ? u"NULL"_s : u"'"_s + QString(n).replace(u'\'', u"''"_s) + u"'"_s;
            // Passing both values in one arg() call fills the markers in a single pass, so a
            // percent sign inside a name is not taken for a marker. Paths are inserted as given
            // and must not contain a quote.
            sql += u"insert into dokumenty(nazwa, patch) values (%1, '%2');"_s.arg(name, p);
        }
        folder->exec(u"remvid.db"_s, sql);
    }

    // Call it after the category file and rows are in place. The current directory is set before
    // the windows are built, and the main window is shown so that its widgets have real positions
    // for the mouse events.
    void start(const QString &edition)
    {
        QDir::setCurrent(folder->path());
        windows = std::make_unique<app::Windows>(edition, folder->path());
        windows->gl->show();
    }

    // Reads the names in dataset order, under whatever filter is active; a NULL name would come
    // out as an empty string.
    QStringList names() const
    {
        QStringList result;
        data::Dataset *addok = windows->fdb->addok;
        const int col = addok->fieldIndex(u"nazwa"_s);
        for (int r = 0; r < addok->recordCount(); ++r)
            result << addok->value(r, col).toString();
        return result;
    }

    void clickItem(QTreeWidget *tree, QTreeWidgetItem *item)
    {
        QVERIFY(item);
        // The row must be inside the viewport before its rectangle is taken, otherwise the click
        // would land outside the visible area.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // Queues the dialog's input, then presses the search button. It also checks that the dialog
    // opens empty each time, so no earlier phrase carries over.
    void runSearch(const QString &phrase)
    {
        testsupport::onNextModal([phrase](QWidget *dialog) {
            auto *edit = dialog->findChild<QLineEdit *>();
            QVERIFY(edit);
            QVERIFY(edit->text().isEmpty());
            edit->insert(phrase); // keyClicks types ASCII only
            QVERIFY(testsupport::clickButton(dialog, u"AdvGlowButton2"_s));
        });
        QTest::mouseClick(gl()->ribbonButton(u"AdvToolBarButton12"_s), Qt::LeftButton);
    }

    QStringList listed() const
    {
        QStringList l;
        for (int i = 0; i < gl()->FileListBoxEx2->count(); ++i)
            l << gl()->FileListBoxEx2->item(i)->text();
        return l;
    }

    // Returns a set, so comparisons ignore the order of the tree and any duplicate names.
    static QSet<QString> topLevelTexts(QTreeWidget *tree)
    {
        QSet<QString> texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
        return texts;
    }

    static QTreeWidgetItem *findTop(QTreeWidget *tree, const QString &text)
    {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == text)
                return tree->topLevelItem(i);
        return nullptr;
    }

    // Creates or overwrites a one-byte file. A failure aborts the whole run, since later checks on
    // a missing file would only mislead.
    static void touch(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot create %s", qPrintable(path));
        f.write("x");
    }

    // Members are destroyed in reverse order, so the windows go before the recorder and the
    // folder, as in cleanup().
    std::unique_ptr<AppFolder> folder;
    std::unique_ptr<PageAwareRecorder> recorder;
    std::unique_ptr<app::Windows> windows;
    QString previousDir;
};

// The .moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file,
// so its generated code must be compiled here.
TARVIK_TEST_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
