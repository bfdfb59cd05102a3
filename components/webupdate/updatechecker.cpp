/*
 * Runs an update as a chain of asynchronous downloads, one at a time, with m_stage telling which
 * answer is awaited. check() fetches the manifest and then its signature, verifies the raw bytes
 * before parsing them, and offers the files only when the version is newer. download() then
 * fetches the files in order into the staging folder, hashing them as they arrive, and places them
 * together once all have been verified. Runs close through end(), which returns the object to idle
 * and emits the one result signal of that phase.
 */
#include "components/webupdate/updatechecker.h"

#include "components/httpdownload.h"
#include "components/webupdate/placement.h"
#include "components/webupdate/signature.h"
#include "components/webupdate/updatelog.h"
#include "platform/filewrite.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace webupdate
{

namespace
{
// Ample for both accepted forms, 128 hex digits or 88 base64 characters, while keeping an
// oversized answer out of memory.
constexpr qint64 maxSignatureBytes = 4096;

// Only the path is extended and a query is kept: "/u/list.txt?c=1" becomes "/u/list.txt.sig?c=1".
QUrl signatureUrl(const QUrl &manifestUrl)
{
    QUrl u = manifestUrl;
    u.setPath(u.path() + u".sig"_s);
    return u;
}
} // namespace

// Defined here so that the class declaration needs only the name and not libsodium's header.
struct UpdateChecker::HashState {
    crypto_hash_sha256_state state;
};

UpdateChecker::UpdateChecker(QObject *parent) : UpdateChecker(buildVersion(), parent) {}

// runningVersion must be valid because compareVersions requires it. libsodium is initialised here
// since the incremental hash calls for the files do not do it themselves.
UpdateChecker::UpdateChecker(const QString &runningVersion, QObject *parent)
    : QObject(parent), m_runningVersion(runningVersion), m_publicKey(platform::setting(u"UPDATE_PUBLIC_KEY")),
      m_appFolder(QCoreApplication::applicationDirPath())
{
    Q_ASSERT(isValidVersion(runningVersion));
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
}

// Stops the transfer and closes the part file before its folder is deleted; an open file could
// block the removal on Windows. No result signal is emitted.
UpdateChecker::~UpdateChecker()
{
    dropReply();
    m_part.reset();
    if (!m_staging.isEmpty())
        discardStagingFolder(m_appFolder);
}

void UpdateChecker::setManifestUrl(const QUrl &url)
{
    // The same address serves for the manifest, for its signature and as the base of relative file
    // addresses, so it must not change during a check.
    m_manifestUrl = url;
}

QList<ManifestFile> UpdateChecker::offeredFiles() const
{
    if (!m_newer || !m_manifest)
        return {};
    return m_manifest->files;
}

void UpdateChecker::check()
{
    if (isBusy())
        return;
    // Set before the first possible failure, because end() chooses the signal by it. The early
    // failures below emit checkFinished before check() returns.
    m_downloadPhase = false;
    m_manifest.reset();
    m_newer = false;
    m_placed.clear();
    m_refused.clear();
    // Before anything else: an update that a kill interrupted is finished or rolled back.
    if (const QString recovered = recoverInterruptedUpdate(m_appFolder); !recovered.isEmpty())
        appendUpdateLog(u"Recovery: "_s + recovered);
    appendUpdateLog(u"Checking %1 (running version %2)"_s.arg(m_manifestUrl.toString(), m_runningVersion));
    // Tested before any request: without a usable key no answer from the server could be accepted.
    if (!decodePublicKey(m_publicKey)) {
        end(Result::Failed, u"No valid public key (UPDATE_PUBLIC_KEY): no manifest can be trusted"_s);
        return;
    }
    const QString scheme = m_manifestUrl.scheme().toLower();
    if (!m_manifestUrl.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
        end(Result::NoUpdateOnServer, u"Invalid manifest address"_s);
        return;
    }
    m_stage = Stage::Manifest;
    startGet(m_manifestUrl);
}

bool UpdateChecker::download()
{
    // False means that nothing was started and no signal follows. After true the result comes
    // through downloadFinished, which may already have been emitted when the staging folder could
    // not be prepared.
    if (isBusy() || !m_newer || !m_manifest || m_manifest->files.isEmpty())
        return false;
    m_downloadPhase = true;
    m_placed.clear();
    QString why;
    m_staging = prepareStagingFolder(m_appFolder, &why);
    if (m_staging.isEmpty()) {
        end(Result::Failed, u"Cannot create a staging folder in %1: %2"_s.arg(m_appFolder, why));
        return true;
    }
    m_totalBytes = 0;
    // Within the limits in manifest.h, 1000 files of 16 GiB, the sum is about 1.7e13 and far from
    // overflowing qint64.
    for (const ManifestFile &f : m_manifest->files)
        m_totalBytes += f.size;
    m_doneBytes = 0;
    m_stage = Stage::File;
    startFile(0);
    return true;
}

void UpdateChecker::cancel()
{
    if (!isBusy())
        return;
    end(Result::Cancelled, u"Cancelled by the user"_s);
}

// Clears m_body, so a caller that still needs the previous answer must copy it first. m_reply must
// already be null, or the earlier download would lose its only handle here.
void UpdateChecker::startGet(const QUrl &url)
{
    m_body.clear();
    m_reply = new components::HttpDownload(this);
    m_reply->setTransferTimeout(int(m_timeout.count()));
    connect(m_reply, &components::HttpDownload::readyRead, this, &UpdateChecker::onReadyRead);
    connect(m_reply, &components::HttpDownload::finished, this, &UpdateChecker::onFinished);
    m_reply->get(url);
}

// m_reply is cleared and the signals are cut before abort(), so that a finished signal from the
// abort cannot re-enter onFinished. Deletion is deferred because this can run inside one of the
// download's own signals.
void UpdateChecker::dropReply()
{
    if (!m_reply)
        return;
    components::HttpDownload *r = m_reply;
    m_reply = nullptr;
    r->disconnect(this);
    r->abort();
    r->deleteLater();
}

void UpdateChecker::onReadyRead()
{
    if (!m_reply)
        return;
    const QByteArray chunk = m_reply->readAll();
    // The body of any answer but 200 (a server's error page) is no part of a file, a manifest
    // or a signature: dropped unread, never written nor counted against a size.
    if (chunk.isEmpty() || m_reply->statusCode() != 200)
        return;
    if (m_stage == Stage::File) {
        const ManifestFile &f = m_manifest->files.at(m_fileIndex);
        // Tested before writing, so the part file never grows past the listed size: with 900 of
        // 1000 bytes received a chunk of 100 passes and one of 101 ends the run.
        if (m_fileReceived + chunk.size() > f.size) {
            end(Result::Failed,
                u"%1: more bytes than the manifest's size %2"_s.arg(f.url.toString()).arg(f.size));
            return;
        }
        if (QString reason; !platform::writeToFile(*m_part, chunk.constData(), chunk.size(), &reason)) {
            end(Result::Failed, u"Cannot write %1: %2"_s.arg(m_part->fileName(), reason));
            return;
        }
        // Hashed only after a successful write, so the digest covers exactly the bytes handed to
        // the file.
        crypto_hash_sha256_update(&m_hash->state, reinterpret_cast<const unsigned char *>(chunk.constData()),
                                  static_cast<unsigned long long>(chunk.size()));
        m_fileReceived += chunk.size();
        // Nothing may use the transfer's state after this signal, because a connected slot can
        // call cancel() and reset it.
        emit progress(m_fileIndex, m_fileReceived, f.size, m_doneBytes + m_fileReceived, m_totalBytes);
        return;
    }
    const qint64 limit = m_stage == Stage::Manifest ? maxManifestBytes : maxSignatureBytes;
    if (m_body.size() + chunk.size() > limit) {
        end(Result::Failed, u"%1: larger than %2 bytes"_s.arg(m_reply->url().toString()).arg(limit));
        return;
    }
    m_body += chunk;
}

// Sorts an answer by error and status. Status 0 means none was read, normally no connection; a
// malformed answer or a refused redirect is told apart first. A 404 gives NotFound, even with a
// protocol failure, and a 200 that ended in an error gives Broken.
UpdateChecker::Fetch UpdateChecker::classify(const components::HttpDownload *reply, qint64 received) const
{
    const int status = reply->statusCode();
    // A response that is not well formed, or a redirect not followed, is a broken transfer,
    // also when no status was read.
    switch (reply->error()) {
    case QNetworkReply::ProtocolFailure:
        if (status == 0 || status == 200)
            return Fetch::Broken;
        break;
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::ProtocolUnknownError:
        return Fetch::Broken;
    default:
        break;
    }
    if (status == 0)
        return Fetch::NoConnection;
    if (status != 200)
        return Fetch::NotFound;
    if (reply->error() != QNetworkReply::NoError)
        return Fetch::Broken;
    // A negative length means that the server gave none, and the comparison is skipped. With 5000
    // announced and 4096 received the transfer is Broken.
    if (reply->contentLength() >= 0 && reply->contentLength() != received)
        return Fetch::Broken;
    return Fetch::Ok;
}

void UpdateChecker::onFinished()
{
    if (!m_reply)
        return;
    onReadyRead(); // whatever is still buffered
    // end() may have run inside onReadyRead and dropped the download, and its result has then been
    // reported already.
    if (!m_reply)
        return; // the last chunk broke a limit
    components::HttpDownload *reply = m_reply;
    // Detached before the handlers run, because they may start the next request, which stores its
    // own download in m_reply.
    m_reply = nullptr;
    reply->deleteLater();
    // Must be read before a handler runs, since starting the next request resets the stage's
    // buffers and counters.
    const qint64 received = m_stage == Stage::File ? m_fileReceived : m_body.size();
    const Fetch fetch = classify(reply, received);
    const int status = reply->statusCode();
    if (fetch != Fetch::Ok)
        appendUpdateLog(
            u"%1: HTTP status %2, %3"_s.arg(reply->url().toString()).arg(status).arg(reply->errorString()));
    switch (m_stage) {
    case Stage::Manifest:
        manifestArrived(fetch);
        break;
    case Stage::Signature:
        signatureArrived(fetch, status);
        break;
    case Stage::File:
        fileArrived(fetch, status);
        break;
    case Stage::None:
        break;
    }
}

// A missing manifest is an ordinary outcome, no update on the server, whereas a missing signature
// later counts as a failure.
void UpdateChecker::manifestArrived(Fetch fetch)
{
    switch (fetch) {
    case Fetch::NoConnection:
        end(Result::NoConnection, u"No connection to the server"_s);
        return;
    case Fetch::NotFound:
        end(Result::NoUpdateOnServer, u"No manifest on the server"_s);
        return;
    case Fetch::Broken:
        end(Result::Failed, u"The manifest arrived incomplete"_s);
        return;
    case Fetch::Ok:
        break;
    }
    // Kept aside because startGet clears m_body, which then receives the signature. These exact
    // bytes are what gets verified and parsed.
    m_manifestBytes = m_body;
    m_stage = Stage::Signature;
    startGet(signatureUrl(m_manifestUrl));
}

void UpdateChecker::signatureArrived(Fetch fetch, int httpStatus)
{
    switch (fetch) {
    case Fetch::NoConnection:
        end(Result::NoConnection, u"No connection to the server"_s);
        return;
    case Fetch::NotFound:
        end(Result::Failed,
            u"No signature for the manifest (HTTP status %1): manifest rejected"_s.arg(httpStatus));
        return;
    case Fetch::Broken:
        end(Result::Failed, u"The signature arrived incomplete: manifest rejected"_s);
        return;
    case Fetch::Ok:
        break;
    }
    // Comes before parsing, so the parser and the version test only see bytes signed with the
    // matching key.
    if (!verifyDetached(m_manifestBytes, m_body, m_publicKey)) {
        end(Result::Failed, u"The manifest's signature does not match the public key: manifest rejected"_s);
        return;
    }
    const ManifestParseResult parsed = parseManifest(m_manifestBytes, m_manifestUrl);
    if (!parsed.manifest) {
        end(Result::Failed, u"Malformed manifest, %1"_s.arg(parsed.error));
        return;
    }
    m_manifest = parsed.manifest;
    const QString found =
        u"version %1 of %2 %3"_s.arg(m_manifest->version, m_manifest->date.toString(u"dd/MM/yyyy"_s),
                                     m_manifest->time.toString(u"hh:mm"_s));
    // Equal counts as not newer: "2.1.0" against a running "2.1" ends here. An older manifest is
    // turned away too, even with a valid signature.
    if (compareVersions(m_manifest->version, m_runningVersion) <= 0) {
        end(Result::NoNewerVersion,
            u"Signed manifest verified, %1: not newer than %2"_s.arg(found, m_runningVersion));
        return;
    }
    if (m_manifest->files.isEmpty()) {
        end(Result::NoFilesOnServer, u"Signed manifest verified, %1, lists no file"_s.arg(found));
        return;
    }
    QString leftOut;
    // The filter is optional. Files it declines go to m_refused, and the accepted ones replace the
    // manifest's list, so later indexes, totals and part names count accepted files only.
    if (m_accept) {
        QList<ManifestFile> taken;
        for (const ManifestFile &f : std::as_const(m_manifest->files))
            (m_accept(f.target) ? taken : m_refused) << f;
        m_manifest->files = taken;
        for (const ManifestFile &f : std::as_const(m_refused))
            leftOut += (leftOut.isEmpty() ? u"; left out: "_s : u", "_s) + f.target;
        if (taken.isEmpty()) {
            end(Result::Refused,
                u"Signed manifest verified, %1: this installation takes none of its files%2"_s.arg(found,
                                                                                                   leftOut));
            return;
        }
    }
    // Set before end() emits checkFinished, so that a slot can call download() at once.
    m_newer = true;
    end(Result::NewVersion, u"Signed manifest verified, %1 with %2 file(s)%3"_s.arg(found)
                                .arg(m_manifest->files.size())
                                .arg(leftOut));
}

void UpdateChecker::startFile(int index)
{
    const ManifestFile &f = m_manifest->files.at(index);
    m_fileIndex = index;
    m_fileReceived = 0;
    // The name must be "<index>.part" in the staging folder, as placeUpdateFiles refuses any
    // other. The assignment also replaces the previous file's object.
    m_part = std::make_unique<QFile>(QDir(m_staging).filePath(u"%1.part"_s.arg(index)));
    if (!m_part->open(QIODevice::WriteOnly)) {
        end(Result::Failed, u"Cannot write %1: %2"_s.arg(m_part->fileName(), platform::fileErrorReason(*m_part)));
        return;
    }
    // Each file needs a fresh state, as finalising a hash uses it up.
    m_hash = std::make_unique<HashState>();
    crypto_hash_sha256_init(&m_hash->state);
    appendUpdateLog(u"Downloading %1 from %2"_s.arg(f.name, f.url.toString()));
    emit fileStarted(index);
    emit progress(index, 0, f.size, m_doneBytes, m_totalBytes);
    startGet(f.url);
}

void UpdateChecker::fileArrived(Fetch fetch, int httpStatus)
{
    const ManifestFile &f = m_manifest->files.at(m_fileIndex);
    switch (fetch) {
    case Fetch::NoConnection:
        end(Result::Failed, u"%1: no connection"_s.arg(f.url.toString()));
        return;
    case Fetch::NotFound:
        end(Result::NoFilesOnServer, u"%1: not on the server (HTTP status %2)"_s.arg(f.url.toString()).arg(httpStatus));
        return;
    case Fetch::Broken:
        end(Result::Failed, u"%1: transfer broken off"_s.arg(f.url.toString()));
        return;
    case Fetch::Ok:
        break;
    }
    QByteArray digest(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256_final(&m_hash->state, reinterpret_cast<unsigned char *>(digest.data()));
    // Catches a file that is too short although the transfer looked complete, for instance when no
    // length was announced. Excess bytes were already stopped in onReadyRead.
    if (m_fileReceived != f.size) {
        end(Result::Failed,
            u"%1: %2 bytes instead of %3: rejected"_s.arg(f.url.toString()).arg(m_fileReceived).arg(f.size));
        return;
    }
    if (digest != f.sha256) {
        end(Result::Failed, u"%1: SHA-256 %2 differs from the manifest's %3: rejected"_s.arg(
                                f.url.toString(), QString::fromLatin1(digest.toHex()),
                                QString::fromLatin1(f.sha256.toHex())));
        return;
    }
    // QFile buffers writes, so a full disk may show only now. Flushing explicitly reports the
    // error, which close() does not return.
    if (!m_part->flush()) {
        end(Result::Failed, u"Cannot write %1: %2"_s.arg(m_part->fileName(), platform::fileErrorReason(*m_part)));
        return;
    }
    m_part->close();
    appendUpdateLog(u"%1 verified (%2 bytes, SHA-256 matches)"_s.arg(f.name).arg(f.size));
    m_doneBytes += f.size;
    // Files are fetched one after another. The placement below is reached only after the last has
    // been verified, so a failed download leaves the installed files as they were.
    if (m_fileIndex + 1 < m_manifest->files.size()) {
        startFile(m_fileIndex + 1);
        return;
    }
    QString why;
    QList<PlacementFile> files;
    for (int i = 0; i < m_manifest->files.size(); ++i)
        files << PlacementFile{QDir(m_staging).filePath(u"%1.part"_s.arg(i)), m_manifest->files.at(i).target};
    switch (placeUpdateFiles(m_appFolder, files, &m_placed, &why)) {
    case PlacementOutcome::Placed:
        // With m_staging empty end() does not discard the folder. When the placement is refused it
        // stays set, and end() cleans up.
        m_staging.clear(); // removed by the placement
        break;
    case PlacementOutcome::Refused:
        end(Result::Failed, u"Placing the files failed, nothing changed: %1"_s.arg(why));
        return;
    case PlacementOutcome::Stopped:
        m_staging.clear(); // as after a kill: what is on disk stays for the recovery
        end(Result::Failed, u"Placement stopped"_s);
        return;
    }
    end(Result::Completed, u"Update %1 complete: %2"_s.arg(m_manifest->version, m_placed.join(u", "_s)));
}

// Puts everything back to idle before the signal goes out last, so a connected slot may start the
// next run. The part file is closed before the staging folder is discarded.
void UpdateChecker::end(Result result, const QString &logText)
{
    dropReply();
    const bool downloadPhase = m_downloadPhase;
    m_stage = Stage::None;
    m_part.reset();
    m_hash.reset();
    if (!m_staging.isEmpty()) {
        m_part.reset();
        discardStagingFolder(m_appFolder); // every unverified or unplaced file goes with it
        m_staging.clear();
    }
    appendUpdateLog(logText);
    if (downloadPhase) {
        // Cleared whatever the result, so after a failed or cancelled download too, offeredFiles()
        // is empty and download() returns false until check() finds a newer version again.
        m_newer = false; // a new download needs a new check
        emit downloadFinished(result);
    } else {
        emit checkFinished(result);
    }
}

} // namespace webupdate
