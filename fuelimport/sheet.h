#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fuelimport
{

// The rows of a statement's table as its file holds them, each with the number a user finds
// it under: the line of a CSV file where the row begins, the row number of a spreadsheet.
// Empty rows are left out. Cells are text: numbers of a spreadsheet in its own notation
// ("412.5"), its dates (cells formatted as dates) as ISO text ("2026-02-12T14:30:00").
struct Sheet {
    struct Row {
        int number = 0;
        QStringList cells;
    };
    QList<Row> rows;
};

// A CSV file: fields separated by ';', ',' or a tab (whichever the first row uses most, in
// that order of preference), quoted fields with doubled quotes inside (and line breaks), rows
// ended by CR LF, LF or CR; UTF-8 with or without a byte-order mark, or Windows-1250. Empty
// with `error` set when the file holds no row.
std::optional<Sheet> readCsv(const QByteArray &bytes, QString *error);

// The first worksheet of an XLSX file, read with QuaZip and Qt's XML reader: shared strings,
// inline strings, numbers, booleans, and numbers formatted as dates turned into ISO text.
// Empty with `error` set for a file that is not a whole XLSX workbook (a cut or damaged zip,
// a part missing, XML that does not parse).
std::optional<Sheet> readXlsx(const QByteArray &bytes, QString *error);

// Whether the bytes begin as a zip archive does (an XLSX workbook).
bool looksLikeZip(const QByteArray &bytes);

} // namespace fuelimport
