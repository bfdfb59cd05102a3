#include "components/dbgrid/dbgrid.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "tests/support/testmain.h"

#include <QAccessible>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// A grid over a two-column table: a long name beside an empty cell, then short names.
struct Fixture
{
    Fixture()
    {
        const QString path = dir.filePath(u"t.db"_s);
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        const char *sql = "create table t (nazwa text, patch text);"
                          "insert into t values ('Umowa o roboty budowlane z podwykonawcą wraz z harmonogramem', ''),"
                          " ('Faktura', ''), ('Protokół', '');";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("cannot make the table");
        sqlite3_close(db);
        connection = std::make_unique<data::Connection>(u"c"_s);
        connection->setDatabase(path);
        connection->open();
        dataset = std::make_unique<data::Dataset>(u"adt"_s, connection.get(), u"t"_s, false);
        source = std::make_unique<data::DataSource>(u"Datat"_s, dataset.get());
        dataset->open();
        grid = std::make_unique<components::DBGrid>(u"grid"_s);
        grid->setDataSource(source.get());
        grid->setGridLines(false);
        grid->resize(500, 200);
        grid->setColumnWidth(0, 80);
        grid->setColumnWidth(1, 200);
        grid->show();
        if (!QTest::qWaitForWindowExposed(grid.get()))
            qFatal("the grid did not show");
    }
    ~Fixture()
    {
        grid.reset();
        source.reset();
        dataset.reset();
        connection.reset();
    }

    // The columns [left, right) of the viewport's pixels in the band of visible row `row`
    // that differ from the background.
    int inkRight(int row) const
    {
        const QImage image = grid->viewport()->grab().toImage();
        const QRect band(0, grid->rowViewportPosition(row) + 1, image.width(), grid->rowHeight(row) - 2);
        const QRgb background = image.pixel(image.width() - 1, band.top());
        int right = -1;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != background)
                    right = qMax(right, x);
        return right;
    }

    QTemporaryDir dir;
    std::unique_ptr<data::Connection> connection;
    std::unique_ptr<data::Dataset> dataset;
    std::unique_ptr<data::DataSource> source;
    std::unique_ptr<components::DBGrid> grid;
};

} // namespace

class TestDbGrid : public QObject
{
    Q_OBJECT
private slots:
    // A left double click anywhere in the cell area is the grid's double click: on a cell,
    // right of the last column, below the last row; the current row stays. Enter is told
    // apart for the page to act on.
    void doubleClickAnywhereAndEnter_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<int>("row"); // the current row afterwards
        QTest::newRow("on a cell") << QPoint(40, 5) << int(Qt::LeftButton) << 1 << 0;
        QTest::newRow("right of the last column") << QPoint(400, 5) << int(Qt::LeftButton) << 1 << 1;
        QTest::newRow("below the last row") << QPoint(40, 150) << int(Qt::LeftButton) << 1 << 1;
        QTest::newRow("right button") << QPoint(40, 5) << int(Qt::RightButton) << 0 << 0;
    }
    void doubleClickAnywhereAndEnter()
    {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(int, emitted);
        QFETCH(int, row);
        Fixture f;
        f.dataset->setCurrentRow(1);
        QVERIFY(f.grid->viewport()->rect().contains(at));
        QSignalSpy dbl(f.grid.get(), &components::DBGrid::dblClicked);
        QSignalSpy enter(f.grid.get(), &components::DBGrid::enterPressed);
        // as the mouse makes it: a click, then the second press that makes it a double click
        QTest::mouseClick(f.grid->viewport(), Qt::MouseButton(button), {}, at);
        QTest::mouseDClick(f.grid->viewport(), Qt::MouseButton(button), {}, at);
        QTest::mouseRelease(f.grid->viewport(), Qt::MouseButton(button), {}, at);
        QCOMPARE(dbl.size(), emitted);
        QCOMPARE(f.dataset->currentRow(), row);
        QTest::keyClick(f.grid.get(), Qt::Key_Return);
        QTest::keyClick(f.grid.get(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(enter.size(), 2);
        QCOMPARE(dbl.size(), emitted);
    }

    void longTextStaysInItsColumn()
    {
        Fixture f;
        f.dataset->setCurrentRow(1); // row 0 unselected: its background is plain
        const int narrow = f.inkRight(0);
        QVERIFY(narrow > 0);                         // something is drawn
        QVERIFY(narrow < f.grid->columnWidth(0));    // cut with an ellipsis, nothing spills over
        // wider, the same text shows further, then cut again when narrowed back
        f.grid->setColumnWidth(0, 420);
        const int wide = f.inkRight(0);
        QVERIFY2(wide > f.grid->columnWidth(0) / 2, qPrintable(QString::number(wide)));
        f.grid->setColumnWidth(0, 80);
        QCOMPARE(f.inkRight(0), narrow);
    }

    void gridLinesBetweenCellsOnly()
    {
        Fixture f;
        f.dataset->setCurrentRow(2);
        f.grid->setGridLines(true);
        const QImage image = f.grid->viewport()->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, 1);
        const int lineY = f.grid->rowViewportPosition(0) + f.grid->rowHeight(0) - 1;
        const int lineX = f.grid->columnViewportPosition(0) + f.grid->columnWidth(0) - 1;
        const int lastY = f.grid->rowViewportPosition(2) + f.grid->rowHeight(2) - 1;
        const int right = f.grid->columnViewportPosition(1) + f.grid->columnWidth(1) - 1;
        QVERIFY(image.pixel(lineX + 40, lineY) != background); // below row 0, in column 1
        QVERIFY(image.pixel(lineX, lineY - 3) != background);  // right of column 0, in row 0
        QVERIFY(image.pixel(right, lastY - 3) != background);  // right of the last column
        // nothing beyond the rows and the columns
        QCOMPARE(image.pixel(lineX, lastY + 5), background);
        QCOMPARE(image.pixel(right + 5, lineY), background);
        f.grid->setGridLines(false);
        QCOMPARE(f.grid->viewport()->grab().toImage().pixel(lineX + 40, lineY), background);
    }

    void columnsStayThroughFilterAndReopen()
    {
        Fixture f;
        f.grid->setColumns({{u"patch"_s, u"Ścieżka"_s}, {u"nazwa"_s, u"Nazwa"_s}});
        const QStringList titles{u"Ścieżka"_s, u"Nazwa"_s};
        QCOMPARE(f.grid->visibleTitles(), titles);
        f.dataset->refilter(u"nazwa = 'Faktura'"_s);
        QCOMPARE(f.grid->model()->rowCount(), 1);
        QCOMPARE(f.grid->visibleTitles(), titles);
        f.dataset->close();
        f.dataset->open();
        QCOMPARE(f.grid->model()->rowCount(), 1); // the filter is kept by the dataset
        QCOMPARE(f.grid->visibleTitles(), titles);
        QCOMPARE(f.grid->horizontalHeader()->logicalIndex(0), 1); // patch first
    }

    // Assistive tools see a table of the shown columns in their shown order, titled by
    // column headers, whose cells read the rows as the grid shows them, also after a filter.
    void accessibleTableOfTheShownColumns()
    {
        Fixture f;
        f.grid->setColumns({{u"nazwa"_s, u"Nazwa"_s}});
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(f.grid.get());
        QCOMPARE(iface->role(), QAccessible::Table);
        QAccessibleTableInterface *table = iface->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->columnCount(), 1);
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(table->columnDescription(0), u"Nazwa"_s);
        QCOMPARE(iface->childCount(), 4); // the header row and three rows
        QCOMPARE(iface->child(0)->role(), QAccessible::ColumnHeader);
        QCOMPARE(iface->child(0)->text(QAccessible::Name), u"Nazwa"_s);
        QAccessibleInterface *cell = table->cellAt(1, 0);
        QCOMPARE(cell->role(), QAccessible::Cell);
        QCOMPARE(cell->text(QAccessible::Name), u"Faktura"_s);
        QCOMPARE(iface->indexOfChild(cell), 2);
        const QList<QAccessibleInterface *> headers = cell->tableCellInterface()->columnHeaderCells();
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), u"Nazwa"_s);

        f.grid->setColumns({{u"patch"_s, u"Ścieżka"_s}, {u"nazwa"_s, u"Nazwa"_s}});
        QCOMPARE(table->columnCount(), 2);
        QCOMPARE(table->columnDescription(0), u"Ścieżka"_s);
        QCOMPARE(table->cellAt(1, 1)->text(QAccessible::Name), u"Faktura"_s);

        f.dataset->refilter(u"nazwa = 'Protokół'"_s);
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->cellAt(0, 1)->text(QAccessible::Name), u"Protokół"_s);
        QVERIFY(!table->cellAt(1, 1));
    }

    // Fitted to the rows shown: the long name whole while there is room, the last column
    // taking the rest; narrower than the values, the columns share the width with no
    // horizontal scrolling; fewer rows, narrower columns.
    void columnsFitTheRowsShown()
    {
        Fixture f;
        f.grid->setFitColumnsToRows(true);
        const QString longName = f.dataset->field(u"nazwa"_s).toString();
        const QFontMetrics metrics(f.grid->font());
        const int viewport = f.grid->viewport()->width();
        QTRY_VERIFY(f.grid->columnWidth(0) >= metrics.horizontalAdvance(longName) + 6);
        QCOMPARE(f.grid->columnWidth(0) + f.grid->columnWidth(1), viewport);

        f.grid->resize(220, 200); // the window made narrow
        QTRY_VERIFY(f.grid->columnWidth(0) < metrics.horizontalAdvance(longName));
        QCOMPARE(f.grid->columnWidth(0) + f.grid->columnWidth(1), f.grid->viewport()->width());
        QVERIFY(!f.grid->horizontalScrollBar()->isVisible());

        f.grid->resize(500, 200);
        f.dataset->refilter(u"nazwa = 'Faktura'"_s);
        QTRY_VERIFY(f.grid->columnWidth(0) < metrics.horizontalAdvance(longName) / 2);
        QVERIFY(f.grid->columnWidth(0) >= metrics.horizontalAdvance(u"Faktura"_s) + 6);
        QCOMPARE(f.grid->columnWidth(0) + f.grid->columnWidth(1), f.grid->viewport()->width());
    }

    // A column the user drags keeps its width through a resize, until the rows change.
    void draggedColumnKeepsItsWidthUntilTheRowsChange()
    {
        Fixture f;
        f.grid->setFitColumnsToRows(true);
        QHeaderView *header = f.grid->horizontalHeader();
        QTRY_VERIFY(f.grid->columnWidth(0) > 150);
        const int fitted = f.grid->columnWidth(0);
        const int y = header->height() / 2;
        const QPoint grip(header->sectionViewportPosition(0) + fitted - 1, y);
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(header->viewport(), grip - QPoint(70, 0));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, grip - QPoint(70, 0));
        QCOMPARE(f.grid->columnWidth(0), fitted - 70);
        f.grid->resize(560, 200);
        QTRY_COMPARE(f.grid->columnWidth(0) + f.grid->columnWidth(1), f.grid->viewport()->width());
        QCOMPARE(f.grid->columnWidth(0), fitted - 70);
        f.dataset->refilter(QString()); // the rows are read again
        QTRY_COMPARE(f.grid->columnWidth(0), fitted);
    }

    // An empty grid says so inside itself; the hint is no row.
    void emptyGridShowsItsHint()
    {
        Fixture f;
        f.grid->setEmptyHint(u"Rejestr jest pusty."_s);
        const auto inked = [&f] {
            const QImage image = f.grid->viewport()->grab().toImage();
            const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
            int count = 0;
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += image.pixel(x, y) != background;
            return count;
        };
        f.dataset->refilter(u"nazwa = 'nic takiego'"_s);
        QCOMPARE(f.grid->model()->rowCount(), 0);
        QCOMPARE(f.dataset->recordCount(), 0);
        QVERIFY(inked() > 20); // the grey text
        f.grid->setEmptyHint(QString());
        QCOMPARE(inked(), 0);
    }

    void rowIndicatorMarksTheCurrentRow()
    {
        Fixture f;
        auto markedRows = [&] {
            const QImage image = f.grid->verticalHeader()->viewport()->grab().toImage();
            const QRgb plain = image.pixel(1, 1);
            QList<int> rows;
            for (int row = 0; row < 3; ++row) {
                const int top = f.grid->rowViewportPosition(row);
                bool marked = false;
                for (int y = top + 2; y < top + f.grid->rowHeight(row) - 2; ++y)
                    for (int x = 1; x < image.width() - 2; ++x)
                        marked = marked || qGray(image.pixel(x, y)) < qGray(plain) - 60;
                if (marked)
                    rows << row;
            }
            return rows;
        };
        QCOMPARE(markedRows(), QList<int>{0});
        f.dataset->next();
        f.dataset->next();
        QCOMPARE(markedRows(), QList<int>{2});
    }

    // A sortable grid sorts by a click on a column's title, the other way at the next click;
    // the row the user was on stays current. A grid not made sortable ignores the clicks.
    void clickOnATitleSorts()
    {
        Fixture f;
        auto names = [&f] {
            QStringList out;
            for (int r = 0; r < f.grid->model()->rowCount(); ++r)
                out << f.grid->model()->index(r, 0).data().toString().left(8);
            return out;
        };
        QHeaderView *header = f.grid->horizontalHeader();
        const QPoint title(header->sectionViewportPosition(0) + 20, header->height() / 2);
        const QStringList asRead = names();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(names(), asRead);

        f.grid->setSortable(true);
        f.dataset->setCurrentRow(2); // Protokół
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(names(), (QStringList{u"Faktura"_s, u"Protokół"_s, u"Umowa o "_s}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(f.dataset->field(u"nazwa"_s).toString(), u"Protokół"_s);
        QCOMPARE(f.grid->currentIndex().row(), 1);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(names(), (QStringList{u"Umowa o "_s, u"Protokół"_s, u"Faktura"_s}));
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(f.dataset->field(u"nazwa"_s).toString(), u"Protokół"_s);
    }

    // The current row of the grid the keys go to is framed and filled with the selection's
    // colour; once the user clicks elsewhere it stays marked, quietly, without the frame.
    void focusedGridMarksItsCurrentRowPlainly()
    {
        Fixture f;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *other = new QLineEdit(&window);
        layout->addWidget(other);
        f.grid->setParent(&window);
        layout->addWidget(f.grid.get());
        window.resize(500, 260);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto at = [&](int row) {
            const QImage image = f.grid->viewport()->grab().toImage();
            const int top = f.grid->rowViewportPosition(row);
            // the frame's edge, and the empty second column in the middle of the row
            return std::pair{image.pixel(2, top + 1),
                             image.pixel(f.grid->columnViewportPosition(1) + 100, top + f.grid->rowHeight(row) / 2)};
        };
        const QPalette palette = f.grid->palette();
        const QRgb highlight = palette.color(QPalette::Highlight).rgb();
        const QRgb frame = palette.color(QPalette::Highlight).darker(160).rgb();
        const QRgb base = palette.color(QPalette::Base).rgb();

        QTest::mouseClick(f.grid->viewport(), Qt::LeftButton, {}, f.grid->cellRect(1, 0).center());
        QVERIFY(f.grid->hasFocus());
        QCOMPARE(f.dataset->currentRow(), 1);
        QCOMPARE(at(1).first, frame);
        QCOMPARE(at(1).second, highlight);
        QCOMPARE(at(0).second, base);

        QTest::mouseClick(other, Qt::LeftButton);
        QVERIFY(other->hasFocus());
        const auto [edge, middle] = at(1);
        QVERIFY(edge != frame);
        QVERIFY(middle != highlight);
        QVERIFY(middle != base);
        QCOMPARE(at(0).second, base);
        f.grid->setParent(nullptr); // the fixture deletes it
    }
};

TARVIK_TEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"
