// libFuzzer target for filter expressions. Two kinds of input, chosen by the first byte:
//  - a filter text: it parses or raises data::Error; when it parses, evaluating the whole
//    table at once and row by row must agree on every row;
//  - "pattern\nvalue": LIKE of the value against the pattern (bare, under LOWER and under
//    UPPER) must agree with a plain dynamic-programming matcher over code points.
// Any other exception, a crash, a sanitizer report or a disagreement is a finding.
#include "data/error.h"
#include "data/filter.h"
#include "data/rowstore.h"

#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using data::detail::Cell;
using data::detail::RowStore;

namespace {

const QStringList Fields{u"nazwa"_s, u"patch"_s, u"id"_s};

const RowStore &sampleRows()
{
    static const RowStore store = [] {
        RowStore s(3);
        const char *texts[] = {
            "ABC/x", "xabcx", "",   "ŚLĄSK\\Łódź\\", "Straße", "VAT\\Faktury\\", "x\xff\xfe", "İ",
            "%_'",   "12",    "-7", "ΣΟΦΊΑ"};
        std::int64_t rowid = 1;
        for (const char *a : texts)
            for (int kind = 0; kind < 4; ++kind) {
                s.beginRow(rowid++);
                s.appendCell(0, Cell::text(a));
                s.appendCell(1, kind == 0   ? Cell::null()
                                : kind == 1 ? Cell::text(a)
                                            : Cell::text(texts[(rowid * 5) % 12]));
                s.appendCell(2, kind == 2   ? Cell::fromReal(0.5 * double(rowid))
                                : kind == 3 ? Cell::text(a)
                                            : Cell::fromInteger(rowid - 20));
            }
        return s;
    }();
    return store;
}

[[noreturn]] void finding(const char *what, const QString &text)
{
    std::fprintf(stderr, "finding: %s: %s\n", what, text.toUtf8().constData());
    std::abort();
}

// The reference LIKE: % any run, _ one code point, anything else itself.
bool referenceLike(const QList<uint> &p, const QList<uint> &t)
{
    std::vector<char> row(std::size_t(t.size()) + 1, 0), next(row.size());
    row[0] = 1;
    for (qsizetype j = 1; j <= t.size(); ++j)
        row[std::size_t(j)] = 0;
    for (qsizetype i = 1; i <= p.size(); ++i) {
        const uint c = p[i - 1];
        next[0] = c == u'%' && row[0];
        for (qsizetype j = 1; j <= t.size(); ++j) {
            if (c == u'%')
                next[std::size_t(j)] = row[std::size_t(j)] || next[std::size_t(j - 1)];
            else
                next[std::size_t(j)] = row[std::size_t(j - 1)] && (c == u'_' || c == t[j - 1]);
        }
        row.swap(next);
    }
    return row[std::size_t(t.size())];
}

bool isValidUtf8(const QByteArray &b)
{
    return QString::fromUtf8(b).toUtf8() == b;
}

void checkExpression(const QString &text)
{
    try {
        const auto expr = data::FilterExpression::parse(text, Fields);
        const RowStore &rows = sampleRows();
        std::vector<std::uint8_t> all;
        expr.evaluate(rows, all);
        for (std::uint32_t r = 0; r < rows.rowCount(); ++r)
            if (bool(all[r]) != expr.matches(data::detail::StoreRowAccess(rows, r)))
                finding("whole table and row by row disagree", text);
    } catch (const data::Error &) {
    }
}

void checkLike(const QByteArray &pattern, const QByteArray &value)
{
    if (!isValidUtf8(pattern) || !isValidUtf8(value) || value.isEmpty())
        return;
    const QString p = QString::fromUtf8(pattern);
    const QString v = QString::fromUtf8(value);
    RowStore store(1);
    store.beginRow(1);
    store.appendCell(0, Cell::text({value.constData(), std::size_t(value.size())}));
    const QString functions[] = {u"%1"_s, u"LOWER(%1)"_s, u"upper(%1)"_s};
    const QString mapped[] = {v, v.toLower(), v.toUpper()};
    for (int f = 0; f < 3; ++f) {
        const QString text = functions[f].arg(u"t"_s) + u" like "_s + data::quoteLiteral(p);
        const auto expr = data::FilterExpression::parse(text, {u"t"_s});
        const bool expected = referenceLike(p.toUcs4(), mapped[f].toUcs4());
        std::vector<std::uint8_t> all;
        expr.evaluate(store, all);
        if (bool(all[0]) != expected || expr.matches(data::detail::StoreRowAccess(store, 0)) != expected ||
            expr.matches(QVector<QVariant>{v}) != expected)
            finding("LIKE disagrees with the reference", text + u" / "_s + v);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray input(reinterpret_cast<const char *>(bytes + 1), qsizetype(size - 1));
    if (bytes[0] & 1) {
        const qsizetype cut = input.indexOf('\n');
        if (cut >= 0)
            checkLike(input.left(cut), input.mid(cut + 1));
    } else {
        checkExpression(QString::fromUtf8(input));
    }
    return 0;
}
