// click: a category click on a 100,000-row catalogue until the grid shows the result,
// against the data layer's filter alone (the same filter text over the same dataset).
#include "bench/catalogue/timing.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "documents/searchdialog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
void fillCatalogue(const QString &db, int rows)
{
    sqlite3 *h = nullptr;
    sqlite3_open(db.toUtf8().constData(), &h);
    sqlite3_exec(h, "begin; delete from dokumenty;", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "insert into dokumenty(nazwa, patch) values (?, ?)", -1, &st, nullptr);
    const char *cats[] = {"Budowa\\Umowy budowlane\\", "Transport\\Umowy przewozowe\\", "Kadry\\Świadectwa pracy\\",
                          "BHP\\Instrukcje stanowiskowe\\", "Księgowość\\Faktury\\"};
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = "Dokument nr " + QByteArray::number(i) + ".rtf";
        const char *patch = cats[i % 5];
        sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, patch, -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(h);
}
} // namespace

void clickFigure(const QTemporaryDir &dir)
{
    const QString folder = QDir(dir.path()).filePath(u"click"_s);
    QDir().mkpath(folder);
    const QDir pristine(QStringLiteral(PRISTINE_DIR));
    for (const QString &f : pristine.entryList(QDir::Files))
        QFile::copy(pristine.filePath(f), QDir(folder).filePath(f));
    fillCatalogue(QDir(folder).filePath(u"remvid.db"_s), 100000);
    QFile tree(QDir(folder).filePath(u"tree.txt"_s));
    tree.open(QIODevice::WriteOnly | QIODevice::Truncate);
    tree.write("\xEF\xBB\xBF" "Budowa\r\nTransport\r\nKadry\r\n\t\xC5\x9A" "wiadectwa pracy\r\n");
    tree.close();

    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    app::Windows windows(u"Remvid KV"_s, folder);
    windows.gl->resize(1280, 800);
    windows.gl->show();
    QTreeWidget *view = windows.gl->TreeView2;
    view->expandAll();
    QTreeWidgetItem *node = view->topLevelItem(2)->child(0);
    const QPoint at = view->visualItemRect(node).center();
    data::Dataset *addok = windows.fdb->addok;
    auto reset = [&] {
        addok->setFiltered(false);
        view->clearSelection();
        QCoreApplication::processEvents();
    };

    const QString filter = documents::categoryFilterText(node->text(0));
    const auto [ours, anchor] = bestPairMs({[&] {
                                               QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
                                               windows.gl->DBGrid2->model()->rowCount();
                                               windows.gl->DBGrid2->viewport()->repaint();
                                           },
                                           reset},
                                           {[&] {
                                               addok->setFiltered(false);
                                               addok->setFilter(filter);
                                               addok->setFiltered(true);
                                               addok->recordCount();
                                           },
                                           reset});
    if (addok->recordCount() != 20000)
        qFatal("click matched %d rows", addok->recordCount());
    print("click", ours, anchor);
    QDir::setCurrent(previous);
}
