#pragma once

#include "tachograph/cardfile.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tachograph
{

// The overview of a vehicle unit's download (the transfer tagged 76 01 in the first
// generation, 76 21 in the second, 76 31 in its version 2): which vehicle, when it was
// downloaded and the days it holds. What follows the overview (activities, events, speed,
// technical data) is kept with the file but not read. Signatures are not verified.
struct VehicleUnitFile
{
    int generation = 1;
    int version = 1;
    QString vin;
    // the second generation's version 1 records the registration without its nation (0)
    VehicleRegistration registration;
    qint64 downloadTime = 0; // the unit's clock at the download (CurrentDateTime)
    qint64 periodBegin = 0; // the oldest and the newest time it holds data of
    qint64 periodEnd = 0;
};

// Reads the overview at the beginning of a vehicle unit's download, every length and count
// checked; std::nullopt and *error the message naming `fileName` when it is not one or is
// damaged. Needs only QtCore, any thread.
std::optional<VehicleUnitFile> readVehicleUnitFile(const QByteArray &bytes, const QString &fileName, QString *error);

} // namespace tachograph
