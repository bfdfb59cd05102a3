// TARVIK: the executable only wires the shell together.
#include "app/deadlinecheck.h"
#include "app/layout.h"
#include "app/locale.h"
#include "app/mainwindow.h"
#include "app/style.h"
#include "app/windows.h"
#include "components/webupdate/placement.h"
#include "components/webupdate/updatechecker.h"
#include "components/webupdate/updatelog.h"
#include "components/widgets/icons.h"
#include "data/connection.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "tachograph/report.h"

#include <tarvik/edition.h>

#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

QString edition()
{
    return QString::fromUtf16(TARVIK_EDITION_STRING);
}

// Decided once at start, from where the executable lies.
app::FolderLayout folderLayout()
{
    return app::decideLayout(QCoreApplication::applicationDirPath(), edition(),
                             QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

bool helpAsked(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

// --help needs no display: it is answered before the windowing application exists.
int printHelp(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    const QString text = u"Użycie: tarvik [--help] [--terminy]\n       tarvik --tachograph-report PLIK [--from dd.MM.yyyy] [--to dd.MM.yyyy]\n       tarvik --check-deadlines\n%1 %2\n\n%3"_s.arg(edition(), webupdate::buildVersion(),
                                                                          app::describeLayout(folderLayout()));
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

bool tachographReportAsked(int argc, char *argv[])
{
    return argc > 1 && std::strcmp(argv[1], "--tachograph-report") == 0;
}

// --tachograph-report FILE [--from dd.MM.yyyy] [--to dd.MM.yyyy]: a card file's day totals and
// infringements for scripts, answered without a window like --help.
int printTachographReport(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    QString text, error;
    // written with their lengths: a byte of the text can never end it early
    auto write = [](const QString &t, std::FILE *stream) {
        const QByteArray bytes = t.toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    };
    if (!tachograph::reportForArguments(QCoreApplication::arguments().mid(2), &text, &error)) {
        write(error + u'\n', stderr);
        return 1;
    }
    write(text, stdout);
    return 0;
}

bool deadlineCheckAsked(int argc, char *argv[])
{
    return argc > 1 && std::strcmp(argv[1], app::CheckDeadlinesSwitch) == 0;
}

// The day the program takes for today: TARVIK_TODAY (yyyy-MM-dd) when set, for the checks run
// on a chosen day; else the clock's.
void takeInjectedDay()
{
    const QDate day = QDate::fromString(qEnvironmentVariable("TARVIK_TODAY"), Qt::ISODate);
    if (day.isValid())
        platform::setNow(QDateTime(day, QTime(8, 0)));
}

// --check-deadlines: a desktop notice about overdue and near deadlines, without a window, from
// the data folder of the layout the program runs in (never made by it).
int runDeadlineCheck(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    takeInjectedDay();
    return app::checkDeadlines(folderLayout().applicationFolder, platform::today(),
                               QCoreApplication::applicationFilePath());
}

} // namespace

int main(int argc, char *argv[])
{
    if (deadlineCheckAsked(argc, argv))
        return runDeadlineCheck(argc, argv);
    if (tachographReportAsked(argc, argv))
        return printTachographReport(argc, argv);
    if (helpAsked(argc, argv))
        return printHelp(argc, argv);
    // the embedded browser shares OpenGL contexts with the widgets
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    platform::Application application(argc, argv);
    app::applyPolishLocale(application);
    // the window and the task bar show the program's own picture
    QGuiApplication::setWindowIcon(components::applicationIcon());
    QGuiApplication::setDesktopFileName(u"pl.tarvik.Tarvik"_s);
    if (!app::applySilverStyle(application))
        platform::showMessage(QStringLiteral("Style \"Silver\" not found"));
    data::setBusyHook([](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    });

    const app::FolderLayout layout = folderLayout();
    if (layout.layout == app::Layout::Installed) {
        const QString error = app::prepareApplicationFolder(layout);
        if (!error.isEmpty())
            platform::showMessage(error);
        // as if started from the application folder: the tree files are read by bare name
        QDir::setCurrent(layout.applicationFolder);
    }
    // An update that a kill interrupted is finished or rolled back before anything is opened.
    if (const QString recovered = webupdate::recoverInterruptedUpdate(layout.applicationFolder);
        !recovered.isEmpty())
        webupdate::appendUpdateLog(QStringLiteral("Recovery at start: ") + recovered);
    app::Windows windows(edition(), layout.applicationFolder, layout.layout);
    windows.gl->showMaximized();
    // --terminy (the desktop notice's "Otwórz"): the list of every deadline over the window
    app::openOnStart(windows, QCoreApplication::arguments());
    // For the start-up benchmark and the package check: tell when the window is up (monotonic
    // clock), then end. A message box during start-up holds the program before this point.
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
