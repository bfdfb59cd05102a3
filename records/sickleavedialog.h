#pragma once

#include "records/recorddialog.h"

class QLabel;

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
class SickLeaveDialog : public RecordDialog
{
    Q_OBJECT
public:
    SickLeaveDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QLabel *Label1, *Label2, *Label3;
    components::DBDateEdit *DBDateEdit1; // DATAROZ
    components::DBDateEdit *DBDateEdit2; // DATAZAK
    components::DBEdit *DBEdit1;         // ILEDNI, at most 255 characters

};

} // namespace records
