#pragma once

#include "records/recorddialog.h"

class QLabel;

namespace components {
class DBDateEdit;
}
namespace data {
class DataModule;
}

namespace records {

// The holiday dialog `urlopy1` over the current record of `Dataurlopy`. "Ok" stores the
// record, "Anuluj" cancels. GUI thread only.
class HolidayDialog : public RecordDialog
{
    Q_OBJECT
public:
    HolidayDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QLabel *Label1, *Label2;
    components::DBDateEdit *DBDateEdit1; // od
    components::DBDateEdit *DBDateEdit2; // do

};

} // namespace records
