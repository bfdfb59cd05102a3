/*
 * Fetches one address with an HTTP/1.1 GET over a connection from openLink() and takes the answer
 * apart itself. Socket events lead to pump(), which moves bytes into m_in and lets parse() advance
 * m_state: head, body or chunks, then AfterBody, where further bytes are an error. Decoded bytes
 * wait in m_body for read(), and a full buffer pauses the socket until read() makes room. A
 * redirect starts over through startRequest(). finish() drops the connection and emits finished()
 * once per transfer. Receivers may call back into this object, so the state is checked again after
 * progress signals.
 */
#include "components/httpdownload.h"

#include "components/netlink.h"

#include <QIODevice>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace components
{

namespace
{
constexpr qsizetype maxHeadBytes = 64 * 1024;
constexpr qsizetype maxLineBytes = 4096;  // a chunk size or trailer line
constexpr qint64 socketReadBytes = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The characters HTTP allows in a header name. A space is not among them, so "Name : x" and folded
// lines that begin with a space are refused.
bool isTokenChar(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Control characters other than a tab have no place in a status line, header or chunk line;
// a lone CR or LF among them is a line break the two ends would read differently.
bool hasControl(QByteArrayView line)
{
    // Without the cast, a byte such as 0xE9 would be negative where char is signed and would count
    // as a control character.
    return std::any_of(line.begin(), line.end(),
                       [](char c) { return (uchar(c) < 0x20 && c != '\t') || uchar(c) == 0x7f; });
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

const QString badHead = u"nieprawidłowy nagłówek odpowiedzi serwera"_s;
const QString badLength = u"nieprawidłowy nagłówek Content-Length w odpowiedzi serwera"_s;
const QString badChunks = u"nieprawidłowy podział odpowiedzi serwera na części (chunked)"_s;
} // namespace

HttpDownload::HttpDownload(QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    // Measures silence, not the whole transfer: restartTimer() sets it back when the connection is
    // ready and when bytes arrive.
    connect(&m_timer, &QTimer::timeout, this,
            [this] { fail(QNetworkReply::OperationCanceledError, u"Operation canceled"_s); });
    m_graceTimer.setSingleShot(true);
    // Runs out when the server does not close after a complete body. That counts as success, hence
    // finish() and not fail().
    connect(&m_graceTimer, &QTimer::timeout, this, &HttpDownload::finish);
}

HttpDownload::~HttpDownload()
{
    dropSocket();
}

// Repeated headers are joined with ", ". An absent header and one with an empty value both give an
// empty result, so parseHead() searches the names itself where the difference matters.
QByteArray HttpDownload::rawHeader(const QByteArray &name) const
{
    QByteArrayList values;
    const QByteArray lower = name.toLower();
    for (const Header &h : m_headers)
        if (h.name == lower)
            values << h.value;
    return values.join(", ");
}

// Clears what spans a whole transfer, redirects included; startRequest() clears what belongs to a
// single response.
void HttpDownload::get(const QUrl &url)
{
    m_url = url;
    m_redirects = 0;
    m_error = QNetworkReply::NoError;
    m_errorString.clear();
    m_body.clear();
    m_bodyPos = 0;
    startRequest();
}

// During a transfer finished() is emitted from within this call. Before the first get() it does
// nothing, and after the end fail() ignores it.
void HttpDownload::abort()
{
    if (m_state != State::Idle)
        fail(QNetworkReply::OperationCanceledError, u"Operation canceled"_s);
}

// Buffered bytes can still be read after the transfer has ended; -1 comes once they are used up,
// while 0 means that more may follow.
qint64 HttpDownload::read(char *data, qint64 maxSize)
{
    const qint64 n = std::min(maxSize, bytesAvailable());
    if (n <= 0)
        return m_state == State::Finished ? -1 : 0;
    std::copy_n(m_body.constData() + m_bodyPos, n, data);
    m_bodyPos += n;
    if (m_bodyPos == m_body.size()) {
        m_body.clear();
        m_bodyPos = 0;
    }
    // Room again: the socket is read on from the event loop.
    if (m_socket && !m_pumpQueued && bytesAvailable() < readBufferBytes) {
        // Queued rather than called, because a reader reacting to readyRead() may itself be
        // running under pump(). The flag keeps a single call pending however many small reads
        // follow.
        m_pumpQueued = true;
        QMetaObject::invokeMethod(this, &HttpDownload::pump, Qt::QueuedConnection);
    }
    return n;
}

QByteArray HttpDownload::readAll()
{
    QByteArray all(bytesAvailable(), Qt::Uninitialized);
    read(all.data(), all.size());
    return all;
}

// Runs the same parser over a response given whole, without a network. m_in and m_closed are set
// after resetResponse(), which would clear them. When parse() can go no further, closeReached()
// judges whether the response may end there.
void HttpDownload::readResponse(const QByteArray &bytes)
{
    m_url = QUrl(u"http://127.0.0.1/"_s);
    m_offline = true;
    m_error = QNetworkReply::NoError;
    m_errorString.clear();
    m_body.clear();
    m_bodyPos = 0;
    dropSocket();
    resetResponse();
    m_state = State::Head;
    m_in = bytes;
    m_closed = true;
    while (m_state != State::Finished && parse()) {
        // no reader here: what has been handed on is dropped
        m_body.clear();
        m_bodyPos = 0;
    }
    if (m_state != State::Finished)
        closeReached();
}

// Leaves m_redirects, the error and m_body alone, since it also runs between the hops of a
// redirect.
void HttpDownload::resetResponse()
{
    m_framing = Framing::None;
    m_in.clear();
    m_status = 0;
    m_reason.clear();
    m_headers.clear();
    m_contentLength = -1;
    m_remaining = 0;
    m_received = 0;
    m_trailerBytes = 0;
    m_closed = false;
}

// Opens the connection for m_url and prepares m_request, which the ready event sends later. Used
// by get() and again by headDone() for a redirect.
void HttpDownload::startRequest()
{
    dropSocket();
    resetResponse();
    m_state = State::Connecting;

    const bool tls = m_url.scheme().compare(u"https"_s, Qt::CaseInsensitive) == 0;
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();

    // the connection, through the system's proxy, says how the request names its target
    LinkRoute route;
    LinkEvents events;
    // (the socket of an earlier request, redirected from, may still tell something)
    const auto current = [this, token = ++m_linkToken] { return token == m_linkToken && m_socket; };
    events.ready = [this, current] {
        if (!current())
            return;
        // Leaving Connecting is what allows pump() to read. The event counts only after openLink()
        // has returned, since current() needs m_socket to be set.
        m_state = State::Head;
        restartTimer();
        m_socket->write(m_request);
    };
    events.readyRead = [this, current] {
        if (!current())
            return;
        restartTimer();
        pump();
    };
    events.closed = [this, current] {
        if (current())
            socketClosed();
    };
    events.failed = [this, current](QNetworkReply::NetworkError code, const QString &text) {
        if (current())
            fail(code, text);
    };
    QString why;
    const Link link = openLink(m_url, readBufferBytes, this, events, &route, &why);
    if (!link.device) {
        // told from the event loop, as any other failure to connect
        QTimer::singleShot(0, this, [this, why, token = m_linkToken] {
            // Another get() in the meantime has raised m_linkToken, and this failure must not hit
            // it. An abort() in the meantime is covered by fail() itself.
            if (token == m_linkToken)
                fail(QNetworkReply::UnknownNetworkError, why);
        });
        return;
    }
    m_socket = link.device;
    m_abortSocket = link.abort;
    // The route may call for the full address in the request line, as an HTTP proxy expects; login
    // data and fragment do not belong there.
    if (route.absoluteTarget)
        target = m_url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment).toEncoded();

    QByteArray authority = m_url.host(QUrl::FullyEncoded).toLatin1();
    // host() gives an IPv6 address without its brackets; they are put back, or its colons could
    // not be told from the one before the port.
    if (authority.contains(':'))
        authority = '[' + authority + ']';
    // The scheme's default port is left out; port 8080 is appended as ":8080".
    if (m_url.port() != -1 && m_url.port() != (tls ? 443 : 80))
        authority += ':' + QByteArray::number(m_url.port());
    // route.proxyLogin is inserted as it is, so it has to be empty or a complete header line
    // ending in CRLF.
    m_request = "GET " + target + " HTTP/1.1\r\nHost: " + authority + "\r\n" + route.proxyLogin;
    if (!m_userAgent.isEmpty())
        m_request += "User-Agent: " + m_userAgent + "\r\n";
    // The bytes as stored on the server; the server closes after the answer, which shows
    // where the answer ends.
    m_request += "Accept-Encoding: identity\r\nConnection: close\r\n\r\n";
    restartTimer();
}

void HttpDownload::restartTimer()
{
    // A limit of 0 or less starts no timer. After the body the grace timer takes over, and late
    // bytes must not start this one again.
    if (m_transferTimeoutMs > 0 && m_state != State::AfterBody && m_state != State::Finished)
        m_timer.start(m_transferTimeoutMs);
}

void HttpDownload::socketClosed()
{
    // The close is just noted, because received bytes may still wait in the socket; pump() calls
    // closeReached() once it is drained.
    m_closed = true;
    pump();
}

// Parses what has arrived, as far as it goes, handing on body bytes until readBufferBytes
// wait for the reader; read() resumes from there.
void HttpDownload::pump()
{
    // Cleared first, so that a read() made by a receiver during this run can queue the next one.
    m_pumpQueued = false;
    while (m_socket && m_state != State::Finished && m_state != State::Connecting) {
        // Leaving here stops reading the socket, so a slow reader does not make m_body grow on.
        // The check for a close is put off as well, until read() resumes.
        if (bytesAvailable() >= readBufferBytes)
            return;
        // Topped up only while below 64 KiB, so m_in stays under 128 KiB.
        if (m_in.size() < socketReadBytes)
            m_in += m_socket->read(socketReadBytes);
        if (!parse())
            break;
    }
    if (m_closed && m_socket && m_state != State::Finished && m_socket->bytesAvailable() == 0)
        closeReached();
}

// One step over m_in; false when it needs more bytes (or the download has ended).
bool HttpDownload::parse()
{
    switch (m_state) {
    case State::Idle:
    case State::Connecting:
    case State::Finished:
        return false;
    case State::Head: {
        const qsizetype end = m_in.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_in.size() > maxHeadBytes)
                malformed(badHead);
            return false;
        }
        // Catches a head that is too long but arrived together with its end, which the check above
        // does not see.
        if (end > maxHeadBytes) {
            malformed(badHead);
            return false;
        }
        const QByteArray head = m_in.left(end);
        // The 4 bytes are the CRLF CRLF; what follows stays in m_in as the start of the body or,
        // after an interim answer, of the next head.
        m_in.remove(0, end + 4);
        return parseHead(head) && headDone();
    }
    case State::Body:
    case State::ChunkData: {
        qint64 n = m_in.size();
        // Takes no more than the body or chunk still lacks. With 10 bytes lacking and 14 in m_in,
        // 10 are handed on and 4 stay for the next state, which expects CRLF after a chunk and
        // nothing after a body.
        if (m_framing != Framing::UntilClose)
            n = std::min(n, m_remaining);
        if (n > 0) {
            const QByteArray piece = m_in.left(n);
            m_in.remove(0, n);
            m_remaining -= n;
            appendBody(piece);
            // A receiver of the signals in appendBody() may have aborted.
            if (m_state == State::Finished)
                return false;
        }
        // A body that runs until the close has no end to detect here; closeReached() finishes it.
        // The result tells pump() whether this step made progress.
        if (m_framing == Framing::UntilClose || m_remaining > 0)
            return n > 0;
        if (m_state == State::ChunkData)
            m_state = State::ChunkEnd;
        else
            bodyComplete();
        return true;
    }
    case State::ChunkEnd:
        if (m_in.size() < 2)
            return false;
        // Data longer than its size line said reaches here instead of the CRLF.
        if (!m_in.startsWith("\r\n")) {
            malformed(badChunks);
            return false;
        }
        m_in.remove(0, 2);
        m_state = State::ChunkSize;
        return true;
    case State::ChunkSize:
    case State::Trailer: {
        const qsizetype end = m_in.indexOf("\r\n");
        if (end < 0 || end > maxLineBytes) {
            if (m_in.size() > maxLineBytes)
                malformed(badChunks);
            return false;
        }
        const QByteArray line = m_in.left(end);
        m_in.remove(0, end + 2);
        if (hasControl(line)) {
            malformed(badChunks);
            return false;
        }
        // Trailer lines are checked for form and total size and then dropped; the empty line ends
        // the response.
        if (m_state == State::Trailer) {
            m_trailerBytes += end + 2;
            const qsizetype colon = line.indexOf(':');
            if (line.isEmpty()) {
                bodyComplete();
                return true;
            }
            if (colon <= 0 || !std::all_of(line.begin(), line.begin() + colon, isTokenChar) ||
                m_trailerBytes > maxHeadBytes) {
                malformed(badChunks);
                return false;
            }
            return true;
        }
        // A size in hexadecimal digits, nothing else, then maybe extensions after ';'.
        const qsizetype semicolon = line.indexOf(';');
        // "1A;x=1" gives the size "1A", 26 bytes. 15 hexadecimal digits are 60 bits, so the value
        // fits a qint64. A sign, a space or a 0x prefix is refused.
        const QByteArray size = semicolon < 0 ? line : line.left(semicolon);
        if (size.isEmpty() || size.size() > 15 || !std::all_of(size.begin(), size.end(), isHexDigit)) {
            malformed(badChunks);
            return false;
        }
        m_remaining = size.toLongLong(nullptr, 16);
        m_state = m_remaining == 0 ? State::Trailer : State::ChunkData;
        return true;
    }
    case State::AfterBody:
        if (m_in.isEmpty())
            return false;
        // Surplus bytes fail even a download whose body was complete, because the announced end
        // and what the server sent disagree.
        malformed(m_framing == Framing::Length
                      ? u"odpowiedź serwera jest dłuższa, niż podaje jej nagłówek Content-Length"_s
                      : u"dane po końcu odpowiedzi serwera"_s);
        return false;
    }
    return false;
}

// The status line and the headers, strictly; false (and failed) when one is not well formed.
bool HttpDownload::parseHead(const QByteArray &head)
{
    m_headers.clear();
    qsizetype pos = 0;
    bool first = true;
    // With <= an empty head still passes through the loop once and is refused as a status line.
    while (pos <= head.size()) {
        qsizetype end = head.indexOf("\r\n", pos);
        if (end < 0)
            end = head.size();
        const QByteArrayView line(head.constData() + pos, end - pos);
        pos = end + 2;
        if (hasControl(line)) {
            malformed(badHead);
            return false;
        }
        if (first) {
            first = false;
            // "HTTP/1.x SSS reason", the reason maybe empty
            const bool ok = line.size() >= 12 && line.startsWith("HTTP/1.") && isDigit(line[7]) &&
                            line[8] == ' ' && isDigit(line[9]) && isDigit(line[10]) && isDigit(line[11]) &&
                            (line.size() == 12 || line[12] == ' ');
            if (!ok) {
                malformed(badHead);
                return false;
            }
            // In "HTTP/1.1 200 OK" the status starts at offset 9 and the reason at 13; "HTTP/1.1
            // 200" ends after 12 characters and has an empty reason.
            m_status = line.sliced(9, 3).toInt();
            m_reason = line.size() > 13 ? QString::fromLatin1(line.sliced(13)) : QString();
            if (m_status < 100) {
                malformed(badHead);
                return false;
            }
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || !std::all_of(line.begin(), line.begin() + colon, isTokenChar)) {
            malformed(badHead);
            return false;
        }
        // Lower-case names let rawHeader() and the comparisons below match whatever spelling the
        // server uses.
        m_headers.append({line.first(colon).toByteArray().toLower(),
                          line.sliced(colon + 1).trimmed().toByteArray()});
    }

    // The framing of the body. Repeated Content-Length headers are refused even when equal.
    const qsizetype lengths = std::count_if(m_headers.begin(), m_headers.end(),
                                            [](const Header &h) { return h.name == "content-length"; });
    const QByteArray length = rawHeader("content-length");
    const QByteArray coding = rawHeader("transfer-encoding");
    m_contentLength = -1;
    if (lengths > 0) {
        // 18 digits fit a qint64, so toLongLong() cannot overflow. The test for empty is needed
        // because all_of() holds for an empty value.
        if (lengths > 1 || length.isEmpty() || length.size() > 18 ||
            !std::all_of(length.begin(), length.end(), isDigit)) {
            malformed(badLength);
            return false;
        }
        // Two statements about where the body ends could contradict each other, so both together
        // are refused. The search by name also finds a Transfer-Encoding with an empty value.
        if (!coding.isEmpty() || std::any_of(m_headers.begin(), m_headers.end(), [](const Header &h) {
                return h.name == "transfer-encoding";
            })) {
            malformed(u"odpowiedź serwera podaje zarazem Content-Length i Transfer-Encoding"_s);
            return false;
        }
        m_contentLength = length.toLongLong();
    }
    if (lengths == 0 && std::any_of(m_headers.begin(), m_headers.end(),
                                    [](const Header &h) { return h.name == "transfer-encoding"; })) {
        // This is the one coding parse() can undo; "gzip, chunked" is refused, as its data would
        // be handed on still compressed.
        if (coding.toLower() != "chunked") {
            malformed(u"nieobsługiwany nagłówek Transfer-Encoding w odpowiedzi serwera"_s);
            return false;
        }
        m_framing = Framing::Chunked;
    } else {
        m_framing = lengths > 0 ? Framing::Length : Framing::UntilClose;
    }
    return true;
}

// After a head: an interim answer waits for the next head, a redirect starts a new request,
// anything else opens its body.
bool HttpDownload::headDone()
{
    if (m_status < 200) {
        // m_state is still Head, so returning true makes pump() look for the next head.
        m_headers.clear();
        m_contentLength = -1;
        return true;
    }
    // A redirect status without a Location is taken as an ordinary answer with its body.
    if (isRedirect(m_status) && !rawHeader("location").isEmpty()) {
        const QUrl target = m_url.resolved(QUrl::fromEncoded(rawHeader("location")));
        const QString from = m_url.scheme().toLower();
        const QString to = target.scheme().toLower();
        // There is no connection to follow with, so the response ends here and keeps its status.
        if (m_offline) {
            finish();
            return false;
        }
        // A redirect that is not followed has no status of its own to show: the error says it.
        m_status = 0;
        m_reason.clear();
        if (!target.isValid() || (to != u"http"_s && to != u"https"_s)) {
            fail(QNetworkReply::ProtocolUnknownError, u"Protocol \"%1\" is unknown"_s.arg(to));
            return false;
        }
        // Going from http to https is accepted; the other way would move an encrypted transfer
        // into the open.
        if (from == u"https"_s && to == u"http"_s) {
            fail(QNetworkReply::InsecureRedirectError, u"Insecure redirect"_s);
            return false;
        }
        // Counted before the comparison, so maxRedirects hops are followed and the next one fails.
        if (++m_redirects > maxRedirects) {
            fail(QNetworkReply::TooManyRedirectsError, u"Too many redirects"_s);
            return false;
        }
        m_url = target;
        const int redirects = m_redirects;
        startRequest();
        m_redirects = redirects;
        // Ends the pump() loop that was reading the old socket. resetResponse() has cleared
        // m_closed, so the check after that loop does not apply the old close to the new
        // connection.
        return false;
    }
    // Announces the total before the first byte. A receiver may abort in answer, hence the check
    // that follows.
    emit downloadProgress(0, m_contentLength);
    if (m_state == State::Finished)
        return false;
    // These answers carry no body, whatever length a 304 states, so bytes that follow are already
    // surplus.
    if (m_status == 204 || m_status == 304 || m_contentLength == 0) {
        bodyComplete();
        return true;
    }
    // For a chunked body this is -1 for the moment; the first size line sets it.
    m_remaining = m_contentLength;
    m_state = m_framing == Framing::Chunked ? State::ChunkSize : State::Body;
    return true;
}

void HttpDownload::appendBody(const QByteArray &piece)
{
    // The part already read is cut off once it makes up half of the buffer: of 100 bytes held, 50
    // read are removed, 40 are left standing. This spares moving the rest after small reads.
    if (m_bodyPos > 0 && m_bodyPos >= m_body.size() / 2) {
        m_body.remove(0, m_bodyPos);
        m_bodyPos = 0;
    }
    m_body += piece;
    m_received += piece.size();
    emit downloadProgress(m_received, m_contentLength);
    if (m_state != State::Finished)
        emit readyRead();
}

// The whole body has arrived: what follows before the server closes is more than the
// framing announced.
void HttpDownload::bodyComplete()
{
    m_state = State::AfterBody;
    m_timer.stop();
    // Waits a moment for the close or for surplus bytes, so finished() can come later than the
    // last body byte. When the close is already known, closeReached() ends the transfer without
    // this wait.
    if (!m_closed)
        m_graceTimer.start(m_closeGraceMs);
}

void HttpDownload::closeReached()
{
    // A close is a proper end after a complete body or where the close itself marks the end.
    // During the head, inside a counted body or between chunks it means a truncated answer and
    // fails.
    if (m_state == State::AfterBody || (m_state == State::Body && m_framing == Framing::UntilClose)) {
        if (m_in.isEmpty()) {
            finish();
            return;
        }
    }
    if (m_state == State::AfterBody) {
        parse(); // the bytes after the body fail it
        return;
    }
    fail(QNetworkReply::RemoteHostClosedError, u"Connection closed"_s);
}

void HttpDownload::fail(QNetworkReply::NetworkError code, const QString &text)
{
    // The first outcome stands; a timeout or close reported after it changes nothing.
    if (m_state == State::Finished)
        return;
    m_error = code;
    m_errorString = text;
    finish();
}

void HttpDownload::finish()
{
    if (m_state == State::Finished)
        return;
    // Set before the connection is dropped and the signal sent, so whatever these lead back to
    // finds the transfer ended. m_body is kept for the reader.
    m_state = State::Finished;
    m_timer.stop();
    m_graceTimer.stop();
    dropSocket();
    emit finished();
}

void HttpDownload::dropSocket()
{
    if (!m_socket)
        return;
    // m_socket and m_linkToken change before abort() is called, so events it raises on the spot no
    // longer pass current(). The exchange empties m_abortSocket first, so the function runs once.
    m_socket = nullptr;
    ++m_linkToken; // whatever the dropped connection still tells is not heard
    if (const std::function<void()> abort = std::exchange(m_abortSocket, nullptr))
        abort();
}

} // namespace components
