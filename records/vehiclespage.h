#pragma once

#include "platform/lazy.h"

#include <QObject>

class QFrame;
class QPushButton;
class QWidget;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
}

namespace records {

class VehicleDialog;

// The vehicles content page (`TabSheet8` of the main window): the list of vehicles over
// `Dataauta` above a bar with "Dodaj ", "Edytuj" and "Usuń ". It builds its widgets into the
// page it is given and lives as long as that page. GUI thread only.
class VehiclesPage : public QObject
{
    Q_OBJECT
public:
    VehiclesPage(QWidget *page, data::DataModule *fdb, platform::Lazy<VehicleDialog> &dauta);

    components::DBGrid *DBGrid6;
    QFrame *ButtonBar;
    QFrame *RightPanel;
    QPushButton *AdvGlowButton40; // "Dodaj "
    QPushButton *AdvGlowButton42; // "Edytuj"
    QPushButton *AdvGlowButton41; // "Usuń "
    QPushButton *AdvGlowButton43; // "Dokumenty", invisible, no action
    QPushButton *AdvGlowButton44; // "Drukuj", invisible, no action

public slots:
    // "Dodaj ": a new vehicle gets the counter's identifier (the counter does not move on)
    // and is shown in the dialog.
    void AdvGlowButton40Click();
    // "Edytuj": the current vehicle in the dialog; "Wybierz pojazd" on an empty list.
    void AdvGlowButton42Click();
    // "Usuń ": deletes the current vehicle and writes the deletion at once, without asking;
    // "Wybierz pojazd" on an empty list.
    void AdvGlowButton41Click();

private:
    data::DataModule *m_fdb;
    platform::Lazy<VehicleDialog> &m_dauta;
};

} // namespace records
