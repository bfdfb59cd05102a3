#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace data
{
class Connection;
}

namespace fleet
{

class Fleet;

// The folder below Pobrane/Tachograf where a driver's card files are kept: his name made fit
// for a folder, and the first characters of his key, so that two drivers of one name never
// share one.
QString tachographFolderName(const QString &driverName, const QString &driverKey);
// The numbers of the driver cards of a driver: those of his "Karta kierowcy" documents in the
// fleet file, and those of the files imported for him.
QStringList driverCardNumbers(data::Connection *fleetFile, const QString &dataFolder, const QString &driverName,
                              const QString &driverKey);
// The driver (his key) whose "Karta kierowcy" document has the number of a card file's card,
// typed in full or as its first 14 characters, blanks and letter case aside; empty for none.
QString driverOfCard(data::Connection *fleetFile, const QString &cardNumber);

// What the import of a driver card's file came to: what the user is to be told, in order (why
// it failed, or what was imported), and the driver it was for (empty when nothing was kept).
struct CardImport {
    QStringList messages;
    QString driverKey;
};

// Imports the driver card's file at `path`: its card names the driver (by the number of his
// "Karta kierowcy"), or, when no driver has it and `askNewDriver` agrees to the question it is
// given, a driver made from the card's holder with his card. The file is kept below
// Pobrane/Tachograf of `dataFolder`, its days stored, and the download's date recorded with the
// driver (once), which moves his 28-day deadline; the driver and his lists are written in one
// transaction and the deadlines read again. A file that cannot be read or refused, and a write
// that fails, are told in `messages`; nothing is left pending. Raises data::Error (with nothing
// of the driver written) when the card's store refuses the file. GUI thread only.
CardImport importDriverCard(Fleet &fleet, const QString &dataFolder, const QString &path,
                            const std::function<bool(const QString &question)> &askNewDriver);

} // namespace fleet
