#include "app/style.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

class TestStyle : public QObject
{
    Q_OBJECT
private slots:
    // A search field with text shows its clear button: a grey disc with a white cross, on the
    // field's own white and nothing else around it.
    void clearButtonIsACrossOnTheFieldsGround()
    {
        QVERIFY(app::applySilverStyle(*qApp));
        QLineEdit field;
        field.setClearButtonEnabled(true);
        field.resize(240, 28);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::mouseClick(&field, Qt::LeftButton);
        testsupport::typeText(&field, u"PZ 4K"_s);
        QToolButton *button = nullptr;
        for (QToolButton *b : field.findChildren<QToolButton *>())
            if (b->isVisible())
                button = b;
        QVERIFY(button);
        QTRY_VERIFY(button->isVisible());
        QTest::qWait(300); // the button fades in
        const QImage image = field.grab().toImage();
        const QRect r = button->geometry();
        const QColor ground = field.palette().color(QPalette::Base);
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            QCOMPARE(image.pixelColor(corner + QPoint(corner.x() == r.left() ? 1 : -1, corner.y() == r.top() ? 1 : -1)), ground);
        // the disc, grey, beside the centre where the white cross is
        const QColor disc = image.pixelColor(r.center() + QPoint(0, r.height() / 4));
        QVERIFY2(disc.red() < 200 && qAbs(disc.red() - disc.blue()) < 30, qPrintable(disc.name()));
    }
};

TARVIK_TEST_MAIN(TestStyle)
#include "tst_style.moc"
