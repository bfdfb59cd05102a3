#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QString>
#include <QUrl>

#include <functional>

class QIODevice;
class QObject;

namespace components {

// The connection under a download, made by the network module: the program loads Qt's
// network library (and the Kerberos and proxy libraries it brings) only when it first
// connects somewhere, not at every start.

// Where a request goes: filled in when the connection is opened, from the system's proxy
// settings. A plain request through an HTTP proxy names the whole address and carries the
// proxy's login; otherwise it names the path on the server.
struct LinkRoute
{
    bool absoluteTarget = false;
    QByteArray proxyLogin; // a "Proxy-Authorization: ..." line with its CRLF, or empty
};

// What the connection tells. `failed` is not told of the server closing the connection,
// which `closed` tells.
struct LinkEvents
{
    std::function<void()> ready; // connected (and encrypted, for https): the request may go
    std::function<void()> readyRead;
    std::function<void()> closed;
    std::function<void(QNetworkReply::NetworkError, const QString &)> failed;
};

// An open connection: bytes are read and written through `device`, owned by the parent
// given; `abort` drops it at once, without a word more from it.
struct Link
{
    QIODevice *device = nullptr;
    std::function<void()> abort;
};

// Opens a connection for `url` (TLS for https), reading at most `readBufferBytes` ahead.
using LinkOpener = Link (*)(const QUrl &url, qint64 readBufferBytes, QObject *parent, const LinkEvents &events,
                            LinkRoute *route);

// The module's opener, loaded from beside the executable on the first call (or the one a
// program linked in itself, see registerLinkOpener); a link without a device when there is
// none, `why` saying so.
Link openLink(const QUrl &url, qint64 readBufferBytes, QObject *parent, const LinkEvents &events, LinkRoute *route,
              QString *why);
// For programs that link the opener in (the tests, the tools): used instead of the module.
void registerLinkOpener(LinkOpener opener);

} // namespace components
