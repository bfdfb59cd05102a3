/*
 * Runs the application's windows against a local document server and a temporary application
 * folder, and checks what activating a record does. A test first puts files on the server and rows
 * into the database, then calls start() with a window caption, attaches signal spies to the copier
 * and triggers the grid. The outcome is read from four places: the copier's signals, the files on
 * disk, the server's request count and the list of paths handed to the shell. init() and cleanup()
 * give each test its own set of these.
 */
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "components/filecopy/filecopier.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "tests/support/appfolder.h"
#include "tests/support/testmain.h"
#include "tools/docserver/docserver.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSignalSpy>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using components::FileCopier;

// Double clicks on the documents and declarations grids: local copy, download into
// Pobrane through the file copier, refusal of paths that would leave Pobrane.
class TestRetrieval : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        serverRoot = std::make_unique<QTemporaryDir>();
        server = std::make_unique<tools::DocServer>(serverRoot->path());
        QVERIFY(server->listen());
        // The address can be taken once listen() has succeeded, and it is set before start()
        // builds the windows. The closing slash lets the category follow directly.
        qputenv("TARVIK_DOCUMENT_SERVER_ADDRESS", (server->baseUrl() + u'/').toUtf8());
        folder = std::make_unique<testsupport::AppFolder>();
        recorder = std::make_unique<platform::MessageRecorder>();
        opened.clear();
        // Recording the path instead of passing it on keeps the tests from launching a real
        // program; returning true reports the opening as successful.
        platform::setShellOpenHandler([this](const QString &t) {
            opened << t;
            return true;
        });
    }

    void cleanup()
    {
        // The handler captures this object, so it is taken out before anything else is torn down.
        // The windows go next, while the server and the folder they work with still exist. This
        // also runs after a failed test, so pointers may be null here, which reset() accepts.
        platform::setShellOpenHandler({});
        windows.reset();
        server.reset();
        recorder.reset();
        folder.reset();
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
    }

    void emptyPatchDownloadedThenOpened()
    {
        // With an empty path the download lands directly in Pobrane, the same place where a local
        // copy is looked for. That is why the second double click opens the file instead of
        // fetching it.
        serve(u"ulvex/Regulamin pracy.rtf"_s, "{\\rtf1 Regulamin}");
        setDocuments(u"('Regulamin pracy.rtf', '')"_s);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        // The spies must be attached before the double click, or signals sent early would be
        // missed. jobFinished carries the outcome as argument 1, and finished marks the end of the
        // whole run.
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        gl()->DBGrid2DblClick();
        QVERIFY(ended.wait(10000));
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Succeeded);
        const QString stored = folder->file(u"Pobrane/Regulamin pracy.rtf"_s);
        QVERIFY(QFile::exists(stored));
        QVERIFY(opened.isEmpty()); // the program does not open what it downloaded
        // The count is remembered here so that the second double click can be shown to add no
        // request.
        const int requests = server->requestCount();
        gl()->DBGrid2DblClick();
        QCOMPARE(opened, QStringList{stored});
        QCOMPARE(server->requestCount(), requests);
    }

    // A file stored in a category folder is not found by the local lookup, which searches Pobrane
    // itself. Each double click therefore downloads again and replaces the stored copy.
    void categoryPathStoredInSubfoldersAndFetchedAgain()
    {
        serve(u"remvid/Budowa/Umowy budowlane/Umowa o roboty.rtf"_s, "v1");
        setDocuments(u"('Umowa o roboty.rtf', 'Budowa\\Umowy budowlane\\')"_s);
        start(u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s); // caption chooses "remvid/"
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        gl()->DBGrid2DblClick();
        QVERIFY(ended.wait(10000));
        const QString stored = folder->file(u"Pobrane/Budowa/Umowy budowlane/Umowa o roboty.rtf"_s);
        QCOMPARE(readAll(stored), QByteArray("v1"));
        // The body on the server changes between the two clicks, so reading "v2" proves a fresh
        // download and not a leftover of the first.
        serve(u"remvid/Budowa/Umowy budowlane/Umowa o roboty.rtf"_s, "v2");
        gl()->DBGrid2DblClick();
        // wait() looks for a signal that arrives after the call, so the one recorded for the first
        // download does not satisfy it.
        QVERIFY(ended.wait(10000));
        QCOMPARE(readAll(stored), QByteArray("v2"));
        QVERIFY(opened.isEmpty());
    }

    void fileLyingInPobraneIsOpened()
    {
        QDir(folder->path()).mkpath(u"Pobrane"_s);
        QFile f(folder->file(u"Pobrane/Druk.txt"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        setDocuments(u"('Druk.txt', 'Kadry\\Druki\\')"_s);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        gl()->DBGrid2DblClick();
        QCOMPARE(opened, QStringList{folder->file(u"Pobrane/Druk.txt"_s)});
        QCOMPARE(server->requestCount(), 0);
    }

    // A double click anywhere in the documents or the declarations grid acts on the current
    // record, also right of the last column and below the last row; so does Enter. Here the
    // record's file lies in Pobrane and is opened.
    void doubleClickAnywhereAndEnterActOnTheCurrentRecord_data()
    {
        QTest::addColumn<bool>("declarations");
        QTest::addColumn<QString>("how");
        // Two grids times five ways of activating give ten rows, named like "DBGrid4, keypad
        // Enter".
        for (const bool d : {false, true}) {
            const char *grid = d ? "DBGrid4" : "DBGrid2";
            for (const char *how : {"on a cell", "right of the last column", "below the last row", "Enter",
                                    "keypad Enter"})
                QTest::addRow("%s, %s", grid, how) << d << QString::fromLatin1(how);
        }
    }
    void doubleClickAnywhereAndEnterActOnTheCurrentRecord()
    {
        QFETCH(bool, declarations);
        QFETCH(QString, how);
        QDir(folder->path()).mkpath(u"Pobrane"_s);
        // Both files exist in every run, so opening the record of the wrong grid would show up as
        // the wrong path and not as a missing file.
        for (const QString &name : {u"Druk.txt"_s, u"VAT-7.pdf"_s}) {
            QFile f(folder->file(u"Pobrane/"_s + name));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        setDocuments(u"('Druk.txt', 'Kadry\\')"_s);
        folder->exec(u"deklaracje.db"_s, u"delete from dokumenty; insert into dokumenty values ('VAT-7.pdf', 'VAT\\')"_s);
        start(declarations ? u"TARVIK 2015-DEKLARACJE"_s : u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s);
        // The window has to be large enough to leave empty space below the single row; the test
        // clicks there.
        gl()->resize(1600, 1000);
        components::DBGrid *grid = declarations ? gl()->DBGrid4 : gl()->DBGrid2;
        QTRY_VERIFY(grid->isVisible());
        QCOMPARE(grid->model()->rowCount(), 1);
        const QRect first = grid->cellRect(0, 0);
        if (how == u"right of the last column"_s) {
            // the columns fill the grid: the user drags the last one narrower to make room
            QHeaderView *header = grid->horizontalHeader();
            // The point lies 2 pixels inside the right end of the second column, where the header
            // can be gripped for resizing. With a column starting at 300 and 500 wide, the press
            // is at 798 and the release at 678, which frees 120 pixels.
            const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 2;
            const int y = header->height() / 2;
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
            QTest::mouseMove(header->viewport(), QPoint(edge - 120, y));
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge - 120, y));
        }
        // Read after the drag, because the narrower column moves the right edge from which the
        // click position is worked out.
        const QRect last = grid->cellRect(0, 1);
        if (how.contains(u"Enter"_s)) {
            // A single click selects the record and gives the grid the keyboard focus. It must not
            // open anything by itself.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, first.center());
            QVERIFY(opened.isEmpty());
            // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter
            // with a keypad modifier, so both have to be handled.
            QTest::keyClick(grid, how == u"Enter"_s ? Qt::Key_Return : Qt::Key_Enter,
                            how == u"Enter"_s ? Qt::NoModifier : Qt::KeypadModifier);
        } else {
            // The two outside positions lie 20 pixels past the last column, well within the 120
            // freed by the drag, and 30 pixels under the only row.
            const QPoint at = how == u"on a cell"_s                  ? first.center()
                              : how == u"right of the last column"_s ? QPoint(last.right() + 20, last.center().y())
                                                                     : QPoint(first.center().x(), first.bottom() + 30);
            QVERIFY(grid->viewport()->rect().contains(at));
            // Guards the test itself: a position meant to be outside the cells must not hit one,
            // or the row would merely repeat the "on a cell" case.
            QVERIFY(!grid->indexAt(at).isValid() || how == u"on a cell"_s);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        // The list must hold exactly one path, so a click followed by a double click may not open
        // the file twice.
        QCOMPARE(opened, QStringList{folder->file(declarations ? u"Pobrane/VAT-7.pdf"_s : u"Pobrane/Druk.txt"_s)});
        QCOMPARE(server->requestCount(), 0);
        QVERIFY(recorder->messages.isEmpty());
    }

    void pathLeavingPobraneIsRefused_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("parent folder in the path") << u"('a.rtf', '..\\..\\')"_s;
        QTest::newRow("parent folder as the name") << u"('..', 'Kadry\\')"_s;
        QTest::newRow("absolute path") << u"('a.rtf', '/etc/')"_s;
        QTest::newRow("drive prefix") << u"('a.rtf', 'C:\\Windows\\')"_s;
        // Here the category is harmless and the name does the climbing, so checking the path
        // column alone would not be enough.
        QTest::newRow("folder in the name") << u"('x/../../a.rtf', 'Kadry\\')"_s;
        QTest::newRow("empty name") << u"('', 'Kadry\\')"_s;
    }

    void pathLeavingPobraneIsRefused()
    {
        QFETCH(QString, row);
        setDocuments(row);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        // Taken after start(), so files that startup may create do not count as a change. The
        // listing covers the top level, where a newly made Pobrane would appear.
        const QStringList before = QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        gl()->DBGrid2DblClick();
        // One message, no running copier and no request together show that the refusal comes
        // before the copier is started.
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY(!gl()->WebCopy1->isRunning());
        QCOMPARE(server->requestCount(), 0);
        QVERIFY(opened.isEmpty());
        QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    // A download that fails leaves no file and none of the folders it created below Pobrane;
    // folders that were there before stay.
    void failedDownloadLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("existing"); // folder below the application folder made before
        QTest::addColumn<QStringList>("after"); // every folder below the application folder afterwards
        // Pobrane itself counts as a created folder: if the download had to make it, it has to go
        // again.
        QTest::newRow("no Pobrane yet") << QString() << QStringList();
        QTest::newRow("Pobrane there") << u"Pobrane"_s << QStringList{u"Pobrane"_s};
        QTest::newRow("first category there")
            << u"Pobrane/Kadry"_s << QStringList{u"Pobrane"_s, u"Pobrane/Kadry"_s};
    }
    void failedDownloadLeavesNoTrace()
    {
        QFETCH(QString, existing);
        QFETCH(QStringList, after);
        if (!existing.isEmpty())
            QVERIFY(QDir(folder->path()).mkpath(existing));
        // Brak.rtf is not put on the server. Its two-level path makes the download need Kadry and
        // Umowy, so there are several folders to take back.
        setDocuments(u"('Brak.rtf', 'Kadry\\Umowy\\')"_s);
        start(u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s);
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        components::DBGrid *grid = gl()->DBGrid2;
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 0).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 0).center());
        QVERIFY(ended.wait(10000)); // the server has no such file: 404
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Failed);
        // Exactly one request shows that the failure came from the server's answer and not from a
        // refusal beforehand.
        QCOMPARE(server->requestCount(), 1);
        QCOMPARE(folders(), after);
    }

    // A symbolic link planted below the application folder is never followed: the download
    // is refused before anything is fetched, and nothing appears where the link points.
    void plantedLinkIsNotFollowed_data()
    {
        QTest::addColumn<QString>("link"); // below the application folder, to the outside folder
        QTest::addColumn<QString>("target"); // below the outside folder
        // An empty target makes the link point to the outside folder itself.
        QTest::newRow("Pobrane") << u"Pobrane"_s << QString();
        QTest::newRow("a category folder") << u"Pobrane/Kadry"_s << QString();
        // This link dangles, since its target does not exist. An existence check on it reports no
        // file, yet writing through it would create Umowa.rtf in the outside folder.
        QTest::newRow("the file's name, to a file yet to be") << u"Pobrane/Kadry/Umowy/Umowa.rtf"_s
                                                              << u"Umowa.rtf"_s;
    }
    void plantedLinkIsNotFollowed()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        serve(u"ulvex/Kadry/Umowy/Umowa.rtf"_s, "{\\rtf1 umowa}");
        QTemporaryDir outside;
        const QString linkPath = folder->file(link);
        // Everything above the link is made of real folders, so the link is the single odd part of
        // the path. For Pobrane/Kadry that means creating Pobrane.
        QVERIFY(QDir().mkpath(QFileInfo(linkPath).path()));
        QVERIFY(QFile::link(QDir(outside.path()).filePath(target), linkPath));
        setDocuments(u"('Umowa.rtf', 'Kadry\\Umowy\\')"_s);
        start(u"TARVIK 2015 - CENTRUM DOKUMENTACJI"_s);
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        components::DBGrid *grid = gl()->DBGrid2;
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 0).center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 0).center());
        QVERIFY(ended.wait(10000));
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Failed);
        // Argument 3 is the error text. It has to name the link itself, so that the user can tell
        // which entry stopped the download.
        QVERIFY2(done.first().at(3).toString().contains(QDir::toNativeSeparators(linkPath)),
                 qPrintable(done.first().at(3).toString()));
        QCOMPARE(server->requestCount(), 0);
        // Hidden entries are listed too, so a temporary file with a leading dot would not go
        // unnoticed.
        QCOMPARE(QDir(outside.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The link must survive as a link: replacing or deleting it would also be a way of
        // touching what the download did not create.
        QVERIFY(QFileInfo(linkPath).isSymLink());
    }

    void secondRequestDuringTransferStartsNothing()
    {
        serve(u"ulvex/Duzy.rtf"_s, QByteArray(64 * 1024, 'x'));
        // 64 KiB in pieces of 1024 bytes makes 64 pieces; at 20 ms apart the transfer takes about
        // 1.3 seconds, long enough for a second double click to fall into it.
        tools::DocServerFault slow;
        slow.trickleBytes = 1024;
        slow.trickleIntervalMs = 20;
        server->setFault(slow);
        setDocuments(u"('Duzy.rtf', ''), ('Inny.rtf', '')"_s);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        gl()->DBGrid2DblClick();
        QVERIFY(gl()->WebCopy1->isRunning());
        // Another record is made current, so a second download would ask for a different file and
        // raise the request count.
        windows->fdb->addok->setCurrentRow(1);
        gl()->DBGrid2DblClick();
        // This returns as soon as the first request has arrived and so cannot rule out a later
        // one. The comparison after the cancel does that.
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount(), 1, 500);
        gl()->WebCopy1->cancel();
        QTRY_VERIFY(!gl()->WebCopy1->isRunning());
        // Cancelling must not leave a partly written file under the final name.
        QVERIFY(!QFile::exists(folder->file(u"Pobrane/Duzy.rtf"_s)));
        QCOMPARE(server->requestCount(), 1);
    }

    void declarationStoredBelowEDeklaracje()
    {
        serve(u"deklaracje/VAT/2015/VAT-7 (15).pdf"_s, "%PDF-1.4");
        // Declarations live in a database of their own. The existing rows are deleted first, which
        // leaves this record as the only one to act on.
        folder->exec(u"deklaracje.db"_s,
                     u"delete from dokumenty; insert into dokumenty values ('VAT-7 (15).pdf', 'VAT\\2015\\')"_s);
        start(u"TARVIK 2015 - PRZETARGI"_s); // the caption plays no part for declarations
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        gl()->DBGrid4DblClick();
        QVERIFY(ended.wait(10000));
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Succeeded);
        // The disk path has an e-deklaracje level below Pobrane, whereas the server path begins
        // with deklaracje.
        QVERIFY(QFile::exists(folder->file(u"Pobrane/e-deklaracje/VAT/2015/VAT-7 (15).pdf"_s)));
    }

private:
    // Valid from start() until cleanup(); before that windows is null.
    app::MainWindow *gl() const { return windows->gl; }

    // The path is relative to the server's root, begins with the category and uses forward
    // slashes. Calling it again for the same path replaces the content. A failed QVERIFY marks the
    // test as failed but returns from this helper alone.
    void serve(const QString &path, const QByteArray &body)
    {
        const QString file = QDir(serverRoot->path()).filePath(path);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    }

    // The rows are pasted into the statement as they are, so callers supply the brackets and
    // quotes, and commas between several rows. It has to run before start() for the records to be
    // there when the windows are built.
    void setDocuments(const QString &rows)
    {
        folder->exec(u"remvid.db"_s, u"delete from dokumenty; insert into dokumenty(nazwa, patch) values "_s + rows);
    }

    // The edition text is the caption that decides the server category for documents. The
    // databases must be filled by then, and gl() can be used afterwards.
    void start(const QString &edition)
    {
        windows = std::make_unique<app::Windows>(edition, folder->path());
        windows->gl->show();
        QVERIFY(windows->gl->startupCompleted());
    }

    // Pobrane and every folder below it, relative to the application folder, sorted.
    QStringList folders() const
    {
        QStringList result;
        // Without the flag for following links the iterator does not descend into linked folders.
        QDirIterator it(folder->path(), QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString relative = QDir(folder->path()).relativeFilePath(it.next());
            // The slash in the second test keeps out neighbours whose names merely begin with
            // Pobrane. Sorting below makes the result independent of the order of enumeration.
            if (relative == u"Pobrane"_s || relative.startsWith(u"Pobrane/"_s))
                result << relative;
        }
        result.sort();
        return result;
    }

    // A missing or unreadable file gives an empty array, which then fails the comparison with the
    // expected content.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Not released in cleanup(): the directory stays until the next init() replaces it, by which
    // time the server that read from it is gone.
    std::unique_ptr<QTemporaryDir> serverRoot;
    std::unique_ptr<tools::DocServer> server;
    std::unique_ptr<testsupport::AppFolder> folder;
    std::unique_ptr<platform::MessageRecorder> recorder;
    std::unique_ptr<app::Windows> windows;
    QStringList opened;
};

TARVIK_TEST_MAIN(TestRetrieval)
#include "tst_retrieval.moc"
