#include "documents/searchdialog.h"

using namespace Qt::StringLiterals;

namespace documents {

SearchDialog::SearchDialog(QWidget *parent) : components::FixedDialog(u"szukdok"_s, u"Szukaj"_s, QSize(407, 193), parent) {}

} // namespace documents
