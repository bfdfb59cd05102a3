#include "records/holidaydialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "records/formparts.h"
#include "records/recordbook.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

HolidayDialog::HolidayDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"urlopy1"_s, u"urlopy1"_s, QSize(438, 157), parent), m_fdb(fdb)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *area = new QWidget(this);
    area->setObjectName(u"Panel2"_s);
    v->addWidget(area, 1);

    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, fdb->Dataurlopy, u"od"_s, area);
    Label1 = labelAbove(u"Label1"_s, u"Data rozpoczęcia"_s, DBDateEdit1, QRect(16, 40, 190, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, fdb->Dataurlopy, u"do"_s, area);
    Label2 = labelAbove(u"Label2"_s, u"Data zakończenia"_s, DBDateEdit2, QRect(232, 40, 190, 22));

    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Ok"_s, this);
    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton1, AdvGlowButton2));

    connect(AdvGlowButton1, &QPushButton::clicked, this, &HolidayDialog::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &HolidayDialog::AdvGlowButton2Click);
}

void HolidayDialog::AdvGlowButton1Click()
{
    handle([this] {
        applyChanges(m_fdb->adurlopy);
        accept();
    });
}

void HolidayDialog::AdvGlowButton2Click()
{
    reject();
}

void HolidayDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    handle([this] {
        m_fdb->adurlopy->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
