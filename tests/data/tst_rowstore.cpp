// The compact row storage: large arrays (past the size where they get a mapping of their
// own), values of every type, changed values, and the lower/upper-case copies the filter
// searches, checked against the per-row mapping.
#include "data/casemap.h"
#include "data/filter.h"
#include "data/podbuffer.h"
#include "data/rowstore.h"

#include <QTest>

#include <string>

using namespace Qt::StringLiterals;
using data::detail::Cell;
using data::detail::CaseMapping;
using data::detail::PodBuffer;
using data::detail::RowStore;

// Buffers and stores are filled with values computed from the index or row number, so the checks
// can compute the expected value again and sample rows at a stride. Rows are built by beginRow()
// followed by one appendCell() per column. The case copies and the whole-table filter are each
// compared with a slower path that handles one row at a time, over enough rows of mixed text and
// numbers to reach the large-array code.
class tst_RowStore : public QObject
{
    Q_OBJECT

private slots:
    void largeBufferGrowsShrinksAndKeepsItsValues()
    {
        // The counter covers the whole process, so the test compares with its starting value
        // instead of zero. The final check, after the inner block, shows that both buffers gave
        // their mappings back.
        const std::size_t mappedBefore = data::detail::mappedBytes();
        {
            PodBuffer<std::uint32_t> b;
            for (std::uint32_t i = 0; i < 3'000'000; ++i) // 12 MB, grown step by step
                b.push_back(i * 7);
            QVERIFY(data::detail::mappedBytes() > mappedBefore);
            b.shrinkToFit();
            QCOMPARE(b.size(), std::size_t(3'000'000));
            // Each value takes 4 bytes. Less than 4096 spare bytes may remain, which leaves room
            // for rounding up to a whole page.
            QVERIFY(b.bytesHeld() - b.size() * 4 < 4096);
            for (std::uint32_t i = 0; i < 3'000'000; i += 999)
                QCOMPARE(b[i], i * 7);
            PodBuffer<std::uint32_t> moved = std::move(b);
            QVERIFY(b.empty());
            moved.resize(1000); // small again: back into a malloc block
            moved.shrinkToFit();
            QCOMPARE(data::detail::mappedBytes(), mappedBefore);
            QCOMPARE(moved[999], 999u * 7);
            // The source lies in the buffer's own block, so an append that has to grow must not
            // lose the old block before copying from it. Element 1009 is then a copy of element 9,
            // which is 63.
            moved.append(moved.data(), 10);
            QCOMPARE(moved[1009], 9u * 7);
        }
        QCOMPARE(data::detail::mappedBytes(), mappedBefore);
    }

    void cellsOfEveryTypeSurviveGrowthAndChanges()
    {
        RowStore store(3);
        const int rows = 40'000; // about 3 MB of text in the first column
        for (int r = 0; r < rows; ++r) {
            // Row ids start at 1 while row indexes start at 0, so a mix-up of the two would show.
            store.beginRow(r + 1);
            const std::string text = "Wiersz " + std::to_string(r) + std::string(std::size_t(r % 120), 'x');
            store.appendCell(0, Cell::text(text));
            // Row 0 gets a null, row 1 gets 1000000007 and row 2 gets -2. From row 4 on the
            // products, 4000000028 there, no longer fit in 32 bits.
            store.appendCell(1, r % 3 == 0   ? Cell::null()
                                : r % 3 == 1 ? Cell::fromInteger(std::int64_t(r) * 1'000'000'007LL)
                                             : Cell::fromInteger(-r));
            // Odd rows hold a real, such as 1.25 in row 5. Even rows hold a blob with zero bytes
            // in it, and the explicit length of 3 keeps it from ending at the first one.
            store.appendCell(2, r % 2 ? Cell::fromReal(r / 4.0) : Cell::blob(std::string_view("\0b\0", 3)));
        }
        store.shrinkToFit();
        QCOMPARE(store.rowCount(), std::uint32_t(rows));
        // 37 shares no factor with 2, 3 or 120, so the sampled rows run through the cell kinds and
        // text lengths in all their combinations.
        for (int r = 0; r < rows; r += 37) {
            const std::string text = "Wiersz " + std::to_string(r) + std::string(std::size_t(r % 120), 'x');
            QCOMPARE(store.cell(r, 0).bytes, std::string_view(text));
            const Cell n = store.cell(r, 1);
            if (r % 3 == 0)
                QVERIFY(n.isEmpty());
            else
                QCOMPARE(n.integer, r % 3 == 1 ? std::int64_t(r) * 1'000'000'007LL : std::int64_t(-r));
            const Cell x = store.cell(r, 2);
            if (r % 2)
                QCOMPARE(x.real, r / 4.0);
            else
                QCOMPARE(x.bytes, std::string_view("\0b\0", 3));
            QCOMPARE(store.rowid(r), std::int64_t(r + 1));
        }
        // a changed value moves, the old reference still reads the old one
        const RowStore::CellRef old = store.ref(5, 0);
        // Writing the new text may make the arena grow and move the very bytes being copied. Row 5
        // must still end up with the text of row 6.
        store.setCell(5, 0, store.cell(6, 0)); // a value taken from the same arena
        QCOMPARE(store.cell(5, 0).bytes, store.cell(6, 0).bytes);
        // Putting the old reference back is enough to undo the change, because the old bytes were
        // left in place.
        store.restoreRef(5, 0, old);
        QCOMPARE(store.cell(5, 0).bytes, std::string_view("Wiersz 5xxxxx"));
        store.setCell(5, 0, Cell::text("")); // '' stays text, apart from NULL
        QCOMPARE(store.cell(5, 0).type, data::detail::CellType::Text);
        // isEmpty() was true for null cells above as well, so only the type tells the two apart.
        QVERIFY(store.cell(5, 0).isEmpty());
        store.setCell(5, 0, Cell::null());
        QCOMPARE(store.cell(5, 0).type, data::detail::CellType::Null);
    }

    void caseCopiesMatchTheRowByRowMapping()
    {
        RowStore store(1);
        // These are awkward for case mapping: ß becomes two letters in upper case, İ becomes two
        // code points in lower case, ǅ is neither upper nor lower, and the byte \xff is not valid
        // UTF-8.
        const char *samples[] = {"ŚLĄSK\\Łódź\\", "Straße",   "ABC/x", "",
                                 "ΣΟΦΊΑ",         "İstanbul", "ǅ ǈ ǋ", "mixed ŁaTiN \xff bad"};
        const int rows = 100'000;
        for (int r = 0; r < rows; ++r) {
            store.beginRow(r);
            // Numbers among the texts must appear in the copy as their text form. 9 and 8 share no
            // factor, so each sample still turns up.
            if (r % 9 == 8)
                store.appendCell(0, Cell::fromInteger(r));
            else
                store.appendCell(0, Cell::text(samples[r % 8]));
        }
        for (CaseMapping m : {CaseMapping::Lower, CaseMapping::Upper}) {
            const RowStore::CaseCache &cache = store.caseCache(0, m);
            for (int r = 0; r < rows; r += 13) {
                std::string scratch, expected;
                data::detail::appendCaseMapped(data::detail::cellText(store.cell(r, 0), scratch), m,
                                               expected);
                const QString viaQt =
                    QString::fromUtf8(data::detail::cellText(store.cell(r, 0), scratch).data(),
                                      qsizetype(data::detail::cellText(store.cell(r, 0), scratch).size()));
                // The per-row mapping is first checked against Qt, and only then serves as the
                // measure for the cached copy. Both sides go through fromUtf8, so the invalid byte
                // is replaced alike in each.
                QCOMPARE(QString::fromUtf8(expected.data(), qsizetype(expected.size())),
                         m == CaseMapping::Lower ? viaQt.toLower() : viaQt.toUpper());
                QCOMPARE(cache.text(r), std::string_view(expected));
            }
        }
        // a changed cell makes the copy stale; the next use rebuilds it
        store.setCell(0, 0, Cell::text("NOWY"));
        QCOMPARE(store.caseCache(0, CaseMapping::Lower).text(0), std::string_view("nowy"));
        store.appendRow(-1);
        // A row added without any cell values must also count as a change; its copy is empty.
        QCOMPARE(store.caseCache(0, CaseMapping::Lower).rows, std::uint32_t(rows + 1));
        QVERIFY(store.caseCache(0, CaseMapping::Lower).text(rows).empty());
    }

    void wholeTableAndRowByRowFilterAgree_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::newRow("substring") << u"LOWER(t) like '%łódź%'"_s;
        QTest::newRow("substring, NOT") << u"not lower(t) like '%abc%'"_s;
        QTest::newRow("prefix over upper") << u"upper(t) like 'STR%'"_s;
        QTest::newRow("underscore") << u"lower(t) like '%ą_k%'"_s;
        QTest::newRow("raw column") << u"t like '%x' or t like 'A%'"_s;
        QTest::newRow("number") << u"t >= 50000"_s;
    }
    void wholeTableAndRowByRowFilterAgree()
    {
        QFETCH(QString, filter);
        RowStore store(1);
        const char *samples[] = {"ŚLĄSK\\Łódź\\", "Straße", "ABC/x", "", "xabcx", "zŁÓDŹ"};
        for (int r = 0; r < 60'000; ++r) {
            store.beginRow(r);
            // Every seventh cell is a number, so text patterns also meet integers and the numeric
            // case has something to find.
            store.appendCell(0, r % 7 == 6 ? Cell::fromInteger(r) : Cell::text(samples[r % 6]));
        }
        const auto expr = data::FilterExpression::parse(filter, {u"t"_s});
        std::vector<std::uint8_t> all;
        // Fills one flag per row, each 0 or 1, which lets the loop below add them up as a count.
        expr.evaluate(store, all);
        int matches = 0;
        for (std::uint32_t r = 0; r < store.rowCount(); ++r) {
            QCOMPARE(bool(all[r]), expr.matches(data::detail::StoreRowAccess(store, r)));
            matches += all[r];
        }
        // Some rows must match and some must not; otherwise two evaluators that gave one constant
        // answer would agree unnoticed.
        QVERIFY(matches > 0);
        QVERIFY(matches < int(store.rowCount()));
    }
};

// No application object is created, so nothing tested here may depend on one or on an event loop.
QTEST_APPLESS_MAIN(tst_RowStore)
#include "tst_rowstore.moc"
