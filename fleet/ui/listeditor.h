#pragma once

#include "fleet/model/lists.h"
#include "fleet/ui/rowdialog.h"

#include <QWidget>

#include <functional>

namespace components
{
class DBGrid;
}
namespace data
{
class Dataset;
}

namespace fleet
{

class Fleet;

// One list of the description edited in a dialog page: its caption over its grid, three small
// buttons beside it ("Dodaj", "Edytuj", "Usuń", named after the grid), a row dialog built from
// the list's columns. A row added names its owner by `ownerKey()` in the list's link column.
// The changes stay cached in the list's dataset until the dialog writes them. A column that
// holds a vehicle is picked and shown by the vehicle's registration. GUI thread only.
class ListEditor : public QWidget
{
    Q_OBJECT
public:
    ListEditor(const FleetList &list, Fleet *fleet, std::function<QString()> ownerKey, QWidget *parent = nullptr);

    const FleetList &list() const { return m_list; }
    components::DBGrid *grid;

public slots:
    void addRow();
    void editRow();
    void deleteRow();
    // "Odnów" (lists of obligations): a new row of the current row's kind from the day after it
    // ends, for the kind's usual period, shown to be corrected before "Ok".
    void renewRow();

public:
    // The owner's birth date, for the examinations' shorter period from the age of 60.
    std::function<QDate()> birth;

private:
    QList<RowField> fields() const;
    void writeRow(bool adding, bool renewing = false);
    QString vehicleName(const QString &key) const;

    const FleetList &m_list;
    Fleet *m_fleet;
    data::Dataset *m_dataset;
    std::function<QString()> m_ownerKey;
};

} // namespace fleet
