#pragma once

#include "fuelimport/sheet.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace fuelimport
{

// What a column of a statement holds.
enum class Field { Date, Time, Card, Registration, Odometer, Product, Quantity, UnitPrice, Net, Vat, Gross };
inline constexpr int FieldCount = 11;

// "Data", "Godzina", "Nr karty", "Nr rejestracyjny", "Licznik (km)", "Produkt", "Ilość",
// "Cena jedn.", "Netto", "VAT", "Brutto"
QString fieldTitle(Field field);
inline Field fieldAt(int index)
{
    return Field(index);
}

// Which column of a statement holds each field (-1: none), and where the table begins.
struct ColumnMap {
    QString issuer;        // the name the map is saved under
    QStringList header;    // the header row's titles as the file writes them
    int headerRow = 0;     // index into the sheet's rows
    std::array<int, FieldCount> columns;

    ColumnMap() { columns.fill(-1); }
    int column(Field f) const { return columns[std::size_t(f)]; }
    void set(Field f, int column) { columns[std::size_t(f)] = column; }
    bool has(Field f) const { return column(f) >= 0; }

    // The fields an import cannot do without that the map leaves unplaced: the date, the
    // gross amount, and a card or a registration (named together). Empty when complete.
    QList<Field> missing() const;
    // "Data, Brutto, Nr karty lub Nr rejestracyjny"
    QString missingText() const;

    // The map as saved (JSON text) and read back; empty for text that is not one.
    QByteArray toJson() const;
    static std::optional<ColumnMap> fromJson(const QByteArray &json);
    // The header's key as compared with a saved map's: the titles' keys joined.
    static QString headerSignature(const QStringList &header);
};

// The field a column's title names, from the titles statements commonly use (Polish and
// English); empty for a title it does not know.
std::optional<Field> recogniseTitle(const QString &title);

// The saved map whose header is the sheet's row at the map's header row (the titles compared
// as headerKey() makes them); empty when none is.
std::optional<ColumnMap> savedMapFor(const Sheet &sheet, const QList<ColumnMap> &saved);

// The header row among the first rows of a sheet (the first one where at least three titles
// are recognised, else the first row) and the columns recognised in it.
ColumnMap recogniseColumns(const Sheet &sheet);

} // namespace fuelimport
