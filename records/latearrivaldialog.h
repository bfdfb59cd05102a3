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

// The late-arrival dialog `spozn` over the current record of `Dataspoz`. "Ok" writes the
// date shown in the picker into the record and stores it; "Anuluj" cancels. GUI thread only.
class LateArrivalDialog : public RecordDialog
{
    Q_OBJECT
public:
    LateArrivalDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QLabel *Label1, *Label2;
    components::DBDateEdit *DBDateEdit1; // DATA
    components::DBEdit *DBEdit1;         // OPIS, at most 255 characters

protected:
    // "Ok" writes the date shown in the picker into the record first.
    void beforeStore() override;
};

} // namespace records
