// TARVIK: the executable only wires the shell together.
#include "app/locale.h"
#include "app/mainwindow.h"
#include "app/style.h"
#include "app/windows.h"
#include "components/widgets/icons.h"
#include "data/connection.h"
#include "platform/application.h"
#include "platform/messages.h"

#include <tarvik/edition.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    // the embedded browser shares OpenGL contexts with the widgets
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    platform::Application application(argc, argv);
    app::applyPolishLocale(application);
    // the window and the task bar show the program's own picture
    QGuiApplication::setWindowIcon(components::applicationIcon());
    if (!app::applySilverStyle(application))
        platform::showMessage(QStringLiteral("Style \"Silver\" not found"));
    data::setBusyHook([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });

    const QString folder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
    app::Windows windows(QString::fromUtf16(TARVIK_EDITION_STRING), folder);
    windows.gl->showMaximized();
    // For the start-up benchmark: tell when the window is up (monotonic clock), then end.
    if (qEnvironmentVariableIsSet("TARVIK_EXIT_AFTER_START")) {
        QTimer::singleShot(0, &application, [] {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                std::chrono::steady_clock::now().time_since_epoch());
            std::printf("shown %lld\n", static_cast<long long>(ns.count()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return application.exec();
}
