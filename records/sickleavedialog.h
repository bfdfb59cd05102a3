#pragma once

#include "components/widgets/fixeddialog.h"

class QLabel;
class QPushButton;

namespace components {
class DBEdit;
class DBDateEdit;
} // namespace components
namespace data {
class DataModule;
}

namespace records {

// The sick-leave dialog `l44` over the current record of `Datal4`. "Ok" stores the record,
// "Anuluj" cancels. The number of days is stored as typed, whatever the dates say.
// GUI thread only.
class SickLeaveDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    SickLeaveDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3;
    components::DBDateEdit *DBDateEdit1; // DATAROZ
    components::DBDateEdit *DBDateEdit2; // DATAZAK
    components::DBEdit *DBEdit1;         // ILEDNI, at most 255 characters
    QPushButton *AdvGlowButton1;         // Ok
    QPushButton *AdvGlowButton2;         // Anuluj

    // Cancels the change in progress and closes; "Anuluj" and any other way out end here.
    void reject() override;

public slots:
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();

private:
    data::DataModule *m_fdb;
};

} // namespace records
