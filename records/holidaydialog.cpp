#include "records/holidaydialog.h"

using namespace Qt::StringLiterals;

namespace records {

HolidayDialog::HolidayDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"urlopy1"_s, u"urlopy1"_s, QSize(438, 157), parent), m_fdb(fdb)
{
}

} // namespace records
