// The fleet's rules without a window: numbers typed the Polish way, the order of fills on the
// odometer, the mileage after a correction, kinds of obligations in other letters, consumption
// between full tanks and safe folder names.
#include "data/connection.h"
#include "data/query.h"
#include "data/schemaupgrade.h"
#include "fleet/model/deadlines.h"
#include "fleet/model/fleet.h"
#include "fleet/model/fleetlog.h"
#include "fleet/model/lists.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace fleet;

// Runs the fleet model's rules and its database upgrade under QTest. A slot ending in _data fills
// a table, and the slot of the same name without the ending then runs once for each row, fetching
// the cells by column name, so names and types must agree between addColumn and QFETCH. The slots
// without a table build a small database in a temporary folder, run the upgrade on it and look at
// what it left. No slot hands state to another, so they can run alone or in any order.
class TestRules : public QObject
{
    Q_OBJECT

private slots:
    void numbersTypedThePolishWay_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        // Spaces group digits, whether plain, no-break or narrow no-break, and either a comma or a
        // point starts the decimals.
        QTest::newRow("space") << u"412 380"_s << true << 412380.0;
        QTest::newRow("no-break space") << u"412\u00A0380"_s << true << 412380.0;
        QTest::newRow("narrow no-break space") << u"90\u202F000"_s << true << 90000.0;
        QTest::newRow("grouped with comma") << u"1 250,50"_s << true << 1250.5;
        QTest::newRow("point") << u"1250.50"_s << true << 1250.5;
        QTest::newRow("one decimal") << u"1250,5"_s << true << 1250.5;
        QTest::newRow("blanks around") << u"  90 000 "_s << true << 90000.0;
        // In the refused rows 0.0 is only a filler: the test does not compare the value when valid
        // is false.
        QTest::newRow("words") << u"90 tys."_s << false << 0.0;
        // A point and a comma together are refused, not read as grouping plus decimals.
        QTest::newRow("two separators") << u"1.250,50"_s << false << 0.0;
        QTest::newRow("unit") << u"412 380 km"_s << false << 0.0;
        QTest::newRow("blank") << u"  "_s << false << 0.0;
    }
    void numbersTypedThePolishWay()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(double, value);
        const std::optional<double> n = parseNumber(typed);
        // QCOMPARE leaves the slot on a mismatch, so the dereference below is reached only when a
        // number is there.
        QCOMPARE(n.has_value(), valid);
        if (valid)
            QCOMPARE(*n, value);
        // a value stored as text by an earlier version reads the same way
        QCOMPARE(numberOf(QVariant(typed)).has_value(), valid);
    }

    void odometerOrder_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<qint64>("km");
        QTest::addColumn<QString>("refusal"); // the start of it; empty: taken
        // fills of 10 and 12 March, the 12th twice: 100 100 then 100 300
        QTest::newRow("after all") << QDate(2026, 3, 13) << qint64(100400) << QString();
        // 99 000 on the 11th is below the 100 000 of the 10th. The expected text stops before the
        // thousands separator, so the row does not depend on which blank the message uses there.
        QTest::newRow("lower than the day before") << QDate(2026, 3, 11) << qint64(99000) << u"Stan licznika 99"_s;
        QTest::newRow("between, fitting") << QDate(2026, 3, 11) << qint64(100050) << QString();
        // 100 200 is fine after the 10th but exceeds the first fill of the 12th, 100 100, so a
        // later day limits the reading from above.
        QTest::newRow("higher than a later fill") << QDate(2026, 3, 11) << qint64(100200)
                                                   << u"Stan licznika 100"_s;
        // A new fill counts as the last of its day: 100 200 would fit between the day's 100 100
        // and 100 300, yet it is refused for being below the latter.
        QTest::newRow("same day, lower than one entered before") << QDate(2026, 3, 12) << qint64(100200)
                                                                  << u"Stan licznika 100"_s;
        QTest::newRow("same day, higher") << QDate(2026, 3, 12) << qint64(100350) << QString();
    }
    void odometerOrder()
    {
        QFETCH(QDate, day);
        QFETCH(qint64, km);
        QFETCH(QString, refusal);
        // The two fills of the 12th stand in the order they were entered.
        const QList<Reading> others = {{QDate(2026, 3, 10), 100000, true},
                                       {QDate(2026, 3, 12), 100100, true},
                                       {QDate(2026, 3, 12), 100300, true}};
        const QString got = odometerRefusal(others, day, km);
        if (refusal.isEmpty())
            QCOMPARE(got, QString());
        else
            QVERIFY2(got.startsWith(refusal), qPrintable(got));
    }

    void mileageFollowsTheReadings_data()
    {
        QTest::addColumn<QList<qint64>>("readings");
        // The columns are plain integers, so -1 stands for an absent value here and is turned into
        // or from an empty optional in the test.
        QTest::addColumn<qint64>("typed"); // -1: none
        QTest::addColumn<qint64>("mileage"); // -1: none
        QTest::newRow("typo corrected") << QList<qint64>{410000, 416650} << qint64(-1) << qint64(416650);
        QTest::newRow("every fill deleted") << QList<qint64>{} << qint64(-1) << qint64(-1);
        // The higher of the two counts: 450 000 typed beats a reading of 410 000, while in the
        // next row a reading of 460 000 beats the typed 450 000.
        QTest::newRow("typed above the readings") << QList<qint64>{410000} << qint64(450000) << qint64(450000);
        QTest::newRow("a reading above the typed") << QList<qint64>{460000} << qint64(450000) << qint64(460000);
    }
    void mileageFollowsTheReadings()
    {
        QFETCH(QList<qint64>, readings);
        QFETCH(qint64, typed);
        QFETCH(qint64, mileage);
        // The second branch names its optional type because nullopt and a bare qint64 have no
        // common type for the conditional.
        const std::optional<qint64> got =
            mileageOf(readings, typed < 0 ? std::nullopt : std::optional<qint64>(typed));
        QCOMPARE(got.value_or(-1), mileage);
    }

    // A renewal typed in other letters or with blanks supersedes the row it renews; the
    // mileages stored as typed text count as numbers.
    void kindsInOtherLettersAreOneKind()
    {
        // Declared before the connection, so it is destroyed after it and the folder is removed
        // once the database is no longer held.
        QTemporaryDir dir;
        data::Connection c(u"c"_s);
        c.setDatabase(dir.filePath(u"auta.db"_s));
        c.open();
        // Only the old tables are made by hand. The columns KLUCZ, PRZEBIEG and COILEKM and the
        // tables przeglady and serwisy, used by the inserts below, have to come from the upgrade.
        data::Query(&c, u"create table auta (id, NRREJ, MARKA, TYP)"_s).run();
        data::Query(&c, u"create table oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART)"_s).run();
        data::Query(&c, u"create table ac (WAZNA, UBEZP, NR, WART)"_s).run();
        data::Query(&c, u"create table nw (WAZNA, UBEZP, NRPOLISY, WARTOSC)"_s).run();
        data::Query(&c, u"create table wineta (WAZNA, UBEZP, NRPOLISY, WARTOSC)"_s).run();
        QCOMPARE(Fleet::upgrade().run(&c, QDateTime(QDate(2026, 3, 1), QTime(8, 0))).outcome,
                 data::SchemaUpgrade::Outcome::Upgraded);
        for (const QString &sql :
             {u"insert into auta (NRREJ, KLUCZ, PRZEBIEG, COILEKM) values ('WA 1', 'ka', '95 500', '90 000')"_s,
              u"insert into przeglady (KLUCZAUTA, RODZAJ, WAZNADO) values ('ka', 'Badanie techniczne', '2026-02-01')"_s,
              u"insert into przeglady (KLUCZAUTA, RODZAJ, WAZNADO) values ('ka', ' BADANIE techniczne ', '2027-02-01')"_s,
              u"insert into przeglady (KLUCZAUTA, RODZAJ, WAZNADO) values ('ka', 'Legalizacja tachografu', '2027-06-01')"_s,
              u"insert into serwisy (KLUCZAUTA, LICZNIK) values ('ka', '5 000')"_s})
            data::Query(&c, sql).run();
        const FleetDeadlines deadlines = FleetDeadlines::read(&c);
        const QList<Deadline> of = deadlines.of(u"ka"_s);
        // Four obligations go in as rows and three come out, since the two spellings of the
        // inspection merge. The check also protects the indexing below.
        QCOMPARE(of.size(), 3);
        // The text is the tidy spelling although the date below belongs to the row typed with
        // blanks and capitals.
        QCOMPARE(of[0].what, u"Badanie techniczne"_s);
        QCOMPARE(of[0].date, QDate(2027, 2, 1));
        QCOMPARE(of[1].what, u"Legalizacja tachografu"_s);
        // the service by mileage: 5 000 + 90 000 = 95 000, passed at 95 500
        QVERIFY(of[2].mileage);
        QCOMPARE(of[2].dueAt, 95000);
        // Negative once the due mileage is passed: 95 000 - 95 500 = -500.
        QCOMPARE(of[2].kmLeft, -500);
    }

    // A file of the layout before withdrawals and other costs: a copy first, then every vehicle
    // in use, the policies able to say when they start, the other costs' list made.
    void upgradeKeepsEveryVehicleInUse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"auta.db"_s);
        {
            data::Connection c(u"c"_s);
            c.setDatabase(path);
            c.open();
            data::Query(&c, u"create table auta (id, NRREJ, KLUCZ)"_s).run();
            // The validity column is WAZNADO in oc but WAZNA in the other three, and the cost is
            // WART or WARTOSC, so the upgrade meets the names as they differ.
            for (const char *t : {"oc (WAZNADO, WART)", "ac (WAZNA, WART)", "nw (WAZNA, WARTOSC)", "wineta (WAZNA, WARTOSC)"})
                data::Query(&c, u"create table "_s + QString::fromLatin1(t)).run();
            data::Query(&c, u"insert into auta values (1, 'WE 1', 'a'), (2, 'WE 2', 'b')"_s).run();
            data::Query(&c, u"pragma user_version = %1"_s.arg(Fleet::LayoutVersion - 1)).run();
            const data::SchemaUpgrade::Result r = Fleet::upgrade().run(&c, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
            QCOMPARE(r.outcome, data::SchemaUpgrade::Outcome::Upgraded);
            QVERIFY(QFile::exists(r.backupPath));
            // Naming the three columns also proves they exist, and the count of 2 shows that both
            // old rows got the values of a vehicle in use.
            data::Query in(&c, u"select count(*) from auta where WYCOFANY = 0 and DATAWYC is null and POWODWYC is null"_s);
            QVERIFY(in.next());
            QCOMPARE(in.value(0).toInt(), 2);
            // a vehicle written later by an older program, without the column, is in use too
            data::Query(&c, u"insert into auta (id, NRREJ, KLUCZ) values (3, 'WE 3', 'c')"_s).run();
            data::Query third(&c, u"select WYCOFANY from auta where KLUCZ = 'c'"_s);
            QVERIFY(third.next());
            // The insert leaves WYCOFANY out, so 0 has to come from the column's default; filling
            // in the old rows once during the upgrade would not be enough.
            QCOMPARE(third.value(0).toInt(), 0);
            // These tables hold no rows: the column is looked up in the result's description, so
            // next() is not needed.
            for (const char *t : {"oc", "ac", "nw", "wineta"})
                QVERIFY(data::Query(&c, u"select * from "_s + QString::fromLatin1(t)).columnIndex(u"OD"_s) >= 0);
            QVERIFY(data::hasTable(&c, u"innekoszty"_s));
            QCOMPARE(data::SchemaUpgrade::versionOf(&c), Fleet::LayoutVersion);
        }
    }

    // Every list of the description is made by the upgrade with each of its columns.
    void upgradeMakesEveryDescribedColumn()
    {
        QTemporaryDir dir;
        data::Connection c(u"c"_s);
        c.setDatabase(dir.filePath(u"auta.db"_s));
        c.open();
        // A new SQLite file has user_version 0, and the tables get the barest columns, so what is
        // checked below comes from the upgrade.
        data::Query(&c, u"create table auta (id, NRREJ)"_s).run();
        for (const char *t : {"oc (WAZNADO)", "ac (WAZNA)", "nw (WAZNA)", "wineta (WAZNA)"})
            data::Query(&c, u"create table "_s + QString::fromLatin1(t)).run();
        Fleet::upgrade().run(&c, QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
        QList<FleetList> all = fleetLists();
        all << driverLists() << firmLists();
        for (const FleetList &l : std::as_const(all)) {
            data::Query q(&c, u"select * from "_s + l.table);
            // A list owned by the firm has no vehicle or driver to point to, so no link column is
            // asked of it.
            if (l.owner != Owner::Firm)
                QVERIFY2(q.columnIndex(l.linkColumn()) >= 0, qPrintable(l.table));
            // Columns that are neither added nor in a table the upgrade makes are skipped: they
            // belong to the old layout, which this test creates only in part.
            for (const ListColumn &col : l.columns)
                if (l.madeByUpgrade || col.added)
                    QVERIFY2(q.columnIndex(col.column) >= 0, qPrintable(l.table + u'.' + col.column));
        }
        // The drivers' own table is checked apart, by its key and the fields of driverFields().
        data::Query drivers(&c, u"select * from kierowcy"_s);
        QVERIFY(drivers.columnIndex(Fleet::KeyColumn) >= 0);
        for (const ListColumn &col : driverFields())
            QVERIFY2(drivers.columnIndex(col.column) >= 0, qPrintable(col.column));
    }

    // Consumption between full tanks: the partial fills in between add their litres; a
    // stretch with a fill of unknown litres, or an odometer that did not move on, gives none.
    void consumption_data()
    {
        QTest::addColumn<QString>("fills"); // "odometer:litres:full" separated by blanks; "-" unknown
        QTest::addColumn<QString>("perFill"); // per fill, "-" for none
        QTest::addColumn<QString>("average");
        QTest::newRow("first fill") << u"1000:50:1"_s << u"-"_s << u"-"_s;
        // The first tank only sets the start; its 50 litres are not counted. 40 l over 500 km
        // gives 8,0 per 100 km.
        QTest::newRow("two full tanks") << u"1000:50:1 1500:40:1"_s << u"- 8,0"_s << u"8,0"_s;
        // 10 + 30 = 40 l over 500 km: the result stands at the full tank, not at the partial fill.
        QTest::newRow("partial between") << u"1000:50:1 1200:10:0 1500:30:1"_s << u"- - 8,0"_s << u"8,0"_s;
        // The stretch starts at the first full tank, so the partial fill at 900 is left out: 32 l
        // over 400 km.
        QTest::newRow("starts partial") << u"900:20:0 1000:50:1 1400:32:1"_s << u"- - 8,0"_s << u"8,0"_s;
        // The unknown litres spoil the stretch up to 1500, but the full tank there starts a new
        // one: 45 l over 500 km gives 9,0.
        QTest::newRow("litres missing") << u"1000:50:1 1200:-:0 1500:30:1 2000:45:1"_s << u"- - - 9,0"_s
                                        << u"9,0"_s;
        // The 5 litres at the same odometer are not carried on; with them the last stretch would
        // give 9,0 instead of 8,0.
        QTest::newRow("odometer standing") << u"1000:50:1 1000:5:1 1500:40:1"_s << u"- - 8,0"_s << u"8,0"_s;
        // A full tank without an odometer ends one stretch and gives the next no start, so neither
        // has a result; the gap from 1000 to 1500 is not bridged.
        QTest::newRow("odometer missing") << u"1000:50:1 -:40:1 1500:40:1"_s << u"- - -"_s << u"-"_s;
        // Litres and kilometres are summed before dividing: 70 l over 1100 km is 6,4, where the
        // mean of 10,0 and 6,0 would be 8,0.
        QTest::newRow("average over stretches") << u"0:10:1 100:10:1 1100:60:1"_s << u"- 10,0 6,0"_s
                                                << u"6,4"_s;
    }
    void consumption()
    {
        QFETCH(QString, fills);
        QFETCH(QString, perFill);
        QFETCH(QString, average);
        QList<fleet::Fill> list;
        for (const QString &f : fills.split(u' ')) {
            const QStringList p = f.split(u':');
            fleet::Fill fill;
            // A "-" leaves the member as Fill sets it, which stands for unknown; a zero would be a
            // real reading.
            if (p[0] != u"-"_s)
                fill.odometer = p[0].toLongLong();
            if (p[1] != u"-"_s)
                fill.litres = p[1].toDouble();
            fill.full = p[2] == u"1"_s;
            list << fill;
        }
        const fleet::Consumption c = fleet::consumptionOf(list);
        QStringList seen;
        for (const auto &v : c.perFill)
            seen << (v ? fleet::polishNumber(*v, 1) : u"-"_s);
        QCOMPARE(seen.join(u' '), perFill);
        QCOMPARE(c.average ? fleet::polishNumber(*c.average, 1) : u"-"_s, average);
    }

    // A text as one folder name: nothing a file system or another desktop refuses, never a
    // path, within the bytes a name may have.
    void safeFolderName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"PSR 52KF"_s << u"PSR 52KF"_s;
        QTest::newRow("slashes") << u"WA/12\\3"_s << u"WA_12_3"_s;
        // 360 bytes of UTF-8 would pass the file system's 255: whole letters up to 200 bytes
        QTest::newRow("long") << QString(120, u'\u20AC') << QString(66, u'\u20AC');
        // Leading dots become underscores, so the name can neither climb to the parent folder nor
        // be hidden; a trailing dot, further down, is dropped.
        QTest::newRow("up") << u".."_s << u"__"_s;
        QTest::newRow("hidden") << u".ssh"_s << u"_ssh"_s;
        QTest::newRow("reserved") << u"a:b*c?d\"e<f>g|h"_s << u"a_b_c_d_e_f_g_h"_s;
        // The tab inside becomes a blank, while blanks and the line break at the ends are cut.
        QTest::newRow("control and blanks") << u"  PO\t1\n "_s << u"PO 1"_s;
        QTest::newRow("trailing dot") << u"PO 1."_s << u"PO 1"_s;
        // Never an empty name, which joined to a path would mean the parent folder itself.
        QTest::newRow("empty") << QString() << u"_"_s;
    }
    void safeFolderName()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QCOMPARE(fleet::Fleet::safeFolderName(text), name);
    }
};

// Runs on QCoreApplication, so no display is needed. The include after it brings in moc's output,
// as the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
