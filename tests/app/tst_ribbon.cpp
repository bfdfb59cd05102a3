// The ribbon's tool bars dragged off to float and back, with the mouse as the window system
// delivers it.
#include "app/editionprofile.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/ribbon/ribbon.h"
#include "platform/messages.h"
#include "tests/support/appfolder.h"
#include "tests/support/testmain.h"

#include <QBoxLayout>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;
using components::RibbonToolBar;

namespace
{

// A drag with the left button held, as the window system reports it to the window it began
// in: press at `from`, moves in steps to `to`, release there (points in that window's
// coordinates at the start). Each event is told relative to where the window is at that
// moment: a window that moves with the pointer sees it stay still.
void drag(QWindow *window, const QPoint &from, const QPoint &to)
{
    const QPoint start = window->mapToGlobal(from);
    const QPoint end = window->mapToGlobal(to);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 8; ++step)
        QTest::mouseMove(window, window->mapFromGlobal(start + (end - start) * step / 8));
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(end));
}

// The centre of a tool bar's caption, in the coordinates of the window it is shown in.
QPoint captionCentre(RibbonToolBar *bar)
{
    auto *caption = bar->findChild<QLabel *>(bar->objectName() + u"Caption"_s);
    return caption->mapTo(caption->window(), caption->rect().center());
}

QStringList barsOf(QWidget *page)
{
    QStringList names;
    auto *layout = qobject_cast<QBoxLayout *>(page->layout());
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *bar = qobject_cast<RibbonToolBar *>(layout->itemAt(i)->widget()))
            names << bar->objectName();
    }
    return names;
}

} // namespace

class TestRibbon : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        recorder = std::make_unique<platform::MessageRecorder>();
        folder = std::make_unique<testsupport::AppFolder>();
        previousDir = QDir::currentPath();
        QDir::setCurrent(folder->path());
        windows = std::make_unique<app::Windows>(u"Remvid KV"_s, folder->path());
        windows->gl->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows->gl));
        ribbon = windows->gl->AdvToolBarPager1;
        QTest::mouseClick(ribbon->tabButton(app::PageDeklaracje), Qt::LeftButton);
        QTRY_COMPARE(ribbon->activePage(), int(app::PageDeklaracje));
    }
    void cleanup()
    {
        windows.reset();
        QDir::setCurrent(previousDir);
        folder.reset();
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u", ")));
        recorder.reset();
    }

    // Every tool bar floats but "Niezbędniki".
    void onlyNiezbednikiIsLocked()
    {
        QStringList locked;
        for (RibbonToolBar *bar : ribbon->findChildren<RibbonToolBar *>()) {
            if (bar->isLocked())
                locked << bar->caption();
        }
        QCOMPARE(locked, QStringList{u"Niezbędniki"_s});
    }

    // Dragged off the ribbon, a tool bar floats where it was dropped, above the main window,
    // and its buttons still work; dragged back over the ribbon it returns to its page, in its
    // place left of the page's other tool bar. A double click on a floating one docks it too.
    void toolBarFloatsAndReturns()
    {
        app::MainWindow *gl = windows->gl;
        auto *bar = ribbon->findChild<RibbonToolBar *>(u"AdvToolBar3"_s);
        QVERIFY(bar && bar->isVisible() && !bar->isFloating());
        QWidget *page = bar->parentWidget();
        QCOMPARE(barsOf(page), (QStringList{u"AdvToolBar3"_s, u"AdvToolBar4"_s}));

        // a drag that stays on the ribbon changes nothing
        const QPoint grip = captionCentre(bar);
        drag(gl->windowHandle(), grip, grip + QPoint(60, 0));
        QVERIFY(!bar->isFloating());
        QCOMPARE(barsOf(page), (QStringList{u"AdvToolBar3"_s, u"AdvToolBar4"_s}));

        // off the ribbon, into the content area
        const QPoint drop(grip.x() + 40, ribbon->geometry().bottom() + 200);
        drag(gl->windowHandle(), grip, drop);
        QVERIFY(bar->isFloating());
        QVERIFY(bar->isVisible());
        QVERIFY(bar->window() != gl);
        QCOMPARE(bar->windowTitle(), u"Dokumenty"_s);
        QVERIFY(bar->windowFlags() & Qt::Tool);
        QCOMPARE(barsOf(page), QStringList{u"AdvToolBar4"_s});
        const QPoint dropped = gl->mapToGlobal(drop);
        QVERIFY2(bar->frameGeometry().contains(dropped), qPrintable(u"%1,%2"_s.arg(bar->x()).arg(bar->y())));
        QVERIFY(mouseGrabberIsNone());

        // the floating window's buttons are the same buttons
        QCOMPARE(gl->ribbonButton(u"AdvToolBarButton10"_s)->window(), bar);
        QTest::mouseClick(gl->ribbonButton(u"AdvToolBarButton10"_s), Qt::LeftButton);
        QTRY_COMPARE(gl->contentPage(), int(app::ContentDeclarations));

        // moved while floating, with the same drag
        const QPoint before = bar->pos();
        drag(bar->windowHandle(), captionCentre(bar), captionCentre(bar) + QPoint(30, 20));
        QVERIFY(bar->isFloating());
        QCOMPARE(bar->pos(), before + QPoint(30, 20));

        // dropped over the ribbon: back in its place
        const QPoint overRibbon = bar->mapFromGlobal(ribbon->mapToGlobal(ribbon->rect().center()));
        drag(bar->windowHandle(), captionCentre(bar), overRibbon);
        QVERIFY(!bar->isFloating());
        QCOMPARE(bar->parentWidget(), page);
        QVERIFY(bar->isVisible());
        QCOMPARE(barsOf(page), (QStringList{u"AdvToolBar3"_s, u"AdvToolBar4"_s}));
        QVERIFY(mouseGrabberIsNone());

        // floating again, then a double click puts it back
        drag(gl->windowHandle(), captionCentre(bar), drop);
        QVERIFY(bar->isFloating());
        QTest::mouseDClick(bar->windowHandle(), Qt::LeftButton, {}, captionCentre(bar));
        QTRY_VERIFY(!bar->isFloating());
        QCOMPARE(barsOf(page), (QStringList{u"AdvToolBar3"_s, u"AdvToolBar4"_s}));
    }

    // The second tool bar of a page returns right of the first, also when the first floats.
    void toolBarsReturnToTheirOwnPlaces()
    {
        app::MainWindow *gl = windows->gl;
        auto *first = ribbon->findChild<RibbonToolBar *>(u"AdvToolBar3"_s);
        auto *second = ribbon->findChild<RibbonToolBar *>(u"AdvToolBar4"_s);
        QWidget *page = first->parentWidget();
        const int below = ribbon->geometry().bottom() + 150;
        drag(gl->windowHandle(), captionCentre(second), QPoint(captionCentre(second).x(), below));
        drag(gl->windowHandle(), captionCentre(first), QPoint(captionCentre(first).x(), below + 150));
        QVERIFY(first->isFloating() && second->isFloating());
        QCOMPARE(barsOf(page), QStringList());
        const QPoint overRibbon = ribbon->mapToGlobal(ribbon->rect().center());
        drag(second->windowHandle(), captionCentre(second), second->mapFromGlobal(overRibbon));
        QCOMPARE(barsOf(page), QStringList{u"AdvToolBar4"_s});
        drag(first->windowHandle(), captionCentre(first), first->mapFromGlobal(overRibbon));
        QCOMPARE(barsOf(page), (QStringList{u"AdvToolBar3"_s, u"AdvToolBar4"_s}));
    }

    // "Niezbędniki" stays where it is, whatever the drag.
    void lockedToolBarStays()
    {
        app::MainWindow *gl = windows->gl;
        ribbon->setActivePage(app::PageBazyDanych);
        auto *bar = ribbon->findChild<RibbonToolBar *>(u"AdvToolBar1"_s);
        QVERIFY(bar && bar->isVisible());
        QWidget *page = bar->parentWidget();
        drag(gl->windowHandle(), captionCentre(bar),
             QPoint(captionCentre(bar).x(), ribbon->geometry().bottom() + 200));
        QVERIFY(!bar->isFloating());
        QCOMPARE(bar->parentWidget(), page);
        QCOMPARE(bar->window(), gl);
    }

private:
    static bool mouseGrabberIsNone() { return QWidget::mouseGrabber() == nullptr; }

    std::unique_ptr<platform::MessageRecorder> recorder;
    std::unique_ptr<testsupport::AppFolder> folder;
    std::unique_ptr<app::Windows> windows;
    components::Ribbon *ribbon = nullptr;
    QString previousDir;
};

TARVIK_TEST_MAIN(TestRibbon)
#include "tst_ribbon.moc"
