/*
 * Checks the document search dialog and the two functions that turn a typed phrase into SQL filter
 * conditions. The filter cases are data driven and need no dialog: each row holds a phrase and the
 * exact text expected from both functions. The other tests build a dialog of their own, one to
 * compare captions, positions and window flags without showing it, one to run it modally, type
 * into it and read the phrase back after Ok.
 */
#include "documents/searchdialog.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSearchDialog : public QObject
{
    Q_OBJECT
private slots:
    void filterTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("category");
        QTest::newRow("plain") << u"umowa"_s << u"LOWER(nazwa) like '%umowa%'"_s
                               << u"LOWER(patch) like '%umowa%'"_s;
        QTest::newRow("empty phrase")
            << QString() << u"LOWER(nazwa) like '%%'"_s << u"LOWER(patch) like '%%'"_s;
        // The phrase itself is lower-cased before it goes into the condition, letters beyond ASCII
        // included: Łódź gives łódź.
        QTest::newRow("Polish capitals lower-cased")
            << u"ŚWIADECTWO Łódź ĄĘÓŹŻŃĆ"_s << u"LOWER(nazwa) like '%świadectwo łódź ąęóźżńć%'"_s
            << u"LOWER(patch) like '%świadectwo łódź ąęóźżńć%'"_s;
        QTest::newRow("single quote doubled") << u"O'Brien''s"_s << u"LOWER(nazwa) like '%o''brien''''s%'"_s
                                              << u"LOWER(patch) like '%o''brien''''s%'"_s;
        // Each quote of the phrase is doubled, so x' OR '1'='1 stays one string literal with four
        // doubled quotes inside it; only the wrapping quotes open and close it.
        QTest::newRow("quote cannot end the literal")
            << u"x' OR '1'='1"_s << u"LOWER(nazwa) like '%x'' or ''1''=''1%'"_s
            << u"LOWER(patch) like '%x'' or ''1''=''1%'"_s;
        // Unlike quotes, the LIKE wildcards pass through unescaped: in 50%_A the % still stands
        // for a run of characters and the _ for a single one.
        QTest::newRow("% and _ keep their meaning")
            << u"50%_A"_s << u"LOWER(nazwa) like '%50%_a%'"_s << u"LOWER(patch) like '%50%_a%'"_s;
    }

    void filterTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, category);
        QCOMPARE(documents::searchFilterText(text), search);
        QCOMPARE(documents::categoryFilterText(text), category);
    }

    void textsAndGeometry()
    {
        documents::SearchDialog dialog;
        QCOMPARE(dialog.objectName(), u"szukdok"_s);
        QCOMPARE(dialog.windowTitle(), u"Szukaj"_s);
        QCOMPARE(dialog.size(), QSize(407, 193));
        // 235 of 255 is an opacity of about 0.92; scaling back and rounding compares whole steps
        // instead of fractions.
        QCOMPARE(qRound(dialog.windowOpacity() * 255), 235);
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::CustomizeWindowHint);
        QVERIFY(flags & Qt::WindowTitleHint);
        // The mask is tested as a whole, so a single one of these hints being set fails the check.
        QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint |
                           Qt::WindowSystemMenuHint | Qt::WindowContextHelpButtonHint)));

        auto *tabs = dialog.findChild<QTabWidget *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), u"Wyszukiwarka dokumentów"_s);
        QCOMPARE(tabs->geometry(), QRect(0, 0, 407, 193 - 64));

        auto *label = tabs->widget(0)->findChild<QLabel *>();
        QVERIFY(label);
        QCOMPARE(label->text(), u"Wpisz szukana frazę"_s);
        QCOMPARE(label->pos(), QPoint(16, 24));
        auto *edit = tabs->widget(0)->findChild<QLineEdit *>();
        QVERIFY(edit);
        QCOMPARE(edit->pos(), QPoint(16, 43));
        QCOMPARE(edit->width(), 361);

        auto *ok = testsupport::find<QPushButton>(&dialog, u"AdvGlowButton2"_s);
        QVERIFY(ok);
        QCOMPARE(ok->text(), u"Ok"_s);
        QVERIFY(!ok->icon().isNull());
        QCOMPARE(ok->size(), QSize(92, 35));
        // mapTo gives the button's corner in dialog coordinates, whatever widgets lie between. The
        // expected y is 193 - 64 + 6 = 135, six pixels under the tabs, which are 129 high.
        QCOMPARE(ok->mapTo(&dialog, QPoint(0, 0)), QPoint(153, 193 - 64 + 6));

        const QList<QWidget *> widgets = dialog.findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            if (w->parentWidget() == tabs || w->inherits("QTabBar") || w->inherits("QStackedWidget") ||
                w->inherits("QToolButton") || w->inherits("QWidgetLineControl"))
                continue; // parts the tab widget and the edit make for themselves
            QVERIFY2(!w->accessibleName().isEmpty(), qPrintable(w->objectName()));
        }
    }

    void okClosesAndThePhraseStays()
    {
        documents::SearchDialog dialog;
        // The callback is set up before exec(), which blocks until the dialog closes; the typing
        // and the click on Ok therefore happen inside exec().
        testsupport::onNextModal([](QWidget *d) {
            QCOMPARE(d->objectName(), u"szukdok"_s);
            QTest::keyClicks(d->findChild<QLineEdit *>(), u"Umowa o dzielo"_s);
            QVERIFY(testsupport::clickButton(d, u"AdvGlowButton2"_s));
        });
        dialog.exec();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.phrase(), u"Umowa o dzielo"_s);
        // centred on the screen
        QCOMPARE(dialog.frameGeometry().center(), dialog.screen()->availableGeometry().center());
        dialog.clearPhrase();
        QCOMPARE(dialog.phrase(), QString());
    }
};

TARVIK_TEST_MAIN(TestSearchDialog)
#include "tst_searchdialog.moc"
