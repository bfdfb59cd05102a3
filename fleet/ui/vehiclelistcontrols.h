#pragma once

#include <QDate>
#include <QObject>
#include <QVariantMap>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace components
{
class DBGrid;
}
namespace data
{
class DataModule;
}

namespace fleet
{

class Fleet;

// Asks the day and the reason of a withdrawal (the day starts at today, visibly): column ->
// value of DATAWYC and POWODWYC; empty when the user cancelled.
QVariantMap askWithdrawal(const QString &vehicle, const QDate &today, QWidget *parent);

// What helps find a vehicle in the list and set one apart, beside the list of the vehicles
// page: the search field above it ("Szukaj", narrowing the list as the user types, over the
// registration, make, model, VIN and internal numbers), sorting by a click on a column's title,
// and "Wycofaj", "Przywróć" and "Pokaż wycofane" (a withdrawn vehicle leaves the list unless
// they are shown, then greyed). The commands of the page act on the vehicle shown as current.
// Shown only while the file has the fleet's layout. GUI thread only.
class VehicleListControls : public QObject
{
    Q_OBJECT
public:
    VehicleListControls(components::DBGrid *grid, data::DataModule *fdb, Fleet *fleet, QWidget *parent);

    QLabel *SearchLabel; // "Szukaj pojazdu"
    QLineEdit *Search;
    QPushButton *ButtonWycofaj;
    QPushButton *ButtonPrzywroc;
    QCheckBox *CheckPokazWycofane;

    // "Wycofaj": asks the day and the reason and sets the current vehicle apart.
    void withdraw();
    // "Przywróć": the current (withdrawn) vehicle is in use again.
    void restore();
    // Whether the current vehicle is withdrawn.
    bool currentWithdrawn() const;

private:
    void applyFilter();
    void updateButtons();
    void write(bool withdrawn, const QVariant &date, const QVariant &reason);

    components::DBGrid *m_grid;
    data::DataModule *m_fdb;
    Fleet *m_fleet;
    int m_flagColumn = -1;
    bool m_filtering = false;
};

} // namespace fleet
