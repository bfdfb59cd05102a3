#include "records/employmentdialog.h"

using namespace Qt::StringLiterals;

namespace records {

EmploymentDialog::EmploymentDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"zatrud"_s, u"Zatrudnienie"_s, QSize(487, 235), parent), m_fdb(fdb)
{
}

} // namespace records
