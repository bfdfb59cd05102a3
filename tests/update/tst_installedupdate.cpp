// "Sprawdź aktualizacje" of an installed program: the program's files are left to the system's
// package manager, the pending declarations database comes into the user's data folder. In the
// portable layout every file of the update is placed as before.
#include "app/layout.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/ribbon/ribbon.h"
#include "components/webupdate/webupdatewizard.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "tests/components/tst_webupdate_support.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"
#include "update/installedupdate.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace webupdatetest;
using Page = webupdate::WebUpdateWizard::Page;

// Runs the update wizard from the main window against a local HTTP server and judges it by the
// files that appear in the program folder. The key, log folders and starting directory are shared
// by all rows; server, folder and windows are built anew for each.
class TestInstalledUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_tmp;
    // A pointer because the object needs the paths of the temporary folders and is created only in
    // initTestCase.
    std::unique_ptr<LogFolders> m_logFolders;
    ReleaseKey m_key;
    QString m_previousDir;

private slots:
    void initTestCase()
    {
        QVERIFY(QDir(m_home.path()).mkdir(u"Documents"_s));
        m_logFolders = std::make_unique<LogFolders>(m_home.path(), m_tmp.path());
        // The manifests below are signed with m_key, so the program has to be given the matching
        // public key before an update runs.
        qputenv("TARVIK_UPDATE_PUBLIC_KEY", m_key.publicKeyHex().toLatin1());
        m_previousDir = QDir::currentPath();
    }
    void cleanupTestCase() { m_logFolders.reset(); }
    // Runs after each data row, also after a failed one, so neither the shell handler nor the
    // changed working directory reaches the next row.
    void cleanup()
    {
        platform::setShellOpenHandler({});
        QDir::setCurrent(m_previousDir);
    }

    // "placed" is compared as an ordered list and has to follow the order of listTree, which is
    // why "deklaracje.db.NEW" stands before "tarvik". An empty "status" only demands that the
    // refusal text is absent.
    void update_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("targets");
        QTest::addColumn<bool>("finished");
        QTest::addColumn<QStringList>("placed");
        QTest::addColumn<QString>("status");
        // Taken from the application itself, so a change of wording does not break the test.
        const QString refused = update::programUpdatedByPackageManager();
        QTest::newRow("installed: program and declarations")
            << true << QStringList{u"tarvik"_s, u"deklaracje.db.NEW"_s} << true
            << QStringList{u"deklaracje.db.NEW"_s} << refused;
        QTest::newRow("installed: program files only")
            << true << QStringList{u"tarvik"_s, u"webbrowser.so"_s, u"dodatki/k.bin"_s} << false
            << QStringList{} << refused;
        QTest::newRow("installed: declarations only") << true << QStringList{u"deklaracje.db.NEW"_s} << true
                                                      << QStringList{u"deklaracje.db.NEW"_s} << QString();
        QTest::newRow("portable: everything")
            << false << QStringList{u"tarvik"_s, u"deklaracje.db.NEW"_s} << true
            << QStringList{u"deklaracje.db.NEW"_s, u"tarvik"_s} << QString();
    }
    void update()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, targets);
        QFETCH(bool, finished);
        QFETCH(QStringList, placed);
        QFETCH(QString, status);

        HttpServer server;
        QList<FileSpec> files;
        for (const QString &t : targets) {
            // Numbered by the files collected so far: f0.bin, f1.bin and so on. The address thus
            // stays flat even for a target with a folder, such as "dodatki/k.bin".
            const QString url = u"f%1.bin"_s.arg(files.size());
            files << FileSpec{t, url, "content of " + t.toUtf8(), t};
            server.put(u"/upd/"_s + url, files.last().content);
        }
        publish(server, u"/upd/m.txt"_s, manifestText(u"99.0"_s, files), m_key);
        // This setting belongs to the edition name passed to app::Windows below; another edition
        // would consult another manifest.
        qputenv("TARVIK_MANIFEST_TRANSPORT", server.url(u"/upd/m.txt"_s).toEncoded());

        const testsupport::AppFolder folder;
        platform::MessageRecorder recorder;
        platform::setShellOpenHandler([](const QString &) { return false; }); // no updater here
        QDir::setCurrent(folder.path());
        app::Windows windows(u"TARVIK 2015 - TRANSPORT"_s, folder.path(),
                             installed ? app::Layout::Installed : app::Layout::Portable);
        windows.gl->show();
        const QStringList before = listTree(folder.path()); // with the files of the open databases

        bool sawFinish = false;
        QString seenStatus;
        // Has to be registered before the click, because the click returns only after the modal
        // wizard has closed. A failed check inside leaves just the lambda, and the comparisons
        // after the click still run.
        testsupport::onNextModal(
            [&](QWidget *dialog) {
                auto *wizard = qobject_cast<webupdate::WebUpdateWizard *>(dialog);
                QVERIFY(wizard);
                auto *exit = wizard->findChild<QPushButton *>(u"ExitButton"_s);
                // The wizard ends either on the Finish page or with a visible exit button, so
                // waiting for one of them alone would time out in the other rows.
                QTRY_VERIFY_WITH_TIMEOUT(wizard->currentPage() == Page::Finish || exit->isVisible(), 10000);
                // Page and status are read before the click that leaves the wizard.
                sawFinish = wizard->currentPage() == Page::Finish;
                seenStatus = wizard->statusText();
                QVERIFY(testsupport::clickButton(wizard, sawFinish ? u"FinishButton"_s : u"ExitButton"_s));
            },
            10000);
        QVERIFY(testsupport::clickButton(windows.gl, u"AdvGlowButton45"_s));

        QCOMPARE(sawFinish, finished);
        if (!status.isEmpty())
            QCOMPARE(seenStatus, status);
        else
            QVERIFY(seenStatus != update::programUpdatedByPackageManager());
        QStringList added = listTree(folder.path());
        // What remains after removing the earlier paths are the files that the update added.
        for (const QString &f : before)
            added.removeOne(f);
        QVERIFY2(added == placed, qPrintable(added.join(u", "_s)));
        for (const QString &p : placed) {
            QFile f(folder.file(p));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The content names its target, so two files swapped between targets would be noticed.
            QCOMPARE(f.readAll(), "content of " + p.toUtf8());
        }
        // The refusal must appear in the wizard's status only, not as a message box.
        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.messages.join(u" | "_s)));
    }
};

TARVIK_TEST_MAIN(TestInstalledUpdate)
#include "tst_installedupdate.moc"
