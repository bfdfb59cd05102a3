#include "components/filecopy/filecopier.h"

#include "components/filecopy/filecopydialog.h"
#include "components/httpdownload.h"
#include "platform/filewrite.h"
#include "platform/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace components
{

namespace
{
// The chunk moved to the file at a time; the download holds at most
// HttpDownload::readBufferBytes besides: the memory stays bounded whatever the size.
constexpr qsizetype chunkBytes = 256 * 1024;

QString downloadFailure(const QString &reason)
{
    return u"Błąd pobierania: "_s + reason;
}

QString writeFailure(const QString &path, const QString &reason)
{
    return u"Błąd zapisu pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason);
}

// The folders of `folder` and its parents that do not exist yet, deepest first.
QStringList missingFolders(const QString &folder)
{
    QStringList missing;
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    while (!QFileInfo::exists(path)) {
        missing << path;
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    return missing;
}
} // namespace

FileCopier::FileCopier(QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_dialogParent(dialogParent)
{
    m_jobTimer.setSingleShot(true);
    connect(&m_jobTimer, &QTimer::timeout, this, [this] {
        if (!m_reply)
            return;
        m_timedOut = true;
        m_reply->abort();
    });
}

FileCopier::~FileCopier()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
    // An unfinished QSaveFile is discarded by its destructor: no partial file stays.
    m_file.reset();
    if (m_fileThread) {
        m_fileThread->disconnect(this);
        m_fileThread->wait();
        delete m_fileThread;
    }
    delete m_dialog;
}

bool FileCopier::clearJobs()
{
    if (m_running)
        return false;
    m_jobs.clear();
    return true;
}

bool FileCopier::addJob(const QUrl &url, const QString &targetFolder)
{
    if (m_running)
        return false;
    m_jobs.append({url, targetFolder});
    return true;
}

QString FileCopier::fileNameOf(const QUrl &url)
{
    // The last part of the encoded path, decoded afterwards, so that an encoded slash
    // ("%2F") stays inside the name instead of splitting it...
    const QString encodedPath = url.path(QUrl::FullyEncoded);
    const QString name =
        QUrl::fromPercentEncoding(encodedPath.mid(encodedPath.lastIndexOf(u'/') + 1).toUtf8());
    // ...and is then refused, as is any name that is not a plain file name.
    if (name.isEmpty() || name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QChar(u'\0')))
        return {};
    return name;
}

void FileCopier::setOptions(const FileCopyOptions &options)
{
    m_options = options;
    if (m_dialog)
        m_dialog->setOptions(options);
}

void FileCopier::setTexts(const FileCopyTexts &texts)
{
    m_texts = texts;
    if (m_dialog)
        m_dialog->setTexts(texts);
}

void FileCopier::ensureDialog()
{
    if (m_dialog)
        return;
    m_dialog = new FileCopyDialog(m_dialogParent);
    m_dialog->setTexts(m_texts);
    m_dialog->setOptions(m_options);
    connect(m_dialog, &FileCopyDialog::cancelRequested, this, &FileCopier::cancel);
}

FileCopyDialog *FileCopier::dialog() const
{
    return m_dialog;
}

void FileCopier::showDialog()
{
    ensureDialog();
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

bool FileCopier::start()
{
    if (m_running || m_jobs.isEmpty())
        return false;
    m_running = true;
    m_cancelled = false;
    m_anyFailure = false;
    m_current = -1;
    m_lastStored.clear();
    ensureDialog();
    m_dialog->beginRun();
    showDialog();
    // The first transfer begins from the event loop: start() returns at once, and every
    // outcome, even an immediate failure, reaches the caller after it.
    QMetaObject::invokeMethod(this, &FileCopier::startNextJob, Qt::QueuedConnection);
    return true;
}

void FileCopier::cancel()
{
    // Once the whole file has arrived and is being stored, the job is let finish.
    if (!m_running || m_cancelled || m_fileThread)
        return;
    m_cancelled = true;
    if (m_reply)
        m_reply->abort(); // finishes the reply: replyFinished() ends the job and the run
}

void FileCopier::startNextJob()
{
    if (!m_running)
        return;
    ++m_current;
    if (m_cancelled || m_current >= m_jobs.size()) {
        endRun();
        return;
    }
    const FileCopyJob &job = m_jobs.at(m_current);
    const QString fileName = fileNameOf(job.url);
    m_filePath = fileName.isEmpty() ? QString() : QDir(job.targetFolder).filePath(fileName);
    m_createdFolders.clear();
    m_written = 0;
    m_writeError.clear();
    m_timedOut = false;
    if (m_dialog)
        m_dialog->beginJob(m_current, int(m_jobs.size()), fileName, job.url.host());

    if (fileName.isEmpty()) {
        endJob(Outcome::Failed, downloadFailure(u"adres %1 nie wskazuje pliku"_s.arg(job.url.toString())));
        return;
    }
    const QString scheme = job.url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") {
        endJob(Outcome::Failed, downloadFailure(u"nieobsługiwany adres %1"_s.arg(job.url.toString())));
        return;
    }
    m_createdFolders = missingFolders(job.targetFolder);
    if (!m_rootFolder.isEmpty()) {
        // below the root no symbolic link is followed, neither to a folder nor to the file
        QString error = platform::makeFolderBelow(m_rootFolder, job.targetFolder);
        if (error.isEmpty())
            platform::reachedWithoutLinks(m_rootFolder, m_filePath, &error);
        if (!error.isEmpty()) {
            endJob(Outcome::Failed, u"Błąd zapisu: %1"_s.arg(error));
            return;
        }
    } else if (!QDir().mkpath(job.targetFolder)) {
        endJob(Outcome::Failed, u"Błąd zapisu: nie można utworzyć folderu %1"_s.arg(
                                    QDir::toNativeSeparators(job.targetFolder)));
        return;
    }
    m_file = std::make_unique<QSaveFile>(m_filePath);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString reason = platform::fileErrorReason(*m_file);
        m_file.reset();
        endJob(Outcome::Failed, writeFailure(m_filePath, reason));
        return;
    }

    // Straight from the server, the bytes as stored there, read strictly (httpdownload.h).
    m_reply = new HttpDownload(this);
    m_reply->setUserAgent(m_userAgent.toUtf8());
    m_reply->setTransferTimeout(m_transferTimeoutMs);
    connect(m_reply, &HttpDownload::readyRead, this, &FileCopier::readBody);
    connect(m_reply, &HttpDownload::finished, this, &FileCopier::replyFinished);
    connect(m_reply, &HttpDownload::downloadProgress, this,
            [this, reply = m_reply](qint64 received, qint64 total) {
                // An error page is no progress of the file.
                if (reply->statusCode() != 200)
                    return;
                if (m_dialog)
                    m_dialog->setProgress(received, total);
                emit jobProgress(received, total);
            });
    m_reply->get(job.url);
    if (m_timeoutSeconds > 0)
        m_jobTimer.start(m_timeoutSeconds * 1000);
}

// Moves what has arrived to the file, chunk by chunk. A body that is not the file (an error
// page) is read and dropped.
void FileCopier::readBody()
{
    if (!m_reply || !m_writeError.isEmpty())
        return;
    const bool isFile = m_reply->statusCode() == 200;
    if (m_buffer.size() != chunkBytes)
        m_buffer.resize(chunkBytes);
    while (m_reply->bytesAvailable() > 0) {
        const qint64 n = m_reply->read(m_buffer.data(), m_buffer.size());
        if (n <= 0)
            break;
        if (!isFile || !m_file)
            continue;
        if (!platform::writeToFile(*m_file, m_buffer.constData(), n, &m_writeError)) {
            m_reply->abort();
            return;
        }
        m_written += n;
    }
}

QString FileCopier::failureOf(const HttpDownload *reply) const
{
    if (!m_writeError.isEmpty())
        return writeFailure(m_filePath, m_writeError);
    if (m_timedOut)
        return downloadFailure(
            u"przekroczono limit czasu pobierania (%1 %2)"_s.arg(m_timeoutSeconds).arg(m_texts.seconds));
    const int status = reply->statusCode();
    if (status != 0 && status != 200) {
        const QString phrase = reply->reasonPhrase();
        return downloadFailure(phrase.isEmpty() ? u"serwer odpowiedział %1"_s.arg(status)
                                                : u"serwer odpowiedział %1 (%2)"_s.arg(status).arg(phrase));
    }
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::ConnectionRefusedError:
        return downloadFailure(u"serwer %1 odrzucił połączenie"_s.arg(reply->url().host()));
    case QNetworkReply::HostNotFoundError:
        return downloadFailure(u"nie znaleziono serwera %1"_s.arg(reply->url().host()));
    case QNetworkReply::RemoteHostClosedError:
        return downloadFailure(u"serwer przerwał połączenie przed końcem pliku"_s);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer timeout aborts the reply
        return downloadFailure(u"serwer przestał odpowiadać (przekroczono czas oczekiwania)"_s);
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return downloadFailure(u"błąd serwera pośredniczącego (proxy): %1"_s.arg(reply->errorString()));
    case QNetworkReply::ProtocolFailure: // a response whose framing cannot be trusted
        return downloadFailure(reply->errorString());
    default:
        return downloadFailure(u"błąd sieci: %1"_s.arg(reply->errorString()));
    }
    const qint64 length = reply->contentLength();
    if (length >= 0 && length != m_written)
        return downloadFailure(u"odebrano %1 %2 %3 bajtów, połączenie zostało przerwane"_s.arg(m_written)
                                   .arg(m_texts.of)
                                   .arg(length));
    return {};
}

void FileCopier::replyFinished()
{
    HttpDownload *reply = m_reply;
    if (!reply)
        return;
    m_jobTimer.stop();
    if (!m_cancelled)
        readBody();
    m_reply = nullptr;
    reply->disconnect(this);
    reply->deleteLater();

    if (m_cancelled) {
        closeFile(false, Outcome::Cancelled, {});
        return;
    }
    const QString failure = failureOf(reply);
    if (!failure.isEmpty())
        closeFile(false, Outcome::Failed, failure);
    else
        closeFile(true, Outcome::Succeeded, {});
}

// Commits (keep) or discards the job's file, then ends the job. This runs on a short-lived
// thread of its own: flushing a large file to disk, or freeing the blocks of a discarded one
// or of the copy it replaces, can take longer than the window may wait.
void FileCopier::closeFile(bool keep, Outcome outcome, const QString &message)
{
    if (!m_file) {
        endJob(outcome, message);
        return;
    }
    QSaveFile *file = m_file.release();
    auto error = std::make_shared<QString>();
    QThread *worker = QThread::create([file, keep, error] {
        if (keep && !platform::commitSaveFile(*file, error.get()) && error->isEmpty())
            *error = platform::fileErrorReason(*file);
        // Not committed: the temporary file goes with the object, the target stays as it was.
        delete file;
    });
    file->moveToThread(worker);
    m_fileThread = worker;
    connect(worker, &QThread::finished, this, [this, worker, error, outcome, message] {
        m_fileThread = nullptr;
        worker->deleteLater();
        if (!error->isEmpty())
            endJob(Outcome::Failed, writeFailure(m_filePath, *error));
        else
            endJob(outcome, message);
    });
    worker->start();
}

void FileCopier::endJob(Outcome outcome, const QString &message)
{
    if (outcome == Outcome::Succeeded) {
        m_lastStored = m_filePath;
    } else {
        // No trace of a job that stored nothing; a folder that has something in it by now
        // (put there meanwhile) is not empty and stays, and so do its parents.
        for (const QString &folder : std::as_const(m_createdFolders))
            if (!QDir().rmdir(folder))
                break;
    }
    m_createdFolders.clear();
    if (outcome == Outcome::Failed) {
        m_anyFailure = true;
        if (m_dialog)
            m_dialog->showFailure(message);
    }
    emit jobFinished(m_current, outcome, m_filePath, message);
    // The next job (or the end of the run) follows from the event loop.
    QMetaObject::invokeMethod(this, &FileCopier::startNextJob, Qt::QueuedConnection);
}

void FileCopier::endRun()
{
    m_running = false;
    m_current = -1;
    if (m_dialog)
        m_dialog->endRun(m_cancelled ? QString() : m_lastStored, m_anyFailure);
    emit finished();
}

} // namespace components
