#pragma once

#include "tachograph/cardfile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tachograph
{

// The activities of the imported card files live in a database file of their own in the
// data folder, made on the first import; the files themselves are kept unchanged under
// Pobrane/Tachograf/<driver folder>/, named by the card number and the time of download.

QString databaseFileName(); // "tachograf.db"

struct ImportResult
{
    CardIdentification card;
    QString keptFile; // the kept copy, absolute path
    QDateTime downloadTime; // UTC: the card's last download, else its newest activity
    int daysAdded = 0; // days not known before
    int daysCompleted = 0; // days known before only up to an earlier download's time
    bool alreadyImported = false; // the same file was imported before: nothing changed
};

// Reads the card file at `path`, stores the days and vehicles and places not known yet and
// keeps the file under `dataFolder`/Pobrane/Tachograf/`driverFolderName`/ (made without
// following a symbolic link). All or nothing: a refused file, a folder that cannot be made or
// a failed write leaves the database and the folders as they were. Importing the same file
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
};
HeldActivities loadActivities(const QString &dataFolder, const QStringList &cardNumbers);

// The card numbers whose files were imported into a driver's folder.
QStringList cardsOfDriver(const QString &dataFolder, const QString &driverFolderName);
// Every card whose files were imported, in order; none before the first import.
QStringList knownCards(const QString &dataFolder);

} // namespace tachograph
