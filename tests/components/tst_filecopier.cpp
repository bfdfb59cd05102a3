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
#include <QTcpServer>
#include <QTcpSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>
#include <tuple>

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

// A host name of the tests: the proxy below takes it for 127.0.0.1. (An address on 127.0.0.1
// itself would never be sent to a proxy: Qt connects to the own machine directly.)
const QString testHost = QStringLiteral("dokumenty.tarvik.test");

// A certificate for 127.0.0.1 and the test host that vouches for itself, and its key, for the
// https server.
const char *const tlsCertificate =
    "-----BEGIN CERTIFICATE-----\n"
    "MIIBqDCCAU2gAwIBAgIULJVF23I+afCY97STvR6IjCwu9KIwCgYIKoZIzj0EAwIw\n"
    "FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTE4MzUxOVoYDzIxMjYxMTIx\n"
    "MTgzNTE5WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO\n"
    "PQMBBwNCAASaKpy1XlOmsQOUKa3clo/j/2RKbfjOWsu8vLnozhmPfNHV0WDoY60n\n"
    "yqDD0HFEgxiPsSiRRl5BmRwc7j6TuuVbo3sweTAdBgNVHQ4EFgQUbDZwXAnN9UaV\n"
    "Wtc9joLmvdkaiWkwHwYDVR0jBBgwFoAUbDZwXAnN9UaVWtc9joLmvdkaiWkwJgYD\n"
    "VR0RBB8wHYcEfwAAAYIVZG9rdW1lbnR5LnRhcnZpay50ZXN0MA8GA1UdEwEB/wQF\n"
    "MAMBAf8wCgYIKoZIzj0EAwIDSQAwRgIhAK4qIVQSc8Hhoarg76xfY7arRP/+XSrq\n"
    "1JeyJtpUHs7XAiEAzybmWADC7FLK5NS39+j0f1U0BGXqKLI8TAKvs1QSsw8=\n"
    "-----END CERTIFICATE-----\n";
const char *const tlsKey =
    "-----BEGIN PRIVATE KEY-----\n"
    "MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgp4d2zHBk9Ac06PSt\n"
    "yVRQy3zlpcYM3FRgN8gtmAYBKXuhRANCAASaKpy1XlOmsQOUKa3clo/j/2RKbfjO\n"
    "Wsu8vLnozhmPfNHV0WDoY60nyqDD0HFEgxiPsSiRRl5BmRwc7j6TuuVb\n"
    "-----END PRIVATE KEY-----\n";

QPushButton *button(QWidget *dialog, const QString &name)
{
    return testsupport::find<QPushButton>(dialog, name);
}

// An https server on 127.0.0.1 with the certificate above, answering every request with
// `content`.
class TlsServer
{
public:
    explicit TlsServer(const QByteArray &content) : m_content(content)
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(certificate());
        config.setPrivateKey(QSslKey(QByteArray(tlsKey), QSsl::Ec));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(config);
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto request = std::make_shared<QByteArray>();
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, request] {
                    *request += socket->readAll();
                    if (!request->contains("\r\n\r\n"))
                        return;
                    socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_content.size()) +
                                  "\r\nConnection: close\r\n\r\n" + m_content);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    static QSslCertificate certificate() { return QSslCertificate(QByteArray(tlsCertificate)); }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

private:
    QByteArray m_content;
    QSslServer m_server;
};

// While it lives, the certificate above is trusted by the program's TLS connections.
class TrustOurCertificate
{
public:
    TrustOurCertificate() : m_before(QSslConfiguration::defaultConfiguration())
    {
        QSslConfiguration withOurs = m_before;
        withOurs.addCaCertificate(TlsServer::certificate());
        QSslConfiguration::setDefaultConfiguration(withOurs);
    }
    ~TrustOurCertificate() { QSslConfiguration::setDefaultConfiguration(m_before); }
    TrustOurCertificate(const TrustOurCertificate &) = delete;
    TrustOurCertificate &operator=(const TrustOurCertificate &) = delete;

private:
    QSslConfiguration m_before;
};

// An HTTP proxy on 127.0.0.1 that asks for a login. A request without the expected
// "Proxy-Authorization: Basic ..." is answered 407 and the connection closed; one with it is
// passed on: a GET of an absolute address to the server it names, a CONNECT as a tunnel.
class LoginProxy
{
public:
    LoginProxy(const QString &user, const QString &password)
        : m_login("Basic " + (user + u':' + password).toUtf8().toBase64())
    {
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *client = m_server.nextPendingConnection())
                serve(client);
        });
    }
    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

    QByteArrayList refused; // request lines answered 407
    QByteArrayList passed;  // request lines passed on

private:
    void serve(QTcpSocket *client)
    {
        QObject::connect(client, &QAbstractSocket::disconnected, client, &QObject::deleteLater);
        auto head = std::make_shared<QByteArray>();
        QObject::connect(client, &QIODevice::readyRead, client, [this, client, head] {
            if (client->property("passedOn").toBool())
                return;
            *head += client->readAll();
            const qsizetype end = head->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            QByteArrayList lines = head->left(end).split('\n');
            const QByteArray requestLine = lines.takeFirst().trimmed();
            QByteArray login;
            QByteArray kept;
            for (const QByteArray &line : std::as_const(lines)) {
                if (line.toLower().startsWith("proxy-authorization:"))
                    login = line.mid(line.indexOf(':') + 1).trimmed();
                else
                    kept += line.trimmed() + "\r\n";
            }
            if (login != m_login) {
                refused << requestLine;
                client->write("HTTP/1.1 407 Proxy Authentication Required\r\n"
                              "Proxy-Authenticate: Basic realm=\"tarvik\", charset=\"UTF-8\"\r\n"
                              "Content-Length: 0\r\n"
                              "Proxy-Connection: close\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            passed << requestLine;
            client->setProperty("passedOn", true);
            const QByteArrayList words = requestLine.split(' ');
            const bool tunnel = words.value(0) == "CONNECT";
            const QUrl address = QUrl::fromEncoded(tunnel ? "//" + words.value(1) : words.value(1));
            auto *upstream = new QTcpSocket(client);
            const QString host = address.host() == testHost ? u"127.0.0.1"_s : address.host();
            QByteArray first;
            if (!tunnel) {
                QByteArray path = address.path(QUrl::FullyEncoded).toLatin1();
                if (address.hasQuery())
                    path += '?' + address.query(QUrl::FullyEncoded).toLatin1();
                first = words.value(0) + ' ' + path + ' ' + words.value(2) + "\r\n" + kept + "\r\n";
            }
            first += head->mid(end + 4);
            QObject::connect(upstream, &QAbstractSocket::connected, client, [client, upstream, tunnel, first] {
                if (tunnel)
                    client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                upstream->write(first);
                upstream->write(client->readAll());
            });
            QObject::connect(client, &QIODevice::readyRead, upstream, [client, upstream] {
                if (upstream->state() == QAbstractSocket::ConnectedState)
                    upstream->write(client->readAll());
            });
            QObject::connect(upstream, &QIODevice::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
            QObject::connect(upstream, &QAbstractSocket::disconnected, client, [client, upstream] {
                client->write(upstream->readAll());
                client->disconnectFromHost();
            });
            upstream->connectToHost(host, quint16(address.port()));
        });
    }

    QByteArray m_login;
    QTcpServer m_server;
};

// While it lives, the system's proxy settings name `proxy` for http and https (the
// environment's proxy variables, which Qt's system proxy reads).
class SystemProxy
{
public:
    explicit SystemProxy(const QByteArray &proxy)
    {
        for (const char *name : {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"}) {
            m_before.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qunsetenv(name);
        }
        qputenv("http_proxy", proxy);
        qputenv("https_proxy", proxy);
    }
    ~SystemProxy()
    {
        for (const auto &[name, value, set] : m_before) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }
    SystemProxy(const SystemProxy &) = delete;
    SystemProxy &operator=(const SystemProxy &) = delete;

private:
    QList<std::tuple<const char *, QByteArray, bool>> m_before;
};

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
        const QByteArray content = randomBytes(40 * 1024);
        TlsServer server(content);
        QVERIFY(server.listen());
        std::optional<TrustOurCertificate> trust;
        if (trusted)
            trust.emplace();

        const QString folder = m_appFolder->filePath(u"Pobrane/"_s);
        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(QUrl(u"https://127.0.0.1:%1/ulvex/umowa.doc"_s.arg(server.port())), folder));
        QVERIFY(copier.start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QCOMPARE(jobs[0][1].value<Outcome>(), trusted ? Outcome::Succeeded : Outcome::Failed);
        QCOMPARE(readFile(folder + u"umowa.doc"_s), trusted ? content : QByteArray());
        if (!trusted)
            QVERIFY2(jobs[0][3].toString().startsWith(u"Błąd pobierania: błąd sieci: "_s),
                     qPrintable(jobs[0][3].toString()));
    }

    // Through a proxy of the system's settings that asks for a login: the user and password
    // the settings give go with the request, plain or through the tunnel of https, and the file
    // arrives; without them the proxy refuses and nothing is stored.
    void proxyLoginFromTheSystemSettings_data()
    {
        QTest::addColumn<bool>("https");
        QTest::addColumn<QByteArray>("login"); // in the proxy address of the settings
        QTest::addColumn<bool>("stored");
        QTest::newRow("http, user and password") << false << QByteArray("kierownik:tajne%3A1@") << true;
        QTest::newRow("http, no login") << false << QByteArray() << false;
        QTest::newRow("http, wrong password") << false << QByteArray("kierownik:inne@") << false;
        QTest::newRow("https, user and password") << true << QByteArray("kierownik:tajne%3A1@") << true;
        QTest::newRow("https, no login") << true << QByteArray() << false;
        QTest::newRow("https, wrong password") << true << QByteArray("kierownik:inne@") << false;
    }
    void proxyLoginFromTheSystemSettings()
    {
        QFETCH(bool, https);
        QFETCH(QByteArray, login);
        QFETCH(bool, stored);
        const QByteArray content = randomBytes(40 * 1024);
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/umowa.doc"_s), content));
        TlsServer tls(content);
        QVERIFY(tls.listen());
        TrustOurCertificate trust;
        LoginProxy proxy(u"kierownik"_s, u"tajne:1"_s);
        QVERIFY(proxy.listen());
        SystemProxy settings("http://" + login + "127.0.0.1:" + QByteArray::number(proxy.port()));

        const QString folder = m_appFolder->filePath(u"Pobrane/"_s);
        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy finished(&copier, &FileCopier::finished);
        const QUrl address = QUrl(u"%1://%2:%3/ulvex/umowa.doc"_s.arg(https ? u"https"_s : u"http"_s, testHost)
                                      .arg(https ? tls.port() : m_server->port()));
        QVERIFY(copier.addJob(address, folder));
        QVERIFY(copier.start());
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QCOMPARE(jobs[0][1].value<Outcome>(), stored ? Outcome::Succeeded : Outcome::Failed);
        QCOMPARE(readFile(folder + u"umowa.doc"_s), stored ? content : QByteArray());
        const QByteArray requestLine = https ? "CONNECT " + testHost.toLatin1() + ':' + QByteArray::number(tls.port()) + " HTTP/1.1"
                                             : "GET " + address.toEncoded() + " HTTP/1.1";
        QCOMPARE(proxy.passed, stored ? QByteArrayList{requestLine} : QByteArrayList());
        QVERIFY(!proxy.refused.isEmpty() || stored);
        QVERIFY(proxy.refused.size() <= 2); // a refused login is not offered again and again
        QCOMPARE(m_server->requestCount(), stored && !https ? 1 : 0);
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

    // "Anuluj" while further jobs wait ends the run there: no queued job starts, none of their
    // files or folders appear, and the dialog tells the run ended.
    void cancelSkipsTheQueuedJobs()
    {
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/a.doc"_s), randomBytes(256 * 1024)));
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/b.doc"_s), "second"));
        QVERIFY(writeFile(m_serverRoot->filePath(u"ulvex/c.doc"_s), "third"));
        m_server->setFault({.trickleBytes = 1024, .trickleIntervalMs = 20});
        const QString pobrane = m_appFolder->filePath(u"Pobrane/"_s);
        QVERIFY(QDir().mkpath(pobrane));

        FileCopier copier(m_window.get());
        QSignalSpy jobs(&copier, &FileCopier::jobFinished);
        QSignalSpy progress(&copier, &FileCopier::jobProgress);
        QSignalSpy finished(&copier, &FileCopier::finished);
        QVERIFY(copier.addJob(url(u"ulvex/a.doc"_s), pobrane + u"A"_s));
        QVERIFY(copier.addJob(url(u"ulvex/b.doc"_s), pobrane + u"B"_s));
        QVERIFY(copier.addJob(url(u"ulvex/c.doc"_s), pobrane + u"C"_s));
        QVERIFY(copier.start());
        QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty() && progress.last()[0].toLongLong() > 0, finishMs);

        QPushButton *cancel = button(copier.dialog(), u"cancelButton"_s);
        QVERIFY(cancel && cancel->isEnabled());
        QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, finishMs);
        QVERIFY(!copier.isRunning());
        // what a queued job would have done by now had it started
        QTest::qWait(300);
        QCOMPARE(jobs.count(), 1);
        QCOMPARE(jobs[0][0].toInt(), 0);
        QCOMPARE(jobs[0][1].value<Outcome>(), Outcome::Cancelled);
        QCOMPARE(m_server->requestCount(), 1);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(QDir(pobrane).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QCOMPARE(cancel->text(), u"Zamknij"_s);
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
