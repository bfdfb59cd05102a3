#pragma once

#include "components/widgets/fixeddialog.h"

namespace data {
class DataModule;
}

namespace records {

class ContractorDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    ContractorDialog(data::DataModule *fdb, QWidget *parent = nullptr);

private:
    data::DataModule *m_fdb;
};

} // namespace records
