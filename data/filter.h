#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

namespace data {

namespace detail {
class RowAccess;
class RowStore;
} // namespace detail

// A filter expression, parsed once into a small tree and evaluated over rows held in memory.
//
// Grammar (keywords in any letter case):
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | '(' expression ')' | operand comparison
//   comparison := ( '=' | '<>' | '!=' | '<' | '>' | '<=' | '>=' ) operand
//               | [ NOT ] LIKE 'pattern'
//   operand    := column | 'text' | [ '-' ] integer | LOWER '(' operand ')' | UPPER '(' operand ')'
// A column is a name of the given field list (letter case ignored) or a name in double
// quotes. Texts are in single quotes, a quote inside doubled. LOWER and UPPER apply full
// Unicode case mapping (Ś -> ś). In a LIKE pattern % matches any run of characters (also
// none), _ exactly one character, every other character itself, upper and lower case
// distinct. Numbers compare as numbers (a text that reads as a number too), texts by code
// point.
//
// A row whose compared column is empty (NULL or '') does not match: the comparison is
// unknown, NOT keeps it unknown, and only a true expression lets a row through.
//
// parse() raises data::Error with a clear message on a malformed text or an unknown
// column. Not for use from several threads at once.
class FilterExpression
{
public:
    static FilterExpression parse(const QString &text, const QStringList &fieldNames);
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;
    ~FilterExpression();

    // row: the values in the order of fieldNames given to parse() (missing ones are NULL).
    bool matches(const QVector<QVariant> &row) const;
    bool matches(const detail::RowAccess &row) const;
    // Evaluates every row of the store at once (the fast path for large tables):
    // out[row] is 1 when the row matches, else 0.
    void evaluate(const detail::RowStore &store, std::vector<std::uint8_t> &out) const;

    struct Node;

private:
    FilterExpression();
    std::unique_ptr<Node> m_root;
};

// The one way to put a value into a filter text: a string literal in single quotes with
// every single quote doubled.
QString quoteLiteral(const QString &value);

} // namespace data
