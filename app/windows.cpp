#include "app/windows.h"

#include "app/mainwindow.h"
#include "data/datamodule.h"
#include "declarations/helpwindow.h"
#include "documents/searchdialog.h"
#include "records/contractordialog.h"
#include "records/contractorspage.h"
#include "records/employeedialog.h"
#include "records/employeespage.h"
#include "records/employmentdialog.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/personnelfiledialog.h"
#include "records/personnelfilespage.h"
#include "records/sickleavedialog.h"
#include "records/vehicledialog.h"
#include "records/vehiclespage.h"

namespace app {

Windows::Windows(const QString &edition, const QString &applicationFolder) : m_folder(applicationFolder)
{
    gl = new MainWindow(this, edition, applicationFolder);
    fdb = new data::DataModule(applicationFolder, this);
    dprac = new records::EmployeeDialog(fdb, [this] { gl->dodajid(); }, gl);
    dkontr = new records::ContractorDialog(fdb, gl);
    instr = new declarations::DeclarationsHelpWindow(gl);
    szukdok = new documents::SearchDialog(gl);
    akta = new records::PersonnelFileDialog(fdb, [this] { gl->dodajid(); }, gl);
    dauta = new records::VehicleDialog(fdb, gl);
    spozn = new records::LateArrivalDialog(fdb, gl);
    l44 = new records::SickLeaveDialog(fdb, gl);
    urlopy1 = new records::HolidayDialog(fdb, gl);
    zatrud = new records::EmploymentDialog(fdb, gl);
    akta->setEmploymentDialog(zatrud);
    employeesPage = new records::EmployeesPage(gl->TabSheet2, fdb, dprac, spozn, l44, urlopy1);
    contractorsPage = new records::ContractorsPage(gl->TabSheet3, fdb, dkontr);
    personnelFilesPage = new records::PersonnelFilesPage(gl->TabSheet4, fdb, akta);
    vehiclesPage = new records::VehiclesPage(gl->TabSheet8, fdb, dauta);
    gl->bindWindows();
}

Windows::~Windows()
{
    // The dialogs are children of gl; the data module closes its connections with itself.
    delete gl;
    delete fdb;
}

} // namespace app
