/*
 * Builds a complete main window in a throwaway application folder, clicks add-on buttons on its
 * ribbon and checks what was asked for: an address in the browser page, a program path handed to
 * the shell, or the desktop's text editor. Handlers installed before the tests write such requests
 * into `opened` and `started`, and the tests compare those lists. Web addresses come from
 * environment variables set once for the whole run, while the desktop, folder, window and lists
 * are renewed for each test. Two tests take the shell handler away again to go through the real
 * shell.
 */
#include "addons/launcher.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/ribbon/ribbon.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

class TestLauncher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Every web service points at a closed port on this machine: no test goes out.
        for (const addons::AddonAction &a : addons::addonTable()) {
            if (a.kind == addons::AddonAction::WebPage)
                qputenv((u"TARVIK_"_s + a.target).toLatin1().constData(),
                        (u"http://127.0.0.1:9/"_s + a.target.toLower()).toLatin1());
        }
    }

    void init()
    {
        // A desktop of the test's own: its text editor is the one below.
        desktop = std::make_unique<QTemporaryDir>();
        // Desktop entries are looked up in the applications folder below each XDG data directory,
        // hence this path under the XDG_DATA_HOME set further down.
        const QString entry = desktop->filePath(u"data/applications/pisarz.desktop"_s);
        QDir().mkpath(QFileInfo(entry).path());
        QFile file(entry);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nExec=/opt/pisarz/pisarz %F\nMimeType=text/plain;\nCategories=TextEditor;\n");
        // Closing writes the buffered entry to disk before anything can look for it.
        file.close();
        // All four variables are redirected, so neither the editors installed on the machine nor
        // its user's file associations can decide the result.
        qputenv("XDG_DATA_HOME", desktop->filePath(u"data"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", desktop->filePath(u"share"_s).toUtf8());
        qputenv("XDG_CONFIG_HOME", desktop->filePath(u"config"_s).toUtf8());
        qputenv("XDG_CONFIG_DIRS", desktop->filePath(u"etc"_s).toUtf8());
        started.clear();
        // Takes the place of starting a process. A request becomes one list, the target followed
        // by its arguments, so a program without arguments gives a list of one string.
        platform::setDesktopHandler([this](const platform::DesktopRequest &r) {
            started << QStringList{r.target} + r.arguments;
            return true;
        });

        // The folder must exist before the windows, which are built on its path, and the recorder
        // is in place to catch messages from their construction.
        folder = std::make_unique<testsupport::AppFolder>();
        recorder = std::make_unique<platform::MessageRecorder>();
        windows = std::make_unique<app::Windows>(u"Remvid KV"_s, folder->path());
        windows->gl->show();
        opened.clear();
        platform::setShellOpenHandler([this](const QString &t) {
            opened << t;
            return true;
        });
    }

    void cleanup()
    {
        // Both handlers capture `this` and fill its lists, so they go first. The windows go before
        // the recorder is checked, which lets messages from their destruction count too, and the
        // folder they were built on goes last.
        platform::setShellOpenHandler({});
        platform::setDesktopHandler({});
        windows.reset();
        QVERIFY(recorder->messages.isEmpty());
        recorder.reset();
        folder.reset();
    }

    void button_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        // One row per table entry, so a new add-on is tested without a change here. The kind
        // travels as an int and is compared with the enum values in button().
        for (const addons::AddonAction &a : addons::addonTable())
            QTest::newRow(qPrintable(a.button + u' ' + a.handler)) << a.button << a.caption << int(a.kind) << a.target;
    }

    void button()
    {
        QFETCH(QString, button);
        QFETCH(QString, caption);
        QFETCH(int, kind);
        QFETCH(QString, target);
        auto *b = windows->gl->ribbonButton(button);
        QVERIFY(b);
        QCOMPARE(b->text(), caption);
        // Starting from a page that no add-on leads to makes both outcomes visible: a web add-on
        // has to leave it, the others have to stay on it.
        windows->gl->selectContentPage(app::ContentVehicles);
        b->click();
        if (kind == addons::AddonAction::WebPage) {
            QCOMPARE(windows->gl->contentPage(), int(app::ContentBrowser));
            QCOMPARE(windows->gl->addonLauncher->requestedUrl(), QUrl(u"http://127.0.0.1:9/"_s + target.toLower()));
            QVERIFY(windows->gl->findChild<QWidget *>(u"WebBrowser1"_s));
            QVERIFY(opened.isEmpty());
        } else if (target == u"notepad"_s) {
            // the desktop's text editor, with no file: an empty document
            QCOMPARE(windows->gl->contentPage(), int(app::ContentVehicles));
            QVERIFY(opened.isEmpty());
            // With no file to open, the %F of the desktop entry's Exec line yields no argument, so
            // the whole request is the program's path.
            QCOMPARE(started, QList<QStringList>{QStringList{u"/opt/pisarz/pisarz"_s}});
        } else {
            QCOMPARE(windows->gl->contentPage(), int(app::ContentVehicles));
            // The program need not exist in the test folder, because the handler records the path
            // without running it.
            QCOMPARE(opened, QStringList{addons::programPath(folder->path(), target, QString())});
        }
    }

    void sharedProgramTargets()
    {
        // "Kalkulator", "Vivozid AR", "Kosztorysy" and "Vizar IV" start the same program;
        // "Wyceny" and "Vozurivido ZI" the same other one.
        for (const QString &b : {u"AdvGlowButton46"_s, u"AdvGlowButton47"_s, u"AdvGlowButton51"_s, u"AdvGlowButton39"_s})
            windows->gl->ribbonButton(b)->click();
        // The set folds equal paths together, so one element means that the recorded clicks agree
        // on a single program.
        QCOMPARE(QSet<QString>(opened.begin(), opened.end()).size(), 1);
        QVERIFY(opened.first().endsWith(u"dodatki/NORMAKV/NORMAKV.exe"_s));
        opened.clear();
        windows->gl->ribbonButton(u"AdvGlowButton59"_s)->click();
        windows->gl->ribbonButton(u"AdvGlowButton48"_s)->click();
        // The count is checked before the two elements are read, since indexing past the end of
        // the list is not allowed.
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0], opened[1]);
        QVERIFY(opened.first().endsWith(u"dodatki/kalkulacje/kalkulacje.exe"_s));
    }

    void webButtonReplacesThePage()
    {
        windows->gl->ribbonButton(u"AdvGlowButton27"_s)->click();
        QWidget *browser = windows->gl->findChild<QWidget *>(u"WebBrowser1"_s);
        windows->gl->ribbonButton(u"AdvGlowButton38"_s)->click();
        QCOMPARE(windows->gl->findChild<QWidget *>(u"WebBrowser1"_s), browser); // the same browser
        // This is the address initTestCase() put into the environment for that button's target.
        const QUrl address(u"http://127.0.0.1:9/legal_acts_address"_s);
        QCOMPARE(windows->gl->addonLauncher->requestedUrl(), address);
        QCOMPARE(windows->gl->contentPage(), int(app::ContentBrowser));
#ifdef TARVIK_HAVE_WEBENGINE
        // the web engine comes from its module, loaded on this first use
        QVERIFY(browser->inherits("QWebEngineView"));
        // Class and address are reached by name through the meta-object, so the test needs no web
        // engine header.
        QCOMPARE(browser->property("url").toUrl(), address);
#else
        QVERIFY(browser->inherits("QTextBrowser"));
#endif
    }

    // Another user plants an executable "Notatnik.txt" in the temporary folder: "Notatnik"
    // neither runs it nor opens it, and writes nothing there.
    void plantedNoteIsNotRun()
    {
        QTemporaryDir tmp;
        const QByteArray savedTmp = qgetenv("TMPDIR");
        // On Unix this variable decides what QDir::tempPath() returns, so the planted file lies
        // exactly where a temporary note would be written.
        qputenv("TMPDIR", tmp.path().toUtf8());
        // The script creates this file when it runs, which makes its existence the proof of a run.
        const QString marker = tmp.filePath(u"ran"_s);
        QFile planted(tmp.filePath(u"Notatnik.txt"_s));
        QVERIFY(planted.open(QIODevice::WriteOnly));
        planted.write("#!/bin/sh\ntouch '" + marker.toUtf8() + "'\n");
        planted.close();
        QVERIFY(planted.setPermissions(planted.permissions() | QFile::ExeOwner | QFile::ExeUser | QFile::ExeOther));

        // The recording shell handler would hide a real opening of the file, so it is removed. The
        // desktop handler stays and still records the editor's start.
        platform::setShellOpenHandler({});
        components::Ribbon *ribbon = windows->gl->AdvToolBarPager1;
        // A simulated mouse click needs a visible button, unlike click() in the other tests, so
        // its ribbon page is selected first.
        QTest::mouseClick(ribbon->tabButton(app::PageDodatki), Qt::LeftButton);
        QWidget *notepad = windows->gl->ribbonButton(u"AdvGlowButton37"_s);
        QVERIFY(notepad->isVisible());
        QTest::mouseClick(notepad, Qt::LeftButton);
        // A script started by mistake runs in a process of its own and needs time to leave its
        // marker.
        QTest::qWait(300);
        // Put back before the checks, because a failing QVERIFY leaves the function at once.
        qputenv("TMPDIR", savedTmp);
        QVERIFY(!QFile::exists(marker));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"Notatnik.txt"_s});
        QCOMPARE(started, QList<QStringList>{QStringList{u"/opt/pisarz/pisarz"_s}});
    }

    void missingProgramLeavesApplicationUnchanged()
    {
        platform::setShellOpenHandler({}); // the real shell: the program is not installed
        // Any page other than the browser would do; it has to be chosen here so that the
        // comparison after the click has a known value.
        windows->gl->selectContentPage(app::ContentDocuments);
        windows->gl->ribbonButton(u"AdvGlowButton36"_s)->click();
        QCOMPARE(windows->gl->contentPage(), int(app::ContentDocuments));
        QVERIFY(recorder->messages.isEmpty());
        QVERIFY(windows->gl->isVisible());
    }

private:
    // Declared before `windows` and reset after it, so the folder outlives the windows that use
    // it.
    std::unique_ptr<testsupport::AppFolder> folder;
    std::unique_ptr<platform::MessageRecorder> recorder;
    std::unique_ptr<app::Windows> windows;
    std::unique_ptr<QTemporaryDir> desktop;
    // One inner list per request to the desktop: the program first, then its arguments.
    QList<QStringList> started;
    // What was handed to the shell, in the order of the clicks; tests clear it between two groups
    // of clicks.
    QStringList opened;
};

TARVIK_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
