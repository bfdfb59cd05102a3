/*
 * Answers HTTP requests from one folder and can spoil the answers on demand. DocServer accepts
 * sockets and wraps each in a DocServerConnection, which collects the request head, looks up the
 * fault for the path and then sends raw bytes, a bare status or the file. The body is fed by the
 * socket's bytesWritten signal or, when trickling, by a timer, so all the work runs in the event
 * loop of one thread. Faults, counters and the last request head live in DocServer and are shared
 * by its connections. runDocServer() builds a fault from the command line and needs an existing
 * application object.
 */
#include "tools/docserver/docserver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace tools
{

namespace
{

// Limit for a request whose closing blank line has not arrived yet; going beyond it is answered
// with 431.
constexpr qint64 maxHeaderBytes = 16 * 1024;
// Largest single read from the file. pump() tests highWater before each read, so the queue can
// pass that mark by less than one chunk: with 1048575 bytes queued, another 262144 may still be
// added.
constexpr qint64 chunkBytes = 256 * 1024;
// Keep about this much queued in the socket; refill as it drains.
constexpr qint64 highWater = 1024 * 1024;
// After a failed accept (no file descriptor left), wait this long before accepting again.
constexpr int acceptRetryMs = 250;

// A code outside the list, such as 418 from --status, still gets a word, so the status line keeps
// its usual three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 410:
        return "Gone";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

// One accepted connection: reads one request, answers it, closes.
class DocServerConnection : public QObject
{
public:
    DocServerConnection(DocServer *server, QTcpSocket *socket)
        : QObject(server), m_server(server), m_socket(socket)
    {
        // The server owns the connection and the connection owns the socket, so destroying the
        // server also ends the connections still open.
        m_socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &DocServerConnection::readRequest);
        connect(m_socket, &QTcpSocket::bytesWritten, this, &DocServerConnection::pump);
        connect(m_socket, &QTcpSocket::disconnected, this, &DocServerConnection::finish);
        connect(&m_trickleTimer, &QTimer::timeout, this, &DocServerConnection::trickle);
        // Whatever moves on the connection keeps it; silence for the idle timeout ends it.
        m_idleTimer.setSingleShot(true);
        // abort() can already reach finish() through the disconnected signal; the second call is
        // harmless because of m_done.
        connect(&m_idleTimer, &QTimer::timeout, this, [this] {
            m_socket->abort();
            finish();
        });
        connect(m_socket, &QTcpSocket::readyRead, &m_idleTimer, qOverload<>(&QTimer::start));
        connect(m_socket, &QTcpSocket::bytesWritten, &m_idleTimer, qOverload<>(&QTimer::start));
        // Sets the interval that the argument-less start() calls connected above reuse when they
        // restart the timer.
        m_idleTimer.start(server->idleTimeout());
        // Bytes may have arrived before readyRead was connected, and no new signal would announce
        // them.
        readRequest();
    }

private:
    // Called for each arriving piece; the pieces are joined in m_request until the blank line ends
    // the head. Once an answer is under way, later input is ignored, since a connection serves one
    // request.
    void readRequest()
    {
        if (m_answered)
            return;
        m_request += m_socket->readAll();
        const qsizetype end = m_request.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_request.size() > maxHeaderBytes)
                answerStatus(431);
            return;
        }
        m_answered = true;
        m_server->m_lastRequestHead = m_request.left(end);
        const QList<QByteArray> requestLine = m_request.left(m_request.indexOf("\r\n")).split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            answerStatus(400);
            return;
        }
        QByteArray target = requestLine[1];
        if (target.startsWith("http://")) {
            const qsizetype slash = target.indexOf('/', 7);
            target = slash < 0 ? QByteArray("/") : target.mid(slash);
        }
        // The query is cut before decoding, so a "%3F" that belongs to a file name survives as a
        // question mark.
        const qsizetype cut = target.indexOf('?');
        if (cut >= 0)
            target.truncate(cut);
        m_path = QString::fromUtf8(QByteArray::fromPercentEncoding(target));
        ++m_server->m_requests;
        if (requestLine[0] != "GET") {
            answerStatus(405);
            return;
        }
        // The connection works on its own copy, so changing the server's faults later does not
        // affect a request already read. The idle timer keeps running during a delay: with the
        // default 30000 ms, a delay of 40000 ms ends in a closed connection without an answer.
        m_fault = m_server->faultFor(m_path);
        if (m_fault.delayMs > 0)
            QTimer::singleShot(m_fault.delayMs, this, &DocServerConnection::answer);
        else
            answer();
    }

    void answer()
    {
        // The client may have left during the delay.
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            finish();
            return;
        }
        // Raw bytes win over a status, and a status wins over the file.
        if (!m_fault.raw.isEmpty()) {
            m_answered = true;
            m_socket->write(m_fault.raw);
            // In "HTTP/1.1 404 Not Found" the three characters from index 9 are "404". Raw bytes
            // without a number there are reported as status 0.
            emit m_server->requestAnswered(m_path, m_fault.raw.mid(9, 3).toInt());
            m_socket->disconnectFromHost();
            return;
        }
        if (m_fault.status != 0) {
            answerStatus(m_fault.status);
            return;
        }
        const int status = openFile();
        if (status != 200) {
            answerStatus(status);
            return;
        }
        const qint64 size = m_file.size();
        // The header still announces the full size: for a file of 1001 bytes, 500 are sent and the
        // client can tell that the body is short.
        m_remaining = m_fault.cutHalf ? size / 2 : size;
        writeHeaders(200, size, "application/octet-stream");
        if (m_fault.trickleBytes > 0)
            m_trickleTimer.start(qMax(1, m_fault.trickleIntervalMs));
        else
            pump();
    }

    // The status of serving m_path: 200 with m_file open, or why not.
    int openFile()
    {
        if (m_path.contains(QChar(u'\0')) || !m_path.startsWith(u'/'))
            return 400;
        // Empty parts are dropped, so "/a//b/" names the same file as "/a/b". The path is already
        // decoded here, so dots written as "%2e%2e" are caught by the loop below as well.
        const QStringList parts = m_path.split(u'/', Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            if (part == u"." || part == u"..")
                return 403;
        }
        const QString rootCanonical = QFileInfo(m_server->m_root).canonicalFilePath();
        const QFileInfo info(m_server->m_root + u'/' + parts.join(u'/'));
        if (rootCanonical.isEmpty() || !info.exists())
            return 404;
        // Symbolic links are followed only where they lead to a place inside the root.
        const QString canonical = info.canonicalFilePath();
        // The added slash keeps a sibling out: with the root /srv/docs, the path /srv/docs-old/x
        // does not match. The root folder itself does not match either and gives 403, while a
        // folder inside it gives 404 below.
        if (!canonical.startsWith(rootCanonical + u'/'))
            return 403;
        if (!info.isFile())
            return 404;
        m_file.setFileName(canonical);
        if (!m_file.open(QIODevice::ReadOnly))
            return 403;
        return 200;
    }

    void writeHeaders(int status, qint64 length, const QByteArray &type)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
        head += "Server: docserver\r\n";
        head += "Content-Type: " + type + "\r\n";
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
        if (status == 405)
            head += "Allow: GET\r\n";
        head += "Connection: close\r\n\r\n";
        m_socket->write(head);
        emit m_server->requestAnswered(m_path, status);
    }

    // Sets m_answered itself because the 431 answer is given before readRequest() has done so.
    void answerStatus(int status)
    {
        m_answered = true;
        const QByteArray body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
        writeHeaders(status, body.size(), "text/plain; charset=utf-8");
        m_socket->write(body);
        m_socket->disconnectFromHost();
    }

    // Refills the socket from the file while it holds less than highWater bytes.
    void pump()
    {
        // bytesWritten also fires for headers and status texts, when no file is open, and during a
        // trickle, where only the timer may send.
        if (!m_file.isOpen() || m_fault.trickleBytes > 0)
            return;
        while (m_remaining > 0 && m_socket->bytesToWrite() < highWater) {
            if (!sendFromFile(qMin(chunkBytes, m_remaining)))
                return;
        }
        if (m_remaining == 0)
            endBody();
    }

    // With 2500 bytes left and 1000 per tick, the ticks send 1000, 1000 and 500; the third one
    // also ends the body. An empty file ends at the first tick.
    void trickle()
    {
        if (m_remaining > 0 && !sendFromFile(qMin<qint64>(m_fault.trickleBytes, m_remaining)))
            return;
        if (m_remaining == 0) {
            m_trickleTimer.stop();
            endBody();
        }
    }

    // Sends up to n bytes and counts only what was really read. After false the connection is
    // finished, so callers must return without sending more.
    bool sendFromFile(qint64 n)
    {
        m_chunk.resize(n);
        const qint64 got = m_file.read(m_chunk.data(), n);
        if (got <= 0) {
            // The file shrank or failed under us: the client sees a short body.
            m_socket->abort();
            finish();
            return false;
        }
        m_socket->write(m_chunk.constData(), got);
        m_remaining -= got;
        return true;
    }

    void endBody()
    {
        m_file.close();
        // Closes only after the queued bytes are written; the disconnected signal then leads to
        // finish().
        m_socket->disconnectFromHost();
    }

    // Reached from a disconnect, the idle timeout, a failed read or a client that left early,
    // sometimes twice in a row. m_done makes connectionDone go out once per connection.
    // deleteLater() is needed because the call may come from a signal of the socket or timer that
    // this object owns.
    void finish()
    {
        if (m_done)
            return;
        m_done = true;
        m_trickleTimer.stop();
        m_idleTimer.stop();
        m_file.close();
        emit m_server->connectionDone();
        deleteLater();
    }

    DocServer *m_server;
    QTcpSocket *m_socket;
    QByteArray m_request;
    QString m_path;
    DocServerFault m_fault;
    QFile m_file;
    QByteArray m_chunk;
    // Body bytes still to be read from the file; bytes already queued in the socket are not
    // included.
    qint64 m_remaining = 0;
    QTimer m_trickleTimer;
    QTimer m_idleTimer;
    bool m_answered = false;
    bool m_done = false;
};

DocServer::DocServer(const QString &root, QObject *parent)
    : QObject(parent), m_root(QDir(root).absolutePath()), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &DocServer::acceptConnections);
    connect(m_server, &QTcpServer::acceptError, this, &DocServer::acceptFailed);
    m_acceptRetry.setSingleShot(true);
    m_acceptRetry.setInterval(acceptRetryMs);
    // Where the server accepts by itself, the retry switches its notifier back on; otherwise it
    // resumes the toolkit's own accepting.
    connect(&m_acceptRetry, &QTimer::timeout, this, [this] {
        if (m_acceptNotifier)
            m_acceptNotifier->setEnabled(true);
        else if (m_server->isListening())
            m_server->resumeAccepting();
    });
}

DocServer::~DocServer() = default;

bool DocServer::listen(quint16 port)
{
    if (!m_server->listen(QHostAddress::LocalHost, port))
        return false;
#ifdef Q_OS_UNIX
    // The toolkit takes a failed accept for lack of descriptors (EMFILE) as passing and tries
    // again at once, round after round, at full speed. The server accepts on its own instead:
    // the toolkit's notifier stays off, and a failed accept pauses accepting for a while.
    m_server->pauseAccepting();
    m_acceptNotifier = new QSocketNotifier(m_server->socketDescriptor(), QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, &DocServer::acceptOwn);
    m_acceptNotifier->setEnabled(true);
#endif
    return true;
}

void DocServer::close()
{
    // The notifier watches the listening descriptor, so it goes before that descriptor is closed.
    // Connections already accepted carry on.
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    m_acceptRetry.stop();
    m_server->close();
}

#ifdef Q_OS_UNIX
// Takes every waiting connection in one go and leaves when accept4 reports that none is left. An
// interrupted call or a connection aborted by its client concerns that one attempt only, so the
// loop goes on.
void DocServer::acceptOwn()
{
    for (;;) {
        const int fd = ::accept4(int(m_server->socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                // no descriptor (or memory) left: the connection waits in the kernel meanwhile
                m_acceptNotifier->setEnabled(false);
                m_acceptRetry.start();
            }
            return;
        }
        auto *socket = new QTcpSocket;
        // On success the socket owns the descriptor; on failure it has to be closed here.
        if (!socket->setSocketDescriptor(fd)) {
            ::close(fd);
            delete socket;
            continue;
        }
        new DocServerConnection(this, socket);
    }
}
#endif

quint16 DocServer::port() const
{
    return m_server->serverPort();
}

QString DocServer::baseUrl() const
{
    return u"http://127.0.0.1:%1/"_s.arg(port());
}

void DocServer::clearFaults()
{
    m_fault = {};
    m_pathFaults.clear();
}

DocServerFault DocServer::faultFor(const QString &path) const
{
    // A path's own fault replaces the general one as a whole, without merging fields, so an empty
    // fault set for a path exempts it. The path must match exactly.
    return m_pathFaults.value(path, m_fault);
}

void DocServer::acceptConnections()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new DocServerConnection(this, socket);
}

// The pending connection stays queued in the kernel; accepting pauses (the toolkit would
// otherwise either retry at once, round after round, or stop for good) and resumes shortly.
void DocServer::acceptFailed()
{
    m_server->pauseAccepting();
    m_acceptRetry.start();
}

int runDocServer(const QStringList &arguments)
{
    QTextStream err(stderr);
    const auto usage = [&err] {
        err << "usage: docserver --root DIR [--port N] [--status CODE] [--delay MS] [--cut]\n"
               "                 [--trickle BYTES:MS] [--fault-path PATH]... [--idle-seconds N]\n"
               "                 [--max-seconds N]\n"
               "Serves DIR over HTTP on 127.0.0.1 (port 0: pick a free one); prints the address.\n";
        return 2;
    };
    QString root;
    int port = 8765;
    int maxSeconds = 0;
    int idleSeconds = 30;
    DocServerFault fault;
    QStringList faultPaths;
    // Each option with a value moves i past it. An option whose value is missing at the end of the
    // line falls through to the last branch and prints the usage.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        if (a == u"--root" && hasValue) {
            root = arguments[++i];
        } else if (a == u"--port" && hasValue) {
            port = arguments[++i].toInt(&ok);
            ok = ok && port >= 0 && port <= 65535;
        } else if (a == u"--status" && hasValue) {
            fault.status = arguments[++i].toInt(&ok);
            ok = ok && fault.status >= 100 && fault.status <= 999;
        } else if (a == u"--delay" && hasValue) {
            fault.delayMs = arguments[++i].toInt(&ok);
        } else if (a == u"--cut") {
            fault.cutHalf = true;
        } else if (a == u"--trickle" && hasValue) {
            // "512:100" means 512 bytes every 100 ms. A missing second part reads as an empty
            // string, which fails the conversion.
            const QStringList parts = arguments[++i].split(u':');
            bool ok2 = false;
            fault.trickleBytes = parts.value(0).toInt(&ok);
            fault.trickleIntervalMs = parts.value(1).toInt(&ok2);
            ok = ok && ok2 && parts.size() == 2 && fault.trickleBytes > 0;
        } else if (a == u"--fault-path" && hasValue) {
            faultPaths << arguments[++i];
        } else if (a == u"--idle-seconds" && hasValue) {
            idleSeconds = arguments[++i].toInt(&ok);
            ok = ok && idleSeconds > 0;
        } else if (a == u"--max-seconds" && hasValue) {
            maxSeconds = arguments[++i].toInt(&ok);
        } else {
            ok = false;
        }
        if (!ok)
            return usage();
    }
    if (root.isEmpty() || !QFileInfo(root).isDir()) {
        err << "docserver: no such folder: " << root << '\n';
        return usage();
    }

    DocServer server(root);
    server.setIdleTimeout(idleSeconds * 1000);
    if (faultPaths.isEmpty()) {
        server.setFault(fault);
    } else {
        for (const QString &p : faultPaths)
            server.setPathFault(p, fault);
    }
    if (!server.listen(quint16(port))) {
        err << "docserver: cannot listen on 127.0.0.1:" << port << '\n';
        return 1;
    }
    QTextStream out(stdout);
    // Qt::endl flushes, so a program reading the output through a pipe gets the address before the
    // event loop starts.
    out << server.baseUrl() << Qt::endl;
    if (maxSeconds > 0)
        QTimer::singleShot(maxSeconds * 1000, qApp, &QCoreApplication::quit);
    return QCoreApplication::exec();
}

} // namespace tools
