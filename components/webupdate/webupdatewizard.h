#pragma once

#include "components/webupdate/updatechecker.h"
#include "components/webupdate/wizardtexts.h"

#include <QDialog>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;

namespace webupdate
{

// The update wizard: a fixed-size dialog "Radividovizu" over an UpdateChecker.
//
//   WebUpdateWizard wizard(parent);
//   wizard.setManifestUrl(url);
//   wizard.setApplicationFolder(dir);
//   wizard.exec();
//
// With auto-start the check begins as soon as the window is shown; with auto-run it moves on
// through its pages by itself (welcome -> what's new -> terms of use -> components ->
// downloading -> finish; pages without content are skipped) and waits only where the user
// must decide: the terms of use are accepted by choosing "Akceptujê licencjê". Every failure
// is reported on the wizard's status line, never in a box. "Anuluj", "Wyjście", Escape and
// the window's close button stop whatever runs; nothing unverified is ever kept.
// With "start in the application folder" (on by default) the application folder becomes the
// process's current directory when the window is opened. Opened again, it starts over.
// Nothing is read back from the wizard.
class WebUpdateWizard : public QDialog
{
    Q_OBJECT
public:
    enum class Page { Welcome, WhatsNew, Terms, Components, Download, Finish };
    Q_ENUM(Page)

    explicit WebUpdateWizard(QWidget *parent = nullptr);
    explicit WebUpdateWizard(const QString &runningVersion, QWidget *parent = nullptr);
    ~WebUpdateWizard() override;

    void setManifestUrl(const QString &url);
    void setManifestUrl(const QUrl &url);
    QUrl manifestUrl() const { return m_checker.manifestUrl(); }
    void setApplicationFolder(const QString &folder);
    QString applicationFolder() const { return m_checker.applicationFolder(); }
    void setStartInApplicationFolder(bool on) { m_startInAppFolder = on; }
    void setAutoStart(bool on) { m_autoStart = on; }
    void setAutoRun(bool on) { m_autoRun = on; }
    // Files whose target `accept` refuses are not fetched; while any file is left out, the
    // status line says `refusalText`.
    void setTargetFilter(std::function<bool(const QString &target)> accept, const QString &refusalText);
    void setTexts(const WebUpdateWizardPolish &texts);
    const WebUpdateWizardPolish &texts() const { return m_texts; }

    UpdateChecker *checker() { return &m_checker; }
    Page currentPage() const { return m_page; }
    // The wizard's status line: the outcome message of the last step.
    QString statusText() const;

public slots:
    void startCheck();
    void next();
    void startDownload();
    void reject() override;

signals:
    void pageShown(webupdate::WebUpdateWizard::Page page);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void applyTexts();
    void showPage(Page page);
    void updateButtons();
    void setStatus(const QString &text);
    void onCheckFinished(UpdateChecker::Result result);
    void onDownloadFinished(UpdateChecker::Result result);
    void onProgress(int index, qint64 fileReceived, qint64 fileSize, qint64 totalReceived, qint64 totalSize);
    void viewInNotepad(const QString &text);
    void attachNotepadMenu(QPlainTextEdit *edit, QAction *action);
    Page pageAfter(Page page) const;
    QString refusalNote() const;

    UpdateChecker m_checker;
    WebUpdateWizardPolish m_texts;
    QString m_refusalText;
    bool m_startInAppFolder = true;
    bool m_autoStart = true;
    bool m_autoRun = true;
    bool m_found = false; // the last check found a newer version
    bool m_ended = false; // the run has ended without an update: only "Wyjście" is left
    Page m_page = Page::Welcome;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_welcome = nullptr;
    QLabel *m_currentVersionLabel = nullptr;
    QLabel *m_currentVersionValue = nullptr;
    QLabel *m_newVersionLabel = nullptr;
    QLabel *m_newVersionValue = nullptr;
    QLabel *m_newVersionAvailable = nullptr;
    QLabel *m_whatsNewTitle = nullptr;
    QPlainTextEdit *m_whatsNewText = nullptr;
    QAction *m_whatsNewNotepad = nullptr;
    QLabel *m_termsTitle = nullptr;
    QPlainTextEdit *m_termsText = nullptr;
    QAction *m_termsNotepad = nullptr;
    QRadioButton *m_accept = nullptr;
    QRadioButton *m_decline = nullptr;
    QLabel *m_componentsTitle = nullptr;
    QTreeWidget *m_components = nullptr;
    QLabel *m_downloadTitle = nullptr;
    QLabel *m_currentFile = nullptr;
    QLabel *m_fileProgressLabel = nullptr;
    QProgressBar *m_fileProgress = nullptr;
    QLabel *m_totalProgressLabel = nullptr;
    QProgressBar *m_totalProgress = nullptr;
    QLabel *m_finishTitle = nullptr;
    QLabel *m_finishInfo = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_getUpdateButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_finishButton = nullptr;
    QPushButton *m_exitButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace webupdate
