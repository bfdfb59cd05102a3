#pragma once

#include "platform/lazy.h"

#include <QObject>

class QFrame;
class QPushButton;
class QTabWidget;
class QWidget;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
}

namespace records {

class EmployeeDialog;
class LateArrivalDialog;
class SickLeaveDialog;
class HolidayDialog;

// The employees content page (`TabSheet2` of the main window): the employees grid on the
// left, the absence panel with late arrivals, sick leaves and holidays on the right, and
// the button bar. The absence lists follow the employee last clicked with the mouse;
// moving with the keyboard leaves them as they are. GUI thread only.
class EmployeesPage : public QObject
{
    Q_OBJECT
public:
    EmployeesPage(QWidget *page, data::DataModule *fdb, platform::Lazy<EmployeeDialog> &dprac,
                  platform::Lazy<LateArrivalDialog> &spozn, platform::Lazy<SickLeaveDialog> &l44,
                  platform::Lazy<HolidayDialog> &urlopy1);

    components::DBGrid *DBGrid1;
    QTabWidget *PageControl2;
    QWidget *TabSheet7, *L4, *Urlopy;
    components::DBGrid *DBAdvGrid2, *DBAdvGrid3, *DBAdvGrid1;
    // Spóźnienia
    QPushButton *AdvGlowButton20, *AdvGlowButton21, *AdvGlowButton22, *AdvGlowButton35;
    // L4
    QPushButton *AdvGlowButton23, *AdvGlowButton24, *AdvGlowButton25, *AdvGlowButton30;
    // Urlopy
    QPushButton *AdvGlowButton31, *AdvGlowButton32, *AdvGlowButton33, *AdvGlowButton34;
    // bottom bar
    QFrame *Panel11, *Panel12;
    QPushButton *AdvGlowButton3, *AdvGlowButton5, *AdvGlowButton4, *AdvGlowButton8, *AdvGlowButton9;

public slots:
    void DBGrid1CellClick();
    void DBGrid1DblClick();
    void AdvGlowButton3Click();  // Dodaj pracownika
    void AdvGlowButton5Click();  // Edytuj pracownika
    void AdvGlowButton4Click();  // Usuń pracownika
    void AdvGlowButton20Click(); // Spóźnienia: Dodaj
    void AdvGlowButton21Click(); // Spóźnienia: Edytuj
    void AdvGlowButton22Click(); // Spóźnienia: Usuń
    void AdvGlowButton23Click(); // L4: Dodaj
    void AdvGlowButton25Click(); // L4: Usuń
    void AdvGlowButton31Click(); // Urlopy: Dodaj
    void AdvGlowButton32Click(); // Urlopy: Edytuj
    void AdvGlowButton33Click(); // Urlopy: Usuń

private:
    QWidget *absenceTab(const QString &name, const QString &caption, const QList<QPushButton *> &buttons,
                        components::DBGrid *grid);

    data::DataModule *m_fdb;
    platform::Lazy<EmployeeDialog> &m_dprac;
    platform::Lazy<LateArrivalDialog> &m_spozn;
    platform::Lazy<SickLeaveDialog> &m_l44;
    platform::Lazy<HolidayDialog> &m_urlopy1;
};

} // namespace records
