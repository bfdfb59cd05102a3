#include "records/latearrivaldialog.h"

using namespace Qt::StringLiterals;

namespace records {

LateArrivalDialog::LateArrivalDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"spozn"_s, u"Spóźnienia"_s, QSize(597, 190), parent), m_fdb(fdb)
{
}

} // namespace records
