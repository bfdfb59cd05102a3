#pragma once

#include "tachograph/cardfile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tachograph
{

// The activities of the imported card files live in a database file of their own in the
// data folder, made on the first import; the files themselves are kept unchanged under
// Pobrane/Tachograf/<driver folder>/, named by the card number and the time of download.

QString databaseFileName(); // "tachograf.db"

struct ImportResult
{
    CardIdentification card;
    int generation = 1; // of the card: 2 for a second-generation ("smart") one
    int version = 1; // of the second generation
    int daysOnlyInFirst = 0; // as CardFile tells them
    int daysDiffering = 0;
    QStringList skippedBlocks;
    QString keptFile; // the kept copy, absolute path
    QDateTime downloadTime; // UTC: the card's last download, else its newest activity
    int daysAdded = 0; // days not known before
    int daysCompleted = 0; // days known before only up to an earlier download's time
    bool alreadyImported = false; // the same file was imported before: nothing changed
};

// The lines the import's message adds about the file: its generation, that signatures are not
// verified, the blocks skipped, the days the two applications tell differently.
QString importNote(const ImportResult &result);

// Reads the card file at `path` (refused unread when it is not a regular file or larger than a
// card's file can be), stores the days and vehicles and places not known yet and
// keeps the file under `dataFolder`/Pobrane/Tachograf/`driverFolderName`/ (made without
// following a symbolic link). All or nothing: a refused file, a folder that cannot be made or
// a failed write leaves the database and the folders as they were. The kept copy is written
// under a temporary name and given its own after the database's commit; a copy an interrupted
// import left under such a name is given its name at the next import when the database names
// it, and removed when it does not. Importing the same file
// again changes nothing; a later file overlapping earlier ones adds only the days not known
// (and completes a day an earlier download caught while it was still being recorded).
// Raises data::Error with the message for the user. GUI thread only.
ImportResult importCardFile(const QString &path, const QString &dataFolder, const QString &driverFolderName);

// What is held of some cards (one driver's cards, old and renewed), oldest first. An empty
// result when nothing was imported yet; the database file is not made by reading.
struct HeldActivities
{
    QList<DailyRecord> days;
    QList<VehicleUse> vehicles;
    QList<PlaceRecord> places;
    QList<BorderCrossing> borderCrossings;
    QList<LoadOperation> loadOperations;
    QList<LoadTypeEntry> loadTypes;
    QList<GnssDrivingRecord> gnssDriving;
    QList<SpecificCondition> conditions;
    QList<VehicleUnitUse> vehicleUnits;
};
HeldActivities loadActivities(const QString &dataFolder, const QStringList &cardNumbers);

// Test seam: called at each step of an import; a hook that raises stops the import there as a
// kill would (what the transaction holds is not written unless the step follows its commit).
enum class ImportStep { KeptCopyWritten, Committed };
void setImportStepHook(std::function<void(ImportStep)> hook);

// The card numbers whose files were imported into a driver's folder.
QStringList cardsOfDriver(const QString &dataFolder, const QString &driverFolderName);
// Every card whose files were imported, in order; none before the first import.
QStringList knownCards(const QString &dataFolder);

} // namespace tachograph
