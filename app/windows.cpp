/*
 * Creates the main window, the data module and the fleet store in a fixed order, and sets up the
 * dialogs and pages as factories that read gl, fdb and fleet only when they run. Deadlines opened
 * from the pages' bars or from the list of all deadlines come back through their `open` callbacks
 * to openDeadline(), which sends them on by owner. On destruction the main window goes first, then
 * the fleet store, then the data module it was built on.
 */
#include "app/windows.h"

#include "app/editionprofile.h"
#include "app/mainwindow.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "declarations/helpwindow.h"
#include "documents/searchdialog.h"
#include "records/contractordialog.h"
#include "records/contractorspage.h"
#include "records/employeedialog.h"
#include "records/employeespage.h"
#include "records/employmentdialog.h"
#include "fleet/ui/costsview.h"
#include "fleet/model/fleet.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/personnelfiledialog.h"
#include "records/personnelfilespage.h"
#include "records/sickleavedialog.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"
#include "fleet/ui/deadlinesbar.h"
#include "fleet/ui/deadlinesdialog.h"
#include "fleet/ui/driverdialog.h"
#include "fleet/ui/driverspage.h"
#include "fleet/ui/firmdialog.h"
#include "platform/application.h"
#include "platform/messages.h"

using namespace Qt::StringLiterals;

namespace app {

// The initialisers only store the factories. None of them may run before the body has set the
// three pointers, which is why the vehicles page is fetched near the end of it.
Windows::Windows(const QString &edition, const QString &applicationFolder, Layout layout)
    : dprac([this] { return new records::EmployeeDialog(fdb, [this] { gl->dodajid(); }, gl); }),
      dkontr([this] { return new records::ContractorDialog(fdb, gl); }),
      instr([this] { return new declarations::DeclarationsHelpWindow(gl); }),
      szukdok([this] { return new documents::SearchDialog(gl); }),
      akta([this] {
          auto *dialog = new records::PersonnelFileDialog(fdb, [this] { gl->dodajid(); }, gl);
          // zatrud is declared after akta and so constructed after it; this works because the line
          // runs with akta's factory, not while the members are being initialised.
          dialog->setEmploymentDialog(zatrud);
          return dialog;
      }),
      dauta([this] { return new fleet::VehicleDialog(fdb, fleet, gl); }),
      spozn([this] { return new records::LateArrivalDialog(fdb, gl); }),
      l44([this] { return new records::SickLeaveDialog(fdb, gl); }),
      urlopy1([this] { return new records::HolidayDialog(fdb, gl); }),
      zatrud([this] { return new records::EmploymentDialog(fdb, gl); }),
      dkier([this] { return new fleet::DriverDialog(fdb, fleet, gl); }),
      dfirma([this] { return new fleet::FirmDialog(fleet, gl); }),
      terminy([this] {
          auto *dialog = new fleet::DeadlinesDialog(fleet, gl);
          dialog->open = [this](const fleet::Deadline &d) { openDeadline(d); };
          // A callback rather than a string: the caption is read from the ribbon at each call, so
          // one changed after the dialog was made is still picked up.
          dialog->setEditionCaption([this] { return gl->AdvToolBarPager1->caption(); });
          return dialog;
      }),
      koszty([this] {
          auto *w = new fleet::CostsWindow(fdb->aDConnection4, gl);
          w->view->setEditionCaption([this] { return gl->AdvToolBarPager1->caption(); });
          return w;
      }),
      employeesPage([this] { return new records::EmployeesPage(gl->TabSheet2, fdb, dprac, spozn, l44, urlopy1); }),
      contractorsPage([this] { return new records::ContractorsPage(gl->TabSheet3, fdb, dkontr); }),
      personnelFilesPage([this] { return new records::PersonnelFilesPage(gl->TabSheet4, fdb, akta); }),
      vehiclesPage([this] {
          auto *page = new fleet::VehiclesPage(gl->TabSheet8, fdb, fleet, dauta);
          // what the ribbon shows heads every printed page
          page->setEditionCaption([this] { return gl->AdvToolBarPager1->caption(); });
          page->DeadlinesBar->open = [this](const fleet::Deadline &d) { openDeadline(d); };
          return page;
      }),
      driversPage([this] {
          auto *page = new fleet::DriversPage(gl->TabSheet11, fdb, fleet, dkier);
          page->setEditionCaption([this] { return gl->AdvToolBarPager1->caption(); });
          page->DeadlinesBar->open = [this](const fleet::Deadline &d) { openDeadline(d); };
          return page;
      }),
      m_folder(applicationFolder), m_layout(layout)
{
    // `this` is handed over while fdb and fleet are still unset, so MainWindow's constructor must
    // not reach for them; bindWindows() is called once they exist.
    gl = new MainWindow(this, edition, applicationFolder);
    fdb = new data::DataModule(applicationFolder, this);
    fleet = new fleet::Fleet(fdb, this);
    // the horizons set on "Przypomnienia o terminach" are taken at once
    connect(gl, &MainWindow::horizonsChanged, fleet, &fleet::Fleet::reloadHorizons);
    // the fleet's store tells of a failed read in idle time; the user is told here
    connect(fleet, &fleet::Fleet::readFailed, this, [](const QString &message) { platform::showMessage(message); });
    // Comes after the connections above, so a readFailed emitted while the page is being filled
    // already has its receiver.
    vehiclesPage.get();
    gl->bindWindows();
}

void Windows::buildContentPage(int index)
{
    // An index without a case builds nothing. The vehicles page was already made in the
    // constructor, so its case finds it there.
    switch (index) {
    case ContentEmployees:
        employeesPage.get();
        break;
    case ContentContractors:
        contractorsPage.get();
        break;
    case ContentPersonnelFiles:
        personnelFilesPage.get();
        break;
    case ContentVehicles:
        vehiclesPage.get();
        break;
    case ContentDrivers:
        driversPage.get();
        break;
    default:
        break;
    }
}

void Windows::openDeadline(const fleet::Deadline &d)
{
    switch (d.owner) {
    case fleet::Owner::Vehicle:
        // A page of 0 or more is used as it is. With -1 the insurance flag chooses:
        // PageUbezpieczenia when it is set, PageEksploatacja when it is not.
        vehiclesPage->openVehicle(d.vehicleKey, d.page >= 0 ? d.page
                                                            : int(d.insurance ? fleet::VehicleDialog::PageUbezpieczenia
                                                                              : fleet::VehicleDialog::PageEksploatacja));
        break;
    case fleet::Owner::Driver:
        // For a driver's deadline vehicleKey carries the driver's key, and the page is passed on
        // unchanged.
        driversPage->openDriver(d.vehicleKey, d.page);
        break;
    case fleet::Owner::Firm:
        openFirm();
        break;
    }
}

void Windows::openFirm()
{
    platform::runReported([this] {
        // Checked before dfirma is touched, so without the fleet layout the user gets the message
        // and no dialog is run. The return leaves only the lambda.
        if (!fleet->available()) {
            platform::showMessage(u"Dokumenty firmy są niedostępne: plik auta.db nie ma układu floty."_s);
            return;
        }
        dfirma->exec();
    });
}

void Windows::openDeadlines()
{
    platform::runReported([this] { terminy->exec(); });
}

Windows::~Windows()
{
    // The dialogs are children of gl; the data module closes its connections with itself.
    delete gl;
    // Fleet was constructed with fdb, so it has to go while fdb is still there.
    delete fleet;
    delete fdb;
}

} // namespace app
