#include "fuelimport/sheet.h"
#include "fuelimport/text.h"

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// The separator the first row uses most outside quotes: ';', tab, ',' in that order of
// preference on a tie; ';' for a row without any.
QChar separatorOf(const QString &text)
{
    int semicolons = 0, tabs = 0, commas = 0;
    bool quoted = false;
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
    const QChar separator = separatorOf(QStringView(text).sliced(start).toString());

    Sheet sheet;
    Sheet::Row row;
    QString field;
    bool quoted = false, wasQuoted = false;
    int line = 1;
    row.number = 1;
    auto endField = [&] {
        row.cells << (wasQuoted ? field : field.trimmed());
        field.clear();
        wasQuoted = false;
    };
    auto endRow = [&] {
        endField();
        if (!allEmpty(row.cells))
            sheet.rows << row;
        row.cells.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text.at(i + 1) == u'\n')))
                    ++line;
                field.append(c);
            }
            continue;
        }
        if (c == u'"' && field.trimmed().isEmpty() && !wasQuoted) {
            field.clear();
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            endRow();
            ++line;
            row.number = line;
        } else if (wasQuoted) {
            // text after a closing quote belongs to the field, as spreadsheets read it
            if (!c.isSpace())
                field.append(c);
        } else {
            field.append(c);
        }
    }
    endRow();
    if (sheet.rows.isEmpty()) {
        if (error)
            *error = u"plik nie zawiera żadnego wiersza"_s;
        return std::nullopt;
    }
    return sheet;
}

} // namespace fuelimport
