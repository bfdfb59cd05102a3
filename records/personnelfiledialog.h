#pragma once

#include "components/widgets/fixeddialog.h"

#include <functional>

class QPushButton;
class QTabWidget;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
}

namespace records {

class EmploymentDialog;

// The personnel-file dialog `akta` over the current record of `Datakta`, with the file's
// employment history on its "Zatrudnienie" page. The content page puts `adakta` into insert
// or edit state, selects "Dane podstawowe" and shows it. "Ok" writes the file, advances the
// identifier counter (after an edit too) and keeps the employment list on the file;
// "Anuluj" cancels the file only: employment rows are written by the employment dialog's
// own "Ok" and by "Usuń " on the "Zatrudnienie" page. The employment list is not edited in
// place: rows are added and changed through `zatrud`, so each one carries its file's `id`.
// GUI thread only.
class PersonnelFileDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    // advanceCounter moves the record identifier counter on (the main window's dodajid).
    PersonnelFileDialog(data::DataModule *fdb, std::function<void()> advanceCounter, QWidget *parent = nullptr);

    // The employment dialog, created after this one; it is shown stacked over this dialog.
    void setEmploymentDialog(EmploymentDialog *zatrud);

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4, *TabSheet5, *TabSheet6;
    // "Edukacja": the inner page control and its four tabs
    QTabWidget *PageControl2;
    QWidget *TabSheet7, *TabSheet8, *TabSheet9, *TabSheet10;
    // "Zatrudnienie"
    QPushButton *AdvGlowButton15, *AdvGlowButton17, *AdvGlowButton16;
    components::DBGrid *DBGrid1;
    // "Dzieci" (hidden): buttons without a command and grids bound to nothing
    QPushButton *AdvGlowButton3, *AdvGlowButton4, *AdvGlowButton5;
    components::DBGrid *DBGrid2, *DBGrid3;
    QPushButton *AdvGlowButton2; // Ok
    QPushButton *AdvGlowButton1; // Anuluj

    // Cancels the change in progress and closes; "Anuluj" and any other way out end here.
    void reject() override;

public slots:
    void AdvGlowButton2Click();
    void AdvGlowButton1Click();
    void AdvGlowButton15Click(); // Zatrudnienie: Dodaj
    void AdvGlowButton17Click(); // Zatrudnienie: Edytuj
    void AdvGlowButton16Click(); // Zatrudnienie: Usuń

private:
    void buildBasicPage();
    void buildEmploymentPage();
    void buildEducationPage();
    void buildChildrenPage();
    void buildMilitaryPage();
    void buildOtherPage();

    data::DataModule *m_fdb;
    std::function<void()> m_advanceCounter;
    EmploymentDialog *m_zatrud = nullptr;
};

} // namespace records
