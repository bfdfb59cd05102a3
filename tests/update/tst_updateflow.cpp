/*
 * Clicks an update button in the main window and checks what follows: a modal wizard, an updater
 * handed to the shell, then the end of the application. Each test builds its own application
 * folder, message recorder and windows, then replaces the shell handler so that a start is only
 * recorded. The handler, the signal spy and the callback for the next modal dialog must be in
 * place before the click, because the whole hand-over runs inside it. The shell handler and the
 * current directory belong to the whole process, so they are put back after every test.
 */
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/filelistbox.h"
#include "components/ribbon/ribbon.h"
#include "components/webupdate/webupdatewizard.h"
#include "data/connection.h"
#include "data/datamodule.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// The hand-over of "Sprawdź aktualizacje": the edition's manifest, the wizard, the updater
// started from the application folder, the end of the application.
class TestUpdateFlow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Nothing answers on port 9 of this machine: the wizard finds no server.
        qputenv("TARVIK_MANIFEST_TRANSPORT", "http://127.0.0.1:9/transport.txt");
        qputenv("TARVIK_MANIFEST_ULVEX_KV", "http://127.0.0.1:9/ulvexkv.txt");
        // Kept because the tests move the current directory into their own application folder.
        previousDir = QDir::currentPath();
    }

    // Runs after every data row, failed ones included. The installed handler captures local
    // variables of the test function by reference, and these are gone once it returns, so it must
    // not stay installed.
    void cleanup()
    {
        platform::setShellOpenHandler({});
        QDir::setCurrent(previousDir);
    }

    void updaterStartedFromApplicationFolderAndApplicationEnds_data()
    {
        QTest::addColumn<QString>("edition");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("browseFirst");
        QTest::addColumn<QString>("manifest");
        QTest::newRow("transport") << u"TARVIK 2015 - TRANSPORT"_s << u"AdvGlowButton45"_s << false
                                   << u"http://127.0.0.1:9/transport.txt"_s;
        QTest::newRow("after the browser moved the current directory")
            << u"TARVIK 2015 - TRANSPORT"_s << u"AdvGlowButton45"_s << true << u"http://127.0.0.1:9/transport.txt"_s;
        // This edition is expected to end up at the address set in TARVIK_MANIFEST_ULVEX_KV, not
        // at the one for the transport edition.
        QTest::newRow("edition without a manifest of its own, second settings page")
            << u"TARVIK 2015 - DODATKI"_s << u"AdvGlowButton49"_s << false << u"http://127.0.0.1:9/ulvexkv.txt"_s;
    }

    void updaterStartedFromApplicationFolderAndApplicationEnds()
    {
        QFETCH(QString, edition);
        QFETCH(QString, button);
        QFETCH(bool, browseFirst);
        QFETCH(QString, manifest);

        testsupport::AppFolder folder;
        platform::MessageRecorder recorder;
        QDir::setCurrent(folder.path());
        app::Windows windows(edition, folder.path());
        windows.gl->show();
        // Browsing to a subfolder moves the current directory of the process to Umowy. The check
        // confirms that starting point, since the wizard callback below expects the application
        // folder to be current again.
        if (browseFirst) {
            QDir(folder.path()).mkpath(u"Pobrane/Budowa/Umowy"_s);
            windows.gl->AdvToolBarButton15Click();
            windows.gl->FileListBoxEx2->showPath(folder.file(u"Pobrane/Budowa/Umowy"_s));
            QVERIFY(QDir::currentPath().endsWith(u"Umowy"_s));
        }
        QStringList opened;
        platform::setShellOpenHandler([&](const QString &t) {
            opened << t;
            return true;
        });
        QSignalSpy ending(windows.gl, &app::MainWindow::applicationEnding);
        // Stays empty if the callback below never runs, so the comparison after the click also
        // proves that the wizard appeared.
        QString seenManifest;
        testsupport::onNextModal([&](QWidget *dialog) {
            auto *wizard = qobject_cast<webupdate::WebUpdateWizard *>(dialog);
            QVERIFY(wizard);
            QCOMPARE(wizard->windowTitle(), u"Radividovizu"_s);
            seenManifest = wizard->checker()->manifestUrl().toString();
            QCOMPARE(QDir::current().canonicalPath(), QDir(folder.path()).canonicalPath());
            // no server: the wizard says so; the user closes it
            QTRY_VERIFY_WITH_TIMEOUT(!wizard->statusText().isEmpty(), 30000);
            // Closing the wizard does not stop the hand-over: the checks below still expect the
            // updater to be opened.
            wizard->reject();
        });
        windows.gl->ribbonButton(button)->click();
        QCOMPARE(seenManifest, manifest);
        // Comparing the whole list also rules out a second start, and the expected path is
        // absolute, so it does not depend on the current directory.
        QCOMPARE(opened, QStringList{QDir(folder.path()).absoluteFilePath(u"Radividovizu.exe"_s)});
        QCOMPARE(ending.size(), 1);
        QVERIFY(!windows.gl->isVisible());
        QVERIFY(windows.fdb->adConnection2->isOpen()); // no connection is closed on this path
        QVERIFY(recorder.messages.isEmpty());
    }

    // The hidden Button3 has no action: no wizard, no updater, the application goes on.
    void button3DoesNothing()
    {
        testsupport::AppFolder folder;
        platform::MessageRecorder recorder;
        app::Windows windows(u"TARVIK 2015 - TRANSPORT"_s, folder.path());
        windows.gl->show();
        QStringList opened;
        platform::setShellOpenHandler([&](const QString &t) {
            opened << t;
            return true;
        });
        QSignalSpy ending(windows.gl, &app::MainWindow::applicationEnding);
        bool wizardShown = false;
        testsupport::onNextModal(
            [&](QWidget *dialog) {
                // Closing an unexpected dialog keeps it from blocking the test; the flag then
                // makes the test fail.
                wizardShown = true;
                static_cast<QDialog *>(dialog)->reject();
            },
            500);
        windows.gl->Button3->click();
        // Absence can only be shown by letting time pass, so the event loop runs on and anything
        // queued by the click gets its chance to appear.
        QTest::qWait(600);
        QVERIFY(!wizardShown);
        QVERIFY(opened.isEmpty());
        QCOMPARE(ending.size(), 0);
        QVERIFY(windows.gl->isVisible());
        QVERIFY(recorder.messages.isEmpty());
    }

private:
    QString previousDir;
};

TARVIK_TEST_MAIN(TestUpdateFlow)
#include "tst_updateflow.moc"
