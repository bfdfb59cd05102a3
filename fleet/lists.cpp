/*
 * Describes the lists kept for a vehicle (fuel, services, collisions, insurance, vignettes,
 * periodic inspections) as data, and derives the database schema from that description. The
 * description is built once, on first use, and shared by all later lookups. Table creation and
 * column upgrades both read the same column entries, so a column added to a list the upgrade makes
 * reaches new and existing tables alike. The insurance-type tables are the exception: they are
 * expected to exist already and receive only the link column.
 */
#include "fleet/lists.h"

#include "data/schemaupgrade.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// The label is passed only where it differs from the title, as for KOSZT with the title "Koszt
// (zł)" and the label "Koszt". Otherwise it stays empty.
ListColumn col(const QString &column, const QString &title, ValueKind kind, const QString &label = {})
{
    ListColumn c;
    c.column = column;
    c.title = title;
    c.kind = kind;
    c.label = label;
    return c;
}

// A text column whose dialog field offers values to pick from (typed ones too).
ListColumn suggesting(ListColumn c, const QStringList &suggestions = {})
{
    // The flag is set even when no suggestions are given, so an empty list does not mean that the
    // column offers nothing: KIERUJACY has the flag and no fixed values.
    c.suggest = true;
    c.suggestions = suggestions;
    return c;
}

// Written in the row dialog, on the card and in CSV, not shown by the grid.
ListColumn notInGrid(ListColumn c)
{
    c.inGrid = false;
    return c;
}

// A list's names: its table, dataset and grid; over its grid, its row dialog and on paper; the
// instrumental case of one row and of several, as the question before deleting a vehicle says.
FleetList named(const QString &table, const QString &dataset, const QString &grid, const QString &caption,
                const QString &rowCaption, const QString &title, const QString &oneRow, const QString &rows)
{
    // Sets the names only. Sorting, columns, defaults and deadline settings keep their initial
    // values until the caller fills them in.
    FleetList l;
    l.table = table;
    l.dataset = dataset;
    l.grid = grid;
    l.caption = caption;
    l.rowCaption = rowCaption;
    l.title = title;
    l.withOneRow = oneRow;
    l.withRows = rows;
    return l;
}

// The four insurance tables name the same things differently; their grids share the titles.
FleetList insurance(const QString &table, const QString &dataset, const QString &grid, const QString &caption,
                    const QString &what, const QStringList &columns, const QString &oneRow = u"polisą"_s,
                    const QString &rows = u"polisami"_s)
{
    // The names in columns are read by position: expiry date, insurer, policy number, value. All
    // four must be given in that order, whatever the table calls them; for ac they are WAZNA,
    // UBEZP, NR and WART. The one caption serves as grid, row and print title.
    FleetList l = named(table, dataset, grid, caption, caption, caption, oneRow, rows);
    l.insurance = true;
    // Makes addListsTo skip the create statement and the column upgrades for this table.
    l.madeByUpgrade = false;
    // The expiry date is both the deadline and the sort key, so rows come in order of expiry.
    l.deadlineColumn = columns[0];
    l.what = what;
    l.orderBy = columns[0];
    l.columns = {col(columns[0], u"Ważna do"_s, ValueKind::Date),
                 col(columns[1], u"Ubezpieczyciel"_s, ValueKind::Text),
                 col(columns[2], u"Nr polisy"_s, ValueKind::Text),
                 col(columns[3], u"Wartość"_s, ValueKind::Money)};
    return l;
}

// The order of the appends is the order fleetLists() hands out. Column names must match the
// database, since they go unchanged into the SQL and the sort clauses.
QList<FleetList> describe()
{
    QList<FleetList> lists;

    FleetList fills = named(u"tankowania"_s, u"adtank"_s, u"ListTankowania"_s, u"Spis tankowań pojazdu"_s, u"Tankowanie"_s, u"Tankowania"_s,
                         u"tankowaniem"_s, u"tankowaniami"_s);
    // The odometer reading orders several fills made on the same day.
    fills.orderBy = u"DATA, LICZNIK"_s;
    // The date default is a null QDate rather than a real day. The description is built once per
    // run, so a current date written here would go stale once midnight passed.
    fills.defaults = {{u"DATA"_s, QDate()}, {u"PELNY"_s, 1}};
    fills.columns = {col(u"DATA"_s, u"Data"_s, ValueKind::Date),
                     col(u"LICZNIK"_s, u"Licznik (km)"_s, ValueKind::Kilometres, u"Stan licznika (km)"_s),
                     col(u"LITRY"_s, u"Litry"_s, ValueKind::Litres),
                     col(u"KWOTA"_s, u"Kwota (zł)"_s, ValueKind::Money),
                     col(u"PELNY"_s, u"Pełny bak"_s, ValueKind::YesNo, u"Do pełna"_s),
                     col(u"UWAGI"_s, u"Stacja / uwagi"_s, ValueKind::Text)};
    lists << fills;

    FleetList services = named(u"serwisy"_s, u"adserw"_s, u"ListPrzegladySerwisowe"_s, u"Spis przeglądów serwisowych"_s, u"Przegląd serwisowy"_s, u"Przeglądy serwisowe"_s,
                         u"przeglądem serwisowym"_s, u"przeglądami serwisowymi"_s);
    services.orderBy = u"DATA, LICZNIK"_s;
    services.defaults = {{u"DATA"_s, QDate()}};
    services.columns = {col(u"DATA"_s, u"Data"_s, ValueKind::Date),
                        col(u"LICZNIK"_s, u"Licznik (km)"_s, ValueKind::Kilometres, u"Stan licznika (km)"_s),
                        col(u"OPIS"_s, u"Opis"_s, ValueKind::Text),
                        col(u"WARSZTAT"_s, u"Warsztat"_s, ValueKind::Text),
                        col(u"KOSZT"_s, u"Koszt (zł)"_s, ValueKind::Money, u"Koszt"_s)};
    lists << services;

    FleetList collisions = named(u"kolizje"_s, u"adkol"_s, u"GridKolizje"_s, u"Spis kolizji"_s, u"Kolizja"_s, u"Kolizje"_s,
                         u"kolizją"_s, u"kolizjami"_s);
    collisions.orderBy = u"DATA"_s;
    // the driver is one of the employees, or typed (the names are offered when the row opens)
    collisions.columns = {col(u"DATA"_s, u"Data zdarzenia"_s, ValueKind::Date),
                          suggesting(col(u"KIERUJACY"_s, u"Kierujący"_s, ValueKind::Text)),
                          col(u"NRSZKODY"_s, u"Nr szkody"_s, ValueKind::Text),
                          col(u"KOSZTNAPRAWY"_s, u"Koszt naprawy"_s, ValueKind::Money),
                          col(u"ODSZKAC"_s, u"Odszk. AC"_s, ValueKind::Money),
                          col(u"ODSZKOC"_s, u"Odszk. OC"_s, ValueKind::Money),
                          notInGrid(col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text))};
    lists << collisions;

    lists << insurance(u"oc"_s, u"adoc"_s, u"GridOC"_s, u"OC"_s, u"OC"_s,
                       {u"WAZNADO"_s, u"UBEZPIECZYCIEL"_s, u"NRPOLISY"_s, u"WART"_s});
    lists << insurance(u"ac"_s, u"adac"_s, u"GridAC"_s, u"AC"_s, u"AC"_s, {u"WAZNA"_s, u"UBEZP"_s, u"NR"_s, u"WART"_s});
    lists << insurance(u"nw"_s, u"adnw"_s, u"GridNW"_s, u"NW"_s, u"NW"_s,
                       {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s});
    FleetList vignettes = insurance(u"wineta"_s, u"adwin"_s, u"GridWineta"_s, u"Wineta"_s, u"Winieta"_s,
                                    {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s}, u"winietą"_s,
                                    u"winietami"_s);
    // a vignette of one country does not renew another's
    vignettes.kindColumn = u"UBEZP"_s;
    lists << vignettes;

    FleetList periodic = named(u"przeglady"_s, u"adprzeg"_s, u"ListPrzegladyOkresowe"_s, u"Spis przeglądów okresowych"_s, u"Przegląd okresowy"_s, u"Przeglądy okresowe"_s,
                         u"przeglądem okresowym"_s, u"przeglądami okresowymi"_s);
    // This list has a deadline like the insurance ones, but its table is made by the upgrade, so
    // it is described here in full instead of through insurance().
    periodic.deadlineColumn = u"WAZNADO"_s;
    periodic.what = u"Przegląd okresowy"_s;
    // Keeps the kinds of inspection apart, as with the vignettes: a new "Badanie techniczne" does
    // not renew a "Legalizacja tachografu".
    periodic.kindColumn = u"RODZAJ"_s;
    periodic.orderBy = u"WAZNADO, RODZAJ"_s;
    periodic.columns = {suggesting(col(u"RODZAJ"_s, u"Rodzaj"_s, ValueKind::Text),
                                   {u"Badanie techniczne"_s, u"Legalizacja tachografu"_s,
                                    u"Badanie UDT (HDS, podnośnik)"_s}),
                        col(u"DATAWYK"_s, u"Data wykonania"_s, ValueKind::Date),
                        col(u"WAZNADO"_s, u"Ważne do"_s, ValueKind::Date),
                        col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text)};
    lists << periodic;
    return lists;
}

} // namespace

// Ignores case, as SQL does for unquoted column names. The pointer leads into this list's own
// columns, so it is valid only while the list lives and its columns are unchanged; nullptr means
// there is no such column.
const ListColumn *FleetList::column(const QString &name) const
{
    for (const ListColumn &c : columns)
        if (c.column.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// There is no default branch, so a compiler can warn when a new kind is left out. Dates share TEXT
// with plain text, and a yes/no value is stored as an integer.
QString sqlType(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Kilometres:
    case ValueKind::YesNo:
        return u"INTEGER"_s;
    case ValueKind::Money:
    case ValueKind::Litres:
        return u"NUMERIC"_s;
    case ValueKind::Text:
    case ValueKind::Date:
        break;
    }
    return u"TEXT"_s;
}

// The link column comes first, then the described ones in order. For serwisy the part after the
// link reads DATA TEXT, LICZNIK INTEGER, OPIS TEXT, WARSZTAT TEXT, KOSZT NUMERIC. An existing
// table is left untouched by this statement.
QString FleetList::createSql() const
{
    QStringList parts{QString::fromUtf16(LinkColumnName) + u" TEXT"_s};
    for (const ListColumn &c : columns)
        parts << c.column + u' ' + sqlType(c.kind);
    return u"create table if not exists %1 (%2)"_s.arg(table, parts.join(u", "_s));
}

// The static is initialised on the first call and lives until the program ends, so references and
// pointers into it can be kept.
const QList<FleetList> &fleetLists()
{
    static const QList<FleetList> lists = describe();
    return lists;
}

// The table name must match exactly, case included, unlike in FleetList::column. An unknown name
// is a programming error: it stops a build with assertions on, while other builds get the first
// list, tankowania.
const FleetList &fleetList(const QString &table)
{
    for (const FleetList &l : fleetLists())
        if (l.table == table)
            return l;
    Q_ASSERT_X(false, "fleetList", "no such list");
    return fleetLists().first();
}

void addListsTo(data::SchemaUpgrade &upgrade)
{
    const QString link = QString::fromUtf16(LinkColumnName);
    for (const FleetList &l : fleetLists()) {
        if (l.madeByUpgrade) {
            // The create statement covers a missing table, and the column loop after it covers a
            // table made earlier with fewer columns. Right after a fresh create the loop names
            // columns that already exist, so it relies on addColumn accepting that. The link
            // column comes from the create statement alone.
            upgrade.execute(l.createSql());
            for (const ListColumn &c : l.columns)
                upgrade.addColumn(l.table, c.column, sqlType(c.kind));
        } else {
            // the installed file's tables get only the link: their columns are its own
            upgrade.addColumn(l.table, link, u"TEXT"_s);
        }
    }
}

} // namespace fleet
