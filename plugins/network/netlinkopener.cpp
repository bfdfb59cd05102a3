// The connection under a download: Qt's sockets with the system's proxy settings.
#include "components/netlink.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QSslSocket>
#include <QTcpSocket>

using namespace Qt::StringLiterals;

namespace {

QNetworkReply::NetworkError replyError(QAbstractSocket::SocketError code)
{
    using E = QNetworkReply::NetworkError;
    switch (code) {
    case QAbstractSocket::ConnectionRefusedError:
        return E::ConnectionRefusedError;
    case QAbstractSocket::HostNotFoundError:
        return E::HostNotFoundError;
    case QAbstractSocket::SocketTimeoutError:
        return E::TimeoutError;
    case QAbstractSocket::ProxyConnectionRefusedError:
        return E::ProxyConnectionRefusedError;
    case QAbstractSocket::ProxyConnectionClosedError:
        return E::ProxyConnectionClosedError;
    case QAbstractSocket::ProxyNotFoundError:
        return E::ProxyNotFoundError;
    case QAbstractSocket::ProxyConnectionTimeoutError:
        return E::ProxyTimeoutError;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        return E::ProxyAuthenticationRequiredError;
    case QAbstractSocket::SslHandshakeFailedError:
        return E::SslHandshakeFailedError;
    default:
        return E::UnknownNetworkError;
    }
}

components::Link openLink(const QUrl &url, qint64 readBufferBytes, QObject *parent,
                          const components::LinkEvents &events, components::LinkRoute *route)
{
    // the system's proxy settings (the environment's http_proxy and the like) apply
    static const bool systemProxies = [] {
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        return true;
    }();
    Q_UNUSED(systemProxies);

    const bool tls = url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
    QString host = url.host();
    quint16 port = quint16(url.port(tls ? 443 : 80));
    QNetworkProxy proxy = QNetworkProxyFactory::proxyForQuery(QNetworkProxyQuery(url)).value(0);
    const bool httpProxy =
        proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy;
    // The proxy's user and password, as the system's settings give them, go with a plain
    // request (UTF-8, as RFC 7617 allows); for a tunnel or SOCKS the socket logs in with them.
    *route = {};
    if (httpProxy && !tls) {
        // a plain request through an HTTP proxy names the whole address
        host = proxy.hostName();
        port = proxy.port();
        route->absoluteTarget = true;
        if (!proxy.user().isEmpty())
            route->proxyLogin = "Proxy-Authorization: Basic " +
                                (proxy.user() + u':' + proxy.password()).toUtf8().toBase64() + "\r\n";
        proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    } else if (httpProxy) {
        proxy.setType(QNetworkProxy::HttpProxy); // a tunnel (CONNECT) for TLS
    } else if (proxy.type() != QNetworkProxy::Socks5Proxy) {
        proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    }

    QTcpSocket *socket = tls ? new QSslSocket(parent) : new QTcpSocket(parent);
    socket->setProxy(proxy);
    socket->setReadBufferSize(readBufferBytes);
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [socket, failed = events.failed](QAbstractSocket::SocketError code) {
        // the server closing is told by `closed`, which judges the end of the body
        if (code != QAbstractSocket::RemoteHostClosedError && failed)
            failed(replyError(code), socket->errorString());
    });
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, [closed = events.closed] {
        if (closed)
            closed();
    });
    QObject::connect(socket, &QIODevice::readyRead, socket, [readyRead = events.readyRead] {
        if (readyRead)
            readyRead();
    });
    const auto ready = [ready = events.ready] {
        if (ready)
            ready();
    };
    if (tls) {
        auto *ssl = static_cast<QSslSocket *>(socket);
        QObject::connect(ssl, &QSslSocket::encrypted, socket, ready);
        ssl->connectToHostEncrypted(host, port);
    } else {
        QObject::connect(socket, &QAbstractSocket::connected, socket, ready);
        socket->connectToHost(host, port);
    }
    return {socket, [socket] {
                socket->disconnect();
                socket->abort();
                socket->deleteLater();
            }};
}

} // namespace

#ifdef TARVIK_LOADED_MODULE
// what the program looks up in the module
extern "C" Q_DECL_EXPORT const components::LinkOpener tarvik_link_opener = &openLink;
#else
// linked into a program of its own (the tests, the tools): used in place of the module
namespace {
const bool registered = [] {
    components::registerLinkOpener(&openLink);
    return true;
}();
} // namespace
#endif
