/*
 * Catches what an event handler throws, shows its text in a message box and lets the event loop go
 * on.
 */
#include "platform/application.h"

#include "platform/messages.h"

#include <exception>

namespace platform {

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

void Application::reportCurrentException()
{
    try {
        // Rethrows the exception in flight to sort it by type; with none in flight this ends in
        // std::terminate.
        throw;
    } catch (const std::exception &e) {
        showMessage(QString::fromUtf8(e.what()));
    } catch (...) {
        showMessage(QStringLiteral("Unknown error"));
    }
}

} // namespace platform
