#pragma once

#include <QString>
#include <QStringList>

namespace platform
{

// Asks the user where to save a file: the desktop's save dialog captioned `caption`, opening
// in the folder chosen last in this run (the user's documents folder at first, else the home folder) with
// `suggestedName` filled in, offering the files that `filter` names ("Pliki PDF (*.pdf)").
// Returns the full path chosen, empty when the user cancelled. Modal.
QString askSaveFileName(const QString &caption, const QString &suggestedName, const QString &filter);

// Asks the user for a file to open: the desktop's open dialog captioned `caption`, in the
// folder chosen last in this run (as above), offering the files that `filter` names. Returns
// the full path chosen, empty when the user cancelled. Modal.
QString askOpenFileName(const QString &caption, const QString &filter);

// Test seam: while a seam is installed, askSaveFileName and askOpenFileName go to it instead of
// opening the dialog. Tests install SaveNameRecorder (below); nullptr restores the dialog.
class SaveNameSeam
{
public:
    virtual ~SaveNameSeam() = default;
    virtual QString saveFileName(const QString &caption, const QString &suggestedName,
                                 const QString &filter) = 0;
    virtual QString openFileName(const QString &caption, const QString &filter) = 0;
};
void installSaveNameSeam(SaveNameSeam *seam);

// Records every question (caption and suggested name); answers from a queue of paths (an
// empty path answers Cancel). A question asked with an empty queue is recorded in
// `unanswered` and answered Cancel, so a test that did not expect it fails instead of hanging.
class SaveNameRecorder : public SaveNameSeam
{
public:
    SaveNameRecorder();
    ~SaveNameRecorder() override;
    QString saveFileName(const QString &caption, const QString &suggestedName,
                         const QString &filter) override;
    // recorded and answered as a save question, with an empty suggested name
    QString openFileName(const QString &caption, const QString &filter) override;

    QStringList captions;
    QStringList suggestedNames;
    QStringList unanswered;
    QStringList answers;
};

} // namespace platform
