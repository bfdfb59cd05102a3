#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace records
{

// A CSV file as a Polish spreadsheet opens it without questions: UTF-8 with a byte-order mark,
// fields separated by semicolons, rows ended by CR LF; a field holding a semicolon, a quote or
// a line break is quoted, its quotes doubled. Values are written as a Polish user reads them:
// dates dd.MM.yyyy, numbers with a decimal comma and no grouping.
class CsvWriter
{
public:
    CsvWriter();
    // One field of the current row, as it is.
    void addText(const QString &text);
    // One field of the current row: valueText(value, decimals).
    void addValue(const QVariant &value, int decimals = -1);
    // Ends the current row.
    void endRow();
    const QByteArray &bytes() const { return m_out; }

    // A value as the file holds it: empty for NULL; a date (or ISO date text) as dd.MM.yyyy;
    // a number with a decimal comma, `decimals` places (-1: as many as it needs), no grouping;
    // any other text as it is.
    static QString valueText(const QVariant &value, int decimals = -1);

private:
    void separate();
    void addUtf8(const QByteArray &utf8);

    QByteArray m_out;
    bool m_rowStarted = false;
};

} // namespace records
