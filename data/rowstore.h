#pragma once

#include "data/casemap.h"
#include "data/podbuffer.h"

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data::detail {

enum class CellType : std::uint8_t { Null, Integer, Real, Text, Blob };

// A view of one value. bytes (Text: UTF-8, Blob) point into the storage that produced it
// and stay valid until that storage changes.
struct Cell
{
    CellType type = CellType::Null;
    std::string_view bytes;
    std::int64_t integer = 0;
    double real = 0;

    static Cell null() { return {}; }
    static Cell text(std::string_view s) { return {CellType::Text, s, 0, 0}; }
    static Cell fromInteger(std::int64_t v) { return {CellType::Integer, {}, v, 0}; }
    static Cell fromReal(double v) { return {CellType::Real, {}, 0, v}; }
    static Cell blob(std::string_view s) { return {CellType::Blob, s, 0, 0}; }

    // NULL, '' and an empty blob are empty.
    bool isEmpty() const
    {
        return type == CellType::Null ||
               ((type == CellType::Text || type == CellType::Blob) && bytes.empty());
    }
    bool operator==(const Cell &o) const;
};

// The text of a value as the filter sees it: Text and Blob bytes, numbers in decimal
// (scratch holds them), NULL empty.
std::string_view cellText(const Cell &cell, std::string &scratch);

// QVariant <-> Cell. A null or invalid QVariant is NULL; a QString (also an empty one)
// is text; a QDate is ISO text YYYY-MM-DD; integers and bools are integers; floating
// point is real; QByteArray is a blob; anything else is its toString() text.
// `storage` keeps the bytes the returned cell points to.
Cell cellFromVariant(const QVariant &value, QByteArray &storage);
QVariant variantFromCell(const Cell &cell);

// The rows of a dataset, column by column: per column one byte arena holding the text,
// blob and 64-bit number bytes one after another, and a fixed 8-byte reference per cell
// (offset and size with the type in the top bits; 32-bit integers live in the reference
// itself). A row is an index; rows are only appended. A changed value is appended to the
// arena and the cell's reference moved to it, so the old reference (saved for a cancel)
// still reads the old value.
//
// For LOWER/UPPER filters the store keeps, per column and mapping, a lower- or upper-case
// copy of the column's text as one buffer (cells separated by a zero byte), built on first
// use and dropped when the column changes.
class RowStore
{
public:
    struct CellRef
    {
        std::uint32_t offset = 0; // into the arena, or the value of a 32-bit integer
        std::uint32_t sizeAndType = 0;
    };

    struct CaseCache
    {
        PodBuffer<char> bytes;           // cell texts, each followed by a zero byte
        PodBuffer<std::uint32_t> starts; // rows + 1 entries
        std::uint64_t version = 0;
        std::uint32_t rows = 0;
        std::string_view text(std::uint32_t row) const
        {
            return {bytes.data() + starts[row], std::size_t(starts[row + 1] - starts[row] - 1)};
        }
    };

    explicit RowStore(int columns = 0);
    RowStore(RowStore &&) noexcept;
    RowStore &operator=(RowStore &&) noexcept;
    ~RowStore();

    int columnCount() const { return int(m_columns.size()); }
    std::uint32_t rowCount() const { return std::uint32_t(m_rowids.size()); }

    // Appends a row of NULLs and returns its index.
    std::uint32_t appendRow(std::int64_t rowid);
    // Bulk load: appendCell() once per column, in column order, after beginRow().
    void beginRow(std::int64_t rowid) { m_rowids.push_back(rowid); }
    void appendCell(int column, const Cell &value)
    {
        Column &c = m_columns[std::size_t(column)];
        const std::size_t n = value.bytes.size();
        if (value.type == CellType::Text && n <= MaxInlineText && c.arena.size() + n <= MaxArena) {
            // the common case, kept inline for the bulk load
            const auto at = std::uint32_t(c.arena.append(value.bytes.data(), n));
            c.refs.push_back(CellRef{at, TextTag | std::uint32_t(n)});
            return;
        }
        c.refs.push_back(store(c, value));
    }
    void shrinkToFit();

    Cell cell(std::uint32_t row, int column) const;
    void setCell(std::uint32_t row, int column, const Cell &value);
    CellRef ref(std::uint32_t row, int column) const { return m_columns[column].refs[row]; }
    void restoreRef(std::uint32_t row, int column, CellRef ref);

    std::int64_t rowid(std::uint32_t row) const { return m_rowids[row]; }
    void setRowid(std::uint32_t row, std::int64_t rowid) { m_rowids[row] = rowid; }

    // The cased text of every row of a column; built now when missing or out of date.
    const CaseCache &caseCache(int column, CaseMapping mapping) const;

    // Bytes of memory held (arenas, references, row ids, case caches).
    std::size_t bytesHeld() const;

    // A rowid no row of a table has: the row is not in the file (yet).
    static constexpr std::int64_t NoRowid = INT64_MIN;

private:
    // CellRef::sizeAndType: the type in the top 3 bits, the size below
    static constexpr int TypeShift = 29;
    static constexpr std::uint32_t SizeMask = (1u << TypeShift) - 1;
    static constexpr std::uint32_t TextTag = 4u << TypeShift;
    static constexpr std::size_t MaxInlineText = SizeMask;
    static constexpr std::size_t MaxArena = 0xFFFFFFFFu;

    struct Column
    {
        PodBuffer<char> arena;
        PodBuffer<CellRef> refs;
        std::uint64_t version = 0;
        // derived from the rows: filling them does not change the store
        mutable std::unique_ptr<CaseCache> lower, upper;
    };
    CellRef store(Column &column, const Cell &value);

    std::vector<Column> m_columns;
    PodBuffer<std::int64_t> m_rowids;
};

// One row as the filter reads it.
class RowAccess
{
public:
    virtual ~RowAccess() = default;
    virtual Cell cell(int column) const = 0;
};

class StoreRowAccess final : public RowAccess
{
public:
    StoreRowAccess(const RowStore &store, std::uint32_t row) : m_store(store), m_row(row) {}
    Cell cell(int column) const override { return m_store.cell(m_row, column); }

private:
    const RowStore &m_store;
    std::uint32_t m_row;
};

} // namespace data::detail
