/*
 * Turns vehicle data into printed reports, previews, PDF files and CSV files. Control starts at
 * the menu built by the `FleetOutput` constructor: a print action builds a `Report` and hands it
 * to `output` with a target, a CSV action goes to `exportCsv`, and PDF and CSV bytes both end in
 * `save`. The vehicle card combines the current row of `adauta` with lists read from the database
 * by key, while the list of vehicles follows the columns as the grid shows them.
 */
#include "records/fleetoutput.h"

#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/sqlite.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/filewrite.h"
#include "platform/messages.h"
#include "platform/savename.h"
#include "records/csv.h"
#include "records/deadlines.h"
#include "records/fleet.h"
#include "records/fleetlog.h"
#include "records/vehiclefields.h"

#include <QDir>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <sqlite3.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace records
{

namespace
{

// A column of a row as a typed value: NULL as null, ISO date text as a date.
QVariant columnValue(sqlite3_stmt *st, int c)
{
    // SQLite types each value and not the column, so the same column may give a number in one row
    // and text in the next. Callers therefore have to look at the type of each value.
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_column_int64(st, c));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_NULL:
        return {};
    default: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                            sqlite3_column_bytes(st, c));
        const QDate date = isoDateOf(s);
        return date.isValid() ? QVariant(date) : QVariant(s);
    }
    }
}

// The rows `sql` gives for the vehicle bound to its first parameter.
QList<QVariantList> rowsOf(sqlite3 *db, const QString &sql, const QString &key)
{
    data::detail::Statement st(db, sql);
    const QByteArray k = key.toUtf8();
    // One binding is enough even when the SQL names `?1` several times, as the union of the
    // insurance tables does. `SQLITE_TRANSIENT` makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(st.get(), 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
    QList<QVariantList> rows;
    const int n = sqlite3_column_count(st.get());
    while (st.step()) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(columnValue(st.get(), c));
        rows.append(row);
    }
    return rows;
}

// Looks at the stored type only: text made of digits is not a number here, so registration or
// policy numbers kept as text are not reformatted or right-aligned.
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

// Decimals below zero ask for the shortest form: 7.5 prints as `7,5` with -1 and as `7,50` with 2.
// A whole number also takes the decimals asked for, so an amount stored as the integer 40 prints
// as `40,00` in a column with 2 decimals.
QString printText(const QVariant &value, int decimals)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(u"dd.MM.yyyy"_s);
    // Values coming from a dataset may still hold dates as ISO text, so text is tried as a date
    // before it is printed as it stands.
    if (value.typeId() == QMetaType::QString) {
        const QString s = value.toString();
        const QDate date = isoDateOf(s);
        return date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : s;
    }
    if (isNumber(value)) {
        const QLocale polish(QLocale::Polish, QLocale::Poland);
        const bool integral = value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
        if (integral && decimals <= 0)
            return polish.toString(value.toLongLong());
        return polish.toString(value.toDouble(), 'f',
                               decimals < 0 ? QLocale::FloatingPointShortest : decimals);
    }
    return value.toString();
}

QByteArray csvOf(const OutputList &list)
{
    CsvWriter csv;
    for (const OutputColumn &c : list.columns)
        csv.addText(c.title);
    csv.endRow();
    for (const QVariantList &row : list.rows) {
        // The columns set the width, not the row: a row that is too short is filled with empty
        // values, so each line has as many cells as the heading.
        for (int c = 0; c < list.columns.size(); ++c)
            csv.addValue(c < row.size() ? row[c] : QVariant(), list.columns[c].decimals);
        csv.endRow();
    }
    return csv.bytes();
}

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
        // Short rows are padded as in `csvOf`, which keeps the cells in step with the headers and
        // with the colours, both matched by position.
        for (int c = 0; c < list.columns.size(); ++c)
            cells << printText(c < row.size() ? row[c] : QVariant(), list.columns[c].decimals);
        t.rows.append(cells);
    }
    t.colors = list.colors;
    t.emptyText = emptyText;
    t.note = list.note;
    return t;
}

VehicleLists readVehicleLists(sqlite3 *db, const QString &key)
{
    // In each list the order of the selected columns must be that of `columns`, since cells and
    // headings are matched by position alone. A column added to one has to be added to the other
    // at the same place.
    VehicleLists l;
    const OutputColumn date{u"Data"_s};
    const OutputColumn odometer{u"Licznik (km)"_s, 0, true};
    auto money = [](const QString &title) { return OutputColumn{title, 2, true}; };

    l.policies.title = u"Ubezpieczenia i winiety"_s;
    l.policies.fileStem = u"Ubezpieczenia"_s;
    l.policies.columns = {
        {u"Rodzaj"_s}, {u"Ważna do"_s}, {u"Ubezpieczyciel"_s}, {u"Nr polisy"_s}, money(u"Wartość"_s)};
    // The four tables name their columns differently; the aliases of the first select hold for the
    // whole union. `k` is there only for sorting and keeps the kinds in the order OC, AC, NW,
    // Winieta, with the expiry dates ascending inside each.
    l.policies.rows =
        rowsOf(db,
               u"select Rodzaj, Wazna, Ubezp, Nr, Wart from ("
               "select 1 as k, 'OC' as Rodzaj, WAZNADO as Wazna, UBEZPIECZYCIEL as Ubezp, NRPOLISY as Nr, "
               "WART as Wart "
               "from oc where KLUCZAUTA = ?1 union all "
               "select 2, 'AC', WAZNA, UBEZP, NR, WART from ac where KLUCZAUTA = ?1 union all "
               "select 3, 'NW', WAZNA, UBEZP, NRPOLISY, WARTOSC from nw where KLUCZAUTA = ?1 union all "
               "select 4, 'Winieta', WAZNA, UBEZP, NRPOLISY, WARTOSC from wineta where KLUCZAUTA = ?1) "
               "order by k, Wazna"_s,
               key);

    l.inspections.title = u"Przeglądy okresowe"_s;
    l.inspections.fileStem = u"Przeglądy okresowe"_s;
    l.inspections.columns = {{u"Rodzaj"_s}, {u"Data wykonania"_s}, {u"Ważne do"_s}, {u"Uwagi"_s}};
    l.inspections.rows = rowsOf(
        db,
        u"select RODZAJ, DATAWYK, WAZNADO, UWAGI from przeglady where KLUCZAUTA = ?1 order by WAZNADO, RODZAJ"_s,
        key);

    l.services.title = u"Przeglądy serwisowe"_s;
    l.services.fileStem = u"Przeglądy serwisowe"_s;
    l.services.columns = {date, odometer, {u"Opis"_s}, {u"Warsztat"_s}, money(u"Koszt (zł)"_s)};
    l.services.rows = rowsOf(
        db,
        u"select DATA, LICZNIK, OPIS, WARSZTAT, KOSZT from serwisy where KLUCZAUTA = ?1 order by DATA, LICZNIK"_s,
        key);

    l.fills.title = u"Tankowania"_s;
    l.fills.fileStem = u"Tankowania"_s;
    l.fills.columns = {date,
                       odometer,
                       {u"Litry"_s, 2, true},
                       money(u"Kwota (zł)"_s),
                       {u"Pełny bak"_s},
                       {u"Spalanie (l/100 km)"_s, 1, true},
                       {u"Stacja, uwagi"_s}};
    // The rows are sorted by date and then odometer because `consumptionOf` sums the litres in
    // list order; two fills on one day would otherwise be able to swap places.
    const QList<QVariantList> fills = rowsOf(
        db,
        u"select DATA, LICZNIK, LITRY, KWOTA, PELNY, UWAGI from tankowania where KLUCZAUTA = ?1 order by DATA, LICZNIK"_s,
        key);
    QList<Fill> log;
    log.reserve(fills.size());
    // `log` gets one entry per row, so index i means the same fill in `fills`, `log` and
    // `consumption.perFill`. An empty PELNY counts as not full, and missing litres or readings
    // stay empty instead of turning into 0.
    for (const QVariantList &row : fills)
        log.append(Fill{row[0].toDate(), wholeNumberOf(row[1]), numberOf(row[2]), numberOf(row[3]),
                        wholeNumberOf(row[4]).value_or(0) != 0});
    const Consumption consumption = consumptionOf(log);
    l.averageConsumption = consumption.average;
    l.fills.rows.reserve(fills.size());
    for (int i = 0; i < fills.size(); ++i) {
        const QVariantList &row = fills[i];
        // Stays null for a partial fill or a stretch that could not be worked out, which leaves
        // the cell empty.
        QVariant perFill;
        if (i < consumption.perFill.size() && consumption.perFill[i].has_value())
            perFill = consumption.perFill[i].value();
        l.fills.rows.append(
            {row[0], row[1], row[2], row[3], log[i].full ? u"tak"_s : u"nie"_s, perFill, row[5]});
    }
    // The note appears only when at least one stretch between full tanks gave a figure.
    if (l.averageConsumption)
        l.fills.note = u"Średnie spalanie: %1 l/100 km"_s.arg(printText(*l.averageConsumption, 1));

    l.collisions.title = u"Kolizje"_s;
    l.collisions.fileStem = u"Kolizje"_s;
    l.collisions.columns = {
        {u"Data zdarzenia"_s}, {u"Kierujący"_s},      {u"Nr szkody"_s}, money(u"Koszt naprawy"_s),
        money(u"Odszk. AC"_s), money(u"Odszk. OC"_s), {u"Uwagi"_s}};
    l.collisions.rows =
        rowsOf(db,
               u"select DATA, KIERUJACY, NRSZKODY, KOSZTNAPRAWY, ODSZKAC, ODSZKOC, UWAGI from kolizje "
               "where KLUCZAUTA = ?1 order by DATA"_s,
               key);
    return l;
}

const QList<VehicleFieldGroup> &vehicleFieldGroups()
{
    // the dialog's boxes, one group per page
    static const QList<VehicleFieldGroup> groups = [] {
        // Neighbouring boxes of the same page are merged into one group. Only the last group is
        // compared, so the boxes of a page must stand next to each other in `vehicleFieldBoxes()`.
        // The list is built on the first call and kept, so the returned reference stays valid.
        QList<VehicleFieldGroup> byPage;
        for (const VehicleFieldBox &box : vehicleFieldBoxes()) {
            if (byPage.isEmpty() || byPage.last().title != box.page)
                byPage.append({box.page, {}, {}});
            for (const VehicleField &f : box.fields) {
                byPage.last().fields.append({f.label, f.column});
                if (f.date)
                    byPage.last().dateColumns.append(f.column);
            }
        }
        return byPage;
    }();
    return groups;
}

Report vehicleCard(const std::function<QVariant(const QString &)> &value, VehicleLists &lists,
                   const QList<Deadline> &deadlines, const QDate &today, const QString &edition)
{
    // The blocks are printed in the order they are appended: the field groups, the deadlines, the
    // five lists and finally the remarks. `value` is asked by column name and may answer with a
    // null value, which prints as an empty field.
    Report r;
    r.edition = edition;
    r.date = today;
    const QString nr = value(u"NRREJ"_s).toString().trimmed();
    r.title = nr.isEmpty() ? u"Karta pojazdu"_s : u"Karta pojazdu %1"_s.arg(nr);
    // The outer trim removes the joining blank when the make or the type is missing.
    r.subtitle =
        (value(u"MARKA"_s).toString().trimmed() + u' ' + value(u"TYP"_s).toString().trimmed()).trimmed();

    for (const VehicleFieldGroup &g : vehicleFieldGroups()) {
        ReportBlock b;
        b.kind = ReportBlock::Fields;
        b.title = g.title;
        for (const auto &[label, column] : g.fields) {
            // Only columns listed in `dateColumns` have their text looked at for a date, so other
            // text that happens to look like an ISO date is not rewritten.
            const QVariant v = value(column);
            // a number typed into a text field stays as it was typed
            b.fields.append({label, v.typeId() == QMetaType::QString && !g.dateColumns.contains(column)
                                        ? v.toString()
                                        : printText(v)});
        }
        r.blocks.append(b);
    }

    // the deadlines, the service due by mileage among them
    OutputList due;
    due.columns = {{u"Termin"_s}, {u"Kiedy"_s}, {u"Pozostało"_s}};
    for (const Deadline &d : deadlines) {
        due.rows.append({d.what, whenText(d), leftText(d, today)});
        const QColor c = urgencyColor(urgencyOf(d, today));
        // Colours are held per cell, so the urgency colour is repeated for each of the three
        // columns to tint the whole row.
        due.colors.append({c, c, c});
    }
    ReportBlock terms;
    terms.kind = ReportBlock::Table;
    terms.title = u"Terminy"_s;
    terms.table = tableOf(due, u"Brak terminów."_s);
    r.blocks.append(terms);

    for (OutputList *list :
         {&lists.policies, &lists.inspections, &lists.services, &lists.fills, &lists.collisions}) {
        ReportBlock b;
        b.kind = ReportBlock::Table;
        b.title = list->title;
        b.table = tableOf(*list);
        r.blocks.append(b);
    }

    // Remarks of blanks only give no block at all; otherwise the text is passed on untrimmed, with
    // its own line breaks.
    const QString remarks = value(u"UWAGI"_s).toString();
    if (!remarks.trimmed().isEmpty()) {
        ReportBlock b;
        b.kind = ReportBlock::Text;
        b.title = u"Uwagi"_s;
        b.text = remarks;
        r.blocks.append(b);
    }
    return r;
}

QList<ShownColumn> shownColumns(const components::DBGrid *grid)
{
    QList<ShownColumn> columns;
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return columns;
    const QHeaderView *header = grid->horizontalHeader();
    // Walks the columns from left to right as displayed, but records the logical index needed to
    // read the data. With logical columns 0, 1, 2 displayed as 2, 1, 0 and column 1 hidden, the
    // result is 2, 0.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            columns.append({logical, model->headerData(logical, Qt::Horizontal).toString()});
    }
    return columns;
}

QByteArray listCsv(data::DataSource *source, const QList<ShownColumn> &columns)
{
    data::Dataset *ds = source->dataset();
    const int rows = ds->recordCount(); // the rows still to read are read first
    const int fields = ds->columnCount();
    CsvWriter csv;
    // An estimate to avoid repeated growth, at 12 bytes a cell and with one line more for the
    // headings: 100 rows of 8 columns reserve 101 * (8 * 12 + 2) = 9898 bytes. Longer content is
    // still written in full.
    csv.reserve(qsizetype(rows + 1) * (columns.size() * 12 + 2));
    for (const ShownColumn &c : columns)
        csv.addText(c.title);
    csv.endRow();
    for (int r = 0; r < rows; ++r) {
        for (const ShownColumn &c : columns) {
            // Indexes below `fields` are columns of the dataset itself. Those above exist only in
            // the data source, which has to be asked for their display text.
            if (c.column < fields) {
                // straight from the bytes held: a long list is written without a QVariant per value
                const data::detail::Cell cell = ds->cell(r, c.column);
                switch (cell.type) {
                case data::detail::CellType::Null:
                    // A null still writes an empty cell, or the rest of the line would move one
                    // column to the left.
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
            } else
                csv.addText(source->data(source->index(r, c.column), Qt::DisplayRole).toString());
        }
        csv.endRow();
    }
    return csv.bytes();
}

// Reads the same columns as `listCsv`, but keeps typed values and colours for printing. Cells and
// colours grow together, one entry each per column, so that position i means the same cell in
// both.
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
                // One numeric value is enough to mark the whole column as a number, which
                // `tableOf` then turns into right alignment, heading included.
                if (isNumber(v))
                    list.columns[i].number = true;
                row.append(v);
                // An invalid colour holds the place of a dataset column, which has no colour of
                // its own here.
                colors.append(QColor());
            } else {
                const QModelIndex index = source->index(r, c);
                row.append(source->data(index, Qt::DisplayRole).toString());
                colors.append(source->data(index, Qt::ForegroundRole).value<QColor>());
            }
        }
        list.rows.append(row);
        list.colors.append(colors);
    }
    return list;
}

QString safeFileName(const QString &name)
{
    // `WX 1/2.` becomes `WX 1_2`. The result may be empty, for example for a name of blanks or
    // dots, so callers have to be ready to build a file name without it.
    QString s = name.trimmed();
    for (QChar &c : s)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' ||
            c == u'>' || c == u'|' || c.unicode() < 32)
            c = u'_';
    while (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

// --- the menu

FleetOutput::FleetOutput(QPushButton *button, components::DBGrid *grid, data::DataModule *fdb, Fleet *fleet)
    : QObject(button), m_button(button), m_grid(grid), m_fdb(fdb), m_fleet(fleet)
{
    // The button is the parent of this object and of the menu, so both go when the button does.
    setObjectName(u"FleetOutput"_s);
    menu = new QMenu(button);
    menu->setObjectName(u"MenuDrukuj"_s);
    menu->setAccessibleName(u"Drukuj"_s);
    auto submenu = [this](const QString &name, const QString &caption) {
        QMenu *m = menu->addMenu(caption);
        m->setObjectName(name);
        // The accessible name drops the `&` that marks the keyboard shortcut in the caption, so it
        // is not read out.
        m->setAccessibleName(QString(caption).remove(u'&'));
        return m;
    };
    // Each handler runs inside `platform::runReported`, so all actions report their errors in the
    // same way. The menu is the context of the connection, which therefore ends with it.
    auto action = [](QMenu *m, const QString &caption, auto handler) {
        QAction *a = m->addAction(caption);
        connect(a, &QAction::triggered, m, [handler] { platform::runReported(handler); });
        return a;
    };
    cardMenu = submenu(u"MenuKartaPojazdu"_s, u"&Karta pojazdu"_s);
    listMenu = submenu(u"MenuListaPojazdow"_s, u"&Lista pojazdów"_s);
    // Both menus offer the same three targets; they differ only in the member function paired with
    // them, which is called with the chosen target.
    for (auto [m, print] :
         {std::pair{cardMenu, &FleetOutput::printCard}, std::pair{listMenu, &FleetOutput::printList}}) {
        action(m, u"&Podgląd wydruku…"_s, [this, print] { (this->*print)(Preview); });
        action(m, u"&Drukuj…"_s, [this, print] { (this->*print)(Printer); });
        action(m, u"&Zapisz jako PDF…"_s, [this, print] { (this->*print)(Pdf); });
    }
    menu->addSeparator();
    csvMenu = submenu(u"MenuEksportCSV"_s, u"&Eksport CSV"_s);
    const QStringList csvCaptions = {u"&Tankowania pojazdu…"_s, u"Przeglądy &serwisowe pojazdu…"_s,
                                     u"&Kolizje pojazdu…"_s, u"&Ubezpieczenia i winiety pojazdu…"_s,
                                     u"Przeglądy &okresowe pojazdu…"_s};
    action(csvMenu, u"&Lista pojazdów…"_s, [this] { exportCsv(-1); });
    csvMenu->addSeparator();
    // The position of a caption becomes the index into `VehicleLists::all()` in `exportCsv`, so
    // the captions must stay in the order of that list. The value -1 used above stands for the
    // list of all vehicles.
    for (int i = 0; i < csvCaptions.size(); ++i)
        action(csvMenu, csvCaptions[i], [this, i] { exportCsv(i); });
    button->setMenu(menu);
}

bool FleetOutput::haveVehicle() const
{
    data::Dataset *ds = m_fdb->adauta;
    // The methods that read the fields of the current row for a vehicle's output call this first
    // and stop on false; the user has then already been told why.
    if (ds->recordCount() > 0 && ds->currentRow() >= 0)
        return true;
    platform::showMessage(u"Wybierz pojazd"_s);
    return false;
}

QString FleetOutput::vehicleName() const
{
    data::Dataset *ds = m_fdb->adauta;
    // The registration is preferred, then make and type. With none of them filled in the name is
    // empty, and `printCard` and `exportCsv` fall back to a file name without it.
    QString name = ds->field(u"NRREJ"_s).toString().trimmed();
    if (name.isEmpty())
        name = (ds->field(u"MARKA"_s).toString().trimmed() + u' ' + ds->field(u"TYP"_s).toString().trimmed())
                   .trimmed();
    return safeFileName(name);
}

Report FleetOutput::cardReport()
{
    data::Dataset *ds = m_fdb->adauta;
    VehicleLists lists;
    QList<Deadline> deadlines;
    const QString key =
        ds->fieldIndex(Fleet::KeyColumn) >= 0 ? ds->field(Fleet::KeyColumn).toString() : QString();
    // Without a key or with the fleet data unavailable, the lists and deadlines stay empty and the
    // card still prints with the fields of the vehicle. Deadlines come from the last completed
    // read, whereas the lists are queried now.
    if (m_fleet->available() && !key.isEmpty()) {
        lists = readVehicleLists(m_fdb->aDConnection4->handle(), key);
        deadlines = m_fleet->deadlines().of(key);
    }
    // A column the file does not have is answered with an empty value, so one missing column does
    // not stop the card. The edition text is optional, as its callback may not be set.
    return vehicleCard(
        [ds](const QString &column) { return ds->fieldIndex(column) >= 0 ? ds->field(column) : QVariant(); },
        lists, deadlines, platform::today(), m_edition ? m_edition() : QString());
}

Report FleetOutput::listReport()
{
    const OutputList list = listOf(m_fdb->Dataauta, shownColumns(m_grid));
    Report r;
    r.edition = m_edition ? m_edition() : QString();
    r.date = platform::today();
    r.title = u"Lista pojazdów"_s;
    r.subtitle = u"Pojazdów: %1"_s.arg(list.rows.size());
    r.landscape = true;
    ReportBlock b;
    b.kind = ReportBlock::Table;
    b.table = tableOf(list, u"Rejestr pojazdów jest pusty."_s);
    r.blocks.append(b);
    return r;
}

void FleetOutput::printCard(Target target)
{
    // Checked before `vehicleName` and `cardReport`, because both read the fields of the current
    // row.
    if (!haveVehicle())
        return;
    const QString name = vehicleName();
    output(cardReport(), target,
           name.isEmpty() ? u"Karta pojazdu.pdf"_s : u"Karta pojazdu %1.pdf"_s.arg(name));
}

void FleetOutput::printList(Target target)
{
    output(listReport(), target, u"Lista pojazdów.pdf"_s);
}

void FleetOutput::output(const Report &report, Target target, const QString &suggestedName)
{
    QWidget *parent = m_button->window();
    // A PDF needs no printer, so this branch leaves before one is set up. The lambda may hold the
    // report by reference because `save` calls it before returning.
    if (target == Pdf) {
        save([&report] { return reportPdf(report); }, u"Zapisz jako PDF"_s, suggestedName,
             u"Dokumenty PDF (*.pdf)"_s, u".pdf"_s);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    // Done before either dialog is created, so both start from a printer already prepared for this
    // report.
    prepareDevice(report, &printer);
    if (target == Printer) {
        QPrintDialog dialog(&printer, parent);
        dialog.setObjectName(u"PrintDialog"_s);
        dialog.setWindowTitle(u"Drukuj: %1"_s.arg(report.title));
        // Nothing is painted unless the dialog was accepted. A result of 0 from `paintReport` is
        // taken as failure and reported with the name of the printer chosen in the dialog.
        if (dialog.exec() == QDialog::Accepted && paintReport(report, &printer) == 0)
            platform::showMessage(u"Nie można drukować na drukarce %1."_s.arg(printer.printerName()));
        return;
    }
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(u"PrintPreviewDialog"_s);
    dialog.setWindowTitle(u"Podgląd wydruku: %1"_s.arg(report.title));
    // The preview asks for painting again whenever its settings change, so the report has to live
    // until the dialog closes; `exec` blocks, which makes the reference hold that long.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
            [&report](QPrinter *p) { paintReport(report, p); });
    // Nine tenths of the window, so a window of 1200 by 800 gives a preview of 1080 by 720.
    if (parent)
        dialog.resize(parent->size() * 9 / 10);
    dialog.exec();
}

void FleetOutput::exportCsv(int list)
{
    // The list of all vehicles needs neither a current row nor a key, so it is handled before
    // those checks.
    if (list < 0) {
        save([this] { return listCsv(m_fdb->Dataauta, shownColumns(m_grid)); }, u"Eksport CSV"_s,
             u"Pojazdy.csv"_s, u"Pliki CSV (*.csv)"_s, u".csv"_s);
        return;
    }
    if (!haveVehicle())
        return;
    const QString key = m_fdb->adauta->fieldIndex(Fleet::KeyColumn) >= 0
                            ? m_fdb->adauta->field(Fleet::KeyColumn).toString()
                            : QString();
    if (!m_fleet->available() || key.isEmpty())
        return;
    VehicleLists lists = readVehicleLists(m_fdb->aDConnection4->handle(), key);
    // `value` gives a null pointer for an index outside the list. The pointer leads into the local
    // `lists`, which outlives the call to `save` below.
    const OutputList *chosen = lists.all().value(list);
    if (!chosen)
        return;
    const QString name = vehicleName();
    save([chosen] { return csvOf(*chosen); }, u"Eksport CSV"_s,
         (name.isEmpty() ? chosen->fileStem : chosen->fileStem + u' ' + name) + u".csv"_s,
         u"Pliki CSV (*.csv)"_s, u".csv"_s);
}

void FleetOutput::save(const std::function<QByteArray()> &bytes, const QString &caption,
                       const QString &suggestedName, const QString &filter, const QString &suffix)
{
    // The path is asked for before `bytes` is called, so a cancelled dialog costs no reading or
    // rendering.
    QString path = platform::askSaveFileName(caption, suggestedName, filter);
    if (path.isEmpty())
        return;
    // The comparison ignores case: `Karta.PDF` is kept as typed, while `Karta` becomes
    // `Karta.pdf`.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString reason;
    if (!platform::saveWholeFile(path, bytes(), &reason))
        platform::showMessage(
            u"Nie można zapisać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace records
