#include "app/locale.h"
#include "tests/support/testmain.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The program speaks Polish although the tests run in the C locale (LC_ALL=C.UTF-8).
class TestPolish : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(qgetenv("LC_ALL").startsWith("C"));
        QVERIFY(app::applyPolishLocale(*qApp));
    }

    void textFieldMenuIsPolish()
    {
        QLineEdit edit;
        edit.setText(u"Ciężarówka"_s);
        edit.resize(200, 30);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        edit.selectAll();
        QStringList entries;
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction *action : menu->actions())
                if (!action->isSeparator())
                    entries << action->text().remove(u'&').section(u'\t', 0, 0);
            menu->close();
        });
        // a right click, as the window system delivers it
        QTest::mouseClick(edit.windowHandle(), Qt::RightButton, {}, QPoint(20, 15));
        QTRY_VERIFY(!entries.isEmpty());
        for (const QString &entry : {u"Cofnij"_s, u"Wytnij"_s, u"Skopiuj"_s, u"Wklej"_s, u"Zaznacz wszystko"_s})
            QVERIFY2(entries.contains(entry), qPrintable(entries.join(u", ")));
    }

    void calendarAndNumbersArePolish()
    {
        QDateEdit edit(QDate(2026, 1, 15));
        edit.setCalendarPopup(true);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        // the date as the locale writes it, and the calendar's month in Polish
        QCOMPARE(edit.text(), u"15.01.2026"_s);
        // the arrow opens the calendar
        QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(edit.width() - 6, edit.height() / 2));
        QCalendarWidget *calendar = edit.calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        auto *month = calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
        QVERIFY(month);
        QCOMPARE(month->text(), u"styczeń"_s);
        calendar->window()->close();
        QCOMPARE(QLocale().toString(2.5), u"2,5"_s); // decimal comma
    }
};

TARVIK_TEST_MAIN(TestPolish)
#include "tst_polish.moc"
