/*
 * Edits one contractor in a form whose fields are bound to the `DataKONTR` source, so the dialog
 * copies no values itself. Ok applies the pending changes of `adkontr` and then accepts;
 * dismissing the dialog goes through reject(), which cancels them. The dialog does not begin the
 * change: its caller puts `adkontr` into insert or edit mode before running it, as ContractorsPage
 * does. Saving and cancelling both run inside runReported.
 */
#include "records/contractordialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/application.h"
#include "records/formparts.h"
#include "records/recordbook.h"
#include "components/widgets/pagecontrol.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

// The controls belong to their parent widgets, so Qt deletes them with the dialog; the public
// pointers are valid only as long as it lives.
ContractorDialog::ContractorDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"dkontr"_s, u"Kontrahenci"_s, QSize(527, 384), parent), m_fdb(fdb)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    PageControl1 = new components::PageControl(u"PageControl1"_s, this);
    TabSheet1 = addPage(PageControl1, u"TabSheet1"_s, u"Dane kontrahenta"_s);
    TabSheet2 = addPage(PageControl1, u"TabSheet2"_s, u"Notatki"_s);
    v->addWidget(PageControl1, 1);

    data::DataSource *src = fdb->DataKONTR;
    QWidget *p = TabSheet1;
    auto edit = [src, p](const QString &name, const QString &field) {
        return new components::DBEdit(name, src, field, p);
    };
    // The columns share their outer edges: the full width ends at 16 + 485 = 501, and so does the
    // right column, 200 + 301. The visible rows stand 46 apart, so one more would start at 302.
    const int left = 16, full = 485, right = 200, rightWidth = 301, leftWidth = 170;
    DBEdit1 = edit(u"DBEdit1"_s, u"NAZWA"_s);
    labelAbove(u"Label1"_s, u"Nazwa firmy"_s, DBEdit1, QRect(left, 26, full, 22));
    DBEdit2 = edit(u"DBEdit2"_s, u"ULICA"_s);
    labelAbove(u"Label2"_s, u"Ulica"_s, DBEdit2, QRect(left, 72, full, 22));
    DBEdit3 = edit(u"DBEdit3"_s, u"KOD"_s);
    labelAbove(u"Label3"_s, u"Kod"_s, DBEdit3, QRect(left, 118, 80, 22));
    DBEdit4 = edit(u"DBEdit4"_s, u"MIASTO"_s);
    labelAbove(u"Label4"_s, u"Miejscowość"_s, DBEdit4, QRect(right, 118, rightWidth, 22));
    DBEdit5 = edit(u"DBEdit5"_s, u"NUP"_s);
    labelAbove(u"Label5"_s, u"NIP"_s, DBEdit5, QRect(left, 164, leftWidth, 22));
    DBEdit6 = edit(u"DBEdit6"_s, u"REGON"_s);
    labelAbove(u"Label6"_s, u"Regon"_s, DBEdit6, QRect(right, 164, rightWidth, 22));
    DBEdit7 = edit(u"DBEdit7"_s, u"BANK"_s);
    labelAbove(u"Label7"_s, u"Bank"_s, DBEdit7, QRect(left, 210, leftWidth, 22));
    DBEdit8 = edit(u"DBEdit8"_s, u"NRRACH"_s);
    labelAbove(u"Label8"_s, u"Nr rachunku"_s, DBEdit8, QRect(right, 210, rightWidth, 22));
    DBEdit9 = edit(u"DBEdit9"_s, u"TELEFON"_s);
    labelAbove(u"Label9"_s, u"Telefon"_s, DBEdit9, QRect(left, 256, leftWidth, 22));
    DBEdit10 = edit(u"DBEdit10"_s, u"FAX"_s);
    labelAbove(u"Label10"_s, u"Fax"_s, DBEdit10, QRect(right, 256, rightWidth, 22));
    // Two fields bound to no column, lying below the visible part of the tab.
    Edit1 = new QLineEdit(p);
    Edit1->setObjectName(u"Edit1"_s);
    labelAbove(u"Label11"_s, u"Strona www"_s, Edit1, QRect(left, 420, leftWidth, 22));
    Edit2 = new QLineEdit(p);
    Edit2->setObjectName(u"Edit2"_s);
    labelAbove(u"Label12"_s, u"Email"_s, Edit2, QRect(right, 420, rightWidth, 22));

    auto *notes = new QVBoxLayout(TabSheet2);
    notes->setContentsMargins(0, 0, 0, 0);
    // Bound to the same source as the first tab, so one Ok or one cancel covers the notes too.
    DBMemo1 = new components::DBMemo(u"DBMemo1"_s, src, u"NOTATKI"_s, TabSheet2);
    labelFromPage(u"Notatki"_s, DBMemo1);
    notes->addWidget(DBMemo1);

    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Ok"_s, this);
    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton2, AdvGlowButton1));

    connect(AdvGlowButton2, &QPushButton::clicked, this, &ContractorDialog::AdvGlowButton2Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &ContractorDialog::AdvGlowButton1Click);
}

void ContractorDialog::AdvGlowButton2Click()
{
    platform::runReported([this] {
        // The order matters: if applyChanges throws, accept() is not reached and the dialog does
        // not close as if the record had been stored.
        applyChanges(m_fdb->adkontr);
        accept();
    });
}

void ContractorDialog::AdvGlowButton1Click()
{
    reject();
}

void ContractorDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    platform::runReported([this] {
        // Cancelled first, so that a closed dialog leaves no change pending; the base class is
        // named explicitly because a plain reject() would call this method again.
        m_fdb->adkontr->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
