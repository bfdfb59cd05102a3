#pragma once

#include "components/filecopy/filecopytexts.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

class QFormLayout;
class QLabel;
class QProgressBar;
class QPushButton;

namespace components
{

// The progress dialog of the file copier: non-modal, kept above its parent window. It shows
// the file, bytes received of total, the transfer rate, the time left and the elapsed time;
// once every job has ended the cancel button reads "Zamknij", and after a stored file
// "Otwórz plik" and "Otwórz folder" become available. A failure is shown with its reason and
// never looks like a completed download. GUI thread only.
class FileCopyDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FileCopyDialog(QWidget *parent = nullptr);

    void setTexts(const FileCopyTexts &texts);
    void setOptions(const FileCopyOptions &options);

    // A run of `count` jobs begins: the dialog is reset and the cancel button armed.
    void beginRun();
    // Job `index` (0-based) of `count` starts, fetching `fileName` from `server`.
    void beginJob(int index, int count, const QString &fileName, const QString &server);
    // Bytes received so far and the announced total (-1: unknown).
    void setProgress(qint64 received, qint64 total);
    // The current job failed for `reason` (a complete Polish sentence).
    void showFailure(const QString &reason);
    // Every job has ended. storedFile: the file stored by the last successful job, or empty
    // when none succeeded (failed or cancelled): the open buttons then stay unavailable.
    void endRun(const QString &storedFile, bool anyFailure);

    bool isRunning() const { return m_running; }
    QString storedFile() const { return m_storedFile; }

    // "1,5 MB", "512 B"; "3 min 5 sek".
    static QString formatSize(qint64 bytes);
    QString formatDuration(qint64 seconds) const;

signals:
    // The user asked to stop the running jobs ("Anuluj" or closing the window).
    void cancelRequested();

protected:
    void reject() override;

private:
    void refresh();
    void updateTitle();
    void cancelOrClose();
    void openFile();
    void openFolder();

    FileCopyTexts m_texts;
    FileCopyOptions m_options;

    QLabel *m_fileCaption;
    QLabel *m_fileValue;
    QLabel *m_progressCaption;
    QLabel *m_progressValue;
    QProgressBar *m_progressBar;
    QLabel *m_rateCaption;
    QLabel *m_rateValue;
    QLabel *m_timeLeftCaption;
    QLabel *m_timeLeftValue;
    QLabel *m_elapsedCaption;
    QLabel *m_elapsedValue;
    QLabel *m_status;
    QFormLayout *m_form;
    QPushButton *m_openFile;
    QPushButton *m_openFolder;
    QPushButton *m_cancel;

    QTimer m_refreshTimer;
    QElapsedTimer m_clock;
    qint64 m_received = 0;
    qint64 m_total = -1;
    bool m_running = false;
    bool m_succeeded = false;
    QString m_storedFile;
};

} // namespace components
