/*
 * Builds the main window's ribbon: a title row with caption buttons, a row of tabs and a stack of
 * pages holding tool bars. Pages, tabs and visibility flags are parallel lists under one index,
 * and setActivePage() is where tab clicks, arrow keys and the first addPage() meet. A filter on
 * the application takes Alt, F10 and the navigation keys before the focused control gets them, and
 * the control that had the focus is remembered so that leave() can give it back. Tool bars can be
 * dragged out into windows and docked again in their old order.
 */
#include "components/ribbon/ribbon.h"

#include "components/widgets/icons.h"
#include "components/widgets/windowframe.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace components {

namespace {
constexpr int kTitleHeight = 26;
constexpr int kTabRowHeight = 24;
// The title and tab rows take 26 + 24 = 50 of these pixels, which leaves 111 for the page with its
// frame; a collapsed ribbon is the 50 alone.
constexpr int kRibbonHeight = 161;
// Marks the buttons of the tab row (assistive tools see them as page tabs).
constexpr const char *kPageTabProperty = "ribbonPageTab";

// A tab of the ribbon as assistive tools see it: a page tab, selected while its page is the
// active one (the button under it is checkable only to show that state; it is no check box).
class PageTabAccessible : public QAccessibleWidget
{
public:
    explicit PageTabAccessible(QWidget *tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.selectable = true;
        // The cast needs no check because ribbonAccessible() makes this interface for a
        // QAbstractButton only.
        s.selected = static_cast<QAbstractButton *>(widget())->isChecked();
        s.checkable = false;
        s.checked = false;
        return s;
    }
    // Press is offered first and doAction() turns it into click(), so an assistive tool switches
    // pages on the same path as the mouse.
    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
    void doAction(const QString &action) override
    {
        if (action == pressAction())
            static_cast<QAbstractButton *>(widget())->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt asks this factory about objects of the whole application, not just the ribbon's; a null
// answer leaves the object to the other factories and Qt's default.
QAccessibleInterface *ribbonAccessible(const QString &, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    // The interface is made as early as the tab's constructor (setting its name asks for it),
    // before anything but its parent and name are set: a tab is known by the row it sits in.
    if (qobject_cast<QAbstractButton *>(w) && w->parentWidget() &&
        w->parentWidget()->objectName() == u"RibbonTabRow"_s)
        return new PageTabAccessible(w);
    if (w->objectName() == u"RibbonTabRow"_s)
        return new QAccessibleWidget(w, QAccessible::PageTabList, w->accessibleName());
    return nullptr;
}

// Shown, enabled and reachable by the keyboard.
bool reachable(const QWidget *w)
{
    // isVisible() is false also when a parent is hidden, so buttons on a page that is not the
    // current one do not pass.
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}
// Room kept free left and right of a caption line inside the button's frame.
constexpr int kCaptionPadding = 3;

// The visible, focusable tool buttons that share the parent of `button`, in layout order.
QList<QToolButton *> rowOf(QToolButton *button)
{
    QList<QToolButton *> row;
    const auto siblings = button->parentWidget()->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly);
    for (QToolButton *b : siblings) {
        // Visibility is asked relative to the parent, so the row comes out the same while the
        // parent itself is not on screen.
        if (b->isVisibleTo(button->parentWidget()) && b->focusPolicy() != Qt::NoFocus)
            row << b;
    }
    // findChildren() follows the order of the children, which need not be their order on screen,
    // so the row is sorted by position.
    std::sort(row.begin(), row.end(), [](QToolButton *a, QToolButton *b) { return a->x() < b->x(); });
    return row;
}
// The orb left of the title: a blue pill, lighter near its top, with the program's mark in
// white bold letters. Drawn here rather than by a style sheet, which would put a style of its
// own over the whole button for three colours.
class OrbButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Half a pixel is taken off each side so that the smoothed edge stays inside the widget.
        // An orb of 40 x 24 gives a pill of 39 x 23, with the glow centred at (20, 7.4) and a
        // radius of 0.8 * 39 = 31.2.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QRadialGradient glow(r.left() + r.width() * 0.5, r.top() + r.height() * 0.3,
                             0.8 * qMax(r.width(), r.height()));
        glow.setColorAt(0, QColor(0x6d, 0x8f, 0xc7));
        glow.setColorAt(1, QColor(0x23, 0x42, 0x7a));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawRoundedRect(r, 11, 11);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, text());
    }
};

// The ribbon's pages, sized by the page shown: the others are measured (every caption of
// theirs laid out) only when they are shown.
class RibbonStack : public QStackedWidget
{
public:
    explicit RibbonStack(QWidget *parent) : QStackedWidget(parent)
    {
        // The size hints depend on the current page, so the layout around the stack has to be told
        // to ask again when the page changes.
        connect(this, &QStackedWidget::currentChanged, this, [this] { updateGeometry(); });
    }
    QSize sizeHint() const override { return framed(currentWidget() ? currentWidget()->sizeHint() : QSize(0, 0)); }
    QSize minimumSizeHint() const override
    {
        QWidget *page = currentWidget();
        return framed(page ? page->minimumSizeHint().expandedTo(page->minimumSize()) : QSize(0, 0));
    }
    // Left to the default, the question would go to the stacked layout, which asks its pages one
    // by one; a plain no keeps the hidden ones unmeasured.
    bool hasHeightForWidth() const override { return false; }

private:
    QSize framed(QSize size) const
    {
        const QMargins m = contentsMargins();
        // An invalid hint of (-1, -1) is raised to zero before the margins are added, so it cannot
        // eat into them.
        return size.expandedTo(QSize(0, 0)) + QSize(m.left() + m.right(), m.top() + m.bottom());
    }
};

} // namespace

RibbonButton::RibbonButton(const QString &name, const QString &caption, const QIcon &icon, QWidget *parent)
    : QToolButton(parent)
{
    setObjectName(name);
    setText(caption);
    // The whole caption, also when it is laid out on two lines.
    setAccessibleName(caption.simplified().isEmpty() ? name : caption.simplified());
    setIcon(icon);
    // The icon also decides the wrapping: captions are broken only under an icon, so the ribbon's
    // tabs, made without one, stay on one line.
    setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextUnderIcon);
    setAutoRaise(true);
    setFocusPolicy(Qt::StrongFocus);
}

// What is left of a button's width for a caption line. With a style frame of 1, a button 70 wide
// has 70 - 2 - 6 = 62.
int RibbonButton::captionAreaWidth(int buttonWidth) const
{
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    return buttonWidth - 2 * frame - 2 * kCaptionPadding;
}

// The width only decides whether the caption is broken; where it is broken depends on the words
// and the font. A single word, or two lines still too wide, are returned all the same, with their
// width in `widest`, so that sizeHint() can widen the button.
QStringList RibbonButton::breakCaption(int width, int *widest) const
{
    // One result is kept, since painting and layout ask for the same caption over and over.
    // Whatever changes the outcome must be part of this comparison, or a stale break would be
    // drawn.
    if (m_broken.width == width && m_broken.text == text() && m_broken.font == font()) {
        *widest = m_broken.widest;
        return m_broken.lines;
    }
    const QFontMetrics metrics(font());
    const QStringList words = text().split(u' ', Qt::SkipEmptyParts);
    const QString whole = words.join(u' ');
    *widest = metrics.horizontalAdvance(whole);
    QStringList best{whole};
    if (*widest > width && words.size() >= 2) {
        // two lines as even as the words allow: the break that makes the wider line narrowest
        best.clear();
        // Each gap between words is tried. With words 30, 50 and 20 wide and spaces of 5, the
        // breaks give 30 | 75 and 85 | 20, so the first wins with 75.
        for (qsizetype i = 1; i < words.size(); ++i) {
            const QString first = words.first(i).join(u' ');
            const QString second = words.sliced(i).join(u' ');
            const int wider = qMax(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
            // The first break is taken whatever its width, as `best` was emptied above; after that
            // only a narrower one replaces it, so of two equal breaks the earlier stays.
            if (best.isEmpty() || wider < *widest) {
                best = {first, second};
                *widest = wider;
            }
        }
    }
    m_broken = {text(), font(), width, best, *widest};
    return best;
}

// Goes by the width the button really has, while sizeHint() goes by the design width; a button
// that was widened may therefore fit its caption on fewer lines.
QStringList RibbonButton::captionLines() const
{
    int widest = 0;
    if (toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
        return {text()};
    return breakCaption(captionAreaWidth(width()), &widest);
}

// A width of 0 or less leaves the size to QToolButton, as for the tabs, which are given no design
// width.
void RibbonButton::setDesignWidth(int width)
{
    m_designWidth = width;
    updateGeometry();
}

QSize RibbonButton::sizeHint() const
{
    if (m_designWidth <= 0)
        return QToolButton::sizeHint();
    // the button keeps its own width unless a line of its caption needs more; with a fixed
    // size policy this is also the least the layout gives it
    int width = m_designWidth;
    if (toolButtonStyle() == Qt::ToolButtonTextUnderIcon) {
        int widest = 0;
        breakCaption(captionAreaWidth(m_designWidth), &widest);
        // Adds back what captionAreaWidth() took off. With a design width of 70, an area of 62 and
        // a line of 75, the button asks for 75 + 70 - 62 = 83, whose own area is again 75.
        width = qMax(width, widest + m_designWidth - captionAreaWidth(m_designWidth));
    }
    // a height of its own (as the ribbon's bars give every button) is not measured again
    return {width, minimumHeight() > 0 ? minimumHeight() : QToolButton::sizeHint().height()};
}

bool RibbonButton::event(QEvent *event)
{
    // the caption repeated when hovered, also after it has been changed
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && !text().trimmed().isEmpty()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text().simplified(), this);
        return true;
    }
    return QToolButton::event(event);
}

// Draws what QToolButton would, except that the style gets the caption with its line break already
// in it, so the lines painted are those breakCaption() measured.
void RibbonButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (option.toolButtonStyle == Qt::ToolButtonTextUnderIcon)
        option.text = captionLines().join(u'\n');
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

void RibbonButton::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (isEnabled())
            animateClick();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // In the ribbon's window the plain arrows are taken earlier, by Ribbon::eventFilter(), and
        // walk the whole page. A floating tool bar is another window, which that filter lets pass,
        // so there the arrows come here and stay within the one bar.
        const auto row = rowOf(this);
        const int i = row.indexOf(this);
        // At either end of the row the index falls outside and the focus stays; the key is used up
        // all the same.
        const int j = i + (event->key() == Qt::Key_Right ? 1 : -1);
        if (i >= 0 && j >= 0 && j < row.size())
            row[j]->setFocus(Qt::TabFocusReason);
        return;
    }
    default:
        QToolButton::keyPressEvent(event);
    }
}

RibbonToolBar::RibbonToolBar(const QString &name, const QString &caption, QWidget *parent) : QFrame(parent)
{
    setObjectName(name);
    setAccessibleName(caption.isEmpty() ? u"Pasek narzędzi"_s : caption);
    setFrameShape(QFrame::StyledPanel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 3, 3, 1);
    outer->setSpacing(1);
    m_row = new QHBoxLayout;
    m_row->setSpacing(2);
    outer->addLayout(m_row, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(caption, this);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setObjectName(name + u"Caption"_s);
    bottom->addWidget(m_caption, 1);
    m_options = new QToolButton(this);
    m_options->setObjectName(name + u"Options"_s);
    m_options->setAccessibleName(u"Opcje paska"_s);
    m_options->setAutoRaise(true);
    m_options->setArrowType(Qt::DownArrow);
    m_options->setFixedSize(12, 12);
    // Without focus the arrow is passed over by rowOf() and Ribbon::pageButtons(), so the arrow
    // keys step between the commands only.
    m_options->setFocusPolicy(Qt::NoFocus);
    m_options->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership; the parent given here is what deletes the menu.
    auto *menu = new QMenu(m_options);
    // the kit's own option menu keeps its English texts
    menu->addAction(u"Add or Remove Buttons"_s)->setEnabled(false);
    menu->addAction(u"Options"_s)->setEnabled(false);
    m_options->setMenu(menu);
    bottom->addWidget(m_options);
    outer->addLayout(bottom);
}

// Climbs from the bar's home on the page and not from the bar, so the answer does not depend on
// whether it floats. Null for a bar that was given no home.
Ribbon *RibbonToolBar::ribbon() const
{
    for (QWidget *w = m_home; w; w = w->parentWidget()) {
        if (auto *r = qobject_cast<Ribbon *>(w))
            return r;
    }
    return nullptr;
}

// The title and tab rows count as well, not just the page area; a hidden ribbon is never under the
// pointer.
bool RibbonToolBar::overRibbon(const QPoint &globalPos) const
{
    const Ribbon *r = ribbon();
    return r && r->isVisible() && QRect(r->mapToGlobal(QPoint(0, 0)), r->size()).contains(globalPos);
}

void RibbonToolBar::floatAt(const QPoint &topLeft)
{
    // Taken before the bar leaves the layout and changes its parent, so the window opens at the
    // size the bar had when docked.
    const QSize size = this->size();
    if (m_home->layout())
        m_home->layout()->removeWidget(this);
    // a window of its own that stays above the main window and goes with it; it is still
    // the ribbon's child, so its buttons are found and work as before
    setParent(ribbon(), Qt::Tool | Qt::FramelessWindowHint);
    setWindowTitle(caption());
    resize(size);
    move(topLeft);
    // setParent() hides the widget, so it has to be shown again; the same holds in dock().
    show();
    emit floatingChanged(true);
}

void RibbonToolBar::dock()
{
    // A grab that outlived the docking would keep sending the mouse to this bar, wherever the
    // pointer is.
    if (mouseGrabber() == this)
        releaseMouse();
    // This overload clears the window type, which turns the floating window back into a plain
    // child.
    setParent(m_home);
    // back in its place: before the first tool bar of the page that stood to its right
    auto *layout = qobject_cast<QBoxLayout *>(m_home->layout());
    int at = layout->count() - 1; // the closing stretch stays last
    // With bars 0 and 2 on the page and bar 1 coming back, `at` starts at 2, before the stretch,
    // and becomes 1 on meeting bar 2. The stretch has no widget, so the cast gives null and it is
    // passed over.
    for (int i = 0; i < layout->count(); ++i) {
        auto *other = qobject_cast<RibbonToolBar *>(layout->itemAt(i)->widget());
        if (other && other->m_order > m_order) {
            at = i;
            break;
        }
    }
    layout->insertWidget(at, this);
    show();
    emit floatingChanged(false);
}

// A press only prepares a drag; mouseMoveEvent() decides whether it becomes one. The point inside
// the bar is kept so that the bar later hangs from the pointer where it was gripped.
void RibbonToolBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_locked || !m_home) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_grip = event->position().toPoint();
    m_pressedAt = event->globalPosition().toPoint();
    event->accept();
}

void RibbonToolBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    // With a start distance of 10, a move by (6, 3) makes 9 and is still a press. Once passed, the
    // threshold is not asked again, so moving back does not end the drag.
    if (!m_dragging && (at - m_pressedAt).manhattanLength() < QApplication::startDragDistance())
        return;
    m_dragging = true;
    // A docked bar does not follow the pointer inside the ribbon; it comes loose only when the
    // pointer leaves it.
    if (isFloating()) {
        move(at - m_grip);
    } else if (!overRibbon(at)) {
        floatAt(at - m_grip);
        // the rest of the drag comes here, whichever window the pointer is over
        grabMouse();
    }
}

void RibbonToolBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QFrame::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (mouseGrabber() == this)
        releaseMouse();
    // Worked out before m_dragging is cleared. The pointer counts, not the bar's frame, and a mere
    // click on a floating bar that lies over the ribbon does not dock it.
    const bool dropped = m_dragging && isFloating() && overRibbon(event->globalPosition().toPoint());
    m_dragging = false;
    if (dropped)
        dock();
}

// Sends a floating bar home. m_pressed is cleared so that the release still to come is not taken
// for the end of a drag; a docked bar keeps the default, which treats the second press like a
// first.
void RibbonToolBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isFloating()) {
        m_pressed = false;
        dock();
        return;
    }
    QFrame::mouseDoubleClickEvent(event);
}

RibbonButton *RibbonToolBar::addButton(const QString &name, const QString &caption, const QIcon &icon,
                                      const QSize &size)
{
    auto *b = new RibbonButton(name, caption, icon, this);
    // the size is the least the button takes: a caption that cannot be shown whole on two
    // lines makes it wider
    b->setFixedHeight(size.height());
    b->setDesignWidth(size.width());
    // With a fixed policy the layout takes sizeHint() as it stands: the design width or more, and
    // the height fixed above, which sizeHint() reads back as the minimum height.
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    b->setIconSize(QSize(32, 32));
    m_row->addWidget(b);
    m_buttons << b;
    return b;
}

QString RibbonToolBar::caption() const
{
    return m_caption->text();
}

// The lock is asked only when a press arrives: a drag already under way goes on, and a floating
// bar stays where it is.
void RibbonToolBar::setLocked(bool locked)
{
    m_locked = locked;
    m_options->setVisible(!locked);
}

RibbonPage::RibbonPage(const QString &name, const QString &caption, QWidget *parent)
    : QWidget(parent), m_caption(caption)
{
    setObjectName(name);
    setAccessibleName(caption);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_layout->setSpacing(4);
    // This stretch keeps the bars to the left and must stay the last item: addToolBar(),
    // addInnerPage() and RibbonToolBar::dock() all insert in front of it.
    m_layout->addStretch(1);
    m_container = this;
}

// The signal carries the new caption to the page's tab, which Ribbon::addPage() connected.
void RibbonPage::setCaption(const QString &caption)
{
    m_caption = caption;
    setAccessibleName(caption);
    emit captionChanged(caption);
}

// Turns m_container and m_layout to the new widget, so tool bars added from now on land there,
// while earlier ones stay where they are. A second call would put its page inside the first, not
// beside it.
QWidget *RibbonPage::addInnerPage(const QString &name)
{
    auto *inner = new QWidget(this);
    inner->setObjectName(name);
    inner->setAccessibleName(m_caption);
    auto *l = new QHBoxLayout(inner);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    l->addStretch(1);
    m_layout->insertWidget(m_layout->count() - 1, inner, 1);
    m_container = inner;
    m_layout = l;
    return inner;
}

RibbonToolBar *RibbonPage::addToolBar(const QString &name, const QString &caption)
{
    auto *bar = new RibbonToolBar(name, caption, m_container);
    bar->m_home = m_container;
    // Counts the items before the closing stretch: the first bar in a container gets 0, the next
    // 1. dock() finds a bar's place by this number, so it has to be taken before the bar is
    // inserted.
    bar->m_order = m_layout->count() - 1;
    m_layout->insertWidget(m_layout->count() - 1, bar);
    return bar;
}

Ribbon::Ribbon(QWidget *parent) : QFrame(parent)
{
    setObjectName(u"AdvToolBarPager1"_s);
    setAccessibleName(u"Wstążka"_s);
    // A static initialiser runs once, so further ribbons do not install the factory again. It
    // stands before the tabs are made, as their interfaces are asked for in their constructors.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(ribbonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFixedHeight(kRibbonHeight);
    setFrameShape(QFrame::NoFrame);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    // title area
    auto *title = new QWidget(this);
    title->setObjectName(u"RibbonTitle"_s);
    title->setFixedHeight(kTitleHeight);
    auto *th = new QHBoxLayout(title);
    th->setContentsMargins(2, 0, 2, 0);
    th->setSpacing(2);
    m_orb = new OrbButton(title);
    m_orb->setObjectName(u"AdvShapeButton1"_s);
    m_orb->setText(u"KV"_s);
    // The orb carries the program's mark and starts nothing; it says so.
    m_orb->setAccessibleName(u"Znak programu KV"_s);
    m_orb->setAccessibleDescription(u"Przycisk bez polecenia"_s);
    m_orb->setFixedSize(40, 24);
    m_orb->setFocusPolicy(Qt::NoFocus);
    th->addWidget(m_orb);
    th->addStretch(1);
    m_caption = new QLabel(title);
    m_caption->setObjectName(u"RibbonCaption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    QFont cf = m_caption->font();
    cf.setBold(true);
    m_caption->setFont(cf);
    th->addWidget(m_caption);
    th->addStretch(1);
    auto makeCaptionButton = [&](const QString &name, const QString &accessible, CaptionGlyph glyph) {
        auto *b = new QToolButton(title);
        b->setObjectName(name);
        b->setAccessibleName(accessible);
        b->setToolTip(accessible);
        b->setIcon(captionIcon(glyph));
        b->setAutoRaise(true);
        b->setFixedSize(24, 22);
        // Tab reaches these buttons but a click does not move the focus to them, so the control in
        // use keeps it.
        b->setFocusPolicy(Qt::TabFocus);
        th->addWidget(b);
        return b;
    };
    m_collapse = makeCaptionButton(u"RibbonCollapseButton"_s, u"Zwiń wstążkę"_s, CaptionGlyph::Collapse);
    m_minimize = makeCaptionButton(u"RibbonMinimizeButton"_s, u"Minimalizuj"_s, CaptionGlyph::Minimize);
    m_maximize = makeCaptionButton(u"RibbonMaximizeButton"_s, u"Maksymalizuj"_s, CaptionGlyph::Maximize);
    m_close = makeCaptionButton(u"RibbonCloseButton"_s, u"Zamknij"_s, CaptionGlyph::Close);
    v->addWidget(title);
    // the caption row moves the borderless window; a double click maximises or restores it
    new WindowMover(title, [this] { emit maximizeClicked(); });

    // tab row
    auto *tabs = new QWidget(this);
    tabs->setObjectName(u"RibbonTabRow"_s);
    tabs->setAccessibleName(u"Strony wstążki"_s);
    tabs->setFixedHeight(kTabRowHeight);
    m_tabRow = new QHBoxLayout(tabs);
    m_tabRow->setContentsMargins(4, 0, 4, 0);
    m_tabRow->setSpacing(1);
    m_tabRow->addStretch(1);
    v->addWidget(tabs);

    m_stack = new RibbonStack(this);
    m_stack->setObjectName(u"RibbonPages"_s);
    m_stack->setFrameShape(QFrame::StyledPanel);
    v->addWidget(m_stack, 1);

    connect(m_close, &QToolButton::clicked, this, &Ribbon::closeClicked);
    connect(m_minimize, &QToolButton::clicked, this, &Ribbon::minimizeClicked);
    connect(m_maximize, &QToolButton::clicked, this, &Ribbon::maximizeClicked);
    connect(m_collapse, &QToolButton::clicked, this, [this] { setCollapsed(!m_collapsed); });

    // F10, Alt alone and the keys inside the ribbon reach it whichever control has the focus.
    qApp->installEventFilter(this);
}

// The index returned is the page's place in the lists and in the stack, and the tab's click
// handler keeps a copy. Pages may therefore only be appended: taking one out or moving it would
// send later tabs to the wrong page.
int Ribbon::addPage(RibbonPage *page)
{
    const int index = m_pages.size();
    m_pages << page;
    m_visible << true;
    m_stack->addWidget(page);
    // The tab row must be the parent from the constructor on, because ribbonAccessible() knows a
    // tab by it.
    auto *tab = new RibbonButton(page->objectName() + u"Tab"_s, page->caption(), QIcon(),
                                 m_tabRow->parentWidget());
    tab->setCheckable(true);
    tab->setProperty(kPageTabProperty, true);
    tab->setAutoRaise(true);
    m_tabRow->insertWidget(m_tabRow->count() - 1, tab);
    m_tabs << tab;
    // The click has already toggled the checkable tab when this runs. Going through
    // setActivePage() also for the active page checks it again and opens a collapsed ribbon.
    connect(tab, &QToolButton::clicked, this, [this, index] { setActivePage(index); });
    // setText() does not touch the accessible name set in the constructor, so both are changed.
    connect(page, &RibbonPage::captionChanged, tab, [tab](const QString &c) {
        tab->setText(c);
        tab->setAccessibleName(c);
    });
    // Last, because setActivePage() already needs the page in the stack and its tab in the list.
    if (m_active < 0)
        setActivePage(index);
    return index;
}

// Only the tab is hidden or shown. A page that is active stays on screen until setActivePage()
// picks another.
void Ribbon::setPageVisible(int index, bool visible)
{
    if (index < 0 || index >= m_pages.size())
        return;
    m_visible[index] = visible;
    m_tabs[index]->setVisible(visible);
}

bool Ribbon::isPageVisible(int index) const
{
    return index >= 0 && index < m_visible.size() && m_visible[index];
}

// Goes by the flags and not by the tabs' isVisible(), which is false until the window itself is
// shown.
QStringList Ribbon::visibleTabCaptions() const
{
    QStringList captions;
    for (int i = 0; i < m_pages.size(); ++i) {
        if (m_visible[i])
            captions << m_pages[i]->caption();
    }
    return captions;
}

// An index outside the list is ignored, but a page whose tab is hidden is accepted. The signal is
// emitted also when the page was already active, so receivers must bear a repeat.
void Ribbon::setActivePage(int index)
{
    if (index < 0 || index >= m_pages.size())
        return;
    m_active = index;
    m_stack->setCurrentIndex(index);
    if (m_collapsed)
        setCollapsed(false);
    updateTabStyles();
    emit activePageChanged(index);
}

void Ribbon::updateTabStyles()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const bool selected = i == m_active;
        // Tabs already in the right state are passed over, so that no change is announced for
        // them.
        if (m_tabs[i]->isChecked() == selected)
            continue;
        m_tabs[i]->setChecked(selected);
        // In this event a set flag says that the state changed, not what it became, so it is set
        // for the tab losing the selection too.
        QAccessible::State changed;
        changed.selected = true;
        QAccessibleStateChangeEvent event(m_tabs[i], changed);
        QAccessible::updateAccessibility(&event);
    }
}

QList<QToolButton *> Ribbon::visibleTabs() const
{
    QList<QToolButton *> tabs;
    for (int i = 0; i < m_tabs.size(); ++i) {
        if (m_visible[i])
            tabs << m_tabs[i];
    }
    return tabs;
}

QList<QToolButton *> Ribbon::pageButtons() const
{
    QList<QToolButton *> buttons;
    // value() gives null while no page has been added and m_active is negative.
    RibbonPage *page = m_pages.value(m_active);
    if (!page)
        return buttons;
    // The search goes down through inner pages and tool bars. A floating bar is a child of the
    // ribbon and not of the page, so its buttons are left out.
    for (QToolButton *b : page->findChildren<QToolButton *>()) {
        if (reachable(b))
            buttons << b;
    }
    // left to right across the tool bars of the page
    std::sort(buttons.begin(), buttons.end(), [page](QToolButton *a, QToolButton *b) {
        // x() counts from a button's own tool bar, so positions are compared on the page: a button
        // at 3 in a bar at 200 stands at 203, after one at 90 in a bar at 4.
        return a->mapTo(page, QPoint()).x() < b->mapTo(page, QPoint()).x();
    });
    return buttons;
}

void Ribbon::focusSelectedTab()
{
    QToolButton *tab = m_tabs.value(m_active);
    if (!tab || !reachable(tab))
        return;
    QWidget *current = QApplication::focusWidget();
    // Only a control outside the ribbon is remembered, so moving about inside does not overwrite
    // the place to return to.
    if (current && !isAncestorOf(current))
        m_returnFocus = current;
    tab->setFocus(Qt::ShortcutFocusReason);
}

// Gives the focus back to the remembered control, once. If there is none, or it is now hidden,
// disabled or in another window, leaveRequested() leaves the choice to the receiver.
void Ribbon::leave()
{
    QWidget *back = m_returnFocus;
    m_returnFocus = nullptr;
    if (back && back->window() == window() && reachable(back))
        back->setFocus(Qt::ShortcutFocusReason);
    else
        emit leaveRequested();
}

bool Ribbon::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees every event of the application's GUI thread, so the cheap test of the type
    // comes first.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
        return QFrame::eventFilter(watched, event);
    auto *target = qobject_cast<QWidget *>(watched);
    // Only the first delivery of a key, to the focused control (or to the window when nothing
    // has the focus), of the ribbon's own window while no dialog is open over it.
    if (!target || target->window() != window() || QApplication::activeModalWidget())
        return QFrame::eventFilter(watched, event);
    QWidget *focus = QApplication::focusWidget();
    if (type == QEvent::MouseButtonPress) {
        // A click while Alt is held makes it a combination, so letting Alt go must not move the
        // focus.
        m_altAlone = false;
        return QFrame::eventFilter(watched, event);
    }
    if (target != (focus ? focus : window()))
        return QFrame::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (type == QEvent::KeyRelease) {
        // Alt acts when released, and only if nothing came between: in Alt+F the press of F has
        // cleared the flag.
        if (key->key() == Qt::Key_Alt && m_altAlone && !key->isAutoRepeat()) {
            m_altAlone = false;
            if (focus && isAncestorOf(focus))
                leave();
            else
                focusSelectedTab();
            return true;
        }
        return QFrame::eventFilter(watched, event);
    }
    // A repeat must not reach the line below: with another key pressed while Alt is held, it would
    // set the flag again and the release would count as Alt alone.
    if (key->isAutoRepeat() && key->key() == Qt::Key_Alt)
        return QFrame::eventFilter(watched, event);
    m_altAlone = key->key() == Qt::Key_Alt;
    // The keypad flag does not matter, but Shift, Ctrl or Alt with F10 is left to others.
    if (key->key() == Qt::Key_F10 && !(key->modifiers() & ~Qt::KeypadModifier)) {
        if (focus && isAncestorOf(focus))
            leave();
        else
            focusSelectedTab();
        return true;
    }
    if (focus && isAncestorOf(focus) && handleKey(focus, key))
        return true;
    return QFrame::eventFilter(watched, event);
}

// True means the key is used up and the control does not get it; false lets it go on, as with
// Return and Space, which press the button in the usual way.
bool Ribbon::handleKey(QWidget *target, QKeyEvent *event)
{
    const int k = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (k == Qt::Key_Escape && mods == Qt::NoModifier) {
        leave();
        return true;
    }
    // Combinations such as Ctrl+Left or Shift+Tab keep their usual meaning.
    if (mods != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QToolButton *>(target);
    if (!button)
        return false;
    if (m_tabs.contains(button)) {
        const QList<QToolButton *> tabs = visibleTabs();
        const int i = tabs.indexOf(button);
        if (k == Qt::Key_Left || k == Qt::Key_Right) {
            const int j = i + (k == Qt::Key_Right ? 1 : -1);
            if (i >= 0 && j >= 0 && j < tabs.size()) {
                // A place among the visible tabs is not a page index: with page 1 of 0, 1, 2
                // hidden, the second visible tab belongs to page 2. Hence the search in m_tabs.
                setActivePage(int(m_tabs.indexOf(tabs[j])));
                tabs[j]->setFocus(Qt::TabFocusReason);
            }
            return true;
        }
        if (k == Qt::Key_Down || k == Qt::Key_Tab) {
            // pageButtons() reads the active page, so a focused tab that is not the active one has
            // to open its page first.
            if (m_tabs.indexOf(button) != m_active)
                setActivePage(int(m_tabs.indexOf(button)));
            const QList<QToolButton *> buttons = pageButtons();
            if (!buttons.isEmpty())
                buttons.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    // The caption buttons in the title row end here and keep the default keys.
    if (!m_stack->isAncestorOf(button))
        return false;
    const QList<QToolButton *> buttons = pageButtons();
    const int i = buttons.indexOf(button);
    if (k == Qt::Key_Up) {
        if (QToolButton *tab = m_tabs.value(m_active))
            tab->setFocus(Qt::BacktabFocusReason);
        return true;
    }
    if (k == Qt::Key_Left || k == Qt::Key_Right) {
        const int j = i + (k == Qt::Key_Right ? 1 : -1);
        // The test of i matters: for a button not in the list i is -1, and Right would otherwise
        // jump to the first button.
        if (i >= 0 && j >= 0 && j < buttons.size())
            buttons[j]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // The buttons count as a single row with nothing below; passed on, Down could make the button
    // move the focus by itself.
    if (k == Qt::Key_Down)
        return true;
    return false;
}

void Ribbon::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    m_caption->setAccessibleName(caption);
}

QString Ribbon::caption() const
{
    return m_caption->text();
}

// The height was fixed in the constructor, so hiding the pages alone would leave an empty area; it
// goes from 161 to 50 and back along with them.
void Ribbon::setCollapsed(bool collapsed)
{
    m_collapsed = collapsed;
    m_stack->setVisible(!collapsed);
    setFixedHeight(collapsed ? kTitleHeight + kTabRowHeight : kRibbonHeight);
    // Name, tool tip and icon tell what the next click will do, not the present state.
    m_collapse->setAccessibleName(collapsed ? u"Rozwiń wstążkę"_s : u"Zwiń wstążkę"_s);
    m_collapse->setToolTip(m_collapse->accessibleName());
    m_collapse->setIcon(captionIcon(collapsed ? CaptionGlyph::Expand : CaptionGlyph::Collapse));
}

} // namespace components
