/*
 * Lays out the form for one employee and settles the change when it closes. The bound fields work
 * on the current record through Dataprac, while the handlers act on adprac as a whole: Ok applies,
 * re-reads and accepts, and every other way out passes through reject(), which cancels. The page
 * must therefore have put the dataset in the right state before showing the dialog.
 */
#include "records/employeedialog.h"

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

// The data module is not owned and must outlive the dialog. advanceCounter is called without a
// test, so it must not be empty.
EmployeeDialog::EmployeeDialog(data::DataModule *fdb, std::function<void()> advanceCounter, QWidget *parent)
    : components::FixedDialog(u"dprac"_s, u"Pracownik"_s, QSize(462, 336), parent), m_fdb(fdb),
      m_advanceCounter(std::move(advanceCounter))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    PageControl1 = new components::PageControl(u"PageControl1"_s, this);
    TabSheet1 = addPage(PageControl1, u"TabSheet1"_s, u"Dane pracownika"_s);
    v->addWidget(PageControl1, 1);

    data::DataSource *src = fdb->Dataprac;
    QWidget *p = TabSheet1;
    // Two columns share the width of one full field: 16 + 200 ends at 216, the gap of 20 leads to
    // 236, and 236 + 200 ends at 436, just as 16 + 420 does.
    const int left = 16, full = 420, half = 200, right = 236;
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, src, u"NAZWISKOIMIE"_s, p);
    Label1 = labelAbove(u"Label1"_s, u"Nazwisko i imię"_s, DBEdit1, QRect(left, 28, full, 22));
    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, src, u"DATAZAT"_s, p);
    Label2 = labelAbove(u"Label2"_s, u"Data zatrudnienia"_s, DBDateEdit1, QRect(left, 78, half, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, src, u"DATAKONCAUMOWY"_s, p);
    Label3 = labelAbove(u"Label3"_s, u"Data końca umowy"_s, DBDateEdit2, QRect(right, 78, half, 22));
    DBEdit2 = new components::DBEdit(u"DBEdit2"_s, src, u"URLOP"_s, p);
    Label4 = labelAbove(u"Label4"_s, u"Liczba dni urlopu"_s, DBEdit2, QRect(left, 128, half, 22));
    DBEdit3 = new components::DBEdit(u"DBEdit3"_s, src, u"URLOPUZAOST"_s, p);
    Label5 = labelAbove(u"Label5"_s, u"Pozostała liczba dni urlopu"_s, DBEdit3, QRect(right, 128, half, 22));
    DBEdit4 = new components::DBEdit(u"DBEdit4"_s, src, u"forma"_s, p);
    Label6 = labelAbove(u"Label6"_s, u"Stanowisko"_s, DBEdit4, QRect(left, 178, full, 22));
    Edit1 = new QLineEdit(p);
    Edit1->setObjectName(u"Edit1"_s);
    Label7 = labelAbove(u"Label7"_s, u"Forma zatrudnienia"_s, Edit1, QRect(left, 228, full, 22));
    Label7->setVisible(false);
    Edit1->setVisible(false);

    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Ok"_s, this);
    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton2, AdvGlowButton1));

    connect(AdvGlowButton2, &QPushButton::clicked, this, &EmployeeDialog::AdvGlowButton2Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &EmployeeDialog::AdvGlowButton1Click);
}

void EmployeeDialog::AdvGlowButton2Click()
{
    platform::runReported([this] {
        data::Dataset *adprac = m_fdb->adprac;
        // The changes must be applied before close() and open() re-read the register. If this
        // throws, the steps below are skipped: the counter stays and accept() is not reached.
        applyChanges(adprac);
        adprac->close();
        adprac->open();
        // The counter moves on at every Ok, also after an edit or with nothing changed.
        m_advanceCounter();
        // Only the late-arrivals list follows the first employee; the others keep their filter.
        followRecord(m_fdb->adspoz, u"idprac"_s, adprac->field(u"id"_s));
        accept();
    });
}

void EmployeeDialog::AdvGlowButton1Click()
{
    // The call is virtual and lands in the override below, so the button needs no cancel of its
    // own.
    reject();
}

// QDialog sends Escape and the window's close button through this method as well.
void EmployeeDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    platform::runReported([this] {
        // Cancelled before the window closes, so the page does not get back a dataset still in
        // insert or edit state.
        m_fdb->adprac->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
