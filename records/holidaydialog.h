#pragma once

#include "components/widgets/fixeddialog.h"

class QLabel;
class QPushButton;

namespace components {
class DBDateEdit;
}
namespace data {
class DataModule;
}

namespace records {

// The holiday dialog `urlopy1` over the current record of `Dataurlopy`. "Ok" stores the
// record, "Anuluj" cancels. GUI thread only.
class HolidayDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    HolidayDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QLabel *Label1, *Label2;
    components::DBDateEdit *DBDateEdit1; // od
    components::DBDateEdit *DBDateEdit2; // do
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
