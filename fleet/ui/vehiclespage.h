#pragma once

#include "fleet/ui/deadlinesbar.h"
#include "platform/lazy.h"

#include <QObject>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
}

namespace fleet {

class DueBar;
class Fleet;
class FleetOutput;
class VehicleDialog;
class VehicleListControls;

// The vehicles content page (`TabSheet8` of the main window): the list of vehicles over
// `Dataauta` above a bar with "Dodaj ", "Edytuj" and "Usuń ". After the seven columns of the
// register the list shows each vehicle's nearest deadline ("Najbliższy termin"); above it a
// bar lists what is overdue or due within 14 days, until the user closes it for the run.
// It builds its widgets into the page it is given and lives as long as that page.
// GUI thread only.
class VehiclesPage : public QObject
{
    Q_OBJECT
public:
    VehiclesPage(QWidget *page, data::DataModule *fdb, Fleet *fleet, platform::Lazy<VehicleDialog> &dauta);

    components::DBGrid *DBGrid6;
    QFrame *ButtonBar;
    QFrame *RightPanel;
    QPushButton *AdvGlowButton40; // "Dodaj "
    QPushButton *AdvGlowButton42; // "Edytuj"
    QPushButton *AdvGlowButton41; // "Usuń "
    // the search field above the list, sorting by its titles, "Wycofaj", "Przywróć" and
    // "Pokaż wycofane" in the bar
    VehicleListControls *Controls;
    QPushButton *AdvGlowButton43; // "Dokumenty": the vehicle's own folder, with the fleet's layout
    QPushButton *AdvGlowButton44; // "Drukuj": the menu of the card, the list and the CSV export
    FleetOutput *Output;
    // the deadlines bar (of vehicles, drivers and firm): its title, its list and its close button
    DueBar *DeadlinesBar;
    QLabel *DeadlinesTitle;
    // how many policies wait in "Nieprzypisane", shown while any do
    QLabel *UnassignedNote;
    QTreeWidget *DeadlinesList;
    QToolButton *DeadlinesClose;

    // The edition caption, printed in the header of every page the "Drukuj" menu puts out.
    void setEditionCaption(std::function<QString()> caption);

public slots:
    // "Dodaj ": a new vehicle gets the counter's identifier (the counter does not move on)
    // and is shown in the dialog.
    void AdvGlowButton40Click();
    // "Edytuj": the current vehicle in the dialog; "Wybierz pojazd" on an empty list.
    void AdvGlowButton42Click();
    // "Usuń ": deletes the current vehicle and writes the deletion at once, without asking;
    // "Wybierz pojazd" on an empty list.
    void AdvGlowButton41Click();
    void deleteVehicle();
    // "Dokumenty": the current vehicle's own folder, created on first use, in the desktop's
    // file manager.
    void AdvGlowButton43Click();
    // A deadline of the bar clicked: its owner's dialog, on the page of the obligation.
    void DeadlinesListClick(QTreeWidgetItem *item);
    // The vehicle with `key` in the dialog, on `page`; false when the register has no such vehicle.
    bool openVehicle(const QString &key, int page);

private:
    void refreshDeadlines();
    QVariant nearestDeadline(int row, int role) const;

    data::DataModule *m_fdb;
    Fleet *m_fleet;
    int m_keyColumn = -1; // of the vehicle key in adauta, taken at every open
    platform::Lazy<VehicleDialog> &m_dauta;
};

} // namespace fleet
