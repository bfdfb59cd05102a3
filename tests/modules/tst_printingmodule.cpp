// Printing through the module the program loads from beside its executable: this test links
// no printing of its own, as the program links none.
#include "platform/printing.h"
#include "tests/support/gui.h"

#include <QApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestPrintingModule : public QObject
{
    Q_OBJECT

private slots:
    void previewShowsThePagesPainted()
    {
        int painted = 0;
        const platform::PrintedPages pages{
            u"Karta pojazdu PO 1234"_s,
            [](QPagedPaintDevice *device) { device->setPageOrientation(QPageLayout::Landscape); },
            [&painted](QPagedPaintDevice *device) {
                // One newPage() between the two texts makes two pages, which must agree with the
                // number returned.
                QPainter painter(device);
                painter.drawText(100, 100, u"Strona 1"_s);
                device->newPage();
                painter.drawText(100, 100, u"Strona 2"_s);
                ++painted;
                return 2;
            }};
        QString title;
        // Neither starting value, -1 nor portrait, is an expected result, so a dialog without a
        // preview widget fails the test.
        int pageCount = -1;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // Set up before previewPages, which does not return until its dialog closes. The handler
        // reads the preview while it is open and then rejects the dialog; otherwise the test would
        // hang.
        testsupport::onNextModal([&](QWidget *w) {
            title = w->windowTitle();
            if (auto *preview = w->findChild<QPrintPreviewWidget *>()) {
                pageCount = preview->pageCount();
                orientation = preview->orientation();
            }
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        });
        platform::previewPages(pages, nullptr, QSize(800, 600));
        QCOMPARE(title, u"Podgląd wydruku: Karta pojazdu PO 1234"_s);
        // At least once and not exactly once, as a preview may ask for its pages again.
        QVERIFY(painted >= 1);
        QCOMPARE(pageCount, 2);
        QCOMPARE(orientation, QPageLayout::Landscape);
    }
};

// The preview is made of widgets, so this test needs a full QApplication.
QTEST_MAIN(TestPrintingModule)
#include "tst_printingmodule.moc"
