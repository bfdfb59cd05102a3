// The anchor of the start-up benchmark: a minimal Qt program that shows one empty window
// and ends as soon as the window has been shown.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget w;
    w.showMaximized();
    QTimer::singleShot(0, &app, [] {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
        std::printf("shown %lld\n", static_cast<long long>(ns.count()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
