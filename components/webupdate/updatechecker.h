#pragma once

#include "components/webupdate/manifest.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

class QFile;
class QNetworkReply;

namespace webupdate
{

// The version of this build (the project version).
QString buildVersion();

// Checks for an update and fetches it, without any window.
//
// check() reads the manifest and its detached signature "<manifest address>.sig", verifies
// the signature with the public key (setting UPDATE_PUBLIC_KEY unless set here), parses the
// manifest and compares its version with the running one; only a newer version offers files.
// download() fetches every offered file into a staging folder inside the application folder,
// checking size and SHA-256 of each; only when all of them passed are they placed under their
// target names (placement.h: journaled, so a kill at any point leaves every file wholly old or
// wholly new, and the next check or start finishes or rolls back). A failure or a cancel
// leaves nothing behind. check() first recovers what an interrupted run left. Every step is
// logged to WUPDATE.LOG (updatelog.h).
//
// Both operations return at once; the transfer runs on the event loop of the calling (GUI)
// thread. For the GUI thread only.
class UpdateChecker : public QObject
{
    Q_OBJECT
public:
    enum class Result {
        NewVersion,       // check: a newer version with files is offered
        NoNewerVersion,   // check: the manifest's version is not newer than ours
        NoConnection,     // the server could not be reached
        NoUpdateOnServer, // the server answered, but has no manifest at the address
        NoFilesOnServer,  // the newer version lists no file, or a listed file is missing
        Failed,           // a signature, manifest, size or hash check failed, or a transfer broke
        Cancelled,
        Completed, // download: every file verified and in place
        Refused    // check: a newer version, but the target filter refuses every file it lists
    };
    Q_ENUM(Result)

    explicit UpdateChecker(QObject *parent = nullptr);
    explicit UpdateChecker(const QString &runningVersion, QObject *parent = nullptr);
    ~UpdateChecker() override;

    void setManifestUrl(const QUrl &url);
    QUrl manifestUrl() const { return m_manifestUrl; }
    void setPublicKey(const QString &hex) { m_publicKey = hex; }
    // The folder the files are placed in (default: the executable's folder).
    void setApplicationFolder(const QString &folder) { m_appFolder = folder; }
    QString applicationFolder() const { return m_appFolder; }
    // A transfer that makes no progress for this long is broken off (default 30 s).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }
    QString runningVersion() const { return m_runningVersion; }
    // Which files this installation takes: a file whose target the filter refuses is left out
    // of the offer and of the download. Without a filter every file is taken.
    void setTargetFilter(std::function<bool(const QString &target)> accept) { m_accept = std::move(accept); }
    // The files of the last verified newer manifest that the target filter left out.
    QList<ManifestFile> refusedFiles() const { return m_refused; }

    bool isBusy() const { return m_stage != Stage::None; }
    void check();
    // After a check that found a newer version; otherwise it does nothing and returns false.
    bool download();
    // Stops whatever runs; the operation ends with Cancelled. Nothing downloaded is kept.
    void cancel();

    // The manifest of the last check that verified it (also when it was not newer).
    const std::optional<Manifest> &manifest() const { return m_manifest; }
    // The files on offer: empty unless the last check found a newer version.
    QList<ManifestFile> offeredFiles() const;
    // Absolute paths of the files placed by the last completed download.
    QStringList placedFiles() const { return m_placed; }

signals:
    void checkFinished(webupdate::UpdateChecker::Result result);
    void fileStarted(int index);
    void progress(int index, qint64 fileReceived, qint64 fileSize, qint64 totalReceived, qint64 totalSize);
    void downloadFinished(webupdate::UpdateChecker::Result result);

private:
    enum class Stage { None, Manifest, Signature, File };
    enum class Fetch { Ok, NoConnection, NotFound, Broken };
    struct HashState;

    void startGet(const QUrl &url);
    void onReadyRead();
    void onFinished();
    Fetch classify(QNetworkReply *reply, qint64 received) const;
    void manifestArrived(Fetch fetch);
    void signatureArrived(Fetch fetch, int httpStatus);
    void fileArrived(Fetch fetch, int httpStatus);
    void startFile(int index);
    void dropReply();
    void end(Result result, const QString &logText);

    QString m_runningVersion;
    QUrl m_manifestUrl;
    QString m_publicKey;
    QString m_appFolder;
    std::chrono::milliseconds m_timeout{30000};
    std::function<bool(const QString &)> m_accept;
    QList<ManifestFile> m_refused;

    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    Stage m_stage = Stage::None;
    bool m_downloadPhase = false;
    QByteArray m_body;
    QByteArray m_manifestBytes;
    std::optional<Manifest> m_manifest;
    bool m_newer = false;

    QString m_staging; // the staging folder while a download runs
    std::unique_ptr<QFile> m_part;
    std::unique_ptr<HashState> m_hash;
    int m_fileIndex = -1;
    qint64 m_fileReceived = 0;
    qint64 m_doneBytes = 0;
    qint64 m_totalBytes = 0;
    QStringList m_placed;
};

} // namespace webupdate
