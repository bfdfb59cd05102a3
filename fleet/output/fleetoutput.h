#pragma once

#include "fleet/output/report.h"

#include "fleet/model/urgency.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace data
{
class Connection;
class DataSource;
} // namespace data

namespace fleet
{

struct Deadline;
struct FleetList;

// The ink of a deadline on screen and on paper: red when overdue, amber when soon; none later.
QColor urgencyColor(Urgency urgency);

// One column of a list put out: its title, and for numbers the places after the comma (-1:
// as many as the value needs).
struct OutputColumn {
    QString title;
    int decimals = -1;
    bool number = false;
};

// A list of a vehicle or of the fleet as it is printed or exported: typed values (QDate,
// numbers, text; null for nothing), each row with a colour per cell where it has one.
struct OutputList {
    QString title;    // "Tankowania"
    QString fileStem; // the file name it is saved under, without the vehicle
    QList<OutputColumn> columns;
    QList<QVariantList> rows;
    QList<QList<QColor>> colors;
    QString note; // printed below the table
};

// A value as printed: a date dd.MM.yyyy, a number the Polish way (grouped, decimal comma),
// any other text as it is.
QString printText(const QVariant &value, int decimals = -1);
// The list as a CSV file (see CsvWriter): its titles, then its rows.
QByteArray csvOf(const OutputList &list);
// The list as a printed table; `emptyText` where it has no rows.
ReportTable tableOf(const OutputList &list, const QString &emptyText = QStringLiteral("Brak wpisów."));

// The lists of one vehicle, read from the fleet file, each in the order of its dates.
struct VehicleLists {
    OutputList policies;    // the four insurance kinds
    OutputList inspections; // periodic obligations
    OutputList services;
    OutputList fills; // with the consumption of each fill
    OutputList collisions;
    OutputList other; // other costs: tolls, parking, tyres…
    std::optional<double> averageConsumption;
    QList<OutputList *> all() { return {&fills, &services, &collisions, &policies, &inspections, &other}; }
};
// Raises data::Error with SQLite's message.
VehicleLists readVehicleLists(data::Connection *db, const QString &vehicleKey);

// The labels of the vehicle's fields as the vehicle dialog shows them, page by page.
struct VehicleFieldGroup {
    QString title;
    QList<std::pair<QString, QString>> fields; // label, column of auta
    QList<QString> dateColumns;
};
const QList<VehicleFieldGroup> &vehicleFieldGroups();

// The card of one vehicle: every field with its label, its remarks, its deadlines (the mileage
// service too), its policies, inspections, services, fills and collisions. `value` gives a
// field of the vehicle by its column.
Report vehicleCard(const std::function<QVariant(const QString &column)> &value, VehicleLists &lists,
                   const QList<Deadline> &deadlines, const QDate &today, const QString &edition);

// One list of a vehicle or a driver, read from the fleet file as its description says: its
// columns in order, its rows in its order. Raises data::Error with SQLite's message.
OutputList ownerList(data::Connection *db, const FleetList &list, const QString &key);
// The card of one driver: his own fields, his deadlines, his lists (documents, downloads), his
// remarks. `value` gives a field of the driver by its column.
Report driverCard(const std::function<QVariant(const QString &column)> &value, const QList<OutputList> &lists,
                  const QList<Deadline> &deadlines, const QDate &today, const QString &edition);

// A column of a list on screen: the model column and its title.
struct ShownColumn {
    int column;
    QString title;
    // a column of deadlines: written as two, the date (Qt::UserRole) under `title`, then the
    // kind (DeadlineKindRole) under `kindTitle`
    QString kindTitle = {};
    // kilometres that an earlier version may have kept as typed text ("412 380"): a number
    bool number = false;
};
// The vehicles list's computed column of each vehicle's nearest deadline, and the role in which
// it answers the deadline's kind (Qt::UserRole: its date).
inline const QString NearestDeadlineColumn = QStringLiteral("Najbliższy termin");
constexpr int DeadlineKindRole = Qt::UserRole + 1;
// What the nearest-deadline column answers for a vehicle's nearest deadline `d` in each role:
// the text shown ("14.04.2026 – OC", "za 1 200 km – Przegląd serwisowy"), its ink (amber
// within soonDays, red overdue), the date (Qt::UserRole) and the kind (DeadlineKindRole).
QVariant nearestDeadlineData(const Deadline &d, const QDate &today, int role, int soonDays);
// The rows of a data source in the columns given, as a CSV file: fields as they are stored,
// computed columns as shown (a deadline column split in two).
QByteArray listCsv(data::DataSource *source, const QList<ShownColumn> &columns);
// The same rows as a printed table.
OutputList listOf(data::DataSource *source, const QList<ShownColumn> &columns);

// A name fit for a file on every system: characters a file name may not hold replaced by "_".
QString safeFileName(const QString &name);

} // namespace fleet
