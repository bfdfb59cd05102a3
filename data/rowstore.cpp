/*
 * Converts values between QVariant, Cell and the packed form a RowStore keeps in its column
 * arenas. A value enters through cellFromVariant() and store(), which yields a reference, and
 * leaves through cell() and variantFromCell(). Each column has a version number that setCell() and
 * restoreRef() raise; caseCache() compares it, together with the row count, to decide whether its
 * cased copy still holds. Cells are views, so they must be used before the storage behind them
 * changes.
 */
#include "data/rowstore.h"

#include "data/error.h"

#include <QDate>
#include <QDateTime>

#include <charconv>
#include <cstring>
#include <limits>

using namespace Qt::StringLiterals;

namespace data::detail {

namespace {

// The values are part of the packed format: appendCell() in the header writes the text tag as a
// literal 4, so the order here cannot change alone. The assertion below catches a shifted
// StoredText.
enum StoredType : std::uint32_t { StoredNull, StoredInt32, StoredInt64, StoredReal, StoredText, StoredBlob };
constexpr int TypeShift = 29; // as RowStore::TypeShift
constexpr std::uint32_t SizeMask = (1u << TypeShift) - 1;
static_assert(StoredText << TypeShift == 4u << 29);

// A text of 5 bytes is packed as 4 << 29 | 5, or 0x80000005: the shift gives back 4 and the mask
// in storedSize() gives 5.
std::uint32_t storedType(RowStore::CellRef r)
{
    return r.sizeAndType >> TypeShift;
}
std::uint32_t storedSize(RowStore::CellRef r)
{
    return r.sizeAndType & SizeMask;
}

// Without a precision std::to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1" and 1.0 gives "1". The 64 bytes the callers pass hold any
// such number, so the error code is not examined. The result points into buf and has no
// terminating zero.
std::string_view formatNumber(const Cell &cell, char *buf, std::size_t size)
{
    const auto r = cell.type == CellType::Integer ? std::to_chars(buf, buf + size, cell.integer)
                                                  : std::to_chars(buf, buf + size, cell.real);
    return {buf, std::size_t(r.ptr - buf)};
}

} // namespace

// Types must agree first: integer 1 differs from real 1.0, and a text from a blob of the same
// bytes. Unlike in SQL, NULL equals NULL.
bool Cell::operator==(const Cell &o) const
{
    if (type != o.type)
        return false;
    switch (type) {
    case CellType::Null:
        return true;
    case CellType::Integer:
        return integer == o.integer;
    case CellType::Real:
        return real == o.real;
    case CellType::Text:
    case CellType::Blob:
        return bytes == o.bytes;
    }
    return false;
}

std::string_view cellText(const Cell &cell, std::string &scratch)
{
    switch (cell.type) {
    case CellType::Null:
        return {};
    case CellType::Integer:
    case CellType::Real: {
        char buf[64];
        // The digits are copied out because buf ends with this block; the returned view lasts
        // until scratch is used again.
        scratch.assign(formatNumber(cell, buf, sizeof buf));
        return scratch;
    }
    case CellType::Text:
    case CellType::Blob:
        return cell.bytes;
    }
    return {};
}

Cell cellFromVariant(const QVariant &value, QByteArray &storage)
{
    // In Qt 6 a variant holding a null QString is not itself null, so QString() passes this test
    // and becomes empty text.
    if (!value.isValid() || value.isNull())
        return Cell::null();
    // Moves the bytes into the caller's storage so that the view outlives the temporary. A second
    // conversion with the same storage invalidates the first cell's bytes.
    auto keep = [&storage](QByteArray bytes) {
        storage = std::move(bytes);
        return std::string_view(storage.constData(), std::size_t(storage.size()));
    };
    switch (value.typeId()) {
    case QMetaType::QString:
        return Cell::text(keep(value.toString().toUtf8()));
    case QMetaType::QDate:
        return Cell::text(keep(value.toDate().toString(Qt::ISODate).toUtf8()));
    case QMetaType::QDateTime:
        return Cell::text(keep(value.toDateTime().toString(Qt::ISODate).toUtf8()));
    case QMetaType::Bool:
        return Cell::fromInteger(value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
        return Cell::fromInteger(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::UChar:
        return Cell::fromInteger(qint64(value.toULongLong()));
    case QMetaType::ULongLong: {
        const qulonglong u = value.toULongLong();
        // An unsigned value above 9223372036854775807 has no signed 64-bit form and becomes a
        // real, rounded to 53 bits of precision.
        if (u <= qulonglong(std::numeric_limits<qint64>::max()))
            return Cell::fromInteger(qint64(u));
        return Cell::fromReal(double(u));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return Cell::fromReal(value.toDouble());
    case QMetaType::QByteArray:
        return Cell::blob(keep(value.toByteArray()));
    default:
        return Cell::text(keep(value.toString().toUtf8()));
    }
}

// Copies the bytes, so the result outlives the arena. Dates come back as strings, since a Cell
// does not record that its text was a date.
QVariant variantFromCell(const Cell &cell)
{
    switch (cell.type) {
    case CellType::Null:
        return {};
    case CellType::Integer:
        return QVariant(qlonglong(cell.integer));
    case CellType::Real:
        return QVariant(cell.real);
    case CellType::Text:
        return QVariant(QString::fromUtf8(cell.bytes.data(), qsizetype(cell.bytes.size())));
    case CellType::Blob:
        return QVariant(QByteArray(cell.bytes.data(), qsizetype(cell.bytes.size())));
    }
    return {};
}

RowStore::RowStore(int columns) : m_columns(std::size_t(columns)) {}
RowStore::RowStore(RowStore &&) noexcept = default;
RowStore &RowStore::operator=(RowStore &&) noexcept = default;
RowStore::~RowStore() = default;

// Writes the value's bytes to the arena and returns the reference; the caller must place it in
// refs, or the bytes stay unreachable.
RowStore::CellRef RowStore::store(Column &column, const Cell &value)
{
    auto bytesRef = [&column](std::uint32_t type, const void *p, std::size_t n) {
        // The size has 29 bits, so one value holds at most 536870911 bytes; a larger one would
        // spill into the type bits.
        if (n > SizeMask)
            throw Error(u"A value of %1 bytes is too large to hold"_s.arg(n));
        // Offsets have 32 bits, which limits a column's arena, replaced values included, to 4 GiB.
        if (column.arena.size() + n > std::numeric_limits<std::uint32_t>::max())
            throw Error(u"The table is too large to hold in memory"_s);
        const std::size_t at = column.arena.append(static_cast<const char *>(p), n);
        return CellRef{std::uint32_t(at), (type << TypeShift) | std::uint32_t(n)};
    };
    switch (value.type) {
    case CellType::Null:
        return {};
    case CellType::Integer:
        // Small integers take no arena space: -1 is kept as offset 0xFFFFFFFF and cell() casts it
        // back. 3000000000 is out of range and takes 8 arena bytes.
        if (value.integer >= std::numeric_limits<std::int32_t>::min() &&
            value.integer <= std::numeric_limits<std::int32_t>::max())
            return CellRef{std::uint32_t(std::int32_t(value.integer)), StoredInt32 << TypeShift};
        return bytesRef(StoredInt64, &value.integer, sizeof value.integer);
    case CellType::Real:
        return bytesRef(StoredReal, &value.real, sizeof value.real);
    case CellType::Text:
        return bytesRef(StoredText, value.bytes.data(), value.bytes.size());
    case CellType::Blob:
        return bytesRef(StoredBlob, value.bytes.data(), value.bytes.size());
    }
    return {};
}

std::uint32_t RowStore::appendRow(std::int64_t rowid)
{
    const auto row = rowCount();
    m_rowids.push_back(rowid);
    // Every column gets a reference so that refs stays as long as m_rowids. An all-zero reference
    // has type StoredNull and reads as NULL.
    for (auto &c : m_columns)
        c.refs.push_back(CellRef{});
    return row;
}

void RowStore::shrinkToFit()
{
    m_rowids.shrinkToFit();
    for (auto &c : m_columns) {
        c.arena.shrinkToFit();
        c.refs.shrinkToFit();
    }
}

// Neither row nor column is checked against its range; the caller must pass valid ones.
Cell RowStore::cell(std::uint32_t row, int column) const
{
    const Column &c = m_columns[std::size_t(column)];
    const CellRef r = c.refs[row];
    const char *p = c.arena.data() + r.offset;
    switch (storedType(r)) {
    case StoredInt32:
        return Cell::fromInteger(std::int32_t(r.offset));
    case StoredInt64: {
        std::int64_t v;
        // Numbers follow texts of any length, so they can start at an odd offset such as 5; memcpy
        // reads them without needing alignment.
        std::memcpy(&v, p, sizeof v);
        return Cell::fromInteger(v);
    }
    case StoredReal: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return Cell::fromReal(v);
    }
    case StoredText:
        return Cell::text({p, storedSize(r)});
    case StoredBlob:
        return Cell::blob({p, storedSize(r)});
    default:
        return Cell::null();
    }
}

void RowStore::setCell(std::uint32_t row, int column, const Cell &value)
{
    Column &c = m_columns[std::size_t(column)];
    c.refs[row] = store(c, value); // the value may come from this arena: append copes with that
    ++c.version;
}

// Undoes setCell() without writing bytes. The reference must come from ref() on the same column,
// as its offset means something only in that arena. The version still goes up, because a cache may
// have been built from the changed value.
void RowStore::restoreRef(std::uint32_t row, int column, CellRef ref)
{
    Column &c = m_columns[std::size_t(column)];
    c.refs[row] = ref;
    ++c.version;
}

// The returned reference lasts until a later call for the same column and mapping rebuilds the
// cache.
const RowStore::CaseCache &RowStore::caseCache(int column, CaseMapping mapping) const
{
    const Column &c = m_columns[std::size_t(column)];
    std::unique_ptr<CaseCache> &slot = mapping == CaseMapping::Lower ? c.lower : c.upper;
    const std::uint32_t rows = rowCount();
    // Appending rows leaves the version alone, so the row count has to be compared too.
    if (slot && slot->version == c.version && slot->rows == rows)
        return *slot;
    auto cache = std::make_unique<CaseCache>();
    cache->version = c.version;
    cache->rows = rows;
    // For the texts "Ab", NULL and "c" in lower case, bytes becomes ab00c0 with 0 for a zero byte,
    // and starts becomes 0, 3, 4, 6. Row 0 then has length 3 - 0 - 1 = 2, and row 1 has 4 - 3 - 1
    // = 0.
    cache->starts.resize(std::size_t(rows) + 1);
    // most text keeps its length when its case changes
    cache->bytes.reserve(c.arena.size() + rows + 16);
    char number[64];
    for (std::uint32_t row = 0; row < rows; ++row) {
        const Cell v = cell(row, column);
        std::string_view text;
        if (v.type == CellType::Integer || v.type == CellType::Real)
            text = formatNumber(v, number, sizeof number);
        else
            text = v.bytes;
        cache->starts[row] = std::uint32_t(cache->bytes.size());
        if (!text.empty()) {
            const std::size_t at = cache->bytes.size();
            // Room for the longest possible result is taken first and cut to the real length
            // afterwards.
            char *out = cache->bytes.extend(caseMappedBound(text.size()));
            std::size_t n = mapCaseFast(text, mapping, out);
            // npos means the fast mapping gave up; whatever it wrote is cut off before the slow
            // result is appended.
            if (n == std::string_view::npos) {
                const std::string slow = caseMapSlow(text, mapping);
                cache->bytes.resize(at);
                cache->bytes.append(slow.data(), slow.size());
            } else {
                cache->bytes.resize(at + n);
            }
        }
        cache->bytes.push_back('\0');
        if (cache->bytes.size() > std::numeric_limits<std::uint32_t>::max())
            throw Error(u"The table is too large to hold in memory"_s);
    }
    // The extra entry gives the last row its end.
    cache->starts[rows] = std::uint32_t(cache->bytes.size());
    cache->bytes.shrinkToFit();
    // The slot is replaced only once the cache is complete, so an Error above leaves the earlier
    // one in place.
    slot = std::move(cache);
    return *slot;
}

// Adds up the memory held rather than the rows' data; a case cache counts only once it has been
// built.
std::size_t RowStore::bytesHeld() const
{
    std::size_t n = m_rowids.bytesHeld() + m_columns.capacity() * sizeof(Column);
    for (const auto &c : m_columns) {
        n += c.arena.bytesHeld() + c.refs.bytesHeld();
        for (const auto *cache : {c.lower.get(), c.upper.get()})
            if (cache)
                n += sizeof(CaseCache) + cache->bytes.bytesHeld() + cache->starts.bytesHeld();
    }
    return n;
}

} // namespace data::detail
