// The update wizard driven through its widgets, headless, against a loopback server.
#include "components/webupdate/webupdatewizard.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include "tst_webupdate_support.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using namespace webupdatetest;
using webupdate::WebUpdateWizard;
using Page = webupdate::WebUpdateWizard::Page;

namespace
{

// An unreadable file yields the marker text instead of an empty array, so a comparison tells a
// missing file from an empty one and the failure output names the cause.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Searches all descendants by object name. An unknown name gives a null pointer, and the callers
// use the result without a check, so the names here must match those set in the wizard.
QPushButton *button(QWidget *w, const char *name)
{
    return w->findChild<QPushButton *>(QString::fromLatin1(name));
}

// The visible buttons of the wizard, by caption, in their order.
QStringList visibleButtons(QWidget *w)
{
    // isVisibleTo(w) asks whether a button would show if w itself were shown, so the list also
    // works for a wizard that is not on screen.
    QStringList out;
    for (const char *name :
         {"StartButton", "GetUpdateButton", "NextButton", "FinishButton", "ExitButton", "CancelButton"})
        if (button(w, name)->isVisibleTo(w))
            out << button(w, name)->text();
    return out;
}

} // namespace

// Drives a real wizard against a server in the same process. A test publishes a signed manifest,
// serves the files it lists, sets options on a wizard from makeWizard() and shows it; then it
// clicks widgets found by object name and checks pages, requests and files on disk. Server,
// application folder and message recorder are new for each test and each data row, while the key
// pair and the home folder last for the whole run.
class TestWebUpdateWizard : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_tmp;
    // Held by pointer because constructing it changes environment variables: that has to wait for
    // initTestCase, and the reset must come while the folders above still exist.
    std::unique_ptr<LogFolders> m_logFolders;
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_app;
    std::unique_ptr<platform::MessageRecorder> m_messages;
    // Generated once with the test object. publish() signs with the secret half and makeWizard()
    // hands the public half to the checker, so the two always match unless a test signs with
    // another key.
    ReleaseKey m_key;
    QString m_oldCurrent;

    // The urls are relative to the manifest: p.bin next to /upd/m.txt is fetched as /upd/p.bin.
    // The second target lies in a subfolder that a new application folder does not have, so the
    // update has to create it.
    const QList<FileSpec> m_files{{u"Program główny"_s, u"p.bin"_s, "nowy program", u"tarvik.bin"_s},
                                  // a name from the manifest holding markup: shown as written
                                  {u"<font color=red size=7>ZAPŁAĆ TERAZ</font>"_s, u"k.bin"_s, "nowy kalkulator",
                                   u"dodatki/k.bin"_s}};

    // The bodies must equal the content fields of m_files byte for byte, because manifestText()
    // takes size and sha256 from there. Change both together, or the downloads are rejected.
    void serveFiles()
    {
        m_server->put(u"/upd/p.bin"_s, "nowy program");
        m_server->put(u"/upd/k.bin"_s, "nowy kalkulator");
    }

    // Needs the server and folder made by init(). The wizard is returned unshown, since with
    // auto-start on showing it begins the check; options have to be set before show() or exec().
    std::unique_ptr<WebUpdateWizard> makeWizard(const QString &runningVersion = u"1.0.0"_s)
    {
        auto w = std::make_unique<WebUpdateWizard>(runningVersion);
        w->checker()->setPublicKey(m_key.publicKeyHex());
        w->setManifestUrl(m_server->url(u"/upd/m.txt"_s).toString());
        w->setApplicationFolder(m_app->path());
        return w;
    }

    QStringList appFiles() const { return listTree(m_app->path()); }

private slots:
    void initTestCase()
    {
        // The log is expected in Documents below the redirected HOME, so the folder is made before
        // any wizard runs.
        QVERIFY(QDir(m_home.path()).mkdir(u"Documents"_s));
        m_logFolders = std::make_unique<LogFolders>(m_home.path(), m_tmp.path());
        // Opening a wizard moves the process into the application folder; cleanup() uses this path
        // to go back.
        m_oldCurrent = QDir::currentPath();
    }
    void cleanupTestCase() { m_logFolders.reset(); }

    void init()
    {
        m_server = std::make_unique<HttpServer>();
        m_app = std::make_unique<QTemporaryDir>();
        m_messages = std::make_unique<platform::MessageRecorder>();
    }
    void cleanup()
    {
        // Done here and not in the test, because a failed check leaves the test function early.
        // The handler set by viewInNotepad refers to a local list that no longer exists by now.
        platform::setShellOpenHandler({});
        // The wizard reports its results on its own pages, so a recorded message box fails the
        // test, with its text in the output.
        QVERIFY2(m_messages->messages.isEmpty(), qPrintable(m_messages->messages.join(u" | "_s)));
        m_messages.reset();
        // Leave the application folder before m_app deletes it: some systems refuse to remove a
        // current directory, and the next test would otherwise start in a folder that is gone.
        QDir::setCurrent(m_oldCurrent);
        m_server.reset();
        m_app.reset();
    }

    void appearanceAndTexts()
    {
        auto w = makeWizard();
        // Has to precede show(), which would otherwise start the check and change the texts and
        // buttons compared below.
        w->setAutoStart(false);
        w->show();
        QCOMPARE(w->windowTitle(), u"Radividovizu"_s);
        QCOMPARE(w->font().family(), u"Verdana"_s);
        QCOMPARE(w->font().pointSize(), 9);
        QVERIFY(w->font().bold());
        // Equal minimum and maximum sizes mean that the window cannot be resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(button(w.get(), "StartButton")->text(), u"Start"_s);
        QCOMPARE(button(w.get(), "NextButton")->text(), u"Dalej"_s);
        QCOMPARE(button(w.get(), "ExitButton")->text(), u"Wyjście"_s);
        QCOMPARE(button(w.get(), "FinishButton")->text(), u"Zakończ"_s);
        QCOMPARE(button(w.get(), "CancelButton")->text(), u"Anuluj"_s);
        QCOMPARE(button(w.get(), "GetUpdateButton")->text(), u"Pobierz"_s);
        auto label = [&](const char *name) {
            return w->findChild<QLabel *>(QString::fromLatin1(name))->text();
        };
        QCOMPARE(label("WelcomeLabel"), u"Naciśnij START aby sprawdzić dostępność uaktualnień"_s);
        QCOMPARE(label("WhatsNewTitle"), u"Co nowego?"_s);
        QCOMPARE(label("TermsTitle"), u"Licencja"_s);
        QCOMPARE(label("ComponentsTitle"), u"Dostępne komponenty"_s);
        QCOMPARE(label("DownloadTitle"), u"Pobieranie plików"_s);
        QCOMPARE(label("FinishTitle"), u"Aktualizacja zakończona!"_s);
        QCOMPARE(label("FinishInfo"), u"Naciśnij zakończ"_s);
        QCOMPARE(label("NewVersionAvailableLabel"), u"Dostępna jest nowsza wersja"_s);
        QCOMPARE(label("CurrentVersionValue"), u"1.0.0"_s);
        QCOMPARE(w->findChild<QRadioButton *>(u"AcceptLicense"_s)->text(), u"Akceptujê licencjê"_s);
        QCOMPARE(w->findChild<QRadioButton *>(u"DeclineLicense"_s)->text(), u"Nie akceptujê licencji"_s);
        QCOMPARE(w->findChild<QAction *>(u"WhatsNewNotepadAction"_s)->text(), u"View in Notepad"_s);
        QCOMPARE(w->findChild<QAction *>(u"TermsNotepadAction"_s)->text(), u"View in Notepad"_s);
        // The captions checked next are looked up by text and not by object name, so all label
        // texts are gathered first. The match is exact, down to the spacing.
        const QStringList labels = [&] {
            QStringList l;
            for (const QLabel *x : w->findChildren<QLabel *>())
                l << x->text();
            return l;
        }();
        for (const QString &t :
             {u"Aktualna wersja"_s, u"Nowa wersja"_s, u"Postęp  pliku"_s, u"Łączny postęp"_s})
            QVERIFY2(labels.contains(t), qPrintable(t));
        // Without auto-start nothing is fetched until "Start".
        QTest::qWait(50);
        // The wait before this ran the event loop that both the wizard and the server depend on;
        // without it the list would be empty even if a request had been started.
        QVERIFY(m_server->requests.isEmpty());
        QCOMPARE(visibleButtons(w.get()), (QStringList{u"Start"_s, u"Dalej"_s, u"Anuluj"_s}));
    }

    // The way the main window uses it: exec() runs the whole update by itself up to "Zakończ".
    void autoRunWithWhatsNew()
    {
        // The line break becomes two whatsnew= lines in the manifest, and the wizard must join
        // them again to give the same text.
        const QString whatsNew = u"Nowości w wersji 1.1:\n- nowe formularze"_s;
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, m_files, whatsNew), m_key);
        serveFiles();
        auto w = makeWizard();
        // Connected before exec() so that the first page, Welcome, is recorded too.
        QSignalSpy pages(w.get(), &WebUpdateWizard::pageShown);
        QStringList buttonsAtFinish;
        bool clicked = false;
        // exec() blocks, so the test goes on from timers inside its event loop. The function
        // schedules itself again every 10 ms, which is why it is a named std::function captured by
        // reference.
        std::function<void()> poll = [&] {
            if (w->currentPage() == Page::Finish) {
                // Read before the click, because the click closes the window.
                buttonsAtFinish = visibleButtons(w.get());
                clicked = testsupport::clickButton(w.get(), u"FinishButton"_s);
                return;
            }
            // A hidden window or a visible "Wyjście" means the run ended without reaching Finish.
            // done(-1) then ends exec() with a value that is neither Accepted nor Rejected, so the
            // test fails instead of hanging.
            if (w->isVisible() && !button(w.get(), "ExitButton")->isVisible())
                QTimer::singleShot(10, w.get(), poll);
            else
                w->done(-1); // stopped early: end the run so that the test can fail
        };
        QTimer::singleShot(0, w.get(), poll);
        QCOMPARE(w->exec(), int(QDialog::Accepted));
        QVERIFY(clicked);
        QCOMPARE(buttonsAtFinish, QStringList{u"Zakończ"_s});
        QList<Page> seen;
        for (const auto &args : pages)
            seen << args.first().value<Page>();
        // No Terms page: the manifest has no terms lines, so the wizard passes over it.
        QCOMPARE(seen, (QList<Page>{Page::Welcome, Page::WhatsNew, Page::Components, Page::Download,
                                    Page::Finish}));
        QCOMPARE(w->findChild<QPlainTextEdit *>(u"WhatsNewText"_s)->toPlainText(), whatsNew);
        // Put together from the version, date and time fields; the last two are fixed in
        // manifestText().
        QCOMPARE(w->findChild<QLabel *>(u"NewVersionValue"_s)->text(), u"1.1 (15/03/2025 14:30)"_s);
        QCOMPARE(w->findChild<QTreeWidget *>(u"ComponentsList"_s)->topLevelItemCount(), 2);
        QCOMPARE(w->findChild<QTreeWidget *>(u"ComponentsList"_s)->topLevelItem(0)->text(0),
                 u"Program główny"_s);
        // Compared with the bar's own maximum, so the test does not depend on the scale the wizard
        // uses.
        QCOMPARE(w->findChild<QProgressBar *>(u"TotalProgress"_s)->value(),
                 w->findChild<QProgressBar *>(u"TotalProgress"_s)->maximum());
        auto *currentFile = w->findChild<QLabel *>(u"CurrentFileLabel"_s);
        QCOMPARE(currentFile->text(), m_files.last().name);
        // With QLabel's default format the tags in this name would be taken as rich text, and a
        // manifest could style the wizard's window.
        QCOMPARE(currentFile->textFormat(), Qt::PlainText);
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("nowy program"));
        QCOMPARE(readFile(m_app->filePath(u"dodatki/k.bin"_s)), QByteArray("nowy kalkulator"));
        // The application folder became the current directory when the window opened.
        QCOMPARE(QDir::current().canonicalPath(), QDir(m_app->path()).canonicalPath());
        QVERIFY(readFile(QDir(m_home.path()).filePath(u"Documents/WUPDATE.LOG"_s))
                    .contains("Update 1.1 complete"));
    }

    // Auto-run waits on the terms of use until they are accepted.
    void termsWaitForAcceptance()
    {
        publish(*m_server, u"/upd/m.txt"_s,
                manifestText(u"1.1"_s, m_files, {}, u"Warunki licencji\nPunkt 2"_s), m_key);
        serveFiles();
        auto w = makeWizard();
        w->show();
        QTRY_COMPARE(w->currentPage(), Page::Terms);
        QCOMPARE(w->findChild<QPlainTextEdit *>(u"TermsText"_s)->toPlainText(),
                 u"Warunki licencji\nPunkt 2"_s);
        // Gives an auto-run that ignored the terms time to move on; checking the page at once
        // would prove nothing.
        QTest::qWait(100);
        QCOMPARE(w->currentPage(), Page::Terms);
        QVERIFY(w->findChild<QRadioButton *>(u"DeclineLicense"_s)->isChecked());
        QVERIFY(!button(w.get(), "NextButton")->isEnabled());
        QCOMPARE(visibleButtons(w.get()), (QStringList{u"Dalej"_s, u"Anuluj"_s}));
        // No file may be fetched before the terms are accepted.
        QVERIFY(!m_server->requests.contains(u"/upd/p.bin"_s));

        auto *accept = w->findChild<QRadioButton *>(u"AcceptLicense"_s);
        QTest::mouseClick(accept, Qt::LeftButton, {}, QPoint(8, accept->height() / 2)); // on the indicator
        QVERIFY(accept->isChecked());
        // No click on "Dalej" here: accepting is enough for auto-run to carry on to the end.
        QTRY_COMPARE(w->currentPage(), Page::Finish);
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("nowy program"));
    }

    // Without auto-start and auto-run every step waits for its button.
    void manualSteps()
    {
        // Both texts are given so that every page appears and has to be left by hand.
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, m_files, u"Nowe"_s, u"Licencja"_s), m_key);
        serveFiles();
        auto w = makeWizard();
        // Two separate switches: auto-start begins the check when the window is shown, auto-run
        // turns the pages afterwards.
        w->setAutoStart(false);
        w->setAutoRun(false);
        w->show();
        QVERIFY(testsupport::clickButton(w.get(), u"StartButton"_s));
        QTRY_COMPARE(w->statusText(), u"Znaleziono nową wersję"_s);
        QVERIFY(w->findChild<QLabel *>(u"NewVersionAvailableLabel"_s)->isVisible());
        QCOMPARE(w->currentPage(), Page::Welcome);
        QVERIFY(!button(w.get(), "StartButton")->isEnabled());
        QVERIFY(testsupport::clickButton(w.get(), u"NextButton"_s));
        QCOMPARE(w->currentPage(), Page::WhatsNew);
        QVERIFY(testsupport::clickButton(w.get(), u"NextButton"_s));
        QCOMPARE(w->currentPage(), Page::Terms);
        QVERIFY(!button(w.get(), "NextButton")->isEnabled());
        w->findChild<QRadioButton *>(u"AcceptLicense"_s)->setChecked(true);
        // Time for a wrongly queued page change to happen before the page is checked again.
        QTest::qWait(20);
        QCOMPARE(w->currentPage(), Page::Terms); // no auto-run
        QVERIFY(testsupport::clickButton(w.get(), u"NextButton"_s));
        QCOMPARE(w->currentPage(), Page::Components);
        QCOMPARE(visibleButtons(w.get()), (QStringList{u"Pobierz"_s, u"Anuluj"_s}));
        QVERIFY(!m_server->requests.contains(u"/upd/p.bin"_s));
        QVERIFY(testsupport::clickButton(w.get(), u"GetUpdateButton"_s));
        QTRY_COMPARE(w->currentPage(), Page::Finish);
        QVERIFY(testsupport::clickButton(w.get(), u"FinishButton"_s));
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    // Every way the run can end without an update is reported on the status line, leaves the
    // application folder as it was and offers "Wyjście".
    void endsWithoutUpdate_data()
    {
        // The scenario picks the set-up in endsWithoutUpdate(). The page tells how far the run
        // gets: problems with the manifest stop it on Welcome, problems with a listed file only on
        // Download.
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Page>("page");
        QTest::newRow("no newer version") << u"same"_s << u"Nie znaleziono nowszej wersji"_s << Page::Welcome;
        QTest::newRow("older version") << u"older"_s << u"Nie znaleziono nowszej wersji"_s << Page::Welcome;
        QTest::newRow("no connection")
            << u"noconnection"_s << u"Brak połączenia z serwerem"_s << Page::Welcome;
        QTest::newRow("no manifest") << u"nomanifest"_s << u"brak aktualizacji na serwerze!"_s
                                     << Page::Welcome;
        QTest::newRow("bad signature")
            << u"badsig"_s << u"Nie udało sie pobrać aktualizacji"_s << Page::Welcome;
        QTest::newRow("no files listed")
            << u"nofiles"_s << u"Nie odnaleziono plików na serwerze"_s << Page::Welcome;
        QTest::newRow("file missing")
            << u"filemissing"_s << u"Nie odnaleziono plików na serwerze"_s << Page::Download;
        QTest::newRow("hash differs")
            << u"hash"_s << u"Nie udało sie pobrać aktualizacji"_s << Page::Download;
    }
    void endsWithoutUpdate()
    {
        QFETCH(QString, scenario);
        QFETCH(QString, message);
        QFETCH(Page, page);
        // The wizard runs as 1.0.0. "same" offers 1.0, which must count as equal although it has
        // fewer parts; "older" offers 0.5; the other scenarios offer 1.1, so that they get past
        // the version check.
        const QString version = scenario == u"same"_s    ? u"1.0"_s
                                : scenario == u"older"_s ? u"0.5"_s
                                                         : u"1.1"_s;
        const QByteArray manifest =
            manifestText(version, scenario == u"nofiles"_s ? QList<FileSpec>{} : m_files);
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        serveFiles();
        // A valid signature of the same manifest, but by a newly made key that the checker does
        // not know. This and the changes below must follow publish() and serveFiles(), which would
        // overwrite them.
        if (scenario == u"badsig"_s)
            m_server->put(u"/upd/m.txt.sig"_s, ReleaseKey().sigFile(manifest));
        // Without routes both the manifest and its signature answer 404.
        if (scenario == u"nomanifest"_s)
            m_server->routes.clear();
        if (scenario == u"filemissing"_s)
            m_server->routes.remove(u"/upd/k.bin"_s);
        // Only the case of the last letter differs, so the size is still the 15 bytes in the
        // manifest and only the sha256 can reveal the change.
        if (scenario == u"hash"_s)
            m_server->put(u"/upd/k.bin"_s, "nowy kalkulatoR");
        // This is the target of the first listed file, which is served correctly even when the
        // second one fails. An update that replaced files one by one as they arrived would show up
        // here.
        QFile old(m_app->filePath(u"tarvik.bin"_s));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("stary program");
        old.close();

        auto w = makeWizard();
        // Replaces the address set by makeWizard(), so the connection is refused instead of
        // answered with 404.
        if (scenario == u"noconnection"_s)
            w->setManifestUrl(u"http://127.0.0.1:%1/upd/m.txt"_s.arg(unusedPort()));
        w->show();
        QTRY_VERIFY(button(w.get(), "ExitButton")->isVisible());
        QCOMPARE(w->statusText(), message);
        QCOMPARE(w->currentPage(), page);
        // Takes just the last visible button, as those before it differ between the Welcome and
        // Download pages.
        QCOMPARE(visibleButtons(w.get()).mid(visibleButtons(w.get()).size() - 1), QStringList{u"Wyjście"_s});
        QVERIFY(!button(w.get(), "CancelButton")->isVisible());
        // The listing includes hidden entries and folders, so neither partial downloads nor an
        // empty "dodatki" may remain.
        QCOMPARE(appFiles(), QStringList{u"tarvik.bin"_s});
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("stary program"));
        QVERIFY(testsupport::clickButton(w.get(), u"ExitButton"_s));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    // The main window keeps one wizard: opened again, it starts over with a new check.
    void openedAgainStartsOver()
    {
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.0.0"_s, m_files), m_key);
        serveFiles();
        auto w = makeWizard();
        w->show();
        QTRY_COMPARE(w->statusText(), u"Nie znaleziono nowszej wersji"_s);
        QVERIFY(testsupport::clickButton(w.get(), u"ExitButton"_s));

        // put() replaces the routes with the same paths, so the same address now offers 1.2 with a
        // matching signature.
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.2"_s, m_files), m_key);
        w->show();
        QTRY_COMPARE(w->currentPage(), Page::Finish);
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("nowy program"));
        QVERIFY(testsupport::clickButton(w.get(), u"FinishButton"_s));
        // One manifest request for each time the window was opened: the first answer was not
        // reused.
        QCOMPARE(m_server->requests.count(u"/upd/m.txt"_s), 2);
    }

    void cancelDuringDownload()
    {
        const QByteArray big(100 * 1024, 'b');
        QList<FileSpec> files = m_files;
        // Listed after the two small files, so the cancel comes when part of the update may
        // already have been fetched.
        files << FileSpec{u"Duży"_s, u"big.bin"_s, big, u"big.bin"_s};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        serveFiles();
        // The manifest promises 102400 bytes, but the server sends 51200 and then falls silent,
        // which holds the download open until the test cancels it.
        m_server->put(u"/upd/big.bin"_s, big, 200, HttpServer::Mode::Stall);
        auto w = makeWizard();
        w->show();
        QTRY_VERIFY(m_server->requests.contains(u"/upd/big.bin"_s));
        QCOMPARE(w->currentPage(), Page::Download);
        QTRY_VERIFY(w->findChild<QProgressBar *>(u"TotalProgress"_s)->value() > 0);
        QVERIFY(testsupport::clickButton(w.get(), u"CancelButton"_s));
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Rejected));
        QVERIFY(!w->checker()->isBusy());
        // Files fetched before the cancel must not reach the application folder either.
        QCOMPARE(appFiles(), QStringList());
    }

    void closingDuringCheckCancels()
    {
        const QByteArray manifest = manifestText(u"1.1"_s, m_files);
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        // Replaces the manifest route from publish() with one that stops halfway; the check cannot
        // finish, so the window is sure to be closed while it is running.
        m_server->put(u"/upd/m.txt"_s, manifest, 200, HttpServer::Mode::Stall);
        auto w = makeWizard();
        w->show();
        QTRY_VERIFY(!m_server->requests.isEmpty());
        QVERIFY(w->checker()->isBusy());
        QCOMPARE(visibleButtons(w.get()), (QStringList{u"Start"_s, u"Dalej"_s, u"Anuluj"_s}));
        QVERIFY(w->close());
        // Checked right after close(), with no event loop in between: the check has to be
        // cancelled at once.
        QVERIFY(!w->checker()->isBusy());
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    void viewInNotepad_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("text");
        QTest::newRow("what's new") << u"WhatsNewNotepadAction"_s
                                    << u"Nowości: zażółć gęślą jaźń\nwiersz 2"_s;
        QTest::newRow("terms of use") << u"TermsNotepadAction"_s << u"Licencja użytkownika"_s;
    }
    void viewInNotepad()
    {
        QFETCH(QString, action);
        QFETCH(QString, text);
        // Just one of the two texts goes into the manifest, so a single "Dalej" leads to the page
        // under test. For "TermsNotepadAction" the whatsnew text is empty and the wizard goes from
        // Welcome straight to Terms.
        const bool terms = action.startsWith(u"Terms"_s);
        publish(*m_server, u"/upd/m.txt"_s,
                manifestText(u"1.1"_s, m_files, terms ? QString() : text, terms ? text : QString()), m_key);
        QStringList opened;
        // Stands in for the system's file opener: it notes the path and reports success, so no
        // editor starts during the test.
        platform::setShellOpenHandler([&opened](const QString &target) {
            opened << target;
            return true;
        });
        auto w = makeWizard();
        // Auto-start stays on, so the check runs by itself, but the wizard then waits on Welcome
        // and does not hurry past the page needed here.
        w->setAutoRun(false);
        w->show();
        QTRY_COMPARE(w->statusText(), u"Znaleziono nową wersję"_s);
        QVERIFY(testsupport::clickButton(w.get(), u"NextButton"_s));
        QCOMPARE(w->currentPage(), terms ? Page::Terms : Page::WhatsNew);
        w->findChild<QAction *>(action)->trigger();
        QCOMPARE(opened.size(), 1);
        QVERIFY(opened.first().endsWith(u".txt"_s));
        // Read as raw bytes and decoded as UTF-8, so the Polish letters and the line break must
        // have been written exactly.
        QCOMPARE(QString::fromUtf8(readFile(opened.first())), text);
        // The wizard leaves the file in place for the editor, so the test removes it.
        QFile::remove(opened.first());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so moc's output has to be included below it.
TARVIK_TEST_MAIN(TestWebUpdateWizard)
#include "tst_webupdatewizard.moc"
