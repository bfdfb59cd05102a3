/*
 * Lays out four data-bound fields over the current row of `Datazatr`. The base class is given the
 * dataset `adzatr`, while each field is tied to its column through the data source, so this code
 * moves no values itself.
 */
#include "records/employmentdialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "records/formparts.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace records {

EmploymentDialog::EmploymentDialog(data::DataModule *fdb, QWidget *parent)
    : RecordDialog(u"zatrud"_s, u"Zatrudnienie"_s, QSize(487, 235), fdb->adzatr, parent)
{
    QWidget *area = fieldArea();

    data::DataSource *src = fdb->Datazatr;
    DBEdit1 = new components::DBEdit(u"DBEdit1"_s, src, u"PRACODAWCA"_s, area);
    labelAbove(u"Label1"_s, u"Pracodawca"_s, DBEdit1, QRect(16, 28, 455, 22));
    DBEdit2 = new components::DBEdit(u"DBEdit2"_s, src, u"STANOWISKO"_s, area);
    labelAbove(u"Label2"_s, u"Stanowisko"_s, DBEdit2, QRect(16, 76, 455, 22));
    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, src, u"OD"_s, area);
    labelAbove(u"Label3"_s, u"Od"_s, DBDateEdit1, QRect(16, 124, 200, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, src, u"DOZAT"_s, area);
    // Both date fields share one line and end level with the wide fields above: 271 + 200 = 16 +
    // 455 = 471.
    labelAbove(u"Label4"_s, u"Do"_s, DBDateEdit2, QRect(271, 124, 200, 22));

    addButtonBar();
}

} // namespace records
