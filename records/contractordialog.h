#pragma once

#include "components/widgets/fixeddialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace components {
class DBEdit;
class DBMemo;
} // namespace components
namespace data {
class DataModule;
}

namespace records {

// The contractor dialog `dkontr` over the current record of `DataKONTR`: the company's
// data on one tab, the notes on the other; both are stored by the same "Ok" (a new record
// in which nothing was typed is dropped). "Anuluj" cancels. It reopens on the tab that was
// selected when it was last closed. GUI thread only.
class ContractorDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    ContractorDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1, *TabSheet2;
    components::DBEdit *DBEdit1;  // NAZWA
    components::DBEdit *DBEdit2;  // ULICA
    components::DBEdit *DBEdit3;  // KOD
    components::DBEdit *DBEdit4;  // MIASTO
    components::DBEdit *DBEdit5;  // NUP ("NIP")
    components::DBEdit *DBEdit6;  // REGON
    components::DBEdit *DBEdit7;  // BANK
    components::DBEdit *DBEdit8;  // NRRACH
    components::DBEdit *DBEdit9;  // TELEFON
    components::DBEdit *DBEdit10; // FAX
    QLineEdit *Edit1, *Edit2;     // "Strona www", "Email": below the visible area, bound to nothing
    components::DBMemo *DBMemo1;  // NOTATKI
    QPushButton *AdvGlowButton2;  // Ok
    QPushButton *AdvGlowButton1;  // Anuluj

    // Cancels the change in progress and closes; "Anuluj" and any other way out end here.
    void reject() override;

public slots:
    void AdvGlowButton2Click();
    void AdvGlowButton1Click();

private:
    data::DataModule *m_fdb;
};

} // namespace records
