#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace components
{

// One GET over HTTP/1.1 (http or https), read strictly: the body is the file the server
// meant, or the download fails. A response whose framing cannot be trusted is a failure
// (error() ProtocolFailure, errorString() saying why, in Polish for the dialogs):
// - a status line or header that is not well formed, or a head over 64 KiB;
// - a Content-Length that is not one plain decimal number (letters, a sign, a list or
//   repeated headers), or one beside a Transfer-Encoding, or a Transfer-Encoding other
//   than "chunked";
// - a chunk size line that is not a hexadecimal number, chunk data not followed by CRLF
//   (data longer than its size line says), or a chunked body without its last chunk;
// - any byte after the end of the body: the request asks the server to close, and a short
//   wait for that close shows whether more was sent than the framing announced.
// A connection closed before the end of the body is RemoteHostClosedError.
//
// The other errors are those of QNetworkReply, so callers keep their texts: refused, host
// not found, the transfer timeout (OperationCanceledError, as Qt's own), redirect errors.
// Redirects are followed as Qt does by default: up to 10, never from https to http.
// The system's proxy settings apply (an HTTP proxy gets the absolute address; https goes
// through it with CONNECT), with the proxy's user and password when the settings give them. The body is handed on in pieces: at most readBufferBytes are
// held before the socket stops being read. The headers are those of the last response.
// GUI thread only.
class HttpDownload : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 readBufferBytes = 512 * 1024;
    static constexpr int maxRedirects = 10;

    explicit HttpDownload(QObject *parent = nullptr);
    ~HttpDownload() override;

    void setUserAgent(const QByteArray &agent) { m_userAgent = agent; }
    // No bytes for this long (also while connecting) fails the transfer; 0: no limit.
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    // How long the connection may stay open after a complete body before it is taken as
    // done (a server that ignores "Connection: close").
    void setCloseGrace(int ms) { m_closeGraceMs = ms; }

    // Starts the GET; everything else follows from the event loop.
    void get(const QUrl &url);
    // Stops the transfer: error OperationCanceledError, finished() emitted before it returns
    // (unless already finished).
    void abort();

    // Reads a response from these bytes instead of a connection, as if the server had sent
    // them and closed; a redirect ends it unfollowed. For the fuzz target of the reader.
    void readResponse(const QByteArray &bytes);

    bool isFinished() const { return m_state == State::Finished; }
    // The address of the last request (after redirects).
    QUrl url() const { return m_url; }
    // The status code of the last response; 0 before one arrived.
    int statusCode() const { return m_status; }
    QString reasonPhrase() const { return m_reason; }
    // The announced length of the body, -1 when none.
    qint64 contentLength() const { return m_contentLength; }
    // The value of a header of the last response (joined with ", " when repeated).
    QByteArray rawHeader(const QByteArray &name) const;
    QNetworkReply::NetworkError error() const { return m_error; }
    QString errorString() const { return m_errorString; }

    qint64 bytesAvailable() const { return m_body.size() - m_bodyPos; }
    qint64 read(char *data, qint64 maxSize);
    QByteArray readAll();

signals:
    // Body bytes of the last response are available.
    void readyRead();
    void downloadProgress(qint64 received, qint64 total);
    void finished();

private:
    enum class State { Idle, Connecting, Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, AfterBody, Finished };
    enum class Framing { None, Length, Chunked, UntilClose };
    struct Header {
        QByteArray name; // lower case
        QByteArray value;
    };

    void startRequest();
    void resetResponse();
    void pump();
    bool parse();
    void closeReached();
    bool parseHead(const QByteArray &head);
    bool headDone();
    void socketClosed();
    void appendBody(const QByteArray &piece);
    void bodyComplete();
    void fail(QNetworkReply::NetworkError code, const QString &text);
    void malformed(const QString &text) { fail(QNetworkReply::ProtocolFailure, text); }
    void finish();
    void dropSocket();
    void restartTimer();

    QByteArray m_userAgent = "Mozilla/5.0";
    int m_transferTimeoutMs = 0;
    int m_closeGraceMs = 2000;

    QUrl m_url;
    int m_redirects = 0;
    QPointer<QIODevice> m_socket;
    std::function<void()> m_abortSocket;
    quint64 m_linkToken = 0; // which connection is the current one
    QByteArray m_request;
    State m_state = State::Idle;
    Framing m_framing = Framing::None;
    QByteArray m_in; // bytes from the socket not yet parsed
    int m_status = 0;
    QString m_reason;
    QList<Header> m_headers;
    qint64 m_contentLength = -1;
    qint64 m_remaining = 0; // of the body (by length) or of the current chunk
    qint64 m_received = 0;
    qint64 m_trailerBytes = 0;
    QByteArray m_body;
    qsizetype m_bodyPos = 0;
    QNetworkReply::NetworkError m_error = QNetworkReply::NoError;
    QString m_errorString;
    QTimer m_timer;
    QTimer m_graceTimer;
    bool m_pumpQueued = false;
    bool m_closed = false; // the server has closed the connection
    bool m_offline = false; // readResponse(): no connection, no redirect followed
};

} // namespace components
