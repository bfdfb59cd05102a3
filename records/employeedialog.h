#pragma once

#include "components/widgets/fixeddialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace components {
class DBEdit;
class DBDateEdit;
} // namespace components
namespace data {
class DataModule;
}

namespace records {

// The employee dialog `dprac` over the current record of `Dataprac`. The employees page
// puts `adprac` into insert state (or leaves it in browse state for an edit) and shows it.
// "Ok" writes the employee, re-reads the register (its cursor on the first employee),
// advances the identifier counter (after an edit too) and makes the late-arrivals list
// follow that first employee. "Anuluj" cancels. GUI thread only.
class EmployeeDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    // advanceCounter moves the record identifier counter on (the main window's dodajid).
    EmployeeDialog(data::DataModule *fdb, std::function<void()> advanceCounter, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7;
    components::DBEdit *DBEdit1;          // NAZWISKOIMIE
    components::DBDateEdit *DBDateEdit1;  // DATAZAT
    components::DBDateEdit *DBDateEdit2;  // DATAKONCAUMOWY
    components::DBEdit *DBEdit2;          // URLOP
    components::DBEdit *DBEdit3;          // URLOPUZAOST
    components::DBEdit *DBEdit4;          // forma
    QLineEdit *Edit1;                     // "Forma zatrudnienia", invisible, bound to nothing
    QPushButton *AdvGlowButton2;          // Ok
    QPushButton *AdvGlowButton1;          // Anuluj

    // Cancels the change in progress and closes; "Anuluj" and any other way out end here.
    void reject() override;

public slots:
    void AdvGlowButton2Click();
    void AdvGlowButton1Click();

private:
    data::DataModule *m_fdb;
    std::function<void()> m_advanceCounter;
};

} // namespace records
