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

// The largest file of each kind, refused above it before a byte is read. The largest card the
// regulation allows (both applications at their largest record numbers, version 2) downloads
// to about 130 KB with its tags and signatures; 1 MiB leaves room for an issuer's own blocks. A
// vehicle unit keeps a year of activities, card insertions and places, a day's detailed speed,
// events and technical data: a few megabytes at the most.
constexpr qint64 LargestCardFile = 1024 * 1024;
constexpr qint64 LargestVehicleUnitFile = 16 * 1024 * 1024;

// Reads the file at `path` whole when it is a regular file no larger than the largest file of
// its kind (of a card's when `cardsOnly`). Anything else (a folder, a device, a pipe, a file too
// large) is refused before it is read: std::nullopt and *error the message for the user, naming
// the file. Any thread.
std::optional<QByteArray> readTachographFile(const QString &path, bool cardsOnly, QString *error);

} // namespace tachograph
