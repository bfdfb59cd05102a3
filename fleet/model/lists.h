#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace data
{
class SchemaUpgrade;
}

namespace fleet
{

// What a column of a list holds, which decides how it is typed, stored, shown and put out.
enum class ValueKind {
    Text,       // a line of text
    Date,       // ISO text YYYY-MM-DD in the file, dd.MM.yyyy on screen
    Money,      // a number, decimal comma and two places on screen
    Kilometres, // a whole number of kilometres
    Litres,     // a number, two places
    YesNo       // 1 or 0
};

// Whose a list is: a vehicle's, a driver's or the firm's own.
enum class Owner { Vehicle, Driver, Firm };

// One column of a list (or of a driver's own fields).
struct ListColumn {
    QString column; // in the table
    QString title;  // over the column on screen, on paper and in CSV
    ValueKind kind = ValueKind::Text;
    QString label;  // beside its field in the row dialog; the title when empty
    bool suggest = false; // the row dialog offers values to pick from (typed values too)
    QStringList suggestions;
    bool inGrid = true; // shown by the grid (else only in the row dialog, on the card and in CSV)
    // added by the schema upgrade also to a table of the installed file (whose own columns it
    // otherwise leaves as they are)
    bool added = false;
    bool vehicle = false; // holds a vehicle's key, picked and shown by its registration
    QString fieldLabel() const { return label.isEmpty() ? title : label; }
};

// A list tied to a vehicle by its key: the insurance kinds (the tables of the installed file),
// the periodic obligations, the fuel log, the services and the collisions. Each one is shown
// by a grid of the vehicle dialog with a row dialog, put on the vehicle's card and into CSV,
// read for deadlines, and made by the schema upgrade, all from this description.
struct FleetList {
    QString table;
    QString dataset;    // "adoc", "adtank"
    QString grid;       // the object name of its grid in the vehicle dialog
    QString caption;    // over its grid ("OC", "Spis tankowań pojazdu")
    QString rowCaption; // of the row dialog ("Tankowanie")
    QString title;      // of the list on the card and of its CSV file ("Tankowania")
    // one row and several in the instrumental case ("tankowaniem", "tankowaniami"), as the
    // question before deleting a vehicle names them: "wraz z 6 tankowaniami"
    QString withOneRow;
    QString withRows;
    bool insurance = false;   // one of the four tables of the installed file (page "Ubezpieczenia/Winiety")
    bool madeByUpgrade = true; // a table the program adds to the file
    Owner owner = Owner::Vehicle;
    // deadlines: the date column that is the row's deadline and what it is called; the column
    // that tells kinds apart within the table (empty: one kind for the whole table)
    QString deadlineColumn;
    QString what;
    QString kindColumn;
    // the deadline falls so many days after the row's date (a download repeated every 28 days)
    int afterDays = 0;
    // the columns the card orders its rows by
    QString orderBy;
    // values a new row starts with (a date column named here starts at today, visibly)
    QVariantMap defaults;
    QList<ListColumn> columns;

    const ListColumn *column(const QString &name) const;
    // The column naming the row's owner: KLUCZAUTA, KLUCZKIER; none for the firm's papers.
    QString linkColumn() const;
    // The SQL text that creates the table (with its link to the owner first).
    QString createSql() const;
};

// Every list, in the order of the card: fills, services, collisions, then the insurance
// kinds and the periodic obligations.
const QList<FleetList> &fleetLists();
// The list of `table` (an unknown table is a mistake of the program: asserted).
const FleetList &fleetList(const QString &table);

// The "other costs" of a vehicle: tolls, parking, tyres and the like, each with its date and
// amount.
inline constexpr char16_t OtherCostsTable[] = u"innekoszty";

// The column of each child table naming its vehicle.
inline constexpr char16_t LinkColumnName[] = u"KLUCZAUTA";
// The column of each list of a driver naming the driver.
inline constexpr char16_t DriverLinkColumnName[] = u"KLUCZKIER";

// The drivers' lists: their documents ("Uprawnienia") and the downloads of their driver cards.
const QList<FleetList> &driverLists();
// The firm's own papers: the carrier's licence, its certified copies, OCP and the like.
const QList<FleetList> &firmLists();
// The list of `table` among every list, the vehicles', the drivers' and the firm's.
const FleetList &anyList(const QString &table);

// The driver register `kierowcy`: its own fields as the dialog's "Dane" page shows them, each
// driver with its key `KLUCZ`.
inline constexpr char16_t DriversTable[] = u"kierowcy";
const QList<ListColumn> &driverFields();

// The kinds of a driver's documents and of the firm's papers, as offered to pick from.
namespace kinds
{
inline constexpr char16_t DrivingLicence[] = u"Prawo jazdy";
inline constexpr char16_t Medical[] = u"Badanie lekarskie";
inline constexpr char16_t Psychological[] = u"Badanie psychologiczne";
inline constexpr char16_t Code95[] = u"Kwalifikacja zawodowa (kod 95)";
inline constexpr char16_t DriverCard[] = u"Karta kierowcy";
inline constexpr char16_t Adr[] = u"Zaświadczenie ADR";
inline constexpr char16_t Licence[] = u"Licencja wspólnotowa";
inline constexpr char16_t Permit[] = u"Zezwolenie na wykonywanie zawodu przewoźnika drogowego";
inline constexpr char16_t CertifiedCopy[] = u"Wypis z licencji";
inline constexpr char16_t Ocp[] = u"Polisa OCP przewoźnika";
inline constexpr char16_t ManagerCertificate[] = u"Certyfikat kompetencji zawodowych";
// The same kind whatever its letters and the blanks around it.
bool same(const QString &a, const QString &b);
} // namespace kinds

// The SQLite type a column of this kind gets in a table the program makes.
QString sqlType(ValueKind kind);

// Adds to `upgrade` every table the program makes (the drivers' and the firm's too) and every
// column of the description a table of the file lacks, with the link to its owner.
void addListsTo(data::SchemaUpgrade &upgrade);

} // namespace fleet
