#include "tools/docserver/docserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

using namespace Qt::StringLiterals;

namespace
{

bool writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

// Sends raw bytes to the server and returns all it answers before closing the connection.
// The server runs in this thread, so the wait spins the event loop.
QByteArray exchange(quint16 port, const QByteArray &request)
{
    QTcpSocket socket;
    QByteArray answer;
    QEventLoop loop;
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] { socket.write(request); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [&] { answer += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    socket.connectToHost(QHostAddress::LocalHost, port);
    loop.exec();
    answer += socket.readAll();
    return answer;
}

QByteArray get(quint16 port, const QByteArray &target)
{
    return exchange(port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

int statusOf(const QByteArray &answer)
{
    return answer.startsWith("HTTP/1.1 ") ? answer.mid(9, 3).toInt() : 0;
}

QByteArray bodyOf(const QByteArray &answer)
{
    const qsizetype end = answer.indexOf("\r\n\r\n");
    return end < 0 ? QByteArray() : answer.mid(end + 4);
}

} // namespace

class TestDocServer : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString root = m_dir->filePath(u"root"_s);
        QVERIFY(writeFile(root + u"/ulvex/Umowy cywilne/Wzór.doc"_s, "wzor"));
        QVERIFY(writeFile(root + u"/ulvex/a.doc"_s, "aaaa"));
        QVERIFY(writeFile(m_dir->filePath(u"outside/secret.txt"_s), "secret"));
        QVERIFY(QFile::link(m_dir->filePath(u"outside"_s), root + u"/escape"_s));
        QVERIFY(QFile::link(root + u"/ulvex"_s, root + u"/alias"_s));
        m_server = std::make_unique<tools::DocServer>(root);
        QVERIFY(m_server->listen());
    }

    void cleanup()
    {
        m_server.reset();
        m_dir.reset();
    }

    void requests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");

        const auto get = [](const QByteArray &target) { return "GET " + target + " HTTP/1.1\r\n\r\n"; };
        QTest::newRow("plain file") << get("/ulvex/a.doc") << 200 << QByteArray("aaaa");
        QTest::newRow("percent-decoded path")
            << get("/ulvex/Umowy%20cywilne/Wz%C3%B3r.doc") << 200 << QByteArray("wzor");
        QTest::newRow("query ignored") << get("/ulvex/a.doc?x=1") << 200 << QByteArray("aaaa");
        QTest::newRow("link inside the root followed") << get("/alias/a.doc") << 200 << QByteArray("aaaa");
        QTest::newRow("missing file") << get("/ulvex/b.doc") << 404 << QByteArray("404 Not Found\n");
        QTest::newRow("folder") << get("/ulvex/") << 404 << QByteArray("404 Not Found\n");
        QTest::newRow("parent folder")
            << get("/../outside/secret.txt") << 403 << QByteArray("403 Forbidden\n");
        QTest::newRow("encoded parent folder")
            << get("/ulvex/%2e%2e/%2E%2E/outside/secret.txt") << 403 << QByteArray("403 Forbidden\n");
        QTest::newRow("encoded slashes")
            << get("/ulvex%2F..%2F..%2Foutside%2Fsecret.txt") << 403 << QByteArray("403 Forbidden\n");
        QTest::newRow("link leading outside")
            << get("/escape/secret.txt") << 403 << QByteArray("403 Forbidden\n");
        QTest::newRow("not GET") << QByteArray("POST /ulvex/a.doc HTTP/1.1\r\nContent-Length: 0\r\n\r\n")
                                 << 405 << QByteArray("405 Method Not Allowed\n");
        QTest::newRow("malformed request line")
            << QByteArray("HELLO\r\n\r\n") << 400 << QByteArray("400 Bad Request\n");
    }

    void requests()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const QByteArray answer = exchange(m_server->port(), request);
        QCOMPARE(statusOf(answer), status);
        QVERIFY(answer.contains("\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n"));
        QCOMPARE(bodyOf(answer), body);
    }

    void largeFileStreamedWhole()
    {
        QByteArray content(5 * 1024 * 1024 + 3, Qt::Uninitialized);
        for (qsizetype i = 0; i < content.size(); ++i)
            content[i] = char((i * 7919) >> 3);
        QVERIFY(writeFile(m_server->root() + u"/big.bin"_s, content));
        const QByteArray answer = get(m_server->port(), "/big.bin");
        QCOMPARE(statusOf(answer), 200);
        QCOMPARE(bodyOf(answer), content);
    }

    void faults()
    {
        // A status for one path only; others are served.
        m_server->setPathFault(u"/ulvex/a.doc"_s, {.status = 503});
        QCOMPARE(statusOf(get(m_server->port(), "/ulvex/a.doc")), 503);
        QCOMPARE(statusOf(get(m_server->port(), "/ulvex/Umowy%20cywilne/Wz%C3%B3r.doc")), 200);
        m_server->clearFaults();

        // Cut short: the full length announced, half the body sent, the connection closed.
        m_server->setFault({.cutHalf = true});
        QByteArray answer = get(m_server->port(), "/ulvex/a.doc");
        QCOMPARE(statusOf(answer), 200);
        QVERIFY(answer.contains("\r\nContent-Length: 4\r\n"));
        QCOMPARE(bodyOf(answer), QByteArray("aa"));

        // Trickled and delayed: slower, but whole.
        m_server->setFault({.delayMs = 50, .trickleBytes = 1, .trickleIntervalMs = 5});
        answer = get(m_server->port(), "/ulvex/a.doc");
        QCOMPARE(statusOf(answer), 200);
        QCOMPARE(bodyOf(answer), QByteArray("aaaa"));
        QCOMPARE(m_server->requestCount(), 4);
    }

    // A client that connects and then says nothing, or stops halfway through its request, is
    // disconnected once the idle timeout has passed.
    void idleConnectionIsClosed_data()
    {
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("nothing sent") << QByteArray();
        QTest::newRow("half a request") << QByteArray("GET /ulvex/a.doc HTTP/1.1\r\nHost: 127.0");
    }
    void idleConnectionIsClosed()
    {
        QFETCH(QByteArray, sent);
        m_server->setIdleTimeout(300);
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, m_server->port());
        QVERIFY(socket.waitForConnected(5000));
        socket.write(sent);
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QAbstractSocket::UnconnectedState, 5000);
        QVERIFY(clock.elapsed() >= 250);
        // a client that goes on talking is served as before
        QCOMPARE(statusOf(get(m_server->port(), "/ulvex/a.doc")), 200);
    }

    // With no file descriptor left the server cannot take a connection: it neither spins on
    // the waiting connection nor gives up on it, and serves it once descriptors are free.
    void outOfDescriptorsNeitherSpinsNorStops()
    {
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
        rlimit low = saved;
        low.rlim_cur = qMin<rlim_t>(saved.rlim_cur, 512);
        QCOMPARE(setrlimit(RLIMIT_NOFILE, &low), 0);
        QByteArray answer;
        QTcpSocket client;
        QObject handlers; // goes first at the end: no handler runs on a socket being destroyed
        connect(&client, &QTcpSocket::connected, &handlers,
                [&] { client.write("GET /ulvex/a.doc HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"); });
        connect(&client, &QTcpSocket::readyRead, &handlers, [&] { answer += client.readAll(); });
        // the sanitizers' type check needs a descriptor the first time it meets a type
        client.abort();
        QVERIFY(!client.isOpen());

        QList<int> held;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            held << fd;
        QCOMPARE(errno, EMFILE);
        ::close(held.takeLast()); // room for the client's socket only
        client.connectToHost(QHostAddress::LocalHost, m_server->port());
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        QTest::qWait(1000); // the kernel holds the connection; accepting it fails
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        const auto cpuMs = [](const rusage &u) {
            return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
        };
        for (int fd : std::as_const(held))
            ::close(fd);
        setrlimit(RLIMIT_NOFILE, &saved);
        QVERIFY2(cpuMs(after) - cpuMs(before) < 400, "the server spun while it could not accept");
        QTRY_COMPARE_WITH_TIMEOUT(statusOf(answer), 200, 5000);
    }

    // The server as a program of its own, its descriptor table filled by accepted connections
    // that say nothing, and more waiting: it does not spin on the connections it cannot take
    // (a few failed accepts a second, not thousands), and serves again once they are gone.
    void descriptorTableFullOfIdleConnectionsDoesNotSpin()
    {
        QProcess server;
        server.setChildProcessModifier([] {
            const rlimit low{64, 64};
            setrlimit(RLIMIT_NOFILE, &low);
        });
        server.start(QStringLiteral(DOCSERVER_EXECUTABLE), {u"--root"_s, m_dir->filePath(u"root"_s), u"--port"_s, u"0"_s});
        QVERIFY(server.waitForStarted());
        const auto stop = qScopeGuard([&server] {
            server.kill();
            server.waitForFinished();
        });
        QByteArray said;
        while (!said.contains('\n') && server.waitForReadyRead(20000))
            said += server.readAllStandardOutput();
        const QRegularExpressionMatch m = QRegularExpression(u":(\\d+)/"_s).match(QString::fromUtf8(said));
        QVERIFY2(m.hasMatch(), said.constData());
        const quint16 port = quint16(m.captured(1).toUInt());
        // one request served first: every kind of object the server makes has been met
        QCOMPARE(statusOf(get(port, "/ulvex/a.doc")), 200);

        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < 120; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QHostAddress::LocalHost, port);
        }
        const QString fds = u"/proc/%1/fd"_s.arg(server.processId());
        QTRY_VERIFY_WITH_TIMEOUT(QDir(fds).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size() >= 64,
                                 10000);
        const double before = processorMs(server.processId());
        QTest::qWait(3000);
        const double spent = processorMs(server.processId()) - before;
        QVERIFY2(spent >= 0 && spent < 450, qPrintable(u"the server spent %1 ms of processor time in 3 s"_s.arg(spent)));

        idle.clear();
        QCOMPARE(statusOf(get(port, "/ulvex/a.doc")), 200);
    }

private:
    // The processor time a process has used so far (user and system), in ms; -1 when unknown.
    static double processorMs(qint64 pid)
    {
        QFile stat(u"/proc/%1/stat"_s.arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() < 13)
            return -1;
        return double(fields[11].toLongLong() + fields[12].toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<tools::DocServer> m_server;
};

QTEST_GUILESS_MAIN(TestDocServer)
#include "tst_docserver.moc"
