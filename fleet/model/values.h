#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace fleet
{

// An ISO date text (yyyy-MM-dd) as the date it names; an invalid date for any other text.
QDate isoDateOf(const QString &text);

// Text typed as a number the Polish way: blanks (also no-break) between digit groups, a decimal
// comma or point ("412 380", "1 250,50", "1250.50", "1250,5"); empty for anything else, and
// for a blank text.
std::optional<double> parseNumber(const QString &text);

// A value of the fleet file (or of a form) as a number: a number, or text as parseNumber reads
// it; empty for NULL and for anything else. The whole number drops the fraction.
std::optional<double> numberOf(const QVariant &value);
std::optional<qint64> wholeNumberOf(const QVariant &value);

// "1 234,5" style: the Polish locale's grouping and decimal comma, `decimals` places.
QString polishNumber(double value, int decimals);

} // namespace fleet
