/*
 * Reads an FA(3) e-invoice from XML in one forward pass and then fills the gaps in its lines.
 * readInvoice keeps the names of the open elements in path and decides by depth and parent what an
 * element means, so an equal name elsewhere is not mistaken for it. FaWiersz and DodatkowyOpis are
 * gathered in one working object each and stored when they close. Descriptions are joined to lines
 * by number only after the whole document is read, so their order in the file does not matter, and
 * completeAmounts then works out missing amounts.
 */
#include "fuelimport/einvoice.h"
#include "fuelimport/text.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// The namespace of the structure FA(3) as the Ministry of Finance published it.
constexpr char16_t Fa3Namespace[] = u"http://crd.gov.pl/wzor/2025/06/25/13775/";

struct Description {
    int line = 0; // 0: the whole invoice
    QString key;
    QString value;
};

// An amount of the XML schema's decimal notation (a point); the reason kept when it is not one.
std::optional<double> amountOf(InvoiceLine &line, const QString &element, const QString &text)
{
    const std::optional<double> value = parseNumber(text);
    // Only the first unreadable amount of a line is kept. An empty element counts as absent, not
    // as unreadable.
    if (!value && !text.trimmed().isEmpty() && line.unreadable.isEmpty()) {
        line.unreadable = element;
        line.unreadableText = text.trimmed();
    }
    return value;
}

// std::round takes halves away from zero, so a negative line of a correction rounds to the same
// figure as the positive one.
double rounded(double v)
{
    return std::round(v * 100.0) / 100.0;
}

// The rate of P_12 as a fraction: "23" -> 0.23; zero for the rates without tax ("0 KR",
// "zw", "oo", "np I"); empty for anything else.
std::optional<double> rateOf(const QString &rate)
{
    const QString r = rate.trimmed();
    if (r.isEmpty())
        return std::nullopt;
    if (r == u"zw"_s || r == u"oo"_s || r.startsWith(u"np"_s) || r.startsWith(u"0 "_s) || r == u"0"_s)
        return 0.0;
    // A number below 0 or from 100 up gives no rate, and completeAmounts then leaves alone what
    // needs one.
    if (const auto p = parseNumber(r); p && *p >= 0 && *p < 100)
        return *p / 100.0;
    return std::nullopt;
}

bool namesRegistration(const QString &key)
{
    // The pieces are written in headerKey()'s form and looked for anywhere in the key, so longer
    // keys such as "Nr rejestracyjny pojazdu" count too.
    const QString k = headerKey(key);
    return k.contains(u"rej"_s) || k.contains(u"pojazd"_s) || k.contains(u"samochod"_s);
}

// Needs a marker such as "nr rej." before the number, since a goods' text can hold other groups of
// letters and digits. "ON nr rej. wx 12345" gives "WX 12345"; the blank stays.
QString registrationInText(const QString &text)
{
    static const QRegularExpression marker(
        u"(?:nr\\.?\\s*rej(?:estracyjny)?\\.?|numer\\s+rejestracyjny|rejestracja)\\s*[:.]?\\s*([A-Za-z]{1,3}[ -]?[0-9A-Za-z]{2,6})"_s,
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = marker.match(text);
    return m.hasMatch() ? m.captured(1).toUpper() : QString();
}

// The order matters: amounts the invoice gives go before ones worked out from the rate. The VAT is
// first taken as gross less net, then the gross as net plus VAT; the rate helps only where that is
// not enough. Net 100.00 with rate "23" gives VAT 23.00 and gross 123.00; gross 123.00 with the
// same rate gives net 100.00 and VAT 23.00. Without a rate a lone net or gross stays alone.
void completeAmounts(InvoiceLine &line)
{
    const std::optional<double> rate = rateOf(line.vatRate);
    if (!line.vat && line.net && line.gross)
        line.vat = rounded(*line.gross - *line.net);
    if (!line.gross && line.net && line.vat)
        line.gross = rounded(*line.net + *line.vat);
    // The VAT is still empty here, since net and VAT together would have given the gross above.
    if (!line.gross && line.net && rate) {
        line.vat = rounded(*line.net * *rate);
        line.gross = rounded(*line.net + *line.vat);
    }
    if (!line.net && line.gross && rate) {
        line.net = rounded(*line.gross / (1.0 + *rate));
        if (!line.vat)
            line.vat = rounded(*line.gross - *line.net);
    }
}

QString failure(QXmlStreamReader &xml)
{
    Q_UNUSED(xml);
    return u"plik XML nie jest fakturą w strukturze FA(3)"_s;
}

} // namespace

bool looksLikeXml(const QByteArray &bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\t' || bytes.at(i) == '\r' || bytes.at(i) == '\n'))
        ++i;
    return i < bytes.size() && bytes.at(i) == '<';
}

std::optional<Invoice> readInvoice(const QByteArray &bytes, QString *error)
{
    auto fail = [error](const QString &message) -> std::optional<Invoice> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QXmlStreamReader xml(bytes);
    Invoice invoice;
    QList<Description> descriptions;
    bool root = false, fa3 = false;
    QStringList path; // the names of the open elements
    InvoiceLine line;
    Description description;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = xml.name().toString();
            if (!root) {
                root = true;
                if (name != u"Faktura"_s)
                    return fail(failure(xml));
                fa3 = xml.namespaceUri() == QStringView(Fa3Namespace);
            }
            path << name;
            const qsizetype depth = path.size();
            if (depth == 3 && name == u"KodFormularza"_s && path.at(1) == u"Naglowek"_s) {
                // A system code overrides what the namespace said, either way; one that is missing
                // or empty leaves it standing. Blanks go first because the code is written "FA
                // (3)".
                QString code = xml.attributes().value(u"kodSystemowy"_s).toString();
                code.remove(u' ');
                if (code == u"FA(3)"_s)
                    fa3 = true;
                else if (!code.isEmpty())
                    fa3 = false;
            } else if (depth == 3 && path.at(1) == u"Fa"_s && name == u"FaWiersz"_s) {
                line = InvoiceLine();
            } else if (depth == 3 && path.at(1) == u"Fa"_s && name == u"DodatkowyOpis"_s) {
                description = Description();
            } else if (depth == 4 && path.at(1) == u"Fa"_s && path.at(2) == u"FaWiersz"_s) {
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
                // readElementText has consumed the end tag as well, so the EndElement branch will
                // not see it and the name must be taken off here. Otherwise the depth of what
                // follows would be one too great.
                path.removeLast();
                if (name == u"NrWierszaFa"_s)
                    line.number = text.trimmed().toInt();
                else if (name == u"P_6A"_s)
                    line.date = QDate::fromString(text.trimmed(), Qt::ISODate);
                else if (name == u"P_7"_s)
                    line.goods = text.trimmed();
                else if (name == u"P_8A"_s)
                    line.unit = text.trimmed();
                else if (name == u"P_8B"_s)
                    line.quantity = amountOf(line, name, text);
                else if (name == u"P_9A"_s)
                    line.unitNet = amountOf(line, name, text);
                else if (name == u"P_9B"_s)
                    line.unitGross = amountOf(line, name, text);
                else if (name == u"P_11"_s)
                    line.net = amountOf(line, name, text);
                else if (name == u"P_11A"_s)
                    line.gross = amountOf(line, name, text);
                else if (name == u"P_11Vat"_s)
                    line.vat = amountOf(line, name, text);
                else if (name == u"P_12"_s)
                    line.vatRate = text.trimmed();
                else if (name == u"StanPrzed"_s)
                    line.before = text.trimmed() == u"1"_s;
            } else if (depth == 4 && path.at(1) == u"Fa"_s && path.at(2) == u"DodatkowyOpis"_s) {
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                path.removeLast();
                if (name == u"NrWiersza"_s)
                    description.line = text.toInt();
                else if (name == u"Klucz"_s)
                    description.key = text;
                else if (name == u"Wartosc"_s)
                    description.value = text;
            } else if (depth == 3 && path.at(1) == u"Fa"_s) {
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                path.removeLast();
                if (name == u"P_1"_s)
                    invoice.issued = QDate::fromString(text, Qt::ISODate);
                else if (name == u"P_2"_s)
                    invoice.number = text;
                else if (name == u"P_6"_s)
                    invoice.sold = QDate::fromString(text, Qt::ISODate);
                else if (name == u"KodWaluty"_s)
                    invoice.currency = text;
                else if (name == u"RodzajFaktury"_s)
                    invoice.kind = text;
            } else if (depth == 4 && path.at(1) == u"Podmiot1"_s && path.at(2) == u"DaneIdentyfikacyjne"_s) {
                const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
                path.removeLast();
                if (name == u"NIP"_s)
                    invoice.sellerTaxId = text;
                else if (name == u"Nazwa"_s)
                    invoice.sellerName = text;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // path still holds the closing element here, so size 3 means the end of the FaWiersz
            // or DodatkowyOpis itself.
            if (path.size() == 3 && path.at(1) == u"Fa"_s && path.at(2) == u"FaWiersz"_s)
                invoice.lines << line;
            else if (path.size() == 3 && path.at(1) == u"Fa"_s && path.at(2) == u"DodatkowyOpis"_s)
                descriptions << description;
            if (!path.isEmpty())
                path.removeLast();
        }
    }
    if (xml.hasError() || !root)
        return fail(root ? u"plik XML jest uszkodzony (%1, wiersz %2)"_s.arg(xml.errorString()).arg(xml.lineNumber())
                         : failure(xml));
    if (!fa3)
        return fail(failure(xml));

    QString wholeInvoiceRegistration;
    for (const Description &d : std::as_const(descriptions))
        if (d.line == 0 && namesRegistration(d.key) && !d.value.isEmpty())
            wholeInvoiceRegistration = d.value;
    for (qsizetype i = 0; i < invoice.lines.size(); ++i) {
        InvoiceLine &l = invoice.lines[i];
        // Comes before the descriptions are looked up: 0 there means the whole invoice, so an
        // unnumbered line would take such a description as its own, ahead of its goods' text. A
        // line without a number gets its position, counted from 1.
        if (l.number == 0)
            l.number = int(i + 1);
        for (const Description &d : std::as_const(descriptions))
            if (d.line == l.number && namesRegistration(d.key) && !d.value.isEmpty())
                l.registration = d.value;
        // The nearest source wins: the line's own description, then the goods' text, then the
        // invoice as a whole.
        if (l.registration.isEmpty())
            l.registration = registrationInText(l.goods);
        if (l.registration.isEmpty())
            l.registration = wholeInvoiceRegistration;
        completeAmounts(l);
    }
    return invoice;
}

} // namespace fuelimport
