// bench_fleet, costs and sort:
//   costs  the cost table of every vehicle of the file over three years of fills and services
//          (fuel, services, policies, collisions, kilometres, months) / one SQL GROUP BY on the
//          same connection returning the same sums per vehicle (goal ratio <= 1.5)
//   sort   the vehicles grid's rows sorted by a column of text (DataSource::sort) / the same
//          strings sorted by std::sort with a Polish QCollator (goal ratio <= 2)
#include "costsbench.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/sqlite.h"
#include "fleet/model/costs.h"

#include <QCollator>
#include <QLocale>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// The best of five counts for each side. In the sort benchmark the parity of the run also picks
// the direction, so an odd number makes the last run ascending.
constexpr int Runs = 5;
constexpr int FillsPerMonth = 2;
// Has to be 1 or 2: the test in fillCosts picks months where m % (12 / ServicesPerYear) equals 5,
// and with 3 or more the divisor is at most 4, so no service would be written.
constexpr int ServicesPerYear = 2;
constexpr int Years = 3;

// std::clock counts the processor time of the whole process, so work that `f` hands to other
// threads is included, while time spent waiting is not.
double cpuMillis(const std::function<void()> &f)
{
    const std::clock_t start = std::clock();
    f();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

// Ends the program on an SQL error, so callers go on without checking a result.
void exec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err ? err : "?");
        std::exit(1);
    }
}

// Every vehicle of the file: two fills a month and two services a year for three years, the
// odometer rising.
void fillCosts(sqlite3 *db)
{
    // The fixed seed gives the same random sequence in every run of the program.
    std::mt19937 random(29);
    std::uniform_int_distribution<int> km(300, 2500);
    // Divided by 100 for a fill this gives 200.00 to 1500.00, and divided by 10 for a service
    // 2000.0 to 15000.0.
    std::uniform_int_distribution<int> cents(20000, 150000);
    std::vector<QByteArray> keys;
    {
        // The keys are copied because SQLite's text pointer is valid only until the next step. The
        // block ends this statement's life before the inserts begin.
        data::detail::Statement st(db, u"select KLUCZ from auta"_s);
        while (st.step())
            keys.push_back(QByteArray(reinterpret_cast<const char *>(sqlite3_column_text(st.get(), 0))));
    }
    // One transaction holds all inserts, 72 fills and 6 services for each vehicle; without it
    // SQLite would commit every row separately.
    exec(db, "begin");
    sqlite3_stmt *fill = nullptr, *service = nullptr;
    sqlite3_prepare_v2(db, "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, KWOTA, PELNY) values (?1, ?2, ?3, ?4, ?5, 1)",
                       -1, &fill, nullptr);
    sqlite3_prepare_v2(db, "insert into serwisy (KLUCZAUTA, DATA, LICZNIK, KOSZT) values (?1, ?2, ?3, ?4)", -1, &service,
                       nullptr);
    const QDate first(2024, 1, 1);
    for (const QByteArray &key : keys) {
        // Each vehicle starts anew at 100000 and gains 300 to 2500 at each fill, so after 72 fills
        // it stands between 121600 and 280000.
        qint64 odometer = 100000;
        for (int m = 0; m < Years * 12; ++m) {
            const QDate month = first.addMonths(m);
            for (int f = 0; f < FillsPerMonth; ++f) {
                odometer += km(random);
                // Fills fall on the 4th and the 17th (3 and 16 days after the 1st). ISO text sorts
                // like the dates, which the string comparisons on DATA in benchCosts need.
                const QByteArray day = month.addDays(3 + f * 13).toString(Qt::ISODate).toLatin1();
                // `keys` outlives the statement, so SQLite may keep the pointer; `day` dies with
                // each pass and has to be copied.
                sqlite3_bind_text(fill, 1, key.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(fill, 2, day.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(fill, 3, odometer);
                sqlite3_bind_double(fill, 4, 300.0);
                sqlite3_bind_double(fill, 5, cents(random) / 100.0);
                sqlite3_step(fill);
                // A statement must be reset before new values can be bound to it.
                sqlite3_reset(fill);
            }
            // With two services a year this holds for m = 5, 11, 17, 23, 29 and 35, that is each
            // June and December.
            if (m % (12 / ServicesPerYear) == 5) {
                const QByteArray day = month.addDays(20).toString(Qt::ISODate).toLatin1();
                sqlite3_bind_text(service, 1, key.constData(), -1, SQLITE_STATIC);
                sqlite3_bind_text(service, 2, day.constData(), -1, SQLITE_TRANSIENT);
                // Ten above the last fill stays below the next one, which adds at least 300.
                sqlite3_bind_int64(service, 3, odometer + 10);
                sqlite3_bind_double(service, 4, cents(random) / 10.0);
                sqlite3_step(service);
                sqlite3_reset(service);
            }
        }
    }
    sqlite3_finalize(fill);
    sqlite3_finalize(service);
    exec(db, "commit");
}

} // namespace

// Adds its rows to the file for good, so a second call would measure twice as many. The connection
// must not be inside a transaction, or "begin" fails and the program ends.
void benchCosts(data::Connection *connection)
{
    sqlite3 *db = connection->handle();
    fillCosts(db);
    // Covers exactly the generated years. The dates are repeated in the SQL below and depend on
    // `first` and Years, so they change together.
    const fleet::CostPeriod period{QDate(2024, 1, 1), QDate(2026, 12, 31)};
    double ours = 1e9, anchor = 1e9;
    double ourSum = 0, anchorSum = 0;
    qsizetype vehicles = 0;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, cpuMillis([&] {
                            // The table is local to the lambda, so freeing it is timed as well.
                            const fleet::CostTable t = fleet::readCosts(connection, period);
                            vehicles = t.vehicles.size();
                            ourSum = t.totals.amounts[int(fleet::CostKind::Fuel)] +
                                     t.totals.amounts[int(fleet::CostKind::Services)];
                        }));
        anchor = std::min(anchor, cpuMillis([&] {
                              // Each row carries its amount in f or s and 0 in the other, so one
                              // grouping sums both tables. "union all" keeps identical rows, which
                              // a plain union would merge.
                              data::detail::Statement st(
                                  db, u"select KLUCZAUTA, sum(f), sum(s), max(km) - min(km) from ("
                                      "select KLUCZAUTA, KWOTA as f, 0 as s, LICZNIK as km from tankowania "
                                      "where DATA >= '2024-01-01' and DATA <= '2026-12-31' union all "
                                      "select KLUCZAUTA, 0, KOSZT, LICZNIK from serwisy "
                                      "where DATA >= '2024-01-01' and DATA <= '2026-12-31') group by KLUCZAUTA"_s);
                              // Reset on each run, since the loop below adds to it.
                              anchorSum = 0;
                              while (st.step())
                                  anchorSum += sqlite3_column_double(st.get(), 1) + sqlite3_column_double(st.get(), 2);
                          }));
    }
    std::fprintf(stderr, "costs: %lld vehicles, fuel and services %.2f zł (by SQL: %.2f zł)\n",
                 static_cast<long long>(vehicles), ourSum, anchorSum);
    // Allows a relative difference of 1e-8 for sums added in another order: 0.1 on a total of
    // 10,000,000.
    if (std::abs(ourSum - anchorSum) > 0.01 * std::max(1.0, std::abs(anchorSum)) / 1e6) {
        std::fprintf(stderr, "costs: the sums differ\n");
        std::exit(1);
    }
    std::printf("costs ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);
    std::fflush(stdout);
}

// Overwrites MARKA in every row of `auta`, and the new values stay in the file.
void benchSort(data::Connection *connection)
{
    data::Dataset adauta(u"adauta"_s, connection, u"auta"_s, true);
    adauta.open();
    adauta.fetchAll();
    data::DataSource dataauta(u"Dataauta"_s, &adauta);
    const int column = dataauta.columnIndex(u"MARKA"_s);
    // the makes and models of a real fleet, in every letter case and with Polish letters
    static const char *const makes[] = {"Żuk", "Star", "MAN", "mercedes", "Łada", "Scania", "Ćma", "Volvo",
                                        "DAF", "Iveco", "Śląsk", "Renault", "ursus", "Autosan", "Jelcz"};
    {
        std::mt19937 random(7);
        data::detail::Statement st(connection->handle(), u"select rowid from auta"_s);
        // Row ids are gathered first, so that the updates do not change the table while the select
        // is still walking it.
        std::vector<qint64> rowids;
        while (st.step())
            rowids.push_back(sqlite3_column_int64(st.get(), 0));
        exec(connection->handle(), "begin");
        sqlite3_stmt *up = nullptr;
        sqlite3_prepare_v2(connection->handle(), "update auta set MARKA = ?1 where rowid = ?2", -1, &up, nullptr);
        for (qint64 r : rowids) {
            // Gives texts such as "Star 417", at most 15 * 1000 different ones, so larger files
            // contain duplicates.
            const QByteArray make = QByteArray(makes[random() % std::size(makes)]) + ' ' + QByteArray::number(int(random() % 1000));
            sqlite3_bind_text(up, 1, make.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(up, 2, r);
            sqlite3_step(up);
            sqlite3_reset(up);
        }
        sqlite3_finalize(up);
        exec(connection->handle(), "commit");
    }
    // The update went through the raw handle, past the dataset, so the rows are read again.
    adauta.close();
    adauta.open();
    adauta.fetchAll();
    // Taken before the first sort, so the anchor also starts from the file's order.
    QStringList strings;
    for (int r = 0; r < dataauta.rowCount(); ++r)
        strings << dataauta.index(r, column).data().toString();
    double ours = 1e9, anchor = 1e9;
    for (int i = 0; i < Runs; ++i) {
        // each run from the file's order
        dataauta.sort(-1);
        // Runs 0, 2 and 4 sort ascending, 1 and 3 descending; the last leaves the lowest text in
        // the first row, which is printed below.
        ours = std::min(ours, cpuMillis([&] { dataauta.sort(column, i % 2 ? Qt::DescendingOrder : Qt::AscendingOrder); }));
        // Only shares the list; the non-const begin() in the lambda detaches it, so copying the
        // list is timed with the anchor.
        QStringList copy = strings;
        anchor = std::min(anchor, cpuMillis([&] {
                              QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
                              // Digits compare as numbers: "Star 9" comes before "Star 10".
                              polish.setNumericMode(true);
                              polish.setCaseSensitivity(Qt::CaseInsensitive);
                              std::sort(copy.begin(), copy.end(), [&](const QString &a, const QString &b) {
                                  return polish.compare(a, b) < 0;
                              });
                          }));
    }
    std::fprintf(stderr, "sort: %d vehicles, first %s\n", dataauta.rowCount(),
                 qPrintable(dataauta.index(0, column).data().toString()));
    std::printf("sort ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);
    std::fflush(stdout);
}
