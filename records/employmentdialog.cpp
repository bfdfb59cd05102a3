#include "records/employmentdialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "records/formparts.h"
#include "records/recordbook.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

EmploymentDialog::EmploymentDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"zatrud"_s, u"Zatrudnienie"_s, QSize(487, 235), parent), m_fdb(fdb)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *area = new QWidget(this);
    area->setObjectName(u"Panel2"_s);
    v->addWidget(area, 1);

    data::DataSource *src = fdb->Datazatr;
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, src, u"PRACODAWCA"_s, area);
    labelAbove(u"Label1"_s, u"Pracodawca"_s, DBEdit1, QRect(16, 28, 455, 22));
    DBEdit2 = new components::DBEdit(u"DBEdit2"_s, src, u"STANOWISKO"_s, area);
    labelAbove(u"Label2"_s, u"Stanowisko"_s, DBEdit2, QRect(16, 76, 455, 22));
    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, src, u"OD"_s, area);
    labelAbove(u"Label3"_s, u"Od"_s, DBDateEdit1, QRect(16, 124, 200, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, src, u"DOZAT"_s, area);
    labelAbove(u"Label4"_s, u"Do"_s, DBDateEdit2, QRect(271, 124, 200, 22));

    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Ok"_s, this);
    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton1, AdvGlowButton2));

    connect(AdvGlowButton1, &QPushButton::clicked, this, &EmploymentDialog::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &EmploymentDialog::AdvGlowButton2Click);
}

void EmploymentDialog::AdvGlowButton1Click()
{
    handle([this] {
        applyChanges(m_fdb->adzatr);
        accept();
    });
}

void EmploymentDialog::AdvGlowButton2Click()
{
    reject();
}

void EmploymentDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    handle([this] {
        m_fdb->adzatr->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
