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

class PersonnelFileDialog;

// The personnel-files content page (`TabSheet4` of the main window): the files grid and
// its button bar. A new file takes its `id` from the record identifier counter; the counter
// itself moves on only when the file dialog is confirmed. GUI thread only.
class PersonnelFilesPage : public QObject
{
    Q_OBJECT
public:
    PersonnelFilesPage(QWidget *page, data::DataModule *fdb, platform::Lazy<PersonnelFileDialog> &akta);

    components::DBGrid *DBGrid5;
    QFrame *Panel15, *Panel16;
    QPushButton *AdvGlowButton15, *AdvGlowButton17, *AdvGlowButton16, *AdvGlowButton18, *AdvGlowButton19;

public slots:
    void DBGrid5DblClick();
    void AdvGlowButton15Click(); // Dodaj
    void AdvGlowButton17Click(); // Edytuj
    void AdvGlowButton16Click(); // Usuń

private:
    void showFile();

    data::DataModule *m_fdb;
    platform::Lazy<PersonnelFileDialog> &m_akta;
};

} // namespace records
