#pragma once

#include "fleet/model/values.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace fleet
{

// A CSV file as a Polish spreadsheet opens it without questions: UTF-8 with a byte-order mark,
// fields separated by semicolons, rows ended by CR LF; a field holding a semicolon, a quote or
// a line break is quoted, its quotes doubled. Values are written as a Polish user reads them:
// dates dd.MM.yyyy, numbers with a decimal comma and no grouping. A text that begins with
// =, +, -, @, a tab or a carriage return gets a leading apostrophe, so that a spreadsheet shows
// it and never runs it as a formula; numbers (addInteger, addReal, addValue of a number) and
// dates are written as they are.
class CsvWriter
{
public:
    CsvWriter();
    // One field of the current row: the text (guarded as above).
    void addText(const QString &text);
    // One field of the current row: valueText(value, decimals).
    void addValue(const QVariant &value, int decimals = -1);
    // One field of the current row: UTF-8 text (guarded as above).
    void addUtf8(std::string_view utf8);
    // One field: text that is an ISO date (yyyy-MM-dd) as dd.MM.yyyy, any other as it is.
    void addTextOrDate(std::string_view utf8);
    // One field: a whole number, or a number with a decimal comma and as many places as it needs.
    void addInteger(qint64 value);
    void addReal(double value);
    // Ends the current row.
    void endRow();
    // What has been written.
    QByteArray bytes() const { return m_out.left(m_size); }
    // Room for so many bytes, so that a long file is not moved as it grows.
    void reserve(qsizetype bytes);

    // A value as the file holds it: empty for NULL; a date (or ISO date text) as dd.MM.yyyy;
    // a number with a decimal comma, `decimals` places (-1: as many as it needs), no grouping;
    // any other text as it is.
    static QString valueText(const QVariant &value, int decimals = -1);

private:
    void separate();
    // One field: the bytes, quoted where they need it, after an apostrophe with `guard`.
    void addField(std::string_view utf8, bool guard);
    // Appends bytes to the file (the one place that grows it).
    void put(const char *p, qsizetype n)
    {
        if (n == 0)
            return;
        if (m_size + n > m_out.size())
            reserve(std::max(m_out.size() * 2, m_size + n + 4096));
        std::memcpy(m_data + m_size, p, std::size_t(n));
        m_size += n;
    }
    void put(char c) { put(&c, 1); }

    QByteArray m_out; // its size is the room; m_size bytes of it are written
    char *m_data = nullptr;
    qsizetype m_size = 0;
    bool m_rowStarted = false;
};

} // namespace fleet
