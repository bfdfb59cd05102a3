#include "records/personnelfiledialog.h"

using namespace Qt::StringLiterals;

namespace records {

PersonnelFileDialog::PersonnelFileDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"akta"_s, u"Akta osobowe"_s, QSize(745, 447), parent), m_fdb(fdb)
{
}

} // namespace records
