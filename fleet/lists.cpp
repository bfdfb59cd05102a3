#include "fleet/lists.h"

#include "data/schemaupgrade.h"

#include <QDate>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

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

// The four insurance tables name the same things differently; their grids share the titles.
FleetList insurance(const QString &table, const QString &dataset, const QString &grid, const QString &caption,
                    const QString &what, const QStringList &columns)
{
    FleetList l;
    l.table = table;
    l.dataset = dataset;
    l.grid = grid;
    l.caption = caption;
    l.rowCaption = caption;
    l.title = caption;
    l.insurance = true;
    l.madeByUpgrade = false;
    l.deadlineColumn = columns[0];
    l.what = what;
    l.orderBy = columns[0];
    l.columns = {col(columns[0], u"Ważna do"_s, ValueKind::Date),
                 col(columns[1], u"Ubezpieczyciel"_s, ValueKind::Text),
                 col(columns[2], u"Nr polisy"_s, ValueKind::Text),
                 col(columns[3], u"Wartość"_s, ValueKind::Money)};
    return l;
}

QList<FleetList> describe()
{
    QList<FleetList> lists;

    FleetList fills;
    fills.table = u"tankowania"_s;
    fills.dataset = u"adtank"_s;
    fills.grid = u"ListTankowania"_s;
    fills.caption = u"Spis tankowań pojazdu"_s;
    fills.rowCaption = u"Tankowanie"_s;
    fills.title = u"Tankowania"_s;
    fills.orderBy = u"DATA, LICZNIK"_s;
    fills.defaults = {{u"DATA"_s, QDate()}, {u"PELNY"_s, 1}};
    fills.columns = {col(u"DATA"_s, u"Data"_s, ValueKind::Date),
                     col(u"LICZNIK"_s, u"Licznik (km)"_s, ValueKind::Kilometres, u"Stan licznika (km)"_s),
                     col(u"LITRY"_s, u"Litry"_s, ValueKind::Litres),
                     col(u"KWOTA"_s, u"Kwota (zł)"_s, ValueKind::Money),
                     col(u"PELNY"_s, u"Pełny bak"_s, ValueKind::YesNo, u"Do pełna"_s),
                     col(u"UWAGI"_s, u"Stacja / uwagi"_s, ValueKind::Text)};
    lists << fills;

    FleetList services;
    services.table = u"serwisy"_s;
    services.dataset = u"adserw"_s;
    services.grid = u"ListPrzegladySerwisowe"_s;
    services.caption = u"Spis przeglądów serwisowych"_s;
    services.rowCaption = u"Przegląd serwisowy"_s;
    services.title = u"Przeglądy serwisowe"_s;
    services.orderBy = u"DATA, LICZNIK"_s;
    services.defaults = {{u"DATA"_s, QDate()}};
    services.columns = {col(u"DATA"_s, u"Data"_s, ValueKind::Date),
                        col(u"LICZNIK"_s, u"Licznik (km)"_s, ValueKind::Kilometres, u"Stan licznika (km)"_s),
                        col(u"OPIS"_s, u"Opis"_s, ValueKind::Text),
                        col(u"WARSZTAT"_s, u"Warsztat"_s, ValueKind::Text),
                        col(u"KOSZT"_s, u"Koszt (zł)"_s, ValueKind::Money, u"Koszt"_s)};
    lists << services;

    FleetList collisions;
    collisions.table = u"kolizje"_s;
    collisions.dataset = u"adkol"_s;
    collisions.grid = u"GridKolizje"_s;
    collisions.caption = u"Spis kolizji"_s;
    collisions.rowCaption = u"Kolizja"_s;
    collisions.title = u"Kolizje"_s;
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
                                    {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s});
    // a vignette of one country does not renew another's
    vignettes.kindColumn = u"UBEZP"_s;
    lists << vignettes;

    FleetList periodic;
    periodic.table = u"przeglady"_s;
    periodic.dataset = u"adprzeg"_s;
    periodic.grid = u"ListPrzegladyOkresowe"_s;
    periodic.caption = u"Spis przeglądów okresowych"_s;
    periodic.rowCaption = u"Przegląd okresowy"_s;
    periodic.title = u"Przeglądy okresowe"_s;
    periodic.deadlineColumn = u"WAZNADO"_s;
    periodic.what = u"Przegląd okresowy"_s;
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

const ListColumn *FleetList::column(const QString &name) const
{
    for (const ListColumn &c : columns)
        if (c.column.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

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

QString FleetList::createSql() const
{
    QStringList parts{QString::fromUtf16(LinkColumnName) + u" TEXT"_s};
    for (const ListColumn &c : columns)
        parts << c.column + u' ' + sqlType(c.kind);
    return u"create table if not exists %1 (%2)"_s.arg(table, parts.join(u", "_s));
}

const QList<FleetList> &fleetLists()
{
    static const QList<FleetList> lists = describe();
    return lists;
}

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
