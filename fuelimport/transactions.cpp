/*
 * Turns a statement file of any supported format into one list of transactions. readStatement
 * chooses the reader by content, then by file name, and fills either the sheet or the invoice of
 * the Statement; the matching transactionsOf turns that into rows. A row that cannot be used stays
 * in the list with its refusal in words, so the user can be told about it. classify sets the kind
 * of each row, which decides whether a quantity is required and which rows may be paired.
 * correctedRows works on the complete list, because a correction may stand before or after the row
 * it corrects.
 */
#include "fuelimport/transactions.h"
#include "fuelimport/text.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// The words of a product's name, lower case, without Polish marks ("Olej napędowy ON" ->
// "olej", "napedowy", "on").
QStringList wordsOf(const QString &text)
{
    QStringList words;
    QString word;
    // Anything but a letter or digit ends a word, so "Pb-95" gives "pb" and "95" while "Pb95"
    // stays one word; the fuel names in classify cover both.
    for (const QChar c : plainText(text)) {
        if (c.isLetterOrNumber()) {
            word.append(c);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

// Compares whole words, so that a short name like "on" is not found inside "karton".
bool anyWord(const QStringList &words, const QSet<QString> &set)
{
    for (const QString &w : words)
        if (set.contains(w))
            return true;
    return false;
}

// Compares beginnings, which catches the endings of Polish words: "autostrad" finds "autostrada"
// and "autostradowa".
bool anyStart(const QStringList &words, const QStringList &starts)
{
    for (const QString &w : words)
        for (const QString &s : starts)
            if (w.startsWith(s))
                return true;
    return false;
}

// A negative column and a row shorter than the table both give an empty text, so callers treat a
// missing column like a blank cell.
QString cell(const Sheet::Row &row, int column)
{
    return column >= 0 && column < row.cells.size() ? row.cells.at(column).trimmed() : QString();
}

// Equal when both round to the same hundredth: 10.004 and 10.00 are, 10.004 and 10.006 are not
// (1000 against 1001).
bool close(double a, double b)
{
    return std::llround(a * 100.0) == std::llround(b * 100.0);
}

} // namespace

Kind classify(const QString &product)
{
    const QStringList words = wordsOf(product);
    const QString joined = words.join(QString());
    // The order of the tests decides names that fit several kinds: "AdBlue 95" would be fuel by
    // its "95" if this did not come first. The joined words also find "Ad Blue" written apart.
    if (joined.contains(u"adblue"_s) || joined.contains(u"aus32"_s) || anyWord(words, {u"mocznik"_s, u"def"_s}))
        return Kind::AdBlue;
    if (anyStart(words, {u"myj"_s, u"mycie"_s, u"wash"_s, u"carwash"_s}))
        return Kind::Wash;
    if (anyStart(words, {u"autostrad"_s, u"winiet"_s, u"viatoll"_s, u"etoll"_s, u"toll"_s, u"maut"_s,
                         u"peage"_s, u"myto"_s})
        || joined.contains(u"oplatadrogow"_s) || joined.contains(u"oplatazaprzejazd"_s))
        return Kind::Toll;
    // "olej" is left out on purpose of the result: "Olej silnikowy" matches nothing here and
    // becomes Other, while "Olej napędowy" is found by its second word.
    static const QSet<QString> fuel = {u"on"_s,     u"diesel"_s,  u"napedowy"_s, u"pb"_s,     u"pb95"_s,
                                       u"pb98"_s,   u"e95"_s,     u"e98"_s,      u"benzyna"_s, u"lpg"_s,
                                       u"cng"_s,    u"lng"_s,     u"autogaz"_s,  u"paliwo"_s, u"fuel"_s,
                                       u"95"_s,     u"98"_s,      u"eurodiesel"_s, u"ekodiesel"_s,
                                       u"hvo"_s,    u"petrol"_s,  u"gasoline"_s, u"bezolowiowa"_s};
    if (anyWord(words, fuel) || joined.contains(u"olejnapedowy"_s))
        return Kind::Fuel;
    return Kind::Other;
}

QString otherCostKind(Kind kind, const QString &product)
{
    switch (kind) {
    case Kind::AdBlue: return u"AdBlue"_s;
    case Kind::Wash: return u"Mycie"_s;
    case Kind::Toll: return u"Opłaty drogowe"_s;
    default: break;
    }
    // The remaining kinds go under the product's own name, and under "Inne" only when it is blank.
    return product.trimmed().isEmpty() ? u"Inne"_s : product.trimmed();
}

std::optional<double> Transaction::amount() const
{
    // The stated gross wins over a computed one. Net stands alone when there is no VAT, and
    // without gross and net the amount is empty even if VAT is given.
    if (gross)
        return gross;
    if (net && vat)
        return *net + *vat;
    return net;
}

QList<Transaction> transactionsOf(const Sheet &sheet, const ColumnMap &map)
{
    QList<Transaction> list;
    list.reserve(sheet.rows.size());
    QHash<QString, Kind> kinds; // a statement names few products many times
    // Starts below the header row, so titles and whatever stands above them never become
    // transactions.
    for (qsizetype r = qsizetype(map.headerRow) + 1; r < sheet.rows.size(); ++r) {
        const Sheet::Row &row = sheet.rows.at(r);
        Transaction t;
        t.number = row.number;
        t.card = cell(row, map.column(Field::Card));
        t.registration = cell(row, map.column(Field::Registration));
        t.product = cell(row, map.column(Field::Product));
        // The iterator is read at once and not kept, since a later insert may move the entries of
        // the hash.
        auto known = kinds.constFind(t.product);
        if (known == kinds.cend())
            known = kinds.insert(t.product, classify(t.product));
        t.kind = *known;
        QStringList refusals;
        // A blank cell is just a missing value, while a text that is no number also adds a
        // refusal. The two look the same in the result, so only `refusals` tells them apart later.
        auto number = [&](Field f, const QString &what) -> std::optional<double> {
            const QString text = cell(row, map.column(f));
            if (text.isEmpty())
                return std::nullopt;
            const std::optional<double> v = parseNumber(text);
            if (!v)
                refusals << u"%1 nie jest liczbą: '%2'"_s.arg(what, text);
            return v;
        };
        t.quantity = number(Field::Quantity, u"ilość"_s);
        t.unitPrice = number(Field::UnitPrice, u"cena"_s);
        t.net = number(Field::Net, u"kwota netto"_s);
        t.vat = number(Field::Vat, u"VAT"_s);
        t.gross = number(Field::Gross, u"kwota brutto"_s);
        if (const auto km = number(Field::Odometer, u"stan licznika"_s)) {
            // The bound also keeps the conversion to qint64 in range. 0 passes without a refusal
            // but is not stored: it counts as no reading.
            if (*km < 0 || *km > 1e9 || std::floor(*km) != *km)
                refusals << u"stan licznika nie jest liczbą kilometrów: '%1'"_s.arg(cell(row, map.column(Field::Odometer)));
            else if (*km > 0)
                t.odometer = qint64(*km);
        }
        const QString dateText = cell(row, map.column(Field::Date));
        const Moment moment = parseMoment(dateText);
        t.date = moment.date;
        t.time = moment.time;
        // A readable time column replaces the time from the date cell. An unreadable one is
        // refused only when the date cell gave no time to fall back on.
        if (map.has(Field::Time)) {
            const QString timeText = cell(row, map.column(Field::Time));
            const QTime time = parseTime(timeText);
            if (time.isValid())
                t.time = time;
            else if (!timeText.isEmpty() && !t.time.isValid())
                refusals << u"godzina nie jest godziną: '%1'"_s.arg(timeText);
        }
        // a line of totals under the table: no date, a word like "Razem" in its first cells
        bool totals = false;
        // Only rows without a valid date are tested, so a dated transaction whose text starts with
        // "Suma" is kept. headerKey makes "Razem:" and "RAZEM" the same.
        if (!t.date.isValid()) {
            for (qsizetype c = 0; c < qMin<qsizetype>(row.cells.size(), 4) && !totals; ++c) {
                const QString k = headerKey(row.cells.at(c));
                totals = k.startsWith(u"razem"_s) || k.startsWith(u"suma"_s) || k.startsWith(u"ogolem"_s)
                         || k.startsWith(u"total"_s) || k.startsWith(u"podsumowanie"_s);
            }
        }
        // Put in front, so that the main reason is read before remarks on single numbers.
        if (totals)
            refusals.prepend(u"wiersz podsumowania, nie transakcja"_s);
        else if (dateText.isEmpty())
            refusals.prepend(u"brak daty"_s);
        else if (!t.date.isValid())
            refusals.prepend(u"data nie jest datą: '%1'"_s.arg(dateText));
        // Added only when nothing else is wrong: an amount that could not be parsed has its own
        // refusal already. For the same reason a fuel row with neither amount nor quantity reports
        // the amount alone.
        if (!totals && !t.amount() && refusals.isEmpty())
            refusals << u"brak kwoty"_s;
        if (t.kind == Kind::Fuel && !t.quantity && refusals.isEmpty())
            refusals << u"brak ilości paliwa"_s;
        // An empty refusal marks a usable row. The row is listed either way, under its number from
        // the file.
        t.refusal = refusals.join(u"; "_s);
        list << t;
    }
    return list;
}

QList<Transaction> transactionsOf(const Invoice &invoice)
{
    QList<Transaction> list;
    for (const InvoiceLine &line : invoice.lines) {
        Transaction t;
        t.number = line.number;
        // The line's own date comes first, then the date of sale, then that of issue, each only if
        // the one before is invalid.
        t.date = line.date.isValid() ? line.date : (invoice.sold.isValid() ? invoice.sold : invoice.issued);
        t.registration = line.registration;
        t.product = line.goods;
        t.text = line.goods;
        t.unit = line.unit;
        t.kind = classify(line.goods);
        // Lines flagged `before` count negative, so a pair adds up to the change: 100 l before and
        // 90 l after become -100 and 90, together -10.
        const double sign = line.before ? -1.0 : 1.0;
        auto signedValue = [sign](const std::optional<double> &v) {
            return v ? std::optional<double>(*v * sign) : std::nullopt;
        };
        t.quantity = signedValue(line.quantity);
        // The price keeps its sign even on a negated line; only quantity and amounts turn. The
        // gross price is preferred to the net one.
        t.unitPrice = line.unitGross ? line.unitGross : line.unitNet;
        t.net = signedValue(line.net);
        t.vat = signedValue(line.vat);
        t.gross = signedValue(line.gross);
        // Only the first fault found is reported here, unlike the rows of a sheet. An unreadable
        // value comes first, because it could also be why the amount or quantity is missing.
        if (!line.unreadable.isEmpty()) {
            const QString what = line.unreadable == u"P_8B"_s ? u"ilość"_s : u"kwota (%1)"_s.arg(line.unreadable);
            t.refusal = u"%1 nie jest liczbą: '%2'"_s.arg(what, line.unreadableText);
        } else if (!t.date.isValid()) {
            t.refusal = u"faktura nie podaje daty"_s;
        } else if (!t.amount()) {
            t.refusal = u"brak kwoty"_s;
        } else if (t.kind == Kind::Fuel && !t.quantity) {
            t.refusal = u"brak ilości paliwa"_s;
        }
        list << t;
    }
    return list;
}

std::optional<Statement> readStatement(const QByteArray &bytes, const QString &fileName, QString *error)
{
    const QString name = QFileInfo(fileName).fileName();
    QString why;
    Statement s;
    s.fileName = name;
    bool ok = false;
    // The content is asked before the name, so a workbook saved under a .csv name is still read as
    // a workbook.
    if (looksLikeZip(bytes)) {
        s.format = Statement::Format::Xlsx;
        if (auto sheet = readXlsx(bytes, &why)) {
            s.sheet = std::move(*sheet);
            ok = true;
        }
    } else if (looksLikeXml(bytes)) {
        s.format = Statement::Format::Invoice;
        if (auto invoice = readInvoice(bytes, &why)) {
            s.invoice = std::move(*invoice);
            ok = true;
        }
    } else if (name.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        // Without this branch and the next, a damaged workbook or a wrong XML file would be read
        // as CSV and fail with a misleading reason, or yield nonsense rows.
        why = u"plik nie jest skoroszytem XLSX albo jest uszkodzony"_s;
    } else if (name.endsWith(u".xml"_s, Qt::CaseInsensitive)) {
        why = u"plik XML nie jest fakturą w strukturze FA(3)"_s;
    } else {
        s.format = Statement::Format::Csv;
        if (auto sheet = readCsv(bytes, &why)) {
            s.sheet = std::move(*sheet);
            ok = true;
        }
    }
    if (!ok) {
        // `error` may be null. The message names the file without its folder.
        if (error)
            *error = u"Nie można odczytać pliku „%1”: %2."_s.arg(name, why);
        return std::nullopt;
    }
    return s;
}

namespace
{

// The row that `correction` corrects among the candidates (rows of its card, registration and
// kind), as correctedRows() says.
int correctedAmong(const QList<const Transaction *> &rows, int correction, const QList<int> &candidates)
{
    const Transaction &c = *rows.at(correction);
    int whole = -1, part = -1;
    // Prefers a row before the correction to one after it, and the nearest on either side. For a
    // correction at 7, candidates 2, 5 and 9 give 5; 9 and 11 give 9.
    auto better = [&](int current, int candidate) {
        if (current < 0)
            return true;
        const bool curBefore = current < correction, candBefore = candidate < correction;
        if (curBefore != candBefore)
            return candBefore;
        return candBefore ? candidate > current : candidate < current;
    };
    const std::optional<double> amount = c.amount();
    // A correction of the amount alone may carry a zero instead of a blank quantity; both count as
    // none.
    const bool noQuantity = !c.quantity || close(*c.quantity, 0);
    for (const int i : candidates) {
        const Transaction &r = *rows.at(i);
        const bool sameQuantity = r.quantity && c.quantity && close(*r.quantity, -*c.quantity);
        const std::optional<double> rAmount = r.amount();
        const bool sameAmount = rAmount && amount && close(*rAmount, -*amount);
        // A whole match has both values reversed: 50 l for 325.00 against -50 l for -325.00. Where
        // neither side has a quantity, the amount is enough.
        if (sameAmount && (sameQuantity || (!r.quantity && noQuantity))) {
            if (better(whole, i))
                whole = i;
        } else if ((sameQuantity || sameAmount) && better(part, i)) {
            part = i;
        }
    }
    // A whole match wins over a partial one however near that stands; -1 remains when neither was
    // found.
    return whole >= 0 ? whole : part;
}

} // namespace

QList<int> correctedRows(const QList<const Transaction *> &rows)
{
    QList<int> corrected(rows.size(), -1);
    bool anyCorrection = false;
    for (const Transaction *t : rows)
        anyCorrection = anyCorrection || t->isCorrection();
    // Saves building the keys for the usual list without corrections.
    if (!anyCorrection)
        return corrected;
    auto groupOf = [](const Transaction &t) {
        // The bar keeps card "12" with registration "3A" apart from card "1" with "23A".
        return cardKey(t.card) + u'|' + registrationKey(t.registration) + u'|' + QString::number(int(t.kind));
    };
    QHash<QString, QList<int>> groups; // the rows that are no correction, by card, registration and kind
    for (int i = 0; i < rows.size(); ++i)
        if (!rows.at(i)->isCorrection())
            groups[groupOf(*rows.at(i))] << i;
    // A second pass, since every group must be complete before the first correction looks for its
    // row. Rows are not taken out of their group, so two corrections may point to the same one.
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->isCorrection())
            corrected[i] = correctedAmong(rows, i, groups.value(groupOf(*rows.at(i))));
    return corrected;
}

QList<int> correctedRows(const QList<Transaction> &rows)
{
    // The pointers keep the order of `rows`, so the indexes returned fit the caller's list; they
    // are used only while `rows` lives.
    QList<const Transaction *> pointers;
    pointers.reserve(rows.size());
    for (const Transaction &t : rows)
        pointers << &t;
    return correctedRows(pointers);
}

} // namespace fuelimport
