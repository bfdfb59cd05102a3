/*
 * Builds semicolon-separated UTF-8 text in memory, field by field. Both addText and addValue end
 * in addUtf8, which writes the separator and quotes where needed, and endRow closes the row.
 * valueText turns variants into text with day-first dates and decimal commas, which need no quotes
 * beside a semicolon separator.
 */
#include "records/csv.h"

#include <QDate>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace records
{

namespace
{
// An ISO date text (yyyy-MM-dd) as the date it names; invalid for any other text.
QDate isoDate(const QString &s)
{
    // The shape is checked first so that longer texts, such as a date with a time, are left as
    // they are.
    if (s.size() != 10 || s.at(4) != u'-' || s.at(7) != u'-')
        return {};
    return QDate::fromString(s, Qt::ISODate);
}
} // namespace

CsvWriter::CsvWriter()
{
    m_out.reserve(4096);
    // The byte order mark lets spreadsheet programs recognise the text as UTF-8.
    m_out.append("\xEF\xBB\xBF");
}

void CsvWriter::separate()
{
    if (m_rowStarted)
        m_out.append(';');
    m_rowStarted = true;
}

void CsvWriter::addUtf8(const QByteArray &utf8)
{
    separate();
    bool quote = false;
    for (const char c : utf8) {
        if (c == ';' || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        m_out.append(utf8);
        return;
    }
    // Inner quotes are doubled: `a;"b"` is written as `"a;""b"""`.
    m_out.append('"');
    for (const char c : utf8) {
        if (c == '"')
            m_out.append('"');
        m_out.append(c);
    }
    m_out.append('"');
}

void CsvWriter::addText(const QString &text)
{
    addUtf8(text.toUtf8());
}

void CsvWriter::addValue(const QVariant &value, int decimals)
{
    addUtf8(valueText(value, decimals).toUtf8());
}

void CsvWriter::endRow()
{
    m_out.append("\r\n");
    m_rowStarted = false;
}

QString CsvWriter::valueText(const QVariant &value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        // Dates held as text are recognised too: `2024-03-05` gives `05.03.2024`, while
        // `2024-02-30` is no date and stays as it is.
        const QDate date = isoDate(s);
        return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : s;
    }
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Negative `decimals` means as many digits as the number needs; 1234.5 with 2 gives
        // `1234,50`.
        QString s = QLocale::c().toString(v, 'f', decimals < 0 ? QLocale::FloatingPointShortest : decimals);
        s.replace(u'.', u',');
        return s;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        if (decimals > 0) {
            QString s = QLocale::c().toString(value.toDouble(), 'f', decimals);
            s.replace(u'.', u',');
            return s;
        }
        return value.toString();
    default:
        return value.toString();
    }
}

} // namespace records
