#pragma once

#include "fleet/output/fleetoutput.h"

#include <QObject>

#include <functional>

class QMenu;
class QPushButton;
class QWidget;

namespace components
{
class DBGrid;
}
namespace data
{
class DataModule;
}

namespace fleet
{

class Fleet;
struct Deadline;

// The columns a grid shows, in the order it shows them.
QList<ShownColumn> shownColumns(const components::DBGrid *grid);

// The output of the vehicles page: the menu of its "Drukuj" button with the card of the current
// vehicle and the list of vehicles, each to the print preview, the printer or a PDF file, and
// the export of the list and of the current vehicle's lists as CSV files. GUI thread only.
class FleetOutput : public QObject
{
    Q_OBJECT
public:
    FleetOutput(QPushButton *button, components::DBGrid *grid, data::DataModule *fdb, Fleet *fleet);

    // The edition caption printed in the header of every page.
    void setEditionCaption(std::function<QString()> caption) { m_edition = std::move(caption); }

    QMenu *menu;
    QMenu *cardMenu;
    QMenu *listMenu;
    QMenu *csvMenu;

    enum Target { Preview, Printer, Pdf };
    void printCard(Target target);
    void printList(Target target);
    // index into VehicleLists::all(); -1: the list of vehicles
    void exportCsv(int list);
    QList<ShownColumn> vehicleListColumns() const;

private:
    bool haveVehicle() const;
    QString vehicleName() const;
    Report cardReport();
    Report listReport();
    void output(const Report &report, Target target, const QString &suggestedName);
    void save(const std::function<QByteArray()> &bytes, const QString &caption, const QString &suggestedName,
              const QString &filter, const QString &suffix);

    QPushButton *m_button;
    components::DBGrid *m_grid;
    data::DataModule *m_fdb;
    Fleet *m_fleet;
    std::function<QString()> m_edition;
};

// A report to the print preview, the printer or a PDF file the user names.
void outputReport(const Report &report, FleetOutput::Target target, const QString &suggestedName, QWidget *parent);
// Bytes saved in a file the user names (the suffix added where missing); a failure is shown.
void saveOutput(const std::function<QByteArray()> &bytes, const QString &caption, const QString &suggestedName,
                const QString &filter, const QString &suffix);

// Asks where to save the deadlines as a calendar file and writes it, or says why it could not.
// GUI thread only.
void exportCalendar(const QList<Deadline> &deadlines);

} // namespace fleet
