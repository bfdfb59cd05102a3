/*
 * Lays out two date editors and a day count bound through Datal4, and leaves storing and
 * cancelling to the RecordDialog base, which works on adl4.
 */
#include "records/sickleavedialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "records/formparts.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace records {

// The base posts and cancels adl4 while the controls edit through Datal4, so the two must stand
// for the same record.
SickLeaveDialog::SickLeaveDialog(data::DataModule *fdb, QWidget *parent)
    : RecordDialog(u"l44"_s, u"Zwolnienia L4"_s, QSize(418, 179), fdb->adl4, parent)
{
    QWidget *area = fieldArea();

    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, fdb->Datal4, u"DATAROZ"_s, area);
    Label1 = labelAbove(u"Label1"_s, u"Data rozpoczęcia"_s, DBDateEdit1, QRect(16, 30, 180, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, fdb->Datal4, u"DATAZAK"_s, area);
    Label2 = labelAbove(u"Label2"_s, u"Data zakończenia"_s, DBDateEdit2, QRect(222, 30, 180, 22));
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, fdb->Datal4, u"ILEDNI"_s, area);
    DBEdit1->setMaxLength(255);
    Label3 = labelAbove(u"Label3"_s, u"Ile dni"_s, DBEdit1, QRect(16, 80, 180, 22));

    addButtonBar();
}

} // namespace records
