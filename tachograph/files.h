#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tachograph
{

// What a downloaded tachograph file is, told by its first bytes: a driver card's download
// begins with the tag of one of the card's files, a vehicle unit's with 76 01 (first
// generation), 76 21 (second) or 76 31 (second, version 2).
enum class FileKind { Card, VehicleUnit, Other };
FileKind fileKind(const QByteArray &head);

// The largest file of each kind, refused above it before a byte is read. A card's download is
// each file the regulation defines for the card's chip and its two applications (43 in all) at
// the largest length its tag can give (65 535 bytes) with its signature: under 3 MiB; a real
// one is under 100 KB. A vehicle unit keeps a year of activities, card insertions and places,
// a day's detailed speed, events and technical data: a few megabytes at the most.
constexpr qint64 LargestCardFile = 4 * 1024 * 1024;
constexpr qint64 LargestVehicleUnitFile = 16 * 1024 * 1024;

// Reads the file at `path` whole when it is a regular file no larger than the largest file of
// its kind (of a card's when `cardsOnly`). Anything else (a folder, a device, a pipe, a file too
// large) is refused before it is read: std::nullopt and *error the message for the user, naming
// the file. Any thread.
std::optional<QByteArray> readTachographFile(const QString &path, bool cardsOnly, QString *error);

} // namespace tachograph
