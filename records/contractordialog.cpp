#include "records/contractordialog.h"

using namespace Qt::StringLiterals;

namespace records {

ContractorDialog::ContractorDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"dkontr"_s, u"Kontrahenci"_s, QSize(527, 384), parent), m_fdb(fdb)
{
}

} // namespace records
