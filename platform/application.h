#pragma once

#include <QApplication>

namespace platform {

// The application object. Its notify() is the default error handler: an exception that
// escapes an event handler is shown in the plain message box with its message, and the
// run goes on from the state reached before the failing operation.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;

    // Shows the message of the exception being handled (call inside a catch block).
    static void reportCurrentException();
};

// Runs f; an exception it raises is shown like one escaping an event handler.
template <typename F> bool runReported(F &&f)
{
    try {
        f();
        return true;
    } catch (...) {
        Application::reportCurrentException();
        return false;
    }
}

} // namespace platform
