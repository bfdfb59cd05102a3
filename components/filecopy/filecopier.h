#pragma once

#include "components/filecopy/filecopytexts.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>

class QSaveFile;
class QThread;
class QWidget;

namespace components
{

class FileCopyDialog;
class HttpDownload;

// One job: the address to fetch and the folder to store it in. The file is stored under the
// last part of the address, decoded.
struct FileCopyJob {
    QUrl url;
    QString targetFolder;
};

// The HTTP file copier: one job list, started without waiting. Each job is fetched with a GET
// straight from the server (no cache, the system's proxy settings), streamed chunk by chunk
// into a QSaveFile below the target folder (missing folders are created), and committed only
// when complete: status 200, no network error and every byte that Content-Length announced.
// A failed or cancelled job leaves no file behind and an earlier copy whole, and takes away
// the folders it created for its file (those that were there before stay). The progress
// dialog shows the transfer and, at the end, the outcome.
//
// While a run is in progress the job list cannot be changed and start() refuses: a caller
// asks isRunning() and brings the running dialog forward with showDialog() instead.
// GUI thread only.
class FileCopier : public QObject
{
    Q_OBJECT
public:
    enum class Outcome { Succeeded, Failed, Cancelled };
    Q_ENUM(Outcome)

    // dialogParent: the window the progress dialog stays above (may be null).
    explicit FileCopier(QWidget *dialogParent = nullptr, QObject *parent = nullptr);
    ~FileCopier() override;

    // Empty the job list / add a job. Both refuse (return false) while a run is in progress.
    bool clearJobs();
    bool addJob(const QUrl &url, const QString &targetFolder);
    const QList<FileCopyJob> &jobs() const { return m_jobs; }

    // Starts the jobs and returns at once; the transfers follow in the event loop. Returns
    // false (and does nothing) while a run is in progress or when the list is empty.
    bool start();
    bool isRunning() const { return m_running; }
    // Stops the run: the current transfer is aborted and its partial file removed; the jobs
    // not yet started are skipped.
    void cancel();
    // Shows the progress dialog and brings it to the front.
    void showDialog();
    // The progress dialog; null before the first start.
    FileCopyDialog *dialog() const;

    // The name a job's file is stored under: the last part of the address, decoded. Empty
    // when the address names no file or the name could leave the target folder.
    static QString fileNameOf(const QUrl &url);

    // The folder (the application folder) that every target folder lies below: folders and
    // files are then made there without following a symbolic link, and a job whose way goes
    // through one fails with a message naming it. Empty (the default): no such check.
    void setRootFolder(const QString &folder) { m_rootFolder = folder; }

    // Settings. The defaults are those of the program.
    QString userAgent() const { return m_userAgent; }
    void setUserAgent(const QString &agent) { m_userAgent = agent; }
    FileCopyOptions options() const { return m_options; }
    void setOptions(const FileCopyOptions &options);
    FileCopyTexts texts() const { return m_texts; }
    void setTexts(const FileCopyTexts &texts);
    // A limit on the whole of one job in seconds; 0: none.
    int timeout() const { return m_timeoutSeconds; }
    void setTimeout(int seconds) { m_timeoutSeconds = seconds; }
    // How long a transfer may go without receiving anything before it fails (milliseconds),
    // so a half-open connection cannot hold a job forever.
    int transferTimeout() const { return m_transferTimeoutMs; }
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }

signals:
    // Job `index` has ended. filePath: where its file is (stored or meant to be stored);
    // message: the failure shown in the dialog, empty on success and cancel.
    void jobFinished(int index, components::FileCopier::Outcome outcome, const QString &filePath,
                     const QString &message);
    // Bytes of the current job received so far, and the announced total (-1: unknown).
    void jobProgress(qint64 received, qint64 total);
    // Every job of the run has ended.
    void finished();

private:
    void ensureDialog();
    void startNextJob();
    void readBody();
    void replyFinished();
    void closeFile(bool keep, Outcome outcome, const QString &message);
    void endJob(Outcome outcome, const QString &message);
    void endRun();
    QString failureOf(const HttpDownload *reply) const;

    QPointer<QWidget> m_dialogParent;
    QPointer<FileCopyDialog> m_dialog;
    QList<FileCopyJob> m_jobs;
    QString m_userAgent = QStringLiteral("WebCopy");
    FileCopyOptions m_options;
    FileCopyTexts m_texts;
    int m_timeoutSeconds = 0;
    int m_transferTimeoutMs = 30000;

    // The run in progress.
    bool m_running = false;
    bool m_cancelled = false;
    bool m_anyFailure = false;
    int m_current = -1;
    QString m_lastStored;
    // The job in progress.
    HttpDownload *m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    QString m_filePath;
    QStringList m_createdFolders; // made for the job's file, deepest first
    QString m_rootFolder;
    QByteArray m_buffer;
    qint64 m_written = 0;
    QString m_writeError;
    bool m_timedOut = false;
    QTimer m_jobTimer;
    QThread *m_fileThread = nullptr; // committing or discarding the job's file
};

} // namespace components
