#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Reading the values of fuel-card statements and e-invoices: their text encodings, numbers,
// dates and the names they give to columns, registrations and cards. No widget, no database.
namespace fuelimport
{

// The text of a file: UTF-8 (a byte-order mark dropped) when it is valid UTF-8, otherwise
// Windows-1250, the encoding Polish Windows programs write.
QString decodeText(const QByteArray &bytes);

// A number as statements write it: a decimal comma or point, blanks (also no-break) between
// digit groups, a sign in front ("-12,50", "1 234,5", "1234.50"); with both a comma and a point
// the last one is the decimal mark and the other groups digits ("1.234,50", "1,234.50"). Empty
// for anything else ("12,5,0", "abc") and for a blank text.
std::optional<double> parseNumber(const QString &text);

// A day as statements write it: dd.MM.yyyy, yyyy-MM-dd, yyyy.MM.dd, dd-MM-yyyy, dd/MM/yyyy, dd.MM.yy,
// each optionally followed by a time (with a blank or a "T"); or a spreadsheet's serial day
// number (days since 30.12.1899, the fraction the time of day). Invalid for anything else.
struct Moment {
    QDate date;
    QTime time; // invalid when the text gives none
};
Moment parseMoment(const QString &text);
// A time of day: HH:mm or HH:mm:ss, or a spreadsheet's fraction of a day. Invalid otherwise.
QTime parseTime(const QString &text);
// The day of a spreadsheet's serial number, the fraction its time (1900 date system).
Moment serialMoment(double serial);

// A column title as compared: lower case, Polish letters without their marks, only letters
// and digits, a unit in brackets or a currency at the end left out ("Ilość (l)" -> "ilosc",
// "Kwota brutto PLN" -> "kwotabrutto").
QString headerKey(const QString &title);
// Lower case, Polish letters (and other marked Latin letters) without their marks, everything
// else as it is ("Olej Napędowy" -> "olej napedowy").
QString plainText(const QString &text);
// A registration as compared: upper case, without blanks or dashes ("wgm 45-123" -> "WGM45123").
QString registrationKey(const QString &text);
// A card number as compared: upper case letters and digits only; '*' kept (a masked digit).
QString cardKey(const QString &text);
// Whether a card number of a statement (perhaps masked with '*' or 'X' for some digits) is
// the stored one.
bool sameCard(const QString &statementCard, const QString &storedCard);

// "1 234,50", the Polish way, `decimals` places.
QString polishNumber(double value, int decimals);

} // namespace fuelimport
