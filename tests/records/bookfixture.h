#pragma once

// What the record-book tests share: the application over a fresh folder, clicks on grid
// cells, and answers to the modal dialogs.

#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/messages.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace bookfixture {

using namespace Qt::StringLiterals;

// The application started over a fresh folder whose databases `prepare` may change first.
struct Books
{
    explicit Books(const std::function<void(testsupport::AppFolder &)> &prepare = {})
    {
        if (prepare)
            prepare(folder);
        windows = std::make_unique<app::Windows>(u"TARVIK 2015 - TRANSPORT"_s, folder.path());
        windows->gl->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows->gl));
    }
    app::MainWindow *gl() const { return windows->gl; }
    data::DataModule *fdb() const { return windows->fdb; }
    // Shows content page `index` and lets its widgets take their sizes.
    void showPage(int index) const
    {
        windows->gl->selectContentPage(index);
        QApplication::processEvents();
    }
    // Ends the run so the database files can be read (the connections hold exclusive locks).
    void close() { windows.reset(); }
    QStringList query(const QString &db, const QString &sql) const { return folder.query(db, sql); }

    testsupport::AppFolder folder;
    std::unique_ptr<app::Windows> windows;
};

// A mouse click (or double click) on the cell at (row, visible column) of a grid.
inline void clickCell(components::DBGrid *grid, int row, int column = 0)
{
    const QRect r = grid->cellRect(row, column);
    QVERIFY2(r.isValid(), "no such cell");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

// A double click as the mouse makes it: press, release, double-click press, release.
inline void doubleClickAt(components::DBGrid *grid, const QPoint &pos)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, pos);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, pos);
}

// Clicks a visible, enabled button named `name` below `root`.
inline bool press(QWidget *root, const QString &name)
{
    auto *b = root->findChild<QAbstractButton *>(name);
    if (!b || !b->isVisibleTo(root->window())) {
        qWarning("no visible button %s", qPrintable(name));
        return false;
    }
    return testsupport::clickButton(root, name);
}

// Runs `action` on the next modal dialog. A dialog the action left open is closed
// afterwards (and the test fails), so a missing answer cannot hang the run.
inline void whenShown(std::function<void(QDialog *)> action)
{
    testsupport::onNextModal([action](QWidget *w) {
        auto *dialog = qobject_cast<QDialog *>(w);
        QVERIFY2(dialog, "the modal window is not a dialog");
        action(dialog);
        if (dialog->isVisible()) {
            QTest::qFail("the dialog was left open", __FILE__, __LINE__);
            dialog->reject();
        }
    });
}

// Types `text` key by key into `w`; Polish letters arrive as the text of their key events
// (QTest::keyClicks takes ASCII only).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), {});
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), {});
        }
    }
}

// Types `text` into the field named `name` of a dialog.
inline void type(QWidget *dialog, const QString &name, const QString &text)
{
    auto *w = dialog->findChild<QWidget *>(name);
    QVERIFY2(w, qPrintable(u"no field "_s + name));
    typeText(w, text);
}

} // namespace bookfixture
