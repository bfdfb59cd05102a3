/*
 * Reads dates and numbers out of loosely typed values and writes numbers in Polish style. numberOf
 * sends text through parseNumber and converts other types directly, and wholeNumberOf builds on
 * it.
 */
#include "fleet/model/values.h"

#include <QLocale>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace fleet
{

QDate isoDateOf(const QString &s)
{
    // The shape is checked first; 2025-02-30 passes here but still gives an invalid date.
    if (s.size() != 10 || s.at(4) != u'-' || s.at(7) != u'-')
        return {};
    return QDate::fromString(s, Qt::ISODate);
}

std::optional<double> parseNumber(const QString &text)
{
    QString t = text;
    t.remove(u' ').remove(u'\u00A0').remove(u'\u202F').remove(u'\t');
    t.replace(u',', u'.');
    static const QRegularExpression number(u"^[+-]?[0-9]+(\\.[0-9]+)?$"_s);
    if (!number.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double d = t.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<double> numberOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray)
        return parseNumber(value.toString());
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> wholeNumberOf(const QVariant &value)
{
    const std::optional<double> d = numberOf(value);
    // The cast cuts towards zero: 2.7 gives 2 and -2.7 gives -2.
    return d ? std::optional<qint64>(qint64(*d)) : std::nullopt;
}

QString polishNumber(double value, int decimals)
{
    return QLocale(QLocale::Polish, QLocale::Poland).toString(value, 'f', decimals);
}

} // namespace fleet
