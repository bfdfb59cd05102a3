/*
 * Shows a modal help window in which three toggle buttons switch between three text panels, all
 * filled once in the constructor. Each toggle's click handler lifts the other two buttons and
 * passes its panel to showOnly(), which keeps exactly one visible. Links leave by two routes,
 * mouse presses caught in eventFilter() and keyboard activation through anchorClicked, and both
 * end in openAddress(). showHelp() restores the first text and its button before each showing,
 * then blocks until the window closes.
 */
#include "declarations/helpwindow.h"

#include "components/widgets/icons.h"
#include "declarations/helptexts.h"
#include "platform/shell.h"
#include "components/widgets/pagecontrol.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace declarations {

namespace {

// Used by both the constructor and placeCentred(), so the initial size and the size that is
// centred stay the same.
const QSize kClientSize(636, 466);

// Glow buttons: a soft silver gradient, amber while the mouse is over them, deep amber while
// down, and a blue frame while they have the keyboard focus.
const QString kGlowButtons = uR"(
QPushButton {
    border: 1px solid #a9b3c2; border-radius: 3px; padding: 0 8px; color: #1e1e1e;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcfdfe, stop:0.49 #eef1f5,
                                stop:0.5 #e1e6ed, stop:1 #edf0f4);
}
QPushButton:hover {
    border-color: #dcae55;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fffbea, stop:0.49 #ffefbd,
                                stop:0.5 #ffe28f, stop:1 #fff1c4);
}
QPushButton:checked, QPushButton:pressed {
    border-color: #b77b22;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fde1ad, stop:0.49 #fbcd7c,
                                stop:0.5 #f8b246, stop:1 #fbd48a);
}
QPushButton:checked:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #feeac4, stop:0.49 #fcd892,
                                stop:0.5 #f9bf62, stop:1 #fcdca0);
}
QPushButton:focus { border: 1px solid #3b73c4; }
)"_s;

// Only addresses leave the window; any other link target is ignored.
bool isAddress(const QString &href)
{
    // The marks may stand anywhere in the target, not just at its start. "mailto:" needs its own
    // test because such addresses have no "://"; a bare "page.html" or "#top" fails both and is
    // ignored.
    return href.contains(u"://") || href.contains(u"mailto:");
}

void openAddress(const QString &href)
{
    if (isAddress(href))
        platform::shellOpen(href); // the outcome is not looked at
}

} // namespace

// CustomizeWindowHint switches off the default title bar hints, so only the listed ones apply:
// title, system menu and close button, with no minimise or maximise button requested.
DeclarationsHelpWindow::DeclarationsHelpWindow(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    const QString caption = u"Instrukcje pomocnicze do e-deklaracji"_s;
    setObjectName(u"instr"_s);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setModal(true);
    setFont(QFont(u"Tahoma"_s, 8));
    // A style sheet set on the dialog reaches its child widgets, so the toggles and "Ok" share
    // this look without being styled one by one.
    setStyleSheet(kGlowButtons);
    resize(kClientSize);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    PageControl1 = new components::PageControl(u"PageControl1"_s, this);
    PageControl1->setAccessibleName(u"Instrukcje"_s);
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(u"TabSheet1"_s);
    TabSheet1->setAccessibleName(u"Instrukcje"_s);
    PageControl1->addTab(TabSheet1, u"Instrukcje"_s);
    outer->addWidget(PageControl1, 1);

    auto *page = new QVBoxLayout(TabSheet1);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // makeToggle() parents the button to TabSheet1, so the tab page must exist by now.
    AdvGlowButton3 = makeToggle(
        u"AdvGlowButton3"_s,
        u"Aplikacja e-Deklaracje Desktop umożliwiająca złożenie formularzy elektronicznych bez podpisu kwalifikowanego "_s);
    AdvGlowButton1 =
        makeToggle(u"AdvGlowButton1"_s, u"Formularze interaktywne dla dokumentów składanych drogą elektroniczną"_s);
    AdvGlowButton4 = makeToggle(
        u"AdvGlowButton4"_s,
        u"Wtyczka (plug-in) niezbędna przy składaniu dokumentów bezpośrednio z formularzy interaktywnych"_s);
    for (QPushButton *b : {AdvGlowButton3, AdvGlowButton1, AdvGlowButton4})
        page->addWidget(b);

    Panel2 = new QWidget(TabSheet1);
    Panel2->setObjectName(u"Panel2"_s);
    // Panel2 must exist before makePanel() runs, since each browser is created as its child. The
    // three panels share this one layout, and because hidden widgets take no room in it, the
    // visible one gets the whole area.
    auto *area = new QVBoxLayout(Panel2);
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    HTMLaplik = makePanel(u"HTMLaplik"_s, u"Aplikacja e-Deklaracje Desktop"_s, desktopApplicationHelpLines());
    HTMlform = makePanel(u"HTMlform"_s, u"Formularze interaktywne"_s, interactiveFormsHelpLines());
    HTMLwtyczka = makePanel(u"HTMLwtyczka"_s, u"Wtyczka (plug-in)"_s, pluginHelpLines());
    for (QTextBrowser *p : {HTMLaplik, HTMlform, HTMLwtyczka})
        area->addWidget(p);
    page->addWidget(Panel2, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(u"Panel1"_s);
    // The 42 pixels less the margins of 4 above and below leave 34 for the button, enough for its
    // 24 pixel icon.
    Panel1->setFixedHeight(42);
    auto *bottom = new QVBoxLayout(Panel1);
    bottom->setContentsMargins(4, 4, 4, 4);
    AdvGlowButton2 = new QPushButton(u"Ok"_s, Panel1);
    AdvGlowButton2->setObjectName(u"AdvGlowButton2"_s);
    AdvGlowButton2->setAccessibleName(u"Ok"_s);
    AdvGlowButton2->setIcon(components::picture(u"ok"_s));
    AdvGlowButton2->setIconSize(QSize(24, 24));
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter pressed
    // elsewhere in the window could then trigger "Ok" and close it.
    AdvGlowButton2->setAutoDefault(false);
    AdvGlowButton2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    bottom->addWidget(AdvGlowButton2);
    outer->addWidget(Panel1);

    // As the form left its designer: the first text shown, no button down.
    showOnly(HTMLaplik);

    // The slots hang on clicked, not toggled. setChecked() does not emit clicked, so the handlers
    // can lift the other buttons without setting off each other's handlers.
    connect(AdvGlowButton3, &QPushButton::clicked, this, &DeclarationsHelpWindow::AdvGlowButton3Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &DeclarationsHelpWindow::AdvGlowButton1Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &DeclarationsHelpWindow::AdvGlowButton4Click);
    connect(AdvGlowButton2, &QPushButton::clicked, this, &DeclarationsHelpWindow::AdvGlowButton2Click);
}

// The toggles are not in an exclusive group; the click handlers keep the other two up. Pressing
// the button that is already down therefore lifts it while its text stays on show, leaving no
// button down.
QPushButton *DeclarationsHelpWindow::makeToggle(const QString &name, const QString &caption)
{
    auto *b = new QPushButton(caption, TabSheet1);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setCheckable(true); // each press flips it between down and up
    b->setAutoDefault(false);
    b->setFixedHeight(33);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumWidth(0);
    QFont f(u"Arial Narrow"_s, 9);
    // The families are tried in order, so a system without Arial Narrow falls back to another
    // narrow face and the long captions still have a chance to fit.
    f.setFamilies({u"Arial Narrow"_s, u"Liberation Sans Narrow"_s, u"DejaVu Sans Condensed"_s});
    b->setFont(f);
    return b;
}

QTextBrowser *DeclarationsHelpWindow::makePanel(const QString &name, const QString &accessibleName,
                                                const QStringList &lines)
{
    auto *p = new QTextBrowser(Panel2);
    p->setObjectName(name);
    p->setAccessibleName(accessibleName);
    // With link opening off, the browser does not navigate by itself but still emits
    // anchorClicked, which leaves the decision to openAddress().
    p->setOpenLinks(false);
    p->setOpenExternalLinks(false);
    p->setFrameShape(QFrame::NoFrame);
    // Must come before setHtml(), because the document applies this sheet while parsing.
    p->document()->setDefaultStyleSheet(helpTextStyleSheet());
    p->document()->setDocumentMargin(8);
    p->setHtml(joinHelpLines(lines));
    // A mouse press on a link opens it at once; the press never reaches the browser, so it
    // neither moves the cursor nor activates the link a second time on release.
    p->viewport()->installEventFilter(this);
    // A link activated from the keyboard (Tab to it, then Enter).
    connect(p, &QTextBrowser::anchorClicked, this, [](const QUrl &url) { openAddress(url.toString()); });
    return p;
}

// Mouse events of a scroll area arrive at its viewport, so the filter is installed there and
// compares against the viewport, not the browser.
bool DeclarationsHelpWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
        || type == QEvent::MouseButtonDblClick) {
        for (QTextBrowser *p : {HTMLaplik, HTMlform, HTMLwtyczka}) {
            if (watched != p->viewport())
                continue;
            auto *me = static_cast<QMouseEvent *>(event);
            // The event position is already relative to the viewport, which is the coordinate
            // system anchorAt() expects.
            const QString href = p->anchorAt(me->position().toPoint());
            // Away from a link the event goes on to the default handling, so selecting text with
            // the mouse still works.
            if (href.isEmpty())
                break;
            // Only a left press opens the address. A double click arrives as press, release,
            // double click, release, so it opens the link once; the other events over a link,
            // including presses of other buttons, are just swallowed.
            if (type == QEvent::MouseButtonPress && me->button() == Qt::LeftButton)
                openAddress(href);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The argument must be one of the three panels; with any other pointer, all three would be hidden.
void DeclarationsHelpWindow::showOnly(QTextBrowser *panel)
{
    for (QTextBrowser *p : {HTMLaplik, HTMlform, HTMLwtyczka})
        p->setVisible(p == panel);
    // The shown panel fills the area at once, not only at the next layout pass.
    Panel2->layout()->activate();
}

// By the time clicked arrives, Qt has already flipped the pressed button, so the handler leaves
// that button's state alone and only lifts the other two. showHelp() also calls this directly,
// with no press involved.
void DeclarationsHelpWindow::AdvGlowButton3Click()
{
    AdvGlowButton4->setChecked(false);
    AdvGlowButton1->setChecked(false);
    showOnly(HTMLaplik);
}

void DeclarationsHelpWindow::AdvGlowButton1Click()
{
    AdvGlowButton4->setChecked(false);
    AdvGlowButton3->setChecked(false);
    showOnly(HTMlform);
}

// Each of the three handlers names the other two buttons explicitly, so a further toggle would
// have to be added to all of them, and its panel to the lists in showOnly() and eventFilter().
void DeclarationsHelpWindow::AdvGlowButton4Click()
{
    AdvGlowButton1->setChecked(false);
    AdvGlowButton3->setChecked(false);
    showOnly(HTMLwtyczka);
}

void DeclarationsHelpWindow::AdvGlowButton2Click()
{
    // Closing a QDialog rejects it, which ends the exec() in showHelp(). The object itself
    // survives and can be shown again.
    close();
}

void DeclarationsHelpWindow::keyPressEvent(QKeyEvent *event)
{
    // The first button is the window's cancel button: Esc presses it (and so flips it).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        // click() acts like a real press, flipping the button and running its handler. Right after
        // showHelp() the button is down, so the first Esc lifts it and the next puts it down
        // again, with the first text shown both times. Returning here keeps the event from
        // QDialog, which would close the window on Esc.
        AdvGlowButton3->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DeclarationsHelpWindow::placeCentred()
{
    // The parent's screen comes first, so that on a multi-monitor desktop the help opens where the
    // user is working; the primary screen is the fallback.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    resize(kClientSize);
    // Half the size is taken off the centre point to get the top left corner. For an available
    // area of 1920 x 1040 at 0,0 the centre is 959,519, and subtracting 318,233 gives 641,286.
    move(area.center() - QPoint(kClientSize.width() / 2, kClientSize.height() / 2));
}

void DeclarationsHelpWindow::showHelp()
{
    // The handler of the first button, without the press that would flip it.
    AdvGlowButton3Click();
    // Calling the handler directly does not change the first button, so it is put down here.
    // setChecked() emits no clicked signal, and the handler does not run again.
    AdvGlowButton3->setChecked(true);
    // The window keeps its state between showings, so one that is still maximised skips this
    // block. Otherwise it is centred first and maximised second, which makes the centred rectangle
    // the normal geometry it returns to when restored.
    if (!(windowState() & Qt::WindowMaximized)) {
        placeCentred();
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    // Runs a nested event loop until the window closes; the dialog's result is not used.
    exec();
}

} // namespace declarations
