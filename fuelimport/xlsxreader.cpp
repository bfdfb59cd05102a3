/*
 * Turns the bytes of an XLSX workbook into the text rows of its first worksheet. The zip is opened
 * in memory and the worksheet's path is looked up. The shared strings and the date styles are
 * loaded before the worksheet itself, because its cells refer to both by index. Each part is held
 * whole in memory while it is parsed in one forward pass. Helpers report trouble by throwing, and
 * the entry point at the end turns that into an empty result with a message.
 */
#include "fuelimport/sheet.h"
#include "fuelimport/text.h"

#include <QBuffer>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <quazip.h>
#include <quazipfile.h>

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// No part of a statement's workbook comes near this; a larger one is not read (a zip's
// declared sizes are not trusted: reading stops at the limit).
constexpr qint64 MaxPartBytes = 512ll * 1024 * 1024;

// Thrown by the helpers below and caught in readXlsx, which hands the message to its caller; it
// must not leave this file.
struct Failure {
    QString message;
};

class Workbook
{
public:
    explicit Workbook(const QByteArray &bytes) : m_bytes(bytes), m_buffer(&m_bytes), m_zip(&m_buffer)
    {
        if (!m_zip.open(QuaZip::mdUnzip))
            throw Failure{u"plik nie jest skoroszytem XLSX albo jest uszkodzony"_s};
    }

    // A find also makes the entry the zip's current one, but part() selects by name again, so a
    // call here never affects a later read.
    bool has(const QString &name) { return m_zip.setCurrentFile(name, QuaZip::csInsensitive); }

    // A part of the workbook, whole and checked against its CRC.
    QByteArray part(const QString &name)
    {
        if (!m_zip.setCurrentFile(name, QuaZip::csInsensitive))
            throw Failure{u"w skoroszycie brak części %1"_s.arg(name)};
        QuaZipFile file(&m_zip);
        if (!file.open(QIODevice::ReadOnly))
            throw Failure{u"nie można odczytać części %1 skoroszytu"_s.arg(name)};
        QByteArray out;
        char chunk[65536];
        for (;;) {
            const qint64 n = file.read(chunk, sizeof chunk);
            if (n < 0)
                throw Failure{u"część %1 skoroszytu jest uszkodzona"_s.arg(name)};
            if (n == 0)
                break;
            // Checked before the append, so the collected bytes never exceed the limit, whatever
            // size the zip declares.
            if (out.size() + n > MaxPartBytes)
                throw Failure{u"część %1 skoroszytu jest zbyt duża"_s.arg(name)};
            out.append(chunk, n);
        }
        // The CRC verdict comes only on closing an entry that was read to its end, so the error
        // must be asked for after close(), not before.
        file.close();
        if (file.getZipError() != UNZ_OK)
            throw Failure{u"część %1 skoroszytu jest uszkodzona"_s.arg(name)};
        return out;
    }

private:
    // The order of these three matters: each later member is constructed with a pointer to the one
    // before it, and destruction runs in reverse, so the zip goes before the buffer it reads.
    QByteArray m_bytes;
    QBuffer m_buffer;
    QuaZip m_zip;
};

// To be called after a parsing loop: atEnd() is true after an XML error as well as at the real
// end, so without this check a broken part would pass for a short one.
void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw Failure{u"część %1 skoroszytu nie jest poprawnym XML-em"_s.arg(part)};
}

// The worksheet the workbook lists first, as a path inside the zip.
QString firstSheetPath(Workbook &book)
{
    const QString workbookPart = u"xl/workbook.xml"_s;
    QString relationId;
    {
        QXmlStreamReader xml(book.part(workbookPart));
        while (!xml.atEnd() && relationId.isEmpty()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet"_s) {
                // The relation's id is told from a plain "id" by having a namespace prefix,
                // whichever prefix the file uses. A sheet without one leaves relationId empty, and
                // the search goes on to the next sheet.
                for (const QXmlStreamAttribute &a : xml.attributes())
                    if (a.name() == u"id"_s && !a.prefix().isEmpty())
                        relationId = a.value().toString();
            }
        }
        checkXml(xml, workbookPart);
    }
    const QString relsPart = u"xl/_rels/workbook.xml.rels"_s;
    if (!relationId.isEmpty() && book.has(relsPart)) {
        QXmlStreamReader xml(book.part(relsPart));
        while (!xml.atEnd()) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"_s
                && xml.attributes().value(u"Id"_s) == relationId) {
                QString target = xml.attributes().value(u"Target"_s).toString();
                // A target with a leading slash counts from the zip's root, any other from the
                // folder xl: "/xl/worksheets/a.xml" becomes "xl/worksheets/a.xml", and
                // "worksheets/a.xml" becomes the same.
                if (target.startsWith(u'/'))
                    return target.mid(1);
                return u"xl/"_s + target;
            }
        }
        checkXml(xml, relsPart);
    }
    // The usual path, tried when no relation leads to a sheet; if the zip lacks it too, part()
    // throws when the worksheet is read.
    return u"xl/worksheets/sheet1.xml"_s;
}

// The text of the element the reader stands on, its runs joined (phonetic runs left out).
QString richText(QXmlStreamReader &xml)
{
    QString text;
    // The element's start tag is already consumed, hence 1. The loop ends just past the matching
    // end tag, so the caller carries on with the next sibling. On broken XML it stops early and
    // leaves the error for the caller's checkXml.
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (xml.name() == u"rPh"_s)
                phonetic = true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (xml.name() == u"rPh"_s)
                phonetic = false;
            break;
        case QXmlStreamReader::Characters:
            if (!phonetic)
                text += xml.text();
            break;
        default:
            break;
        }
    }
    return text;
}

QStringList sharedStrings(Workbook &book)
{
    QStringList strings;
    const QString part = u"xl/sharedStrings.xml"_s;
    // A workbook may do without this part; a cell that still refers to a shared string then reads
    // as empty.
    if (!book.has(part))
        return strings;
    QXmlStreamReader xml(book.part(part));
    while (!xml.atEnd()) {
        // Empty strings are kept as well, because cells refer to these entries by position.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si"_s)
            strings << richText(xml);
    }
    checkXml(xml, part);
    return strings;
}

// Whether a number format shows a date or a time: the built-in ones 14..22 and 45..47, or a
// format code with a day, month, year or hour outside quotes and brackets.
bool isDateFormat(int id, const QString &code)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (code.isEmpty())
        return false;
    // Text in quotes or brackets says nothing about dates: "[Red]0.00" has its only "d" inside
    // brackets and is no date, while "yyyy-mm-dd" is one at its first letter.
    bool quoted = false;
    int bracket = 0;
    for (const QChar c : code) {
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'[')
            ++bracket;
        else if (c == u']')
            bracket = qMax(0, bracket - 1);
        else if (bracket == 0 && (c == u'd' || c == u'D' || c == u'y' || c == u'Y' || c == u'h' || c == u'H'
                                  || c == u'm' || c == u'M'))
            return true;
    }
    return false;
}

// The cell styles (by index) whose number format is a date or a time.
QSet<int> dateStyles(Workbook &book)
{
    QSet<int> styles;
    const QString part = u"xl/styles.xml"_s;
    if (!book.has(part))
        return styles;
    QXmlStreamReader xml(book.part(part));
    QHash<int, QString> codes;
    // xf elements also stand in other lists of this part, but a cell's style counts only those
    // within cellXfs. The format codes have to come earlier in the part, since each xf is judged
    // as it is met.
    bool inCellXfs = false;
    int index = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"numFmt"_s) {
                codes.insert(xml.attributes().value(u"numFmtId"_s).toInt(),
                             xml.attributes().value(u"formatCode"_s).toString());
            } else if (xml.name() == u"cellXfs"_s) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf"_s) {
                const int id = xml.attributes().value(u"numFmtId"_s).toInt();
                if (isDateFormat(id, codes.value(id)))
                    styles.insert(index);
                // Counts every xf, date or not, to stay in step with the cells' style indexes.
                ++index;
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs"_s) {
            inCellXfs = false;
        }
    }
    checkXml(xml, part);
    return styles;
}

// The column of a cell reference ("C12" -> 2); -1 without one.
int columnOf(QStringView reference)
{
    // Letters are digits 1 to 26 in base 26: "AB7" gives 1 * 26 + 2 = 28, so column 27 counted
    // from zero. Stopping at a fourth letter also keeps the number from overflowing.
    int column = 0, letters = 0;
    for (const QChar c : reference) {
        if (c >= u'A' && c <= u'Z') {
            column = column * 26 + (c.unicode() - u'A' + 1);
            if (++letters > 3)
                return -1;
        } else {
            break;
        }
    }
    return letters == 0 ? -1 : column - 1;
}

// A spreadsheet's date serial as ISO text, with the time where it has one.
QString isoOfSerial(const QString &value)
{
    bool ok = false;
    const double serial = value.toDouble(&ok);
    if (!ok)
        return value;
    const Moment m = serialMoment(serial);
    // Without a valid date the result is the time alone, or the original text if there is no time
    // either.
    if (!m.date.isValid())
        return m.time.isValid() ? m.time.toString(u"HH:mm:ss"_s) : value;
    if (!m.time.isValid())
        return m.date.toString(Qt::ISODate);
    return m.date.toString(Qt::ISODate) + u'T' + m.time.toString(u"HH:mm:ss"_s);
}

// The widest row a statement can have; a cell further right is ignored.
constexpr int MaxColumns = 1024;

Sheet readWorksheet(Workbook &book, const QString &path, const QStringList &strings, const QSet<int> &dates)
{
    Sheet sheet;
    QXmlStreamReader xml(book.part(path));
    Sheet::Row row;
    int nextRow = 1;
    int nextColumn = 0;
    bool inRow = false;
    // Keeps a row only if some cell has more than blanks, so a row's place in sheet.rows can
    // differ from its number. The cells are cleared either way, since the same Row object is
    // reused.
    auto endRow = [&] {
        for (const QString &c : std::as_const(row.cells)) {
            if (!c.trimmed().isEmpty()) {
                sheet.rows << row;
                break;
            }
        }
        row.cells.clear();
    };
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"row"_s) {
            const int r = xml.attributes().value(u"r"_s).toInt();
            // A row without a usable number follows the one before: after row 5 it becomes 6.
            row.number = r > 0 ? r : nextRow;
            nextRow = row.number + 1;
            nextColumn = 0;
            inRow = true;
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"row"_s) {
            endRow();
            inRow = false;
        } else if (token == QXmlStreamReader::StartElement && xml.name() == u"c"_s && inRow) {
            const QXmlStreamAttributes attributes = xml.attributes();
            int column = columnOf(attributes.value(u"r"_s));
            // A cell without a usable reference stands right of the previous one, so after C2 it
            // lands in column 3. Cells without a value move this position too.
            if (column < 0)
                column = nextColumn;
            nextColumn = column + 1;
            const QString type = attributes.value(u"t"_s).toString();
            // Style indexes start at 0, so -1 is never found among the date styles.
            const int style = attributes.hasAttribute(u"s"_s) ? attributes.value(u"s"_s).toInt() : -1;
            QString value;
            bool hasValue = false;
            int depth = 1;
            // readElementText and richText consume their own end tags, so only other children,
            // such as a formula, raise the depth; their text is passed over.
            while (depth > 0 && !xml.atEnd()) {
                const auto t = xml.readNext();
                if (t == QXmlStreamReader::StartElement) {
                    if (xml.name() == u"v"_s) {
                        value = xml.readElementText();
                        hasValue = true;
                    } else if (xml.name() == u"is"_s) {
                        value = richText(xml);
                        hasValue = true;
                    } else {
                        ++depth;
                    }
                } else if (t == QXmlStreamReader::EndElement) {
                    --depth;
                }
            }
            if (!hasValue || column >= MaxColumns)
                continue;
            if (type == u"s"_s) {
                bool ok = false;
                const int index = value.toInt(&ok);
                // An index that is no number or lies outside the list gives an empty cell and does
                // not fail the file.
                value = ok && index >= 0 && index < strings.size() ? strings.at(index) : QString();
            } else if (type == u"b"_s) {
                value = value == u"1"_s ? u"PRAWDA"_s : u"FAŁSZ"_s;
            } else if (type == u"e"_s) {
                value.clear();
            } else if ((type.isEmpty() || type == u"n"_s) && dates.contains(style)) {
                value = isoOfSerial(value);
            }
            // Fills the gap so that an index in cells is the column: a row starting at C gets two
            // empty cells first. The column limit above bounds this padding. A repeated reference
            // overwrites the earlier value.
            while (row.cells.size() <= column)
                row.cells << QString();
            row.cells[column] = value;
        }
    }
    checkXml(xml, path);
    return sheet;
}

} // namespace

bool looksLikeZip(const QByteArray &bytes)
{
    // The second signature is the end record, with which a zip without entries begins.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

std::optional<Sheet> readXlsx(const QByteArray &bytes, QString *error)
{
    try {
        Workbook book(bytes);
        const QString path = firstSheetPath(book);
        const QStringList strings = sharedStrings(book);
        const QSet<int> dates = dateStyles(book);
        Sheet sheet = readWorksheet(book, path, strings, dates);
        // Also reached when the sheet has rows but all of them are blank.
        if (sheet.rows.isEmpty())
            throw Failure{u"arkusz nie zawiera żadnego wiersza"_s};
        return sheet;
    } catch (const Failure &f) {
        if (error)
            *error = f.message;
        return std::nullopt;
    }
}

} // namespace fuelimport
