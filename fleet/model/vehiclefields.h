#pragma once

#include "fleet/model/lists.h"

#include <QList>
#include <QString>

namespace fleet
{

// One field of the vehicle register as the user knows it: its label and its column of `auta`.
struct VehicleField {
    QString label;
    QString column;
    // a date (ISO text in the file), kilometres (stored as a whole number), else text as typed
    ValueKind kind = ValueKind::Text;
};

// A group of fields as the vehicle dialog boxes them: the box's object name and title, and the
// dialog page it stands on.
struct VehicleFieldBox {
    QString name;
    QString title;
    QString page;
    QList<VehicleField> fields;
};

// Every box of the vehicle's own fields, page by page in the order of the pages (the dialog
// and the printed card both follow it).
const QList<VehicleFieldBox> &vehicleFieldBoxes();
// The box named `name` (an unknown name is a mistake of the program: asserted).
const VehicleFieldBox &vehicleFieldBox(const QString &name);

} // namespace fleet
