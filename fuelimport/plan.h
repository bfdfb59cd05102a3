#pragma once

#include "fuelimport/transactions.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace fuelimport
{

// The register as matching sees it: vehicles with their registrations and fuel cards,
// drivers with theirs, and which vehicle a driver drove on a day (from the tachograph store).
struct VehicleRef {
    QString key;
    QString registration;
    QStringList cards;
};
struct DriverRef {
    QString key;
    QString name;
    QStringList cards;
};
// The key of the vehicle the driver drove that day, empty when the tachograph data do not say.
using VehicleDriven = std::function<QString(const QString &driverKey, const QDate &day)>;

// Finds each row's vehicle: by its registration (compared without blanks, dashes or letter
// case), by a vehicle's card, or by a driver's card and the vehicle the driver drove that day.
class Matcher
{
public:
    Matcher(QList<VehicleRef> vehicles, QList<DriverRef> drivers, VehicleDriven driven = {});

    struct Result {
        int vehicle = -1;     // index into vehicles(); -1: none
        QString driverKey;    // the card's driver, where it was a driver's card
        QString reason;       // why none, in words
    };
    Result match(const Transaction &t) const;

    const QList<VehicleRef> &vehicles() const { return m_vehicles; }
    int vehicleOfKey(const QString &key) const { return m_byKey.value(key, -1); }

private:
    QList<VehicleRef> m_vehicles;
    QList<DriverRef> m_drivers;
    VehicleDriven m_driven;
    QHash<QString, int> m_byRegistration;
    QHash<QString, int> m_byKey;
    QHash<QString, int> m_vehicleCards;
    QHash<QString, int> m_driverCards;
};

// The fills and other costs already in the register, to find a row stored before (typed by
// hand or imported): the same vehicle, day, quantity and amount (to the grosz and hundredth of
// a litre); when both give a time, the same time too.
class StoredEntries
{
public:
    enum class Table { Fills, OtherCosts };
    void add(Table table, const QString &vehicleKey, const QDate &date, const QTime &time,
             std::optional<double> quantity, std::optional<double> amount);
    // How the entry found is shown ("12.02.2026 412,50 l"), empty when none.
    QString find(Table table, const QString &vehicleKey, const QDate &date, const QTime &time,
                 std::optional<double> quantity, std::optional<double> amount) const;

private:
    struct Key {
        Table table;
        QString vehicle;
        qint64 day;
        qint64 quantity; // hundredths (none for other costs)
        qint64 amount;   // hundredths
        bool operator==(const Key &) const = default;
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, int(k.table), k.vehicle, k.day, k.quantity, k.amount); }
    static Key keyOf(Table table, const QString &vehicleKey, const QDate &date, std::optional<double> quantity,
                     std::optional<double> amount);
    QHash<Key, QList<QTime>> m_entries;
};

// What a row of the file will become.
enum class Outcome { Fill, OtherCost, Skipped };

struct PlannedRow {
    Transaction row;
    Outcome outcome = Outcome::Skipped;
    int vehicle = -1;      // into the matcher's vehicles
    QString driverKey;
    QString reason;        // why not taken; empty when taken
    bool needsChoice = false; // no vehicle found: the clerk may choose one
    int corrects = -1;     // a correction: the index of the row it corrects (this file), or -1
    QString correctsText;  // shown against it: "korekta wiersza 12"
};

// The preview of an import: each row matched, checked against the stored entries and the
// rows before it in the file, a correction set against the row it corrects.
QList<PlannedRow> planImport(QList<Transaction> rows, const Matcher &matcher, const StoredEntries &stored);
// Sets the vehicle of a row the clerk assigned (or clears it with -1) and plans it again.
void assignVehicle(QList<PlannedRow> &plan, int row, int vehicle, const Matcher &matcher,
                   const StoredEntries &stored);

// The line the command line prints for a row:
// wiersz;<nr>;<tankowanie|inny koszt|pominięty>;<rej.>;<dd.MM.yyyy>;<litry>;<brutto>;<powód>
QString planLine(const PlannedRow &row, const Matcher &matcher);
// razem;<fills>;<other costs>;<left out>
QString totalsLine(const QList<PlannedRow> &plan);

} // namespace fuelimport
