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
        platform::setShellOpenHandler({});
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
        windows->gl->selectContentPage(app::ContentVehicles);
        b->click();
        if (kind == addons::AddonAction::WebPage) {
            QCOMPARE(windows->gl->contentPage(), int(app::ContentBrowser));
            QCOMPARE(windows->gl->addonLauncher->requestedUrl(), QUrl(u"http://127.0.0.1:9/"_s + target.toLower()));
            QVERIFY(windows->gl->findChild<QWidget *>(u"WebBrowser1"_s));
            QVERIFY(opened.isEmpty());
        } else {
            QCOMPARE(windows->gl->contentPage(), int(app::ContentVehicles));
            QCOMPARE(opened.size(), 1);
            const QString expected = target == u"notepad"_s
                                         ? QString()
                                         : addons::programPath(folder->path(), target, QString());
            if (!expected.isEmpty())
                QCOMPARE(opened.first(), expected);
            else
                QVERIFY(opened.first().endsWith(u".txt"_s) || opened.first().endsWith(u"notepad.exe"_s));
        }
    }

    void sharedProgramTargets()
    {
        // "Kalkulator", "Vivozid AR", "Kosztorysy" and "Vizar IV" start the same program;
        // "Wyceny" and "Vozurivido ZI" the same other one.
        for (const QString &b : {u"AdvGlowButton46"_s, u"AdvGlowButton47"_s, u"AdvGlowButton51"_s, u"AdvGlowButton39"_s})
            windows->gl->ribbonButton(b)->click();
        QCOMPARE(QSet<QString>(opened.begin(), opened.end()).size(), 1);
        QVERIFY(opened.first().endsWith(u"dodatki/NORMAKV/NORMAKV.exe"_s));
        opened.clear();
        windows->gl->ribbonButton(u"AdvGlowButton59"_s)->click();
        windows->gl->ribbonButton(u"AdvGlowButton48"_s)->click();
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
        const QUrl address(u"http://127.0.0.1:9/legal_acts_address"_s);
        QCOMPARE(windows->gl->addonLauncher->requestedUrl(), address);
        QCOMPARE(windows->gl->contentPage(), int(app::ContentBrowser));
#ifdef TARVIK_HAVE_WEBENGINE
        // the web engine comes from its module, loaded on this first use
        QVERIFY(browser->inherits("QWebEngineView"));
        QCOMPARE(browser->property("url").toUrl(), address);
#else
        QVERIFY(browser->inherits("QTextBrowser"));
#endif
    }

    void missingProgramLeavesApplicationUnchanged()
    {
        platform::setShellOpenHandler({}); // the real shell: the program is not installed
        windows->gl->selectContentPage(app::ContentDocuments);
        windows->gl->ribbonButton(u"AdvGlowButton36"_s)->click();
        QCOMPARE(windows->gl->contentPage(), int(app::ContentDocuments));
        QVERIFY(recorder->messages.isEmpty());
        QVERIFY(windows->gl->isVisible());
    }

private:
    std::unique_ptr<testsupport::AppFolder> folder;
    std::unique_ptr<platform::MessageRecorder> recorder;
    std::unique_ptr<app::Windows> windows;
    QStringList opened;
};

TARVIK_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
