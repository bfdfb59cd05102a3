#include "components/dbgrid/dbgrid.h"

#include "components/dbgrid/gridaccessible.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/application.h"
#include "platform/messages.h"

#include <QAccessible>
#include <QHeaderView>
#include <QHash>
#include <QPainter>
#include <QPaintEvent>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QtMath>

using namespace Qt::StringLiterals;

namespace components {

// Puts the grid's own titles over the data source's field names, and marks the current
// row in the row indicator.
class DBGrid::TitleProxy : public QIdentityProxyModel
{
public:
    explicit TitleProxy(QObject *parent) : QIdentityProxyModel(parent) {}
    QHash<int, QString> titles; // source column -> title

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            const auto it = titles.constFind(section);
            if (it != titles.constEnd() && !it->isEmpty())
                return *it;
        }
        // a column clicked for the first time sorts from the least
        if (orientation == Qt::Horizontal && role == Qt::InitialSortOrderRole)
            return int(Qt::AscendingOrder);
        if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
            auto *source = static_cast<data::DataSource *>(sourceModel());
            if (source && source->dataset()->currentRow() == section)
                return u"\u25B6"_s;
            return QString();
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
    }
};

// Paints a cell's text straight away: a grid shows plain text only, and the kit's general
// item painting costs several times more per cell, which a long list redrawn at every
// filter change would feel. The texts drawn lately are kept laid out, so that a list shown
// again (a category clicked again, a scroll back) is not shaped letter by letter again.
// The selection's colour a third of the way from the background.
QColor quietHighlight(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base), mark = palette.color(QPalette::Highlight);
    return QColor((2 * base.red() + mark.red()) / 3, (2 * base.green() + mark.green()) / 3,
                  (2 * base.blue() + mark.blue()) / 3);
}

class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        bool selected = option.state & QStyle::State_Selected;
        if (selected && option.widget && !option.widget->hasFocus()) {
            // the current row of a grid the keyboard is elsewhere: marked, but quietly, so
            // that the grid the keys go to stands out
            painter->fillRect(option.rect, quietHighlight(option.palette));
            selected = false;
        } else if (selected) {
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        if (text.isEmpty())
            return;
        const QRect r = option.rect.adjusted(kMargin, 0, -kMargin, 0);
        // the view's painter mostly has them already; setting a font copies it each time
        if (painter->font() != option.font)
            painter->setFont(option.font);
        QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        if (!selected) {
            // a column that colours its values (a date overdue, say)
            if (const QVariant foreground = index.data(Qt::ForegroundRole); foreground.isValid())
                ink = foreground.value<QColor>();
        }
        if (painter->pen().color() != ink || painter->pen().style() != Qt::SolidLine)
            painter->setPen(ink);
        if (const QStaticText *laidOut = layout(text, option.font, option.fontMetrics, r.width())) {
            painter->drawStaticText(QPointF(r.left(), r.top() + (r.height() - laidOut->size().height()) / 2), *laidOut);
            return;
        }
        // more than one line: the breaks are shown as spaces
        painter->drawText(r, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                          option.fontMetrics.elidedText(text, Qt::ElideMiddle, r.width()));
    }

    // The width a cell needs to show `text` whole in `font`, its margins included. The text
    // is laid out once for measuring and painting alike.
    int cellWidth(const QString &text, const QFont &font) const
    {
        if (text.isEmpty())
            return 2 * kMargin;
        const QFontMetrics fm(font);
        if (const QStaticText *laidOut = layout(text, font, fm, QWIDGETSIZE_MAX))
            return qCeil(laidOut->size().width()) + 2 * kMargin + 1;
        return fm.horizontalAdvance(QString(text).replace(u'\n', u' ')) + 2 * kMargin + 1;
    }

    static constexpr int kMargin = 3; // left and right of a cell's text

private:
    struct LaidOut
    {
        QStaticText whole;
        int cutWidth = -1; // the width `cut` was made for
        QStaticText cut;   // the text cut with an ellipsis to fit cutWidth
    };

    static QStaticText prepared(const QString &text, const QFont &font)
    {
        QStaticText laidOut(text);
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.prepare(QTransform(), font);
        return laidOut;
    }

    // The text laid out in `font` to fit `width` (cut in the middle with an ellipsis when too
    // long, so that its start and end both show), or
    // nullptr for text that is not a single line.
    const QStaticText *layout(const QString &text, const QFont &font, const QFontMetrics &fm, int width) const
    {
        if (font != m_font) {
            m_cache.clear();
            m_font = font;
        }
        auto it = m_cache.find(text);
        if (it == m_cache.end()) {
            for (const QChar c : text)
                if (c == u'\n' || c == u'\r' || c == u'\t')
                    return nullptr;
            if (m_cache.size() >= kCacheSize)
                m_cache.clear();
            it = m_cache.insert(text, LaidOut{prepared(text, font), -1, QStaticText()});
        }
        LaidOut &l = *it;
        if (l.whole.size().width() <= width)
            return &l.whole;
        if (l.cutWidth != width) {
            l.cut = prepared(fm.elidedText(text, Qt::ElideMiddle, width), font);
            l.cutWidth = width;
        }
        return &l.cut;
    }

    static constexpr qsizetype kCacheSize = 4096; // several screens of cells
    mutable QFont m_font;
    mutable QHash<QString, LaidOut> m_cache;
};

// A header whose size hint does not measure every title again at each reset of the rows:
// the row indicator has a fixed width, and the title row is one line of the header's font.
class GridHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;
    QSize sizeHint() const override
    {
        if (orientation() == Qt::Vertical)
            return {width(), defaultSectionSize()};
        return {length(), fontMetrics().height() + 8};
    }

protected:
    // The row indicator is drawn flat and in one pass, the current row marked with a small
    // triangle: a column of styled header buttons, one a row, each drawn on its own, costs
    // more than the rows it stands by.
    void paintEvent(QPaintEvent *event) override
    {
        if (orientation() == Qt::Horizontal || count() == 0) {
            QHeaderView::paintEvent(event);
            return;
        }
        QPainter painter(viewport());
        const QRect area = event->rect();
        const int width = viewport()->width();
        const int end = qMax(0, length() - offset()); // below the last row
        const QRect rows = QRect(0, 0, width, end) & area;
        if (!rows.isEmpty()) {
            painter.fillRect(rows, palette().brush(QPalette::Button));
            const QColor line = palette().color(QPalette::Mid);
            painter.fillRect(width - 1, rows.top(), 1, rows.height(), line);
            const int first = visualIndexAt(rows.top());
            const int last = visualIndexAt(rows.bottom());
            for (int v = qMax(0, first); v <= (last < 0 ? count() - 1 : last); ++v) {
                const int row = logicalIndex(v);
                if (isSectionHidden(row))
                    continue;
                const int top = sectionViewportPosition(row);
                const int height = sectionSize(row);
                painter.fillRect(0, top + height - 1, width, 1, line);
                if (model() && !model()->headerData(row, Qt::Vertical).toString().isEmpty())
                    marker(&painter, QRect(0, top, width, height));
            }
        }
        if (end <= area.bottom()) {
            QStyleOptionHeader option;
            initStyleOption(&option);
            option.state &= ~QStyle::State_Horizontal;
            option.rect = QRect(0, end, width, viewport()->height() - end);
            style()->drawControl(QStyle::CE_HeaderEmptyArea, &option, &painter, this);
        }
    }

private:
    void marker(QPainter *painter, const QRect &rect) const
    {
        const QPointF c = QRectF(rect).center();
        const qreal h = qMin(rect.width(), rect.height()) * 0.3;
        const QPointF corners[] = {{c.x() - h * 0.6, c.y() - h}, {c.x() + h * 0.7, c.y()}, {c.x() - h * 0.6, c.y() + h}};
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(palette().color(QPalette::ButtonText));
        painter->drawPolygon(corners, 3);
        painter->restore();
    }
};

DBGrid::DBGrid(const QString &name, QWidget *parent) : QTableView(parent), m_proxy(new TitleProxy(this))
{
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(gridAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(name);
    setAccessibleName(name);
    setItemDelegate(new GridDelegate(this));
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false); // drawn by paintEvent
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical) {
        if (!m_fittingToRows)
            m_userSized.insert(logical);
    });
    connect(this, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit cellClicked(index.row());
    });
}

void DBGrid::setSortable(bool on)
{
    QHeaderView *header = horizontalHeader();
    if (on == m_sortable)
        return;
    m_sortable = on;
    header->setSectionsClickable(on);
    header->setSortIndicatorShown(on);
    // no order shown until the user asks for one
    header->setSortIndicator(-1, Qt::AscendingOrder);
    if (!on) {
        disconnect(header, &QHeaderView::sortIndicatorChanged, this, nullptr);
        return;
    }
    // a click on a title flips the header's indicator, which sorts the rows
    connect(header, &QHeaderView::sortIndicatorChanged, this, [this](int logical, Qt::SortOrder order) {
        if (!m_source || logical < 0)
            return;
        platform::runReported([this, logical, order] { m_source->sort(logical, order); });
        if (currentIndex().isValid())
            scrollTo(currentIndex());
    });
}

void DBGrid::setDataSource(data::DataSource *source)
{
    m_source = source;
    m_proxy->setSourceModel(source);
    setModel(m_proxy);
    if (!source)
        return;
    // the texts on screen may have changed: measured again at the next fit
    const auto rowsChanged = [this] { ++m_generation; };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::headerDataChanged, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        ++m_generation;
        // a filter or a refresh keeps the fields: the columns and their titles stay as they are
        if (m_source->dataset()->fieldNames() != m_appliedFields)
            applyColumns();
        syncSelectionFromDataset();
        fitColumns();
        // new rows: the user's own widths give way to the fitted ones
        m_userSized.clear();
        fitToRows();
    });
    // values changed in place (a computed column filled in later): the widths follow them,
    // the user's own widths stay
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, [this] {
        ++m_generation;
        fitToRows();
    });
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int first) {
        // rows read later come after the current one: the view stays where the user put it
        const int current = m_source->dataset()->currentRow();
        if (current >= 0 && first > current)
            return;
        syncSelectionFromDataset();
    });
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DBGrid::syncSelectionFromDataset);
    connect(source, &data::DataSource::currentRowChanged, this, &DBGrid::syncSelectionFromDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (m_syncing || !current.isValid() || !m_source)
                    return;
                data::Dataset *ds = m_source->dataset();
                if (ds->state() == data::DatasetState::Browse && ds->currentRow() != current.row())
                    ds->setCurrentRow(current.row());
            });
    applyColumns();
    syncSelectionFromDataset();
}

void DBGrid::setColumns(const QList<GridColumn> &columns)
{
    m_columns = columns;
    applyColumns();
}

void DBGrid::applyColumns()
{
    ++m_generation; // other titles
    if (!m_source)
        return;
    data::Dataset *ds = m_source->dataset();
    m_appliedFields = ds->fieldNames();
    QHeaderView *header = horizontalHeader();
    const int count = m_source->columnCount();
    m_proxy->titles.clear();
    if (m_columns.isEmpty()) {
        for (int c = 0; c < count; ++c)
            setColumnHidden(c, false);
        return;
    }
    for (int c = 0; c < count; ++c)
        setColumnHidden(c, true);
    int visual = 0;
    for (const GridColumn &col : std::as_const(m_columns)) {
        const int logical = m_source->columnIndex(col.field);
        if (logical < 0 || logical >= count || (!col.shows.isEmpty() && ds->fieldIndex(col.shows) < 0))
            continue; // a column the table lacks is dropped
        m_proxy->titles.insert(logical, col.title);
        setColumnHidden(logical, false);
        header->moveSection(header->visualIndex(logical), visual++);
    }
    m_proxy->headerDataChanged(Qt::Horizontal, 0, qMax(0, count - 1));
}

void DBGrid::fitColumnsOnceFilled(int maxWidth)
{
    m_fitWidth = maxWidth;
    m_fitted = false;
    fitColumns();
}

void DBGrid::fitColumns()
{
    // measuring texts is not free: a grid on a page nobody has opened yet waits for its show
    if (m_fitWidth <= 0 || m_fitted || !model() || model()->rowCount() == 0 || !isVisible())
        return;
    m_fitted = true;
    horizontalHeader()->setResizeContentsPrecision(100);
    resizeColumnsToContents();
    QHeaderView *header = horizontalHeader();
    for (int c = 0; c < header->count(); ++c) {
        if (!header->isSectionHidden(c) && header->sectionSize(c) > m_fitWidth)
            header->resizeSection(c, m_fitWidth);
    }
}

void DBGrid::setFitColumnsToRows(bool on)
{
    m_fitToRows = on;
    m_userSized.clear();
    horizontalHeader()->setStretchLastSection(false);
    fitToRows();
}

void DBGrid::fitToRows()
{
    if (!m_fitToRows || !model() || !isVisible() || m_fittingToRows)
        return;
    QHeaderView *header = horizontalHeader();
    QList<int> columns; // visible logical columns, in visual order
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    if (columns.isEmpty())
        return;
    // the rows on screen
    const int rows = model()->rowCount();
    const int first = rows > 0 ? qMax(0, rowAt(0)) : 0;
    const int lastOnScreen = rowAt(viewport()->height() - 1);
    const int last = lastOnScreen < 0 ? rows - 1 : lastOnScreen;
    const auto *delegate = static_cast<const GridDelegate *>(itemDelegate());
    const QFontMetrics titleMetrics(header->font());
    if (m_measured.generation != m_generation || m_measured.first != first || m_measured.last != last ||
        m_measured.columns != columns)
        m_measured = {columns, first, last, m_generation, {}};
    QList<int> wanted;
    for (int c : std::as_const(columns)) {
        if (m_userSized.contains(c)) {
            wanted << header->sectionSize(c);
            continue;
        }
        auto known = m_measured.width.constFind(c);
        if (known == m_measured.width.cend()) {
            int w = titleMetrics.horizontalAdvance(model()->headerData(c, Qt::Horizontal).toString()) + 16;
            for (int r = first; r <= last && r < rows; ++r)
                w = qMax(w, delegate->cellWidth(model()->index(r, c).data(Qt::DisplayRole).toString(), font()));
            known = m_measured.width.insert(c, w);
        }
        wanted << *known;
    }
    const int available = viewport()->width();
    int total = 0;
    for (int w : std::as_const(wanted))
        total += w;
    QList<int> widths = wanted;
    if (total <= available) {
        // a column a little wider than its values keeps its width: the columns do not
        // jiggle from one list to the next, and the grid is not laid out again for nothing
        constexpr int kSlack = 16;
        int kept = 0;
        for (int i = 0; i + 1 < columns.size(); ++i) {
            const int current = header->sectionSize(columns[i]);
            if (current >= wanted[i] && current - wanted[i] <= kSlack)
                widths[i] = current;
            kept += widths[i];
        }
        if (available - kept >= wanted.last()) {
            widths.last() = available - kept; // the last column takes the rest
        } else {
            widths = wanted;
            widths.last() += available - total;
        }
    } else {
        // too narrow: the columns the user sized keep theirs; of the others the narrow ones
        // keep their width and the wide ones share what is left equally
        int room = available;
        QList<int> open;
        for (int i = 0; i < columns.size(); ++i) {
            if (m_userSized.contains(columns[i]))
                room -= widths[i];
            else
                open << i;
        }
        constexpr int kLeast = 40;
        while (!open.isEmpty()) {
            const int share = qMax(kLeast, room / int(open.size()));
            QList<int> wide;
            for (int i : std::as_const(open)) {
                if (wanted[i] <= share)
                    room -= widths[i];
                else
                    wide << i;
            }
            if (wide.size() == open.size()) {
                for (int i : std::as_const(wide))
                    widths[i] = share;
                break;
            }
            open = wide;
        }
    }
    m_fittingToRows = true;
    for (int i = 0; i < columns.size(); ++i) {
        if (header->sectionSize(columns[i]) != widths[i])
            header->resizeSection(columns[i], widths[i]);
    }
    m_fittingToRows = false;
}

void DBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitToRows();
}

void DBGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        ++m_generation;
        QMetaObject::invokeMethod(this, &DBGrid::fitToRows, Qt::QueuedConnection);
    }
}

void DBGrid::setEmptyHint(const QString &hint)
{
    m_emptyHint = hint;
    viewport()->update();
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (m_fitToRows)
        QMetaObject::invokeMethod(this, &DBGrid::fitToRows, Qt::QueuedConnection);
    // once the show is over: a page shown only on the way to another one measures nothing
    if (m_fitWidth > 0 && !m_fitted)
        QMetaObject::invokeMethod(this, &DBGrid::fitColumns, Qt::QueuedConnection);
}

QStringList DBGrid::visibleTitles() const
{
    QStringList titles;
    if (!model())
        return titles;
    const QHeaderView *header = horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!isColumnHidden(logical))
            titles << model()->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

QRect DBGrid::cellRect(int row, int visibleColumn) const
{
    const QHeaderView *header = horizontalHeader();
    int seen = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (isColumnHidden(logical))
            continue;
        if (seen++ == visibleColumn)
            return visualRect(model()->index(row, logical));
    }
    return {};
}

void DBGrid::syncSelectionFromDataset()
{
    if (!m_source || !selectionModel())
        return;
    const int row = m_source->dataset()->currentRow();
    m_syncing = true;
    if (row < 0 || row >= m_proxy->rowCount()) {
        selectionModel()->clearSelection();
    } else {
        int firstVisible = 0;
        while (firstVisible < m_proxy->columnCount() && isColumnHidden(firstVisible))
            ++firstVisible;
        const QModelIndex index = m_proxy->index(row, qMin(firstVisible, m_proxy->columnCount() - 1));
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    // the row indicator moves: only the rows it leaves and reaches are drawn again
    const int rows = m_proxy->rowCount();
    for (int r : {m_markedRow, row}) {
        if (r >= 0 && r < rows)
            m_proxy->headerDataChanged(Qt::Vertical, r, r);
    }
    m_markedRow = row;
    m_syncing = false;
}

void DBGrid::setGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void DBGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    viewport()->update();
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    viewport()->update();
}

// The current row of the grid the keys go to, framed in a darker shade of the selection.
void DBGrid::paintFocusFrame()
{
    const QModelIndex current = currentIndex();
    if (!hasFocus() || !current.isValid() || !model())
        return;
    const QHeaderView *columns = horizontalHeader();
    int left = -1, right = -1;
    for (int v = 0; v < columns->count(); ++v) {
        const int column = columns->logicalIndex(v);
        if (columns->isSectionHidden(column))
            continue;
        if (left < 0)
            left = columnViewportPosition(column);
        right = columnViewportPosition(column) + columnWidth(column) - 1;
    }
    if (left < 0)
        return;
    const QRect row(QPoint(left, rowViewportPosition(current.row())),
                    QPoint(right, rowViewportPosition(current.row()) + rowHeight(current.row()) - 1));
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight).darker(160), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(row.adjusted(1, 1, -1, -1));
}

void DBGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    paintHintOrLines(event);
    paintFocusFrame();
}

void DBGrid::paintHintOrLines(QPaintEvent *event)
{
    if (!m_emptyHint.isEmpty() && (!model() || model()->rowCount() == 0)) {
        QPainter painter(viewport());
        painter.setPen(palette().color(QPalette::Disabled, QPalette::Text));
        painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         m_emptyHint);
        return;
    }
    if (!m_gridLines || !model())
        return;
    // A line below every row and right of every column, in the style's grid colour, over the
    // part of the viewport that rows and columns cover.
    const QHeaderView *rows = verticalHeader();
    const QHeaderView *columns = horizontalHeader();
    const int bottom = qMin(viewport()->height(), rows->length() - rows->offset()) - 1;
    const int right = qMin(viewport()->width(), columns->length() - columns->offset()) - 1;
    const QRect area = QRect(QPoint(0, 0), QPoint(right, bottom)) & event->rect();
    if (area.isEmpty())
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    QPainter painter(viewport());
    const int firstRow = rows->visualIndexAt(area.top());
    const int lastRow = rows->visualIndexAt(area.bottom());
    for (int v = firstRow; v >= 0 && v <= (lastRow < 0 ? rows->count() - 1 : lastRow); ++v) {
        const int row = rows->logicalIndex(v);
        if (rows->isSectionHidden(row))
            continue;
        painter.fillRect(area.left(), rowViewportPosition(row) + rowHeight(row) - 1, area.width(), 1, color);
    }
    const int firstColumn = columns->visualIndexAt(area.left());
    const int lastColumn = columns->visualIndexAt(area.right());
    for (int v = firstColumn; v >= 0 && v <= (lastColumn < 0 ? columns->count() - 1 : lastColumn); ++v) {
        const int column = columns->logicalIndex(v);
        if (columns->isSectionHidden(column))
            continue;
        painter.fillRect(columnViewportPosition(column) + columnWidth(column) - 1, area.top(), 1, area.height(), color);
    }
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QAbstractItemView::currentChanged(current, previous);
    if (!QAccessible::isActive())
        return;
    const int child = gridAccessibleChildIndex(this, current);
    if (child >= 0 && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(child);
        QAccessible::updateAccessibility(&event);
    }
}

void DBGrid::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QAbstractItemView::selectionChanged(selected, deselected);
    if (!QAccessible::isActive())
        return;
    const auto announce = [this](const QModelIndexList &indexes, QAccessible::Event type) {
        for (const QModelIndex &index : indexes) {
            const int child = gridAccessibleChildIndex(this, index);
            if (child < 0)
                continue;
            QAccessibleEvent event(this, type);
            event.setChild(child);
            QAccessible::updateAccessibility(&event);
            return; // one cell of the row stands for the row
        }
    };
    announce(selected.indexes(), QAccessible::SelectionAdd);
    announce(deselected.indexes(), QAccessible::SelectionRemove);
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
        event->accept();
        if (!m_source)
            return;
        data::Dataset *ds = m_source->dataset();
        if (!ds->isOpen() || ds->recordCount() == 0)
            return;
        if (m_confirmDelete && !platform::askOkCancel(u"Delete record?"_s))
            return;
        platform::runReported([this, ds] {
            if (m_deleteAction) {
                m_deleteAction();
                return;
            }
            ds->deleteRecord();
            // A row that leaves the list is gone from the file too: held back for a later
            // apply, it would come back at the next start. Not so in a form that writes its
            // changes together at its "Ok" (and drops them at "Anuluj").
            if (m_deleteWritesAtOnce && ds->cachedUpdates() && ds->applyUpdates(-1) > 0)
                reportPendingErrors(ds);
        });
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier) && isSignalConnected(QMetaMethod::fromSignal(&DBGrid::enterPressed))) {
        event->accept();
        emit enterPressed();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isSignalConnected(QMetaMethod::fromSignal(&DBGrid::dblClicked))) {
        QTableView::mouseDoubleClickEvent(event);
        return;
    }
    // Consumed: the view would otherwise take it as a fresh press once a dialog the handler
    // opened has closed, and move the cursor of a list re-read meanwhile.
    event->accept();
    emit dblClicked();
}

void reportPendingErrors(data::Dataset *dataset)
{
    if (const QString errors = dataset->pendingErrorText(); !errors.isEmpty())
        platform::showMessage(errors);
}

} // namespace components
