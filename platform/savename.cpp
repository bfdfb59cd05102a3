/*
 * Asks for the name of a file to save or open, through the system's file dialog or through an
 * installed seam. Both questions share one remembered folder, so a file opened in one place makes
 * the next save start there. The folder lasts for the run only and is untouched while a seam
 * answers.
 */
#include "platform/savename.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform
{

namespace
{
SaveNameSeam *g_seam = nullptr;
QString g_lastFolder;
} // namespace

void installSaveNameSeam(SaveNameSeam *seam)
{
    g_seam = seam;
}

QString askSaveFileName(const QString &caption, const QString &suggestedName, const QString &filter)
{
    if (g_seam)
        return g_seam->saveFileName(caption, suggestedName, filter);
    // Checked on each call, since the folder may have been removed since the last dialog; the
    // documents folder then takes its place.
    if (g_lastFolder.isEmpty() || !QFileInfo(g_lastFolder).isDir())
        g_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(g_lastFolder).isDir()) // a desktop without a documents folder
        g_lastFolder = QDir::homePath();
    const QString chosen = QFileDialog::getSaveFileName(QApplication::activeWindow(), caption,
                                                        QDir(g_lastFolder).filePath(suggestedName), filter);
    // A cancelled dialog returns an empty name and leaves the remembered folder as it was.
    if (!chosen.isEmpty())
        g_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

QString askOpenFileName(const QString &caption, const QString &filter)
{
    if (g_seam)
        return g_seam->openFileName(caption, filter);
    if (g_lastFolder.isEmpty() || !QFileInfo(g_lastFolder).isDir())
        g_lastFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(g_lastFolder).isDir())
        g_lastFolder = QDir::homePath();
    const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), caption, g_lastFolder, filter);
    if (!chosen.isEmpty())
        g_lastFolder = QFileInfo(chosen).absolutePath();
    return chosen;
}

SaveNameRecorder::SaveNameRecorder()
{
    installSaveNameSeam(this);
}

SaveNameRecorder::~SaveNameRecorder()
{
    // A recorder made later may have taken the place of this one; its seam must stay installed.
    if (g_seam == this)
        installSaveNameSeam(nullptr);
}

QString SaveNameRecorder::saveFileName(const QString &caption, const QString &suggestedName, const QString &)
{
    captions << caption;
    suggestedNames << suggestedName;
    // With no answer queued the caller gets an empty name, just as from a cancelled dialog.
    if (answers.isEmpty()) {
        unanswered << caption;
        return {};
    }
    return answers.takeFirst();
}

QString SaveNameRecorder::openFileName(const QString &caption, const QString &filter)
{
    // Open questions draw on the same answers as save questions, in the order asked, and add an
    // empty suggested name, which keeps that list in step with the captions.
    return saveFileName(caption, QString(), filter);
}

} // namespace platform
