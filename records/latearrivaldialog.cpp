#include "records/latearrivaldialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "records/formparts.h"
#include "records/recordbook.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

LateArrivalDialog::LateArrivalDialog(data::DataModule *fdb, QWidget *parent)
    : components::FixedDialog(u"spozn"_s, u"Spóźnienia"_s, QSize(597, 190), parent), m_fdb(fdb)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *area = new QWidget(this);
    area->setObjectName(u"Panel2"_s);
    v->addWidget(area, 1);

    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, fdb->Dataspoz, u"DATA"_s, area);
    Label1 = labelAbove(u"Label1"_s, u"Data spóźnienia"_s, DBDateEdit1, QRect(16, 30, 150, 22));
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, fdb->Dataspoz, u"OPIS"_s, area);
    DBEdit1->setMaxLength(255);
    Label2 = labelAbove(u"Label2"_s, u"Opis"_s, DBEdit1, QRect(16, 84, 565, 22));

    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Ok"_s, this);
    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton1, AdvGlowButton2));

    connect(AdvGlowButton1, &QPushButton::clicked, this, &LateArrivalDialog::AdvGlowButton1Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &LateArrivalDialog::AdvGlowButton2Click);
}

void LateArrivalDialog::AdvGlowButton1Click()
{
    handle([this] {
        data::Dataset *adspoz = m_fdb->adspoz;
        const QVariant shown = DBDateEdit1->isBlank() ? QVariant() : QVariant(DBDateEdit1->date().toString(Qt::ISODate));
        adspoz->setField(u"data"_s, shown);
        applyChanges(adspoz);
        accept();
    });
}

void LateArrivalDialog::AdvGlowButton2Click()
{
    reject();
}

void LateArrivalDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    handle([this] {
        m_fdb->adspoz->cancel();
        FixedDialog::reject();
    });
}

} // namespace records
