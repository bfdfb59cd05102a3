#pragma once

#include "components/widgets/fixeddialog.h"

namespace data {
class DataModule;
}

namespace records {

class VehicleDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    VehicleDialog(data::DataModule *fdb, QWidget *parent = nullptr);

private:
    data::DataModule *m_fdb;
};

} // namespace records
