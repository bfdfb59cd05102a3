#pragma once

#include <QObject>
#include <QString>

namespace data {
class DataModule;
}
namespace records {
class EmployeeDialog;
class ContractorDialog;
class PersonnelFileDialog;
class VehicleDialog;
class VehiclesPage;
class LateArrivalDialog;
class SickLeaveDialog;
class HolidayDialog;
class EmploymentDialog;
class EmployeesPage;
class ContractorsPage;
class PersonnelFilesPage;
} // namespace records
namespace declarations {
class DeclarationsHelpWindow;
}
namespace documents {
class SearchDialog;
}

namespace app {

class MainWindow;

// The owner of the twelve windows, created once, in this order, and living for the run:
// gl, fdb, dprac, dkontr, instr, szukdok, akta, dauta, spozn, l44, urlopy1, zatrud.
// Windows reach each other through it.
class Windows : public QObject
{
    Q_OBJECT
public:
    Windows(const QString &edition, const QString &applicationFolder);
    ~Windows() override;

    QString applicationFolder() const { return m_folder; }

    MainWindow *gl;
    data::DataModule *fdb;
    records::EmployeeDialog *dprac;
    records::ContractorDialog *dkontr;
    declarations::DeclarationsHelpWindow *instr;
    documents::SearchDialog *szukdok;
    records::PersonnelFileDialog *akta;
    records::VehicleDialog *dauta;
    records::LateArrivalDialog *spozn;
    records::SickLeaveDialog *l44;
    records::HolidayDialog *urlopy1;
    records::EmploymentDialog *zatrud;

    // The record-book content pages of gl, filled once the dialogs exist.
    records::EmployeesPage *employeesPage;
    records::ContractorsPage *contractorsPage;
    records::PersonnelFilesPage *personnelFilesPage;
    // The vehicles content page of gl.
    records::VehiclesPage *vehiclesPage;

private:
    QString m_folder;
};

} // namespace app
