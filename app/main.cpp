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

int main(int argc, char *argv[])
{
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
    return application.exec();
}
