#pragma once

#include "tachograph/cardfile.h"
#include "tachograph/localtime.h"

#include <QDate>
#include <QList>
#include <QString>

namespace tachograph
{

// Time abroad per calendar day (of the Polish clock for what a clerk reads, of UTC for the
// report for scripts): the minutes of the day the driver spent outside Poland, or unknown, with
// the source it was told by.
//
// Each record that names a country tells where the driver is from its time on, until the next:
//  - a border crossing (version 2 of the second generation): the country entered, at the
//    moment the vehicle unit saw the border (or the card was inserted): exact;
//  - a place (every generation): the country entered at the beginning and at the end of a daily
//    work period, and the country entered by hand at the first stop after a border (required
//    since February 2022): the border taken as crossed at that entry.
// A record of the country the driver is already in changes nothing; one saying no country
// ("no information", the European Community, Europe) is passed over; "rest of the world" is
// abroad. A day is unknown ("nieznany") when any part of it lies before the first record; its
// source is the border crossings when every change of country it sees came from them, else the
// places. Pure: no files, no clock, any thread.
enum class AbroadSource { Unknown, Crossings, Places };

struct AbroadDay
{
    QDate day;
    int minutes = -1; // -1: unknown
    AbroadSource source = AbroadSource::Unknown;
    bool known() const { return minutes >= 0; }
};

// For each of `days` (any order), its time abroad.
QList<AbroadDay> timeAbroad(const QList<QDate> &days, const QList<BorderCrossing> &crossings,
                            const QList<PlaceRecord> &places, Clock clock);

QString abroadSourceText(AbroadSource source); // "przekroczenia granic", "miejsca", "nieznany"
// "3:40 (wg przekroczeń granic)", "0:00 (wg miejsc)" or "nieznany".
QString abroadText(const AbroadDay &day);

} // namespace tachograph
