/*
 * Maps the case of UTF-8 text by trying a single pass over the bytes first and going through
 * QString only when that pass gives up. The pass handles ASCII by arithmetic and two-byte
 * characters below TableLimit by a table that Qt's own mapping fills on first use, so both routes
 * agree on those characters. appendCaseMapped() joins the two: it gives the pass scratch room at
 * the end of the output string, then trims or drops that room according to the result.
 */
#include "data/casemap.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace data::detail {

namespace {

// Code points below this limit are mapped by table. Every mapping in this range is a
// mapping of the code point alone (no context), and none is longer than three bytes.
constexpr char32_t TableLimit = 0x250;

struct Mapped
{
    std::uint8_t size;
    char bytes[3];
};

struct Tables
{
    std::array<Mapped, TableLimit> lower;
    std::array<Mapped, TableLimit> upper;
};

const Tables &tables()
{
    // Built at the first call and shared afterwards; C++ runs the initialiser of a local static
    // once even when threads race to it.
    static const Tables t = [] {
        Tables r{};
        for (char32_t c = 0; c < TableLimit; ++c) {
            const QString s = QString::fromUcs4(&c, 1);
            const QByteArray lo = s.toLower().toUtf8();
            const QByteArray up = s.toUpper().toUtf8();
            Q_ASSERT(lo.size() <= 3 && up.size() <= 3);
            r.lower[c].size = std::uint8_t(lo.size());
            std::copy(lo.begin(), lo.end(), r.lower[c].bytes);
            r.upper[c].size = std::uint8_t(up.size());
            std::copy(up.begin(), up.end(), r.upper[c].bytes);
        }
        return r;
    }();
    return t;
}

} // namespace

std::size_t mapCaseFast(std::string_view in, CaseMapping mapping, char *out)
{
    const auto &table = mapping == CaseMapping::Lower ? tables().lower : tables().upper;
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const auto *end = p + in.size();
    char *o = out;
    const bool lower = mapping == CaseMapping::Lower;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            if (lower)
                *o++ = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
            else
                *o++ = char(c >= 'a' && c <= 'z' ? c - 32 : c);
            ++p;
            continue;
        }
        // two-byte sequences cover U+0080..U+07FF; the table ends at U+0250
        if (c >= 0xC2 && c <= 0xDF && p + 1 < end && (p[1] & 0xC0) == 0x80) {
            // Five payload bits of the lead byte and six of the second: ß is C3 9F, so (3 << 6) |
            // 0x1F = 0xDF, whose upper entry holds the two bytes SS.
            const char32_t cp = (char32_t(c & 0x1F) << 6) | char32_t(p[1] & 0x3F);
            if (cp < TableLimit) {
                const Mapped &m = table[cp];
                for (int i = 0; i < m.size; ++i)
                    *o++ = m.bytes[i];
                p += 2;
                continue;
            }
        }
        // Part of the mapped text may already lie in `out` here; the caller has to drop it and map
        // the whole input again.
        return std::string_view::npos;
    }
    return std::size_t(o - out);
}

std::string caseMapSlow(std::string_view in, CaseMapping mapping)
{
    const QString s = QString::fromUtf8(in.data(), qsizetype(in.size()));
    const QByteArray mapped = (mapping == CaseMapping::Lower ? s.toLower() : s.toUpper()).toUtf8();
    return std::string(mapped.constData(), std::size_t(mapped.size()));
}

void appendCaseMapped(std::string_view in, CaseMapping mapping, std::string &out)
{
    const std::size_t at = out.size();
    out.resize(at + caseMappedBound(in.size()));
    const std::size_t n = mapCaseFast(in, mapping, out.data() + at);
    if (n != std::string_view::npos) {
        out.resize(at + n);
        return;
    }
    out.resize(at);
    out += caseMapSlow(in, mapping);
}

} // namespace data::detail
