#pragma once
// Shared by the update tests: a tiny HTTP server on loopback and a signed release.

#include <QCryptographicHash>
#include <QDir>
#include <QHash>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <sodium.h>

namespace webupdatetest
{

using namespace Qt::StringLiterals;

// Serves fixed bodies by path on 127.0.0.1; unknown paths get 404. A route can stall (the
// headers and half the body, then nothing), be cut off (half the body, then the connection
// closes although Content-Length announced the whole), be left open after the whole answer,
// or be sent raw (the body is the whole answer, status line and headers included).
class HttpServer : public QObject
{
public:
    enum class Mode { Whole, Stall, CutOff, Raw, KeepOpen };
    struct Route {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
    };

    HttpServer()
    {
        if (!m_server.listen(QHostAddress::LocalHost, 0))
            qFatal("cannot listen on loopback");
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        });
    }

    QUrl url(const QString &path) const
    {
        return QUrl(u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(path));
    }
    void put(const QString &path, const QByteArray &body, int status = 200, Mode mode = Mode::Whole)
    {
        routes.insert(path, Route{status, body, mode});
    }

    QHash<QString, Route> routes;
    QStringList requests;

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &buffer = m_buffers[s];
        buffer += s->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> first = buffer.left(buffer.indexOf("\r\n")).split(' ');
        buffer.clear();
        const QString path = first.size() >= 2 ? QString::fromLatin1(first.at(1)) : QString();
        requests << path;
        const Route route = routes.value(path, Route{404, "not found", Mode::Whole});
        const QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) +
                                (route.status == 200 ? " OK" : " Error") +
                                "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
        if (route.mode == Mode::Whole || route.mode == Mode::Raw) {
            s->write(route.mode == Mode::Raw ? route.body : head + route.body);
            s->disconnectFromHost();
            return;
        }
        if (route.mode == Mode::KeepOpen) {
            s->write(head + route.body);
            return;
        }
        s->write(head + route.body.left(route.body.size() / 2));
        s->flush();
        if (route.mode == Mode::CutOff)
            s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

// A loopback port nobody listens on.
inline quint16 unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// A release key pair made with libsodium directly, so that the tests do not sign with the
// code they check.
struct ReleaseKey {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];

    ReleaseKey()
    {
        if (sodium_init() < 0)
            qFatal("libsodium");
        crypto_sign_keypair(pk, sk);
    }
    QString publicKeyHex() const
    {
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(pk), sizeof pk).toHex());
    }
    QByteArray signature(const QByteArray &message) const
    {
        QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
        crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                             reinterpret_cast<const unsigned char *>(message.constData()),
                             static_cast<unsigned long long>(message.size()), sk);
        return sig;
    }
    QByteArray sigFile(const QByteArray &message) const { return signature(message).toHex() + '\n'; }
};

struct FileSpec {
    QString name;
    QString url;        // as written in the manifest
    QByteArray content; // what the manifest's size and sha256 describe
    QString target;
};

inline QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A manifest text; whatsNew and terms may hold several lines.
inline QByteArray manifestText(const QString &version, const QList<FileSpec> &files,
                               const QString &whatsNew = {}, const QString &terms = {})
{
    QString t = u"TARVIK-UPDATE 1\nversion=%1\ndate=15/03/2025\ntime=14:30\n"_s.arg(version);
    if (!whatsNew.isEmpty())
        for (const QString &l : whatsNew.split(u'\n'))
            t += u"whatsnew="_s + l + u'\n';
    if (!terms.isEmpty())
        for (const QString &l : terms.split(u'\n'))
            t += u"terms="_s + l + u'\n';
    for (const FileSpec &f : files) {
        t += u"\n[file]\nname=%1\nurl=%2\nsize=%3\nsha256=%4\ntarget=%5\n"_s.arg(f.name, f.url)
                 .arg(f.content.size())
                 .arg(QString::fromLatin1(sha256Hex(f.content)), f.target);
    }
    return t.toUtf8();
}

// Puts a manifest and its signature on the server.
inline void publish(HttpServer &server, const QString &path, const QByteArray &manifest,
                    const ReleaseKey &key)
{
    server.put(path, manifest);
    server.put(path + u".sig"_s, key.sigFile(manifest));
}

// Files and folders below dir, relative, sorted (to see what an update left behind).
inline QStringList listTree(const QString &dir)
{
    QStringList out;
    const QDir root(dir);
    const auto infos = root.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &i : infos) {
        out << i.fileName();
        if (i.isDir() && !i.isSymLink())
            for (const QString &sub : listTree(i.filePath()))
                out << i.fileName() + u'/' + sub;
    }
    return out;
}

// Points the user's Documents folder (and the temporary folder) at test folders for the
// lifetime of the object, so the update log lands where the test can read it.
class LogFolders
{
public:
    LogFolders(const QString &home, const QString &temp)
        : m_home(qgetenv("HOME")), m_tmp(qgetenv("TMPDIR")), m_xdg(qgetenv("XDG_CONFIG_HOME")),
          m_hadTmp(qEnvironmentVariableIsSet("TMPDIR")),
          m_hadXdg(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("HOME", home.toLocal8Bit());
        qputenv("TMPDIR", temp.toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME"); // no user-dirs.dirs: Documents is $HOME/Documents
    }
    ~LogFolders()
    {
        qputenv("HOME", m_home);
        m_hadTmp ? qputenv("TMPDIR", m_tmp) : qunsetenv("TMPDIR");
        m_hadXdg ? qputenv("XDG_CONFIG_HOME", m_xdg) : qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_home, m_tmp, m_xdg;
    bool m_hadTmp, m_hadXdg;
};

} // namespace webupdatetest
