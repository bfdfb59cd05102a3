/*
 * Shows the state of a download run that is reported from outside: beginRun(), then beginJob(),
 * setProgress() and showFailure() for the jobs, then endRun(). setProgress() merely stores two
 * numbers; a timer calls refresh() four times a second, which turns the stored bytes and the job
 * clock into labels, bar and title. m_running and m_succeeded decide what refresh() and
 * updateTitle() may claim, so a method that changes them has to do so before it refreshes. The
 * dialog does not stop a transfer itself: it emits cancelRequested() and stays in its running
 * state until endRun() is called.
 */
#include "components/filecopy/filecopydialog.h"

#include "platform/shell.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace components
{

namespace
{
// The bar counts in thousandths, not bytes, because QProgressBar takes int values and a qint64
// byte count could overflow them.
constexpr int barRange = 1000;
constexpr int refreshMs = 250;

QLabel *makeLabel(QWidget *parent, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    // File names come from the catalogue, failures carry the server's status text: plain text.
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

FileCopyDialog::FileCopyDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"FileCopyDialog"_s);
    // Non-modal and above the window that owns it.
    setModal(false);
    // Qt::Tool keeps the window above its parent; without a parent there is nothing to stay above,
    // so the window stays on top of the others on the desktop.
    if (parent)
        setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    else
        setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setMinimumWidth(440);

    m_fileCaption = makeLabel(this, u"fileCaption"_s);
    m_fileValue = makeLabel(this, u"fileValue"_s);
    m_progressCaption = makeLabel(this, u"progressCaption"_s);
    m_progressValue = makeLabel(this, u"progressValue"_s);
    m_rateCaption = makeLabel(this, u"rateCaption"_s);
    m_rateValue = makeLabel(this, u"rateValue"_s);
    m_timeLeftCaption = makeLabel(this, u"timeLeftCaption"_s);
    m_timeLeftValue = makeLabel(this, u"timeLeftValue"_s);
    m_elapsedCaption = makeLabel(this, u"elapsedCaption"_s);
    m_elapsedValue = makeLabel(this, u"elapsedValue"_s);
    m_status = makeLabel(this, u"statusLabel"_s);
    m_status->setWordWrap(true);
    m_status->setStyleSheet(u"color: #b00000;"_s);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->hide();

    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(u"progressBar"_s);
    m_progressBar->setRange(0, barRange);
    m_progressBar->setTextVisible(true);

    m_openFile = new QPushButton(this);
    m_openFile->setObjectName(u"openFileButton"_s);
    m_openFolder = new QPushButton(this);
    m_openFolder->setObjectName(u"openFolderButton"_s);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(u"cancelButton"_s);
    m_cancel->setDefault(true);

    m_form = new QFormLayout;
    m_form->addRow(m_fileCaption, m_fileValue);
    m_form->addRow(m_progressCaption, m_progressValue);
    m_form->addRow(m_progressBar);
    m_form->addRow(m_rateCaption, m_rateValue);
    m_form->addRow(m_timeLeftCaption, m_timeLeftValue);
    m_form->addRow(m_elapsedCaption, m_elapsedValue);
    // The buddy is found by position: addRow() puts a caption and its value next to each other in
    // the layout's item order, so the item after the caption is its value.
    for (QLabel *caption :
         {m_fileCaption, m_progressCaption, m_rateCaption, m_timeLeftCaption, m_elapsedCaption})
        caption->setBuddy(m_form->itemAt(m_form->indexOf(caption) + 1)->widget());

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_openFile);
    buttons->addWidget(m_openFolder);
    buttons->addStretch();
    buttons->addWidget(m_cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_status);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &FileCopyDialog::cancelOrClose);
    connect(m_openFile, &QPushButton::clicked, this, &FileCopyDialog::openFile);
    connect(m_openFolder, &QPushButton::clicked, this, &FileCopyDialog::openFolder);
    m_refreshTimer.setInterval(refreshMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &FileCopyDialog::refresh);

    // These two touch the labels, buttons and form rows, so they have to come after the widgets
    // and the form are built.
    setTexts(m_texts);
    setOptions(m_options);
    m_openFile->setEnabled(false);
    m_openFolder->setEnabled(false);
}

void FileCopyDialog::setTexts(const FileCopyTexts &texts)
{
    m_texts = texts;
    m_fileCaption->setText(texts.file);
    m_progressCaption->setText(texts.progress);
    m_rateCaption->setText(texts.rate);
    m_timeLeftCaption->setText(texts.timeLeft);
    m_elapsedCaption->setText(texts.elapsed);
    m_openFile->setText(texts.openFile);
    m_openFolder->setText(texts.openFolder);
    // Chosen by the run state, so texts set in mid-run do not turn the cancel button into a close
    // button.
    m_cancel->setText(m_running ? texts.cancel : texts.close);
    m_progressBar->setAccessibleName(texts.progress);
    updateTitle();
}

void FileCopyDialog::setOptions(const FileCopyOptions &options)
{
    m_options = options;
    m_openFile->setVisible(options.showOpenFile);
    m_openFolder->setVisible(options.showOpenFolder);
    // Given the caption, setRowVisible() hides the whole row, value included.
    m_form->setRowVisible(m_timeLeftCaption, options.showTimeLeft);
    m_form->setRowVisible(m_elapsedCaption, options.showElapsedTime);
    updateTitle();
}

void FileCopyDialog::beginRun()
{
    // Set before refresh() is called below: running with no known total puts the bar into its busy
    // mode, whereas a stopped dialog would show an idle bar at 0.
    m_running = true;
    m_succeeded = false;
    m_storedFile.clear();
    m_status->clear();
    m_status->hide();
    m_fileValue->clear();
    m_received = 0;
    m_total = -1;
    m_openFile->setEnabled(false);
    m_openFolder->setEnabled(false);
    m_cancel->setText(m_texts.cancel);
    m_progressBar->setRange(0, barRange);
    m_progressBar->setValue(0);
    m_clock.start();
    refresh();
    m_refreshTimer.start();
}

void FileCopyDialog::beginJob(int index, int count, const QString &fileName, const QString &server)
{
    QString line = fileName;
    // With index 1, count 3 and the default texts, "plik.zip" becomes "plik.zip (2 z 3)"; a single
    // job gets no counter.
    if (count > 1)
        line += u" (%1 %2 %3)"_s.arg(index + 1).arg(m_texts.of).arg(count);
    if (m_options.showServerName && !server.isEmpty())
        line += u' ' + m_texts.from + u' ' + server;
    m_fileValue->setText(line);
    m_received = 0;
    m_total = -1;
    // Restarting the clock here makes rate, time left and elapsed time describe the current file
    // and not the whole run.
    m_clock.start();
    refresh();
}

void FileCopyDialog::setProgress(qint64 received, qint64 total)
{
    m_received = received;
    // A total of 0 is stored as unknown too, which keeps refresh() and updateTitle() from dividing
    // by zero. The display follows at the next timer tick.
    m_total = total > 0 ? total : -1;
}

void FileCopyDialog::showFailure(const QString &reason)
{
    // Reasons pile up, one per line, so after several failed jobs the earlier ones stay readable
    // until beginRun() clears them.
    const QString text = m_status->text();
    m_status->setText(text.isEmpty() ? reason : text + u'\n' + reason);
    m_status->show();
}

void FileCopyDialog::endRun(const QString &storedFile, bool anyFailure)
{
    m_running = false;
    m_refreshTimer.stop();
    m_storedFile = storedFile;
    // One failure is enough to deny success, even if another job stored a file. The open buttons
    // below go by the stored file alone, so after a mixed run they work although bar and title do
    // not show completion.
    m_succeeded = !storedFile.isEmpty() && !anyFailure;
    refresh();
    m_cancel->setText(m_texts.close);
    m_openFile->setEnabled(!storedFile.isEmpty());
    m_openFolder->setEnabled(!storedFile.isEmpty());
    updateTitle();
}

void FileCopyDialog::refresh()
{
    const qint64 elapsedMs = m_clock.isValid() ? m_clock.elapsed() : 0;
    QString progress = formatSize(m_received);
    if (!m_running && !m_succeeded) {
        // a failed or cancelled run kept nothing: the bar does not claim otherwise
        if (m_total > 0)
            progress += u' ' + m_texts.of + u' ' + formatSize(m_total);
        m_progressBar->setRange(0, barRange);
        // 512 of 2048 bytes give 512 * 1000 / 2048 = 250. A run that failed after its last byte
        // had arrived puts the bar at 0 instead of full.
        m_progressBar->setValue(m_total > 0 && m_received < m_total
                                    ? int(qMin<qint64>(barRange - 1, m_received * barRange / m_total))
                                    : 0);
    } else if (m_total > 0) {
        progress += u' ' + m_texts.of + u' ' + formatSize(m_total);
        // A maximum of 0 is the busy mode, left from before the total was known; the bar needs its
        // range back before a value means anything.
        if (m_progressBar->maximum() == 0)
            m_progressBar->setRange(0, barRange);
        m_progressBar->setValue(int(qMin<qint64>(barRange, m_received * barRange / m_total)));
    } else if (m_running) {
        m_progressBar->setRange(0, 0); // busy: no announced size
    } else {
        // The run ended well without an announced size, so there is no ratio to compute and the
        // bar is simply filled.
        m_progressBar->setRange(0, barRange);
        m_progressBar->setValue(m_succeeded ? barRange : 0);
    }
    m_progressValue->setText(progress);
    // The average since the job began, not the momentary speed: 3145728 bytes after 2000 ms make
    // 1572864 per second, shown as "1,5 MB/s".
    const double rate = elapsedMs > 0 ? double(m_received) * 1000.0 / double(elapsedMs) : 0.0;
    m_rateValue->setText(formatSize(qint64(rate)) + u"/s"_s);
    // Adding 0.5 rounds to the nearest second: 1000 bytes left at 400 per second take 2.5 s, shown
    // as 3. Without a total or a rate there is no estimate and the field is emptied.
    if (m_total > 0 && rate > 0.0 && (m_running || m_succeeded))
        m_timeLeftValue->setText(formatDuration(qint64(double(m_total - m_received) / rate + 0.5)));
    else
        m_timeLeftValue->clear();
    m_elapsedValue->setText(formatDuration(elapsedMs / 1000));
    updateTitle();
}

void FileCopyDialog::updateTitle()
{
    QString title = (m_running ? m_texts.downloading : m_texts.caption) + u" ..."_s;
    // The percentage is shown while receiving and after a completed run, never after a
    // failed or cancelled one, which must not look completed.
    const bool showPercent = m_options.showPercentInTitle && (m_running ? m_total > 0 : m_succeeded);
    if (showPercent) {
        // Integer division rounds down, so 999 of 1000 bytes read 99 and 100 has to wait for the
        // last byte.
        const int percent = m_running ? int(qMin<qint64>(100, m_received * 100 / m_total)) : 100;
        title += u" %1% "_s.arg(percent) + m_texts.completed;
    }
    setWindowTitle(title);
}

QString FileCopyDialog::formatSize(qint64 bytes)
{
    // The fixed locale gives the decimal comma that fits the Polish texts, whatever the system is
    // set to.
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    if (bytes < 1024)
        return u"%1 B"_s.arg(bytes);
    const char *units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024.0;
    int unit = 0;
    // Stops at TB, the last unit, however large the value. One decimal is kept below 100: 1536
    // gives "1,5 KB", 153600 gives "150 KB".
    while (value >= 1024.0 && unit < 3) {
        value /= 1024.0;
        ++unit;
    }
    return polish.toString(value, 'f', value < 100.0 ? 1 : 0) + u' ' + QLatin1StringView(units[unit]);
}

QString FileCopyDialog::formatDuration(qint64 seconds) const
{
    // Minutes are the largest unit, so 3725 seconds read "62 min 5 sek".
    if (seconds < 60)
        return u"%1 "_s.arg(seconds) + m_texts.seconds;
    return u"%1 "_s.arg(seconds / 60) + m_texts.minutes + u" %1 "_s.arg(seconds % 60) + m_texts.seconds;
}

void FileCopyDialog::cancelOrClose()
{
    // The window stays open here, so the outcome can still be shown in it; endRun() relabels the
    // button, which from then on closes.
    if (m_running)
        emit cancelRequested();
    else
        hide();
}

// Closing the window (or Esc) while a job runs stops it, as "Anuluj" does.
void FileCopyDialog::reject()
{
    if (m_running)
        emit cancelRequested();
    // Unlike the cancel button, this also hides the window during a run.
    QDialog::reject();
}

void FileCopyDialog::openFile()
{
    if (m_storedFile.isEmpty())
        return;
    platform::shellOpen(m_storedFile);
    hide();
}

void FileCopyDialog::openFolder()
{
    if (m_storedFile.isEmpty())
        return;
    // The dialog stays open, whereas openFile() hides it, so the file itself can still be opened
    // afterwards.
    platform::shellOpen(QFileInfo(m_storedFile).absolutePath());
}

} // namespace components
