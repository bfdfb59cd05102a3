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
#include <QFile>
#include <QSignalSpy>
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
        qputenv("TARVIK_DOCUMENT_SERVER_ADDRESS", (server->baseUrl() + u'/').toUtf8());
        folder = std::make_unique<testsupport::AppFolder>();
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
        windows.reset();
        server.reset();
        recorder.reset();
        folder.reset();
        qunsetenv("TARVIK_DOCUMENT_SERVER_ADDRESS");
    }

    void emptyPatchDownloadedThenOpened()
    {
        serve(u"ulvex/Regulamin pracy.rtf"_s, "{\\rtf1 Regulamin}");
        setDocuments(u"('Regulamin pracy.rtf', '')"_s);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        gl()->DBGrid2DblClick();
        QVERIFY(ended.wait(10000));
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Succeeded);
        const QString stored = folder->file(u"Pobrane/Regulamin pracy.rtf"_s);
        QVERIFY(QFile::exists(stored));
        QVERIFY(opened.isEmpty()); // the program does not open what it downloaded
        const int requests = server->requestCount();
        gl()->DBGrid2DblClick();
        QCOMPARE(opened, QStringList{stored});
        QCOMPARE(server->requestCount(), requests);
    }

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
        serve(u"remvid/Budowa/Umowy budowlane/Umowa o roboty.rtf"_s, "v2");
        gl()->DBGrid2DblClick();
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

    void pathLeavingPobraneIsRefused_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("parent folder in the path") << u"('a.rtf', '..\\..\\')"_s;
        QTest::newRow("parent folder as the name") << u"('..', 'Kadry\\')"_s;
        QTest::newRow("absolute path") << u"('a.rtf', '/etc/')"_s;
        QTest::newRow("drive prefix") << u"('a.rtf', 'C:\\Windows\\')"_s;
        QTest::newRow("folder in the name") << u"('x/../../a.rtf', 'Kadry\\')"_s;
        QTest::newRow("empty name") << u"('', 'Kadry\\')"_s;
    }

    void pathLeavingPobraneIsRefused()
    {
        QFETCH(QString, row);
        setDocuments(row);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        const QStringList before = QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        gl()->DBGrid2DblClick();
        QCOMPARE(recorder->messages.size(), 1);
        QVERIFY(!gl()->WebCopy1->isRunning());
        QCOMPARE(server->requestCount(), 0);
        QVERIFY(opened.isEmpty());
        QCOMPARE(QDir(folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }

    void failedDownloadLeavesNoFile()
    {
        setDocuments(u"('Brak.rtf', 'Kadry\\')"_s);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        gl()->DBGrid2DblClick(); // the server has no such file: 404
        QVERIFY(ended.wait(10000));
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Failed);
        QVERIFY(!QFile::exists(folder->file(u"Pobrane/Kadry/Brak.rtf"_s)));
    }

    void secondRequestDuringTransferStartsNothing()
    {
        serve(u"ulvex/Duzy.rtf"_s, QByteArray(64 * 1024, 'x'));
        tools::DocServerFault slow;
        slow.trickleBytes = 1024;
        slow.trickleIntervalMs = 20;
        server->setFault(slow);
        setDocuments(u"('Duzy.rtf', ''), ('Inny.rtf', '')"_s);
        start(u"TARVIK 2015 - TRANSPORT"_s);
        gl()->DBGrid2DblClick();
        QVERIFY(gl()->WebCopy1->isRunning());
        windows->fdb->addok->setCurrentRow(1);
        gl()->DBGrid2DblClick();
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount(), 1, 500);
        gl()->WebCopy1->cancel();
        QTRY_VERIFY(!gl()->WebCopy1->isRunning());
        QVERIFY(!QFile::exists(folder->file(u"Pobrane/Duzy.rtf"_s)));
        QCOMPARE(server->requestCount(), 1);
    }

    void declarationStoredBelowEDeklaracje()
    {
        serve(u"deklaracje/VAT/2015/VAT-7 (15).pdf"_s, "%PDF-1.4");
        folder->exec(u"deklaracje.db"_s,
                     u"delete from dokumenty; insert into dokumenty values ('VAT-7 (15).pdf', 'VAT\\2015\\')"_s);
        start(u"TARVIK 2015 - PRZETARGI"_s); // the caption plays no part for declarations
        QSignalSpy done(gl()->WebCopy1, &FileCopier::jobFinished);
        QSignalSpy ended(gl()->WebCopy1, &FileCopier::finished);
        gl()->DBGrid4DblClick();
        QVERIFY(ended.wait(10000));
        QCOMPARE(done.first().at(1).value<FileCopier::Outcome>(), FileCopier::Outcome::Succeeded);
        QVERIFY(QFile::exists(folder->file(u"Pobrane/e-deklaracje/VAT/2015/VAT-7 (15).pdf"_s)));
    }

private:
    app::MainWindow *gl() const { return windows->gl; }

    void serve(const QString &path, const QByteArray &body)
    {
        const QString file = QDir(serverRoot->path()).filePath(path);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(body);
    }

    void setDocuments(const QString &rows)
    {
        folder->exec(u"remvid.db"_s, u"delete from dokumenty; insert into dokumenty(nazwa, patch) values "_s + rows);
    }

    void start(const QString &edition)
    {
        windows = std::make_unique<app::Windows>(edition, folder->path());
        windows->gl->show();
        QVERIFY(windows->gl->startupCompleted());
    }

    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    std::unique_ptr<QTemporaryDir> serverRoot;
    std::unique_ptr<tools::DocServer> server;
    std::unique_ptr<testsupport::AppFolder> folder;
    std::unique_ptr<platform::MessageRecorder> recorder;
    std::unique_ptr<app::Windows> windows;
    QStringList opened;
};

TARVIK_TEST_MAIN(TestRetrieval)
#include "tst_retrieval.moc"
