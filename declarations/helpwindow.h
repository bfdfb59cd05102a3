#pragma once

#include "components/widgets/fixeddialog.h"

namespace data {
class DataModule;
}

namespace declarations {

class DeclarationsHelpWindow : public components::FixedDialog
{
    Q_OBJECT
public:
    DeclarationsHelpWindow(data::DataModule *fdb, QWidget *parent = nullptr);

private:
    data::DataModule *m_fdb;
};

} // namespace declarations
