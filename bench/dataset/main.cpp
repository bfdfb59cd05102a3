// bench_dataset: a generated catalogue `dokumenty` (nazwa, patch) of 1,000,000 rows in a
// temporary file, measured against SQLite's C API on the same file and connection:
//   open    reading every row into the dataset (open, then fetchAll for the rows open leaves
//           to idle time) / stepping "select * from dokumenty" reading
//           the text of each column (goal ratio <= 1.5)
//   filter  the category filter LOWER(patch) like '%...%' switched on and counted, the first
//           time after open (the lower-case copy is built then) / SQLite's count(*) with
//           lower(patch) like '%...%' (goal ratio <= 0.5)
//   filter_again  another text once the lower-case copy exists / the same SQLite count
//   memory  bytes the open, filtered dataset holds (malloc blocks and its own mappings) /
//           bytes of the text (goal <= 2.5)
// Each time is the CPU time of the best of five runs. Run it from a Release build.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/podbuffer.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <malloc.h>

#include <ctime>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 1'000'000;
constexpr int Runs = 5;

const char *const Top[] = {"Umowy",
                           "Pisma urzędowe",
                           "Budownictwo",
                           "Transport",
                           "Kadry i płace",
                           "Podatki",
                           "BHP",
                           "Księgowość",
                           "Przetargi",
                           "Wzory pism",
                           "Ubezpieczenia",
                           "Nieruchomości",
                           "Ochrona środowiska",
                           "Prawo pracy",
                           "Spółki",
                           "Łączność"};
const char *const Middle[] = {"Formularze", "Wnioski",  "Oświadczenia", "Regulaminy",     "Zaświadczenia",
                              "Umowy o pracę", "Protokoły", "Faktury", "Pełnomocnictwa", "Instrukcje",
                              "Zgłoszenia", "Rozliczenia"};
const char *const Bottom[] = {"2014", "2015", "Archiwum", "Wzory", "Załączniki", "Śląsk", "Mazowsze"};
const char *const Nouns[] = {"umowa",      "wniosek",  "oświadczenie", "zlecenie",   "protokół",
                             "aneks",      "faktura",  "pełnomocnictwo", "wezwanie", "zawiadomienie",
                             "deklaracja", "regulamin", "instrukcja", "karta",       "lista obecności",
                             "rejestr",    "harmonogram", "kosztorys", "zestawienie", "reklamacja"};
const char *const Qualifiers[] = {
    "o pracę",  "najmu",    "dostawy",       "zapłaty", "odbioru",  "przekazania", "robót budowlanych",
    "przewozu", "spedycji", "ubezpieczenia", "serwisu", "leasingu", "zwrotu",      "wypowiedzenia"};
const char *const Extensions[] = {"doc", "docx", "pdf", "xls", "odt", "rtf"};

template <typename T, std::size_t N> const char *pick(std::mt19937 &rng, T (&a)[N])
{
    return a[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void generate(const QString &path)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(path.toUtf8().constData(), &db), db);
    check(sqlite3_exec(db, "pragma journal_mode=off; pragma synchronous=off;"
                           "create table dokumenty (nazwa text, patch text); begin;",
                       nullptr, nullptr, nullptr),
          db);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "insert into dokumenty values (?, ?)", -1, &st, nullptr), db);
    std::mt19937 rng(20150101);
    std::string nazwa, patch;
    for (int i = 0; i < Rows; ++i) {
        nazwa = pick(rng, Nouns);
        nazwa[0] = char(std::toupper(static_cast<unsigned char>(nazwa[0])));
        nazwa += ' ';
        nazwa += pick(rng, Qualifiers);
        nazwa += " nr ";
        nazwa += std::to_string(std::uniform_int_distribution<int>(1, 99999)(rng));
        nazwa += '.';
        nazwa += pick(rng, Extensions);
        patch = pick(rng, Top);
        patch += '\\';
        patch += pick(rng, Middle);
        patch += '\\';
        if (rng() % 2) {
            patch += pick(rng, Bottom);
            patch += '\\';
        }
        sqlite3_bind_text(st, 1, nazwa.data(), int(nazwa.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, patch.data(), int(patch.size()), SQLITE_TRANSIENT);
        check(sqlite3_step(st), db);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// CPU time of this thread (user and system: page faults and reads included) in ms. The
// machines this runs on are shared, and wall time there measures the neighbours.
double millis(const std::function<void()> &f)
{
    auto now = [] {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    const double t0 = now();
    f();
    return now() - t0;
}

// Bytes in malloc blocks plus the anonymous mappings of the dataset's large arrays.
std::size_t memoryInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd + data::detail::mappedBytes();
}

long long scalar(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), db);
    check(sqlite3_step(st), db);
    const long long v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

void figure(const char *name, double ours, double anchor)
{
    std::printf("%s ours=%.1f anchor=%.1f ratio=%.2f\n", name, ours, anchor, ours / anchor);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"remvid.db"_s);
    std::fprintf(stderr, "generating %d rows in %s\n", Rows, qPrintable(path));
    generate(path);

    data::Connection connection(u"adConnection1"_s);
    connection.setDatabase(path);
    connection.open();
    sqlite3 *db = connection.handle();
    data::Dataset addok(u"addok"_s, &connection, u"dokumenty"_s, false);

    // open
    double oursOpen = 1e300, anchorOpen = 1e300;
    for (int run = 0; run < Runs; ++run) {
        anchorOpen = std::min(anchorOpen, millis([&] {
            sqlite3_stmt *st = nullptr;
            check(sqlite3_prepare_v2(db, "select * from dokumenty", -1, &st, nullptr), db);
            std::size_t bytes = 0;
            const int columns = sqlite3_column_count(st);
            while (sqlite3_step(st) == SQLITE_ROW)
                for (int c = 0; c < columns; ++c) {
                    const unsigned char *text = sqlite3_column_text(st, c);
                    bytes += std::size_t(sqlite3_column_bytes(st, c)) + (text ? text[0] : 0);
                }
            sqlite3_finalize(st);
            if (bytes == 0)
                std::fprintf(stderr, "nothing read\n");
        }));
        addok.close();
        oursOpen = std::min(oursOpen, millis([&] {
            addok.open();
            addok.fetchAll();
        }));
    }
    figure("open", oursOpen, anchorOpen);

    // filter: the first one after open builds the lower-case copy of `patch`
    const char *const sqlFilter = "select count(*) from dokumenty where lower(patch) like '%faktury%'";
    const char *const sqlAgain = "select count(*) from dokumenty where lower(patch) like '%świadczenia%'";
    double oursFilter = 1e300, anchorFilter = 1e300, oursAgain = 1e300, anchorAgain = 1e300;
    long long sqliteCount = 0, sqliteAgain = 0;
    int ourCount = 0, ourAgain = 0;
    std::size_t heldBytes = 0, reportedBytes = 0;
    for (int run = 0; run < Runs; ++run) {
        anchorFilter = std::min(anchorFilter, millis([&] { sqliteCount = scalar(db, sqlFilter); }));
        anchorAgain = std::min(anchorAgain, millis([&] { sqliteAgain = scalar(db, sqlAgain); }));
        addok.close();
        addok.setFiltered(false);
        const std::size_t before = memoryInUse();
        addok.open();
        addok.fetchAll();
        oursFilter = std::min(oursFilter, millis([&] {
            addok.setFiltered(false);
            addok.setFilter(u"LOWER(patch) like '%faktury%'"_s);
            addok.setFiltered(true);
            ourCount = addok.recordCount();
        }));
        heldBytes = memoryInUse() - before;
        reportedBytes = addok.bytesHeld();
        oursAgain = std::min(oursAgain, millis([&] {
            addok.setFiltered(false);
            addok.setFilter(u"LOWER(patch) like '%świadczenia%'"_s);
            addok.setFiltered(true);
            ourAgain = addok.recordCount();
        }));
    }
    std::fprintf(stderr, "rows: ours %d / %d, SQLite %lld / %lld\n", ourCount, ourAgain, sqliteCount,
                 sqliteAgain);
    if (ourCount != sqliteCount || ourAgain != sqliteAgain)
        std::fprintf(stderr, "WARNING: the counts differ\n");
    figure("filter", oursFilter, anchorFilter);
    figure("filter_again", oursAgain, anchorAgain);

    // memory, with the lower-case copy of `patch` and the filtered row list
    const long long textBytes =
        scalar(db, "select sum(length(cast(nazwa as blob)) + length(cast(patch as blob))) "
                   "from dokumenty");
    std::fprintf(stderr, "memory: measured %zu bytes, dataset's own count %zu bytes\n", heldBytes,
                 reportedBytes);
    std::printf("memory ours=%zu anchor=%lld ratio=%.2f\n", heldBytes, textBytes,
                double(heldBytes) / double(textBytes));
    return 0;
}
