/*
 * Describes, as data, the lists kept for vehicles, drivers and the firm: their tables, columns,
 * titles, deadlines and order. The describe functions build these descriptions once, on the first
 * call of the matching accessor, which then hands out references to the same constant lists.
 * createSql, linkColumn and sqlType turn a description into SQL, and addListsTo walks through all
 * of them to give the schema upgrade its steps. A column added to a description therefore reaches
 * the table as well, except in the insurance tables, where it must also be marked as added.
 */
#include "fleet/model/lists.h"

#include "data/schemaupgrade.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// Sets what a plain column needs. suggesting and notInGrid take such a column by value and return
// a changed copy, so the calls can be nested.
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
    // Kept apart from the suggestions themselves, because a column may be suggesting with an empty
    // list, as KIERUJACY is.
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
    // All eight parameters are strings, so a swapped pair still compiles; check the order when
    // adding a list.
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
    // One caption serves the grid, the row dialog and the paper title alike.
    FleetList l = named(table, dataset, grid, caption, caption, caption, oneRow, rows);
    l.insurance = true;
    // Makes addListsTo add single columns to the table instead of creating it.
    l.madeByUpgrade = false;
    // `columns` must hold exactly four names in this order: valid until, insurer, policy number,
    // value. The first is both the deadline and the sort order.
    l.deadlineColumn = columns[0];
    l.what = what;
    l.orderBy = columns[0];
    // the day the policy starts, where the premium counts among the costs (the installed
    // tables lack it: the upgrade adds it; the grids keep their four columns)
    ListColumn from = notInGrid(col(u"OD"_s, u"Ważna od"_s, ValueKind::Date));
    // Without this mark addListsTo would leave the column out, and the table would lack a column
    // that the description names.
    from.added = true;
    l.columns = {from,
                 col(columns[0], u"Ważna do"_s, ValueKind::Date),
                 col(columns[1], u"Ubezpieczyciel"_s, ValueKind::Text),
                 col(columns[2], u"Nr polisy"_s, ValueKind::Text),
                 col(columns[3], u"Wartość"_s, ValueKind::Money)};
    return l;
}

// The order in which lists are appended is the order of fleetLists(), and so of the upgrade's
// steps. The fuel log stands first, which also makes it the list that fleetList and anyList fall
// back on.
QList<FleetList> describe()
{
    QList<FleetList> lists;

    FleetList fills = named(u"tankowania"_s, u"adtank"_s, u"ListTankowania"_s, u"Spis tankowań pojazdu"_s, u"Tankowanie"_s, u"Tankowania"_s,
                         u"tankowaniem"_s, u"tankowaniami"_s);
    // The same order, by date and then odometer, that consumptionOf expects of its fills.
    fills.orderBy = u"DATA, LICZNIK"_s;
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
    // Like the fuel log, the services and the other costs, this list gets no deadline column: its
    // dates record what has happened, not what runs out.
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
    // The same four things as in `oc` under other column names: WAZNA for WAZNADO, UBEZP for
    // UBEZPIECZYCIEL, NR for NRPOLISY. The names differ again in `nw`, so they cannot be copied
    // from one call to another.
    lists << insurance(u"ac"_s, u"adac"_s, u"GridAC"_s, u"AC"_s, u"AC"_s, {u"WAZNA"_s, u"UBEZP"_s, u"NR"_s, u"WART"_s});
    lists << insurance(u"nw"_s, u"adnw"_s, u"GridNW"_s, u"NW"_s, u"NW"_s,
                       {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s});
    // Passes its own nouns for the delete question, since the default ones speak of policies.
    FleetList vignettes = insurance(u"wineta"_s, u"adwin"_s, u"GridWineta"_s, u"Wineta"_s, u"Winieta"_s,
                                    {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s}, u"winietą"_s,
                                    u"winietami"_s);
    // a vignette of one country does not renew another's
    vignettes.kindColumn = u"UBEZP"_s;
    lists << vignettes;

    // other costs of the vehicle: tolls, parking, tyres, washing, repairs, taxes or typed
    FleetList other = named(QString::fromUtf16(OtherCostsTable), u"adinne"_s, u"ListInneKoszty"_s, u"Inne koszty"_s,
                            u"Inny koszt"_s, u"Inne koszty"_s, u"innym kosztem"_s, u"innymi kosztami"_s);
    other.orderBy = u"DATA"_s;
    other.columns = {col(u"DATA"_s, u"Data"_s, ValueKind::Date),
                     suggesting(col(u"RODZAJ"_s, u"Rodzaj"_s, ValueKind::Text),
                                {u"Opłaty drogowe"_s, u"Parking"_s, u"Opony"_s, u"Mycie"_s, u"Naprawy"_s,
                                 u"Podatki"_s}),
                     col(u"KWOTA"_s, u"Kwota (zł)"_s, ValueKind::Money, u"Kwota"_s),
                     col(u"LICZNIK"_s, u"Licznik (km)"_s, ValueKind::Kilometres, u"Stan licznika (km)"_s),
                     col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text)};
    lists << other;

    FleetList periodic = named(u"przeglady"_s, u"adprzeg"_s, u"ListPrzegladyOkresowe"_s, u"Spis przeglądów okresowych"_s, u"Przegląd okresowy"_s, u"Przeglądy okresowe"_s,
                         u"przeglądem okresowym"_s, u"przeglądami okresowymi"_s);
    periodic.deadlineColumn = u"WAZNADO"_s;
    periodic.what = u"Przegląd okresowy"_s;
    // Rows of different kinds run side by side: a new technical inspection must not count as
    // renewing the tachograph's legalisation.
    periodic.kindColumn = u"RODZAJ"_s;
    periodic.orderBy = u"WAZNADO, RODZAJ"_s;
    periodic.columns = {suggesting(col(u"RODZAJ"_s, u"Rodzaj"_s, ValueKind::Text),
                                   {u"Badanie techniczne"_s, u"Legalizacja tachografu"_s,
                                    u"Badanie UDT (HDS, podnośnik)"_s}),
                        col(u"DATAWYK"_s, u"Data wykonania"_s, ValueKind::Date),
                        col(u"WAZNADO"_s, u"Ważne do"_s, ValueKind::Date),
                        col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text)};
    lists << periodic;

    // the tachograph's data are to be downloaded at least every 90 days
    FleetList tachograph = named(u"tachografy"_s, u"adtacho"_s, u"ListPobraniaTachografu"_s, u"Pobrania danych z tachografu"_s,
                                 u"Pobranie danych z tachografu"_s, u"Pobrania danych z tachografu"_s,
                                 u"pobraniem danych z tachografu"_s, u"pobraniami danych z tachografu"_s);
    tachograph.deadlineColumn = u"DATA"_s;
    tachograph.what = u"Pobranie danych z tachografu"_s;
    // DATA holds the day of the download, not a day of expiry as WAZNADO does, so the deadline
    // lies this many days after it: a download of 1 March falls due on 30 May.
    tachograph.afterDays = 90;
    tachograph.orderBy = u"DATA"_s;
    tachograph.defaults = {{u"DATA"_s, QDate()}};
    tachograph.columns = {col(u"DATA"_s, u"Data pobrania"_s, ValueKind::Date), col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text)};
    lists << tachograph;
    return lists;
}

QList<FleetList> describeDrivers()
{
    QList<FleetList> lists;
    FleetList documents = named(u"kierowcy_dokumenty"_s, u"adkdok"_s, u"ListUprawnienia"_s, u"Dokumenty i uprawnienia"_s,
                                u"Dokument kierowcy"_s, u"Dokumenty i uprawnienia"_s, u"dokumentem"_s, u"dokumentami"_s);
    // Makes linkColumn answer with the driver's link instead of the vehicle's, which decides both
    // the column createSql writes and the one addListsTo indexes. Each list of a driver has to set
    // it.
    documents.owner = Owner::Driver;
    documents.deadlineColumn = u"WAZNADO"_s;
    documents.what = u"Dokument kierowcy"_s;
    documents.kindColumn = u"RODZAJ"_s;
    documents.orderBy = u"RODZAJ, WAZNADO"_s;
    // The suggestions come from the `kinds` constants rather than being spelled out again, so that
    // a kind is written in one way only.
    documents.columns = {suggesting(col(u"RODZAJ"_s, u"Rodzaj"_s, ValueKind::Text),
                                    {QString::fromUtf16(kinds::DrivingLicence), QString::fromUtf16(kinds::Medical),
                                     QString::fromUtf16(kinds::Psychological), QString::fromUtf16(kinds::Code95),
                                     QString::fromUtf16(kinds::DriverCard), QString::fromUtf16(kinds::Adr)}),
                         col(u"KATEGORIE"_s, u"Kategorie"_s, ValueKind::Text, u"Kategorie (prawo jazdy)"_s),
                         col(u"NUMER"_s, u"Numer"_s, ValueKind::Text),
                         col(u"WYDANY"_s, u"Wydany"_s, ValueKind::Date, u"Data wydania"_s),
                         col(u"WAZNADO"_s, u"Ważny do"_s, ValueKind::Date),
                         notInGrid(col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text))};
    lists << documents;

    FleetList downloads = named(u"kierowcy_pobrania"_s, u"adkpob"_s, u"ListPobraniaKarty"_s, u"Pobrania danych z karty kierowcy"_s,
                                u"Pobranie danych z karty"_s, u"Pobrania karty kierowcy"_s, u"pobraniem karty"_s,
                                u"pobraniami karty"_s);
    downloads.owner = Owner::Driver;
    downloads.deadlineColumn = u"DATA"_s;
    downloads.what = u"Pobranie danych z karty kierowcy"_s;
    // Counted from the day of the download, as for the tachograph: one made on 1 March falls due
    // on 29 March.
    downloads.afterDays = 28;
    downloads.orderBy = u"DATA"_s;
    downloads.defaults = {{u"DATA"_s, QDate()}};
    downloads.columns = {col(u"DATA"_s, u"Data pobrania"_s, ValueKind::Date), col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text)};
    lists << downloads;
    return lists;
}

QList<FleetList> describeFirm()
{
    FleetList papers = named(u"firma_dokumenty"_s, u"adfirm"_s, u"ListDokumentyFirmy"_s, u"Dokumenty firmy"_s,
                             u"Dokument firmy"_s, u"Dokumenty firmy"_s, u"dokumentem"_s, u"dokumentami"_s);
    // The firm's papers belong to no single vehicle or driver: linkColumn is empty for them, so
    // their table gets neither a link column nor an index on one.
    papers.owner = Owner::Firm;
    papers.deadlineColumn = u"WAZNADO"_s;
    papers.what = u"Dokument firmy"_s;
    papers.kindColumn = u"RODZAJ"_s;
    papers.orderBy = u"RODZAJ, NUMER"_s;
    ListColumn vehicle = col(u"POJAZD"_s, u"Pojazd (wypis)"_s, ValueKind::Text, u"Pojazd, w którym jest wypis"_s);
    // Marks the column as naming a vehicle. It is an ordinary text column of the row, not the link
    // by which a vehicle's own lists are tied to it.
    vehicle.vehicle = true;
    papers.columns = {suggesting(col(u"RODZAJ"_s, u"Rodzaj"_s, ValueKind::Text),
                                 {QString::fromUtf16(kinds::Licence), QString::fromUtf16(kinds::Permit),
                                  QString::fromUtf16(kinds::CertifiedCopy), QString::fromUtf16(kinds::Ocp),
                                  QString::fromUtf16(kinds::ManagerCertificate)}),
                      col(u"NUMER"_s, u"Numer"_s, ValueKind::Text),
                      vehicle,
                      col(u"WAZNADO"_s, u"Ważny do"_s, ValueKind::Date),
                      notInGrid(col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text))};
    return {papers};
}

// The fields of the driver register itself, which is not a FleetList. The key KLUCZ is not among
// them; addListsTo puts it in front when it creates the table.
QList<ListColumn> describeDriverFields()
{
    return {col(u"NAZWISKOIMIE"_s, u"Imię i nazwisko"_s, ValueKind::Text),
            col(u"DATAUR"_s, u"Data urodzenia"_s, ValueKind::Date),
            col(u"TELEFON"_s, u"Telefon"_s, ValueKind::Text),
            col(u"EMAIL"_s, u"E-mail"_s, ValueKind::Text),
            col(u"ADRES"_s, u"Adres"_s, ValueKind::Text),
            col(u"ZATRUDNIONYOD"_s, u"Zatrudniony od"_s, ValueKind::Date),
            col(u"ZATRUDNIONYDO"_s, u"Zatrudniony do"_s, ValueKind::Date),
            col(u"UWAGI"_s, u"Uwagi"_s, ValueKind::Text)};
}

} // namespace

// Ignores case, as SQLite does with column names. The pointer leads into this list's own
// `columns`, so it lasts only as long as they stay unchanged; it is null when there is no such
// column.
const ListColumn *FleetList::column(const QString &name) const
{
    for (const ListColumn &c : columns)
        if (c.column.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// Dates are kept as text, since SQLite has no date type. The switch names every kind and has no
// default, so that a compiler can warn when a new kind is not handled here.
QString sqlType(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Kilometres:
    case ValueKind::YesNo:
        return u"INTEGER"_s;
    // NUMERIC lets SQLite keep whole amounts as integers and others as floating point, so readers
    // must expect both.
    case ValueKind::Money:
    case ValueKind::Litres:
        return u"NUMERIC"_s;
    case ValueKind::Text:
    case ValueKind::Date:
        break;
    }
    return u"TEXT"_s;
}

// An empty result means that the rows have no owner to be tied to; createSql and addListsTo both
// test for it before using the name.
QString FleetList::linkColumn() const
{
    switch (owner) {
    case Owner::Vehicle:
        return QString::fromUtf16(LinkColumnName);
    case Owner::Driver:
        return QString::fromUtf16(DriverLinkColumnName);
    case Owner::Firm:
        break;
    }
    return {};
}

// For the firm's papers this gives "create table if not exists firma_dokumenty (RODZAJ TEXT, NUMER
// TEXT, POJAZD TEXT, WAZNADO TEXT, UWAGI TEXT)"; other lists have their link column in front.
// Names go in unquoted, so they must be plain SQL identifiers.
QString FleetList::createSql() const
{
    QStringList parts;
    if (const QString link = linkColumn(); !link.isEmpty())
        parts << link + u" TEXT"_s;
    for (const ListColumn &c : columns)
        parts << c.column + u' ' + sqlType(c.kind);
    return u"create table if not exists %1 (%2)"_s.arg(table, parts.join(u", "_s));
}

// The static is filled on the first call and lives until the program ends, so references and
// pointers into it may be kept.
const QList<FleetList> &fleetLists()
{
    static const QList<FleetList> lists = describe();
    return lists;
}

// The name must match exactly, case included. An unknown one stops a debug build at the assertion;
// with assertions off the caller gets the first list, the fuel log.
const FleetList &fleetList(const QString &table)
{
    for (const FleetList &l : fleetLists())
        if (l.table == table)
            return l;
    Q_ASSERT_X(false, "fleetList", "no such list");
    return fleetLists().first();
}

const QList<FleetList> &driverLists()
{
    static const QList<FleetList> lists = describeDrivers();
    return lists;
}

const QList<FleetList> &firmLists()
{
    static const QList<FleetList> lists = describeFirm();
    return lists;
}

const QList<ListColumn> &driverFields()
{
    static const QList<ListColumn> fields = describeDriverFields();
    return fields;
}

// As fleetList, but looks through the vehicles' lists, then the drivers', then the firm's, and
// returns the first match.
const FleetList &anyList(const QString &table)
{
    for (const QList<FleetList> *lists : {&fleetLists(), &driverLists(), &firmLists()})
        for (const FleetList &l : *lists)
            if (l.table == table)
                return l;
    Q_ASSERT_X(false, "anyList", "no such list");
    return fleetLists().first();
}

// Blanks at the ends and the case of letters do not count, so " adr" equals "ADR". Blanks inside
// and Polish diacritics do count.
bool kinds::same(const QString &a, const QString &b)
{
    return a.trimmed().toCaseFolded() == b.trimmed().toCaseFolded();
}

// Gives the upgrade its steps in an order that matters: a table is created before columns are
// added to it, and an index comes after the column it covers.
void addListsTo(data::SchemaUpgrade &upgrade)
{
    // Used below for the insurance tables alone, which all belong to vehicles; the other lists are
    // asked for their own link column.
    const QString link = QString::fromUtf16(LinkColumnName);
    // the driver register, each driver with a key of its own
    const QString drivers = QString::fromUtf16(DriversTable);
    QStringList driverColumns{u"KLUCZ TEXT"_s};
    for (const ListColumn &c : driverFields())
        driverColumns << c.column + u' ' + sqlType(c.kind);
    upgrade.execute(u"create table if not exists %1 (%2)"_s.arg(drivers, driverColumns.join(u", "_s)));
    // "if not exists" leaves a table of an earlier layout as it was, so every field is also added
    // singly. On a new table these columns are there already, and the code counts on addColumn
    // passing over them.
    for (const ListColumn &c : driverFields())
        upgrade.addColumn(drivers, c.column, sqlType(c.kind));
    // Keeps two drivers from sharing a key, by which their documents and downloads find them;
    // SQLite still admits several rows with a NULL key. The table is named literally here, so a
    // change of DriversTable has to be made in this line too.
    upgrade.execute(u"create unique index if not exists kierowcy_klucz on kierowcy (KLUCZ)"_s);
    // A copy, so that appending the drivers' and the firm's lists leaves the shared constant one
    // as it is.
    QList<FleetList> all = fleetLists();
    all << driverLists() << firmLists();
    for (const FleetList &l : std::as_const(all)) {
        if (l.madeByUpgrade) {
            upgrade.execute(l.createSql());
            for (const ListColumn &c : l.columns)
                upgrade.addColumn(l.table, c.column, sqlType(c.kind));
            // Serves looking up the rows of one owner. The index is named after table and column,
            // which keeps the names distinct from list to list.
            if (!l.linkColumn().isEmpty())
                upgrade.execute(u"create index if not exists %1_%2 on %1 (%2)"_s.arg(l.table, l.linkColumn()));
        } else {
            // the installed file's tables get only the link and the columns added later: the
            // rest are its own
            upgrade.addColumn(l.table, link, u"TEXT"_s);
            // Of the columns described for these tables only OD carries the mark.
            for (const ListColumn &c : l.columns)
                if (c.added)
                    upgrade.addColumn(l.table, c.column, sqlType(c.kind));
        }
    }
}

} // namespace fleet
