// TARVIK: the executable only wires the shell together.
#include "app/mainwindow.h"
#include "app/style.h"
#include "app/windows.h"
#include "data/connection.h"
#include "platform/application.h"
#include "platform/messages.h"

#include <tarvik/edition.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    // the embedded browser shares OpenGL contexts with the widgets
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    platform::Application application(argc, argv);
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
    // For the start-up benchmark: end as soon as the window is up.
    if (qEnvironmentVariableIsSet("TARVIK_EXIT_AFTER_START"))
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}
