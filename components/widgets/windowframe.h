#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

namespace components {

// Moving and sizing of a window that draws no frame of its own. The window manager does
// the work where it offers it (a move or resize it runs itself); elsewhere the window
// follows the mouse. GUI thread only.

// Dragging `handle` with the left button moves its window (not while it is maximised);
// a double click on it runs `doubleClicked`. Presses on child buttons stay theirs.
class WindowMover : public QObject
{
    Q_OBJECT
public:
    WindowMover(QWidget *handle, std::function<void()> doubleClicked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_handle;
    std::function<void()> m_doubleClicked;
    bool m_pressed = false;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_windowAtPress;
};

// The outer `border` pixels of `area` (a widget filling its window, with contents margins
// of at least `border` that leave them uncovered) resize the window when dragged; the
// cursor shows the direction. Nothing happens while the window is maximised.
class EdgeResizer : public QObject
{
    Q_OBJECT
public:
    EdgeResizer(QWidget *area, int border);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Qt::Edges edgesAt(const QPoint &pos) const;

    QWidget *m_area;
    int m_border;
    Qt::Edges m_edges;
    QPoint m_pressGlobal;
    QRect m_geometryAtPress;
};

} // namespace components
