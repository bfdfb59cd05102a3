/*
 * Writes semicolon-separated UTF-8 rows for a spreadsheet, with dates as dd.MM.yyyy and decimal
 * commas. Fields are added left to right and endRow closes the row. Variants are first turned into
 * text by valueText, while addTextOrDate, addInteger and addReal write plain values straight from
 * a small local buffer. Text that could pass for a formula gets an apostrophe in front; numbers do
 * not.
 */
#include "fleet/output/csv.h"

#include <QDate>
#include <QLocale>

#include <charconv>

using namespace Qt::StringLiterals;

namespace fleet
{

CsvWriter::CsvWriter()
{
    reserve(4096);
    // The UTF-8 byte order mark, by which spreadsheets recognise the encoding and show Polish
    // letters correctly.
    put("\xEF\xBB\xBF", 3);
}

void CsvWriter::reserve(qsizetype bytes)
{
    if (bytes > m_out.size())
        m_out.resize(bytes);
    // Taken again after resizing, as the buffer may have moved.
    m_data = m_out.data();
}

void CsvWriter::separate()
{
    // The separator goes before a field, so a row has none at its end. An empty first field also
    // counts as started, which keeps the columns in place.
    if (m_rowStarted)
        put(';');
    m_rowStarted = true;
}

namespace
{

// A text that a spreadsheet would take for a formula (or that a formula could hide behind)
// starts with one of these; a leading apostrophe makes it plain text there.
bool looksLikeFormula(std::string_view utf8)
{
    if (utf8.empty())
        return false;
    const char c = utf8.front();
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

} // namespace

void CsvWriter::addUtf8(std::string_view utf8)
{
    addField(utf8, looksLikeFormula(utf8));
}

void CsvWriter::addField(std::string_view utf8, bool guard)
{
    separate();
    bool quote = false;
    // Quotes are used only when the text holds a separator, a quote or a line break.
    for (const char c : utf8) {
        if (c == ';' || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        if (guard)
            put('\'');
        put(utf8.data(), qsizetype(utf8.size()));
        return;
    }
    put('"');
    // The apostrophe goes inside the quotes to be part of the field: =A;B" is written as
    // "'=A;B""".
    if (guard)
        put('\'');
    for (const char c : utf8) {
        if (c == '"')
            put('"');
        put(c);
    }
    put('"');
}

void CsvWriter::addText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    addUtf8(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

void CsvWriter::addValue(const QVariant &value, int decimals)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        // a number stays a number, its sign included
        const QByteArray utf8 = valueText(value, decimals).toUtf8();
        // The guard is off, so -5 stays a number; the same characters added as text would get the
        // apostrophe.
        addField(std::string_view(utf8.constData(), std::size_t(utf8.size())), false);
        return;
    }
    default:
        addText(valueText(value, decimals));
    }
}

void CsvWriter::addTextOrDate(std::string_view s)
{
    // Gives -1 when a character is not a digit, which no real number here can be.
    auto digits = [&s](std::size_t from, std::size_t n) {
        int v = 0;
        for (std::size_t i = from; i < from + n; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return -1;
            v = v * 10 + (s[i] - '0');
        }
        return v;
    };
    if (s.size() == 10 && s[4] == '-' && s[7] == '-') {
        const int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
        // 2025-03-07 becomes 07.03.2025 by moving the characters, without building a QString. A
        // day that does not exist, such as 2025-02-30, is written as the text it is.
        if (y >= 0 && m >= 0 && d >= 0 && QDate::isValid(y, m, d)) {
            separate();
            const char date[10] = {s[8], s[9], '.', s[5], s[6], '.', s[0], s[1], s[2], s[3]};
            put(date, 10);
            return;
        }
    }
    addUtf8(s);
}

void CsvWriter::addInteger(qint64 value)
{
    separate();
    // Enough for the longest qint64, 20 characters with its sign.
    char buffer[24];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    put(buffer, end - buffer);
}

void CsvWriter::addReal(double value)
{
    separate();
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) {
        addText(valueText(value));
        return;
    }
    // to_chars writes a decimal point whatever the locale: 1250.5 becomes 1250,5.
    for (char *c = buffer; c != result.ptr; ++c)
        if (*c == '.')
            *c = ',';
    put(buffer, result.ptr - buffer);
}

void CsvWriter::endRow()
{
    put("\r\n", 2);
    // The next field then starts its row without a separator.
    m_rowStarted = false;
}

QString CsvWriter::valueText(const QVariant &value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString s = value.toString();
        const QDate date = isoDateOf(s);
        return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : s;
    }
    case QMetaType::QDate:
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = value.toDouble();
        // Negative decimals mean the shortest text that gives the same number back. The C locale
        // puts no grouping between thousands, so only the point has to be replaced.
        QString s = QLocale::c().toString(v, 'f', decimals < 0 ? QLocale::FloatingPointShortest : decimals);
        s.replace(u'.', u',');
        return s;
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Whole numbers get places only when asked for: 12 with two decimals is 12,00.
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

} // namespace fleet
