// bench_fleet: a fleet file of 10,000 vehicles with 20 dated rows each (four of each insurance
// table and four periodic obligations), in a temporary file of the current layout:
//   deadlines  reading every vehicle's current deadlines (renewed rows superseded, the nearest
//              one of each vehicle, the list of what is due within 14 days) / one SQL query
//              on the same connection returning the earliest date per vehicle (goal ratio <= 1.5)
// Each time is the CPU time of the best of five runs, ours and the anchor in turn. Run it from
// a Release build.
#include "data/connection.h"
#include "data/schemaupgrade.h"
#include "data/sqlite.h"
#include "records/deadlines.h"
#include "records/fleet.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace
{

constexpr int Vehicles = 10'000;
constexpr int RowsPerTable = 4;
constexpr int Runs = 5;

// Processor time of one call in ms (the benchmark runs on one thread).
double millis(const std::function<void()> &f)
{
    const std::clock_t start = std::clock();
    f();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

void run(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

void fill(sqlite3 *db)
{
    std::mt19937 random(16);
    std::uniform_int_distribution<int> days(-60, 700);
    const QDate base(2026, 1, 1);
    const char *const kinds[] = {"Badanie techniczne", "Legalizacja tachografu",
                                 "Badanie UDT (HDS, podnośnik)"};
    const char *const countries[] = {"Winieta Czechy", "Eurowinieta", "Winieta Słowacja"};
    run(db, "begin");
    sqlite3_stmt *vehicle = nullptr, *oc = nullptr, *ac = nullptr, *nw = nullptr, *win = nullptr,
                 *per = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into auta (id, NRREJ, MARKA, TYP, KLUCZ) values (?1, ?2, 'MAN', 'TGX', ?3)",
                       -1, &vehicle, nullptr);
    sqlite3_prepare_v2(db,
                       "insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, KLUCZAUTA) values (?1, 'PZU "
                       "SA', 'OC/1', 1000, ?2)",
                       -1, &oc, nullptr);
    sqlite3_prepare_v2(
        db, "insert into ac (WAZNA, UBEZP, NR, WART, KLUCZAUTA) values (?1, 'Warta', 'AC/1', 2000, ?2)", -1,
        &ac, nullptr);
    sqlite3_prepare_v2(
        db,
        "insert into nw (WAZNA, UBEZP, NRPOLISY, WARTOSC, KLUCZAUTA) values (?1, 'NW SA', 'NW/1', 90, ?2)",
        -1, &nw, nullptr);
    sqlite3_prepare_v2(
        db, "insert into wineta (WAZNA, UBEZP, NRPOLISY, WARTOSC, KLUCZAUTA) values (?1, ?3, 'W/1', 50, ?2)",
        -1, &win, nullptr);
    sqlite3_prepare_v2(db, "insert into przeglady (RODZAJ, WAZNADO, KLUCZAUTA) values (?3, ?1, ?2)", -1, &per,
                       nullptr);
    for (int v = 0; v < Vehicles; ++v) {
        const QByteArray key = records::Fleet::newKey().toLatin1();
        const QByteArray nr = "WE " + QByteArray::number(10000 + v);
        sqlite3_bind_int(vehicle, 1, v % 50);
        sqlite3_bind_text(vehicle, 2, nr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(vehicle, 3, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(vehicle);
        sqlite3_reset(vehicle);
        for (sqlite3_stmt *st : {oc, ac, nw, win, per}) {
            for (int r = 0; r < RowsPerTable; ++r) {
                const QByteArray date = base.addDays(days(random)).toString(Qt::ISODate).toLatin1();
                sqlite3_bind_text(st, 1, date.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, key.constData(), -1, SQLITE_TRANSIENT);
                if (st == per)
                    sqlite3_bind_text(st, 3, kinds[r % 3], -1, SQLITE_STATIC);
                else if (st == win)
                    sqlite3_bind_text(st, 3, countries[r % 3], -1, SQLITE_STATIC);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
        }
    }
    for (sqlite3_stmt *st : {vehicle, oc, ac, nw, win, per})
        sqlite3_finalize(st);
    run(db, "commit");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"auta.db"_s);
    {
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        run(db, "create table auta (id INTEGER, NRREJ TEXT, MARKA TEXT, TYP TEXT, PRZEBIEG INTEGER);"
                "create table oc (WAZNADO TEXT, UBEZPIECZYCIEL TEXT, NRPOLISY TEXT, WART NUMERIC);"
                "create table ac (WAZNA TEXT, UBEZP TEXT, NR TEXT, WART NUMERIC);"
                "create table nw (WAZNA TEXT, UBEZP TEXT, NRPOLISY TEXT, WARTOSC NUMERIC);"
                "create table wineta (WAZNA TEXT, UBEZP TEXT, NRPOLISY TEXT, WARTOSC NUMERIC);");
        sqlite3_close(db);
    }
    data::Connection connection(u"aDConnection4"_s);
    connection.setDatabase(path);
    connection.open();
    records::Fleet::upgrade().run(&connection, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    sqlite3 *db = connection.handle();
    fill(db);

    const QDate today(2026, 3, 1);
    double ours = 1e9, anchor = 1e9;
    qsizetype due = 0;
    long long rows = 0;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, millis([&] {
                            const records::FleetDeadlines deadlines = records::FleetDeadlines::read(db);
                            due = deadlines.dueWithin(today, 14).size();
                        }));
        anchor = std::min(anchor, millis([&] {
                              data::detail::Statement st(
                                  db, u"select KLUCZAUTA, min(d) from ("
                                      "select KLUCZAUTA, WAZNADO as d from oc union all "
                                      "select KLUCZAUTA, WAZNA from ac union all "
                                      "select KLUCZAUTA, WAZNA from nw union all "
                                      "select KLUCZAUTA, WAZNA from wineta union all "
                                      "select KLUCZAUTA, WAZNADO from przeglady) group by KLUCZAUTA"_s);
                              rows = 0;
                              while (st.step())
                                  ++rows;
                          }));
    }
    std::fprintf(stderr, "vehicles %lld, due within 14 days %lld\n", rows, static_cast<long long>(due));
    std::printf("deadlines ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);
    return 0;
}
