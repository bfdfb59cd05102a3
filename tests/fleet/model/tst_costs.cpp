// What the fleet costs: sums by vehicle and kind over a period, kilometres between the first and
// the last reading, cost per kilometre and consumption per month, read from a real file and
// checked against sums the test works out itself from the rows it put there.
#include "data/connection.h"
#include "data/query.h"
#include "data/schemaupgrade.h"
#include "fleet/model/costs.h"
#include "fleet/model/fleet.h"
#include "platform/clock.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace fleet;

namespace
{

// One row the test puts in the file. For a policy, `day` is the day it starts; its "Ważna do"
// is written as the day before the same date a year later.
struct Row {
    QString table;   // tankowania, serwisy, kolizje, oc, ac, nw, wineta
    QString vehicle; // "a" or "b"
    QDate day;
    double amount = 0;
    double compensation = 0; // collisions: AC
    qint64 km = -1;          // -1: no reading
    double litres = 0;
};
using Rows = QList<Row>;

} // namespace

Q_DECLARE_METATYPE(Row)

class TestCosts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<data::Connection> m_c;
    int m_file = 0;

    // Builds a database in the old layout, upgrades it and adds the two vehicles. The order
    // matters: the tables created here have no KLUCZ, KLUCZAUTA or WYCOFANY, and tankowania,
    // serwisy and kolizje are not created at all, yet later statements use them, so the upgrade
    // has to come first.
    void openFile()
    {
        m_c = std::make_unique<data::Connection>(u"c"_s);
        // The counter goes up on each call, giving auta1.db, auta2.db and so on, so no test sees
        // rows of an earlier one.
        m_c->setDatabase(m_dir.filePath(u"auta%1.db"_s.arg(++m_file)));
        m_c->open();
        data::Query(m_c.get(), u"create table auta (id, NRREJ, MARKA, TYP)"_s).run();
        data::Query(m_c.get(), u"create table oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART)"_s).run();
        data::Query(m_c.get(), u"create table ac (WAZNA, UBEZP, NR, WART)"_s).run();
        data::Query(m_c.get(), u"create table nw (WAZNA, UBEZP, NRPOLISY, WARTOSC)"_s).run();
        data::Query(m_c.get(), u"create table wineta (WAZNA, UBEZP, NRPOLISY, WARTOSC)"_s).run();
        QCOMPARE(Fleet::upgrade().run(m_c.get(), QDateTime(QDate(2026, 3, 1), QTime(8, 0))).outcome,
                 data::SchemaUpgrade::Outcome::Upgraded);
        for (const auto &[key, reg] : {std::pair{"a", "WA 100"}, std::pair{"b", "KR 7"}})
            data::Query(m_c.get(), u"insert into auta (NRREJ, KLUCZ, MARKA, TYP) values (?, ?, 'MAN', 'TGX')"_s)
                .bind(1, QString::fromLatin1(reg))
                .bind(2, QString::fromLatin1(key))
                .run();
    }

    // Writes one row into the table it names. Fields that table has no use for are dropped: litres
    // count only for tankowania, a reading only for tankowania and serwisy, compensation only for
    // kolizje.
    void insert(const Row &r)
    {
        const QString day = r.day.toString(Qt::ISODate);
        if (r.table == u"tankowania") {
            // An empty QVariant is bound as SQL NULL, which keeps a missing reading apart from a
            // reading of 0.
            data::Query(m_c.get(), u"insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, KWOTA) values (?, ?, ?, ?, ?)"_s)
                .bind(1, r.vehicle).bind(2, day).bind(3, r.km < 0 ? QVariant() : QVariant(r.km))
                .bind(4, r.litres).bind(5, r.amount).run();
        } else if (r.table == u"serwisy") {
            data::Query(m_c.get(), u"insert into serwisy (KLUCZAUTA, DATA, LICZNIK, KOSZT) values (?, ?, ?, ?)"_s)
                .bind(1, r.vehicle).bind(2, day).bind(3, r.km < 0 ? QVariant() : QVariant(r.km))
                .bind(4, r.amount).run();
        } else if (r.table == u"kolizje") {
            // the compensation split between AC and OC, the OC part as text typed the Polish way
            const double oc = std::floor(r.compensation / 2);
            // The OC part is rounded down and AC gets the rest, so both add up to the whole. Of
            // 3000 each part is 1500 and the text is 1500; of 2000 each is 1000 and the text is 1
            // 000, so plain and grouped digits both occur.
            data::Query(m_c.get(), u"insert into kolizje (KLUCZAUTA, DATA, KOSZTNAPRAWY, ODSZKAC, ODSZKOC) values (?, ?, ?, ?, ?)"_s)
                .bind(1, r.vehicle).bind(2, day).bind(3, r.amount).bind(4, r.compensation - oc)
                .bind(5, QString::number(qint64(oc)).replace(u"000"_s, u" 000"_s)).run();
        } else {
            const QString until = r.table == u"oc" ? u"WAZNADO"_s : u"WAZNA"_s;
            const QString value = r.table == u"oc" || r.table == u"ac" ? u"WART"_s : u"WARTOSC"_s;
            // Table and column names cannot be bound as parameters, so they are put into the text;
            // the values are bound. A policy starting on 14 May 2026 is stored only with its last
            // day, 13 May 2027, and the reader has to work back to the start.
            data::Query(m_c.get(), u"insert into %1 (KLUCZAUTA, %2, %3) values (?, ?, ?)"_s.arg(r.table, until, value))
                .bind(1, r.vehicle).bind(2, r.day.addYears(1).addDays(-1).toString(Qt::ISODate)).bind(3, r.amount).run();
        }
    }

    // The four policy tables fall through to one kind, so oc, ac, nw and wineta add up in the same
    // column.
    static int kindOf(const QString &table)
    {
        if (table == u"tankowania")
            return int(CostKind::Fuel);
        if (table == u"serwisy")
            return int(CostKind::Services);
        if (table == u"kolizje")
            return int(CostKind::Collisions);
        return int(CostKind::Insurance);
    }

private slots:
    // Runs before each test function and each data row, so every case starts with no costs in the
    // file and on the same day.
    void init()
    {
        // today: 20 May 2026; the cases ask for "this month", "last month" and "this quarter"
        platform::setNow(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        openFile();
    }
    void cleanup()
    {
        m_c.reset();
        platform::setNow({});
    }

    void costsOfAPeriod_data()
    {
        QTest::addColumn<QString>("period"); // month, last month, quarter
        QTest::addColumn<Rows>("rows");
        const QDate t = QDate(2026, 5, 20);
        QTest::newRow("a month with no readings")
            << u"month"_s
            << Rows{{u"tankowania"_s, u"a"_s, t.addMonths(-1), 500, 0, 100000, 200},
                    {u"tankowania"_s, u"a"_s, t.addMonths(1), 520, 0, 104000, 210},
                    {u"serwisy"_s, u"a"_s, t, 900, 0, -1, 0}};
        // The reading of 30 April is a day too early. One reading is left, and the distance stays
        // unknown rather than becoming 1000 km.
        QTest::newRow("one reading")
            << u"month"_s
            << Rows{{u"tankowania"_s, u"a"_s, QDate(2026, 4, 30), 500, 0, 100000, 200},
                    {u"tankowania"_s, u"a"_s, QDate(2026, 5, 3), 612.4, 0, 101000, 240}};
        // Both ends of the month count, and so does a reading taken at a service. Vehicle a: 500 +
        // 1250.5 + 480 = 2230.5 over 101900 - 100000 = 1900 km, about 1.17 per km. Vehicle b keeps
        // one reading, as 1 June is outside.
        QTest::newRow("a vehicle driving")
            << u"month"_s
            << Rows{{u"tankowania"_s, u"a"_s, QDate(2026, 5, 1), 500, 0, 100000, 200},
                    {u"serwisy"_s, u"a"_s, QDate(2026, 5, 10), 1250.5, 0, 100800, 0},
                    {u"tankowania"_s, u"a"_s, QDate(2026, 5, 31), 480, 0, 101900, 190},
                    {u"tankowania"_s, u"b"_s, QDate(2026, 5, 2), 300, 0, 5000, 100},
                    {u"tankowania"_s, u"b"_s, QDate(2026, 6, 1), 300, 0, 6000, 100}};
        // Two equal readings are a known distance of 0, unlike a single reading, which gives none.
        QTest::newRow("a standing vehicle")
            << u"month"_s
            << Rows{{u"tankowania"_s, u"b"_s, QDate(2026, 5, 4), 80, 0, 7000, 10},
                    {u"serwisy"_s, u"b"_s, QDate(2026, 5, 25), 300, 0, 7000, 0}};
        // A policy counts whole in the month it starts. The wineta row began on 20 May 2025 and
        // runs out on 19 May 2026, inside the period, yet adds nothing; a is charged 2400 and b
        // 150.
        QTest::newRow("a policy started in the period and one before it")
            << u"month"_s
            << Rows{{u"oc"_s, u"a"_s, QDate(2026, 5, 14), 2400, 0, -1, 0},
                    {u"ac"_s, u"a"_s, QDate(2026, 4, 30), 3100, 0, -1, 0},
                    {u"nw"_s, u"b"_s, QDate(2026, 5, 1), 150, 0, -1, 0},
                    {u"wineta"_s, u"b"_s, QDate(2025, 5, 20), 90, 0, -1, 0}};
        QTest::newRow("a policy of last month")
            << u"last month"_s
            << Rows{{u"oc"_s, u"a"_s, QDate(2026, 5, 14), 2400, 0, -1, 0},
                    {u"ac"_s, u"a"_s, QDate(2026, 4, 30), 3100, 0, -1, 0}};
        // Compensation is subtracted without a floor at zero: a has 1000 - 3000 = -2000 for
        // collisions and, with 100 for fuel, a total of -1900. For b it is 8000 - 2000 = 6000, the
        // row of 1 July being outside.
        QTest::newRow("compensation larger than the repair")
            << u"quarter"_s
            << Rows{{u"kolizje"_s, u"a"_s, QDate(2026, 4, 12), 1000, 3000, -1, 0},
                    {u"kolizje"_s, u"b"_s, QDate(2026, 6, 30), 8000, 2000, -1, 0},
                    {u"kolizje"_s, u"b"_s, QDate(2026, 7, 1), 500, 0, -1, 0},
                    {u"tankowania"_s, u"a"_s, QDate(2026, 4, 1), 100, 0, 1000, 10}};
    }
    void costsOfAPeriod()
    {
        QFETCH(QString, period);
        QFETCH(Rows, rows);
        for (const Row &r : rows)
            insert(r);

        const QDate today = platform::today();
        CostPeriod p;
        if (period == u"month")
            p = {QDate(today.year(), today.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
        else if (period == u"last month")
            p = {QDate(2026, 4, 1), QDate(2026, 4, 30)};
        else
            p = {QDate(2026, 4, 1), QDate(2026, 6, 30)};
        QCOMPARE(CostPeriod::month(today.year(), today.month()).to, QDate(2026, 5, 31));

        // the sums the test expects, from its own rows
        struct Expected {
            double amounts[CostKindCount] = {};
            QList<qint64> readings;
        };
        QMap<QString, Expected> expected;
        expected[u"a"_s];
        expected[u"b"_s];
        for (const Row &r : rows) {
            if (r.day < p.from || r.day > p.to)
                continue;
            Expected &e = expected[r.vehicle];
            e.amounts[kindOf(r.table)] += r.amount - r.compensation;
            if (r.km >= 0)
                e.readings << r.km;
        }

        const CostTable table = readCosts(m_c.get(), p);
        QCOMPARE(table.vehicles.size(), 2);
        // in the order of registrations
        QCOMPARE(table.vehicles[0].registration, u"KR 7"_s);
        double columns[CostKindCount] = {};
        for (const VehicleCosts &v : table.vehicles) {
            const Expected &e = expected[v.key];
            double total = 0;
            for (int k = 0; k < CostKindCount; ++k) {
                QVERIFY2(qAbs(v.amounts[k] - e.amounts[k]) < 0.005,
                         qPrintable(u"%1 %2: %3 instead of %4"_s.arg(v.key, costKindTitle(CostKind(k)))
                                        .arg(v.amounts[k]).arg(e.amounts[k])));
                total += e.amounts[k];
                columns[k] += e.amounts[k];
            }
            QVERIFY(qAbs(v.total() - total) < 0.005);
            // A distance needs two readings in the period; with fewer, both the distance and the
            // cost per kilometre must be empty, not 0.
            if (e.readings.size() < 2) {
                QVERIFY2(!v.km, qPrintable(v.key));
                QVERIFY(!v.perKm());
            } else {
                const qint64 km = *std::max_element(e.readings.begin(), e.readings.end()) -
                                  *std::min_element(e.readings.begin(), e.readings.end());
                QCOMPARE(v.km.value_or(-1), km);
                if (km == 0)
                    QVERIFY(!v.perKm()); // never a division by nothing driven
                else
                    QVERIFY(qAbs(*v.perKm() - total / double(km)) < 1e-9);
            }
        }
        for (int k = 0; k < CostKindCount; ++k)
            QVERIFY(qAbs(table.totals.amounts[k] - columns[k]) < 0.005);
        // the months add up to the period
        double byMonths = 0;
        // For the quarter this runs over three months, each holding its own part; a cost put in no
        // month or in two would break the sum.
        for (const MonthCosts &m : table.months)
            byMonths += m.total();
        QVERIFY(qAbs(byMonths - table.totals.total()) < 0.005);
    }

    // A negative amount shows its minus sign; the money is grouped as the fleet shows it.
    void negativeAmountsShowTheirSign()
    {
        QCOMPARE(moneyText(-300), u"-300,00"_s);
        QVERIFY(moneyText(1250.5).endsWith(u"250,50"_s));
        QVERIFY(!moneyText(1250.5).startsWith(u"-"_s));
    }

    // Consumption per month: the litres after the month's first fill over the kilometres from
    // it to the last one; a month with a single fill says nothing.
    void consumptionPerMonth()
    {
        // April, vehicle a: 160 + 140 litres over 1000 km, the 50 of the first fill left out.
        // Vehicle b: 45 litres over 500 km, without its first 30. Together 345 * 100 / 1500 = 23
        // litres per 100 km.
        const Rows rows{{u"tankowania"_s, u"a"_s, QDate(2026, 4, 2), 100, 0, 10000, 50},
                        {u"tankowania"_s, u"a"_s, QDate(2026, 4, 15), 200, 0, 10500, 160},
                        {u"tankowania"_s, u"a"_s, QDate(2026, 4, 28), 200, 0, 11000, 140},
                        {u"tankowania"_s, u"b"_s, QDate(2026, 4, 5), 200, 0, 2000, 30},
                        {u"tankowania"_s, u"b"_s, QDate(2026, 4, 25), 200, 0, 2500, 45},
                        {u"tankowania"_s, u"a"_s, QDate(2026, 5, 3), 200, 0, 11400, 120}};
        for (const Row &r : rows)
            insert(r);
        const CostTable t = readCosts(m_c.get(), CostPeriod::quarter(2026, 2));
        QCOMPARE(t.months.size(), 3);
        // Distances are taken per vehicle and then added; across both vehicles the readings run
        // from 2000 to 11000, which would be 9000 km.
        QCOMPARE(t.months[0].km, qint64(1000 + 500));
        QCOMPARE(*t.months[0].litresPer100(), (160.0 + 140.0 + 45.0) * 100.0 / 1500.0);
        // May has one fill. The 400 km since the last fill of April are not carried over the
        // month's end.
        QVERIFY(!t.months[1].litresPer100());
        QVERIFY(!t.months[2].litresPer100());
        QCOMPARE(t.months[1].amounts[int(CostKind::Fuel)], 200.0);
    }

    // One vehicle alone: only its rows count. A withdrawn vehicle counts where it has costs
    // in the period (or when withdrawn ones are asked for), and says it is withdrawn.
    void oneVehicleAndWithdrawn()
    {
        data::Query(m_c.get(), u"insert into auta (NRREJ, KLUCZ, WYCOFANY) values ('GD 5', 'c', 1)"_s).run();
        QCOMPARE(readCosts(m_c.get(), CostPeriod::month(2026, 5)).vehicles.size(), 2);
        // The empty key asks for all vehicles; true brings in the withdrawn ones even without
        // costs.
        const CostTable all = readCosts(m_c.get(), CostPeriod::month(2026, 5), {}, true);
        QCOMPARE(all.vehicles.size(), 3);
        QCOMPARE(all.vehicles[0].registration, u"GD 5"_s);
        QVERIFY(all.vehicles[0].withdrawn);
        QVERIFY(!all.vehicles[1].withdrawn);
        insert({u"serwisy"_s, u"c"_s, QDate(2026, 5, 2), 50, 0, -1, 0});
        QCOMPARE(readCosts(m_c.get(), CostPeriod::month(2026, 5)).vehicles.size(), 3);
        // The service of 2 May brings the withdrawn vehicle in for May only.
        QCOMPARE(readCosts(m_c.get(), CostPeriod::month(2026, 4)).vehicles.size(), 2);

        insert({u"tankowania"_s, u"b"_s, QDate(2026, 5, 2), 300, 0, 5000, 100});
        insert({u"tankowania"_s, u"a"_s, QDate(2026, 5, 2), 100, 0, 5000, 100});
        const CostTable one = readCosts(m_c.get(), CostPeriod::month(2026, 5), u"b"_s);
        QCOMPARE(one.vehicles.size(), 1);
        QCOMPARE(one.totals.amounts[int(CostKind::Fuel)], 300.0);
    }

    void periods()
    {
        QCOMPARE(CostPeriod::quarter(2026, 2).text(), u"II kw. 2026"_s);
        QCOMPARE(CostPeriod::quarter(2026, 4).to, QDate(2026, 12, 31));
        QCOMPARE(CostPeriod::month(2024, 2).to, QDate(2024, 2, 29));
        QCOMPARE(CostPeriod::year(2026).text(), u"2026"_s);
        QCOMPARE(CostPeriod::year(2026).months().size(), 12);
        // With no start date the start is worked out from the last day: a year back from 28
        // February 2027 and a day on is 1 March 2026. A given start date is returned as it is,
        // even when it is not a year before the end.
        QCOMPARE(policyStart({}, QDate(2027, 2, 28)), QDate(2026, 3, 1));
        QCOMPARE(policyStart(QDate(2026, 1, 5), QDate(2027, 2, 28)), QDate(2026, 1, 5));
    }
};

// Runs with a QCoreApplication only, as nothing here needs a window.
QTEST_GUILESS_MAIN(TestCosts)
#include "tst_costs.moc"
