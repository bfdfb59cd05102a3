// Download benchmark. A file (256 MiB by default) made at run time in a temporary folder is
// served by the docserver program on loopback and fetched, in alternating rounds, by curl and
// by the file copier with its dialog. Prints:
//   throughput ours=<MiB/s> anchor=<curl MiB/s> ratio=<ours/curl>      (goal: ratio >= 0.8)
//   stall ours=<ms> anchor=50 ratio=<ours/50>                          (goal: ratio <= 1.0)
// where stall is the longest gap between ticks of a 1 ms timer during our transfers, and each
// throughput is the best of the rounds: the machine is shared, and the best round is the one
// least disturbed by others.
//
// bench_download [--size-mib N] [--rounds N] [--dir FOLDER]
//
// The files go to a memory-backed folder (/dev/shm) where there is one, so that the figures
// compare the transfers rather than the disk: on a disk, our copy also waits for the data to
// be flushed before it replaces the target (QSaveFile), which curl does not do. --dir picks
// another folder, e.g. --dir /tmp to see the figures with the disk included.

#include "components/filecopy/filecopier.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace
{

QTextStream out(stdout);

double best(const QList<double> &values)
{
    return *std::max_element(values.begin(), values.end());
}

bool makeFile(const QString &path, qint64 mib)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32 *>(block.data()), block.size() / 4);
    for (qint64 i = 0; i < mib; ++i) {
        block[0] = char(i); // no two blocks alike
        if (f.write(block) != block.size())
            return false;
    }
    return true;
}

// The longest gap between ticks of a 1 ms timer while it runs: how long the event loop was
// kept from handling anything else.
class StallWatch
{
public:
    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longestMs = std::max(m_longestMs, double(m_tick.nsecsElapsed()) / 1e6);
            m_tick.start();
        });
    }
    void start()
    {
        m_longestMs = 0.0;
        m_tick.start();
        m_timer.start();
    }
    double stop()
    {
        m_timer.stop();
        return m_longestMs;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
    double m_longestMs = 0.0;
};

struct Run {
    double seconds = -1.0; // negative: failed
    double longestStallMs = 0.0;
};

// curl fetching the address into `file`. Our event loop only watches meanwhile: its stalls
// then are those the machine itself causes, shown beside ours for comparison.
Run fetchWithCurl(const QString &address, const QString &file)
{
    QFile::remove(file);
    Run run;
    QProcess curl;
    QEventLoop loop;
    QObject::connect(&curl, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&curl, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    watch.start();
    curl.start(u"curl"_s, {u"-s"_s, u"-S"_s, u"-f"_s, u"-o"_s, file, address});
    loop.exec();
    run.longestStallMs = watch.stop();
    const double seconds = double(clock.nsecsElapsed()) / 1e9;
    if (curl.state() != QProcess::NotRunning || curl.exitStatus() != QProcess::NormalExit ||
        curl.exitCode() != 0) {
        out << "curl failed: " << curl.readAllStandardError() << Qt::endl;
        return run;
    }
    run.seconds = seconds;
    return run;
}

// The file copier, with its dialog, fetching the address into `folder`.
Run fetchWithCopier(const QString &address, const QString &folder)
{
    QDir(folder).removeRecursively();
    Run run;
    components::FileCopier copier;
    bool ok = false;
    QEventLoop loop;
    QObject::connect(
        &copier, &components::FileCopier::jobFinished, &loop,
        [&](int, components::FileCopier::Outcome outcome, const QString &, const QString &message) {
            ok = outcome == components::FileCopier::Outcome::Succeeded;
            if (!ok)
                out << "copier failed: " << message << Qt::endl;
        });
    QObject::connect(&copier, &components::FileCopier::finished, &loop, &QEventLoop::quit);

    copier.addJob(QUrl(address), folder);
    StallWatch watch;
    QElapsedTimer clock;
    clock.start();
    watch.start();
    copier.start();
    loop.exec();
    run.longestStallMs = watch.stop();
    if (ok)
        run.seconds = double(clock.nsecsElapsed()) / 1e9;
    return run;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    qint64 sizeMib = 256;
    int rounds = 7;
    const QFileInfo shm(u"/dev/shm"_s);
    QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--size-mib")
            sizeMib = args[i + 1].toLongLong();
        else if (args[i] == u"--rounds")
            rounds = args[i + 1].toInt();
        else if (args[i] == u"--dir")
            base = args[i + 1];
    }

    QTemporaryDir dir(base + u"/bench_download-XXXXXX"_s);
    if (!dir.isValid() || !QDir().mkpath(dir.filePath(u"root"_s))) {
        out << "cannot make a temporary folder in " << base << Qt::endl;
        return 1;
    }
    const QString source = dir.filePath(u"root/big.bin"_s);
    if (!makeFile(source, sizeMib)) {
        out << "cannot write " << source << Qt::endl;
        return 1;
    }

    QProcess server;
    server.start(QStringLiteral(TARVIK_DOCSERVER_PATH),
                 {u"--root"_s, dir.filePath(u"root"_s), u"--port"_s, u"0"_s, u"--max-seconds"_s, u"3600"_s});
    if (!server.waitForStarted() || !server.waitForReadyRead(10000)) {
        out << "docserver did not start" << Qt::endl;
        return 1;
    }
    const QString address = QString::fromUtf8(server.readLine()).trimmed() + u"big.bin"_s;
    out << "file: " << sizeMib << " MiB in " << base << ", server " << address << ", rounds " << rounds
        << Qt::endl;

    const double mib = double(sizeMib);
    QList<double> ours;
    QList<double> curl;
    double longestStall = 0.0;
    double longestIdleStall = 0.0;
    for (int round = 0; round < rounds; ++round) {
        const Run theirs = fetchWithCurl(address, dir.filePath(u"curl.bin"_s));
        const Run run = fetchWithCopier(address, dir.filePath(u"ours/"_s));
        if (theirs.seconds <= 0 || run.seconds <= 0)
            return 1;
        if (QFileInfo(dir.filePath(u"ours/big.bin"_s)).size() != sizeMib * 1024 * 1024) {
            out << "stored file has the wrong size" << Qt::endl;
            return 1;
        }
        curl << mib / theirs.seconds;
        ours << mib / run.seconds;
        longestStall = std::max(longestStall, run.longestStallMs);
        longestIdleStall = std::max(longestIdleStall, theirs.longestStallMs);
        out << "round " << round + 1 << ": ours " << mib / run.seconds << " MiB/s (longest stall "
            << run.longestStallMs << " ms), curl " << mib / theirs.seconds
            << " MiB/s (idle loop's longest stall " << theirs.longestStallMs << " ms)" << Qt::endl;
    }
    server.kill();
    server.waitForFinished();

    const double oursBest = best(ours);
    const double curlBest = best(curl);
    out << "throughput ours=" << oursBest << " anchor=" << curlBest
        << " ratio=" << oursBest / curlBest << Qt::endl;
    out << "stall ours=" << longestStall << " anchor=50 ratio=" << longestStall / 50.0 << Qt::endl;
    out << "(longest stall of the idle loop during the curl rounds: " << longestIdleStall << " ms)"
        << Qt::endl;
    return 0;
}
