#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace data {

// A filter expression, parsed once into a small tree and evaluated over rows held in memory.
// Grammar: column names, string literals in single quotes with doubled quotes, integers,
// LOWER(x) and UPPER(x) (full Unicode case mapping), x LIKE 'pattern' (% any run, _ one
// character, everything else itself, case distinct), = <> < > <= >=, AND, OR, NOT,
// parentheses; keywords in any letter case. A row whose compared column is empty (NULL or
// '') does not match. parse() raises data::Error with a clear message on a malformed text.
class FilterExpression
{
public:
    static FilterExpression parse(const QString &text, const QStringList &fieldNames);
    FilterExpression(FilterExpression &&) noexcept;
    FilterExpression &operator=(FilterExpression &&) noexcept;
    ~FilterExpression();

    // row: the values in the order of fieldNames given to parse().
    bool matches(const QVector<QVariant> &row) const;

    struct Node;

private:
    FilterExpression();
    std::unique_ptr<Node> m_root;
};

// The one way to put a value into a filter text: a string literal in single quotes with
// every single quote doubled.
QString quoteLiteral(const QString &value);

} // namespace data
