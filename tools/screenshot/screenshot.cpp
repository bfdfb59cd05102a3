/*
 * Starts the application's windows without needing a display, saves a picture of the main window
 * and quits. Setup runs in order: platform, application object, style and locale, windows; the
 * picture is taken later from the event loop.
 */
#include "app/locale.h"
#include "app/mainwindow.h"
#include "app/style.h"
#include "app/windows.h"
#include "platform/application.h"
#include "platform/messages.h"

#include <QDir>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    // The platform is read when the application object is created, so it must be set before; a
    // value from outside wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    platform::Application application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: screenshot EDITION APPFOLDER OUT.png [CONTENT_PAGE]\n");
        return 2;
    }
    app::applySilverStyle(application);
    app::applyPolishLocale(application);
    // a message box would block a headless run: messages go to the console instead
    platform::MessageRecorder recorder;
    const QString folder = QDir(args[2]).absolutePath();
    // Resolved before the current directory changes, or a relative OUT.png would land in the
    // application folder.
    const QString out = QDir().absoluteFilePath(args[3]);
    QDir::setCurrent(folder);
    app::Windows windows(args[1], folder);
    windows.gl->resize(1366, 768);
    windows.gl->show();
    if (args.size() > 4)
        windows.gl->selectContentPage(args[4].toInt());
    QTimer::singleShot(200, [&] {
        windows.gl->grab().save(out);
        for (const QString &m : recorder.messages)
            std::fprintf(stderr, "message: %s\n", qPrintable(m));
        application.quit();
    });
    return application.exec();
}
