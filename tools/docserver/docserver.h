#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;
class QTcpServer;

namespace tools
{

// What the server does wrong on purpose, for tests and the demo.
struct DocServerFault {
    int status = 0;            // answer with this status instead of the file (0: serve normally)
    int delayMs = 0;           // wait this long before answering
    bool cutHalf = false;      // announce the full Content-Length, send half the body, close
    int trickleBytes = 0;      // send the body this many bytes at a time...
    int trickleIntervalMs = 0; // ...every this many milliseconds (0 bytes: at full speed)
    QByteArray raw = {};       // send exactly these bytes (status line, headers, body), then close

    bool isNone() const { return status == 0 && delayMs == 0 && !cutHalf && trickleBytes == 0 && raw.isEmpty(); }
};

// A small HTTP/1.1 server over one folder, bound to 127.0.0.1 only. GET only; the request
// path is percent-decoded and must stay inside the root (symbolic links are followed as long
// as their target lies inside it too). Files are streamed in chunks as the socket drains, so
// a large file is never held in memory. Every answer closes the connection, and so does a
// connection on which nothing has moved for the idle timeout (30 s unless set). When the process
// runs out of file descriptors, accepting pauses for a moment instead of spinning, and goes on.
// For the GUI thread (or any one thread with an event loop).
class DocServer : public QObject
{
    Q_OBJECT
public:
    explicit DocServer(const QString &root, QObject *parent = nullptr);
    ~DocServer() override;

    // Listens on 127.0.0.1:port (0: any free port). Returns false when the port is taken.
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;
    QString root() const { return m_root; }

    // The fault for every request, and faults for single decoded paths ("/ulvex/a b.doc"),
    // which take precedence over the general one.
    void setFault(const DocServerFault &fault) { m_fault = fault; }
    void setPathFault(const QString &path, const DocServerFault &fault) { m_pathFaults.insert(path, fault); }
    void clearFaults();
    DocServerFault faultFor(const QString &path) const;

    // A connection that neither sends nor receives for this long is closed.
    void setIdleTimeout(int ms) { m_idleTimeoutMs = ms; }
    int idleTimeout() const { return m_idleTimeoutMs; }

    int requestCount() const { return m_requests; }
    // The request line and headers of the last request read.
    QByteArray lastRequestHead() const { return m_lastRequestHead; }

signals:
    // A request was answered (its headers sent): the decoded path and the status.
    void requestAnswered(const QString &path, int status);
    // The server has sent all it meant to send on one connection.
    void connectionDone();

private:
    void acceptConnections();
    void acceptFailed();
    void acceptOwn();
    friend class DocServerConnection;

    QString m_root;
    QTcpServer *m_server = nullptr;
    QSocketNotifier *m_acceptNotifier = nullptr; // the server's own accepting (Unix)
    QTimer m_acceptRetry;                         // accepting again after a failed accept
    DocServerFault m_fault;
    QHash<QString, DocServerFault> m_pathFaults;
    int m_requests = 0;
    int m_idleTimeoutMs = 30000;
    QByteArray m_lastRequestHead;
};

// Parses "--root DIR --port N [--status CODE] [--delay MS] [--cut] [--trickle BYTES:MS]
// [--fault-path PATH]... [--idle-seconds N] [--max-seconds N]" and runs the server; returns the exit code.
// Faults given apply to every request, or only to the --fault-path paths when any are given.
int runDocServer(const QStringList &arguments);

} // namespace tools
