/*
 * Turns fleet data into reports for print and into CSV bytes. Rows read by SQL pass through
 * outputValue, which gives them typed values, and gather in an OutputList; csvOf and tableOf then
 * render such a list as a file or as a printed table. The two cards put those tables together with
 * field blocks and deadlines in a Report. For a list on screen, listCsv writes cells straight into
 * a CsvWriter, while the listOf that takes a data source builds an OutputList. Only the vehicle
 * field groups are kept between calls.
 */
#include "fleet/output/fleetoutput.h"

#include "data/dataset.h"
#include "data/datasource.h"
#include "data/query.h"
#include "fleet/model/deadlines.h"
#include "fleet/model/fleetlog.h"
#include "fleet/model/lists.h"
#include "fleet/model/vehiclefields.h"
#include "fleet/output/csv.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// A value of a list as it is put out: a date as a date, a number as a number (also one typed
// the Polish way and stored as text), yes/no as "tak" or "nie", text as it is; NULL as null.
QVariant outputValue(const QVariant &v, ValueKind kind)
{
    // A NULL yes/no counts as "nie", so such a column holds a word in each row; for the other
    // kinds NULL stays null and comes out as an empty cell.
    if (v.isNull() || !v.isValid())
        return kind == ValueKind::YesNo ? QVariant(u"nie"_s) : QVariant();
    switch (kind) {
    // Text that isoDateOf cannot read as a date is passed on unchanged, so what was typed still
    // appears in the output.
    case ValueKind::Date: {
        const QDate date = isoDateOf(v.toString());
        return date.isValid() ? QVariant(date) : v;
    }
    case ValueKind::Kilometres:
        // The cast gives the QVariant an integer type, which printText prints without places. A
        // value that wholeNumberOf cannot read goes out as it came.
        if (const auto n = wholeNumberOf(v))
            return qlonglong(*n);
        return v;
    case ValueKind::Money:
    case ValueKind::Litres:
        if (const auto n = numberOf(v))
            return *n;
        return v;
    case ValueKind::YesNo:
        // A value that cannot be read as a whole number falls back to 0 and so to "nie"; 1 gives
        // "tak".
        return wholeNumberOf(v).value_or(0) != 0 ? u"tak"_s : u"nie"_s;
    case ValueKind::Text:
        break;
    }
    return v;
}

// The kinds given a number column here are the ones outputValue turns into numbers. The rest keep
// the defaults: decimals -1 and number false, so they are not right-aligned in a printed table.
OutputColumn outputColumn(const ListColumn &c)
{
    switch (c.kind) {
    case ValueKind::Kilometres:
        return {c.title, 0, true};
    case ValueKind::Money:
    case ValueKind::Litres:
        return {c.title, 2, true};
    default:
        return {c.title};
    }
}

// The rows of `sql` for the vehicle bound to ?1, each value put out as its column's kind.
QList<QVariantList> rowsOf(data::Connection *db, const QString &sql, const QString &key,
                           const QList<ValueKind> &kinds)
{
    // The query must select its columns in the order of `kinds`, because values are matched to
    // kinds by position alone.
    data::Query q(db, sql);
    q.bind(1, key);
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        row.reserve(kinds.size());
        for (int c = 0; c < kinds.size(); ++c)
            row.append(outputValue(q.value(c), kinds[c]));
        rows.append(row);
    }
    return rows;
}

// One list of the vehicle as its description says: its columns in order, its rows by its order.
OutputList listOf(data::Connection *db, const FleetList &list, const QString &key)
{
    // Titles, SQL columns and kinds grow in the same loop, so one index means the same column in
    // all three. The colours stay empty for these lists.
    OutputList out;
    out.title = list.title;
    out.fileStem = list.title;
    QStringList columns;
    QList<ValueKind> kinds;
    for (const ListColumn &c : list.columns) {
        out.columns << outputColumn(c);
        columns << c.column;
        kinds << c.kind;
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text from
    // the list's description; only the key is bound. Columns A and B of table T linked by K and
    // ordered by A give "select A, B from T where K = ?1 order by A".
    out.rows = rowsOf(db,
                      u"select %1 from %2 where %4 = ?1 order by %3"_s.arg(columns.join(u", "_s), list.table,
                                                                          list.orderBy, list.linkColumn()),
                      key, kinds);
    return out;
}

// Judges by the type held, not by the content: the text "412" is not a number here, while an
// integer 412 is.
bool isNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

} // namespace

// For Later the colour is an invalid QColor. nearestDeadlineData turns that into a null value;
// deadlinesBlock stores it in the table as it is.
QColor urgencyColor(Urgency urgency)
{
    switch (urgency) {
    case Urgency::Overdue:
        return QColor(190, 30, 30);
    case Urgency::Soon:
        return QColor(190, 110, 0);
    case Urgency::Later:
        break;
    }
    return {};
}

QString printText(const QVariant &value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    // Text in ISO form is printed as a date whatever column it comes from: "2026-04-14" becomes
    // "14.04.2026". A caller that wants text kept as typed must not send it through here, as
    // vehicleCard takes care to do.
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        const QDate date = isoDateOf(s);
        return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : s;
    }
    if (isNumber(value)) {
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        const bool integral = value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
        // Whole numbers without places skip the conversion to double, which holds integers exactly
        // only up to 2^53. With places asked for they do go through double, so 5 with two places
        // prints as "5,00".
        if (integral && decimals <= 0)
            return polish.toString(value.toLongLong());
        // With decimals -1 the shortest exact form is used: 7.5 prints as "7,5", and as "7,50"
        // with two places.
        return polish.toString(value.toDouble(), 'f',
                               decimals < 0 ? QLocale::FloatingPointShortest : decimals);
    }
    return value.toString();
}

// The columns decide the width of the file. A row shorter than the columns is filled up with empty
// fields and a longer one is cut, so values stay under their titles.
QByteArray csvOf(const OutputList &list)
{
    CsvWriter csv;
    for (const OutputColumn &c : list.columns)
        csv.addText(c.title);
    csv.endRow();
    for (const QVariantList &row : list.rows) {
        for (int c = 0; c < list.columns.size(); ++c)
            csv.addValue(c < row.size() ? row[c] : QVariant(), list.columns[c].decimals);
        csv.endRow();
    }
    return csv.bytes();
}

// Cells are filled up or cut to the number of columns as in csvOf, but the values go through
// printText, so numbers are grouped here and not in the CSV. Colours are copied without being
// matched to the rows; whoever fills the list must keep them in step.
ReportTable tableOf(const OutputList &list, const QString &emptyText)
{
    ReportTable t;
    for (const OutputColumn &c : list.columns) {
        t.headers << c.title;
        t.rightAligned << c.number;
    }
    t.rows.reserve(list.rows.size());
    for (const QVariantList &row : list.rows) {
        QStringList cells;
        cells.reserve(list.columns.size());
        for (int c = 0; c < list.columns.size(); ++c)
            cells << printText(c < row.size() ? row[c] : QVariant(), list.columns[c].decimals);
        t.rows.append(cells);
    }
    t.colors = list.colors;
    t.emptyText = emptyText;
    t.note = list.note;
    return t;
}

// The insurance lists are joined with "union all", so each must have the same number of columns
// with the same meaning in the same order. Titles and kinds are taken from the first of them and
// serve the rows of all.
VehicleLists readVehicleLists(data::Connection *db, const QString &key)
{
    VehicleLists l;
    // the four insurance kinds in one list, each row named by its kind; their columns mean
    // the same things under other names
    l.policies.title = u"Ubezpieczenia i winiety"_s;
    l.policies.fileStem = u"Ubezpieczenia"_s;
    l.policies.columns = {{u"Rodzaj"_s}};
    QStringList parts;
    QStringList kindNames;
    // The leading Text kind belongs to the "Rodzaj" column added above, so `kinds` and the columns
    // of the list keep the same positions.
    QList<ValueKind> kinds{ValueKind::Text};
    for (const FleetList &list : fleetLists()) {
        if (!list.insurance)
            continue;
        QStringList columns;
        for (const ListColumn &c : list.columns) {
            columns << c.column;
            // kindNames gets its first entry only after this inner loop, so the test holds just
            // for the first insurance list and the columns are not added again for the next ones.
            if (kindNames.isEmpty()) {
                l.policies.columns << outputColumn(c);
                kinds << c.kind;
            }
        }
        kindNames << list.what;
        // The first list becomes "select 1 as k, ?2 as rodzaj, …" and the second "select 2 as k,
        // ?3 as rodzaj, …". ?1 is the vehicle's key, shared by all parts, and k keeps the kinds in
        // the order of fleetLists().
        parts << u"select %1 as k, ?%2 as rodzaj, %3 from %4 where KLUCZAUTA = ?1"_s.arg(
            QString::number(kindNames.size()), QString::number(kindNames.size() + 1), columns.join(u", "_s),
            list.table);
    }
    if (!parts.isEmpty()) {
        // by kind, then by date
        data::Query q(db, u"select * from (%1) order by 1, 3"_s.arg(parts.join(u" union all "_s)));
        q.bind(1, key);
        // The name at index 0 goes to ?2, the number its part was built with. Both places must
        // change together.
        for (int i = 0; i < kindNames.size(); ++i)
            q.bind(2 + i, kindNames[i]);
        while (q.next()) {
            QVariantList row;
            // The + 1 steps over k, which serves only the sorting; index 0 of `kinds` thus reads
            // rodzaj.
            for (int c = 0; c < kinds.size(); ++c)
                row.append(outputValue(q.value(c + 1), kinds[c]));
            l.policies.rows.append(row);
        }
    }

    l.inspections = listOf(db, fleetList(u"przeglady"_s), key);
    l.services = listOf(db, fleetList(u"serwisy"_s), key);
    l.collisions = listOf(db, fleetList(u"kolizje"_s), key);
    l.other = listOf(db, fleetList(QString::fromUtf16(OtherCostsTable)), key);

    // the fuel log with the consumption of each full tank after its own columns
    const FleetList &fills = fleetList(u"tankowania"_s);
    l.fills = listOf(db, fills, key);
    // These are positions in the column description of "tankowania". If a column is added or moved
    // there, they must follow, or the consumption is worked out from the wrong values.
    const int date = 0, odometer = 1, litres = 2, amount = 3, full = 4;
    Q_ASSERT(fills.columns[full].column == u"PELNY"_s);
    QList<Fill> log;
    log.reserve(l.fills.rows.size());
    // The log gets one Fill per row in the same order, which lets perFill[i] be put back into row
    // i below. The full-tank flag is compared with "tak" because the rows already hold the words
    // made by outputValue.
    for (const QVariantList &row : std::as_const(l.fills.rows))
        log.append(Fill{row[date].toDate(), wholeNumberOf(row[odometer]), numberOf(row[litres]),
                        numberOf(row[amount]), row[full].toString() == u"tak"_s});
    const Consumption consumption = consumptionOf(log);
    l.averageConsumption = consumption.average;
    // The title and the cells go in at the same position, right after the full-tank column, and
    // the columns behind it move one to the right. A fill without a consumption gets a null cell,
    // so its row stays as wide as the others.
    l.fills.columns.insert(full + 1, {u"Spalanie (l/100 km)"_s, 1, true});
    for (int i = 0; i < l.fills.rows.size(); ++i) {
        QVariant perFill;
        if (i < consumption.perFill.size() && consumption.perFill[i].has_value())
            perFill = consumption.perFill[i].value();
        l.fills.rows[i].insert(full + 1, perFill);
    }
    if (l.averageConsumption)
        l.fills.note = u"Średnie spalanie: %1 l/100 km"_s.arg(printText(*l.averageConsumption, 1));
    return l;
}

// The groups are built on the first call and live until the program ends, so the reference may be
// kept.
const QList<VehicleFieldGroup> &vehicleFieldGroups()
{
    // the dialog's boxes, one group per page
    static const QList<VehicleFieldGroup> groups = [] {
        QList<VehicleFieldGroup> byPage;
        for (const VehicleFieldBox &box : vehicleFieldBoxes()) {
            // Only the last group is compared, so the boxes of one page must stand next to each
            // other. Pages A, A, B give two groups, while A, B, A would give three.
            if (byPage.isEmpty() || byPage.last().title != box.page)
                byPage.append({box.page, {}, {}});
            for (const VehicleField &f : box.fields) {
                byPage.last().fields.append({f.label, f.column});
                // Remembered so that vehicleCard can tell text holding a date from text that
                // merely looks like one.
                if (f.kind == ValueKind::Date)
                    byPage.last().dateColumns.append(f.column);
            }
        }
        return byPage;
    }();
    return groups;
}

namespace
{

// A card's "Terminy": each deadline, when and what is left, in its urgency's ink.
ReportBlock deadlinesBlock(const QList<Deadline> &deadlines, const QDate &today)
{
    OutputList due;
    due.columns = {{u"Termin"_s}, {u"Kiedy"_s}, {u"Pozostało"_s}};
    for (const Deadline &d : deadlines) {
        due.rows.append({d.what, whenText(d), leftText(d, today)});
        const QColor c = urgencyColor(urgencyOf(d, today));
        // One colour for each of the three columns, so the whole row is in the same ink. A fourth
        // column would need a fourth entry.
        due.colors.append({c, c, c});
    }
    ReportBlock terms;
    terms.kind = ReportBlock::Table;
    terms.title = u"Terminy"_s;
    terms.table = tableOf(due, u"Brak terminów."_s);
    return terms;
}

// What closes a card: a table for each of the owner's lists, then the remarks, if any.
void appendListsAndRemarks(Report &r, const QList<const OutputList *> &lists, const QString &remarks)
{
    for (const OutputList *list : lists) {
        ReportBlock b;
        b.kind = ReportBlock::Table;
        b.title = list->title;
        b.table = tableOf(*list);
        r.blocks.append(b);
    }
    // Trimming is only for the test: remarks of nothing but blanks add no block, and others are
    // printed with their spacing untouched.
    if (!remarks.trimmed().isEmpty()) {
        ReportBlock b;
        b.kind = ReportBlock::Text;
        b.title = u"Uwagi"_s;
        b.text = remarks;
        r.blocks.append(b);
    }
}

} // namespace

Report vehicleCard(const std::function<QVariant(const QString &)> &value, VehicleLists &lists,
                   const QList<Deadline> &deadlines, const QDate &today, const QString &edition)
{
    Report r;
    r.edition = edition;
    r.date = today;
    const QString nr = value(u"NRREJ"_s).toString().trimmed();
    r.title = nr.isEmpty() ? u"Karta pojazdu"_s : u"Karta pojazdu %1"_s.arg(nr);
    // The outer trim removes the blank left over when one part is missing: an empty MARKA with the
    // TYP "X1" gives "X1", and two empty parts give an empty subtitle.
    r.subtitle =
        (value(u"MARKA"_s).toString().trimmed() + u' ' + value(u"TYP"_s).toString().trimmed()).trimmed();

    for (const VehicleFieldGroup &g : vehicleFieldGroups()) {
        ReportBlock b;
        b.kind = ReportBlock::Fields;
        b.title = g.title;
        for (const auto &[label, column] : g.fields) {
            // printText would rewrite any text in ISO form, so text goes through it only for the
            // group's date columns. "2026-04-14" turns into "14.04.2026" there and stays as typed
            // elsewhere.
            const QVariant v = value(column);
            // a number typed into a text field stays as it was typed
            b.fields.append({label, v.typeId() == QMetaType::QString && !g.dateColumns.contains(column)
                                        ? v.toString()
                                        : printText(v)});
        }
        r.blocks.append(b);
    }

    // the deadlines, the service due by mileage among them
    r.blocks.append(deadlinesBlock(deadlines, today));

    appendListsAndRemarks(r, {&lists.policies, &lists.inspections, &lists.services, &lists.fills,
                              &lists.collisions, &lists.other},
                          value(u"UWAGI"_s).toString());
    return r;
}

// Gives other files access to the local listOf that reads by SQL; the public listOf below is a
// different overload that takes a data source.
OutputList ownerList(data::Connection *db, const FleetList &list, const QString &key)
{
    return listOf(db, list, key);
}

Report driverCard(const std::function<QVariant(const QString &)> &value, const QList<OutputList> &lists,
                  const QList<Deadline> &deadlines, const QDate &today, const QString &edition)
{
    Report r;
    r.edition = edition;
    r.date = today;
    const QString name = value(u"NAZWISKOIMIE"_s).toString().trimmed();
    r.title = name.isEmpty() ? u"Karta kierowcy"_s : u"Karta kierowcy %1"_s.arg(name);
    ReportBlock fields;
    fields.kind = ReportBlock::Fields;
    fields.title = u"Dane"_s;
    // Each value passes outputValue by its kind first, so dates and yes/no fields are already
    // typed when printed. UWAGI is left out because it closes the card in a block of its own.
    for (const ListColumn &c : driverFields())
        if (c.column != u"UWAGI"_s)
            fields.fields.append({c.title, printText(outputValue(value(c.column), c.kind))});
    r.blocks.append(fields);

    r.blocks.append(deadlinesBlock(deadlines, today));
    QList<const OutputList *> tables;
    // The loop variable must be a reference: the addresses taken are those of the caller's
    // elements, which outlive the building of the report.
    for (const OutputList &list : lists)
        tables.append(&list);
    appendListsAndRemarks(r, tables, value(u"UWAGI"_s).toString());
    return r;
}


QByteArray listCsv(data::DataSource *source, const QList<ShownColumn> &columns)
{
    data::Dataset *ds = source->dataset();
    const int rows = ds->recordCount(); // the rows still to read are read first
    const int fields = ds->columnCount();
    CsvWriter csv;
    qsizetype cellsPerRow = 0;
    for (const ShownColumn &c : columns)
        cellsPerRow += c.kindTitle.isEmpty() ? 1 : 2;
    // A guess of 14 bytes a cell and 2 for the line end, with one row more for the titles: 100
    // rows of 10 cells reserve 101 * 142 = 14342 bytes. A wrong guess costs only time or room,
    // since the writer grows when it must.
    csv.reserve(qsizetype(rows + 1) * (cellsPerRow * 14 + 2));
    for (const ShownColumn &c : columns) {
        csv.addText(c.title);
        if (!c.kindTitle.isEmpty())
            csv.addText(c.kindTitle);
    }
    csv.endRow();
    for (int r = 0; r < rows; ++r) {
        for (const ShownColumn &c : columns) {
            // Columns below `fields` are stored in the dataset and read from it; those from
            // `fields` on are computed, and the data source has to be asked for them.
            if (c.column < fields && c.number) {
                const data::detail::Cell cell = ds->cell(r, c.column);
                const QString text = cell.type == data::detail::CellType::Text
                                         ? QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size()))
                                         : QString();
                // Typed text that parses is written as a number, whole ones without places:
                // 412380.0 gives 412380 and 12.5 gives 12,5. Text that does not parse is kept as
                // typed. Cells stored as numbers have no text here and are written by their own
                // type further down.
                if (const std::optional<double> n = parseNumber(text); n && std::trunc(*n) == *n)
                    csv.addInteger(qint64(*n));
                else if (n)
                    csv.addReal(*n);
                else if (!text.isEmpty())
                    csv.addText(text);
                else if (cell.type == data::detail::CellType::Integer)
                    csv.addInteger(cell.integer);
                else if (cell.type == data::detail::CellType::Real)
                    csv.addReal(cell.real);
                else
                    csv.addUtf8({});
            } else if (c.column < fields) {
                // straight from the bytes held: a long list is written without a QVariant per value
                const data::detail::Cell cell = ds->cell(r, c.column);
                // NULL still writes an empty field; without it the rest of the row would slide
                // under the wrong titles.
                switch (cell.type) {
                case data::detail::CellType::Null:
                    csv.addUtf8({});
                    break;
                case data::detail::CellType::Integer:
                    csv.addInteger(cell.integer);
                    break;
                case data::detail::CellType::Real:
                    csv.addReal(cell.real);
                    break;
                case data::detail::CellType::Text:
                case data::detail::CellType::Blob:
                    csv.addTextOrDate(cell.bytes);
                    break;
                }
            } else if (!c.kindTitle.isEmpty()) {
                const QModelIndex index = source->index(r, c.column);
                const QDate date = source->data(index, Qt::UserRole).toDate();
                int y = 0, m = 0, d = 0;
                if (date.isValid())
                    date.getDate(&y, &m, &d);
                // The buffer has room for a year of exactly four digits. Any other year, like a
                // missing date, gives an empty field.
                if (date.isValid() && y >= 1000 && y <= 9999) {
                    // as the file keeps dates, which the writer puts out as dd.MM.yyyy
                    const char iso[10] = {char('0' + y / 1000),     char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                                          char('0' + y % 10),       '-',
                                          char('0' + m / 10),       char('0' + m % 10),       '-',
                                          char('0' + d / 10),       char('0' + d % 10)};
                    // The array has no closing zero, so its length must be given.
                    csv.addTextOrDate(std::string_view(iso, 10));
                } else {
                    csv.addUtf8({});
                }
                // The kind is written whether or not there is a date, so both titles have a field
                // in each row.
                csv.addText(source->data(index, DeadlineKindRole).toString());
            } else
                csv.addText(source->data(source->index(r, c.column), Qt::DisplayRole).toString());
        }
        csv.endRow();
    }
    return csv.bytes();
}

// Title and file stem are left empty here. A deadline column stays one cell with the text shown on
// screen, where listCsv splits it in two.
OutputList listOf(data::DataSource *source, const QList<ShownColumn> &columns)
{
    data::Dataset *ds = source->dataset();
    const int rows = ds->recordCount();
    const int fields = ds->columnCount();
    OutputList list;
    for (const ShownColumn &c : columns)
        list.columns.append({c.title});
    list.rows.reserve(rows);
    list.colors.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        QVariantList row;
        QList<QColor> colors;
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i].column;
            if (c < fields) {
                QVariant v = ds->value(r, c);
                // Whether a column is right-aligned is learnt from the data: one number in any row
                // marks the whole column. Computed columns are added as text and are not marked.
                if (isNumber(v))
                    list.columns[i].number = true;
                row.append(v);
                colors.append(QColor());
            } else {
                const QModelIndex index = source->index(r, c);
                row.append(source->data(index, Qt::DisplayRole).toString());
                // Where the source answers no ink, value<QColor>() gives an invalid colour, so
                // each row has as many colours as cells.
                colors.append(source->data(index, Qt::ForegroundRole).value<QColor>());
            }
        }
        list.rows.append(row);
        list.colors.append(colors);
    }
    return list;
}

// Blanks at the ends go first, then forbidden and control characters become "_", then closing dots
// are dropped: "A/B: 1." gives "A_B_ 1". A name of nothing but dots or blanks comes out empty.
QString safeFileName(const QString &name)
{
    QString s = name.trimmed();
    for (QChar &c : s)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|' || c.unicode() < 32)
            c = u'_';
    while (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

QVariant nearestDeadlineData(const Deadline &d, const QDate &today, int role, int soonDays)
{
    // An empty `what` stands for no deadline: the cell shows empty text and the other roles answer
    // null.
    if (d.what.isEmpty())
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    switch (role) {
    case Qt::UserRole:
        return d.date;
    case DeadlineKindRole:
        // The date and the kind fill separate CSV columns, so a service due by mileage carries its
        // whenText in brackets after its name.
        return d.mileage ? d.what + u" ("_s + whenText(d) + u')' : d.what;
    case Qt::DisplayRole:
        // A mileage deadline shows what is left until it, unless it is unrecorded; the others show
        // when they fall due.
        return (d.mileage && !d.unrecorded ? leftText(d, today) : whenText(d)) + u" \u2013 "_s + d.what;
    case Qt::ForegroundRole: {
        const QColor ink = urgencyColor(urgencyOf(d, today, soonDays));
        // An invalid colour is answered as null, which leaves the view its usual text colour.
        return ink.isValid() ? QVariant(ink) : QVariant();
    }
    default:
        return {};
    }
}


} // namespace fleet
