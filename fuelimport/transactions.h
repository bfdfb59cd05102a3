#pragma once

#include "fuelimport/columns.h"
#include "fuelimport/einvoice.h"
#include "fuelimport/sheet.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace fuelimport
{

// What a purchase is: fuel goes to the fuel log, everything else to "Inne koszty".
enum class Kind { Fuel, AdBlue, Wash, Toll, Other };

// The kind of a product's name: AdBlue (also "AUS 32", "mocznik"), a wash, a toll or a road
// charge, fuel (diesel, petrol, LPG, CNG by their usual names), else other.
Kind classify(const QString &product);
// What "Inne koszty" calls it: "AdBlue", "Mycie", "Opłaty drogowe", or the product's own name
// ("Inne" without one).
QString otherCostKind(Kind kind, const QString &product);

// One purchase as a statement or an invoice gives it.
struct Transaction {
    int number = 0; // the row (or the invoice's line) it came from
    QDate date;
    QTime time; // invalid when the file gives none
    QString card;
    QString registration;
    QString product;
    QString unit;
    QString text; // more of the row's words (an invoice line's goods), searched for a registration
    std::optional<qint64> odometer;
    std::optional<double> quantity;
    std::optional<double> unitPrice;
    std::optional<double> net;
    std::optional<double> vat;
    std::optional<double> gross;
    Kind kind = Kind::Other;
    // why the row cannot be taken as it is read ("ilość nie jest liczbą: '12,5,0'"); empty
    // when it can
    QString refusal;

    // a negative quantity or amount: a correction of an earlier purchase
    bool isCorrection() const { return (quantity && *quantity < 0) || (gross && *gross < 0); }
    // the amount paid: the gross, else the net and the VAT
    std::optional<double> amount() const;
};

// The purchases of a statement's rows below the map's header row, in the file's order.
QList<Transaction> transactionsOf(const Sheet &sheet, const ColumnMap &map);
// The purchases of an invoice's lines: a line as it stood before a correction (StanPrzed)
// counts with its sign turned, so that it and the line after it make the difference.
QList<Transaction> transactionsOf(const Invoice &invoice);

// A file handed to the import, as its bytes tell: an XLSX workbook, an FA(3) invoice, or a
// CSV statement.
struct Statement {
    enum class Format { Csv, Xlsx, Invoice };
    Format format = Format::Csv;
    QString fileName;
    Sheet sheet;     // of a statement
    Invoice invoice; // of an invoice
};
// Reads a file; empty with `error` naming the file and saying why for one that cannot be
// read ("Nie można odczytać pliku „luty.xlsx”: …").
std::optional<Statement> readStatement(const QByteArray &bytes, const QString &fileName, QString *error);

// For each row, the row it corrects when it is a correction: the nearest earlier row (or,
// failing one, the nearest later) of the same card, registration and kind whose quantity and
// amount it takes back whole, else one whose quantity or amount it takes back; -1 for a row
// that is no correction or corrects none.
QList<int> correctedRows(const QList<Transaction> &rows);
QList<int> correctedRows(const QList<const Transaction *> &rows);

} // namespace fuelimport
