#include "records/sickleavedialog.h"

using namespace Qt::StringLiterals;

namespace records {

SickLeaveDialog::SickLeaveDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"l44"_s, u"Zwolnienia L4"_s, QSize(418, 179), parent), m_fdb(fdb)
{
}

} // namespace records
