#include "records/sickleavedialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "records/formparts.h"
#include "records/recordbook.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

SickLeaveDialog::SickLeaveDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"l44"_s, u"Zwolnienia L4"_s, QSize(418, 179), parent), m_fdb(fdb)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *area = new QWidget(this);
    area->setObjectName(u"Panel2"_s);
    v->addWidget(area, 1);

    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, fdb->Datal4, u"DATAROZ"_s, area);
    Label1 = labelAbove(u"Label1"_s, u"Data rozpoczęcia"_s, DBDateEdit1, QRect(16, 30, 180, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, fdb->Datal4, u"DATAZAK"_s, area);
    Label2 = labelAbove(u"Label2"_s, u"Data zakończenia"_s, DBDateEdit2, QRect(222, 30, 180, 22));
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, fdb->Datal4, u"ILEDNI"_s, area);
    DBEdit1->setMaxLength(255);
    Label3 = labelAbove(u"Label3"_s, u"Ile dni"_s, DBEdit1, QRect(16, 80, 180, 22));

    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Ok"_s, this);
    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton1, AdvGlowButton2));

    connect(AdvGlowButton1, &QPushButton::clicked, this, &SickLeaveDialog::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &SickLeaveDialog::AdvGlowButton2Click);
}

void SickLeaveDialog::AdvGlowButton1Click()
{
    handle([this] {
        applyChanges(m_fdb->adl4);
        accept();
    });
}

void SickLeaveDialog::AdvGlowButton2Click()
{
    reject();
}

void SickLeaveDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    handle([this] {
        m_fdb->adl4->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
