#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace webupdate
{

// Placing verified update files into the application folder so that a kill at any moment
// leaves every file wholly old or wholly new.
//
// The files wait in the staging folder ".wupdate" of the application folder as "<i>.part".
// Before the first rename a journal ("journal", written whole or not at all) lists every
// target and whether it had an old file. Then, file by file, the old file is renamed to
// "<i>.old" and the new one renamed into place. When all are in place the journal is marked
// done; then the old copies and the staging folder are removed.
//
// recoverInterruptedUpdate(), run at start and before an update check, reads what an
// interrupted run left: a journal not marked done is rolled back (every old file back, every
// new one removed), one marked done is finished; without a journal nothing was placed, and the
// staging folder, with whatever unverified ".part" files it holds, is removed.

inline constexpr char stagingFolderName[] = ".wupdate";

struct PlacementFile {
    QString staged; // absolute path of the verified file in the staging folder
    QString target; // safe relative target below the application folder
};

// Test seam: called after each step of a placement that changed the disk, with the step's
// number counted from 1; returning false stops the placement there at once, as a kill would:
// nothing is rolled back or removed. An empty function restores.
using PlacementStepHook = std::function<bool(int step)>;
void setPlacementStepHook(PlacementStepHook hook);

enum class PlacementOutcome { Placed, Refused, Stopped };

// The staging folder of appFolder, emptied and ready (an earlier one is recovered first).
// Empty text on failure, with *why set.
QString prepareStagingFolder(const QString &appFolder, QString *why);

// Places the staged files (see above). Refused: nothing changed, *why says what was wrong (a
// target through a symbolic link, a target that is a folder, a rename that failed). On
// Placed, *placed lists the absolute target paths and the staging folder is gone.
PlacementOutcome placeUpdateFiles(const QString &appFolder, const QList<PlacementFile> &files,
                                  QStringList *placed, QString *why);

// Removes the staging folder of appFolder (after a failed or cancelled download), unless it
// still holds an old file that could not be put back: that one waits for the recovery.
void discardStagingFolder(const QString &appFolder);

// Finishes or rolls back an interrupted placement and removes the staging folder with every
// leftover of earlier runs (also the ".wupdate-XXXXXX" folders of older versions). Returns a
// line for the update log, empty when there was nothing to do.
QString recoverInterruptedUpdate(const QString &appFolder);

// The absolute path the target names below appFolder, when it stays there without passing a
// symbolic link (the target itself may be one: it is replaced, not followed); empty otherwise.
QString placementPath(const QString &appFolder, const QString &target);

} // namespace webupdate
