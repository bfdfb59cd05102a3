#pragma once

#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QToolButton>

class QLabel;
class QStackedWidget;
class QHBoxLayout;

namespace components {

// A large ribbon button: picture above caption. Enter and Return press it like Space;
// the arrow keys move the focus to the neighbouring button of the same row.
// Under its picture the caption is shown whole on at most two lines, broken at a space;
// the button grows beyond its minimum width when a word still does not fit. Hovering
// shows the caption (unless the button has a tooltip of its own).
class RibbonButton : public QToolButton
{
    Q_OBJECT
public:
    RibbonButton(const QString &name, const QString &caption, const QIcon &icon, QWidget *parent = nullptr);

    // The caption as it is drawn: one line, or two broken at a space.
    QStringList captionLines() const;
    // The width the caption lines may take inside a button `buttonWidth` pixels wide.
    int captionAreaWidth(int buttonWidth) const;
    // The button's own width: it is never narrower, and wider only for its caption.
    void setDesignWidth(int width);
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The caption broken for a text area of `width` pixels, and the widest line's width.
    QStringList breakCaption(int width, int *widest) const;

    int m_designWidth = 0;
    // The caption as last broken: the layout asks for the size again and again, and
    // measuring the caption's words is most of what it costs.
    struct Broken
    {
        QString text;
        QFont font;
        int width = -1;
        QStringList lines;
        int widest = 0;
    };
    mutable Broken m_broken;
};

class Ribbon;

// A group of buttons with its caption centred below them. A tool bar that is not locked is
// dragged with the left button held on its caption or frame: dragged off the ribbon it floats
// in a small window of its own above the main window, where the same drag moves it; dropped
// back over the ribbon (or double-clicked while floating) it returns to its page, in its
// place among the page's tool bars. Such tool bars offer the option menu of the kit; a
// locked one neither floats nor has that menu.
class RibbonToolBar : public QFrame
{
    Q_OBJECT
public:
    RibbonToolBar(const QString &name, const QString &caption, QWidget *parent = nullptr);
    RibbonButton *addButton(const QString &name, const QString &caption, const QIcon &icon,
                            const QSize &size = QSize(80, 79));
    QString caption() const;
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }
    QList<RibbonButton *> buttons() const { return m_buttons; }
    bool isFloating() const { return isWindow(); }

signals:
    void floatingChanged(bool floating);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    friend class RibbonPage;
    Ribbon *ribbon() const;
    bool overRibbon(const QPoint &globalPos) const;
    void floatAt(const QPoint &topLeft);
    void dock();

    QHBoxLayout *m_row;
    QLabel *m_caption;
    QToolButton *m_options;
    QList<RibbonButton *> m_buttons;
    bool m_locked = false;
    // where the tool bar lives when it does not float, and its place there (left to right)
    QWidget *m_home = nullptr;
    int m_order = 0;
    // a drag with the left button: where it started, in the tool bar and on the screen
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_grip;
    QPoint m_pressedAt;
};

// One ribbon page: tool bars from left to right; may hold an inner page (a plain container
// without a tab of its own).
class RibbonPage : public QWidget
{
    Q_OBJECT
public:
    RibbonPage(const QString &name, const QString &caption, QWidget *parent = nullptr);
    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    RibbonToolBar *addToolBar(const QString &name, const QString &caption);
    // The container tool bars go into (the page itself or its inner page).
    QWidget *container() const { return m_container; }
    // Makes an inner page: later tool bars go into it.
    QWidget *addInnerPage(const QString &name);

signals:
    void captionChanged(const QString &caption);

private:
    QString m_caption;
    QWidget *m_container;
    QHBoxLayout *m_layout;
};

// The ribbon: a title area (orb, caption, minimise / maximise / close), a row of page tabs
// and the active page below. Page indices stay stable when pages are hidden: a hidden
// page's tab leaves the tab row. It can be collapsed to the title and tab rows.
class Ribbon : public QFrame
{
    Q_OBJECT
public:
    explicit Ribbon(QWidget *parent = nullptr);

    int addPage(RibbonPage *page);
    int pageCount() const { return m_pages.size(); }
    RibbonPage *page(int index) const { return m_pages.value(index); }
    void setPageVisible(int index, bool visible);
    bool isPageVisible(int index) const;
    // Captions of the tabs in the tab row, in order (hidden pages left out).
    QStringList visibleTabCaptions() const;
    void setActivePage(int index);
    int activePage() const { return m_active; }

    void setCaption(const QString &caption);
    QString caption() const;

    void setCollapsed(bool collapsed);
    bool isCollapsed() const { return m_collapsed; }

    QToolButton *orbButton() const { return m_orb; }
    QToolButton *closeButton() const { return m_close; }
    QToolButton *minimizeButton() const { return m_minimize; }
    QToolButton *maximizeButton() const { return m_maximize; }
    QToolButton *collapseButton() const { return m_collapse; }
    QToolButton *tabButton(int index) const { return m_tabs.value(index); }

    // Keyboard access: F10 or Alt pressed alone (in the ribbon's window) moves the focus to
    // the selected tab, or back out of the ribbon when it is already there. On a tab,
    // Left/Right select the neighbouring tab, Down or Tab go to the first button of the page,
    // Enter or Space press; on a page button Left/Right move along the page and Up goes back
    // to the tab; Esc anywhere in the ribbon leaves it.
    void focusSelectedTab();
    // Gives the focus back to where it was before the ribbon took it; when that control is
    // gone or hidden, leaveRequested() lets the window choose.
    void leave();

signals:
    void activePageChanged(int index);
    void closeClicked();
    void minimizeClicked();
    void maximizeClicked();
    // The focus leaves the ribbon and has nowhere of its own to go back to.
    void leaveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTabStyles();
    bool handleKey(QWidget *target, QKeyEvent *event);
    QList<QToolButton *> visibleTabs() const;
    QList<QToolButton *> pageButtons() const;

    QList<RibbonPage *> m_pages;
    QList<QToolButton *> m_tabs;
    QList<bool> m_visible;
    int m_active = -1;
    bool m_collapsed = false;
    QToolButton *m_orb;
    QLabel *m_caption;
    QToolButton *m_close;
    QToolButton *m_minimize;
    QToolButton *m_maximize;
    QToolButton *m_collapse;
    QHBoxLayout *m_tabRow;
    QStackedWidget *m_stack;
    QPointer<QWidget> m_returnFocus;
    bool m_altAlone = false;
};

} // namespace components
