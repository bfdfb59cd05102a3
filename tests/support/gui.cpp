/*
 * Drives widgets the way a user would, for tests that have no direct hold on a dialog.
 * onNextModal() has to be called before the step that opens the dialog, because its polling runs
 * from timers, which the dialog's own event loop keeps firing.
 */
#include "tests/support/gui.h"

#include <QDialog>
#include <QElapsedTimer>
#include <memory>

namespace testsupport {

bool clickButton(QObject *root, const QString &name)
{
    // A disabled button would ignore click() silently, so it is reported here, and false tells the
    // caller that nothing was pressed.
    auto *b = root->findChild<QAbstractButton *>(name);
    if (!b) {
        qWarning("no button named %s", qPrintable(name));
        return false;
    }
    if (!b->isEnabled()) {
        qWarning("button %s is disabled", qPrintable(name));
        return false;
    }
    b->click();
    return true;
}

void onNextModal(std::function<void(QWidget *dialog)> action, int timeoutMs)
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [action, timer, timeoutMs, poll]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal) {
            action(modal);
            *poll = nullptr;
            return;
        }
        if (timer->elapsed() > timeoutMs) {
            // Giving up just warns; the caller has to notice that its action did not run.
            qWarning("no modal dialog appeared");
            *poll = nullptr;
            return;
        }
        QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(0, *poll);
}

void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace testsupport
