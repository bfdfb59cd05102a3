#pragma once

#include "components/widgets/fixeddialog.h"

namespace documents {

class SearchDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    explicit SearchDialog(QWidget *parent = nullptr);
};

} // namespace documents
