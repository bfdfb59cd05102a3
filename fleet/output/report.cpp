/*
 * Turns a Report into A4 pages in two passes. The layout pass runs the blocks in order through
 * Layout, which measures texts with the device's own font metrics, moves a cursor down the page
 * and collects items with their rectangles in device units. The painting pass then draws each
 * page's header, footer and items, when the number of pages is already known for the footer. Fonts
 * and millimetres come from the same Layout in both passes, so measured and painted sizes agree.
 * The device must have its page size, margins and resolution before the layout starts.
 */
#include "fleet/output/report.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

const QString kFamily = u"DejaVu Sans"_s;
const QColor kInk(0, 0, 0);
const QColor kGrey(95, 95, 95);
const QColor kRule(150, 150, 150);
const QColor kHeaderFill(226, 230, 236);
const QColor kZebra(245, 246, 248);

// The values index the table of sizes in Layout's constructor, m_fonts and m_metrics, so a new
// role goes before FontCount and needs its size at the same position there.
enum FontRole { Small, Body, Bold, Label, TableBody, TableHead, Heading, Title, Subtitle, FontCount };

// One thing to paint, at a place of a page, in device units.
struct Item {
    // Fill uses the rectangle and colour, Line draws just the rectangle's top edge, Text uses the
    // whole item but `block`. add() and picture() initialise the members by position, so their
    // order here matters.
    enum Kind { Text, Fill, Line, Picture };
    Kind kind = Text;
    QRectF rect;
    QString text;
    FontRole font = Body;
    int flags = 0;
    QColor color = kInk;
    int block = -1; // Picture: the report's block that paints it
};

using Page = QList<Item>;

// Lays the report out on pages of the device's paint area.
class Layout
{
public:
    // The steps depend on each other: m_mm and the metrics are needed by headerHeight() and
    // footerHeight(), these give m_top and m_bottom, and newPage() puts the cursor at m_top.
    // Afterwards m_pages has a last page for add() to write to.
    explicit Layout(QPaintDevice *device) : m_device(device)
    {
        // Device units per millimetre: at 300 dots per inch 300 / 25.4 is about 11.8, so a gap of
        // 4 mm is about 47 units.
        m_mm = device->logicalDpiY() / 25.4;
        m_width = device->width();
        const double sizes[FontCount] = {7.5, 9, 9, 9, 8, 8, 11, 15, 10};
        for (int f = 0; f < FontCount; ++f) {
            QFont font(kFamily);
            font.setPointSizeF(sizes[f]);
            font.setBold(f == Bold || f == TableHead || f == Heading || f == Title);
            font.setStyleStrategy(QFont::PreferOutline);
            m_fonts[f] = font;
            // Measured for the device, not the screen, so that a size in points gives heights and
            // widths in the units the items are placed in.
            m_metrics.append(QFontMetricsF(font, device));
        }
        m_top = headerHeight();
        m_bottom = device->height() - footerHeight();
        newPage();
    }

    double mm(double v) const { return v * m_mm; }
    // One line of small text and 4 mm for the rule and the gaps around it; paintReport() takes the
    // same 4 mm off again to get the height of the text, so the two numbers change together.
    double headerHeight() const { return m_metrics[Small].height() + mm(4); }
    double footerHeight() const { return m_metrics[Small].height() + mm(4); }
    const QFont &font(FontRole f) const { return m_fonts[f]; }
    // Leaves m_pages empty, so nothing may be added afterwards; the fonts and measures stay usable
    // for painting.
    QList<Page> takePages() { return std::move(m_pages); }

    // There is no check for room here: it is called first, with the cursor at the top of the first
    // page.
    void title(const QString &text, const QString &subtitle)
    {
        add(Item::Text, QRectF(0, m_y, m_width, m_metrics[Title].height()), text, Title, Qt::AlignLeft);
        m_y += m_metrics[Title].height() + mm(1);
        if (!subtitle.isEmpty()) {
            add(Item::Text, QRectF(0, m_y, m_width, m_metrics[Subtitle].height()), subtitle, Subtitle,
                Qt::AlignLeft, kGrey);
            m_y += m_metrics[Subtitle].height();
        }
        m_y += mm(3);
    }

    // A section heading, kept on one page with what follows (`keep` device units of it).
    // A picture of the whole width, kept on one page.
    void picture(int block, double height)
    {
        // Comes before the item is built, since a page break changes m_y, which the rectangle
        // takes.
        ensure(height);
        Item item{Item::Picture, QRectF(0, m_y, m_width, height), QString(), Body, 0, kInk};
        item.block = block;
        m_pages.last().append(item);
        m_y += height + mm(3);
    }

    void heading(const QString &text, double keep)
    {
        const double h = m_metrics[Heading].height();
        // The gap separates the heading from what stands above it, so at the top of a page there
        // is none; if the next step breaks the page, newPage() drops the gap again.
        if (m_y > m_top)
            m_y += mm(4);
        // Asks for room for the heading and the start of its content together, otherwise a heading
        // could stay alone at the foot of a page.
        ensure(h + mm(2) + keep);
        add(Item::Text, QRectF(0, m_y, m_width, h), text, Heading, Qt::AlignLeft | Qt::AlignBottom);
        m_y += h + mm(0.8);
        add(Item::Line, QRectF(0, m_y, m_width, 0), {}, Body, 0, kRule);
        m_y += mm(1.5);
    }

    // Fills the left column first, then the right one. Five pairs make (5 + 1) / 2 = 3 rows: pairs
    // 0, 1, 2 on the left, 3 and 4 on the right, and the last place on the right (index 1 * 3 + 2
    // = 5) is skipped.
    void fields(const QList<std::pair<QString, QString>> &pairs)
    {
        const int rows = int((pairs.size() + 1) / 2);
        const double gap = mm(8);
        const double column = (m_width - gap) / 2;
        // In a column 86 mm wide the label gets 36.12 mm, and after the 2 mm gap the value has
        // 47.88 mm.
        const double labelWidth = column * 0.42;
        const double valueWidth = column - labelWidth - mm(2);
        for (int r = 0; r < rows; ++r) {
            double h = 0;
            for (int c = 0; c < 2; ++c) {
                const int i = c * rows + r;
                if (i >= pairs.size())
                    continue;
                // A row is as high as the tallest of its labels and values, measured at the widths
                // they are painted in; it moves to the next page as a whole.
                h = std::max({h, textHeight(pairs[i].first, Label, labelWidth),
                              textHeight(pairs[i].second, Body, valueWidth)});
            }
            h += mm(1.2);
            ensure(h);
            for (int c = 0; c < 2; ++c) {
                const int i = c * rows + r;
                if (i >= pairs.size())
                    continue;
                const double x = c * (column + gap);
                add(Item::Text, QRectF(x, m_y, labelWidth, h), pairs[i].first, Label,
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, kGrey);
                add(Item::Text, QRectF(x + labelWidth + mm(2), m_y, valueWidth, h), pairs[i].second, Body,
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
            }
            m_y += h;
        }
    }

    void table(const ReportTable &t)
    {
        if (t.rows.isEmpty()) {
            const double h = m_metrics[Body].height();
            ensure(h);
            add(Item::Text, QRectF(0, m_y, m_width, h), t.emptyText, Body, Qt::AlignLeft, kGrey);
            m_y += h;
            return;
        }
        // The headers decide the number of columns: cells beyond them are not painted, and a row
        // with fewer cells leaves the rest blank.
        const int n = int(t.headers.size());
        const double pad = mm(1.2);
        // The widths add up to the page's width, so the running sums in xs keep the last column
        // inside the right edge.
        const QList<double> widths = columnWidths(t, pad);
        QList<double> xs(n, 0);
        for (int c = 1; c < n; ++c)
            xs[c] = xs[c - 1] + widths[c - 1];
        const double line = m_metrics[TableBody].height();
        const double vpad = mm(0.7);

        // the header row: its height from the wrapped titles
        double headerH = 0;
        for (int c = 0; c < n; ++c)
            headerH = std::max(headerH, textHeight(t.headers[c], TableHead, widths[c] - 2 * pad));
        headerH += 2 * vpad;
        // Paints at the current cursor and moves it below the row, so it can be repeated after a
        // page break here and in splitRow(). The fill is added before the titles, as items are
        // painted in the order they are added.
        auto headerRow = [&] {
            add(Item::Fill, QRectF(0, m_y, m_width, headerH), {}, Body, 0, kHeaderFill);
            for (int c = 0; c < n; ++c) {
                const int align =
                    c < t.rightAligned.size() && t.rightAligned[c] ? Qt::AlignRight : Qt::AlignLeft;
                add(Item::Text, QRectF(xs[c] + pad, m_y + vpad, widths[c] - 2 * pad, headerH - 2 * vpad),
                    t.headers[c], TableHead, align | Qt::AlignVCenter | Qt::TextWordWrap);
            }
            m_y += headerH;
            add(Item::Line, QRectF(0, m_y, m_width, 0), {}, Body, 0, kRule);
        };
        // The header row and one line of values stay together, so the header is not left alone at
        // the foot of a page.
        ensure(headerH + line + 2 * vpad);
        headerRow();
        for (int r = 0; r < t.rows.size(); ++r) {
            const QStringList &cells = t.rows[r];
            // One cell with a line break or a text wider than its column is enough to measure the
            // whole row; otherwise the row is one line high and its cells are painted without
            // wrapping.
            bool wraps = false;
            for (int c = 0; c < n && c < cells.size() && !wraps; ++c)
                wraps = cells[c].contains(u'\n') ||
                        m_metrics[TableBody].horizontalAdvance(cells[c]) > widths[c] - 2 * pad;
            double h = line;
            if (wraps)
                for (int c = 0; c < n && c < cells.size(); ++c)
                    h = std::max(h, textHeight(cells[c], TableBody, widths[c] - 2 * pad));
            h += 2 * vpad;
            // Compares with the space a fresh page has below the header row. A row that fits there
            // moves as a whole; a taller one is split, and splitRow() moves the cursor and paints
            // the shading itself, hence the `continue`.
            if (wraps && headerH + h > m_bottom - m_top) {
                // taller than a whole page: line by line, over as many pages as it takes
                splitRow(t, r, widths, xs, pad, vpad, headerRow);
                continue;
            }
            // ensure() would not do here: the closing rule belongs on the old page, so it is added
            // before newPage(), and the header row must be repeated on the new one.
            if (m_y + h > m_bottom) {
                add(Item::Line, QRectF(0, m_y, m_width, 0), {}, Body, 0, kRule);
                newPage();
                headerRow();
            }
            // Shaded by the row's number in the table, not by its place on the page, so the
            // alternation goes on across page breaks. The fill must be added before the texts or
            // it would cover them.
            if (r % 2 == 1)
                add(Item::Fill, QRectF(0, m_y, m_width, h), {}, Body, 0, kZebra);
            for (int c = 0; c < n && c < cells.size(); ++c) {
                if (cells[c].isEmpty())
                    continue;
                QColor ink = kInk;
                // The colours may be shorter than the rows or hold invalid entries; such a cell
                // keeps black.
                if (r < t.colors.size() && c < t.colors[r].size() && t.colors[r][c].isValid())
                    ink = t.colors[r][c];
                const int align =
                    c < t.rightAligned.size() && t.rightAligned[c] ? Qt::AlignRight : Qt::AlignLeft;
                add(Item::Text, QRectF(xs[c] + pad, m_y + vpad, widths[c] - 2 * pad, h - 2 * vpad), cells[c],
                    TableBody,
                    align | Qt::AlignTop | (wraps ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine)), ink);
            }
            m_y += h;
        }
        add(Item::Line, QRectF(0, m_y, m_width, 0), {}, Body, 0, kRule);
        if (!t.note.isEmpty()) {
            // The height includes the 1.5 mm gap above the text, so gap and note move to the next
            // page together, there without the header row.
            const double h = m_metrics[Bold].height() + mm(1.5);
            ensure(h);
            add(Item::Text, QRectF(0, m_y + mm(1.5), m_width, h - mm(1.5)), t.note, Bold, Qt::AlignLeft);
            m_y += h;
        }
    }

    // Breaks the text into lines itself and adds them one by one, so a long paragraph can run over
    // a page's edge. A blank paragraph is half a line of space; it paints nothing, so it needs no
    // check for room.
    void text(const QString &text)
    {
        const QFontMetricsF &fm = m_metrics[Body];
        for (const QString &paragraph : text.split(u'\n')) {
            if (paragraph.trimmed().isEmpty()) {
                m_y += fm.height() / 2;
                continue;
            }
            QTextLayout layout(paragraph, m_fonts[Body], m_device);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // The line takes its text when its width is set, so its start and length may be
                // read only after this.
                l.setLineWidth(m_width);
                ensure(fm.height());
                add(Item::Text, QRectF(0, m_y, m_width, fm.height()),
                    paragraph.mid(l.textStart(), l.textLength()).trimmed(), Body,
                    Qt::AlignLeft | Qt::TextSingleLine);
                m_y += fm.height();
            }
            layout.endLayout();
        }
    }

private:
    // Row r of t, taller than a page: its cells broken into lines as they wrap, as many lines
    // as the space left takes on this page, the rest on the next pages below the header row
    // again. Each line is painted on its own, so none is cut at a page's edge.
    template <typename HeaderRow>
    void splitRow(const ReportTable &t, int r, const QList<double> &widths, const QList<double> &xs, double pad,
                  double vpad, HeaderRow &&headerRow)
    {
        const QStringList &cells = t.rows[r];
        const int n = int(t.headers.size());
        const double line = m_metrics[TableBody].height();
        // One list for each header column, so a column the row has no cell for stays empty and the
        // painting loop can index every column.
        QList<QStringList> lines(n);
        qsizetype total = 0;
        for (int c = 0; c < n && c < cells.size(); ++c) {
            lines[c] = wrappedLines(cells[c], TableBody, widths[c] - 2 * pad);
            total = std::max(total, lines[c].size());
        }
        // The first line not yet painted, common to all columns: the cells advance together, and a
        // cell that has run out of lines stays blank.
        qsizetype from = 0;
        while (from < total) {
            // Whole lines that fit between the paddings: with 100 units left, 4 of padding and
            // lines of 10, 96 / 10 gives 9 lines, and the tenth goes to the next page.
            const qsizetype room = qsizetype((m_bottom - m_y - 2 * vpad) / line);
            // Not even one line fits below the earlier rows. Nothing is consumed: `from` stays,
            // and the room is worked out again below the repeated header row.
            if (room < 1) {
                add(Item::Line, QRectF(0, m_y, m_width, 0), {}, Body, 0, kRule);
                newPage();
                headerRow();
                continue;
            }
            const qsizetype count = std::min(room, total - from);
            const double h = double(count) * line + 2 * vpad;
            // All parts of the row take the shade of its number, so it still reads as one row
            // after a break.
            if (r % 2 == 1)
                add(Item::Fill, QRectF(0, m_y, m_width, h), {}, Body, 0, kZebra);
            for (int c = 0; c < n; ++c) {
                QColor ink = kInk;
                if (r < t.colors.size() && c < t.colors[r].size() && t.colors[r][c].isValid())
                    ink = t.colors[r][c];
                const int align =
                    c < t.rightAligned.size() && t.rightAligned[c] ? Qt::AlignRight : Qt::AlignLeft;
                // i - from counts from the top of this part, so the first line carried over stands
                // directly under the header row.
                for (qsizetype i = from; i < from + count && i < lines[c].size(); ++i)
                    if (!lines[c][i].isEmpty())
                        add(Item::Text,
                            QRectF(xs[c] + pad, m_y + vpad + double(i - from) * line, widths[c] - 2 * pad, line),
                            lines[c][i], TableBody, align | Qt::AlignTop | Qt::TextSingleLine, ink);
            }
            m_y += h;
            from += count;
            // No break after the last part: the next row, or the closing rule of table(), follows
            // right below it.
            if (from < total) {
                add(Item::Line, QRectF(0, m_y, m_width, 0), {}, Body, 0, kRule);
                newPage();
                headerRow();
            }
        }
    }

    // The lines a text takes in a column of `width`, broken where word wrapping breaks it;
    // an empty paragraph is an empty line.
    QStringList wrappedLines(const QString &text, FontRole font, double width) const
    {
        QStringList out;
        // An empty cell gives no lines at all, whereas split() would give one empty paragraph and
        // so an empty line.
        if (text.isEmpty())
            return out;
        for (const QString &paragraph : text.split(u'\n')) {
            if (paragraph.isEmpty()) {
                out << QString();
                continue;
            }
            QTextLayout layout(paragraph, m_fonts[font], m_device);
            QTextOption option;
            // A word longer than the column is broken inside rather than running into the next
            // column.
            option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
            layout.setTextOption(option);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
                // The padding can use up a very narrow column; the line still gets a positive
                // width to break at.
                l.setLineWidth(std::max(1.0, width));
                out << paragraph.mid(l.textStart(), l.textLength()).trimmed();
            }
            layout.endLayout();
        }
        return out;
    }

    void newPage()
    {
        m_pages.append(Page());
        m_y = m_top;
    }
    // Starts a new page when h does not fit below the cursor. At the top of a page it does
    // nothing, because another page would offer no more room and would leave an empty one behind.
    // It may move m_y, so it is called before a rectangle is made.
    void ensure(double h)
    {
        if (m_y + h > m_bottom && m_y > m_top)
            newPage();
    }
    // Goes to the last page, so the order of the calls is also the order of painting: fills first,
    // then what lies on them.
    void add(Item::Kind kind, const QRectF &r, const QString &text, FontRole font, int flags,
             const QColor &color = kInk)
    {
        m_pages.last().append(Item{kind, r, text, font, flags, color});
    }
    // A text without line breaks that fits the width is one line high. Otherwise the wrapped
    // height is measured in a rectangle so tall (1e6) that only the width limits the text.
    double textHeight(const QString &text, FontRole font, double width) const
    {
        const QFontMetricsF &fm = m_metrics[font];
        if (!text.contains(u'\n') && fm.horizontalAdvance(text) <= width)
            return fm.height();
        return fm.boundingRect(QRectF(0, 0, std::max(1.0, width), 1e6), Qt::TextWordWrap, text).height();
    }

    // Each column as wide as its title and values need; when they need more than the page
    // has, the columns wider than a fair share give way (their texts wrap); what is left over
    // is shared out in proportion.
    QList<double> columnWidths(const ReportTable &t, double pad) const
    {
        const int n = int(t.headers.size());
        QList<double> natural(n, 0);
        const QFontMetricsF &head = m_metrics[TableHead];
        const QFontMetricsF &body = m_metrics[TableBody];
        for (int c = 0; c < n; ++c) {
            // a title may wrap at its blanks: its longest word at least
            double title = 0;
            for (const QString &word : t.headers[c].split(u' '))
                title = std::max(title, head.horizontalAdvance(word));
            // The whole title counts up to 30 mm, its longest word in full: a title of 50 mm with
            // a longest word of 20 mm asks for 30 mm and wraps, while a single word of 35 mm gets
            // its 35 mm.
            natural[c] = std::max(title, std::min(head.horizontalAdvance(t.headers[c]), mm(30)));
        }
        for (const QStringList &row : t.rows)
            for (int c = 0; c < n && c < row.size(); ++c)
                if (!row[c].isEmpty())
                    for (const QString &line : row[c].split(u'\n'))
                        natural[c] = std::max(natural[c], body.horizontalAdvance(line));
        // The extra unit is slack: a text exactly as wide as its column's need still passes the
        // test for wrapping in table().
        for (double &w : natural)
            w += 2 * pad + 1;
        QList<double> widths = natural;
        const double total = std::accumulate(natural.begin(), natural.end(), 0.0);
        if (total > m_width) {
            QList<bool> fixed(n, false);
            double room = m_width;
            int open = n;
            bool changed = true;
            // Columns that need no more than an equal share keep their need, which raises the
            // share for the others, so the test repeats until nothing changes. With needs of 20,
            // 60 and 80 in 100 units the share is 33.3 and the 20 is settled; then it is 80 / 2 =
            // 40 and no other fits.
            while (changed && open > 0) {
                changed = false;
                const double fair = room / open;
                for (int c = 0; c < n; ++c)
                    if (!fixed[c] && natural[c] <= fair) {
                        fixed[c] = true;
                        room -= natural[c];
                        --open;
                        changed = true;
                    }
            }
            // The open columns divide the remaining room in proportion to their needs: in the
            // example 80 * 60 / 140 = 34.3 and 80 * 80 / 140 = 45.7, with the settled 20 again
            // 100. As the needs exceed the page, at least one column is open and `wide` is not
            // zero.
            double wide = 0;
            for (int c = 0; c < n; ++c)
                if (!fixed[c])
                    wide += natural[c];
            for (int c = 0; c < n; ++c)
                if (!fixed[c])
                    widths[c] = room * natural[c] / wide;
        } else if (total > 0) {
            // Needs of 30 and 50 on a page of 160 are doubled to 60 and 100.
            for (double &w : widths)
                w *= m_width / total;
        }
        return widths;
    }

    QPaintDevice *m_device;
    double m_mm;
    double m_width;
    double m_top = 0;
    double m_bottom = 0;
    // The top of the free space on the last page; the methods that place content move it down by
    // what they use.
    double m_y = 0;
    // paintReport() recognises the painter's current font by its address in this array, so the
    // Layout has to outlive the painting.
    QFont m_fonts[FontCount];
    QList<QFontMetricsF> m_metrics;
    QList<Page> m_pages;
};

} // namespace

// To be called before paintReport(), whose Layout reads the paint area once. The margins leave 180
// by 273 mm in portrait and 267 by 186 mm in landscape; the page header and footer lie inside this
// area.
void prepareDevice(const Report &report, QPagedPaintDevice *device)
{
    device->setPageSize(QPageSize(QPageSize::A4));
    device->setPageOrientation(report.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device->setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

// Returns 0 when the painter cannot start on the device; the layout is done by then, but nothing
// is painted.
int paintReport(const Report &report, QPagedPaintDevice *device)
{
    Layout layout(device);
    layout.title(report.title, report.subtitle);
    for (int i = 0; i < report.blocks.size(); ++i) {
        const ReportBlock &b = report.blocks[i];
        switch (b.kind) {
        case ReportBlock::Picture:
            // The heading asks for the picture's whole height and 8 mm more, so the two stay on
            // one page whenever that much fits on one. A block without a painting function still
            // shows its title.
            if (!b.title.isEmpty())
                layout.heading(b.title, layout.mm(b.pictureHeight + 8));
            if (b.picture)
                layout.picture(i, layout.mm(b.pictureHeight));
            break;
        case ReportBlock::Heading:
            // The millimetres kept with a heading are a minimum of what follows, not its measured
            // height: 12 here, 10 for fields, 14 for a table, 6 for text.
            layout.heading(b.title, layout.mm(12));
            break;
        case ReportBlock::Fields:
            if (!b.title.isEmpty())
                layout.heading(b.title, layout.mm(10));
            layout.fields(b.fields);
            break;
        case ReportBlock::Table:
            if (!b.title.isEmpty())
                layout.heading(b.title, layout.mm(14));
            layout.table(b.table);
            break;
        case ReportBlock::Text:
            if (!b.title.isEmpty())
                layout.heading(b.title, layout.mm(6));
            layout.text(b.text);
            break;
        }
    }
    const QList<Page> pages = layout.takePages();

    QPainter painter(device);
    if (!painter.isActive())
        return 0;
    const double width = device->width();
    const double height = device->height();
    const double band = layout.headerHeight();
    const QString date = report.date.toString(u"dd.MM.yyyy"_s);
    // The font the painter has now, so setFont() is called just when the role changes.
    const QFont *current = nullptr;
    auto useFont = [&](FontRole f) {
        if (current != &layout.font(f)) {
            current = &layout.font(f);
            painter.setFont(*current);
        }
    };
    for (int p = 0; p < pages.size(); ++p) {
        // The painter has already begun the first page; a call for it too would leave a blank
        // sheet in front.
        if (p > 0)
            device->newPage();
        current = nullptr;
        painter.setPen(kGrey);
        useFont(Small);
        // The height of one small line. The rule is 1 mm below it, which leaves 3 mm to the
        // content at m_top.
        const double textH = band - layout.mm(4);
        painter.drawText(QRectF(0, 0, width / 3, textH), Qt::AlignLeft | Qt::AlignVCenter, report.edition);
        painter.drawText(QRectF(width / 3, 0, width / 3, textH), Qt::AlignHCenter | Qt::AlignVCenter,
                         report.title);
        painter.drawText(QRectF(2 * width / 3, 0, width / 3, textH), Qt::AlignRight | Qt::AlignVCenter, date);
        painter.setPen(QPen(kRule, layout.mm(0.2)));
        painter.drawLine(QPointF(0, textH + layout.mm(1)), QPointF(width, textH + layout.mm(1)));
        // The footer's text begins 3 mm below the end of the content, with its rule 1 mm above, so
        // 2 mm stay free between content and rule.
        const double footTop = height - layout.footerHeight() + layout.mm(3);
        painter.drawLine(QPointF(0, footTop - layout.mm(1)), QPointF(width, footTop - layout.mm(1)));
        painter.setPen(kGrey);
        painter.drawText(QRectF(0, footTop, width, height - footTop), Qt::AlignRight | Qt::AlignVCenter,
                         u"Strona %1 z %2"_s.arg(p + 1).arg(pages.size()));
        for (const Item &item : pages[p]) {
            switch (item.kind) {
            case Item::Fill:
                painter.fillRect(item.rect, item.color);
                break;
            case Item::Line:
                painter.setPen(QPen(item.color, layout.mm(0.2)));
                painter.drawLine(item.rect.topLeft(), item.rect.topRight());
                break;
            case Item::Text:
                useFont(item.font);
                painter.setPen(item.color);
                painter.drawText(item.rect, item.flags, item.text);
                break;
            case Item::Picture:
                // The picture's function may change pen, font or transformation; save and restore
                // keep that from the items after it.
                painter.save();
                useFont(Body);
                painter.setPen(QPen(kInk, 0));
                report.blocks[item.block].picture(&painter, item.rect);
                painter.restore();
                // restore() brings back the font from before useFont(Body), while `current` still
                // points to Body. Without the reset a body text after the picture would be painted
                // in the older font.
                current = nullptr;
                break;
            }
        }
    }
    painter.end();
    return int(pages.size());
}

// The writer and then the buffer are destroyed at the end of the inner block, so the bytes are
// returned after both are done with them.
QByteArray reportPdf(const Report &report)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        // Set before the layout, as the units per millimetre and the size of the paint area follow
        // from it.
        writer.setResolution(300);
        writer.setTitle(report.title);
        writer.setCreator(report.edition);
        prepareDevice(report, &writer);
        paintReport(report, &writer);
    }
    return bytes;
}

} // namespace fleet
