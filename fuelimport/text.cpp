/*
 * Turns the raw text of statements into values and into keys that can be compared. parseMoment
 * cuts a text into a date and a time and hands the time to parseTime; a text shaped like neither
 * goes through parseNumber to serialMoment as a spreadsheet serial. headerKey builds on plainText,
 * and sameCard on cardKey, so a change to either base function changes what its user matches. No
 * call depends on an earlier one, and input that cannot be read comes back as an empty optional or
 * an invalid date or time, so callers must test the result.
 */
#include "fuelimport/text.h"

#include <QLocale>
#include <QStringDecoder>

#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace fuelimport
{

namespace
{

// Windows-1250, the bytes 0x80..0xFF (0xFFFD where the code page assigns nothing).
constexpr char16_t Cp1250High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Only blanks that occur inside a line are listed; a line break is not one, so parseNumber refuses
// a number broken over two lines.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\t' || c == u'\u2009';
}

// A Polish (or other Latin) letter without its mark, lower case.
QChar plainLetter(QChar c)
{
    // ł has no canonical decomposition in Unicode, so it must be listed here; without its case it
    // would pass through unchanged.
    switch (c.unicode()) {
    case u'ą': return u'a';
    case u'ć': return u'c';
    case u'ę': return u'e';
    case u'ł': return u'l';
    case u'ń': return u'n';
    case u'ó': return u'o';
    case u'ś': return u's';
    case u'ź':
    case u'ż': return u'z';
    default: break;
    }
    // Compatibility forms such as a superscript digit are left alone; only a canonical
    // decomposition starts with the base letter that is wanted.
    if (c.decompositionTag() != QChar::Canonical)
        return c;
    const QString decomposed = c.decomposition();
    return decomposed.isEmpty() ? c : decomposed.at(0);
}

// The number written by two digits at `at`, or -1 when the text ends too soon or holds something
// else there. Callers test for -1 before they trust a value.
int twoDigits(const QString &s, qsizetype at)
{
    if (at + 2 > s.size() || !s.at(at).isDigit() || !s.at(at + 1).isDigit())
        return -1;
    return (s.at(at).unicode() - u'0') * 10 + (s.at(at + 1).unicode() - u'0');
}

} // namespace

QString decodeText(const QByteArray &bytes)
{
    QByteArrayView view(bytes);
    // The mark is cut off before either decoding is tried, so it reaches neither the UTF-8 nor the
    // Windows-1250 result.
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless makes a sequence cut off at the end of the bytes count as an error, instead of
    // being held back for a next call that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    // One invalid sequence discards the whole UTF-8 result, and the text is decoded again from its
    // start, one character per byte.
    text.clear();
    text.reserve(view.size());
    for (const char b : view) {
        // char may be signed; without the cast a byte such as 0xB3 would give a negative index
        // instead of 0x33, the place of ł.
        const auto u = static_cast<unsigned char>(b);
        text.append(u < 0x80 ? QChar(char16_t(u)) : QChar(Cp1250High[u - 0x80]));
    }
    return text;
}

std::optional<double> parseNumber(const QString &text)
{
    // the marks first: the last of a comma and a point is the decimal one when both are there
    qsizetype comma = -1, point = -1, commas = 0, points = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u',') {
            comma = i;
            ++commas;
        } else if (c == u'.') {
            point = i;
            ++points;
        }
    }
    QChar decimal, grouping;
    if (comma >= 0 && point >= 0) {
        // In "1.234,50" the comma stands at 5 and the point at 1, so the comma is decimal. The
        // decimal mark may occur once, the grouping mark repeatedly, as in "1.234.567,50".
        decimal = comma > point ? u',' : u'.';
        grouping = comma > point ? u'.' : u',';
        if ((decimal == u',' ? commas : points) > 1)
            return std::nullopt;
    } else if (comma >= 0 || point >= 0) {
        // A mark without the other kind is read as decimal, so "1,234" is 1.234 and not a
        // thousand; "1.234.567" is refused.
        decimal = comma >= 0 ? u',' : u'.';
        if (commas > 1 || points > 1)
            return std::nullopt;
    }
    char plain[64];
    int n = 0;
    bool digits = false, afterDecimal = false, signSeen = false;
    for (const QChar c : text) {
        if (isBlank(c))
            continue;
        // Keeps n inside the buffer; a longer number is refused rather than cut short.
        if (n >= int(sizeof plain) - 1)
            return std::nullopt;
        // n stays 0 after a plus, because from_chars takes no plus sign and none is written;
        // signSeen is what refuses "+-5".
        if ((c == u'-' || c == u'+' || c == u'\u2212') && n == 0 && !signSeen) {
            signSeen = true;
            if (c != u'+')
                plain[n++] = '-';
        } else if (c >= u'0' && c <= u'9') {
            plain[n++] = char(c.unicode());
            digits = true;
        } else if (!grouping.isNull() && c == grouping && !afterDecimal && digits) {
            continue;
        } else if (!decimal.isNull() && c == decimal && !afterDecimal) {
            plain[n++] = '.';
            afterDecimal = true;
        } else {
            return std::nullopt;
        }
    }
    // A sign or a decimal mark alone gets this far and is no number.
    if (!digits)
        return std::nullopt;
    double d = 0;
    // from_chars ignores the locale and knows only the point as decimal mark, hence the rewriting
    // above. It must use up every character written.
    const auto result = std::from_chars(plain, plain + n, d);
    if (result.ec != std::errc() || result.ptr != plain + n || !std::isfinite(d))
        return std::nullopt;
    return d;
}

Moment serialMoment(double serial)
{
    // 1 is 01.01.1900; the spreadsheet counts a 29.02.1900 that never was, so from 61 on the
    // days are one fewer than counted from 31.12.1899
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return {};
    double whole = std::floor(serial);
    const double fraction = serial - whole;
    // 0.5 gives 43200 seconds, 12:00. The remainder matters for a fraction just below 1 that
    // rounds up to 86400 seconds: it becomes 00:00 instead of an invalid time.
    if (whole == 0 && fraction > 0) // a time of day alone
        return {QDate(), QTime(0, 0).addMSecs(int(std::llround(fraction * 86400.0) * 1000 % 86400000))};
    if (whole < 1)
        return {};
    // 1 becomes 2, and 30.12.1899 plus 2 days is 01.01.1900. 59 gives 28.02.1900, while 60, the
    // day that never was, and 61 both give 01.03.1900.
    if (whole < 61)
        whole += 1;
    const QDate date = QDate(1899, 12, 30).addDays(qint64(whole));
    QTime time;
    // A whole serial leaves the time invalid, which means "none given", not midnight. 46065 is
    // 12.02.2026 alone, 46065.5 the same day at 12:00.
    if (fraction > 0) {
        const qint64 seconds = std::llround(fraction * 86400.0);
        time = QTime(0, 0).addSecs(int(seconds % 86400));
    }
    return {date, time};
}

QTime parseTime(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // H:mm, HH:mm, with :ss and a fraction of a second that is dropped
    const qsizetype colon = t.indexOf(u':');
    if (colon == 1 || colon == 2) {
        // An hour of one digit is read here because twoDigits would take the colon for its second
        // digit and return -1.
        const int hour = colon == 1 ? (t.at(0).isDigit() ? t.at(0).unicode() - u'0' : -1) : twoDigits(t, 0);
        const int minute = twoDigits(t, colon + 1);
        int second = 0;
        qsizetype end = colon + 3;
        if (end < t.size() && t.at(end) == u':') {
            second = twoDigits(t, end + 1);
            end += 3;
            if (end < t.size() && (t.at(end) == u'.' || t.at(end) == u',')) {
                ++end;
                while (end < t.size() && t.at(end).isDigit())
                    ++end;
            }
        }
        // `end` must have reached the end of the text: "14:30:00.000" passes with end 12, while
        // "14:30 h" stops at 5 of 7 and is refused.
        if (hour < 0 || minute < 0 || second < 0 || end != t.size())
            return {};
        return QTime(hour, minute, second); // invalid for 25:00 and the like
    }
    // From 1 upwards a serial carries a day, so it is no mere time of day.
    if (const auto d = parseNumber(t); d && *d >= 0 && *d < 1)
        return serialMoment(*d).time;
    return {};
}

Moment parseMoment(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDate date;
    qsizetype end = 0;
    // The place of the separator tells the forms apart, index 4 for year first and 2 for day
    // first, and both separators must be the same. The size is tested first because at() must not
    // go past the end.
    if (t.size() >= 10 && (t.at(4) == u'-' || t.at(4) == u'.' || t.at(4) == u'/') && t.at(7) == t.at(4)) {
        const int year = twoDigits(t, 0) * 100 + twoDigits(t, 2), month = twoDigits(t, 5), day = twoDigits(t, 8);
        // The halves of the year are tested one by one, as a -1 would vanish in the sum above.
        if (twoDigits(t, 0) >= 0 && twoDigits(t, 2) >= 0 && month > 0 && day > 0)
            date = QDate(year, month, day);
        end = 10;
    } else if (t.size() >= 8 && (t.at(2) == u'.' || t.at(2) == u'-' || t.at(2) == u'/') && t.at(5) == t.at(2)) {
        const int day = twoDigits(t, 0), month = twoDigits(t, 3);
        int year = -1;
        // Four digits are tried before two. In "12.02.26 14:30" the characters at 8 are a blank
        // and a 1, so the year is 26, taken as 2026, and end is 8.
        if (t.size() >= 10 && twoDigits(t, 6) >= 0 && twoDigits(t, 8) >= 0 && (t.size() == 10 || !t.at(10).isDigit())) {
            year = twoDigits(t, 6) * 100 + twoDigits(t, 8);
            end = 10;
        } else if (twoDigits(t, 6) >= 0 && (t.size() == 8 || !t.at(8).isDigit())) {
            year = 2000 + twoDigits(t, 6);
            end = 8;
        }
        if (day > 0 && month > 0 && year > 0)
            date = QDate(year, month, day);
    } else if (const auto serial = parseNumber(t); serial && *serial >= 1) {
        return serialMoment(*serial);
    }
    if (!date.isValid())
        return {};
    if (end == t.size())
        return {date, QTime()};
    const QChar between = t.at(end);
    if (between != u' ' && between != u'T')
        return {};
    QString rest = t.mid(end + 1).trimmed();
    // an ISO time may carry its zone; the statement's own clock is the one kept
    if (rest.endsWith(u'Z'))
        rest.chop(1);
    // "14:30:00+01:00" loses its last six characters and becomes "14:30:00"; the offset is
    // dropped, not added.
    if (rest.size() > 6 && (rest.at(rest.size() - 6) == u'+' || rest.at(rest.size() - 6) == u'-'))
        rest.chop(6);
    const QTime time = parseTime(rest);
    // A bad time spoils the date as well: a text read only in part is not taken as a day.
    if (!time.isValid())
        return {};
    return {date, time};
}

QString headerKey(const QString &title)
{
    QString t = title.trimmed();
    // a unit or currency in brackets at the end
    while (!t.isEmpty() && (t.endsWith(u')') || t.endsWith(u']'))) {
        const qsizetype open = t.lastIndexOf(t.endsWith(u')') ? u'(' : u'[');
        // Stops at a closing bracket without its opening one, and at a title that is all brackets,
        // which would otherwise leave an empty key.
        if (open <= 0)
            break;
        t = t.left(open).trimmed();
    }
    QString key;
    key.reserve(t.size());
    for (const QChar p : plainText(t)) {
        if ((p >= u'a' && p <= u'z') || (p >= u'0' && p <= u'9'))
            key.append(p);
    }
    for (const QString &currency : {u"pln"_s, u"zl"_s}) {
        // A title that is nothing but the currency keeps it, so its key does not become empty.
        if (key.size() > currency.size() && key.endsWith(currency)) {
            // The key has lost its blanks, so the title itself must show whether the currency is a
            // word of its own.
            const QString lowered = t.toLower();
            // only a separate word: "kwota brutto pln", never the end of a longer word
            if (lowered.endsWith(u' ' + currency) || lowered.endsWith(u" zł"_s))
                key.chop(currency.size());
        }
    }
    return key;
}

QString plainText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Lower case comes first because plainLetter lists only small letters. Each character yields
    // exactly one, so the length stays the same.
    for (const QChar c : text)
        out.append(c.unicode() < 128 ? c.toLower() : plainLetter(c.toLower()));
    return out;
}

QString registrationKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        // Only blanks and these dashes go; a dot or a slash stays and makes the key a different
        // one.
        if (isBlank(c) || c == u'-' || c == u'\u2013' || c == u'\u2010')
            continue;
        key.append(c.toUpper());
    }
    return key;
}

QString cardKey(const QString &text)
{
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        // Blanks and dashes between digit groups fall out here, so sameCard can compare position
        // by position.
        if (c.isLetterOrNumber() || c == u'*')
            key.append(c.toUpper());
    }
    return key;
}

bool sameCard(const QString &statementCard, const QString &storedCard)
{
    const QString a = cardKey(statementCard), b = cardKey(storedCard);
    // Two blank numbers would otherwise be equal and tie unrelated rows together.
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    if (a.size() != b.size())
        return false;
    bool masked = false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QChar x = a.at(i);
        // The arguments are not interchangeable: only the statement's card may be masked.
        // "7012**34" fits "70125634". An X masks a digit only; against a stored letter it must be
        // that letter, an X.
        if (x == u'*' || (x == u'X' && b.at(i).isDigit())) {
            masked = true;
            continue;
        }
        if (x != b.at(i))
            return false;
    }
    return masked;
}

QString polishNumber(double value, int decimals)
{
    // The locale is fixed, so the text does not change with the settings of the machine.
    static const QLocale polish(QLocale::Polish, QLocale::Poland);
    return polish.toString(value, 'f', decimals);
}

} // namespace fuelimport
