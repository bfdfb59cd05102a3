#pragma once

#include "tachograph/localtime.h"
#include "tachograph/store.h"

#include <QDate>
#include <QStringList>

namespace tachograph
{

// What a day holds besides its activities, as lines for the day view and the printout, times
// told by `clock`, the day cut at its midnight: vehicles ("PL WX 1234A, VIN …"), places of the
// work periods with their positions, borders crossed, loads and unloads with the load entered,
// specific conditions (out of scope, ferry or train). `fleet` holds the fleet's registrations
// and VINs as `normalisedVehicle` gives them: a vehicle among them is marked "pojazd floty".
// Pure, any thread.
struct DayLines
{
    QStringList vehicles;
    QStringList places;
    QStringList borders;
    QStringList loads;
    QStringList conditions;
};
DayLines dayLines(const HeldActivities &held, QDate day, Clock clock, const QStringList &fleet = {});

// A registration or VIN without blanks and dashes, in capitals.
QString normalisedVehicle(QString text);

QString placeEntryText(int entryType); // "początek", "koniec", "początek (wpisany)", ...
QString operationText(int operation); // "załadunek", "rozładunek", "załadunek i rozładunek"
QString loadTypeText(int loadType); // "towary", "pasażerowie", "nieokreślony"
QString conditionText(int type); // "poza zakresem – początek", "prom/pociąg – koniec", ...

} // namespace tachograph
