/*
 * Lets ordinary widgets act as a window's title bar and resize border, through event filters that
 * act on the top-level window containing the widget. Both classes first offer the gesture to the
 * window system and follow the mouse themselves only when it declines. In that fallback, the press
 * stores the mouse position and the window's place, each move computes from those stored values,
 * and the release ends the gesture. Events a filter does not use return false and reach the widget
 * as usual.
 */
#include "components/widgets/windowframe.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace components {

// The handle is also the QObject parent, so a mover created with new is deleted together with it.
// The callback may be empty; it is tested before the call.
WindowMover::WindowMover(QWidget *handle, std::function<void()> doubleClicked)
    : QObject(handle), m_handle(handle), m_doubleClicked(std::move(doubleClicked))
{
    handle->installEventFilter(this);
}

bool WindowMover::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return false;
    QWidget *window = m_handle->window();
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // Ends the press state before the callback runs, so later mouse moves cannot drag a
            // window the callback has just changed.
            m_pressed = false;
            m_dragging = false;
            if (m_doubleClicked)
                m_doubleClicked();
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A maximized window is not dragged, but its double click is still handled above.
        if (mouse->button() != Qt::LeftButton || window->isMaximized())
            break;
        // the move starts when the mouse moves, so that a double click stays a double click
        m_pressed = true;
        m_dragging = false;
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_windowAtPress = window->pos();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_pressed)
            break;
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        if (!m_dragging) {
            // Small movements are swallowed without moving anything: with a drag distance of 10,
            // an offset of (3, 4) counts as 7 and still belongs to a click.
            if ((global - m_pressGlobal).manhattanLength() < QApplication::startDragDistance())
                return true;
            // the window manager moves it where it can; otherwise the window follows the mouse
            if (window->windowHandle() && window->windowHandle()->startSystemMove()) {
                // The window system now owns the move, so the press is forgotten and further moves
                // are not applied a second time here.
                m_pressed = false;
                return true;
            }
            m_dragging = true;
        }
        // Measured from the press, not from the previous event, so rounding or skipped events add
        // no drift. Pressed at (500, 300) with the window at (100, 50), a mouse at (530, 290) puts
        // it at (130, 40).
        window->move(m_windowAtPress + global - m_pressGlobal);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_pressed) {
            m_pressed = false;
            m_dragging = false;
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

EdgeResizer::EdgeResizer(QWidget *area, int border) : QObject(area), m_area(area), m_border(border)
{
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // on mere hovering.
    area->setMouseTracking(true);
    area->installEventFilter(this);
}

// Takes a position in the area's own coordinates. With a border of 6 and a width of 800, x 0 to 5
// is the left edge and 794 to 799 the right; a corner yields two edges. A maximized or full-screen
// window yields none, which turns off both cursor and resizing.
Qt::Edges EdgeResizer::edgesAt(const QPoint &pos) const
{
    Qt::Edges edges;
    if (m_area->window()->isMaximized() || m_area->window()->isFullScreen())
        return edges;
    if (pos.x() < m_border)
        edges |= Qt::LeftEdge;
    if (pos.x() >= m_area->width() - m_border)
        edges |= Qt::RightEdge;
    if (pos.y() < m_border)
        edges |= Qt::TopEdge;
    if (pos.y() >= m_area->height() - m_border)
        edges |= Qt::BottomEdge;
    return edges;
}

namespace {
Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = (edges & Qt::LeftEdge) == bool(edges & Qt::TopEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    return vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}
} // namespace

bool EdgeResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_area)
        return false;
    QWidget *window = m_area->window();
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Non-empty edges mean that a fallback resize is running; hovering is handled further
        // down.
        if (m_edges) {
            const QPoint d = mouse->globalPosition().toPoint() - m_pressGlobal;
            QRect g = m_geometryAtPress;
            // The larger of the layout's hint and the explicit minimum, per dimension, limits how
            // far an edge may travel.
            const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
            // Only the dragged edge moves; the opposite one stays put. With left 100, right 499
            // and a least width of 200, dragging by 300 asks for 400 but stops at 299, so the
            // window is not pushed along.
            if (m_edges & Qt::LeftEdge)
                g.setLeft(qMin(g.left() + d.x(), g.right() - least.width()));
            if (m_edges & Qt::RightEdge)
                g.setRight(qMax(g.right() + d.x(), g.left() + least.width()));
            if (m_edges & Qt::TopEdge)
                g.setTop(qMin(g.top() + d.y(), g.bottom() - least.height()));
            if (m_edges & Qt::BottomEdge)
                g.setBottom(qMax(g.bottom() + d.y(), g.top() + least.height()));
            window->setGeometry(g);
            return true;
        }
        const Qt::Edges edges = edgesAt(mouse->position().toPoint());
        if (edges)
            m_area->setCursor(cursorFor(edges));
        else
            m_area->unsetCursor();
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges = mouse->button() == Qt::LeftButton ? edgesAt(mouse->position().toPoint()) : Qt::Edges();
        if (!edges)
            break;
        // On success m_edges stays empty, so the move branch above does not resize as well.
        if (window->windowHandle() && window->windowHandle()->startSystemResize(edges))
            return true;
        m_edges = edges;
        m_pressGlobal = mouse->globalPosition().toPoint();
        m_geometryAtPress = window->geometry();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (m_edges) {
            m_edges = {};
            return true;
        }
        break;
    // During a fallback resize the cursor keeps its shape even when the pointer leaves the area.
    case QEvent::Leave:
        if (!m_edges)
            m_area->unsetCursor();
        break;
    default:
        break;
    }
    return false;
}

} // namespace components
