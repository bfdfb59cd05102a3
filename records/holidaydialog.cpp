/*
 * Lays out two date pickers side by side, bound to the start and end columns of the holiday
 * record, and leaves storing and cancelling to RecordDialog.
 */
#include "records/holidaydialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/datamodule.h"
#include "records/formparts.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace records {

HolidayDialog::HolidayDialog(data::DataModule *fdb, QWidget *parent)
    : RecordDialog(u"urlopy1"_s, u"urlopy1"_s, QSize(438, 157), fdb->adurlopy, parent)
{
    QWidget *area = fieldArea();

    DBDateEdit1 = new components::DBDateEdit(u"DBDateEdit1"_s, fdb->Dataurlopy, u"od"_s, area);
    // In the 438 wide dialog the pickers cover x 16 to 205 and 232 to 421, which leaves 16 pixels
    // at either side.
    Label1 = labelAbove(u"Label1"_s, u"Data rozpoczęcia"_s, DBDateEdit1, QRect(16, 40, 190, 22));
    DBDateEdit2 = new components::DBDateEdit(u"DBDateEdit2"_s, fdb->Dataurlopy, u"do"_s, area);
    Label2 = labelAbove(u"Label2"_s, u"Data zakończenia"_s, DBDateEdit2, QRect(232, 40, 190, 22));

    addButtonBar();
}

} // namespace records
