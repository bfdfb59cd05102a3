/*
 * Uses the e-deklaracje help window as a user would, through its toggles, links, Esc, Ok and the
 * close box, and compares which toggle is down, which text shows and what reaches the shell. Link
 * addresses come from environment variables set once before the first window is built; each test
 * then gets a new window and a shell handler that only records. showHelp() does not return while
 * the window is open, so checks on the open window run in a callback that openWith() registers
 * beforehand. The last test opens the window from the ribbon of the whole application instead.
 */
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/ribbon/ribbon.h"
#include "declarations/helpwindow.h"
#include "platform/messages.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using declarations::DeclarationsHelpWindow;

namespace {

// Distinct addresses per link, one with an ampersand (it must come back unescaped), one
// mail address, and one bare file name, which is not an address and must never reach the shell.
const QList<std::pair<const char *, QString>> kAddresses = {
    {"TARVIK_HELP_DESKTOP_APP_ADDRESS", u"https://mf.example/desktop/pakiet.air"_s},
    {"TARVIK_HELP_AIR_ADDRESS", u"https://adobe.example/air/"_s},
    {"TARVIK_HELP_FLASH_ADDRESS", u"instalator.exe"_s},
    {"TARVIK_HELP_READER_ADDRESS", u"https://adobe.example/reader/?jezyk=pl&os=win"_s},
    {"TARVIK_HELP_DESKTOP_MANUAL_ADDRESS", u"https://mf.example/desktop/instrukcja.pdf"_s},
    {"TARVIK_HELP_PORTAL_ADDRESS", u"https://portal.example/e-deklaracje/"_s},
    {"TARVIK_HELP_PLUGIN_ADDRESS", u"https://mf.example/wtyczka/setup-3.0.0.exe"_s},
    {"TARVIK_HELP_MANUALS_ADDRESS", u"mailto:instrukcje@mf.example"_s},
    {"TARVIK_HELP_UPL1_ADDRESS", u"https://mf.example/formularze/upl-1.pdf"_s},
    {"TARVIK_HELP_OPL1_ADDRESS", u"https://mf.example/formularze/opl-1.pdf"_s},
};

// Takes the name without the TARVIK_ prefix: HELP_AIR_ADDRESS gives the value that initTestCase()
// put into TARVIK_HELP_AIR_ADDRESS. Expected values thus come by the same route as a setting read
// in the program, and must be asked for after initTestCase() has run.
QString addr(QStringView setting)
{
    return platform::setting(setting);
}

// The blank at the end belongs to the button's caption, which is compared exactly; the heading
// test trims it.
const QString kCaption1 =
    u"Aplikacja e-Deklaracje Desktop umożliwiająca złożenie formularzy elektronicznych bez podpisu kwalifikowanego "_s;
const QString kCaption2 = u"Formularze interaktywne dla dokumentów składanych drogą elektroniczną"_s;
const QString kCaption3 = u"Wtyczka (plug-in) niezbędna przy składaniu dokumentów bezpośrednio z formularzy interaktywnych"_s;

// Which toggles are down, top to bottom, e.g. "100".
QString downPattern(DeclarationsHelpWindow *w)
{
    // The buttons are listed by their place on the page, which does not follow the numbers in
    // their names: 3, 1, 4.
    QString s;
    for (QPushButton *b : {w->AdvGlowButton3, w->AdvGlowButton1, w->AdvGlowButton4})
        s += b->isChecked() ? u'1' : u'0';
    return s;
}

// The name of the one panel shown; "" or a list when not exactly one is.
QString shownPanel(DeclarationsHelpWindow *w)
{
    // A child of a hidden window is not visible either, so the answer means something only while
    // the window is open.
    QStringList shown;
    for (QTextBrowser *p : {w->HTMLaplik, w->HTMlform, w->HTMLwtyczka})
        if (p->isVisible())
            shown << p->objectName();
    return shown.join(u',');
}

QTextBrowser *panelNamed(DeclarationsHelpWindow *w, const QString &name)
{
    // Returns null when no text browser has that object name, for instance when shownPanel() gave
    // a list of two.
    return w->findChild<QTextBrowser *>(name);
}

// The document position of the link labelled `label` (first fragment with that text and an href).
int linkPosition(QTextBrowser *p, const QString &label, QTextCharFormat *format = nullptr)
{
    // Walks the document block by block and fragment by fragment, a fragment being a run of text
    // in one format, so a link with uniform formatting is one fragment.
    for (QTextBlock b = p->document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // The whole fragment must equal the label, blanks included, which is why one label in
            // the test data starts with a space.
            if (f.charFormat().isAnchor() && f.text() == label) {
                if (format)
                    *format = f.charFormat();
                // Points to the middle of the link so that a click there does not fall on its
                // edge. A five-letter label such as "UPL-1" starting at position 100 gives 102.
                return f.position() + f.length() / 2;
            }
        }
    }
    // When nothing is found, the caller's format has not been touched.
    return -1;
}

// The block holding `text`, or an invalid block.
QTextBlock blockWith(QTextBrowser *p, const QString &text, int *offset)
{
    // The first block that contains the text wins. The offset counts from the start of that block,
    // not of the document, and stays as it was when no block matches.
    for (QTextBlock b = p->document()->begin(); b.isValid(); b = b.next()) {
        const int i = b.text().indexOf(text);
        if (i >= 0) {
            *offset = i;
            return b;
        }
    }
    return {};
}

} // namespace

class TestHelpWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Runs once before all other test functions and their data functions, so both the windows
        // and addr() see these values.
        for (const auto &[name, value] : kAddresses)
            qputenv(name, value.toUtf8());
    }

    void init()
    {
        // The list is a member and would otherwise carry over the targets of the test before.
        opened.clear();
        // Takes the place of the real shell, so no browser or mail program starts. Returning true
        // reports each target as opened.
        platform::setShellOpenHandler([this](const QString &target) {
            opened << target;
            return true;
        });
        w = std::make_unique<DeclarationsHelpWindow>();
    }

    void cleanup()
    {
        // The window goes before the handler is taken away. The handler captures this test object,
        // so it must not stay registered after the tests.
        w.reset();
        platform::setShellOpenHandler({});
    }

    void windowAndButtons()
    {
        QCOMPARE(w->objectName(), u"instr"_s);
        QCOMPARE(w->windowTitle(), u"Instrukcje pomocnicze do e-deklaracji"_s);
        // Of the title bar buttons only the close box may be there.
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QCOMPARE(w->font().family(), u"Tahoma"_s);
        QCOMPARE(w->font().pointSize(), 8);
        QCOMPARE(w->PageControl1->count(), 1);
        QCOMPARE(w->PageControl1->tabText(0), u"Instrukcje"_s);

        // Positions, sizes and the maximised state are checked while the window is open, when its
        // layout has been applied.
        openWith([&] {
            QVERIFY(w->isMaximized());
            // In the order of the captions below, from the top of the page to the bottom.
            const QList<QPushButton *> toggles{w->AdvGlowButton3, w->AdvGlowButton1, w->AdvGlowButton4};
            const QStringList captions{kCaption1, kCaption2, kCaption3};
            // Starts below zero so that a first button at y = 0 passes the comparison.
            int top = -1;
            for (int i = 0; i < 3; ++i) {
                QPushButton *b = toggles[i];
                QCOMPARE(b->text(), captions[i]);
                QVERIFY(b->isCheckable());
                QCOMPARE(b->height(), 33);
                // Each button spans the full page width, without side margins.
                QCOMPARE(b->width(), w->TabSheet1->width());
                QVERIFY(b->y() > top); // stacked, top to bottom
                top = b->y();
                QCOMPARE(b->font().family(), u"Arial Narrow"_s);
                QCOMPARE(b->font().pointSize(), 9);
            }
            // the text area fills the rest of the page, the one panel shown fills the area
            QVERIFY(w->Panel2->y() >= w->AdvGlowButton4->geometry().bottom());
            // QRect::bottom() is the last pixel row inside the rectangle, so equal values mean the
            // area ends exactly at the lower edge of the page.
            QCOMPARE(w->Panel2->geometry().bottom(), w->TabSheet1->rect().bottom());
            // Panel2's rect() starts at 0,0, as does the geometry of a child that fills it.
            QCOMPARE(w->HTMLaplik->geometry(), w->Panel2->rect());
            // "Ok" with a picture across the bottom strip of 42 px
            QCOMPARE(w->Panel1->height(), 42);
            QCOMPARE(w->Panel1->geometry().bottom(), w->rect().bottom());
            QCOMPARE(w->AdvGlowButton2->text(), u"Ok"_s);
            QVERIFY(!w->AdvGlowButton2->icon().isNull());
            // Up to 8 px of the window's width may go to the margins beside the button.
            QVERIFY(w->AdvGlowButton2->width() >= w->width() - 8);
        });
        // normal placement: the client size, centred on the screen
        QCOMPARE(w->normalGeometry().size(), QSize(636, 466));
        // QRect::center() rounds to whole pixels, so a total of up to 2 px over both axes still
        // counts as centred.
        const QPoint offCentre = w->normalGeometry().center() - w->screen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(u"%1,%2"_s.arg(offCentre.x()).arg(offCentre.y())));
    }

    void toggles_data()
    {
        // The toggle pattern and the panel shown are expected separately because they can differ:
        // a button may be up while its text stays.
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("down");
        QTest::addColumn<QString>("shown");

        const QString b1 = u"AdvGlowButton3"_s, b2 = u"AdvGlowButton1"_s, b3 = u"AdvGlowButton4"_s;
        QTest::newRow("nothing pressed") << QStringList{} << u"100"_s << u"HTMLaplik"_s;
        QTest::newRow("button 2") << QStringList{b2} << u"010"_s << u"HTMlform"_s;
        QTest::newRow("button 3") << QStringList{b3} << u"001"_s << u"HTMLwtyczka"_s;
        // Pressing the button that is down lifts it, but its text remains since no other was
        // chosen.
        QTest::newRow("button 1 while its text is shown") << QStringList{b1} << u"000"_s << u"HTMLaplik"_s;
        QTest::newRow("button 1 twice") << QStringList{b1, b1} << u"100"_s << u"HTMLaplik"_s;
        QTest::newRow("button 2 twice") << QStringList{b2, b2} << u"000"_s << u"HTMlform"_s;
        // Going from one button straight to another lifts the first, so at most one is down.
        QTest::newRow("button 3, then 2") << QStringList{b3, b2} << u"010"_s << u"HTMlform"_s;
        QTest::newRow("button 2, then 1") << QStringList{b2, b1} << u"100"_s << u"HTMLaplik"_s;
        // With all three up, pressing button 1 puts it down and replaces the third text with the
        // first.
        QTest::newRow("button 3 up, then 1") << QStringList{b3, b3, b1} << u"100"_s << u"HTMLaplik"_s;
    }

    void toggles()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, down);
        QFETCH(QString, shown);

        openWith([&] {
            for (const QString &name : presses) {
                auto *b = testsupport::find<QPushButton>(w.get(), name);
                QVERIFY(b);
                // A mouse click on the widget itself runs the button's own toggling, which calling
                // a slot would bypass.
                QTest::mouseClick(b, Qt::LeftButton);
            }
            // A failed check in here leaves only this callback; openWith() then still closes the
            // window.
            QCOMPARE(downPattern(w.get()), down);
            QCOMPARE(shownPanel(w.get()), shown);
            // Whichever text is shown must fill the area completely, not just the first one.
            QCOMPARE(panelNamed(w.get(), shown)->geometry(), w->Panel2->rect());
            QVERIFY(w->isVisible());
        });
    }

    void escapePressesButton1_data()
    {
        // The widget that gets the focus and the key; the next column names the button clicked
        // before that, or none.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("downAfter");

        // Esc reaches the window from whatever has the focus.
        QTest::newRow("text 2 shown, focus in the text") << u"HTMlform"_s << u"AdvGlowButton1"_s << u"100"_s;
        // Esc must choose the first text even when another button has the focus: "001" becomes
        // "100".
        QTest::newRow("text 3 shown, focus on its button") << u"AdvGlowButton4"_s << u"AdvGlowButton4"_s << u"100"_s;
        // With button 1 already down, Esc acts like a second press and lifts it, so "100" becomes
        // "000" with the text unchanged.
        QTest::newRow("text 1 shown, button 1 down") << u"AdvGlowButton2"_s << QString() << u"000"_s;
        // The click beforehand lifts button 1, so here Esc puts it down again.
        QTest::newRow("text 1 shown, button 1 up") << u"HTMLaplik"_s << u"AdvGlowButton3"_s << u"100"_s;
    }

    void escapePressesButton1()
    {
        QFETCH(QString, target);
        QFETCH(QString, before);
        QFETCH(QString, downAfter);

        openWith([&] {
            if (!before.isEmpty())
                QVERIFY(testsupport::clickButton(w.get(), before));
            auto *t = testsupport::find<QWidget>(w.get(), target);
            QVERIFY(t);
            // The key must travel from the focused widget up to the window, so the text browsers
            // and buttons must not swallow it.
            t->setFocus();
            QTest::keyClick(t, Qt::Key_Escape);
            // Esc must not close the window, only switch the text.
            QVERIFY(w->isVisible());
            QCOMPARE(downPattern(w.get()), downAfter);
            QCOMPARE(shownPanel(w.get()), u"HTMLaplik"_s);
            // once more: a second flip, still open
            QTest::keyClick(t, Qt::Key_Escape);
            QVERIFY(w->isVisible());
            // With the first text shown, each further Esc flips button 1: "100" turns to "000" and
            // "000" to "100".
            QCOMPARE(downPattern(w.get()), downAfter == u"100"_s ? u"000"_s : u"100"_s);
            QCOMPARE(shownPanel(w.get()), u"HTMLaplik"_s);
        });
        // Hidden now because openWith() closed it, not because of Esc.
        QVERIFY(!w->isVisible());
    }

    void everyOpeningStartsOnText1_data()
    {
        QTest::addColumn<QStringList>("presses");
        // True closes through the window's close(), false through the Ok button; both must lead to
        // the same start next time.
        QTest::addColumn<bool>("closeBox");

        QTest::newRow("left on text 3, closed with Ok") << QStringList{u"AdvGlowButton4"_s} << false;
        QTest::newRow("left on text 2, closed with the close box") << QStringList{u"AdvGlowButton1"_s} << true;
        QTest::newRow("button 1 flipped up, closed with Ok") << QStringList{u"AdvGlowButton3"_s} << false;
        QTest::newRow("button 2 flipped up again") << QStringList{u"AdvGlowButton1"_s, u"AdvGlowButton1"_s} << true;
    }

    void everyOpeningStartsOnText1()
    {
        QFETCH(QStringList, presses);
        QFETCH(bool, closeBox);

        // The window starts as it left its designer; later openings start as the first did.
        for (int opening = 1; opening <= 3; ++opening) {
            // openWith() closes a window that is left open, so a check after it could not tell
            // whether the tested way of closing worked. This flag is set inside the callback,
            // before that happens.
            bool closedByUs = false;
            openWith([&] {
                // From the second round on this shows that the state left by the presses below has
                // been put back.
                QCOMPARE(downPattern(w.get()), u"100"_s);
                QCOMPARE(shownPanel(w.get()), u"HTMLaplik"_s);
                QVERIFY(w->isMaximized());
                for (const QString &name : presses)
                    QVERIFY(testsupport::clickButton(w.get(), name));
                QVERIFY(w->isVisible());
                if (closeBox)
                    w->close(); // what the title bar's close box does
                else
                    QTest::mouseClick(w->AdvGlowButton2, Qt::LeftButton);
                closedByUs = !w->isVisible();
            });
            // A failed check inside the callback leaves the callback only, so the loop has to ask
            // for it or it would open the window again.
            if (QTest::currentTestFailed())
                return;
            QVERIFY(closedByUs);
            QVERIFY(!w->isVisible());
        }
    }

    void linkPressGoesToShell_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected"); // empty: nothing reaches the shell

        const QString b1 = u"AdvGlowButton3"_s, b2 = u"AdvGlowButton1"_s, b3 = u"AdvGlowButton4"_s;
        const QString aplik = u"HTMLaplik"_s, form = u"HTMlform"_s, plugin = u"HTMLwtyczka"_s;
        // The labels are the visible link texts, the last column is the target that must reach the
        // shell.
        QTest::newRow("desktop package") << b1 << aplik << u"kliknij tutaj"_s << addr(u"HELP_DESKTOP_APP_ADDRESS");
        // Where the text shows the address itself, label and target are the same value.
        QTest::newRow("AIR, labelled with its address")
            << b1 << aplik << addr(u"HELP_AIR_ADDRESS") << addr(u"HELP_AIR_ADDRESS");
        // The address has a plain & here, while HTML writes it as an entity, so both the visible
        // text and the target must have it turned back.
        QTest::newRow("address with an ampersand")
            << b1 << aplik << addr(u"HELP_READER_ADDRESS") << addr(u"HELP_READER_ADDRESS");
        QTest::newRow("desktop manual") << b1 << aplik << u"Instrukcja aplikacji e-Deklaracje Desktop."_s
                                        << addr(u"HELP_DESKTOP_MANUAL_ADDRESS");
        // The text shows this setting as a link, but pressing it must leave the list of opened
        // targets empty.
        QTest::newRow("bare file name is no address") << b1 << aplik << u"instalator.exe"_s << QString();
        QTest::newRow("UPL-1") << b2 << form << u"UPL-1"_s << addr(u"HELP_UPL1_ADDRESS");
        QTest::newRow("OPL-1") << b2 << form << u" OPL-1"_s << addr(u"HELP_OPL1_ADDRESS");
        // The forms text leads to the same Reader address as the first text does, under a
        // different label.
        QTest::newRow("maker's page") << b2 << form << u"stronie producenta"_s << addr(u"HELP_READER_ADDRESS");
        QTest::newRow("plug-in from the forms text")
            << b2 << form << u"Wtyczka (plug-in) v.3.0.0"_s << addr(u"HELP_PLUGIN_ADDRESS");
        // The full stop after the address in the sentence is not part of the link, as the label
        // has to match exactly.
        QTest::newRow("portal") << b3 << plugin << addr(u"HELP_PORTAL_ADDRESS") << addr(u"HELP_PORTAL_ADDRESS");
        QTest::newRow("plug-in installer")
            << b3 << plugin << u"Aby pobrać wtyczkę kliknij tu"_s << addr(u"HELP_PLUGIN_ADDRESS");
        // The mailto: address must be handed on whole, scheme included, like a web address.
        QTest::newRow("mail address") << b3 << plugin << addr(u"HELP_MANUALS_ADDRESS") << addr(u"HELP_MANUALS_ADDRESS");
    }

    void linkPressGoesToShell()
    {
        QFETCH(QString, button);
        QFETCH(QString, panel);
        QFETCH(QString, label);
        QFETCH(QString, expected);

        openWith([&] {
            // The first text is shown at opening already; pressing its button would lift it and
            // change the starting state.
            if (button != u"AdvGlowButton3"_s)
                QVERIFY(testsupport::clickButton(w.get(), button));
            QTextBrowser *p = panelNamed(w.get(), panel);
            QTextCharFormat format;
            const int pos = linkPosition(p, label, &format);
            // A label that is missing from the text fails here by name, before a position of -1
            // can be used.
            QVERIFY2(pos >= 0, qPrintable(label));
            QCOMPARE(format.foreground().color(), QColor(Qt::red));
            // bring the link into view, then note what the user sees
            QTextCursor c(p->document());
            c.setPosition(pos);
            // Setting the cursor also fixes the position that must be unchanged after the press.
            p->setTextCursor(c);
            p->ensureCursorVisible();
            // cursorRect() uses the viewport's coordinates, the same ones that anchorAt() and
            // mouse events sent to the viewport expect.
            const QPoint at = p->cursorRect(c).center();
            // Makes sure that the point really lies on the link; otherwise a press that opened
            // nothing would prove little.
            QCOMPARE(p->anchorAt(at), format.anchorHref());
            const QString down = downPattern(w.get());
            // Text, scroll position and toggles are noted just before the press so that the checks
            // below can show it changed none of them.
            const QString text = p->toHtml();
            const int scroll = p->verticalScrollBar()->value();

            // Press and release are sent apart because the target must be opened by the press
            // alone.
            QTest::mousePress(p->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(opened, expected.isEmpty() ? QStringList{} : QStringList{expected});
            QTest::mouseRelease(p->viewport(), Qt::LeftButton, {}, at);
            QCOMPARE(opened.size(), expected.isEmpty() ? 0 : 1); // not a second time on release

            QVERIFY(w->isVisible());
            QCOMPARE(shownPanel(w.get()), panel);
            QCOMPARE(downPattern(w.get()), down);
            // A text browser that followed the link itself would load the target in place of the
            // help text.
            QCOMPARE(p->toHtml(), text);
            // The source stays empty because the text was set directly and no link was followed
            // inside the browser.
            QCOMPARE(p->source(), QUrl());
            QCOMPARE(p->verticalScrollBar()->value(), scroll);
            QCOMPARE(p->textCursor().position(), pos);
        });
    }

    void linkFromKeyboard()
    {
        openWith([&] {
            QVERIFY(testsupport::clickButton(w.get(), u"AdvGlowButton1"_s));
            // Tab and Return act on the links only when the text browser has the focus, not the
            // button just clicked.
            w->HTMlform->setFocus();
            QTest::keyClick(w->HTMlform, Qt::Key_Tab); // to the first link, "UPL-1"
            QTest::keyClick(w->HTMlform, Qt::Key_Return);
            // Exactly one entry: Return opens the link once, and moving to it with Tab opens
            // nothing.
            QCOMPARE(opened, QStringList{addr(u"HELP_UPL1_ADDRESS")});
            QVERIFY(w->isVisible());
            QCOMPARE(shownPanel(w.get()), u"HTMlform"_s);
        });
    }

    void texts_data()
    {
        QTest::addColumn<QString>("panel");
        // Each sentence is looked up in the plain text, so a line break or a stray blank inside it
        // would make the row fail.
        QTest::addColumn<QString>("sentence");

        const QString aplik = u"HTMLaplik"_s, form = u"HTMlform"_s, plugin = u"HTMLwtyczka"_s;
        // The heading has the button's caption without its final blank.
        QTest::newRow("desktop: heading") << aplik << kCaption1.trimmed();
        QTest::newRow("desktop: forms sent") << aplik
            << u"PIT-16, PIT-16(zmiany), PIT-16A, PIT-19A, PIT-28, PIT-36, PIT-36L, PIT-37, PIT-38, PIT-39, PCC-3, "
               u"VAT-7, VAT-7D oraz VAT-7K"_s;
        QTest::newRow("desktop: without installer")
            << aplik << u"Aby pobrać aplikację bez udziału instalatora kliknij tutaj"_s;
        QTest::newRow("desktop: AIR")
            << aplik << u"środowisko uruchomieniowe Adobe AIR w minimalnej wersji 2.0 (najnowsza wersja do pobrania "
                        u"znajduje się na stronie WWW: "_s + addr(u"HELP_AIR_ADDRESS") + u" )"_s;
        // The bare file name must still be readable in the sentence, although pressing it opens
        // nothing.
        QTest::newRow("desktop: Flash")
            << aplik << u"wtyczka do przeglądarek internetowych Adobe Flash Player w minimalnej wersji 9.0.115 - "
                        u"niezbędna do uruchomienia instalacji on-line aplikacji (najnowsza wersja do pobrania "
                        u"znajduje się na stronie WWW: "_s + addr(u"HELP_FLASH_ADDRESS") + u" )"_s;
        // The address is put together from the setting, so the text must show the configured
        // value, here with its & unescaped.
        QTest::newRow("desktop: Reader")
            << aplik << u"program do odczytu dokumentów PDF Adobe Reader w minimalnej wersji 8.1.4 (najnowsza wersja "
                        u"do pobrania znajduje się na stronie WWW: "_s + addr(u"HELP_READER_ADDRESS") + u")"_s;
        QTest::newRow("desktop: manual") << aplik << u"Instrukcja aplikacji e-Deklaracje Desktop."_s;
        QTest::newRow("plug-in: heading")
            << plugin << u"Wtyczka (plug-in) niezbędna przy składaniu dokumentów bezpośrednio z formularzy "
                         u"interaktywnych"_s;
        QTest::newRow("plug-in: portal")
            << plugin << u"Niezbędna do składania drogą elektroniczną deklaracji podatkowych, wypełnianych w "
                         u"interaktywnych formularzach w formacie PDF, dostępnych na stronie "_s
                             + addr(u"HELP_PORTAL_ADDRESS") + u"."_s;
        QTest::newRow("plug-in: download") << plugin << u"Aby pobrać wtyczkę kliknij tu"_s;
        QTest::newRow("plug-in: manuals page") << plugin << addr(u"HELP_MANUALS_ADDRESS");
        // The heading is laid out over two lines but must be one sentence in the plain text,
        // joined by a single blank.
        QTest::newRow("forms: heading across two lines")
            << form << u"Formularze interaktywne dla dokumentów składanych drogą elektroniczną - Informacje ogólne."_s;
        QTest::newRow("forms: on paper")
            << form << u"Formularze związane z dokumentami elektronicznymi które należy złożyć w formie papierowej:"_s;
        QTest::newRow("forms: item 1 across two lines")
            << form << u"1. UPL-1 - pełnomocnictwo do podpisywania deklaracji składanej za pomocą środków "
                       u"komunikacji elektronicznej"_s;
        QTest::newRow("forms: item 2 across two lines")
            << form << u"2. OPL-1 - zawiadomienie o odwołaniu pełnomocnictwa do podpisywania deklaracji składanej "
                       u"za pomocą środków komunikacji elektronicznej"_s;
        QTest::newRow("forms: to install")
            << form << u"Do prawidłowego wysłania danych drogą elektroniczną z formularzy niezbędne jest "
                       u"zainstalowanie w systemie:"_s;
        QTest::newRow("forms: signing set")
            << form << u"1. Zestaw do składania podpisu elektronicznego (czytnik i oprogramowanie) - w przypadku "
                       u"wysyłania formularzy podpisanych podpisem elektronicznym weryfikowanym za pomocą ważnego "
                       u"kwalifikowanego certyfikatu."_s;
        QTest::newRow("forms: Reader, link and second sentence on one line")
            << form << u"2. Program Adober Reader dostępny nieodpłatnie na stronie producenta. Interaktywne "
                       u"formularze wymagają co najmniej wersji 8.1.4."_s;
        QTest::newRow("forms: plug-in") << form << u"3. Wtyczka (plug-in) v.3.0.0"_s;
        QTest::newRow("forms: more in Instrukcje")
            << form << u"Niezbędna do wysyłania drogą elektroniczną dokumentów podatkowych, wypełnianych w "
                       u"interaktywnych formularzach w formacie PDF. Więcej informacji na temat wtyczki można "
                       u"znaleźć w zakładce Instrukcje"_s;
        QTest::newRow("forms: version 3.0.0 needed")
            << form << u"W przypadku wysyłania formularzy drogą elektroniczną podpisanych podpisem elektronicznym "
                       u"nieweryfikowanym za pomocą ważnego kwalifikowanego certyfikatu konieczne jest pobranie i "
                       u"zainstalowanie wersji 3.0.0 wtyczki lub nowszej."_s;
        QTest::newRow("forms: not needed with the desktop application")
            << form << u"Instalacja wtyczki nie jest konieczna w przypadku wysyłania formularzy wyłącznie "
                       u"podpisanych podpisem elektronicznym nieweryfikowanym za pomocą ważnego kwalifikowanego "
                       u"certyfikatu za pomocą aplikacji e-Deklaracje Desktop."_s;
    }

    void texts()
    {
        QFETCH(QString, panel);
        QFETCH(QString, sentence);
        // The window is never opened here; the documents are filled on construction and can be
        // read straight away.
        const QString plain = panelNamed(w.get(), panel)->toPlainText();
        // On failure the whole panel text is printed, which shows how the wording differs.
        QVERIFY2(plain.contains(sentence), qPrintable(plain));
    }

    void formatting_data()
    {
        QTest::addColumn<QString>("panel");
        // Only the start of a paragraph is given, enough to find the block; the format is read at
        // its first character.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("size"); // 0: the panel's own size
        QTest::addColumn<bool>("centred");
        QTest::addColumn<bool>("listItem");

        const QString aplik = u"HTMLaplik"_s, form = u"HTMlform"_s, plugin = u"HTMLwtyczka"_s;
        QTest::newRow("desktop heading") << aplik << u"Aplikacja e-Deklaracje"_s << true << 12 << false << false;
        QTest::newRow("desktop paragraph") << aplik << u"Najnowsza wersja 5.0.2"_s << false << 11 << false << false;
        QTest::newRow("desktop requirement") << aplik << u"środowisko uruchomieniowe"_s << false << 11 << false
                                             << true;
        QTest::newRow("desktop manual link") << aplik << u"Instrukcja aplikacji"_s << false << 11 << false << false;
        QTest::newRow("plug-in heading") << plugin << u"Wtyczka (plug-in) niezbędna"_s << true << 11 << true
                                         << false;
        QTest::newRow("plug-in paragraph") << plugin << u"Szczegółowy opis"_s << false << 11 << false << false;
        QTest::newRow("forms heading") << form << u"Formularze interaktywne"_s << true << 12 << true << false;
        QTest::newRow("forms on paper") << form << u"Formularze związane"_s << true << 10 << false << false;
        // The number is part of the item's own text, while the block still belongs to a list.
        QTest::newRow("forms item UPL-1") << form << u"1. UPL-1"_s << false << 0 << false << true;
        QTest::newRow("forms item OPL-1") << form << u"2. OPL-1"_s << false << 0 << false << true;
        QTest::newRow("forms to install") << form << u"Do prawidłowego"_s << true << 0 << false << false;
        // Also begins with a number, but is an ordinary paragraph and must not become a list item.
        QTest::newRow("forms signing set") << form << u"1. Zestaw"_s << false << 0 << false << false;
        QTest::newRow("forms last") << form << u"Instalacja wtyczki nie jest"_s << true << 0 << false << false;
    }

    void formatting()
    {
        QFETCH(QString, panel);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(int, size);
        QFETCH(bool, centred);
        QFETCH(bool, listItem);

        QTextBrowser *p = panelNamed(w.get(), panel);
        int offset = -1;
        const QTextBlock block = blockWith(p, text, &offset);
        QVERIFY2(block.isValid(), qPrintable(text));
        QTextCursor c(block);
        // charFormat() describes the character before the cursor, so one is added to read the
        // first character of the text. For a match at offset 0 the cursor stands after the block's
        // first letter.
        c.setPosition(block.position() + offset + 1);
        const QTextCharFormat f = c.charFormat();
        // Heavier weights than Bold count as bold too.
        QCOMPARE(f.fontWeight() >= QFont::Bold, bold);
        // With 0 the format must carry no point size at all: a size that merely equals the panel's
        // would fail too.
        if (size)
            QCOMPARE(f.fontPointSize(), qreal(size));
        else
            QVERIFY(!f.hasProperty(QTextFormat::FontPointSize)); // the panel's own font
        // The alignment also holds vertical flags, so only the horizontal centre bit is looked at.
        QCOMPARE(bool(block.blockFormat().alignment() & Qt::AlignHCenter), centred);
        QCOMPARE(block.textList() != nullptr, listItem);
    }

    // The ribbon's "Pomoc" in the running application: a modal, maximised window over gl,
    // starting on the first text every time.
    void ribbonPomoc()
    {
        // Created before the windows, so messages shown while they start are caught as well.
        platform::MessageRecorder recorder;
        testsupport::AppFolder folder;
        const QString previousDir = QDir::currentPath();
        QDir::setCurrent(folder.path());
        // Declared after the folder and before the windows, so on leaving, the windows go first,
        // then the old directory is restored, and only then is the folder removed; some systems
        // refuse to delete the current directory.
        auto restoreDir = qScopeGuard([&] { QDir::setCurrent(previousDir); });
        app::Windows windows(u"TARVIK 2015-DEKLARACJE"_s, folder.path());
        windows.gl->show();
        // A message at startup ends the test here with its text, before any click.
        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.messages.join(u"; ")));
        QCOMPARE(windows.gl->AdvToolBarPager1->activePage(), int(app::PageDeklaracje));
        // The application's own help window is tested here, not the one in w that init() made.
        DeclarationsHelpWindow *instr = windows.instr;
        QCOMPARE(instr->parentWidget(), windows.gl);
        auto *pomoc = windows.gl->ribbonButton(u"AdvToolBarButton13"_s);
        QVERIFY(pomoc);
        QVERIFY(pomoc->isVisible());

        // Each round leaves the window in a different state, the last one with button 1 lifted,
        // and the next round must not see it. Nothing opens after the third round to check its
        // traces.
        for (const QString &leaveOn : {u"AdvGlowButton4"_s, u"AdvGlowButton1"_s, u"AdvGlowButton3"_s}) {
            // Noted inside the callback and compared after the click has returned, so a mismatch
            // cannot leave the window open.
            QString atOpening, shownAtOpening;
            bool modalOverGl = false, maximised = false;
            testsupport::onNextModal([&](QWidget *modal) {
                // Closes whatever modal window came up on every way out of the callback; otherwise
                // the click that opened it would never return.
                auto closer = qScopeGuard([&] { modal->close(); });
                // A different window is only closed; the recorded values then stay empty and fail
                // the checks below.
                if (modal != instr)
                    return;
                atOpening = downPattern(instr);
                shownAtOpening = shownPanel(instr);
                modalOverGl = instr->isModal() && instr->isVisible() && windows.gl->isVisible();
                maximised = instr->isMaximized();
                QTest::mouseClick(testsupport::find<QPushButton>(instr, leaveOn), Qt::LeftButton);
                QTest::mouseClick(instr->AdvGlowButton2, Qt::LeftButton);
            });
            // Blocks for as long as the window is open, so the callback had to be registered
            // before it.
            QTest::mouseClick(pomoc, Qt::LeftButton);
            // the click returns once the window is closed
            QVERIFY(!instr->isVisible());
            QCOMPARE(atOpening, u"100"_s);
            QCOMPARE(shownAtOpening, u"HTMLaplik"_s);
            QVERIFY(modalOverGl);
            QVERIFY(maximised);
        }
        QVERIFY(recorder.messages.isEmpty());
    }

private:
    // Opens the window through its ribbon command and runs `whileOpen` while it is open;
    // closes it afterwards if `whileOpen` left it open, so the modal call always returns.
    void openWith(const std::function<void()> &whileOpen)
    {
        // Tells whether the callback ran for the right window. Without it, a window that never
        // opened would skip all of the caller's checks and the test would pass.
        bool ran = false;
        testsupport::onNextModal([&](QWidget *modal) {
            // A scope guard, so that the window closes even when a failed check returns early from
            // the callback.
            auto closer = qScopeGuard([&] {
                if (w->isVisible())
                    w->close();
            });
            ran = modal == w.get();
            if (ran)
                whileOpen();
        });
        // Returns only after the window has closed, so references captured by the callback are
        // still valid while it runs.
        w->showHelp();
        QVERIFY(ran);
    }

    std::unique_ptr<DeclarationsHelpWindow> w;
    // Targets in the order the shell handler received them, emptied by init().
    QStringList opened;
};

TARVIK_TEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
