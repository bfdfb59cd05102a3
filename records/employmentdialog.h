#pragma once

#include "records/recorddialog.h"


namespace components {
class DBEdit;
class DBDateEdit;
} // namespace components
namespace data {
class DataModule;
}

namespace records {

// The employment dialog `zatrud` over the current row of `Datazatr`, opened from the
// personnel-file dialog. "Ok" stores the row at once, whatever becomes of the personnel
// file afterwards; "Anuluj" cancels. GUI thread only.
class EmploymentDialog : public RecordDialog
{
    Q_OBJECT
public:
    EmploymentDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    components::DBEdit *DBEdit1;         // PRACODAWCA
    components::DBEdit *DBEdit2;         // STANOWISKO
    components::DBDateEdit *DBDateEdit1; // OD
    components::DBDateEdit *DBDateEdit2; // DOZAT

};

} // namespace records
