// Start-up benchmark. Runs the application (a copy of the executable in a temporary
// application folder, so that it finds its databases beside it) with
// TARVIK_EXIT_AFTER_START=1, which ends it once the main window has been shown and the
// start-up sequence has run, and the minimal one-window program, in turn, several times each;
// prints the median wall times:
// Times run from just before the process starts until it reports the window shown.
//   startup       ours=<ms> anchor=<ms> ratio=<x>
//   startup_100k  ours=<ms> anchor=<ms> ratio=<x>   (a 100,000-row catalogue)
//   startup_fleet ours=<ms> anchor=<ms> ratio=<x>   (and 10,000 vehicles with 20 dated rows
//                                                    each, whose deadlines the vehicles page shows,
//                                                    20,000 drivers with six documents each and
//                                                    the firm's papers)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

double runOnce(const QString &program, const QString &workDir)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TARVIK_EXIT_AFTER_START"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workDir);
    // From just before the process starts until the moment it reports its window shown (on
    // the system's monotonic clock); the time the process then takes to end is not counted.
    const auto started = std::chrono::steady_clock::now().time_since_epoch();
    p.start(program, {});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardError().constData());
        return -1;
    }
    const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 2 || words[0] != "shown") {
        std::fprintf(stderr, "%s did not report its window\n", qPrintable(program));
        return -1;
    }
    const long long shown = words[1].toLongLong();
    return (shown - std::chrono::duration_cast<std::chrono::nanoseconds>(started).count()) / 1e6;
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Runs the two programs in turn, `runs` times each, so that both meet the same load on a
// shared machine; prints the medians.
void compare(const char *figure, const QString &ours, const QString &anchor, const QString &workDir, int runs)
{
    runOnce(ours, workDir); // warm the file cache
    runOnce(anchor, workDir);
    std::vector<double> oursTimes, anchorTimes;
    for (int i = 0; i < runs; ++i) {
        oursTimes.push_back(runOnce(ours, workDir));
        anchorTimes.push_back(runOnce(anchor, workDir));
    }
    const double o = median(oursTimes), a = median(anchorTimes);
    std::printf("%s ours=%.1f anchor=%.1f ratio=%.2f\n", figure, o, a, o / a);
    std::fflush(stdout);
}

bool prepareFolder(const QString &dir)
{
    const QDir pristine(QStringLiteral(PRISTINE_DIR));
    for (const QString &f : pristine.entryList(QDir::Files)) {
        if (!QFile::copy(pristine.filePath(f), QDir(dir).filePath(f)))
            return false;
    }
    // the marker makes the copy a portable layout, whose data lives beside it
    QFile marker(QDir(dir).filePath(QStringLiteral("tarvik.portable")));
    if (!marker.open(QIODevice::WriteOnly))
        return false;
    marker.close();
    const QString exe = QDir(dir).filePath(QStringLiteral("tarvik"));
    return QFile::copy(QStringLiteral(TARVIK_EXE), exe)
           && QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool growCatalogue(const QString &db, int rows)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open(db.toUtf8().constData(), &h) != SQLITE_OK)
        return false;
    sqlite3_exec(h, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(h, "insert into dokumenty(nazwa, patch) values (?, ?)", -1, &st, nullptr);
    for (int i = 0; i < rows; ++i) {
        const QByteArray name = "Umowa przewozu nr " + QByteArray::number(i) + ".rtf";
        const QByteArray patch = "Transport\\Umowy przewozowe\\Krajowe " + QByteArray::number(i % 50) + "\\";
        sqlite3_bind_text(st, 1, name.constData(), name.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, patch.constData(), patch.size(), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    const bool ok = sqlite3_exec(h, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// 10,000 vehicles, each with four rows in every insurance table and four periodic
// obligations, dated from two months ago to two years ahead; 20,000 drivers with six documents
// each (one kind repeated in other letters) and 40 papers of the firm, dated from two months ago
// to five years ahead.
bool growFleet(const QString &db)
{
    sqlite3 *h = nullptr;
    if (sqlite3_open(db.toUtf8().constData(), &h) != SQLITE_OK)
        return false;
    const char *sql = R"(
begin;
create temp table n(i integer primary key);
insert into n with recursive c(i) as (select 1 union all select i + 1 from c where i < 10000) select i from c;
create temp table k(j integer primary key);
insert into k values (1), (2), (3), (4);
create temp view d as select printf('%032x', 1000000 + i) as key, i, j,
  date('now', ((i * 37 + j * 101) % 760 - 60) || ' days') as day from n, k;
insert into auta (id, NRREJ, MARKA, TYP, PRZEBIEG, KLUCZ)
  select i, 'PO ' || i, 'MAN', 'TGX 18.440', 100000 + i, printf('%032x', 1000000 + i) from n;
insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, KLUCZAUTA) select day, 'PZU SA', 'OC/' || j, 1000, key from d;
insert into ac (WAZNA, UBEZP, NR, WART, KLUCZAUTA) select day, 'Warta', 'AC/' || j, 2000, key from d;
insert into nw (WAZNA, UBEZP, NRPOLISY, WARTOSC, KLUCZAUTA) select day, 'NW SA', 'NW/' || j, 90, key from d;
insert into wineta (WAZNA, UBEZP, NRPOLISY, WARTOSC, KLUCZAUTA) select day, 'Eurowinieta', 'W/' || j, 50, key from d;
insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA)
  select case j % 2 when 0 then 'Badanie techniczne' else 'Legalizacja tachografu' end, day, key from d;
create temp table m(i integer primary key);
insert into m with recursive c(i) as (select 1 union all select i + 1 from c where i < 20000) select i from c;
create temp table r(j integer primary key, kind text);
insert into r values (1, 'Prawo jazdy'), (2, 'Badanie lekarskie'), (3, 'Badanie psychologiczne'),
  (4, 'Kwalifikacja zawodowa (kod 95)'), (5, 'Karta kierowcy'), (6, ' badanie LEKARSKIE');
insert into kierowcy (KLUCZ, NAZWISKOIMIE, DATAUR)
  select printf('%032x', 5000000 + i), 'Kierowca ' || i, date('1955-01-01', ((i * 7919) % 16425) || ' days') from m;
insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WYDANY, WAZNADO)
  select printf('%032x', 5000000 + i), kind, 'N/1', date('now', ((i * 31 + j * 97) % 1860 - 60) || ' days', '-5 years'),
         date('now', ((i * 31 + j * 97) % 1860 - 60) || ' days') from m, r;
insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO)
  select case when i = 1 then 'Licencja wspólnotowa' when i = 2 then 'Polisa OCP przewoźnika' else 'Wypis z licencji' end,
         100 + i, date('now', ((i * 53) % 1860 - 60) || ' days') from n where i <= 40;
commit;)";
    char *err = nullptr;
    const bool ok = sqlite3_exec(h, sql, nullptr, nullptr, &err) == SQLITE_OK;
    if (!ok)
        std::fprintf(stderr, "%s\n", err ? err : "?");
    sqlite3_free(err);
    sqlite3_close(h);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // enough runs for a median that a busy moment of the machine does not move
    const int runs = 31;
    QTemporaryDir dir;
    if (!prepareFolder(dir.path())) {
        std::fprintf(stderr, "cannot prepare the application folder\n");
        return 1;
    }
    const QString tarvik = QDir(dir.path()).filePath(QStringLiteral("tarvik"));
    const QString empty = QStringLiteral(EMPTY_EXE);

    compare("startup", tarvik, empty, dir.path(), runs);

    if (!growCatalogue(QDir(dir.path()).filePath(QStringLiteral("remvid.db")), 100000)) {
        std::fprintf(stderr, "cannot grow the catalogue\n");
        return 1;
    }
    compare("startup_100k", tarvik, empty, dir.path(), runs);

    if (!growFleet(QDir(dir.path()).filePath(QStringLiteral("auta.db")))) {
        std::fprintf(stderr, "cannot grow the fleet\n");
        return 1;
    }
    compare("startup_fleet", tarvik, empty, dir.path(), runs);
    return 0;
}
