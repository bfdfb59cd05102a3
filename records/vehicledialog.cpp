#include "records/vehicledialog.h"

using namespace Qt::StringLiterals;

namespace records {

VehicleDialog::VehicleDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"dauta"_s, u"Samochody"_s, QSize(751, 562), parent), m_fdb(fdb)
{
}

} // namespace records
