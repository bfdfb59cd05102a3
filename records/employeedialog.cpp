#include "records/employeedialog.h"

using namespace Qt::StringLiterals;

namespace records {

EmployeeDialog::EmployeeDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"dprac"_s, u"Pracownik"_s, QSize(462, 336), parent), m_fdb(fdb)
{
}

} // namespace records
