#include "components/widgets/pagecontrol.h"

#include <QKeyEvent>
#include <QStyle>
#include <QTabBar>
#include <QWheelEvent>

namespace components {

namespace {
// +1 or -1 for the keys that move between pages, 0 for any other key.
int pageKeyDirection(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (!(mods & Qt::ControlModifier) || (mods & (Qt::AltModifier | Qt::MetaModifier)))
        return 0;
    switch (event->key()) {
    case Qt::Key_Tab:
        return (mods & Qt::ShiftModifier) ? -1 : 1;
    case Qt::Key_Backtab:
        return -1;
    case Qt::Key_PageDown:
        return (mods & Qt::ShiftModifier) ? 0 : 1;
    case Qt::Key_PageUp:
        return (mods & Qt::ShiftModifier) ? 0 : -1;
    default:
        return 0;
    }
}

// +1 or -1 for the arrow keys of the tab row, 0 for any other key.
int tabRowKeyDirection(const QKeyEvent *event, Qt::LayoutDirection layout)
{
    const int forward = layout == Qt::RightToLeft ? -1 : 1;
    switch (event->key()) {
    case Qt::Key_Right:
        return forward;
    case Qt::Key_Left:
        return -forward;
    default:
        return 0;
    }
}
} // namespace

PageControl::PageControl(const QString &name, QWidget *parent) : QTabWidget(parent)
{
    setObjectName(name);
    // the tab row's own keys and wheel would otherwise walk onto hidden tabs
    tabBar()->installEventFilter(this);
}

bool PageControl::isReachable(int index) const
{
    return !tabBar()->isHidden() && index >= 0 && index < count() && isTabVisible(index) && isTabEnabled(index);
}

bool PageControl::step(int direction, bool wrap)
{
    const int n = count();
    for (int i = 1; i < n; ++i) {
        int index = currentIndex() + direction * i;
        if (!wrap && (index < 0 || index >= n))
            return false;
        index = (index % n + n) % n;
        if (isReachable(index)) {
            setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void PageControl::keyPressEvent(QKeyEvent *event)
{
    const int direction = pageKeyDirection(event);
    if (direction == 0 || tabBar()->isHidden()) {
        // not ours, or no tab to go to: an outer page control or the window may want the key
        event->ignore();
        return;
    }
    step(direction, true);
    event->accept();
}

bool PageControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == tabBar()) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (pageKeyDirection(key) == 0 && key->modifiers() == Qt::NoModifier) {
                const int direction = tabRowKeyDirection(key, layoutDirection());
                if (direction != 0) {
                    step(direction, false);
                    return true;
                }
            }
        } else if (event->type() == QEvent::Wheel &&
                   style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, tabBar())) {
            const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
            const int amount = qAbs(delta.x()) > qAbs(delta.y()) ? delta.x() : delta.y();
            if (amount != 0)
                step(amount > 0 ? -1 : 1, false);
            return true;
        }
    }
    return QTabWidget::eventFilter(watched, event);
}

} // namespace components
