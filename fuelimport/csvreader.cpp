/*
 * Turns the bytes of a delimited text file into a sheet's rows of cells. readCsv decodes the text,
 * passes over line breaks at the start, lets separatorOf choose the separator from the first row,
 * then walks the text once, field by field. The line counter runs on through line breaks inside
 * quotes, so a row's number is the line of the file it starts on. Rows with nothing but blanks are
 * dropped without disturbing that count.
 */
#include "fuelimport/sheet.h"
#include "fuelimport/text.h"

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// The separator the first row uses most outside quotes: ';', tab, ',' in that order of
// preference on a tie; ';' for a row without any.
QChar separatorOf(QStringView text)
{
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
    // Quotes flip the state, so a doubled quote inside a field flips it twice and changes nothing.
    // In "a,b";c;d only the two semicolons are counted.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'\n' || c == u'\r')
            break;
        else if (c == u';')
            ++semicolons;
        else if (c == u'\t')
            ++tabs;
        else if (c == u',')
            ++commas;
    }
    if (semicolons >= tabs && semicolons >= commas)
        return u';';
    return tabs >= commas ? u'\t' : u',';
}

bool allEmpty(const QStringList &cells)
{
    for (const QString &c : cells)
        if (!c.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

std::optional<Sheet> readCsv(const QByteArray &bytes, QString *error)
{
    const QString text = decodeText(bytes);
    qsizetype start = 0;
    while (start < text.size() && (text.at(start) == u'\n' || text.at(start) == u'\r'))
        ++start;
    const QChar separator = separatorOf(QStringView(text).sliced(start));

    Sheet sheet;
    Sheet::Row row;
    int line = 1;
    const qsizetype n = text.size();
    const QChar *data = text.constData();
    qsizetype width = 0; // the widest row so far: room for the next one's cells
    auto endRow = [&] {
        // The width is taken before the cells are moved out.
        width = qMax(width, row.cells.size());
        if (!allEmpty(row.cells))
            sheet.rows << std::move(row);
        row = Sheet::Row();
        row.cells.reserve(width);
    };
    sheet.rows.reserve(text.count(u'\n') + 1);
    qsizetype i = start;
    // Line breaks skipped at the start still count; a \r\n pair counts once, at its \n.
    for (qsizetype skipped = 0; skipped < start; ++skipped)
        if (data[skipped] == u'\n' || (data[skipped] == u'\r' && !(skipped + 1 < n && data[skipped + 1] == u'\n')))
            ++line;
    row.number = line;
    // i may equal n: after a separator that ends the text one more, empty cell is still due, so
    // "a;b;" has three cells.
    while (i <= n) {
        // one field from i: quoted, or plain up to the separator or the line's end
        qsizetype j = i;
        // Blanks before an opening quote are passed over, but not a tab that is the separator,
        // since that would swallow an empty cell.
        while (j < n && (data[j] == u' ' || data[j] == u'\t') && data[j] != separator)
            ++j;
        QString field;
        if (j < n && data[j] == u'"') {
            ++j;
            for (;;) {
                if (j >= n)
                    break;
                const QChar c = data[j];
                if (c == u'"') {
                    if (j + 1 < n && data[j + 1] == u'"') {
                        field.append(u'"');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                if (c == u'\n' || (c == u'\r' && !(j + 1 < n && data[j + 1] == u'\n')))
                    ++line;
                field.append(c);
                ++j;
            }
            // text after the closing quote belongs to the field, as spreadsheets read it
            while (j < n && data[j] != separator && data[j] != u'\n' && data[j] != u'\r') {
                if (!data[j].isSpace())
                    field.append(data[j]);
                ++j;
            }
        } else {
            j = i;
            while (j < n && data[j] != separator && data[j] != u'\n' && data[j] != u'\r')
                ++j;
            field = QStringView(data + i, j - i).trimmed().toString();
        }
        row.cells << field;
        if (j < n && data[j] == separator) {
            i = j + 1;
            continue;
        }
        endRow();
        if (j >= n)
            break;
        if (data[j] == u'\r' && j + 1 < n && data[j + 1] == u'\n')
            ++j;
        ++line;
        row.number = line;
        i = j + 1;
        // A line break at the very end of the text starts no further row.
        if (i == n)
            break;
    }
    if (sheet.rows.isEmpty()) {
        if (error)
            *error = u"plik nie zawiera żadnego wiersza"_s;
        return std::nullopt;
    }
    return sheet;
}

} // namespace fuelimport
