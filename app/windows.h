#pragma once

#include "app/layout.h"
#include "platform/lazy.h"

#include <QObject>
#include <QString>

namespace data {
class DataModule;
}
namespace records {
class EmployeeDialog;
class ContractorDialog;
class PersonnelFileDialog;
class LateArrivalDialog;
class SickLeaveDialog;
class HolidayDialog;
class EmploymentDialog;
class EmployeesPage;
class ContractorsPage;
class PersonnelFilesPage;
} // namespace records
namespace fleet {
class VehicleDialog;
class VehiclesPage;
class Fleet;
class DriverDialog;
class DriversPage;
class FirmDialog;
class DeadlinesDialog;
struct Deadline;
} // namespace fleet
namespace declarations {
class DeclarationsHelpWindow;
}
namespace documents {
class SearchDialog;
}

namespace app {

class MainWindow;

// The owner of the twelve windows, each created once and living for the run:
// gl, fdb, dprac, dkontr, instr, szukdok, akta, dauta, spozn, l44, urlopy1, zatrud.
// gl and fdb are made at once; the dialogs the first time anybody reaches them, so that
// the main window shows without waiting for windows the user may never open.
// Windows reach each other through it.
class Windows : public QObject
{
    Q_OBJECT
public:
    Windows(const QString &edition, const QString &applicationFolder, Layout layout = Layout::Portable);
    ~Windows() override;

    QString applicationFolder() const { return m_folder; }
    // Installed: the application folder is the user's data folder, and the program's own files
    // belong to the system's package manager.
    Layout layout() const { return m_layout; }

    MainWindow *gl;
    data::DataModule *fdb;
    // The fleet file's vehicle keys, child tables and deadlines (beside fdb, for the run).
    fleet::Fleet *fleet;
    platform::Lazy<records::EmployeeDialog> dprac;
    platform::Lazy<records::ContractorDialog> dkontr;
    platform::Lazy<declarations::DeclarationsHelpWindow> instr;
    platform::Lazy<documents::SearchDialog> szukdok;
    platform::Lazy<records::PersonnelFileDialog> akta;
    platform::Lazy<fleet::VehicleDialog> dauta;
    platform::Lazy<records::LateArrivalDialog> spozn;
    platform::Lazy<records::SickLeaveDialog> l44;
    platform::Lazy<records::HolidayDialog> urlopy1;
    platform::Lazy<records::EmploymentDialog> zatrud;
    // the driver dialog, the firm's papers and the list of every deadline
    platform::Lazy<fleet::DriverDialog> dkier;
    platform::Lazy<fleet::FirmDialog> dfirma;
    platform::Lazy<fleet::DeadlinesDialog> terminy;

    // The record-book content pages of gl, filled the first time they are selected.
    platform::Lazy<records::EmployeesPage> employeesPage;
    platform::Lazy<records::ContractorsPage> contractorsPage;
    platform::Lazy<records::PersonnelFilesPage> personnelFilesPage;
    // The vehicles content page of gl, filled at once: it is the page showing until the
    // start-up sequence selects the start page.
    platform::Lazy<fleet::VehiclesPage> vehiclesPage;
    // The drivers content page of gl, filled the first time it is selected.
    platform::Lazy<fleet::DriversPage> driversPage;

    // A deadline of vehicles, drivers or firm opened: its owner's dialog on the page that keeps it.
    void openDeadline(const fleet::Deadline &deadline);
    // "Firma": the firm's papers; "Terminy": every deadline within a horizon.
    void openFirm();
    void openDeadlines();

    // Fills content page `index` of gl if that is still to be done (before it is shown).
    void buildContentPage(int index);

private:
    QString m_folder;
    Layout m_layout;
};

} // namespace app
