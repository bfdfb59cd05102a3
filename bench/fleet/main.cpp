// bench_fleet: a fleet file of 10,000 vehicles with 20 dated rows each (four of each insurance
// table and four periodic obligations), in a temporary file of the current layout:
//   deadlines  reading every vehicle's current deadlines (renewed rows superseded, the nearest
//              one of each vehicle, the list of what is due within 14 days) / one SQL query
//              on the same connection returning the earliest date per vehicle (goal ratio <= 1.5)
//   export     the CSV of 100,000 vehicles in the vehicle list's columns, from the register as
//              the program holds it to the file / the sqlite3 shell writing the same columns of the
//              same file in its CSV mode, run as a process (goal ratio <= 1.0)
//   card       the PDF of one vehicle card with 200 fills, read from the file / a PDF of one page
//              of plain text written with QPdfWriter (goal ratio <= 10)
//   deadlines_all  the same fleet with 20,000 drivers of 6 documents each and the firm's papers:
//              every deadline of vehicles, drivers and firm (the driver's periods by kind and age,
//              renewals superseded, what is due within 14 days) / one SQL query returning the
//              earliest date per owner over the same tables (goal ratio <= 1.5)
//   costs      the cost table of the 10,000 vehicles over three years of fills and services / one
//              SQL GROUP BY returning the same sums per vehicle (goal ratio <= 1.5)
//   sort       the vehicles grid sorted by a column of text / std::sort of the same texts with a
//              Polish QCollator (goal ratio <= 2)
//   check      "tarvik --check-deadlines" over the file of deadlines_all, run as a process / the
//              sqlite3 shell running the earliest-deadline query of deadlines_all over it, run as a
//              process too (goal ratio <= 3)
// deadlines, costs, sort: the CPU time of the best of five runs; export, card and check: the
// elapsed time of the best of five (the anchors of export and check are other processes). Ours
// and the anchor in turn. Run it from a Release build.
#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/schemaupgrade.h"
#include "data/sqlite.h"
#include "costsbench.h"
#include "fleet/model/deadlines.h"
#include "fleet/model/fleet.h"
#include "fleet/model/fleetlog.h"
#include "fleet/output/fleetoutput.h"
#include "fleet/model/papers.h"
#include "platform/filewrite.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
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
constexpr int Drivers = 20'000;
constexpr int ExportVehicles = 100'000;
constexpr int CardFills = 200;
constexpr int RowsPerTable = 4;
constexpr int Runs = 5;

// The earliest deadline of each owner (vehicle, driver, the firm) over every dated table, as one
// SQL query.
constexpr char EarliestDeadlineSql[] = "select o, min(d) from ("
                                       "select KLUCZAUTA as o, WAZNADO as d from oc union all "
                                       "select KLUCZAUTA, WAZNA from ac union all "
                                       "select KLUCZAUTA, WAZNA from nw union all "
                                       "select KLUCZAUTA, WAZNA from wineta union all "
                                       "select KLUCZAUTA, WAZNADO from przeglady union all "
                                       "select KLUCZAUTA, date(DATA, '+90 days') from tachografy union all "
                                       "select KLUCZKIER, WAZNADO from kierowcy_dokumenty union all "
                                       "select KLUCZKIER, date(DATA, '+28 days') from kierowcy_pobrania union all "
                                       "select 'Firma', WAZNADO from firma_dokumenty) group by o";

// Processor time of one call in ms (the benchmark runs on one thread).
double millis(const std::function<void()> &f)
{
    const std::clock_t start = std::clock();
    f();
    return double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC;
}

// Elapsed time of one call in ms.
double wallMillis(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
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
        const QByteArray key = fleet::Fleet::newKey().toLatin1();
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

// 20,000 drivers with six documents each (some renewed in other letters), born 1955 to 2000, and
// the firm's licence, copies and OCP.
void fillDrivers(sqlite3 *db)
{
    std::mt19937 random(26);
    std::uniform_int_distribution<int> days(-60, 1800), age(0, 45 * 365);
    const QDate base(2026, 1, 1);
    const char *const kinds[] = {"Prawo jazdy", "Badanie lekarskie", "Badanie psychologiczne",
                                 "Kwalifikacja zawodowa (kod 95)", "Karta kierowcy", " badanie LEKARSKIE"};
    run(db, "begin");
    sqlite3_stmt *driver = nullptr, *doc = nullptr, *firm = nullptr;
    sqlite3_prepare_v2(db, "insert into kierowcy (KLUCZ, NAZWISKOIMIE, DATAUR) values (?1, ?2, ?3)", -1, &driver,
                       nullptr);
    sqlite3_prepare_v2(db,
                       "insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WYDANY, WAZNADO) values "
                       "(?1, ?2, 'N/1', ?3, ?4)",
                       -1, &doc, nullptr);
    sqlite3_prepare_v2(db, "insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values (?1, ?2, ?3)", -1, &firm,
                       nullptr);
    for (int d = 0; d < Drivers; ++d) {
        const QByteArray key = fleet::Fleet::newKey().toLatin1();
        const QByteArray name = "Kierowca " + QByteArray::number(d);
        const QByteArray birth = QDate(1955, 1, 1).addDays(age(random)).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(driver, 1, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(driver, 2, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(driver, 3, birth.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(driver);
        sqlite3_reset(driver);
        for (const char *kind : kinds) {
            const QDate until = base.addDays(days(random));
            const QByteArray issued = until.addYears(-5).toString(Qt::ISODate).toLatin1();
            const QByteArray valid = until.toString(Qt::ISODate).toLatin1();
            sqlite3_bind_text(doc, 1, key.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(doc, 2, kind, -1, SQLITE_STATIC);
            sqlite3_bind_text(doc, 3, issued.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(doc, 4, valid.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(doc);
            sqlite3_reset(doc);
        }
    }
    for (int f = 0; f < 40; ++f) {
        const QByteArray number = QByteArray::number(100 + f);
        const QByteArray valid = base.addDays(days(random)).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_text(firm, 1, f == 0 ? "Licencja wspólnotowa" : f == 1 ? "Polisa OCP przewoźnika" : "Wypis z licencji",
                          -1, SQLITE_STATIC);
        sqlite3_bind_text(firm, 2, number.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(firm, 3, valid.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(firm);
        sqlite3_reset(firm);
    }
    for (sqlite3_stmt *st : {driver, doc, firm})
        sqlite3_finalize(st);
    run(db, "commit");
}

// A fleet file of the current layout with 100,000 vehicles, every column of the list filled,
// and one vehicle ("card") with 200 fills, a service, a collision and its policies. Written and
// closed before the program's connection opens it, so that the sqlite3 shell can read it too.
void writeExportFile(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    QFile schema(QStringLiteral(TARVIK_SOURCE_DIR "/install/auta.sql"));
    schema.open(QIODevice::ReadOnly);
    QByteArray sql = schema.readAll();
    sql.truncate(sql.indexOf("INSERT")); // the tables, not the sample rows
    run(db, sql.constData());
    run(db, "begin");
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into auta (id, NRREJ, MARKA, TYP, ROKPR, NRDOW, POJEMNOSC, NRSIL, PRZEBIEG, COILEKM, "
                       "KLUCZ) values (?1, ?2, ?3, 'FH 460 4x2', ?4, ?5, ?6, ?7, ?8, 90000, ?9)",
                       -1, &st, nullptr);
    const char *const makes[] = {"Volvo", "MAN", "Scania", "Mercedes-Benz", "Wielton", "Iveco"};
    std::mt19937 random(17);
    for (int v = 0; v < ExportVehicles; ++v) {
        const QByteArray nr = v == 0 ? QByteArray("PSR 52KF") : "WE " + QByteArray::number(10000 + v);
        const QByteArray key = v == 0 ? QByteArray("card") : fleet::Fleet::newKey().toLatin1();
        const QByteArray dow = "DR/BAT " + QByteArray::number(400000 + v);
        const QByteArray sil = "D13C460-" + QByteArray::number(1000000 + v * 7);
        const QByteArray cap = QByteArray::number(10000 + int(random() % 3000));
        const QByteArray year = QByteArray::number(2005 + int(random() % 15));
        sqlite3_bind_int(st, 1, v % 50);
        sqlite3_bind_text(st, 2, nr.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, makes[v % 6], -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 4, year.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, dow.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, cap.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, sil.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 8, 100000 + int(random() % 900000));
        sqlite3_bind_text(st, 9, key.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(db, "insert into tankowania values ('card', ?1, ?2, ?3, ?4, ?5, ?6)", -1, &st, nullptr);
    for (int f = 0; f < CardFills; ++f) {
        const QByteArray date = QDate(2025, 1, 1).addDays(f * 2).toString(Qt::ISODate).toLatin1();
        const bool full = f % 4 != 1;
        sqlite3_bind_text(st, 1, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 2, 300000 + f * 650);
        sqlite3_bind_double(st, 3, full ? 195.5 : 60.25);
        sqlite3_bind_double(st, 4, full ? 1173.0 : 361.5);
        sqlite3_bind_int(st, 5, full ? 1 : 0);
        sqlite3_bind_text(st, 6, f % 3 == 0 ? "Orlen, Poznań ul. Głogowska" : "BP Września", -1, SQLITE_STATIC);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    run(db, "insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, KLUCZAUTA) values ('2026-04-01', 'PZU SA', 'OC/2025/118273', 4200.5, 'card');"
            "insert into ac (WAZNA, UBEZP, NR, WART, KLUCZAUTA) values ('2026-04-01', 'Warta', 'AC/2025/5521', 9100, 'card');"
            "insert into przeglady values ('card', 'Badanie techniczne', '2025-04-02', '2026-04-02', NULL);"
            "insert into serwisy values ('card', '2025-06-01', 340000, 'Przegląd okresowy, wymiana oleju i filtrów', "
            "'Volvo Truck Center Poznań', 2890.4);"
            "insert into kolizje values ('card', '2025-09-12', 'Kowalski Jan', 'SZK/2025/771', 12000, 0, 9800, "
            "'Uszkodzony zderzak i lampa');"
            "commit");
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
    fleet::Fleet::upgrade().run(&connection, QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    sqlite3 *db = connection.handle();
    fill(db);

    const QDate today(2026, 3, 1);
    double ours = 1e9, anchor = 1e9;
    qsizetype due = 0;
    long long rows = 0;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, millis([&] {
                            const fleet::FleetDeadlines deadlines = fleet::FleetDeadlines::read(&connection);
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
    std::fflush(stdout);

    // deadlines_all: the drivers and the firm beside the vehicles
    fillDrivers(db);
    ours = 1e9;
    anchor = 1e9;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, millis([&] {
                            const fleet::FleetDeadlines vehicles = fleet::FleetDeadlines::read(&connection);
                            const fleet::PaperDeadlines papers = fleet::PaperDeadlines::read(&connection);
                            QList<fleet::Deadline> all = vehicles.dueWithin(today, 14);
                            all << papers.dueWithin(today, 14);
                            fleet::sortDeadlines(all, today);
                            due = all.size();
                        }));
        anchor = std::min(anchor, millis([&] {
                              data::detail::Statement st(db, QString::fromUtf8(EarliestDeadlineSql));
                              rows = 0;
                              while (st.step())
                                  ++rows;
                          }));
    }
    std::fprintf(stderr, "owners %lld, due within 14 days %lld\n", rows, static_cast<long long>(due));
    std::printf("deadlines_all ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);
    std::fflush(stdout);

    // export: the list the vehicles page shows (its seven columns and the nearest deadline)
    const QString exportPath = dir.filePath(u"eksport.db"_s);
    writeExportFile(exportPath);
    const QString shell = QStandardPaths::findExecutable(u"sqlite3"_s);
    if (shell.isEmpty()) {
        std::fprintf(stderr, "no sqlite3 shell\n");
        return 1;
    }
    data::Connection exportConnection(u"aDConnection4"_s);
    exportConnection.setDatabase(exportPath);
    exportConnection.open();
    data::Dataset adauta(u"adauta"_s, &exportConnection, u"auta"_s, true);
    adauta.open();
    adauta.fetchAll();
    const fleet::FleetDeadlines deadlines = fleet::FleetDeadlines::read(&exportConnection);
    data::DataSource dataauta(u"Dataauta"_s, &adauta);
    const int keyColumn = adauta.fieldIndex(u"KLUCZ"_s);
    dataauta.addComputedColumn(fleet::NearestDeadlineColumn, [&](int row, int role) -> QVariant {
        return fleet::nearestDeadlineData(deadlines.nearest(adauta.cell(row, keyColumn).bytes, today), today, role,
                                          30);
    });
    // as the vehicles page exports them: the deadline as a date and a kind, kilometres as numbers
    QList<fleet::ShownColumn> columns;
    for (const QString &c : {u"MARKA"_s, u"ROKPR"_s, u"NRREJ"_s, u"NRDOW"_s, u"POJEMNOSC"_s, u"NRSIL"_s,
                             u"PRZEBIEG"_s, fleet::NearestDeadlineColumn})
        columns.append({dataauta.columnIndex(c), c});
    columns.last().kindTitle = u"Rodzaj terminu"_s;
    columns[6].number = true;
    const QString ourCsv = dir.filePath(u"ours.csv"_s);
    const QString shellCsv = dir.filePath(u"sqlite3.csv"_s);
    ours = anchor = 1e9;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, wallMillis([&] {
                            QString reason;
                            if (!platform::saveWholeFile(ourCsv, fleet::listCsv(&dataauta, columns), &reason))
                                std::fprintf(stderr, "%s\n", qPrintable(reason));
                        }));
        anchor = std::min(anchor, wallMillis([&] {
                              QProcess p;
                              p.setStandardOutputFile(shellCsv);
                              p.start(shell, {u"-csv"_s, u"-separator"_s, u";"_s, exportPath,
                                              u"select MARKA, ROKPR, NRREJ, NRDOW, POJEMNOSC, NRSIL, PRZEBIEG "
                                              "from auta"_s});
                              p.waitForFinished(-1);
                          }));
    }
    std::fprintf(stderr, "CSV: ours %lld bytes, sqlite3 %lld bytes\n", static_cast<long long>(QFileInfo(ourCsv).size()),
                 static_cast<long long>(QFileInfo(shellCsv).size()));
    std::printf("export ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);
    std::fflush(stdout);

    // card: the card of the vehicle with 200 fills, as the menu writes it
    const QString cardPdf = dir.filePath(u"karta.pdf"_s);
    const QString pagePdf = dir.filePath(u"strona.pdf"_s);
    int cardRow = 0;
    while (adauta.value(cardRow, keyColumn).toString() != u"card"_s)
        ++cardRow;
    auto card = [&] {
        fleet::VehicleLists lists = fleet::readVehicleLists(&exportConnection, u"card"_s);
        const fleet::Report report = fleet::vehicleCard(
            [&](const QString &column) {
                const int c = adauta.fieldIndex(column);
                return c >= 0 ? adauta.value(cardRow, c) : QVariant();
            },
            lists, deadlines.of(u"card"_s), today, u"TARVIK 2015 - TRANSPORT"_s);
        QString reason;
        platform::saveWholeFile(cardPdf, fleet::reportPdf(report), &reason);
    };
    auto page = [&] {
        QPdfWriter writer(pagePdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(300);
        QPainter painter(&writer);
        QFont font(u"DejaVu Sans"_s);
        font.setPointSizeF(10);
        painter.setFont(font);
        const double line = QFontMetricsF(font, &writer).height();
        for (int l = 0; l < 50; ++l)
            painter.drawText(QPointF(0, line * (l + 1)),
                             u"Wiersz %1: zażółć gęślą jaźń, pojazd PSR 52KF, przebieg 412 380 km."_s.arg(l + 1));
    };
    card(); // the fonts are loaded once for the run, not in the first measured one
    page();
    ours = anchor = 1e9;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, wallMillis(card));
        anchor = std::min(anchor, wallMillis(page));
    }
    std::fprintf(stderr, "PDF: card %lld bytes, page %lld bytes\n", static_cast<long long>(QFileInfo(cardPdf).size()),
                 static_cast<long long>(QFileInfo(pagePdf).size()));
    std::printf("card ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);
    std::fflush(stdout);

    // check: the login check as a whole process over a copy of the fleet file in a portable
    // folder of its own, with no notification service to answer (everything read and weighed,
    // nothing shown) / the sqlite3 shell running the earliest-deadline query over the same file
    const QString checkFolder = dir.filePath(u"check"_s);
    QDir().mkpath(checkFolder);
    const QString program = QDir(checkFolder).filePath(u"tarvik"_s);
    if (!QFile::copy(QStringLiteral(TARVIK_EXECUTABLE), program) ||
        !QFile::copy(path, QDir(checkFolder).filePath(u"auta.db"_s))) {
        std::fprintf(stderr, "cannot lay out the check folder\n");
        return 1;
    }
    QFile(program).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile marker(QDir(checkFolder).filePath(u"tarvik.portable"_s));
    if (!marker.open(QIODevice::WriteOnly))
        return 1;
    marker.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + dir.filePath(u"no-bus"_s));
    env.insert(u"TARVIK_TODAY"_s, today.toString(Qt::ISODate));
    const QString checkFile = QDir(checkFolder).filePath(u"auta.db"_s);
    ours = anchor = 1e9;
    for (int i = 0; i < Runs; ++i) {
        ours = std::min(ours, wallMillis([&] {
                            QProcess p;
                            p.setProcessEnvironment(env);
                            p.start(program, {u"--check-deadlines"_s});
                            p.waitForFinished(-1);
                        }));
        anchor = std::min(anchor, wallMillis([&] {
                              QProcess p;
                              p.setStandardOutputFile(QProcess::nullDevice());
                              p.start(shell, {u"-readonly"_s, checkFile, QString::fromUtf8(EarliestDeadlineSql)});
                              p.waitForFinished(-1);
                          }));
    }
    std::printf("check ours=%.1f anchor=%.1f ratio=%.2f\n", ours, anchor, ours / anchor);

    // costs and sort, on the fleet file of the deadlines (three years of fills and services added)
    benchCosts(&connection);
    benchSort(&connection);
    return 0;
}
