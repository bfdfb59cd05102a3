#include "components/widgets/fixeddialog.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QScreen>

namespace components {

FixedDialog::FixedDialog(const QString &name, const QString &caption, const QSize &clientSize, QWidget *parent)
    // a title bar with the caption and no buttons: no close box, no minimise or maximise
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setFixedSize(clientSize);
    setModal(true);
}

void FixedDialog::showEvent(QShowEvent *event)
{
    if (QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
    // Each showing starts with the keyboard in the first field, in Tab order (or on the first
    // control that takes the keyboard when there is no field).
    QWidget *first = nullptr;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (!isAncestorOf(w) || !w->isVisibleTo(this) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (!first)
            first = w;
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
            qobject_cast<QComboBox *>(w)) {
            first = w;
            break;
        }
    }
    if (first)
        first->setFocus(Qt::OtherFocusReason);
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    // a close request from the window system (a window manager that offers closing anyway,
    // Alt+F4): nothing happens, the dialog ends only through its buttons
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void FixedDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace components
