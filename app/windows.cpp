#include "app/windows.h"

#include "app/mainwindow.h"
#include "data/datamodule.h"
#include "declarations/helpwindow.h"
#include "documents/searchdialog.h"
#include "records/contractordialog.h"
#include "records/employeedialog.h"
#include "records/employmentdialog.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/personnelfiledialog.h"
#include "records/sickleavedialog.h"
#include "records/vehicledialog.h"
#include "records/vehiclespage.h"

namespace app {

Windows::Windows(const QString &edition, const QString &applicationFolder) : m_folder(applicationFolder)
{
    gl = new MainWindow(this, edition, applicationFolder);
    fdb = new data::DataModule(applicationFolder, this);
    dprac = new records::EmployeeDialog(fdb, gl);
    dkontr = new records::ContractorDialog(fdb, gl);
    instr = new declarations::DeclarationsHelpWindow(gl);
    szukdok = new documents::SearchDialog(gl);
    akta = new records::PersonnelFileDialog(fdb, gl);
    dauta = new records::VehicleDialog(fdb, gl);
    spozn = new records::LateArrivalDialog(fdb, gl);
    l44 = new records::SickLeaveDialog(fdb, gl);
    urlopy1 = new records::HolidayDialog(fdb, gl);
    zatrud = new records::EmploymentDialog(fdb, gl);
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
