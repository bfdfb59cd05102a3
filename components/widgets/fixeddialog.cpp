#include "components/widgets/fixeddialog.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>

namespace components {

FixedDialog::FixedDialog(const QString &name, const QString &caption, const QSize &clientSize, QWidget *parent)
    // the window manager's title bar offers the close box only: no minimise or maximise
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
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
}

void FixedDialog::closeEvent(QCloseEvent *event)
{
    // closed through the title bar: nothing happens, the dialog ends only through its buttons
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
