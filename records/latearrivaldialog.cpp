/*
 * Binds a date picker and a description field to the late-arrival record, and adds one step before
 * RecordDialog stores it: the date is copied from the picker again.
 */
#include "records/latearrivaldialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "records/formparts.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace records {

LateArrivalDialog::LateArrivalDialog(data::DataModule *fdb, QWidget *parent)
    : RecordDialog(u"spozn"_s, u"Spóźnienia"_s, QSize(597, 190), fdb->adspoz, parent)
{
    QWidget *area = fieldArea();

    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, fdb->Dataspoz, u"DATA"_s, area);
    Label1 = labelAbove(u"Label1"_s, u"Data spóźnienia"_s, DBDateEdit1, QRect(16, 30, 150, 22));
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, fdb->Dataspoz, u"OPIS"_s, area);
    DBEdit1->setMaxLength(255);
    Label2 = labelAbove(u"Label2"_s, u"Opis"_s, DBEdit1, QRect(16, 84, 565, 22));

    addButtonBar();
}

void LateArrivalDialog::beforeStore()
{
    // A blank picker gives a null value, so the column is emptied rather than given some date;
    // otherwise the date goes in as ISO text, replacing what the field held.
    const QVariant shown = DBDateEdit1->isBlank() ? QVariant() : QVariant(DBDateEdit1->date().toString(Qt::ISODate));
    dataset()->setField(u"data"_s, shown);
}

} // namespace records
