#include "components/filecopy/filecopier.h"
#include "components/filecopy/filecopydialog.h"
#include "platform/filewrite.h"
#include "platform/shell.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"
#include "tools/docserver/docserver.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;
using components::FileCopier;
using Outcome = components::FileCopier::Outcome;

namespace
{

constexpr int finishMs = 15000;

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString labelText(QWidget *dialog, const QString &name)
{
    auto *label = testsupport::find<QLabel>(dialog, name);
    return label ? label->text() : QString();
}

// Answers of a server that does not frame its body the way HTTP/1.1 says.
QByteArray malformedAnswer(const QString &kind)
{
    const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    if (kind == u"length letters")
        return head + "Content-Length: abc\r\n\r\nhello world";
    if (kind == u"length negative")
        return head + "Content-Length: -5\r\n\r\nhello world";
    if (kind == u"length twice")
        return head + "Content-Length: 5\r\nContent-Length: 11\r\n\r\nhello world";
    if (kind == u"length and chunked")
        return head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n";
    if (kind == u"short")
        return head + "Content-Length: 20\r\n\r\nhello world";
    if (kind == u"chunked cut")
        return head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n wor";
    if (kind == u"long")
        return head + "Content-Length: 5\r\n\r\nhello world";
    if (kind == u"chunk size letters")
        return head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\nZZ\r\n world\r\n0\r\n\r\n";
    if (kind == u"chunk longer")
        return head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello world\r\n0\r\n\r\n";
    if (kind == u"html status")
        return "HTTP/1.1 402 <font color=red size=7>ZAPLAC TERAZ</font>\r\nContent-Length: 0\r\n"
               "Connection: close\r\n\r\n";
    return {};
}

// A certificate for 127.0.0.1 that vouches for itself, and its key, for the https server.
const char *const tlsCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBjzCCATagAwIBAgIUFEbscENlVPrR4O7IdXgSY0FWj3owCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTExNTU1M1oYDzIxMjYxMTIx\n"
    "MTE1NTUzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAAQ1dwlBzvntZi3K81zCaxUX36hfQml3GHk5Zz7UOWdG9QFHiiMH5YB9\n"
    "DsY+8TSfG6fGtXFsiSakrjAMkLZ5x8pLo2QwYjAdBgNVHQ4EFgQUy9dXLvD9ILb+\n"
    "l8aiIapUyTbD6UIwHwYDVR0jBBgwFoAUy9dXLvD9ILb+l8aiIapUyTbD6UIwDwYD\n"
    "VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC\n"
    "IHsog9mp9e0tU6oWqwuKFrPMJ/40HntCnskcY5jM19P5AiBLSgBFJXPkc4/3kBWj\n"
    "75FN9ILgHpX8C6EYtdFpZxy7AA==\n"
    "-----END CERTIFICATE-----\n";
const char *const tlsKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg6EKlyF+h/jCeIbnO\n"
    "P3HzBj6R/FHHCNzlqzctmrf5oQOhRANCAAQ1dwlBzvntZi3K81zCaxUX36hfQml3\n"
    "GHk5Zz7UOWdG9QFHiiMH5YB9DsY+8TSfG6fGtXFsiSakrjAMkLZ5x8pL\n"
    "-----END PRIVATE KEY-----\n";

QPushButton *button(QWidget *dialog, const QString &name)
{
    return testsupport::find<QPushButton>(dialog, name);
}

} // namespace

class TestFileCopier : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_serverRoot = std::make_unique<QTemporaryDir>();
        m_appFolder = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<tools::DocServer>(m_serverRoot->path());
        QVERIFY(m_server->listen());
        m_window = std::make_unique<QWidget>();
        m_window->show();
        m_shellOpens.clear();
        platform::setShellOpenHandler([this](const QString &target) {
            m_shellOpens << target;
            return true;
        });
    }

    void cleanup()
    {
        platform::setWriteFault(0);
        platform::setShellOpenHandler({});
        m_window.reset();
        m_server.reset();
        m_appFolder.reset();
        m_serverRoot.reset();
    }

    void fileNameIsTheDecodedLastPartOfTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << u"http://h/ulvex/Umowy/umowa.doc"_s << u"umowa.doc"_s;
        QTest::newRow("blanks and Polish letters")
            << u"http://h/ulvex/Wz%C3%B3r%20umowy%20o%20dzie%C5%82o.doc"_s << u"Wzór umowy o dzieło.doc"_s;
        QTest::newRow("encoded hash and question mark")
            << u"http://h/a/co%3F%20%231.doc"_s << u"co? #1.doc"_s;
        QTest::newRow("encoded slash smuggling a parent") << u"http://h/a/..%2F..%2Fx.sh"_s << QString();
        QTest::newRow("encoded backslash") << u"http://h/a/..%5Cx.sh"_s << QString();
        QTest::newRow("encoded parent as the name") << u"http://h/a/%2E%2E"_s << QString();
        QTest::newRow("folder address without a file") << u"http://h/ulvex/Umowy/"_s << QString();
    }

    void fileNameIsTheDecodedLastPartOfTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, fileName);
        QCOMPARE(FileCopier::fileNameOf(QUrl::fromEncoded(address.toUtf8())), fileName);
    }

    // A download into folders that do not exist yet; a second download of the same address
    // replaces the stored file. The open buttons go to the shell.
    void successStoresTheFileAndOffersToOpenIt()
    {
        const QByteArray first = randomBytes(3 * 1024 * 1024 + 17);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/Umowy cywilne/Wzór umowy.doc"_s), first));
        const QString folder = m_appFolder->filePath(u"Pobrane/Umowy cywilne/"_s);
        const QString stored = folder + u"Wzór umowy.doc"_s;

        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.clearJobs());
        QVERIFY(copier.addJob(url(u"ulvex/Umowy%20cywilne/Wz%C3%B3r%20umowy.doc"_s), folder));
        QVERIFY(copier.start());
        // start() returns before anything is transferred.
        QVERIFY(copier.isRunning());
        QCOMPARE(jobs.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);

        QVERIFY(!copier.isRunning());
        QCOMPARE(jobs.count(), 1);
        QCOMPARE(jobs[0][1].value<Outcome>(), Outcome::Succeeded);
        QCOMPARE(jobs[0][2].toString(), stored);
        QCOMPARE(readFile(stored), first);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"Wzór umowy.doc"_s});

        const QByteArray head = m_server->lastRequestHead();
        QVERIFY2(head.startsWith("GET /ulvex/Umowy%20cywilne/Wz%C3%B3r%20umowy.doc HTTP/1.1"),
                 head.constData());
        QVERIFY2(head.contains("\r\nUser-Agent: WebCopy"), head.constData());

        QWidget *dialog = copier.dialog();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), u"Pobieranie ... 100% Zakończono"_s);
        QCOMPARE(button(dialog, u"cancelButton"_s)->text(), u"Zamknij"_s);
        QVERIFY(testsupport::find<QLabel>(dialog, u"statusLabel"_s)->isHidden());
        QCOMPARE(testsupport::find<QProgressBar>(dialog, u"progressBar"_s)->value(),
                 testsupport::find<QProgressBar>(dialog, u"progressBar"_s)->maximum());

        QVERIFY(testsupport::clickButton(dialog, u"openFolderButton"_s));
        QCOMPARE(m_shellOpens, QStringList{QFileInfo(stored).absolutePath()});
        QVERIFY(dialog->isVisible());
        QVERIFY(testsupport::clickButton(dialog, u"openFileButton"_s));
        QCOMPARE(m_shellOpens.last(), stored);
        QVERIFY(!dialog->isVisible());

        // The same job again: the stored copy is replaced by the new content.
        const QByteArray second = randomBytes(1000);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/Umowy cywilne/Wzór umowy.doc"_s), second));
        QVERIFY(copier.start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 2, finishMs);
        QCOMPARE(jobs[1][1].value<Outcome>(), Outcome::Succeeded);
        QCOMPARE(readFile(stored), second);
    }

    void failureLeavesNoFileAndShowsTheReason_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file missing on the server")
            << u"404"_s << u"Błąd pobierania: serwer odpowiedział 404 (Not Found)"_s;
        QTest::newRow("server error")
            << u"500"_s << u"Błąd pobierania: serwer odpowiedział 500 (Internal Server Error)"_s;
        QTest::newRow("body cut off halfway")
            << u"cut"_s << u"Błąd pobierania: serwer przerwał połączenie przed końcem pliku"_s;
        QTest::newRow("no server listening")
            << u"refused"_s << u"Błąd pobierania: serwer 127.0.0.1 odrzucił"_s;
        QTest::newRow("server silent past the transfer timeout")
            << u"silent"_s << u"Błąd pobierania: serwer przestał odpowiadać"_s;
        QTest::newRow("job over its own time limit")
            << u"limit"_s << u"Błąd pobierania: przekroczono limit czasu pobierania (1 sek)"_s;
        QTest::newRow("target folder cannot be created")
            << u"unwritable"_s << u"Błąd zapisu: nie można utworzyć folderu"_s;
        const QString badLength = u"Błąd pobierania: nieprawidłowy nagłówek Content-Length w odpowiedzi serwera"_s;
        QTest::newRow("Content-Length of letters") << u"length letters"_s << badLength;
        QTest::newRow("negative Content-Length") << u"length negative"_s << badLength;
        QTest::newRow("two Content-Length headers") << u"length twice"_s << badLength;
        QTest::newRow("Content-Length beside a chunked body")
            << u"length and chunked"_s
            << u"Błąd pobierania: odpowiedź serwera podaje zarazem Content-Length i Transfer-Encoding"_s;
        QTest::newRow("body shorter than its Content-Length")
            << u"short"_s << u"Błąd pobierania: serwer przerwał połączenie przed końcem pliku"_s;
        QTest::newRow("chunked body cut off inside a chunk")
            << u"chunked cut"_s << u"Błąd pobierania: serwer przerwał połączenie przed końcem pliku"_s;
        QTest::newRow("body longer than its Content-Length")
            << u"long"_s << u"Błąd pobierania: odpowiedź serwera jest dłuższa, niż podaje jej nagłówek Content-Length"_s;
        const QString badChunks = u"Błąd pobierania: nieprawidłowy podział odpowiedzi serwera na części (chunked)"_s;
        QTest::newRow("chunk size that is no hexadecimal number") << u"chunk size letters"_s << badChunks;
        QTest::newRow("chunk data longer than its size line") << u"chunk longer"_s << badChunks;
        QTest::newRow("disk full") << u"disk full"_s << u"Błąd zapisu pliku "_s;
        QTest::newRow("status text holding HTML")
            << u"html status"_s << u"Błąd pobierania: serwer odpowiedział 402 (<font color=red size=7>ZAPLAC TERAZ</font>)"_s;
    }

    // Whatever goes wrong, the earlier copy stays whole, no partial or temporary file is left,
    // and the dialog says what happened instead of looking like a completed download.
    void failureLeavesNoFileAndShowsTheReason()
    {
        QFETCH(QString, failure);
        QFETCH(QString, reason);

        const QByteArray content = randomBytes(600 * 1024);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/Umowy/umowa.doc"_s), content));
        QString folder = m_appFolder->filePath(u"Pobrane/Umowy/"_s);
        const QByteArray earlier = "earlier copy";
        QVERIFY(writeFile(folder + u"umowa.doc"_s, earlier));
        QString address = u"ulvex/Umowy/umowa.doc"_s;

        FileCopier copier(m_window.get());
        if (failure == u"404") {
            address = u"ulvex/Umowy/brak.doc"_s;
        } else if (failure == u"500") {
            m_server->setPathFault(u"/ulvex/Umowy/umowa.doc"_s, {.status = 500});
        } else if (failure == u"cut") {
            m_server->setFault({.cutHalf = true});
        } else if (failure == u"refused") {
            m_server->close(); // the address keeps its port; nothing listens there any more
        } else if (failure == u"silent") {
            m_server->setFault({.delayMs = 3000});
            copier.setTransferTimeout(300);
        } else if (failure == u"limit") {
            m_server->setFault({.trickleBytes = 1024, .trickleIntervalMs = 50});
            copier.setTimeout(1);
        } else if (failure == u"unwritable") {
            QVERIFY(writeFile(m_appFolder->filePath(u"Pobrane/plik"_s), "a file, not a folder"));
            folder = m_appFolder->filePath(u"Pobrane/plik/Umowy/"_s);
        } else if (failure == u"disk full") {
            platform::setWriteFault(ENOSPC);
        } else {
            QVERIFY(!malformedAnswer(failure).isEmpty());
            m_server->setFault({.raw = malformedAnswer(failure)});
        }

        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(url(address), folder));
        QVERIFY(copier.start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);

        QCOMPARE(jobs.count(), 1);
        QCOMPARE(jobs[0][1].value<Outcome>(), Outcome::Failed);
        const QString message = jobs[0][3].toString();
        QVERIFY2(message.startsWith(reason), qPrintable(message));
        if (failure == u"disk full") // the path and the cause, in the user's words
            QCOMPARE(message, reason + QDir::toNativeSeparators(folder + u"umowa.doc"_s) + u": Brak miejsca na dysku"_s);
        if (failure == u"unwritable") {
            QVERIFY(!QFileInfo::exists(folder));
        } else {
            const QString name = QFileInfo(jobs[0][2].toString()).fileName();
            QCOMPARE(readFile(folder + u"umowa.doc"_s), earlier);
            const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            QCOMPARE(left, QStringList{u"umowa.doc"_s});
            QVERIFY(!QFileInfo::exists(folder + u"brak.doc"_s));
            QVERIFY(!name.isEmpty());
        }

        QWidget *dialog = copier.dialog();
        QVERIFY(dialog->isVisible());
        auto *status = testsupport::find<QLabel>(dialog, u"statusLabel"_s);
        QVERIFY(status->isVisible());
        QCOMPARE(status->text(), message);
        // what the server sent is shown as it is, never rendered
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(testsupport::find<QLabel>(dialog, u"fileValue"_s)->textFormat(), Qt::PlainText);
        QCOMPARE(dialog->windowTitle(), u"Pobieranie ..."_s);
        auto *bar = testsupport::find<QProgressBar>(dialog, u"progressBar"_s);
        QVERIFY(bar->value() < bar->maximum());
        QCOMPARE(button(dialog, u"cancelButton"_s)->text(), u"Zamknij"_s);
        QVERIFY(!button(dialog, u"openFileButton"_s)->isEnabled());
        QVERIFY(!button(dialog, u"openFolderButton"_s)->isEnabled());
        QVERIFY(testsupport::clickButton(dialog, u"cancelButton"_s));
        QVERIFY(!dialog->isVisible());
        QVERIFY(m_shellOpens.isEmpty());
    }

    // Redirects are followed, as a browser would, but not forever: a loop fails after ten.
    void redirectsAreFollowedUpToALimit_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("stored");
        QTest::newRow("moved file") << u"/ulvex/stare/umowa.doc"_s << 2 << true;
        QTest::newRow("redirect loop") << u"/ulvex/Umowy/umowa.doc"_s << 11 << false;
    }
    void redirectsAreFollowedUpToALimit()
    {
        QFETCH(QString, from);
        QFETCH(int, requests);
        QFETCH(bool, stored);
        const QByteArray content = randomBytes(70 * 1024);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/Umowy/umowa.doc"_s), content));
        m_server->setPathFault(from, {.raw = "HTTP/1.1 301 Moved Permanently\r\nLocation: /ulvex/Umowy/umowa.doc\r\n"
                                             "Content-Length: 0\r\nConnection: close\r\n\r\n"});
        const QString folder = m_appFolder->filePath(u"Pobrane/"_s);

        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(url(from.mid(1)), folder));
        QVERIFY(copier.start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QCOMPARE(m_server->requestCount(), requests);
        QCOMPARE(jobs[0][1].value<Outcome>(), stored ? Outcome::Succeeded : Outcome::Failed);
        QCOMPARE(readFile(folder + u"umowa.doc"_s), stored ? content : QByteArray());
        if (!stored)
            QCOMPARE(jobs[0][3].toString(), u"Błąd pobierania: błąd sieci: Too many redirects"_s);
    }

    // An https address is fetched the same way over TLS; a server whose certificate nobody
    // vouches for gets nothing stored.
    void httpsNeedsACertificateThatIsTrusted_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::newRow("trusted certificate") << true;
        QTest::newRow("certificate vouching only for itself") << false;
    }
    void httpsNeedsACertificateThatIsTrusted()
    {
        QFETCH(bool, trusted);
        const QSslCertificate certificate{QByteArray(tlsCertificate)};
        QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
        serverConfig.setLocalCertificate(certificate);
        serverConfig.setPrivateKey(QSslKey(QByteArray(tlsKey), QSsl::Ec));
        serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
        QSslServer server;
        server.setSslConfiguration(serverConfig);
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        const QByteArray content = randomBytes(40 * 1024);
        connect(&server, &QTcpServer::pendingConnectionAvailable, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                connect(socket, &QIODevice::readyRead, socket, [socket, request, &content] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(content.size()) +
                                  "\r\nConnection: close\r\n\r\n" + content);
                    socket->disconnectFromHost();
                });
            }
        });
        const QSslConfiguration clientDefault = QSslConfiguration::defaultConfiguration();
        if (trusted) {
            QSslConfiguration withOurs = clientDefault;
            withOurs.addCaCertificate(certificate);
            QSslConfiguration::setDefaultConfiguration(withOurs);
        }
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(clientDefault); });

        const QString folder = m_appFolder->filePath(u"Pobrane/"_s);
        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(QUrl(u"https://127.0.0.1:%1/ulvex/umowa.doc"_s.arg(server.serverPort())), folder));
        QVERIFY(copier.start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QCOMPARE(jobs[0][1].value<Outcome>(), trusted ? Outcome::Succeeded : Outcome::Failed);
        QCOMPARE(readFile(folder + u"umowa.doc"_s), trusted ? content : QByteArray());
        if (!trusted)
            QVERIFY2(jobs[0][3].toString().startsWith(u"Błąd pobierania: błąd sieci: "_s),
                     qPrintable(jobs[0][3].toString()));
    }

    // The dialog while a transfer runs, then "Anuluj": the partial download is dropped and
    // the copy stored before stays as it was.
    void cancelDropsThePartialFileAndKeepsTheEarlierCopy()
    {
        const QByteArray content = randomBytes(256 * 1024);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/Umowy/umowa.doc"_s), content));
        m_server->setFault({.trickleBytes = 1024, .trickleIntervalMs = 20});
        const QString folder = m_appFolder->filePath(u"Pobrane/Umowy/"_s);
        const QByteArray earlier = "earlier copy";
        QVERIFY(writeFile(folder + u"umowa.doc"_s, earlier));

        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy progress(&copier, &FileCopier::jobProgress);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(url(u"ulvex/Umowy/umowa.doc"_s), folder));
        QVERIFY(copier.start());
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last()[0].toLongLong() > 0, finishMs);

        QWidget *dialog = copier.dialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->windowTitle().startsWith(u"Pobieranie ..."_s));
        QCOMPARE(labelText(dialog, u"fileCaption"_s), u"Plik :"_s);
        QCOMPARE(labelText(dialog, u"progressCaption"_s), u"Postęp :"_s);
        QCOMPARE(labelText(dialog, u"rateCaption"_s), u"Szybkość :"_s);
        QCOMPARE(labelText(dialog, u"timeLeftCaption"_s), u"Czas do końca :"_s);
        QCOMPARE(labelText(dialog, u"elapsedCaption"_s), u"Czas  :"_s);
        QCOMPARE(labelText(dialog, u"fileValue"_s), u"umowa.doc"_s);
        QTRY_VERIFY(labelText(dialog, u"progressValue"_s).endsWith(u" z 256 KB"_s));
        QVERIFY(labelText(dialog, u"elapsedValue"_s).endsWith(u" sek"_s));
        QCOMPARE(button(dialog, u"cancelButton"_s)->text(), u"Anuluj"_s);
        QCOMPARE(button(dialog, u"openFileButton"_s)->text(), u"Otwórz plik"_s);
        QCOMPARE(button(dialog, u"openFolderButton"_s)->text(), u"Otwórz folder"_s);
        QVERIFY(!button(dialog, u"openFileButton"_s)->isEnabled());
        QVERIFY(!button(dialog, u"openFolderButton"_s)->isEnabled());

        QVERIFY(testsupport::clickButton(dialog, u"cancelButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QCOMPARE(jobs[0][1].value<Outcome>(), Outcome::Cancelled);
        QCOMPARE(readFile(folder + u"umowa.doc"_s), earlier);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"umowa.doc"_s});
        QCOMPARE(button(dialog, u"cancelButton"_s)->text(), u"Zamknij"_s);
        QVERIFY(!button(dialog, u"openFileButton"_s)->isEnabled());
        QVERIFY(!button(dialog, u"openFolderButton"_s)->isEnabled());
        QVERIFY(!dialog->windowTitle().contains(u"Zakończono"_s));
    }

    // A cancelled download takes away the folders it made for its file; folders that were
    // there before it stay.
    void cancelRemovesTheFoldersItMade()
    {
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/a.doc"_s), randomBytes(256 * 1024)));
        m_server->setFault({.trickleBytes = 1024, .trickleIntervalMs = 20});
        QVERIFY(QDir(m_appFolder->path()).mkpath(u"Pobrane"_s));
        FileCopier copier(m_window.get());
        QSignalSpy progress(&copier, &FileCopier::jobProgress);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(url(u"ulvex/a.doc"_s), m_appFolder->filePath(u"Pobrane/Kadry/Umowy"_s)));
        QVERIFY(copier.start());
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last()[0].toLongLong() > 0, finishMs);
        QVERIFY(QFileInfo(m_appFolder->filePath(u"Pobrane/Kadry/Umowy"_s)).isDir());
        QVERIFY(testsupport::clickButton(copier.dialog(), u"cancelButton"_s));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QVERIFY(QFileInfo(m_appFolder->filePath(u"Pobrane"_s)).isDir());
        QCOMPARE(QDir(m_appFolder->filePath(u"Pobrane"_s)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }

    // A second request while a transfer runs changes nothing: the caller sees isRunning(),
    // brings the dialog forward, and the running download completes untouched.
    void secondRequestDuringATransferIsRefused()
    {
        const QByteArray content = randomBytes(128 * 1024);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/a.doc"_s), content));
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/b.doc"_s), "other"));
        m_server->setFault({.trickleBytes = 2048, .trickleIntervalMs = 20});
        const QString folder = m_appFolder->filePath(u"Pobrane/"_s);

        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy progress(&copier, &FileCopier::jobProgress);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(url(u"ulvex/a.doc"_s), folder));
        QVERIFY(copier.start());
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last()[0].toLongLong() > 0, finishMs);

        QVERIFY(copier.isRunning());
        QVERIFY(!copier.clearJobs());
        QVERIFY(!copier.addJob(url(u"ulvex/b.doc"_s), folder));
        QVERIFY(!copier.start());
        QCOMPARE(copier.jobs().size(), 1);
        QCOMPARE(copier.jobs().first().url, url(u"ulvex/a.doc"_s));
        copier.dialog()->hide();
        copier.showDialog();
        QVERIFY(copier.dialog()->isVisible());

        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QCOMPARE(jobs.count(), 1);
        QCOMPARE(jobs[0][1].value<Outcome>(), Outcome::Succeeded);
        QCOMPARE(readFile(folder + u"a.doc"_s), content);
        QVERIFY(!QFileInfo::exists(folder + u"b.doc"_s));
        QCOMPARE(m_server->requestCount(), 1);
        QVERIFY(button(copier.dialog(), u"openFileButton"_s)->isEnabled());
    }

private:
    QUrl url(const QString &encodedPath) const
    {
        return QUrl::fromEncoded((m_server->baseUrl() + encodedPath).toUtf8());
    }

    std::unique_ptr<QTemporaryDir> m_serverRoot;
    std::unique_ptr<QTemporaryDir> m_appFolder;
    std::unique_ptr<tools::DocServer> m_server;
    std::unique_ptr<QWidget> m_window;
    QStringList m_shellOpens;
};

TARVIK_TEST_MAIN(TestFileCopier)
#include "tst_filecopier.moc"
