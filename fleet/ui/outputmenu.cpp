/*
 * Fills the "Drukuj" button's menu and carries out its choices: the vehicle card and the vehicle
 * list to preview, printer or PDF, single lists as CSV, and deadlines as a calendar file. Printing
 * builds a Report first, and output() hands it to outputReport(), which picks the target. PDF and
 * CSV end in saveOutput(), which asks for a path before it makes the bytes; the calendar has its
 * own function with the same steps. The vehicle is the current row of `m_fdb->adauta`, so what
 * concerns one vehicle first passes haveVehicle().
 */
#include "fleet/ui/outputmenu.h"

#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "fleet/model/deadlines.h"
#include "fleet/model/fleet.h"
#include "fleet/model/lists.h"
#include "fleet/model/vehiclefields.h"
#include "fleet/output/icalendar.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/filewrite.h"
#include "platform/messages.h"
#include "platform/printing.h"
#include "platform/savename.h"

#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSet>

using namespace Qt::StringLiterals;

namespace fleet
{

// Walks the header in visual order, so columns the user has dragged come out as seen: with logical
// column 3 moved to the front, the first entry holds 3. Hidden columns are left out, and a grid
// without a model gives an empty list.
QList<ShownColumn> shownColumns(const components::DBGrid *grid)
{
    QList<ShownColumn> columns;
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return columns;
    const QHeaderView *header = grid->horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!grid->isColumnHidden(logical))
            columns.append({logical, model->headerData(logical, Qt::Horizontal).toString()});
    }
    return columns;
}

// --- the menu

FleetOutput::FleetOutput(QPushButton *button, components::DBGrid *grid, data::DataModule *fdb, Fleet *fleet)
    : QObject(button), m_button(button), m_grid(grid), m_fdb(fdb), m_fleet(fleet)
{
    setObjectName(u"FleetOutput"_s);
    // QPushButton::setMenu() does not take ownership; the button as parent is what deletes the
    // menu.
    menu = new QMenu(button);
    menu->setObjectName(u"MenuDrukuj"_s);
    menu->setAccessibleName(u"Drukuj"_s);
    auto submenu = [this](const QString &name, const QString &caption) {
        QMenu *m = menu->addMenu(caption);
        m->setObjectName(name);
        m->setAccessibleName(QString(caption).remove(u'&'));
        return m;
    };
    // Runs each handler inside runReported(), so the handlers need no error handling of their own.
    // The menu is the connection's context, which ends the connection with it.
    auto action = [](QMenu *m, const QString &caption, auto handler) {
        QAction *a = m->addAction(caption);
        connect(a, &QAction::triggered, m, [handler] { platform::runReported(handler); });
        return a;
    };
    cardMenu = submenu(u"MenuKartaPojazdu"_s, u"&Karta pojazdu"_s);
    listMenu = submenu(u"MenuListaPojazdow"_s, u"&Lista pojazdów"_s);
    // Both submenus get the same three targets; the member pointer is what makes one print the
    // card and the other the list.
    for (auto [m, print] :
         {std::pair{cardMenu, &FleetOutput::printCard}, std::pair{listMenu, &FleetOutput::printList}}) {
        action(m, u"&Podgląd wydruku…"_s, [this, print] { (this->*print)(Preview); });
        action(m, u"&Drukuj…"_s, [this, print] { (this->*print)(Printer); });
        action(m, u"&Zapisz jako PDF…"_s, [this, print] { (this->*print)(Pdf); });
    }
    menu->addSeparator();
    csvMenu = submenu(u"MenuEksportCSV"_s, u"&Eksport CSV"_s);
    // A caption's position is the index exportCsv() looks up in VehicleLists::all(), so the two
    // orders must agree. The vehicle list is outside that numbering and uses -1.
    const QStringList csvCaptions = {u"&Tankowania pojazdu…"_s, u"Przeglądy &serwisowe pojazdu…"_s,
                                     u"&Kolizje pojazdu…"_s, u"&Ubezpieczenia i winiety pojazdu…"_s,
                                     u"Przeglądy &okresowe pojazdu…"_s, u"&Inne koszty pojazdu…"_s};
    action(csvMenu, u"&Lista pojazdów…"_s, [this] { exportCsv(-1); });
    csvMenu->addSeparator();
    for (int i = 0; i < csvCaptions.size(); ++i)
        action(csvMenu, csvCaptions[i], [this, i] { exportCsv(i); });
    // every deadline of the fleet as events of the user's calendar
    menu->addSeparator();
    action(menu, u"Eksport &terminów do kalendarza…"_s, [this] { exportCalendar(allDeadlines(*m_fleet)); })
        ->setObjectName(u"ActionEksportKalendarza"_s);
    button->setMenu(menu);
}

// Tells the user to choose a vehicle when there is no current row, so callers just return on
// false.
bool FleetOutput::haveVehicle() const
{
    data::Dataset *ds = m_fdb->adauta;
    if (ds->recordCount() > 0 && ds->currentRow() >= 0)
        return true;
    platform::showMessage(u"Wybierz pojazd"_s);
    return false;
}

// Uses the registration, or make and type when it is blank. The inner trim() calls and the outer
// one keep a missing make or type from leaving a stray space. The result can still be empty, and
// callers then use a name without it.
QString FleetOutput::vehicleName() const
{
    data::Dataset *ds = m_fdb->adauta;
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
    // With no key or no fleet data, the lists and deadlines stay empty and the card is made from
    // the vehicle's own fields alone.
    if (m_fleet->available() && !key.isEmpty()) {
        lists = readVehicleLists(m_fdb->aDConnection4, key);
        deadlines = m_fleet->deadlines().of(key, platform::today());
    }
    // A column absent from the dataset reads as a null value, so the card can ask for fields this
    // database does not have.
    return vehicleCard(
        [ds](const QString &column) { return ds->fieldIndex(column) >= 0 ? ds->field(column) : QVariant(); },
        lists, deadlines, platform::today(), m_edition ? m_edition() : QString());
}

Report FleetOutput::listReport()
{
    // Takes the columns as the grid shows them now, so hiding or moving one changes the printout
    // too.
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
    outputReport(report, target, suggestedName, m_button->window());
}

// The callbacks hold `report` by reference and are valid only during this call. `parent` serves
// the printer and the preview; the PDF branch does not use it.
void outputReport(const Report &report, FleetOutput::Target target, const QString &suggestedName, QWidget *parent)
{
    if (target == FleetOutput::Pdf) {
        saveOutput([&report] { return reportPdf(report); }, u"Zapisz jako PDF"_s, suggestedName,
                   u"Dokumenty PDF (*.pdf)"_s, u".pdf"_s);
        return;
    }
    const platform::PrintedPages pages{report.title, [&report](QPagedPaintDevice *d) { prepareDevice(report, d); },
                                       [&report](QPagedPaintDevice *d) { return paintReport(report, d); }};
    // The preview opens at nine tenths of the parent's size, so a 1000 by 700 window gives 900 by
    // 630; without a parent an invalid size is passed.
    if (target == FleetOutput::Printer)
        platform::printPages(pages, parent);
    else
        platform::previewPages(pages, parent, parent ? parent->size() * 9 / 10 : QSize());
}

// The vehicles list's columns as the file gets them: the nearest deadline as a date and a
// kind, the kilometres as numbers.
QList<ShownColumn> FleetOutput::vehicleListColumns() const
{
    QList<ShownColumn> columns = shownColumns(m_grid);
    // Column names are put in upper case both here and at the lookup, so the match does not depend
    // on how the dataset spells them.
    QSet<QString> kilometres;
    for (const VehicleFieldBox &box : vehicleFieldBoxes())
        for (const VehicleField &f : box.fields)
            if (f.kind == ValueKind::Kilometres)
                kilometres.insert(f.column.toUpper());
    const data::Dataset *ds = m_fdb->adauta;
    const QStringList names = ds->fieldNames();
    // The nearest deadline is a column of the data source, so its index is asked there and checked
    // before the dataset's names are used.
    const int nearest = m_fdb->Dataauta->columnIndex(NearestDeadlineColumn);
    for (ShownColumn &c : columns) {
        if (c.column == nearest)
            c.kindTitle = u"Rodzaj terminu"_s;
        else if (c.column < names.size())
            c.number = kilometres.contains(names[c.column].toUpper());
    }
    return columns;
}

void FleetOutput::exportCsv(int list)
{
    // The whole list needs no current vehicle, so it is handled before the haveVehicle() check.
    if (list < 0) {
        save([this] { return listCsv(m_fdb->Dataauta, vehicleListColumns()); }, u"Eksport CSV"_s,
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
    VehicleLists lists = readVehicleLists(m_fdb->aDConnection4, key);
    // value() gives null for an index not held. `chosen` is a bare pointer, so `lists` has to stay
    // in scope until save() returns.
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
    saveOutput(bytes, caption, suggestedName, filter, suffix);
}

void saveOutput(const std::function<QByteArray()> &bytes, const QString &caption, const QString &suggestedName,
                const QString &filter, const QString &suffix)
{
    // An empty path means the user cancelled; bytes() has not been called by then, so no report or
    // list is built for nothing.
    QString path = platform::askSaveFileName(caption, suggestedName, filter);
    if (path.isEmpty())
        return;
    // "Lista" becomes "Lista.pdf" for a PDF, while "LISTA.PDF" stays as typed because case is
    // ignored.
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    QString reason;
    if (!platform::saveWholeFile(path, bytes(), &reason))
        platform::showMessage(
            u"Nie można zapisać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

// Writes the deadlines it is given, whichever page they come from; an empty list is not stopped
// here. The current time goes to iCalendarOf() along with the events.
void exportCalendar(const QList<Deadline> &deadlines)
{
    QString path = platform::askSaveFileName(u"Eksport terminów do kalendarza"_s, u"Terminy.ics"_s,
                                             u"Kalendarz iCalendar (*.ics)"_s);
    if (path.isEmpty())
        return;
    if (!path.endsWith(u".ics"_s, Qt::CaseInsensitive))
        path += u".ics"_s;
    QString reason;
    if (!platform::saveWholeFile(path, iCalendarOf(calendarEvents(deadlines), platform::now()), &reason))
        platform::showMessage(u"Nie można zapisać pliku %1: %2"_s.arg(QDir::toNativeSeparators(path), reason));
}

} // namespace fleet
