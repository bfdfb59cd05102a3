#pragma once

#include "platform/lazy.h"

#include <QObject>

class QFrame;
class QPushButton;
class QWidget;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
}

namespace records {

class ContractorDialog;

// The contractors content page (`TabSheet3` of the main window): the contractors grid and
// its button bar. GUI thread only.
class ContractorsPage : public QObject
{
    Q_OBJECT
public:
    ContractorsPage(QWidget *page, data::DataModule *fdb, platform::Lazy<ContractorDialog> &dkontr);

    components::DBGrid *DBGrid3;
    QFrame *Panel13, *Panel14;
    QPushButton *AdvGlowButton10, *AdvGlowButton12, *AdvGlowButton11, *AdvGlowButton13, *AdvGlowButton14;

public slots:
    void DBGrid3DblClick();
    void AdvGlowButton10Click(); // Dodaj kontrahenta
    void AdvGlowButton12Click(); // Edytuj kontrahenta
    void AdvGlowButton11Click(); // Usuń kontrahenta

private:
    data::DataModule *m_fdb;
    platform::Lazy<ContractorDialog> &m_dkontr;
};

} // namespace records
