#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace tachograph
{

struct CardFile;

// The day totals and the infringements of one card file between two days (either may be
// invalid: no bound) as `;`-separated lines for scripts:
//   karta;<number>;<surname>;<first names>
//   dzien;dd.MM.yyyy;<driving>;<work>;<availability>;<rest>;<unknown>   (h:mm)
//   zagranica;dd.MM.yyyy;<time abroad h:mm>|nieznany;przekroczenia granic|miejsca|nieznany
// Days are the card's UTC days, as the rules count them.
//   tydzien;dd.MM.yyyy (Monday);<driving>;<driving of the fortnight>
//   naruszenie;dd.MM.yyyy;<rule>;<measured>;<allowed>;<seriousness>;pewne|nieokreślone
//   nieocenione;<what is not judged>
QStringList reportLines(const CardFile &card, QDate from, QDate to);

// For `tarvik --tachograph-report FILE [--from dd.MM.yyyy] [--to dd.MM.yyyy]`: the report's
// text on success, otherwise false and *error the message (a refused file, a bad option).
bool reportForArguments(const QStringList &arguments, QString *text, QString *error);

} // namespace tachograph
