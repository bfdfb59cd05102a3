/*
 * Works out which column of a fuel statement holds which field, and keeps that knowledge as a map
 * that can be saved. recogniseColumns builds a map from the titles in the sheet itself, through
 * recogniseTitle and the synonym lists; savedMapFor instead picks a stored map whose header
 * matches the sheet's. toJson and fromJson carry a map to text and back, and missing tells what
 * still has to be placed before an import. Titles are compared in their headerKey() form, and a
 * column of -1 means the field has none.
 */
#include "fuelimport/columns.h"
#include "fuelimport/text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// The saved name of each field, kept apart from the titles so that a saved map survives a
// change of wording.
constexpr const char16_t *FieldNames[FieldCount] = {u"date",     u"time",      u"card", u"registration",
                                                   u"odometer", u"product",   u"quantity", u"unitPrice",
                                                   u"net",      u"vat",       u"gross"};

struct Synonyms {
    Field field;
    QStringList keys; // as headerKey() makes them
};

// Built once, at the first call, and shared by later ones. The lists are searched from the top, so
// a key put in two of them would go to the earlier field. A new key has to be written in
// headerKey()'s form, or no title will match it.
const QList<Synonyms> &synonyms()
{
    static const QList<Synonyms> list = {
        {Field::Date,
         {u"data"_s, u"datatransakcji"_s, u"datasprzedazy"_s, u"datatankowania"_s, u"dataigodzina"_s,
          u"datagodzina"_s, u"datazakupu"_s, u"dzien"_s, u"date"_s, u"transactiondate"_s, u"datetime"_s}},
        {Field::Time, {u"godzina"_s, u"czas"_s, u"godzinatransakcji"_s, u"czastransakcji"_s, u"time"_s}},
        {Field::Card,
         {u"karta"_s, u"nrkarty"_s, u"numerkarty"_s, u"kartapaliwowa"_s, u"nrkartypaliwowej"_s,
          u"numerkartypaliwowej"_s, u"card"_s, u"cardnumber"_s, u"cardno"_s}},
        {Field::Registration,
         {u"nrrejestracyjny"_s, u"numerrejestracyjny"_s, u"nrrej"_s, u"rejestracja"_s, u"pojazd"_s,
          u"nrpojazdu"_s, u"numerpojazdu"_s, u"samochod"_s, u"registration"_s, u"licenseplate"_s,
          u"vehicle"_s}},
        {Field::Odometer,
         {u"licznik"_s, u"stanlicznika"_s, u"przebieg"_s, u"km"_s, u"odometer"_s, u"mileage"_s}},
        {Field::Product,
         {u"produkt"_s, u"towar"_s, u"nazwaproduktu"_s, u"nazwatowaru"_s, u"towarusluga"_s, u"usluga"_s,
          u"artykul"_s, u"product"_s, u"description"_s}},
        {Field::Quantity,
         {u"ilosc"_s, u"litry"_s, u"liczbalitrow"_s, u"ilosclitrow"_s, u"quantity"_s, u"volume"_s}},
        {Field::UnitPrice,
         {u"cena"_s, u"cenajednostkowa"_s, u"cenajedn"_s, u"cenazalitr"_s, u"cenabrutto"_s, u"cenanetto"_s,
          u"unitprice"_s, u"price"_s}},
        {Field::Net, {u"netto"_s, u"wartoscnetto"_s, u"kwotanetto"_s, u"net"_s, u"netamount"_s}},
        {Field::Vat, {u"vat"_s, u"kwotavat"_s, u"podatekvat"_s, u"wartoscvat"_s, u"podatek"_s, u"vatamount"_s}},
        {Field::Gross,
         {u"brutto"_s, u"wartoscbrutto"_s, u"kwotabrutto"_s, u"kwota"_s, u"dozaplaty"_s, u"wartosc"_s,
          u"gross"_s, u"grossamount"_s, u"amount"_s, u"total"_s}},
    };
    return list;
}

} // namespace

QString fieldTitle(Field field)
{
    switch (field) {
    case Field::Date: return u"Data"_s;
    case Field::Time: return u"Godzina"_s;
    case Field::Card: return u"Nr karty"_s;
    case Field::Registration: return u"Nr rejestracyjny"_s;
    case Field::Odometer: return u"Licznik (km)"_s;
    case Field::Product: return u"Produkt"_s;
    case Field::Quantity: return u"Ilość"_s;
    case Field::UnitPrice: return u"Cena jedn."_s;
    case Field::Net: return u"Netto"_s;
    case Field::Vat: return u"VAT"_s;
    // Gross leaves the switch so that the function ends in a return for every value, also for one
    // that fieldAt cast from an index outside the enum.
    case Field::Gross: break;
    }
    return u"Brutto"_s;
}

QList<Field> ColumnMap::missing() const
{
    QList<Field> list;
    if (!has(Field::Date))
        list << Field::Date;
    if (!has(Field::Gross))
        list << Field::Gross;
    if (!has(Field::Card) && !has(Field::Registration))
        list << Field::Card << Field::Registration;
    return list;
}

QString ColumnMap::missingText() const
{
    QStringList parts;
    const QList<Field> fields = missing();
    for (const Field f : fields) {
        // missing() lists Registration only right after Card, and the Card part already names
        // both.
        if (f == Field::Registration)
            continue;
        parts << (f == Field::Card ? fieldTitle(Field::Card) + u" lub "_s + fieldTitle(Field::Registration)
                                   : fieldTitle(f));
    }
    return parts.join(u", "_s);
}

QByteArray ColumnMap::toJson() const
{
    QJsonObject o;
    o.insert(u"issuer"_s, issuer);
    o.insert(u"header"_s, QJsonArray::fromStringList(header));
    o.insert(u"headerRow"_s, headerRow);
    QJsonObject cols;
    // A field without a column is left out; fromJson reads its absence as -1.
    for (int i = 0; i < FieldCount; ++i)
        if (columns[std::size_t(i)] >= 0)
            cols.insert(QString::fromUtf16(FieldNames[i]), columns[std::size_t(i)]);
    o.insert(u"columns"_s, cols);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<ColumnMap> ColumnMap::fromJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    ColumnMap map;
    map.issuer = o.value(u"issuer"_s).toString();
    for (const QJsonValue &v : o.value(u"header"_s).toArray())
        map.header << v.toString();
    map.headerRow = qMax(0, o.value(u"headerRow"_s).toInt());
    const QJsonObject cols = o.value(u"columns"_s).toObject();
    for (int i = 0; i < FieldCount; ++i) {
        const int c = cols.value(QString::fromUtf16(FieldNames[i])).toInt(-1);
        // A column past the saved header is dropped, so a damaged map cannot point outside it:
        // with five titles, 4 is kept and 5 becomes -1. The field then counts as unplaced.
        map.columns[std::size_t(i)] = c >= 0 && c < map.header.size() ? c : -1;
    }
    return map;
}

QString ColumnMap::headerSignature(const QStringList &header)
{
    QStringList keys;
    for (const QString &t : header)
        keys << headerKey(t);
    // Empty titles at the end do not count, so a file that pads its rows with separators still
    // matches: "Data;Brutto;;" and "Data;Brutto" both give "data|brutto". Empty ones in between
    // stay, since they hold the later columns' positions.
    while (!keys.isEmpty() && keys.last().isEmpty())
        keys.removeLast();
    return keys.join(u'|');
}

std::optional<Field> recogniseTitle(const QString &title)
{
    const QString key = headerKey(title);
    if (key.isEmpty())
        return std::nullopt;
    for (const Synonyms &s : synonyms())
        if (s.keys.contains(key))
            return s.field;
    return std::nullopt;
}

std::optional<ColumnMap> savedMapFor(const Sheet &sheet, const QList<ColumnMap> &saved)
{
    for (const ColumnMap &map : saved) {
        // The saved row index comes from another sheet, and this one may be shorter.
        if (map.headerRow < 0 || map.headerRow >= sheet.rows.size())
            continue;
        if (ColumnMap::headerSignature(sheet.rows.at(map.headerRow).cells) == ColumnMap::headerSignature(map.header))
            return map;
    }
    return std::nullopt;
}

ColumnMap recogniseColumns(const Sheet &sheet)
{
    auto mapOfRow = [&sheet](qsizetype r, int *count) {
        ColumnMap map;
        map.headerRow = int(r);
        map.header = sheet.rows.at(r).cells;
        for (qsizetype c = 0; c < map.header.size(); ++c) {
            const std::optional<Field> f = recogniseTitle(map.header.at(c));
            // The first column to claim a field keeps it, and a repeat does not raise the count.
            // "Data", "Cena netto", "Cena brutto" give Date at 0 and UnitPrice at 1, so the count
            // is 2 and the row does not pass for a header.
            if (f && !map.has(*f)) {
                map.set(*f, int(c));
                ++*count;
            }
        }
        return map;
    };
    const qsizetype rows = qMin<qsizetype>(sheet.rows.size(), 20);
    for (qsizetype r = 0; r < rows; ++r) {
        int count = 0;
        ColumnMap map = mapOfRow(r, &count);
        // Three titles are asked for because a line above the table can hold a lone known word
        // such as "Data".
        if (count >= 3)
            return map;
    }
    if (sheet.rows.isEmpty())
        return {};
    int count = 0;
    return mapOfRow(0, &count);
}

} // namespace fuelimport
