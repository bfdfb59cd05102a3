// bench_tachograph:
//   import  importing a driver card file of 365 full days (about 28 KB: 32 activity changes a
//           day) into a fresh data folder and analysing what it holds (day totals, weeks, the
//           rules) / reading the file and inserting its activity changes as rows of an SQLite
//           table through one prepared statement in one transaction (goal ratio <= 2)
//   days    analysing 5 years of one driver's days read from the activities' database file /
//           one SQL pass over the same rows summing each day's driving (goal ratio <= 1.5)
//   import_gen2  importing and judging a full second-generation card of version 2 (365 days in
//           both applications, every list at the regulation's largest record numbers: 200
//           vehicles, 112 places, 1120 border crossings, 1624 loads, ...) / reading the
//           file and inserting its second application's activity changes and list records as
//           rows through prepared statements in one transaction (goal ratio <= 2)
// The elapsed time of the best of five runs, ours and the anchor in turn. Run it from a Release
// build.
#include "tachograph/analysis.h"
#include "tachograph/store.h"
#include "tests/tachograph/cardwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using A = tachograph::Activity;

namespace
{

constexpr int Runs = 5;

double wallMillis(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char *figure, double ours, double anchor)
{
    std::printf("%s ours=%.2fms anchor=%.2fms ratio=%.2f\n", figure, ours, anchor, ours / anchor);
}

void check(int rc, sqlite3 *db)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

// A working day of 32 changes: driving in stretches with breaks, some work and availability.
tachograph::DailyRecord busyDay(QDate d)
{
    QList<std::pair<int, A>> changes{{0, A::Rest}};
    int minute = 5 * 60;
    for (int i = 0; i < 31; ++i) {
        const A a = i % 4 == 0 ? A::Driving : i % 4 == 1 ? A::Rest : i % 4 == 2 ? A::Driving : (i % 8 == 3 ? A::Work : A::Availability);
        changes.append({minute, a});
        minute += i % 4 == 1 ? 15 : 25;
    }
    return cardwriter::day(d, changes, 350);
}

// A full version 2 card: a year of busy days in both applications and every list full.
QByteArray fullSecondGenerationFile()
{
    using namespace tachograph;
    cardwriter::Card c;
    for (int i = 0; i < 365; ++i)
        c.days.append(busyDay(QDate(2023, 1, 2).addDays(i)));
    c.lastDownload = minuteOf(QDate(2024, 1, 2)) * 60;
    c.secondVersion = 2;
    const qint64 base = minuteOf(QDate(2023, 1, 2)) * 60;
    auto place = [&](qint64 t) { return cardwriter::position(t, 52, 13.5, 21, 0.6, 1); };
    for (int i = 0; i < c.vehicleRecords; ++i)
        c.vehicles.append({1000 + i, 1400 + i, base + i * 86400 + 21600, base + i * 86400 + 57600,
                           {0x28, u"WX %1"_s.arg(1000 + i)}, i, {}});
    c.secondVehicles = c.vehicles;
    for (int i = c.vehicles.size(); i < c.secondVehicleRecords; ++i)
        c.secondVehicles.append({1000 + i, 1400 + i, base + i * 86400 + 21600, base + i * 86400 + 57600,
                                 {0x28, u"WX %1"_s.arg(1000 + i)}, i, {}});
    for (VehicleUse &v : c.secondVehicles)
        v.vin = u"WDB9634031L%1"_s.arg(100000 + v.blockCounter);
    for (int i = 0; i < c.placeRecords; ++i)
        c.places.append({base + i * 43200 + 21600, i % 2, i % 3 ? 0x28 : 0x0D, 0, 1000 + i, {}});
    c.secondPlaces = c.places;
    for (int i = c.places.size(); i < c.secondPlaceRecords; ++i)
        c.secondPlaces.append({base + i * 43200 + 21600, i % 2, i % 3 ? 0x28 : 0x0D, 0, 1000 + i, {}});
    for (PlaceRecord &p : c.secondPlaces)
        p.gnss = place(p.time);
    for (int i = 0; i < c.gnssRecords; ++i)
        c.gnssDriving.append({base + i * 30000, place(base + i * 30000), 1000 + i});
    for (int i = 0; i < c.conditionRecords; ++i)
        c.conditions.append({base + i * 500000, 3 + i % 2});
    for (int i = 0; i < c.vehicleUnitRecords; ++i)
        c.vehicleUnits.append({base + i * 86400, 0xA1, 0x22, u"0612"_s});
    for (int i = 0; i < c.borderCrossingRecords; ++i)
        c.borderCrossings.append({base + i * 28000, i % 2 ? 0x0D : 0x28, i % 2 ? 0x28 : 0x0D, place(base + i * 28000), 1000 + i});
    for (int i = 0; i < c.loadUnloadRecords; ++i)
        c.loadOperations.append({base + i * 19000, 1 + i % 3, place(base + i * 19000), 1000 + i});
    for (int i = 0; i < c.loadTypeRecords; ++i)
        c.loadTypes.append({base + i * 90000, 1 + i % 2});
    return cardwriter::write(c);
}

QByteArray yearFile()
{
    cardwriter::Card c;
    for (int i = 0; i < 365; ++i)
        c.days.append(busyDay(QDate(2023, 1, 2).addDays(i)));
    c.lastDownload = tachograph::minuteOf(QDate(2024, 1, 2)) * 60;
    return cardwriter::write(c);
}

// The anchor's walk of an activity block (its tag at `i`, `len` bytes behind it): each change a
// row, no checks.
void insertChanges(const QByteArray &b, qsizetype i, quint32 len, sqlite3_stmt *st, sqlite3 *db)
{
    auto u = [&](qsizetype at, int n) {
        quint32 v = 0;
        for (int k = 0; k < n; ++k)
            v = (v << 8) | quint8(b[at + k]);
        return v;
    };
    const qsizetype ring = i + 9, size = len - 4;
    qsizetype pos = u(i + 5, 2);
    const qsizetype newest = u(i + 7, 2);
    for (;;) {
        auto w = [&](qsizetype p) { return (quint8(b[ring + p % size]) << 8) | quint8(b[ring + (p + 1) % size]); };
        const int rl = w(pos + 2);
        const QByteArray day = QDate(1970, 1, 1).addDays(((quint32(w(pos + 4)) << 16) | w(pos + 6)) / 86400)
                                   .toString(Qt::ISODate).toLatin1();
        for (int k = 0; k < (rl - 12) / 2; ++k) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, "P000001234567800", -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, day.constData(), int(day.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(st, 3, k);
            sqlite3_bind_int(st, 4, w(pos + 12 + 2 * k));
            check(sqlite3_step(st), db);
        }
        if (pos == newest)
            break;
        pos = (pos + rl) % size;
    }
}

// The anchor's importer: the activity block found, its records walked (no checks), each change
// a row.
void anchorImport(const QString &path, const QString &dbPath)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    const QByteArray b = f.readAll();
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(dbPath).constData(), &db), db);
    check(sqlite3_exec(db, "create table czynnosci (KARTA text, DZIEN text, NR integer, ZMIANA integer, "
                           "primary key (KARTA, DZIEN, NR)) without rowid", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db, "insert into czynnosci values (?1, ?2, ?3, ?4)", -1, &st, nullptr), db);
    auto u = [&](qsizetype i, int n) {
        quint32 v = 0;
        for (int k = 0; k < n; ++k)
            v = (v << 8) | quint8(b[i + k]);
        return v;
    };
    for (qsizetype i = 0; i + 5 <= b.size();) {
        const quint32 id = u(i, 2), len = u(i + 3, 2);
        if (id == 0x0504 && b[i + 2] == 0)
            insertChanges(b, i, len, st, db);
        i += 5 + len;
    }
    sqlite3_finalize(st);
    check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

// The anchor's importer of the second application: its activity block walked (no checks),
// each change a row, and each record of its lists a row of its bytes.
void anchorImportSecond(const QString &path, const QString &dbPath)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        std::exit(1);
    const QByteArray b = f.readAll();
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(dbPath).constData(), &db), db);
    check(sqlite3_exec(db, "create table czynnosci (KARTA text, DZIEN text, NR integer, ZMIANA integer, "
                           "primary key (KARTA, DZIEN, NR)) without rowid; "
                           "create table zapisy (KARTA text, BLOK integer, NR integer, DANE blob, "
                           "primary key (KARTA, BLOK, NR)) without rowid", nullptr, nullptr, nullptr), db);
    check(sqlite3_exec(db, "begin", nullptr, nullptr, nullptr), db);
    sqlite3_stmt *st = nullptr, *rec = nullptr;
    check(sqlite3_prepare_v2(db, "insert into czynnosci values (?1, ?2, ?3, ?4)", -1, &st, nullptr), db);
    check(sqlite3_prepare_v2(db, "insert into zapisy values (?1, ?2, ?3, ?4)", -1, &rec, nullptr), db);
    auto u = [&](qsizetype i, int n) {
        quint32 v = 0;
        for (int k = 0; k < n; ++k)
            v = (v << 8) | quint8(b[i + k]);
        return v;
    };
    const QHash<quint32, int> records{{0x0505, 48}, {0x0506, 21}, {0x0522, 5}, {0x0523, 10}, {0x0524, 18},
                                      {0x0528, 17}, {0x0529, 20}, {0x0530, 5}};
    for (qsizetype i = 0; i + 5 <= b.size();) {
        const quint32 id = u(i, 2), len = u(i + 3, 2);
        if (b[i + 2] == 2 && id == 0x0504) {
            insertChanges(b, i, len, st, db);
        } else if (b[i + 2] == 2 && records.contains(id)) {
            const int size = records.value(id);
            for (qsizetype at = i + 7, n = 0; at + size <= i + 5 + len; at += size, ++n) {
                if (u(at, 4) == 0)
                    continue;
                sqlite3_reset(rec);
                sqlite3_bind_text(rec, 1, "P000001234567800", -1, SQLITE_STATIC);
                sqlite3_bind_int(rec, 2, int(id));
                sqlite3_bind_int(rec, 3, int(n));
                sqlite3_bind_blob(rec, 4, b.constData() + at, size, SQLITE_TRANSIENT);
                check(sqlite3_step(rec), db);
            }
        }
        i += 5 + len;
    }
    sqlite3_finalize(st);
    sqlite3_finalize(rec);
    check(sqlite3_exec(db, "commit", nullptr, nullptr, nullptr), db);
    sqlite3_close(db);
}

int anchorDays(const QString &dbPath)
{
    sqlite3 *db = nullptr;
    check(sqlite3_open(QFile::encodeName(dbPath).constData(), &db), db);
    sqlite3_stmt *st = nullptr;
    check(sqlite3_prepare_v2(db,
                             "select DZIEN, sum(case when (ZMIANA >> 11) & 3 = 3 and (ZMIANA & 0x6000) != 0x2000 "
                             "then coalesce(NASTEPNA, 1440) - (ZMIANA & 2047) else 0 end) from ("
                             "select DZIEN, ZMIANA, lead(ZMIANA & 2047) over (partition by DZIEN order by NR) as NASTEPNA "
                             "from czynnosci where KARTA = ?1) group by DZIEN",
                             -1, &st, nullptr),
          db);
    sqlite3_bind_text(st, 1, "P000001234567800", -1, SQLITE_STATIC);
    int days = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        days += sqlite3_column_int(st, 1) >= 0;
    sqlite3_finalize(st);
    sqlite3_close(db);
    return days;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"rok.ddd"_s);
    {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(yearFile());
    }
    std::printf("card file: %lld bytes\n", static_cast<long long>(QFileInfo(file).size()));

    double ours = 1e100, anchor = 1e100;
    for (int run = 0; run < Runs; ++run) {
        const QString data = dir.filePath(u"ours%1"_s.arg(run));
        QDir().mkpath(data);
        ours = std::min(ours, wallMillis([&] {
            const tachograph::ImportResult r = tachograph::importCardFile(file, data, u"Kierowca"_s);
            const tachograph::Analysis a =
                tachograph::analyse(tachograph::loadActivities(data, {r.card.cardNumber}).days);
            if (a.days.size() != 365)
                std::exit(1);
        }));
        anchor = std::min(anchor, wallMillis([&] { anchorImport(file, dir.filePath(u"anchor%1.db"_s.arg(run))); }));
    }
    report("import", ours, anchor);

    // five years of days held for one driver: five card files of a year each
    const QString data = dir.filePath(u"years"_s);
    QDir().mkpath(data);
    for (int year = 0; year < 5; ++year) {
        cardwriter::Card c;
        for (int i = 0; i < 365; ++i)
            c.days.append(busyDay(QDate(2019, 1, 7).addDays(year * 365 + i)));
        c.lastDownload = tachograph::minuteOf(QDate(2019, 1, 7).addDays(year * 365 + 365)) * 60;
        const QString path = dir.filePath(u"y%1.ddd"_s.arg(year));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(cardwriter::write(c));
        f.close();
        tachograph::importCardFile(path, data, u"Kierowca"_s);
    }
    ours = anchor = 1e100;
    for (int run = 0; run < Runs; ++run) {
        ours = std::min(ours, wallMillis([&] {
            const tachograph::Analysis a = tachograph::analyse(tachograph::loadActivities(data, {u"P000001234567800"_s}).days);
            if (a.days.size() != 5 * 365)
                std::exit(1);
        }));
        anchor = std::min(anchor, wallMillis([&] {
            if (anchorDays(QDir(data).filePath(u"tachograf.db"_s)) != 5 * 365)
                std::exit(1);
        }));
    }
    report("days", ours, anchor);

    const QString full = dir.filePath(u"pelna.ddd"_s);
    {
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(fullSecondGenerationFile());
    }
    std::printf("second-generation card file: %lld bytes\n", static_cast<long long>(QFileInfo(full).size()));
    ours = anchor = 1e100;
    for (int run = 0; run < Runs; ++run) {
        const QString folder = dir.filePath(u"gen2-%1"_s.arg(run));
        QDir().mkpath(folder);
        ours = std::min(ours, wallMillis([&] {
            const tachograph::ImportResult r = tachograph::importCardFile(full, folder, u"Kierowca"_s);
            const tachograph::Analysis a =
                tachograph::analyse(tachograph::loadActivities(folder, {r.card.cardNumber}).days);
            if (a.days.size() != 365 || r.generation != 2)
                std::exit(1);
        }));
        anchor = std::min(anchor, wallMillis([&] { anchorImportSecond(full, dir.filePath(u"gen2-anchor%1.db"_s.arg(run))); }));
    }
    report("import_gen2", ours, anchor);
    return 0;
}
