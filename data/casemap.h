#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace data::detail {

enum class CaseMapping { Lower, Upper };

// Full Unicode case mapping of UTF-8 text, the same as QString::toLower()/toUpper()
// (Ś -> ś, Ł -> ł, ß -> SS). ASCII and the Latin letters below U+0250 (Polish ones
// included) are mapped straight from a table; any other text goes through QString.
// Invalid UTF-8 comes out with U+FFFD in place of the bad bytes, as QString reads it.

// Upper bound of the bytes mapCase() writes for an input of n bytes.
constexpr std::size_t caseMappedBound(std::size_t n)
{
    return n + n / 2 + 1;
}

// Writes the mapped text of `in` to `out` (room for caseMappedBound(in.size()) bytes) and
// returns its length, or returns npos when the text needs the general path (caseMapSlow).
std::size_t mapCaseFast(std::string_view in, CaseMapping mapping, char *out);
std::string caseMapSlow(std::string_view in, CaseMapping mapping);

// Appends the mapped text to `out`.
void appendCaseMapped(std::string_view in, CaseMapping mapping, std::string &out);

} // namespace data::detail
