#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace fuelimport
{

// An invoice of the national e-invoice system in the structure FA(3) of the Ministry of
// Finance (root `Faktura`, `Naglowek/KodFormularza` with the system code "FA (3)"), as far as
// a fleet needs it: the seller (`Podmiot1`), the number (`Fa/P_2`), the dates (`P_1` of issue,
// `P_6` of the sale) and the lines (`Fa/FaWiersz`).
struct InvoiceLine {
    int number = 0;          // NrWierszaFa
    QDate date;              // P_6A, the line's own day of sale where the invoice gives one
    QString goods;           // P_7
    QString unit;            // P_8A
    std::optional<double> quantity; // P_8B
    std::optional<double> unitNet;  // P_9A
    std::optional<double> unitGross; // P_9B
    std::optional<double> net;   // P_11
    std::optional<double> gross; // P_11A, or P_11 + P_11Vat, or P_11 with the rate P_12
    std::optional<double> vat;   // P_11Vat, or worked out from P_11 and the rate
    QString vatRate;         // P_12 as written: "23", "8", "zw", "np I"…
    bool before = false;     // StanPrzed: the line as it stood before a correction
    // the vehicle's registration where the invoice names it: in an additional description
    // (`DodatkowyOpis` of this line or of the whole invoice, a key naming a registration or a
    // vehicle) or in the goods' text after "nr rej."
    QString registration;
    // what the text of an amount was when it is not a number ("12,5,0"), by the element's name
    QString unreadable;
    QString unreadableText;
};

struct Invoice {
    QString sellerName;
    QString sellerTaxId; // NIP
    QString number;      // P_2
    QDate issued;        // P_1
    QDate sold;          // P_6
    QString currency;    // KodWaluty
    QString kind;        // RodzajFaktury: VAT, KOR, ZAL…
    QList<InvoiceLine> lines;

    bool isCorrection() const { return kind.startsWith(u"KOR"); }
};

// Whether the bytes look like XML (after a byte-order mark and blanks).
bool looksLikeXml(const QByteArray &bytes);

// Reads an FA(3) invoice. Empty with `error` set for XML that does not parse or is not an
// FA(3) invoice (another root, another form code).
std::optional<Invoice> readInvoice(const QByteArray &bytes, QString *error);

} // namespace fuelimport
