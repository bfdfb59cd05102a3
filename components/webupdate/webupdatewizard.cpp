/*
 * Presents an update check and the download that follows as a dialog of stacked pages, leaving
 * transfers and file placement to the UpdateChecker it owns. startCheck() begins a run,
 * onCheckFinished() fills the pages from the manifest, next() walks through them, and
 * startDownload() leads to onDownloadFinished(). The state is held in m_page, m_found (a newer
 * version is ready to fetch) and m_ended (the run is over). updateButtons() derives the buttons
 * from these and from the checker's isBusy(), so it has to run after a change to them. Auto-run
 * steps are queued with zero timers and test the state again when they fire.
 */
#include "components/webupdate/webupdatewizard.h"

#include "components/webupdate/updatelog.h"
#include "platform/shell.h"

#include <QAction>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTemporaryFile>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace webupdate
{

namespace
{

// Both progress bars count to this fixed range, because QProgressBar takes int values while file
// sizes are qint64.
constexpr int progressSteps = 1000;

// Scales a byte count to the bar's range: 512 of 2048 bytes gives 512 * 1000 / 2048 = 250.
// Multiplying first keeps the fraction that integer division would drop. A whole of zero counts as
// complete, which also avoids dividing by zero, and a part larger than the whole stops at 1000.
int permille(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return progressSteps;
    return int(std::clamp<qint64>(part * progressSteps / whole, 0, progressSteps));
}

QLabel *titleLabel(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    return l;
}

QPlainTextEdit *textView(const QString &name, QWidget *parent)
{
    auto *t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setReadOnly(true);
    // With this policy the view emits customContextMenuRequested instead of opening its standard
    // menu; attachNotepadMenu() answers that signal.
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    return t;
}

QPushButton *button(const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

WebUpdateWizard::WebUpdateWizard(QWidget *parent) : WebUpdateWizard(buildVersion(), parent) {}

WebUpdateWizard::WebUpdateWizard(const QString &runningVersion, QWidget *parent)
    : QDialog(parent), m_checker(runningVersion)
{
    setObjectName(u"WebUpdateWizard1"_s);
    m_checker.setObjectName(u"WebUpdate1"_s);
    // The font has to be set before buildUi(), because titleLabel() reads the size its label
    // inherits from the dialog and adds 2: 9 points here gives titles of 11.
    QFont f(u"Verdana"_s, 9);
    f.setBold(true);
    setFont(f);
    buildUi();
    applyTexts();
    setFixedSize(560, 420);

    connect(&m_checker, &UpdateChecker::checkFinished, this, &WebUpdateWizard::onCheckFinished);
    connect(&m_checker, &UpdateChecker::downloadFinished, this, &WebUpdateWizard::onDownloadFinished);
    connect(&m_checker, &UpdateChecker::progress, this, &WebUpdateWizard::onProgress);
    // The signal carries only a position in the list of offered files, so the name is looked up
    // here. A position outside the list leaves the label as it was.
    connect(&m_checker, &UpdateChecker::fileStarted, this, [this](int index) {
        const auto files = m_checker.offeredFiles();
        if (index >= 0 && index < files.size())
            m_currentFile->setText(files.at(index).name);
    });
    // Needs the finished widgets, since it ends in updateButtons(). It also emits pageShown, but
    // no caller can be connected yet.
    showPage(Page::Welcome);
}

WebUpdateWizard::~WebUpdateWizard() = default;

// The order in which pages are added to m_pages matters: showPage() uses the numeric value of Page
// as the stack index. A page inserted or moved here needs the same change in the enum, or the
// wizard shows one page while m_page names another.
void WebUpdateWizard::buildUi()
{
    m_pages = new QStackedWidget(this);

    // Welcome and check
    auto *welcome = new QWidget(m_pages);
    welcome->setObjectName(u"WelcomePage"_s);
    m_welcome = titleLabel(u"WelcomeLabel"_s, welcome);
    m_welcome->setWordWrap(true);
    m_currentVersionLabel = new QLabel(welcome);
    m_currentVersionValue = new QLabel(m_checker.runningVersion(), welcome);
    m_currentVersionValue->setObjectName(u"CurrentVersionValue"_s);
    m_newVersionLabel = new QLabel(welcome);
    m_newVersionValue = new QLabel(welcome);
    m_newVersionValue->setObjectName(u"NewVersionValue"_s);
    m_newVersionAvailable = new QLabel(welcome);
    m_newVersionAvailable->setObjectName(u"NewVersionAvailableLabel"_s);
    m_newVersionAvailable->hide();
    auto *versions = new QFormLayout;
    versions->addRow(m_currentVersionLabel, m_currentVersionValue);
    versions->addRow(m_newVersionLabel, m_newVersionValue);
    auto *wl = new QVBoxLayout(welcome);
    wl->addWidget(m_welcome);
    wl->addSpacing(12);
    wl->addLayout(versions);
    wl->addWidget(m_newVersionAvailable);
    wl->addStretch();
    m_pages->addWidget(welcome);

    // What's new
    auto *whatsNew = new QWidget(m_pages);
    whatsNew->setObjectName(u"WhatsNewPage"_s);
    m_whatsNewTitle = titleLabel(u"WhatsNewTitle"_s, whatsNew);
    m_whatsNewText = textView(u"WhatsNewText"_s, whatsNew);
    m_whatsNewNotepad = new QAction(this);
    m_whatsNewNotepad->setObjectName(u"WhatsNewNotepadAction"_s);
    connect(m_whatsNewNotepad, &QAction::triggered, this,
            [this] { viewInNotepad(m_whatsNewText->toPlainText()); });
    attachNotepadMenu(m_whatsNewText, m_whatsNewNotepad);
    auto *nl = new QVBoxLayout(whatsNew);
    nl->addWidget(m_whatsNewTitle);
    nl->addWidget(m_whatsNewText);
    m_pages->addWidget(whatsNew);

    // Terms of use
    auto *terms = new QWidget(m_pages);
    terms->setObjectName(u"TermsPage"_s);
    m_termsTitle = titleLabel(u"TermsTitle"_s, terms);
    m_termsText = textView(u"TermsText"_s, terms);
    m_termsNotepad = new QAction(this);
    m_termsNotepad->setObjectName(u"TermsNotepadAction"_s);
    connect(m_termsNotepad, &QAction::triggered, this, [this] { viewInNotepad(m_termsText->toPlainText()); });
    attachNotepadMenu(m_termsText, m_termsNotepad);
    m_accept = new QRadioButton(terms);
    m_accept->setObjectName(u"AcceptLicense"_s);
    m_decline = new QRadioButton(terms);
    m_decline->setObjectName(u"DeclineLicense"_s);
    // The two radio buttons share a parent, so checking one unchecks the other. Declined is the
    // starting state, which keeps Next disabled on this page.
    m_decline->setChecked(true);
    // The signal fires for both directions, so Next is also disabled again when the user goes back
    // to declining. In auto-run, accepting is the answer the wizard waits for. The step is queued
    // until the click has been handled, and it is dropped if the choice or the page has changed by
    // then.
    connect(m_accept, &QRadioButton::toggled, this, [this](bool on) {
        updateButtons();
        if (on && m_autoRun && m_page == Page::Terms)
            QTimer::singleShot(0, this, [this] {
                if (m_page == Page::Terms && m_accept->isChecked())
                    next();
            });
    });
    auto *tl = new QVBoxLayout(terms);
    tl->addWidget(m_termsTitle);
    tl->addWidget(m_termsText);
    tl->addWidget(m_accept);
    tl->addWidget(m_decline);
    m_pages->addWidget(terms);

    // Components
    auto *components = new QWidget(m_pages);
    components->setObjectName(u"ComponentsPage"_s);
    m_componentsTitle = titleLabel(u"ComponentsTitle"_s, components);
    m_components = new QTreeWidget(components);
    m_components->setObjectName(u"ComponentsList"_s);
    m_components->setColumnCount(2);
    m_components->setHeaderHidden(true);
    m_components->setRootIsDecorated(false);
    // Names take the spare width and sizes get just what they need. A tree's header stretches its
    // last section by default, which would work against this, so that is switched off below.
    m_components->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_components->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_components->header()->setStretchLastSection(false);
    auto *cl = new QVBoxLayout(components);
    cl->addWidget(m_componentsTitle);
    cl->addWidget(m_components);
    m_pages->addWidget(components);

    // Downloading
    auto *download = new QWidget(m_pages);
    download->setObjectName(u"DownloadPage"_s);
    m_downloadTitle = titleLabel(u"DownloadTitle"_s, download);
    m_currentFile = new QLabel(download);
    m_currentFile->setObjectName(u"CurrentFileLabel"_s);
    m_fileProgressLabel = new QLabel(download);
    m_fileProgress = new QProgressBar(download);
    m_fileProgress->setObjectName(u"FileProgress"_s);
    m_fileProgress->setRange(0, progressSteps);
    m_fileProgressLabel->setBuddy(m_fileProgress);
    m_totalProgressLabel = new QLabel(download);
    m_totalProgress = new QProgressBar(download);
    m_totalProgress->setObjectName(u"TotalProgress"_s);
    m_totalProgress->setRange(0, progressSteps);
    m_totalProgressLabel->setBuddy(m_totalProgress);
    auto *dl = new QVBoxLayout(download);
    dl->addWidget(m_downloadTitle);
    dl->addWidget(m_currentFile);
    dl->addWidget(m_fileProgressLabel);
    dl->addWidget(m_fileProgress);
    dl->addWidget(m_totalProgressLabel);
    dl->addWidget(m_totalProgress);
    dl->addStretch();
    m_pages->addWidget(download);

    // Finish
    auto *finish = new QWidget(m_pages);
    finish->setObjectName(u"FinishPage"_s);
    m_finishTitle = titleLabel(u"FinishTitle"_s, finish);
    m_finishInfo = new QLabel(finish);
    m_finishInfo->setObjectName(u"FinishInfo"_s);
    auto *fl = new QVBoxLayout(finish);
    fl->addWidget(m_finishTitle);
    fl->addWidget(m_finishInfo);
    fl->addStretch();
    m_pages->addWidget(finish);

    m_status = new QLabel(this);
    m_status->setObjectName(u"StatusLabel"_s);
    m_status->setWordWrap(true);

    m_startButton = button(u"StartButton"_s, this);
    m_getUpdateButton = button(u"GetUpdateButton"_s, this);
    m_nextButton = button(u"NextButton"_s, this);
    m_finishButton = button(u"FinishButton"_s, this);
    m_exitButton = button(u"ExitButton"_s, this);
    m_cancelButton = button(u"CancelButton"_s, this);
    connect(m_startButton, &QPushButton::clicked, this, &WebUpdateWizard::startCheck);
    connect(m_getUpdateButton, &QPushButton::clicked, this, &WebUpdateWizard::startDownload);
    connect(m_nextButton, &QPushButton::clicked, this, &WebUpdateWizard::next);
    // Closes the dialog with Accepted, so a caller can tell a completed update from the Rejected
    // of Exit and Cancel.
    connect(m_finishButton, &QPushButton::clicked, this, &WebUpdateWizard::accept);
    // Exit and Cancel act alike; updateButtons() shows at most one of them, chosen by m_ended.
    connect(m_exitButton, &QPushButton::clicked, this, &WebUpdateWizard::reject);
    connect(m_cancelButton, &QPushButton::clicked, this, &WebUpdateWizard::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b :
         {m_startButton, m_getUpdateButton, m_nextButton, m_finishButton, m_exitButton, m_cancelButton})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    // Versions, file names and failures come from the manifest and the server: plain text.
    for (QLabel *label : findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

// The menu lives only while it is open, but the action belongs to the wizard and outlives it. A
// scroll area reports the click in viewport coordinates, so the position is mapped through the
// viewport; mapping through the edit itself would be off by the frame.
void WebUpdateWizard::attachNotepadMenu(QPlainTextEdit *edit, QAction *action)
{
    connect(edit, &QPlainTextEdit::customContextMenuRequested, this, [edit, action](const QPoint &pos) {
        QMenu menu(edit);
        menu.addAction(action);
        menu.exec(edit->viewport()->mapToGlobal(pos));
    });
}

// May be called at any time after construction. A status line already on display keeps its old
// wording until the next setStatus().
void WebUpdateWizard::setTexts(const WebUpdateWizardPolish &texts)
{
    m_texts = texts;
    applyTexts();
}

void WebUpdateWizard::applyTexts()
{
    setWindowTitle(u"Radividovizu"_s);
    m_welcome->setText(m_texts.welcome);
    m_currentVersionLabel->setText(m_texts.currentVersion);
    m_newVersionLabel->setText(m_texts.newVersion);
    m_newVersionAvailable->setText(m_texts.newVersionAvailable);
    m_whatsNewTitle->setText(m_texts.whatsNew);
    m_whatsNewNotepad->setText(m_texts.whatsNewPopup);
    m_termsTitle->setText(m_texts.license);
    m_termsNotepad->setText(m_texts.licensePopup);
    m_accept->setText(m_texts.acceptLicense);
    m_decline->setText(m_texts.notAcceptLicense);
    m_componentsTitle->setText(m_texts.componentsAvailable);
    m_downloadTitle->setText(m_texts.downloadingFiles);
    m_fileProgressLabel->setText(m_texts.currentProgress);
    m_fileProgress->setAccessibleName(m_texts.currentProgress);
    m_totalProgressLabel->setText(m_texts.totalProgress);
    m_totalProgress->setAccessibleName(m_texts.totalProgress);
    m_finishTitle->setText(m_texts.updateComplete);
    m_finishInfo->setText(m_texts.restartInfo);
    m_startButton->setText(m_texts.startButton);
    m_getUpdateButton->setText(m_texts.getUpdateButton);
    m_nextButton->setText(m_texts.nextButton);
    m_finishButton->setText(m_texts.restartButton);
    m_exitButton->setText(m_texts.exitButton);
    m_cancelButton->setText(m_texts.cancelButton);
    // Comes last because it copies the button texts set just above.
    for (QPushButton *b :
         {m_startButton, m_getUpdateButton, m_nextButton, m_finishButton, m_exitButton, m_cancelButton})
        b->setAccessibleName(b->text());
}

// With strict parsing a malformed address becomes an invalid QUrl instead of being quietly
// corrected into a different one.
void WebUpdateWizard::setManifestUrl(const QString &url)
{
    m_checker.setManifestUrl(QUrl(url, QUrl::StrictMode));
}

void WebUpdateWizard::setManifestUrl(const QUrl &url)
{
    m_checker.setManifestUrl(url);
}

void WebUpdateWizard::setApplicationFolder(const QString &folder)
{
    m_checker.setApplicationFolder(folder);
}

QString WebUpdateWizard::statusText() const
{
    return m_status->text();
}

// The refusal text is shown when the filter left out some or all of the files of a newer version.
// Set the filter before a check, so that the result and the offer agree with it.
void WebUpdateWizard::setTargetFilter(std::function<bool(const QString &)> accept, const QString &refusalText)
{
    m_checker.setTargetFilter(std::move(accept));
    m_refusalText = refusalText;
}

// Gives an empty string when no file was refused, so passing it to setStatus() clears the line.
QString WebUpdateWizard::refusalNote() const
{
    return m_checker.refusedFiles().isEmpty() ? QString() : m_refusalText;
}

void WebUpdateWizard::setStatus(const QString &text)
{
    m_status->setText(text);
}

void WebUpdateWizard::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // shown again by the window system (restored), not opened
    // The current folder belongs to the whole process, so relative paths elsewhere in the program
    // also resolve against the application folder from here on.
    if (m_startInAppFolder && !m_checker.applicationFolder().isEmpty())
        QDir::setCurrent(m_checker.applicationFolder());
    // A run still in progress keeps its page, status and flags when the dialog is shown again.
    if (!m_checker.isBusy()) {
        // Opened again after an earlier run: start over.
        m_found = false;
        m_ended = false;
        m_newVersionValue->clear();
        m_newVersionAvailable->hide();
        setStatus({});
        if (m_page != Page::Welcome)
            showPage(Page::Welcome);
        else
            updateButtons();
    }
    // Queued so that showing the dialog is finished before the check begins. By the time the timer
    // fires the user may have closed the dialog or pressed Start, hence the second look at the
    // state.
    if (m_autoStart)
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && m_page == Page::Welcome && !m_found && !m_checker.isBusy())
                startCheck();
        });
}

void WebUpdateWizard::startCheck()
{
    if (m_checker.isBusy())
        return;
    // Cleared before showPage(), which in auto-run acts on m_found.
    m_found = false;
    m_ended = false;
    m_newVersionValue->clear();
    m_newVersionAvailable->hide();
    setStatus({});
    showPage(Page::Welcome);
    m_checker.check();
    // showPage() set the buttons while the checker was still idle; this second call disables Start
    // for the running check.
    updateButtons();
}

void WebUpdateWizard::onCheckFinished(UpdateChecker::Result result)
{
    using R = UpdateChecker::Result;
    // A manifest can be present without being newer, so the server's version is displayed even
    // when there is nothing to download.
    const auto &manifest = m_checker.manifest();
    if (manifest) {
        // The form of arg() with several strings replaces all places in one pass, so a percent
        // sign and digit inside the version text is not taken for another placeholder.
        m_newVersionValue->setText(u"%1 (%2 %3)"_s.arg(manifest->version,
                                                       manifest->date.toString(u"dd/MM/yyyy"_s),
                                                       manifest->time.toString(u"hh:mm"_s)));
    }
    switch (result) {
    case R::NewVersion: {
        m_found = true;
        setStatus(m_checker.refusedFiles().isEmpty() ? m_texts.newVersionFound : m_refusalText);
        m_newVersionAvailable->show();
        // Relies on NewVersion being reported only with a verified manifest. Either text may be
        // empty; pageAfter() then skips its page.
        m_whatsNewText->setPlainText(manifest->whatsNew);
        m_termsText->setPlainText(manifest->terms);
        // Consent given to the terms of an earlier check does not carry over to the new ones.
        m_decline->setChecked(true);
        m_components->clear();
        // Sizes are written the Polish way, with a decimal comma, whatever the system's locale.
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        for (const ManifestFile &f : m_checker.offeredFiles()) {
            // Constructing the item with the tree as parent adds it and hands over ownership;
            // clear() above deleted the items of the previous check.
            auto *item = new QTreeWidgetItem(m_components, {f.name, polish.formattedDataSize(f.size)});
            // Tool tips may be read as rich text, so the target is escaped to appear literally,
            // and the style keeps its spaces and prevents wrapping.
            item->setToolTip(0, u"<p style='white-space:pre'>%1</p>"_s.arg(f.target.toHtmlEscaped()));
        }
        updateButtons();
        // Queued so that the checker's signal has returned before next() asks isBusy(); next()
        // does nothing while the checker is busy.
        if (m_autoRun)
            QTimer::singleShot(0, this, [this] {
                if (m_page == Page::Welcome && m_found)
                    next();
            });
        // Leaves before m_ended is set: the run goes on with the download, so Cancel stays visible
        // instead of Exit.
        return;
    }
    case R::NoNewerVersion:
        setStatus(m_texts.noNewVersion);
        break;
    case R::NoConnection:
        setStatus(m_texts.cannotConnect);
        break;
    case R::NoUpdateOnServer:
        setStatus(m_texts.noUpdateOnServer);
        break;
    case R::NoFilesOnServer:
        setStatus(m_texts.noFilesFound);
        break;
    case R::Failed:
        setStatus(m_texts.failedDownload);
        break;
    case R::Refused:
        setStatus(m_refusalText);
        break;
    case R::Cancelled:
    case R::Completed:
        break;
    }
    // Any outcome handled by the switch other than a cancel swaps Cancel for Exit. m_found is
    // still false, so Start is available for another try.
    m_ended = result != R::Cancelled;
    updateButtons();
}

// Each fallthrough skips a page with no text. With an empty what's-new text and filled terms,
// Welcome leads to Terms; with both empty it leads straight to Components.
WebUpdateWizard::Page WebUpdateWizard::pageAfter(Page page) const
{
    switch (page) {
    case Page::Welcome:
        if (!m_whatsNewText->toPlainText().isEmpty())
            return Page::WhatsNew;
        [[fallthrough]];
    case Page::WhatsNew:
        if (!m_termsText->toPlainText().isEmpty())
            return Page::Terms;
        [[fallthrough]];
    case Page::Terms:
        return Page::Components;
    case Page::Components:
        return Page::Download;
    case Page::Download:
    case Page::Finish:
        return Page::Finish;
    }
    return Page::Finish;
}

// Serves both the Next button and the auto-run timers, so it checks the state itself rather than
// trusting that the button was disabled.
void WebUpdateWizard::next()
{
    if (!m_found || m_checker.isBusy())
        return;
    switch (m_page) {
    case Page::Welcome:
    case Page::WhatsNew:
        showPage(pageAfter(m_page));
        break;
    case Page::Terms:
        if (m_accept->isChecked())
            showPage(Page::Components);
        break;
    // Next is hidden on this page; auto-run takes this path, while the m_getUpdateButton click
    // calls startDownload() directly.
    case Page::Components:
        startDownload();
        break;
    case Page::Download:
    case Page::Finish:
        break;
    }
}

void WebUpdateWizard::showPage(Page page)
{
    // Set first, because updateButtons() and the receivers of pageShown depend on the new page.
    m_page = page;
    m_pages->setCurrentIndex(int(page));
    updateButtons();
    emit pageShown(page);
    if (!m_autoRun || !m_found)
        return;
    // Auto-run moves on through the pages that need no answer from the user.
    if (page == Page::WhatsNew || page == Page::Components) {
        // The timer remembers the page it was started for. If the user has moved on before it
        // fires, it does nothing, so no page is skipped.
        QTimer::singleShot(0, this, [this, page] {
            if (m_page == page && m_found)
                next();
        });
    }
}

void WebUpdateWizard::startDownload()
{
    // Requiring the Components page means the pages before it, including acceptance of any terms,
    // have been passed.
    if (!m_found || m_checker.isBusy() || m_page != Page::Components)
        return;
    m_fileProgress->setValue(0);
    m_totalProgress->setValue(0);
    m_currentFile->clear();
    // Replaces the message of the check: the note about refused files stays in view during the
    // download, or the line is emptied.
    setStatus(refusalNote());
    showPage(Page::Download);
    m_checker.download();
    updateButtons();
}

// The file index is not needed, since the fileStarted handler already shows the name. The totals
// run over the whole download, so the lower bar does not restart with each file.
void WebUpdateWizard::onProgress(int, qint64 fileReceived, qint64 fileSize, qint64 totalReceived,
                                 qint64 totalSize)
{
    m_fileProgress->setValue(permille(fileReceived, fileSize));
    m_totalProgress->setValue(permille(totalReceived, totalSize));
}

void WebUpdateWizard::onDownloadFinished(UpdateChecker::Result result)
{
    using R = UpdateChecker::Result;
    m_found = false; // a new download needs a new check
    switch (result) {
    case R::Completed:
        // Fills both bars whatever the last progress signal reported. m_ended can stay unset, as
        // the Finish page hides Exit and Cancel anyway.
        m_fileProgress->setValue(progressSteps);
        m_totalProgress->setValue(progressSteps);
        showPage(Page::Finish);
        return;
    case R::Cancelled:
        break;
    case R::NoFilesOnServer:
        setStatus(m_texts.noFilesFound);
        m_ended = true;
        break;
    // Covers Failed, NoConnection and the other remaining results. The wizard stays on the
    // Download page, where Exit is then the only button; opening the dialog again leads back to
    // Welcome.
    default:
        setStatus(m_texts.failedDownload);
        m_ended = true;
        break;
    }
    updateButtons();
}

void WebUpdateWizard::updateButtons()
{
    const bool busy = m_checker.isBusy();
    const bool finished = m_page == Page::Finish;
    m_startButton->setVisible(m_page == Page::Welcome);
    // Once a newer version is found, Start is disabled, and the way forward is Next.
    m_startButton->setEnabled(!busy && !m_found);
    m_nextButton->setVisible(m_page == Page::Welcome || m_page == Page::WhatsNew || m_page == Page::Terms);
    // On the Terms page an accepted licence is needed as well; on the other pages the radio
    // buttons have no say.
    m_nextButton->setEnabled(!busy && m_found && (m_page != Page::Terms || m_accept->isChecked()));
    m_getUpdateButton->setVisible(m_page == Page::Components);
    m_getUpdateButton->setEnabled(!busy && m_found);
    m_finishButton->setVisible(finished);
    m_exitButton->setVisible(m_ended && !finished);
    m_cancelButton->setVisible(!m_ended && !finished);
}

// Escape and the window's close button arrive here too, like Exit and Cancel, so a run in progress
// is stopped whichever of them is used.
void WebUpdateWizard::reject()
{
    m_checker.cancel();
    QDialog::reject();
}

// The text goes into a new file for each call. The X placeholders are replaced by a unique part,
// while the .txt ending is kept so that the system opens the file as text.
void WebUpdateWizard::viewInNotepad(const QString &text)
{
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(u"wupdate-XXXXXX.txt"_s));
    file.setAutoRemove(false); // the editor reads it after we are gone
    if (!file.open()) {
        appendUpdateLog(u"Cannot write a temporary file for the text: %1"_s.arg(file.errorString()));
        return;
    }
    file.write(text.toUtf8());
    // Closing writes out buffered text before the editor opens the file; fileName() still gives
    // the real name afterwards.
    file.close();
    platform::shellOpen(file.fileName());
}

} // namespace webupdate
