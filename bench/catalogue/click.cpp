// click: a category click on a 100,000-row catalogue until the grid shows the result,
// against the data layer's filter alone (the same filter text over the same dataset).
// click_peer: the same click against the way a typical Qt program does it: a
// QSortFilterProxyModel with a substring filter over a QStandardItemModel holding the rows,
// shown in a QTableView of the grid's size and painted.
// click_limit: the same click against the data layer's filter plus a bare widget painting
// the same page of texts in the same font: what the click cannot go below.
#include "bench/catalogue/timing.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "documents/searchdialog.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPainter>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Replaces the contents of dokumenty with `rows` generated documents dealt evenly over five
// categories. With 100,000 rows each category gets 20,000, the number clickFigure() checks its
// results against.
void fillCatalogue(const QString &db, int rows)
{
    sqlite3 *h = nullptr;
    sqlite3_open(db.toUtf8().constData(), &h);
    // One transaction around the delete and all inserts; without it SQLite would commit every row
    // separately, which is far slower.
    sqlite3_exec(h, "begin; delete from dokumenty;", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "insert into dokumenty(nazwa, patch) values (?, ?)", -1, &st, nullptr);
    const char *cats[] = {"Budowa\\Umowy budowlane\\", "Transport\\Umowy przewozowe\\", "Kadry\\Świadectwa pracy\\",
                          "BHP\\Instrukcje stanowiskowe\\", "Księgowość\\Faktury\\"};
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = "Dokument nr " + QByteArray::number(i) + ".rtf";
        // Row 7, for example, becomes "Dokument nr 7.rtf" under cats[2], the Kadry path, since 7 %
        // 5 is 2.
        const char *patch = cats[i % 5];
        // SQLITE_TRANSIENT makes SQLite copy the name, because the QByteArray dies at the end of
        // each round while the binding outlives it. The category below is a string literal, so
        // SQLITE_STATIC is enough there.
        sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, patch, -1, SQLITE_STATIC);
        sqlite3_step(st);
        // A stepped statement must be reset before it takes new bindings.
        sqlite3_reset(st);
    }
    // Finalised before the close: sqlite3_close() refuses a connection that still has open
    // statements.
    sqlite3_finalize(st);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}
// Paints a page of texts in two columns and nothing else: the least a grid showing them does.
class BarePage : public QWidget
{
public:
    // Only read, not owned. No signals are connected, so a change of the model causes no repaint
    // here; the caller asks for it.
    QAbstractItemModel *model = nullptr;
    int nameColumn = 0, pathColumn = 1;
    int rowHeight = 20;
    int firstColumnWidth = 200;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        painter.setPen(palette().color(QPalette::Text));
        // The extra row covers one cut off at the bottom: at height 410 and rowHeight 20 this
        // gives 21, the last starting at y = 400. A shorter model limits it further. rowHeight
        // must not be 0.
        const int rows = qMin(model->rowCount(), height() / rowHeight + 1);
        for (int r = 0; r < rows; ++r) {
            const QRect line(0, r * rowHeight, width(), rowHeight);
            painter.drawText(line.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             model->index(r, nameColumn).data().toString());
            painter.drawText(line.adjusted(firstColumnWidth + 3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                             model->index(r, pathColumn).data().toString());
        }
    }
};
} // namespace

// Runs the real application on a private copy of the data and prints three figures. The same
// `click` is timed anew in each pair, so every ratio compares runs taken in turn. A filter result
// of the wrong size ends the program instead of giving a figure.
void clickFigure(const QTemporaryDir &dir)
{
    const QString folder = QDir(dir.path()).filePath(u"click"_s);
    QDir().mkpath(folder);
    const QDir pristine(QStringLiteral(PRISTINE_DIR));
    for (const QString &f : pristine.entryList(QDir::Files))
        QFile::copy(pristine.filePath(f), QDir(folder).filePath(f));
    // Filled before Windows is constructed, so the application starts on the full catalogue.
    fillCatalogue(QDir(folder).filePath(u"remvid.db"_s), 100000);
    QFile tree(QDir(folder).filePath(u"tree.txt"_s));
    tree.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The leading tab puts the last line under Kadry. The literal is split after the escapes
    // because a hex escape takes in every hex digit that follows, and the B of "Budowa" is one.
    tree.write("\xEF\xBB\xBF" "Budowa\r\nTransport\r\nKadry\r\n\t\xC5\x9A" "wiadectwa pracy\r\n");
    tree.close();

    // The current directory belongs to the whole process, so it is kept here and put back at the
    // end.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    app::Windows windows(u"Remvid KV"_s, folder);
    windows.gl->resize(1280, 800);
    windows.gl->show();
    QTreeWidget *view = windows.gl->TreeView2;
    // An item under a collapsed parent has no visible rectangle, and the click position is taken
    // from one. Item 2 is Kadry, and its first child is the category clicked.
    view->expandAll();
    QTreeWidgetItem *node = view->topLevelItem(2)->child(0);
    const QPoint at = view->visualItemRect(node).center();
    data::Dataset *addok = windows.fdb->addok;
    // Run before each timed run and outside its timing. It brings back the whole catalogue and an
    // empty selection, and handles the pending events so that their cost does not fall into the
    // next measurement.
    auto reset = [&] {
        addok->setFiltered(false);
        view->clearSelection();
        QCoreApplication::processEvents();
    };

    const QString filter = documents::categoryFilterText(node->text(0));
    components::DBGrid *grid = windows.gl->DBGrid2;
    const Timed click{[&] {
                          QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                          grid->model()->rowCount();
                          // repaint() draws before it returns, so the drawing is part of the timed
                          // run; update() would leave it to the event loop.
                          grid->viewport()->repaint();
                      },
                      reset};
    const auto filterAlone = [&] {
        addok->setFiltered(false);
        addok->setFilter(filter);
        addok->setFiltered(true);
        addok->recordCount();
    };
    const auto [ours, anchor] = bestPairMs(click, {filterAlone, reset});
    // bestPairMs() runs the anchor last in each round, so this is the count filterAlone left: one
    // category in five of 100,000.
    if (addok->recordCount() != 20000)
        qFatal("click matched %d rows", addok->recordCount());
    print("click", ours, anchor);

    // the typical Qt program: the same rows in item models, the same category as a substring
    QStandardItemModel items;
    // The filter is still on from the last run; without this only 20,000 rows would be copied.
    addok->setFiltered(false);
    const int nameColumn = addok->fieldIndex(u"nazwa"_s);
    const int pathColumn = addok->fieldIndex(u"patch"_s);
    {
        const int rows = addok->recordCount();
        QList<QStandardItem *> names, paths;
        for (int r = 0; r < rows; ++r) {
            names << new QStandardItem(windows.fdb->Datadok->index(r, nameColumn).data().toString());
            paths << new QStandardItem(windows.fdb->Datadok->index(r, pathColumn).data().toString());
        }
        // appendColumn() takes ownership of the items. Names become column 0 and paths column 1,
        // the column the proxy filters on.
        items.appendColumn(names);
        items.appendColumn(paths);
    }
    items.setHorizontalHeaderLabels({u"Nazwa dokumentu"_s, u"patch"_s});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&items);
    proxy.setFilterKeyColumn(1);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    QTableView peer;
    peer.setModel(&proxy);
    peer.setFont(grid->font());
    peer.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height, column widths, font and size are taken from the grid, so that both views have a
    // like page to draw.
    peer.verticalHeader()->setDefaultSectionSize(grid->verticalHeader()->defaultSectionSize());
    peer.setColumnWidth(0, grid->columnWidth(nameColumn));
    peer.setColumnWidth(1, grid->columnWidth(pathColumn));
    peer.resize(grid->size());
    peer.show();
    QCoreApplication::processEvents();
    const QString category = node->text(0);
    const auto [oursAgain, peerTime] =
        bestPairMs(click, {[&] {
                               proxy.setFilterFixedString(category);
                               proxy.rowCount();
                               peer.viewport()->repaint();
                           },
                           [&] {
                               proxy.setFilterFixedString(QString());
                               QCoreApplication::processEvents();
                           }});
    // The peer ran last, so its filter is still set. The category text occurs in just one of the
    // five paths, hence the same 20,000.
    if (proxy.rowCount() != 20000)
        qFatal("the peer matched %d rows", proxy.rowCount());
    print("click_peer", oursAgain, peerTime);
    // Hidden so that it takes no part in the painting during the last pair.
    peer.hide();

    // the floor: the data layer's filter and a widget that paints the page's texts only
    BarePage bare;
    // The application's own model, not the copy: after filterAlone() the widget paints the
    // filtered rows.
    bare.model = windows.fdb->Datadok;
    bare.nameColumn = nameColumn;
    bare.pathColumn = pathColumn;
    bare.setFont(grid->font());
    bare.rowHeight = grid->verticalHeader()->defaultSectionSize();
    bare.firstColumnWidth = grid->columnWidth(nameColumn);
    // The viewport's size, as this widget has no headers; the peer got the whole grid's size
    // because it has its own.
    bare.resize(grid->viewport()->size());
    // repaint() does nothing on a hidden widget, so it must be shown before the timing starts.
    bare.show();
    QCoreApplication::processEvents();
    const auto [oursOnceMore, limit] = bestPairMs(click, {[&] {
                                                              filterAlone();
                                                              bare.repaint();
                                                          },
                                                          reset});
    print("click_limit", oursOnceMore, limit);
    QDir::setCurrent(previous);
}
