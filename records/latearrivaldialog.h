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

// The late-arrival dialog `spozn` over the current record of `Dataspoz`. "Ok" writes the
// date shown in the picker into the record and stores it; "Anuluj" cancels. GUI thread only.
class LateArrivalDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    LateArrivalDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QLabel *Label1, *Label2;
    components::DBDateEdit *DBDateEdit1; // DATA
    components::DBEdit *DBEdit1;         // OPIS, at most 255 characters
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
