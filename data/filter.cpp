/*
 * Turns a filter text into a tree of conditions and tests rows against it, one at a time or a
 * whole store in one pass. The parser resolves column names to indexes while it reads, so
 * evaluation works on numbers and needs no names. Conditions yield True, False or Unknown, the
 * last coming from empty values, and a row passes only when the root gives True. Whole-store
 * evaluation fills one result byte per row for each node and has faster paths for LIKE on a column
 * or on its cased copy. Operands and patterns reuse internal buffers even in const calls, so one
 * expression must not be evaluated by two threads at once.
 */
#include "data/filter.h"

#include "data/casemap.h"
#include "data/error.h"
#include "data/rowstore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#if !defined(__GLIBC__)
#include <functional>
#endif

using namespace Qt::StringLiterals;

namespace data {

using namespace detail;

namespace {

// The values are stored as bytes in the result arrays of evalAll and cast back, so they must fit
// std::uint8_t.
enum Tri : std::uint8_t { False = 0, True = 1, Unknown = 2 };

Tri notTri(Tri t)
{
    // Unknown stays Unknown when negated, so NOT (x = 1) does not let rows with an empty x
    // through.
    return t == Unknown ? Unknown : (t == True ? False : True);
}
Tri andTri(Tri a, Tri b)
{
    // One False settles the result even beside Unknown; only then may eval skip the right side.
    if (a == False || b == False)
        return False;
    return (a == Unknown || b == Unknown) ? Unknown : True;
}
Tri orTri(Tri a, Tri b)
{
    // One True settles the result, so an empty value on one side cannot undo a match on the other.
    if (a == True || b == True)
        return True;
    return (a == Unknown || b == Unknown) ? Unknown : False;
}

// ---------------------------------------------------------------- LIKE patterns

// Length in bytes of the character starting at p (at most end - p). Malformed UTF-8
// counts one byte per character, so every byte sequence splits into characters.
std::size_t charLength(const unsigned char *p, const unsigned char *end)
{
    const unsigned char c = *p;
    // The test for four bytes stands before c >= 0xE0, which would otherwise take F0 to F4 as
    // three. Bytes C4 85 give 2; a lone continuation byte gives 1.
    std::size_t n = c < 0x80                 ? 1
                    : c >= 0xF0 && c <= 0xF4 ? 4
                    : c >= 0xE0              ? 3
                    : c >= 0xC2 && c <= 0xDF ? 2
                                             : 1;
    // A character cut off by the end counts as one byte. The result is at least 1 and never passes
    // end, so loops that step by it finish exactly there.
    if (n > std::size_t(end - p))
        return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((p[i] & 0xC0) != 0x80)
            return 1;
    return n;
}

// Byte offsets of the characters of s, and s.size() at the end.
void charStarts(std::string_view s, std::vector<std::uint32_t> &starts)
{
    // The bytes 61 C4 85 62 give 0, 1, 3, 4: character i spans starts[i] to starts[i + 1], and
    // there is one entry more than characters. An empty text gives just 0.
    starts.clear();
    const auto *b = reinterpret_cast<const unsigned char *>(s.data());
    const auto *e = b + s.size();
    for (const auto *p = b; p < e; p += charLength(p, e))
        starts.push_back(std::uint32_t(p - b));
    starts.push_back(std::uint32_t(s.size()));
}

bool findBytes(std::string_view hay, std::string_view needle, std::size_t &at)
{
    // An empty needle is found at 0; at is left unset on a miss.
    const std::size_t p = hay.find(needle);
    if (p == std::string_view::npos)
        return false;
    at = p;
    return true;
}

// Splits the pattern at each % into literal segments. The first must start the text, the last must
// end it, and the middle ones must follow in order between them. Taking the leftmost hit for each
// middle segment is enough, since it leaves the most room for the rest.
class LikePattern
{
public:
    enum class Shape { Exact, Prefix, Suffix, Contains, General };

    explicit LikePattern(std::string pattern)
    {
        m_hasUnderscore = pattern.find('_') != std::string::npos;
        std::size_t from = 0;
        for (;;) {
            const std::size_t pct = pattern.find('%', from);
            // There is always at least one segment. "abc" gives one, "a%b" gives two, and "%x%"
            // gives an empty one, "x" and an empty one.
            m_segments.push_back(
                pattern.substr(from, pct == std::string::npos ? std::string::npos : pct - from));
            if (pct == std::string::npos)
                break;
            from = pct + 1;
        }
        // runs of % are one %: drop the empty middle segments
        if (m_segments.size() > 2) {
            // The first and last segments stay even when empty, because they say whether the
            // text's ends are bound. "a%%b" becomes "a", "b", and "%%" becomes two empty segments.
            std::vector<std::string> kept{m_segments.front()};
            for (std::size_t i = 1; i + 1 < m_segments.size(); ++i)
                if (!m_segments[i].empty())
                    kept.push_back(m_segments[i]);
            kept.push_back(m_segments.back());
            m_segments = std::move(kept);
        }
        // The shape does not affect match; likeOverCache asks it whether a plain substring search
        // will do. A pattern with an underscore stays General and so never takes that path.
        if (!m_hasUnderscore) {
            const std::size_t n = m_segments.size();
            if (n == 1)
                m_shape = Shape::Exact;
            else if (n == 2 && m_segments[1].empty())
                m_shape = Shape::Prefix;
            else if (n == 2 && m_segments[0].empty())
                m_shape = Shape::Suffix;
            else if (n == 3 && m_segments[0].empty() && m_segments[2].empty())
                m_shape = Shape::Contains;
            else if (n == 2) // "%" alone, or "a%b"
                m_shape = Shape::General;
        }
        // Must come after the empty segments are dropped: the atoms are views into the strings of
        // m_segments, which may not move or change from here on.
        if (m_hasUnderscore) {
            for (const auto &seg : m_segments) {
                std::vector<std::string_view> atoms;
                const auto *b = reinterpret_cast<const unsigned char *>(seg.data());
                const auto *e = b + seg.size();
                for (const auto *p = b; p < e;) {
                    const std::size_t n = charLength(p, e);
                    atoms.emplace_back(reinterpret_cast<const char *>(p), n);
                    p += n;
                }
                m_atoms.push_back(std::move(atoms));
            }
        }
    }
    // A copy's atoms would still point into the segments of the pattern it was copied from.
    LikePattern(const LikePattern &) = delete;
    LikePattern &operator=(const LikePattern &) = delete;

    Shape shape() const { return m_shape; }
    // The literal of a Contains pattern.
    const std::string &containsLiteral() const { return m_segments[1]; }

    bool match(std::string_view text) const
    {
        // Bytes suffice without an underscore, as literals are compared whole. An underscore
        // stands for one character, which may be several bytes.
        return m_hasUnderscore ? matchChars(text) : matchBytes(text);
    }

private:
    bool matchBytes(std::string_view text) const
    {
        if (m_segments.size() == 1)
            return text == m_segments[0];
        const std::string &first = m_segments.front();
        const std::string &last = m_segments.back();
        // Keeps the first and last segment from sharing bytes: "ab%ba" needs four, so "aba" does
        // not match. It also keeps both substr calls in range and pos at or below end.
        if (text.size() < first.size() + last.size())
            return false;
        if (text.substr(0, first.size()) != first || text.substr(text.size() - last.size()) != last)
            return false;
        std::size_t pos = first.size();
        const std::size_t end = text.size() - last.size();
        for (std::size_t i = 1; i + 1 < m_segments.size(); ++i) {
            std::size_t at;
            // The search stops where the last segment begins. For "a%b%c" on "axbyc", pos is 1 and
            // end is 4; "b" is found at 1 within "xby", and pos becomes 3.
            if (!findBytes(text.substr(pos, end - pos), m_segments[i], at))
                return false;
            pos += at + m_segments[i].size();
        }
        return true;
    }

    // With "_" the pattern is matched character by character.
    bool matchChars(std::string_view text) const
    {
        // The vector is reused from row to row, which saves an allocation for each text tested.
        std::vector<std::uint32_t> &starts = m_starts;
        charStarts(text, starts);
        const std::size_t n = starts.size() - 1;
        auto charAt = [&](std::size_t i) { return text.substr(starts[i], starts[i + 1] - starts[i]); };
        // Callers must make sure that p plus the number of atoms does not pass n, since charAt
        // does not check. An atom "_" accepts whatever character stands there.
        auto matchAt = [&](std::size_t p, const std::vector<std::string_view> &atoms) {
            for (std::size_t k = 0; k < atoms.size(); ++k)
                if (atoms[k] != "_" && charAt(p + k) != atoms[k])
                    return false;
            return true;
        };
        // Without % the character counts must be equal: "_a" matches "ba" but neither "a" nor
        // "bba".
        if (m_atoms.size() == 1)
            return n == m_atoms[0].size() && matchAt(0, m_atoms[0]);
        const auto &first = m_atoms.front();
        const auto &last = m_atoms.back();
        if (n < first.size() + last.size())
            return false;
        const std::size_t end = n - last.size();
        if (!matchAt(0, first) || !matchAt(end, last))
            return false;
        std::size_t pos = first.size();
        for (std::size_t i = 1; i + 1 < m_atoms.size(); ++i) {
            const auto &seg = m_atoms[i];
            bool found = false;
            // Tries each start in turn. For "%a_%c" on "xabc", end is 3; the segment fails at 0
            // and fits at 1, so pos becomes 3.
            for (std::size_t p = pos; p + seg.size() <= end; ++p) {
                if (matchAt(p, seg)) {
                    pos = p + seg.size();
                    found = true;
                    break;
                }
            }
            if (!found)
                return false;
        }
        return true;
    }

    std::vector<std::string> m_segments;
    // Filled only when the pattern has an underscore; otherwise matchBytes works from m_segments
    // alone.
    std::vector<std::vector<std::string_view>> m_atoms; // per segment, one entry a character
    bool m_hasUnderscore = false;
    Shape m_shape = Shape::General;
    mutable std::vector<std::uint32_t> m_starts;
};

// Searches a buffer of many cells for a literal.
class Searcher
{
public:
    explicit Searcher(std::string_view needle)
        : m_needle(needle)
#if !defined(__GLIBC__)
          ,
          m_bmh(m_needle.begin(), m_needle.end())
#endif
    {
    }
    // Returns nullptr when nothing is found. The range is given by its ends, so zero bytes inside
    // the buffer do not stop the search.
    const char *find(const char *from, const char *to) const
    {
#if defined(__GLIBC__)
        return static_cast<const char *>(
            memmem(from, std::size_t(to - from), m_needle.data(), m_needle.size()));
#else
        const auto r = std::search(from, to, m_bmh);
        return r == to ? nullptr : r;
#endif
    }

private:
    std::string m_needle;
#if !defined(__GLIBC__)
    // Holds iterators into m_needle, so it must be declared after it, and a copied Searcher would
    // refer to the string of the first.
    std::boyer_moore_horspool_searcher<std::string::const_iterator> m_bmh;
#endif
};

// ---------------------------------------------------------------- values and operands

struct Value
{
    enum Kind { Null, Integer, Real, Text } kind = Null;
    std::int64_t integer = 0;
    double real = 0;
    // Borrowed from the row's cell, the operand's literal or its scratch buffer; it must be used
    // before that source changes.
    std::string_view text;
};

// The result is a view into buf, without a closing zero, and lives only as long as buf. The
// shortest form is written, so the real 2.0 reads "2". The callers' 64 bytes hold the longest
// 64-bit integer or shortest-form double.
std::string_view numberText(const Value &v, char *buf, std::size_t size)
{
    const auto r = v.kind == Value::Integer ? std::to_chars(buf, buf + size, v.integer)
                                            : std::to_chars(buf, buf + size, v.real);
    return {buf, std::size_t(r.ptr - buf)};
}

// A text that reads completely as a number gives that number.
bool textAsNumber(std::string_view s, Value &out)
{
    if (s.empty())
        return false;
    const char c = s.front();
    // Keeps words that from_chars would take as numbers, such as "inf" and "nan", from being read
    // as such; "-inf" is refused by isfinite below.
    if (!(c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')))
        return false;
    // std::from_chars does not accept a leading plus, so it is stepped over.
    const char *b = s.data() + (c == '+' ? 1 : 0);
    const char *e = s.data() + s.size();
    std::int64_t i;
    auto ri = std::from_chars(b, e, i);
    // The whole text must be used up: "12" is an integer, while "12a" and "12 " are no numbers.
    // "1e3" or an integer too big for 64 bits fails here and is tried as a real.
    if (ri.ec == std::errc() && ri.ptr == e) {
        out = Value{Value::Integer, i, 0, {}};
        return true;
    }
    double d;
    auto rd = std::from_chars(b, e, d);
    if (rd.ec == std::errc() && rd.ptr == e && std::isfinite(d)) {
        out = Value{Value::Real, 0, d, {}};
        return true;
    }
    return false;
}

int compareNumbers(const Value &a, const Value &b)
{
    // Integers are compared as such because a double cannot tell all large ones apart:
    // 9007199254740993 and 9007199254740992 would come out equal.
    if (a.kind == Value::Integer && b.kind == Value::Integer)
        return a.integer < b.integer ? -1 : a.integer > b.integer ? 1 : 0;
    const double x = a.kind == Value::Integer ? double(a.integer) : a.real;
    const double y = b.kind == Value::Integer ? double(b.integer) : b.real;
    return x < y ? -1 : x > y ? 1 : 0;
}

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };

Tri compareValues(const Value &a, const Value &b, CompareOp op)
{
    // Holds for every operator, so <> does not select empty values either.
    if (a.kind == Value::Null || b.kind == Value::Null)
        return Unknown;
    int c;
    const bool aNum = a.kind != Value::Text;
    const bool bNum = b.kind != Value::Text;
    if (aNum && bNum) {
        c = compareNumbers(a, b);
    } else if (aNum || bNum) {
        const Value &num = aNum ? a : b;
        const Value &txt = aNum ? b : a;
        Value parsed;
        // A number meets a text by value if the text is a number, else as text. 10 against "9" is
        // greater; 10 against "9a" compares "10" with "9a" and is less. Both branches keep a on
        // the left so the sign of c stays right.
        if (textAsNumber(txt.text, parsed)) {
            c = aNum ? compareNumbers(a, parsed) : compareNumbers(parsed, b);
        } else {
            char buf[64];
            const std::string_view n = numberText(num, buf, sizeof buf);
            c = aNum ? n.compare(txt.text) : txt.text.compare(n);
        }
    } else {
        c = a.text.compare(b.text); // byte order of UTF-8 is code point order
    }
    bool r = false;
    switch (op) {
    case CompareOp::Equal:
        r = c == 0;
        break;
    case CompareOp::NotEqual:
        r = c != 0;
        break;
    case CompareOp::Less:
        r = c < 0;
        break;
    case CompareOp::Greater:
        r = c > 0;
        break;
    case CompareOp::LessEqual:
        r = c <= 0;
        break;
    case CompareOp::GreaterEqual:
        r = c >= 0;
        break;
    }
    return r ? True : False;
}

// One side of a comparison, or the left side of LIKE. The kind tells which members count: the
// literal ones, column, or mapping with inner.
struct Operand
{
    enum Kind { Literal, Column, Case } kind = Literal;
    Value::Kind literalKind = Value::Text;
    std::int64_t literalInteger = 0;
    std::string literalText;
    int column = -1;
    CaseMapping mapping = CaseMapping::Lower;
    std::unique_ptr<Operand> inner;
    // Keeps the cased text alive after eval returns a view of it, until this operand is evaluated
    // again. Each operand has its own, so in LOWER(a) = LOWER(b) one side does not overwrite the
    // other.
    mutable std::string scratch;

    Value eval(const RowAccess &row) const
    {
        switch (kind) {
        case Literal:
            if (literalKind == Value::Integer)
                return Value{Value::Integer, literalInteger, 0, {}};
            return Value{Value::Text, 0, 0, literalText};
        case Column: {
            const Cell c = row.cell(column);
            // A cell that reports itself empty becomes Null, the source of every Unknown result.
            if (c.isEmpty())
                return {};
            switch (c.type) {
            case CellType::Integer:
                return Value{Value::Integer, c.integer, 0, {}};
            case CellType::Real:
                return Value{Value::Real, 0, c.real, {}};
            default:
                return Value{Value::Text, 0, 0, c.bytes};
            }
        }
        case Case: {
            const Value v = inner->eval(row);
            if (v.kind == Value::Null)
                return {};
            // May be local although text can point into it: the mapping writes to scratch before
            // the function returns. A number under LOWER or UPPER thus becomes text.
            char buf[64];
            const std::string_view text = v.kind == Value::Text ? v.text : numberText(v, buf, sizeof buf);
            scratch.clear();
            appendCaseMapped(text, mapping, scratch);
            return Value{Value::Text, 0, 0, scratch};
        }
        }
        return {};
    }
};

} // namespace

// ---------------------------------------------------------------- tree

struct FilterExpression::Node
{
    // And and Or use left and right, Not uses left alone, Compare uses a, b and op, and Like uses
    // a, pattern and notLike.
    enum Kind { And, Or, Not, Compare, Like } kind = Compare;
    std::unique_ptr<Node> left, right;
    std::unique_ptr<Operand> a, b;
    CompareOp op = CompareOp::Equal;
    std::unique_ptr<LikePattern> pattern;
    bool notLike = false;

    Tri eval(const RowAccess &row) const
    {
        switch (kind) {
        case And: {
            const Tri l = left->eval(row);
            // A False on the left decides the result, so the right side is not evaluated for that
            // row.
            return l == False ? False : andTri(l, right->eval(row));
        }
        case Or: {
            const Tri l = left->eval(row);
            return l == True ? True : orTri(l, right->eval(row));
        }
        case Not:
            return notTri(left->eval(row));
        case Compare:
            return compareValues(a->eval(row), b->eval(row), op);
        case Like: {
            const Value v = a->eval(row);
            // Tested before notLike is applied, so NOT LIKE does not select empty values.
            if (v.kind == Value::Null)
                return Unknown;
            char buf[64];
            const std::string_view text = v.kind == Value::Text ? v.text : numberText(v, buf, sizeof buf);
            return pattern->match(text) != notLike ? True : False;
        }
        }
        return Unknown;
    }

    // Writes one Tri per row; out must have room for store.rowCount() bytes.
    void evalAll(const RowStore &store, std::uint8_t *out) const
    {
        const std::uint32_t rows = store.rowCount();
        switch (kind) {
        case And:
        case Or: {
            left->evalAll(store, out);
            // Both sides are evaluated for all rows, unlike in eval, and each And or Or holds one
            // extra byte per row while it runs.
            std::vector<std::uint8_t> other(rows);
            right->evalAll(store, other.data());
            for (std::uint32_t r = 0; r < rows; ++r)
                out[r] = kind == And ? andTri(Tri(out[r]), Tri(other[r])) : orTri(Tri(out[r]), Tri(other[r]));
            return;
        }
        case Not:
            left->evalAll(store, out);
            for (std::uint32_t r = 0; r < rows; ++r)
                out[r] = notTri(Tri(out[r]));
            return;
        case Like:
            // LOWER(x) or UPPER(x) directly on a column reads the store's cased copy instead of
            // mapping every cell again. A nested mapping or a literal falls through to the loop at
            // the end.
            if (a->kind == Operand::Case && a->inner->kind == Operand::Column) {
                likeOverCache(store.caseCache(a->inner->column, a->mapping), rows, out);
                return;
            }
            if (a->kind == Operand::Column) {
                std::string scratch;
                for (std::uint32_t r = 0; r < rows; ++r) {
                    const Cell c = store.cell(r, a->column);
                    out[r] = c.isEmpty()                                       ? Unknown
                             : pattern->match(cellText(c, scratch)) != notLike ? True
                                                                               : False;
                }
                return;
            }
            break;
        case Compare:
            break;
        }
        // Reached by comparisons and by LIKE on the remaining kinds of operand, which have no
        // column-wise form.
        for (std::uint32_t r = 0; r < rows; ++r)
            out[r] = eval(StoreRowAccess(store, r));
    }

    // LIKE over the cased copy of a column. A substring search runs once over the whole
    // buffer; a hit marks its row and the search goes on from the next row.
    void likeOverCache(const RowStore::CaseCache &cache, std::uint32_t rows, std::uint8_t *out) const
    {
        const std::uint32_t *starts = cache.starts.data();
        const bool contains = pattern->shape() == LikePattern::Shape::Contains;
        // The conditional yields a temporary string, and binding it to the reference keeps it
        // alive to the end of the function.
        const std::string &needle = contains ? pattern->containsLiteral() : std::string();
        // An empty needle would hit everywhere, and one with a zero byte could run over the end of
        // a row into the next; both go to the loop below.
        if (contains && !needle.empty() && needle.find('\0') == std::string::npos) {
            const Tri hit = notLike ? False : True;
            const Tri miss = notLike ? True : False;
            // Each row takes one byte more than its text, so a span of 1 means an empty cell. The
            // needle is not empty, so such a row cannot be hit later and stays Unknown.
            for (std::uint32_t r = 0; r < rows; ++r)
                out[r] = starts[r + 1] - starts[r] == 1 ? Unknown : miss;
            const Searcher searcher(needle);
            const char *base = cache.bytes.data();
            const char *end = base + starts[rows];
            const char *from = base;
            std::uint32_t r = 0;
            while (from < end) {
                const char *found = searcher.find(from, end);
                if (!found)
                    break;
                const auto offset = std::uint32_t(found - base);
                // Hits come in rising order, so r only moves forward. With starts 0, 4, 5, 9, a
                // hit at offset 6 passes 4 and 5 and stops at row 2; the search resumes at 9.
                while (starts[r + 1] <= offset)
                    ++r;
                out[r] = hit;
                from = base + starts[r + 1];
            }
            return;
        }
        for (std::uint32_t r = 0; r < rows; ++r) {
            const std::string_view text = cache.text(r);
            out[r] = text.empty() ? Unknown : pattern->match(text) != notLike ? True : False;
        }
    }
};

// ---------------------------------------------------------------- parser

namespace {

// Bounds the parser's recursion through brackets, NOT, LOWER and UPPER together; the 65th open
// level is refused.
constexpr int MaxDepth = 64;

struct Token
{
    enum Type { End, Identifier, QuotedIdentifier, String, Integer, LParen, RParen, Op, Minus } type = End;
    QString text;       // identifier or string value, operator spelling
    // Unsigned, since a minus sign is a token of its own; parseOperand joins the two and checks
    // the range.
    quint64 number = 0; // magnitude of an integer
    int pos = 0;        // 0-based character position
};

// A recursive descent parser with one token of lookahead, held in m_tok. OR binds weakest, then
// AND, then NOT, each level calling the next tighter one. Every parse method starts with m_tok on
// its first token and leaves it on the first one after its part. The first error throws and ends
// the parse, including one met in the constructor, which reads the first token.
class Parser
{
public:
    Parser(const QString &text, const QStringList &fields) : m_text(text), m_fields(fields) { advance(); }

    std::unique_ptr<FilterExpression::Node> parseAll()
    {
        auto root = parseOr();
        // A complete condition may be followed by more text: "a = 1 b" stops here, reported at
        // position 7.
        if (m_tok.type != Token::End)
            fail(m_tok.pos, u"%1 is not expected here"_s.arg(describe(m_tok)));
        return root;
    }

private:
    using NodePtr = std::unique_ptr<FilterExpression::Node>;

    [[noreturn]] void fail(int pos, const QString &what) const
    {
        // The message goes in last, so a "%1" quoted from the user's text is not taken for a place
        // marker.
        throw Error(u"Invalid filter expression at position %1: %2"_s.arg(pos + 1).arg(what));
    }

    static QString describe(const Token &t)
    {
        switch (t.type) {
        case Token::End:
            return u"the end of the expression"_s;
        case Token::String:
            return u"the text '%1'"_s.arg(t.text);
        case Token::Integer:
            return u"the number %1"_s.arg(t.number);
        default:
            return u"'%1'"_s.arg(t.text);
        }
    }

    bool isKeyword(const char16_t *word) const
    {
        // A name in double quotes is a different token type, so a column called "and" can still be
        // used when quoted.
        return m_tok.type == Token::Identifier &&
               m_tok.text.compare(QStringView(word), Qt::CaseInsensitive) == 0;
    }

    void enter(int pos)
    {
        // Every enter needs its leave on the way out. After a throw the count no longer matters,
        // as the parser is discarded.
        if (++m_depth > MaxDepth)
            fail(pos, u"the expression is nested too deeply"_s);
    }
    void leave() { --m_depth; }

    void advance()
    {
        const int n = int(m_text.size());
        while (m_pos < n && m_text.at(m_pos).isSpace())
            ++m_pos;
        m_tok = Token{};
        // Set before the end test, so an error about a missing part points just past the text.
        m_tok.pos = m_pos;
        if (m_pos >= n)
            return;
        const QChar c = m_text.at(m_pos);
        if (c == u'\'' || c == u'"') {
            // a text, or a column name in double quotes; the quote character doubled
            // inside stands for itself
            QString value;
            int i = m_pos + 1;
            for (;;) {
                if (i >= n)
                    fail(m_pos, c == u'\'' ? u"the text is not closed with a quote"_s
                                           : u"the column name is not closed with a double quote"_s);
                // Four single quotes in a row give a text of one quote: the second and third form
                // a pair and the fourth closes. Two alone give an empty text.
                if (m_text.at(i) == c) {
                    if (i + 1 < n && m_text.at(i + 1) == c) {
                        value += c;
                        i += 2;
                        continue;
                    }
                    break;
                }
                value += m_text.at(i++);
            }
            m_tok.type = c == u'\'' ? Token::String : Token::QuotedIdentifier;
            m_tok.text = value;
            m_pos = i + 1;
            return;
        }
        // isDigit also accepts digits of other scripts, which the loop below could not read; the
        // code test turns those away to the final error.
        if (c.isDigit() && c.unicode() < 128) {
            quint64 v = 0;
            int i = m_pos;
            while (i < n && m_text.at(i).unicode() >= u'0' && m_text.at(i).unicode() <= u'9') {
                const quint64 d = m_text.at(i).unicode() - u'0';
                // Tested before multiplying, so v cannot wrap: 18446744073709551615 is accepted
                // and 18446744073709551616 is not.
                if (v > (std::numeric_limits<quint64>::max() - d) / 10)
                    fail(m_pos, u"the number is too large"_s);
                v = v * 10 + d;
                ++i;
            }
            // "12a" or "1.5" fails at the offending character instead of splitting into two tokens
            // with a confusing later error.
            if (i < n && (m_text.at(i).isLetter() || m_text.at(i) == u'_' || m_text.at(i) == u'.'))
                fail(i, u"'%1' is not expected in a number (only whole numbers are allowed)"_s.arg(
                            m_text.at(i)));
            m_tok.type = Token::Integer;
            m_tok.number = v;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            m_pos = i;
            return;
        }
        if (c.isLetter() || c == u'_') {
            int i = m_pos;
            // Letters of any script are accepted, so a column name needs double quotes only if it
            // holds other characters, such as a blank or a dot, or begins with a digit.
            while (i < n && (m_text.at(i).isLetterOrNumber() || m_text.at(i) == u'_'))
                ++i;
            m_tok.type = Token::Identifier;
            m_tok.text = m_text.mid(m_pos, i - m_pos);
            m_pos = i;
            return;
        }
        auto single = [&](Token::Type type, int len) {
            m_tok.type = type;
            m_tok.text = m_text.mid(m_pos, len);
            m_pos += len;
        };
        // At the end of the text this is a null character, which equals none of the second
        // characters tested.
        const QChar next = m_pos + 1 < n ? m_text.at(m_pos + 1) : QChar();
        switch (c.unicode()) {
        case u'(':
            return single(Token::LParen, 1);
        case u')':
            return single(Token::RParen, 1);
        case u'-':
            return single(Token::Minus, 1);
        case u'=':
            return single(Token::Op, 1);
        case u'<':
            // The longer operator is taken first, so "<=" does not become "<" followed by a stray
            // "=".
            return single(Token::Op, next == u'>' || next == u'=' ? 2 : 1);
        case u'>':
            return single(Token::Op, next == u'=' ? 2 : 1);
        case u'!':
            if (next == u'=')
                return single(Token::Op, 2);
            break;
        default:
            break;
        }
        fail(m_pos, u"the character '%1' is not allowed here"_s.arg(c));
    }

    NodePtr binary(FilterExpression::Node::Kind kind, NodePtr l, NodePtr r)
    {
        auto node = std::make_unique<FilterExpression::Node>();
        node->kind = kind;
        node->left = std::move(l);
        node->right = std::move(r);
        return node;
    }

    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        // Looping makes a chain lean left, and each side is a whole AND chain: a OR b AND c
        // becomes Or(a, And(b, c)).
        while (isKeyword(u"or")) {
            advance();
            left = binary(FilterExpression::Node::Or, std::move(left), parseAnd());
        }
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseFactor();
        while (isKeyword(u"and")) {
            advance();
            left = binary(FilterExpression::Node::And, std::move(left), parseFactor());
        }
        return left;
    }

    NodePtr parseFactor()
    {
        const int pos = m_tok.pos;
        if (isKeyword(u"not")) {
            advance();
            enter(pos);
            auto node = std::make_unique<FilterExpression::Node>();
            node->kind = FilterExpression::Node::Not;
            // NOT takes just the next factor: NOT a = 1 AND b = 2 becomes And(Not(a = 1), b = 2).
            node->left = parseFactor();
            leave();
            return node;
        }
        // A bracket here always opens a condition, not an operand, so "(a) = 1" is refused at the
        // closing bracket, where a comparison is expected.
        if (m_tok.type == Token::LParen) {
            advance();
            enter(pos);
            NodePtr inner = parseOr();
            leave();
            if (m_tok.type != Token::RParen)
                fail(m_tok.pos, u"')' is expected instead of %1"_s.arg(describe(m_tok)));
            advance();
            return inner;
        }
        auto node = std::make_unique<FilterExpression::Node>();
        node->a = parseOperand();
        // After an operand, NOT can only begin NOT LIKE; the NOT that negates a condition was
        // handled above.
        if (isKeyword(u"not") || isKeyword(u"like")) {
            if (isKeyword(u"not")) {
                node->notLike = true;
                advance();
                if (!isKeyword(u"like"))
                    fail(m_tok.pos, u"LIKE is expected after NOT instead of %1"_s.arg(describe(m_tok)));
            }
            advance();
            if (m_tok.type != Token::String)
                fail(m_tok.pos, u"a pattern in single quotes is expected after LIKE instead of %1"_s.arg(
                                    describe(m_tok)));
            const QByteArray pattern = m_tok.text.toUtf8();
            node->kind = FilterExpression::Node::Like;
            node->pattern =
                std::make_unique<LikePattern>(std::string(pattern.constData(), std::size_t(pattern.size())));
            advance();
            return node;
        }
        if (m_tok.type != Token::Op)
            fail(m_tok.pos, u"a comparison (=, <>, <, >, <=, >= or LIKE) is expected instead of %1"_s.arg(
                                describe(m_tok)));
        // Copied because advance replaces m_tok before the right operand is read.
        const QString op = m_tok.text;
        node->kind = FilterExpression::Node::Compare;
        node->op = op == u"="_s                     ? CompareOp::Equal
                   : op == u"<>"_s || op == u"!="_s ? CompareOp::NotEqual
                   : op == u"<"_s                   ? CompareOp::Less
                   : op == u">"_s                   ? CompareOp::Greater
                   : op == u"<="_s                  ? CompareOp::LessEqual
                                                    : CompareOp::GreaterEqual;
        advance();
        node->b = parseOperand();
        return node;
    }

    std::unique_ptr<Operand> parseOperand()
    {
        auto operand = std::make_unique<Operand>();
        // A copy, since advance overwrites m_tok while the name and position are still needed for
        // lookup and messages.
        const Token t = m_tok;
        switch (t.type) {
        case Token::String: {
            const QByteArray bytes = t.text.toUtf8();
            operand->kind = Operand::Literal;
            operand->literalKind = Value::Text;
            operand->literalText.assign(bytes.constData(), std::size_t(bytes.size()));
            advance();
            return operand;
        }
        case Token::Minus:
        case Token::Integer: {
            const bool negative = t.type == Token::Minus;
            if (negative) {
                advance();
                if (m_tok.type != Token::Integer)
                    fail(m_tok.pos, u"a number is expected after '-' instead of %1"_s.arg(describe(m_tok)));
            }
            const quint64 magnitude = m_tok.number;
            // The negative range reaches one further, so -9223372036854775808 is accepted while
            // the same number without its sign is too large.
            const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
            if (magnitude > limit)
                fail(m_tok.pos, u"the number is too large"_s);
            operand->kind = Operand::Literal;
            operand->literalKind = Value::Integer;
            // The subtraction is done unsigned, where wrapping is defined; negating 2^63 as a
            // signed number would overflow.
            operand->literalInteger = negative ? qint64(0 - magnitude) : qint64(magnitude);
            advance();
            return operand;
        }
        case Token::Identifier:
        case Token::QuotedIdentifier: {
            const bool quoted = t.type == Token::QuotedIdentifier;
            const bool lower = !quoted && t.text.compare(u"lower"_s, Qt::CaseInsensitive) == 0;
            const bool upper = !quoted && t.text.compare(u"upper"_s, Qt::CaseInsensitive) == 0;
            advance();
            // LOWER and UPPER are functions only before a bracket, so columns with these names
            // remain usable.
            if ((lower || upper) && m_tok.type == Token::LParen) {
                advance();
                enter(t.pos);
                operand->kind = Operand::Case;
                operand->mapping = lower ? CaseMapping::Lower : CaseMapping::Upper;
                operand->inner = parseOperand();
                leave();
                if (m_tok.type != Token::RParen)
                    fail(m_tok.pos, u"')' is expected instead of %1"_s.arg(describe(m_tok)));
                advance();
                return operand;
            }
            if (!quoted) {
                for (const char16_t *kw : {u"and", u"or", u"not", u"like"})
                    if (t.text.compare(QStringView(kw), Qt::CaseInsensitive) == 0)
                        fail(t.pos,
                             u"a column name, a text in quotes or a number is expected instead of '%1'"_s.arg(
                                 t.text));
            }
            // The index is fixed here, so rows tested later must have their columns in the order
            // of the names given to the parser.
            const int index = indexOfField(t.text);
            if (index < 0)
                throw Error(u"Field '%1' not found"_s.arg(t.text));
            operand->kind = Operand::Column;
            operand->column = index;
            return operand;
        }
        default:
            fail(t.pos,
                 u"a column name, a text in quotes or a number is expected instead of %1"_s.arg(describe(t)));
        }
    }

    int indexOfField(const QString &name) const
    {
        // If two fields differ only in letter case, the first one is taken.
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

    // This and m_fields refer to the caller's objects, which must outlive the parser.
    const QString &m_text;
    const QStringList &m_fields;
    int m_pos = 0;
    int m_depth = 0;
    Token m_tok;
};

// Lets a plain list of values be read like a stored row. It refers to the caller's list and must
// not outlive it.
class VariantRowAccess final : public RowAccess
{
public:
    explicit VariantRowAccess(const QVector<QVariant> &row) : m_row(row), m_storage(row.size()) {}
    Cell cell(int column) const override
    {
        // A row shorter than the field list gives null for the missing columns instead of failing.
        if (column < 0 || column >= m_row.size())
            return Cell::null();
        return cellFromVariant(m_row.at(column), m_storage[column]);
    }

private:
    const QVector<QVariant> &m_row;
    // One buffer per column, so converting a second column for the same comparison leaves the
    // bytes of the first alone.
    mutable QVector<QByteArray> m_storage;
};

} // namespace

// These are defaulted here, after Node, because destroying the tree needs its full definition.
FilterExpression::FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression &&) noexcept = default;
FilterExpression &FilterExpression::operator=(FilterExpression &&) noexcept = default;
FilterExpression::~FilterExpression() = default;

// Throws Error for an empty or blank text, a syntax error or an unknown field, so a returned
// expression always has a root.
FilterExpression FilterExpression::parse(const QString &text, const QStringList &fieldNames)
{
    FilterExpression e;
    if (text.trimmed().isEmpty())
        throw Error(u"Invalid filter expression: the expression is empty"_s);
    e.m_root = Parser(text, fieldNames).parseAll();
    return e;
}

bool FilterExpression::matches(const QVector<QVariant> &row) const
{
    return matches(VariantRowAccess(row));
}

bool FilterExpression::matches(const RowAccess &row) const
{
    // Needs an expression that came from parse: a default-constructed one has no root to evaluate.
    return m_root->eval(row) == True;
}

void FilterExpression::evaluate(const RowStore &store, std::vector<std::uint8_t> &out) const
{
    out.assign(store.rowCount(), 0);
    m_root->evalAll(store, out.data());
    // Unknown is 2 while the tree is evaluated; it is turned to 0 here, so callers see just 1 for
    // a match and 0 otherwise.
    for (auto &v : out)
        v = v == True ? 1 : 0;
}

// The reverse of how the parser reads a text: it's becomes 'it''s' and is read back unchanged. The
// characters % and _ are left as they are and remain wildcards if the result is used after LIKE.
QString quoteLiteral(const QString &value)
{
    QString quoted = value;
    quoted.replace(u'\'', u"''"_s);
    return u'\'' + quoted + u'\'';
}

} // namespace data
