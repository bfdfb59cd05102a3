/*
 * Checks that Polish reaches the parts Qt supplies itself, such as the text field's menu, the
 * calendar, number formatting and standard buttons, while the grid's delete question keeps its
 * English ones. The locale is applied once to the application before the tests, and they all rely
 * on it. They show real widgets and drive them with simulated mouse and key events, setting up the
 * handler for a menu or question before the event that opens it. The deletion test works on an
 * application folder of its own and compares the dataset's count with the database file's.
 */
#include "app/locale.h"
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::StringLiterals;

// The program speaks Polish although the tests run in the C locale (LC_ALL=C.UTF-8).
class TestPolish : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this slot first and skips the tests if it fails. Requiring a C environment
    // ensures that the Polish texts cannot come from the system's settings.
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
        // Queued before the click so that it is ready when the menu opens. A failed check in here
        // leaves only the lambda; entries then stays empty and the wait after the click fails.
        QTimer::singleShot(0, this, [&] {
            QTRY_VERIFY(QApplication::activePopupWidget());
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            // Mnemonic marks and shortcuts are stripped, so "&Cofnij\tCtrl+Z" is compared as
            // "Cofnij".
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
        // Day 15 cannot be a month, so the expected text also proves the day-first order.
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
        // This is Qt's internal object name for the month button, so the lookup is checked before
        // use.
        auto *month = calendar->findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
        QVERIFY(month);
        QCOMPARE(month->text(), u"styczeń"_s);
        calendar->window()->close();
        QCOMPARE(QLocale().toString(2.5), u"2,5"_s); // decimal comma
    }

    // The grids' question "Delete record?" keeps its own "OK" and "Cancel" while the standard
    // buttons everywhere else are Polish. Answered with the mouse: Cancel keeps the row, OK
    // deletes it from the file.
    void deleteRecordAsksWithOkAndCancel()
    {
        QCOMPARE(QDialogButtonBox(QDialogButtonBox::Cancel).button(QDialogButtonBox::Cancel)->text(), u"Anuluj"_s);

        testsupport::AppFolder folder;
        const auto count = [&] {
            return folder.query(u"remvid.db"_s, u"select count(*) from dokumenty"_s).first().toInt();
        };
        // Declared after folder, so a failed check that returns early still destroys the windows
        // before the folder.
        auto windows = std::make_unique<app::Windows>(u"Remvid KV"_s, folder.path());
        windows->gl->show();
        QVERIFY(QTest::qWaitForWindowExposed(windows->gl));
        components::DBGrid *grid = windows->gl->DBGrid2;
        data::Dataset *addok = windows->fdb->addok;
        const int before = addok->recordCount();
        QVERIFY(before > 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(0, 0).center());

        // Cancel goes first, so both rounds start from the full count: with 5 records, 5 remain
        // after Cancel and 4 after OK.
        for (const QString &answer : {u"Cancel"_s, u"OK"_s}) {
            QStringList texts;
            bool answered = false;
            testsupport::onNextModal([&](QWidget *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                QVERIFY(box);
                QCOMPARE(box->text(), u"Delete record?"_s);
                for (QAbstractButton *b : box->buttons())
                    texts << b->text();
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == answer) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        answered = true;
                    }
                // With no matching button the question is still closed, and the wait for answered
                // reports the failure.
                if (!answered)
                    box->reject();
            });
            QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
            QTRY_VERIFY(answered);
            // Button order varies with the platform's style, so the texts are sorted before
            // comparing.
            texts.sort();
            QCOMPARE(texts, (QStringList{u"Cancel"_s, u"OK"_s}));
            QCOMPARE(addok->recordCount(), answer == u"OK"_s ? before - 1 : before);
        }
        windows.reset(); // the connection holds the file
        QCOMPARE(count(), before - 1);
    }
};

TARVIK_TEST_MAIN(TestPolish)
#include "tst_polish.moc"
