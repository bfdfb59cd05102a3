#pragma once

#include <QString>

namespace fleet
{

// How far ahead deadlines are warned about: the amber colour of the lists, the bar, "Terminy"
// and the desktop notice all go by it. Kept in the data folder, in HorizonsFile.
struct WarningHorizons {
    int days = 14;
    qint64 km = 0; // 0: a tenth of the vehicle's service interval
    // The kilometres before a service by mileage from which it is soon.
    qint64 kmFor(qint64 interval) const { return km > 0 ? km : interval / 10; }
    bool operator==(const WarningHorizons &) const = default;
};

inline constexpr char16_t HorizonsFile[] = u"terminy.ini";
// The most days that can be set.
inline constexpr int MaxHorizonDays = 365;

// The horizons kept in `folder`; the defaults when there are none (or they make no sense).
WarningHorizons readHorizons(const QString &folder);
// Keeps them in `folder`; false with the reason told to the user when the file cannot be written.
bool writeHorizons(const QString &folder, const WarningHorizons &horizons, QString *reason);

// Polish forms of a count: "1 termin", "3 terminy", "5 terminów", "22 terminy", "12 terminów".
QString countText(qint64 n, const QString &one, const QString &few, const QString &many);

} // namespace fleet
