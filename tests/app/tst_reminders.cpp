// Desktop reminders: "tarvik --check-deadlines" run as the built program, in the portable and the
// installed layout, against a stand-in notification service on a private session bus.
#include "app/deadlinecheck.h"
#include "data/connection.h"
#include "data/query.h"
#include "data/schemaupgrade.h"
#include "fleet/model/fleet.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// Passed to the program as TARVIK_TODAY, so the day counts and dates in the expected texts hold
// whatever the real date is: nine days before is 01.06.2026, fourteen days after is 24.06.2026.
const QDate kToday(2026, 6, 10);

// The built program placed in a folder of its own (a hard link, as a package or a portable
// copy would lay it): with the marker beside it a portable layout, else an installed one whose
// data folder is under XDG_DATA_HOME.
QString placeProgram(const QString &folder, bool portable)
{
    QDir().mkpath(folder);
    const QString program = QDir(folder).filePath(u"tarvik"_s);
    // A hard link cannot cross file systems, so a copy is the fallback. Neither replaces an
    // existing file: placing the program twice in one folder gives an empty path, which is why
    // each test and data row uses a layout name of its own.
    if (::link(TARVIK_EXECUTABLE, QFile::encodeName(program).constData()) != 0 &&
        !QFile::copy(QStringLiteral(TARVIK_EXECUTABLE), program))
        return {};
    // The marker stays empty; creating it is all that is needed, and it is closed when it goes out
    // of scope.
    if (portable) {
        QFile marker(QDir(folder).filePath(u"tarvik.portable"_s));
        if (!marker.open(QIODevice::WriteOnly))
            return {};
    }
    return program;
}

// A fleet file: each vehicle with its registration and its policies' "valid until" by table.
void makeFleet(const QString &path, const QList<std::tuple<QString, QString, QDate>> &policies)
{
    data::Connection db(u"make"_s);
    db.setDatabase(path);
    db.open();
    data::Query(&db, u"create table auta (KLUCZ TEXT, NRREJ TEXT, MARKA TEXT, TYP TEXT, PRZEBIEG INTEGER, COILEKM INTEGER)"_s).run();
    for (const QString &t : {u"oc"_s, u"ac"_s})
        data::Query(&db, u"create table %1 (KLUCZAUTA TEXT, WAZNADO TEXT, WAZNA TEXT)"_s.arg(t)).run();
    // Registrations already in auta, so a vehicle listed with two policies gets a single row there
    // and two policy rows.
    QStringList done;
    for (const auto &[registration, table, day] : policies) {
        if (!done.contains(registration)) {
            // The registration serves as both key and number plate, so the policy rows below can
            // refer to the vehicle by KLUCZAUTA without a separate key.
            data::Query(&db, u"insert into auta (KLUCZ, NRREJ) values (?1, ?1)"_s).bind(1, registration).run();
            done << registration;
        }
        // A table name cannot be a bound parameter, so it is put into the text; the date is bound
        // once and fills both date columns.
        data::Query(&db, u"insert into %1 (KLUCZAUTA, WAZNADO, WAZNA) values (?1, ?2, ?2)"_s.arg(table))
            .bind(1, registration)
            .bind(2, day)
            .run();
    }
    // Closed before the caller reads the file's bytes or starts the program, which opens the same
    // file from another process.
    db.close();
}

// A file that cannot be opened reads as empty, so notices() gives an empty list when no record was
// written.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestReminders : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The dbus-run-session process. The bus lives only as long as the script it runs, so this
    // process has to stay up while the program is checked.
    QProcess m_bus;
    // Handed to the program by check(). It keeps its value between tests, so a test without
    // startBus() has to set it itself.
    QString m_address;
    QString m_record;

    // A private session bus with the recorder on it (or, absent, without any notification
    // service).
    bool startBus(bool absent = false)
    {
        m_record = m_dir.filePath(u"notices.jsonl"_s);
        // The record has the same name in every test; removing it makes each test count its
        // notices from zero.
        QFile::remove(m_record);
        // The "--" ends dbus-run-session's own options; what follows is the command it runs on the
        // new bus.
        QStringList args{u"--"_s, u"/usr/bin/python3"_s, QStringLiteral(TARVIK_RECORDER), m_record};
        if (absent)
            args << u"--absent"_s;
        m_bus.start(u"dbus-run-session"_s, args);
        if (!m_bus.waitForStarted(10000))
            return false;
        // The first line of output is the bus address. Output may arrive in pieces, so this waits
        // for a whole line; the 20 seconds apply to each wait, and a process that ends early makes
        // the wait fail.
        while (!m_bus.canReadLine())
            if (!m_bus.waitForReadyRead(20000))
                return false;
        m_address = QString::fromUtf8(m_bus.readLine().trimmed());
        return m_address.startsWith(u"unix:"_s);
    }
    void stopBus()
    {
        // cleanup() comes here after every test, also those that started no bus.
        if (m_bus.state() == QProcess::NotRunning)
            return;
        // End of input is the signal to finish. A process still running after 10 seconds is killed
        // and waited for, because m_bus is started again by later tests and cannot be while it
        // runs.
        m_bus.closeWriteChannel();
        if (!m_bus.waitForFinished(10000)) {
            m_bus.kill();
            m_bus.waitForFinished();
        }
    }

    // Reads the whole record anew, one JSON object per line, so the count grows over several
    // checks within a test. Blank pieces are skipped because the text after the last line break is
    // one.
    QList<QJsonObject> notices() const
    {
        QList<QJsonObject> out;
        for (const QByteArray &line : contentOf(m_record).split('\n'))
            if (!line.trimmed().isEmpty())
                out << QJsonDocument::fromJson(line).object();
        return out;
    }

    // Runs the check on `day`; false when the program did not end by itself with 0.
    bool check(const QString &program, const QDate &day, const QString &dataHome)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"TARVIK_TODAY"_s, day.toString(Qt::ISODate));
        // Replaces the address inherited from the desktop, so no notice reaches the real session
        // of whoever runs the tests.
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        env.insert(u"XDG_DATA_HOME"_s, dataHome);
        env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        p.setProcessEnvironment(env);
        p.start(program, {u"--check-deadlines"_s});
        // Also false when the program could not be started at all, not only after the 60 seconds.
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        // The exit code means something only after a normal exit, so a crash is tested for first.
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            qWarning() << p.readAllStandardError();
            return false;
        }
        return true;
    }

    // The program of a layout and its data folder (made when `withFolder`).
    std::pair<QString, QString> layout(const QString &name, bool portable, bool withFolder = true)
    {
        const QString root = m_dir.filePath(name);
        const QString program = placeProgram(root + (portable ? u"/tarvik"_s : u"/usr/lib/tarvik"_s), portable);
        QString folder = portable ? root + u"/tarvik"_s : root + u"/data/tarvik/tarvik-2015-transport"_s;
        if (!portable) {
            // the installed data folder's name comes from the edition: the program says where
            QProcess help;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The same data home that the tests later pass to check() for this layout; with
            // another one the folder found here would not be the one the program uses.
            env.insert(u"XDG_DATA_HOME"_s, root + u"/data"_s);
            help.setProcessEnvironment(env);
            help.start(program, {u"--help"_s});
            help.waitForFinished(60000);
            for (const QString &line : QString::fromLocal8Bit(help.readAllStandardOutput()).split(u'\n'))
                if (line.startsWith(u"Folder danych użytkownika: "_s))
                    folder = line.mid(27).trimmed();
        }
        if (withFolder)
            QDir().mkpath(folder);
        return {program, folder};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(u"home"_s));
    }
    // Runs after a failed test too, where QVERIFY has returned early and left the bus running.
    void cleanup()
    {
        stopBus();
    }

    void noticeOnceADay_data()
    {
        QTest::addColumn<bool>("portable");
        QTest::newRow("portable") << true;
        QTest::newRow("installed") << false;
    }
    void noticeOnceADay()
    {
        QFETCH(bool, portable);
        const auto [program, folder] = layout(portable ? u"once-portable"_s : u"once-installed"_s, portable);
        QVERIFY(!program.isEmpty());
        const QString fleetFile = QDir(folder).filePath(u"auta.db"_s);
        // The dates sit on both sides of the 14-day limit: 9 days overdue, then 10 and 14 days
        // ahead, which count, and 15 days ahead, which does not. That gives 1 overdue and 2 soon.
        makeFleet(fleetFile, {{u"WA 11111"_s, u"oc"_s, kToday.addDays(-9)},
                              {u"WA 11111"_s, u"ac"_s, kToday.addDays(10)},
                              {u"PO 22222"_s, u"oc"_s, kToday.addDays(14)},
                              {u"PO 22222"_s, u"ac"_s, kToday.addDays(15)}});
        const QByteArray before = contentOf(fleetFile);
        QVERIFY(startBus());
        const QString dataHome = m_dir.filePath(portable ? u"once-portable/data"_s : u"once-installed/data"_s);

        QVERIFY(check(program, kToday, dataHome));
        QList<QJsonObject> sent = notices();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0][u"summary"_s].toString(), u"1 termin po terminie, 2 w ciągu 14 dni"_s);
        // One line per deadline in date order: 1 June, 20 June, 24 June. The policy of 25 June is
        // left out.
        const QStringList lines = sent[0][u"body"_s].toString().split(u'\n');
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u"WA 11111 – OC: 01.06.2026 (po terminie 9 dni)"_s);
        QCOMPARE(lines[2], u"PO 22222 – OC: 24.06.2026 (14 dni)"_s);
        QVERIFY(sent[0][u"actions"_s].toVariant().toStringList().contains(u"Otwórz"_s));
        QCOMPARE(sent[0][u"desktopEntry"_s].toString(), u"pl.tarvik.Tarvik"_s);
        // the day of the notice is kept in the layout's data folder, the fleet file untouched
        QCOMPARE(contentOf(QDir(folder).filePath(QString::fromUtf16(app::NoticeMarkerFile))).trimmed(),
                 QByteArray("2026-06-10"));
        QCOMPARE(contentOf(fleetFile), before);

        // not twice the same day
        QVERIFY(check(program, kToday, dataHome));
        // The record still holds the first run's notice, so a size of 1 means the second run added
        // none.
        QCOMPARE(notices().size(), 1);
        // the next day again: the policy of 24 June is now within 14 days too
        QVERIFY(check(program, kToday.addDays(1), dataHome));
        sent = notices();
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1][u"summary"_s].toString(), u"1 termin po terminie, 3 w ciągu 14 dni"_s);
        QCOMPARE(contentOf(fleetFile), before);
    }

    // The drivers' and the firm's documents count as the vehicles' do, each line saying whose.
    void driversAndFirm()
    {
        const auto [program, folder] = layout(u"papers"_s, true);
        const QString file = QDir(folder).filePath(u"auta.db"_s);
        // A policy 100 days ahead is outside the horizon, so the notice can come only from the
        // documents added below.
        makeFleet(file, {{u"WA 11111"_s, u"oc"_s, kToday.addDays(100)}});
        {
            data::Connection db(u"upgrade"_s);
            db.setDatabase(file);
            db.open();
            // makeFleet() creates just the vehicle and policy tables; the upgrade has to run
            // before the inserts, which need the drivers' and documents' tables.
            fleet::Fleet::upgrade().run(&db, QDateTime(kToday.addDays(-1), QTime(8, 0)));
            for (const QString &sql :
                 {u"insert into kierowcy (KLUCZ, NAZWISKOIMIE, DATAUR) values ('k1', 'Jan Nowak', '1985-04-02')"_s,
                  u"insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, WAZNADO) values ('k1', 'Zaświadczenie ADR', '2026-06-12')"_s,
                  u"insert into firma_dokumenty (RODZAJ, NUMER, WAZNADO) values ('Polisa OCP przewoźnika', 'OCP/1', '2026-06-01')"_s})
                data::Query(&db, sql).run();
            db.close();
        }
        QVERIFY(startBus());
        QVERIFY(check(program, kToday, m_dir.filePath(u"papers/data"_s)));
        const QList<QJsonObject> sent = notices();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0][u"summary"_s].toString(), u"1 termin po terminie, 1 w ciągu 14 dni"_s);
        // Ordered by date and not by kind: the firm's document of 1 June comes before the driver's
        // of 12 June, although it was inserted last.
        QCOMPARE(sent[0][u"body"_s].toString(),
                 u"Firma – Polisa OCP przewoźnika: 01.06.2026 (po terminie 9 dni)\n"
                 "Jan Nowak – Zaświadczenie ADR: 12.06.2026 (2 dni)"_s);
    }

    void nothingDue()
    {
        const auto [program, folder] = layout(u"nothing"_s, true);
        // One day beyond the default 14, the nearest date that must give no notice.
        makeFleet(QDir(folder).filePath(u"auta.db"_s), {{u"WA 11111"_s, u"oc"_s, kToday.addDays(15)}});
        QVERIFY(startBus());
        QVERIFY(check(program, kToday, m_dir.filePath(u"nothing/data"_s)));
        QCOMPARE(notices().size(), 0);
        // With nothing to tell, the day is not marked, so a deadline entered later the same day
        // can still be announced.
        QVERIFY(!QFile::exists(QDir(folder).filePath(QString::fromUtf16(app::NoticeMarkerFile))));
    }

    void horizonFromTheDataFolder()
    {
        const auto [program, folder] = layout(u"horizon"_s, true);
        // With a horizon of 30 days the policy 15 days ahead counts and the one 31 days ahead
        // misses by a day; with the default 14 neither would.
        makeFleet(QDir(folder).filePath(u"auta.db"_s), {{u"WA 11111"_s, u"oc"_s, kToday.addDays(15)},
                                                        {u"WA 11111"_s, u"ac"_s, kToday.addDays(31)}});
        QFile settings(QDir(folder).filePath(u"terminy.ini"_s));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("dni=30\n");
        settings.close();
        QVERIFY(startBus());
        QVERIFY(check(program, kToday, m_dir.filePath(u"horizon/data"_s)));
        const QList<QJsonObject> sent = notices();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0][u"summary"_s].toString(), u"1 termin w ciągu 30 dni"_s);
    }

    void noNotificationService()
    {
        const auto [program, folder] = layout(u"absent"_s, true);
        // Overdue by a day, so a notice is due and only the missing service keeps it from being
        // given.
        makeFleet(QDir(folder).filePath(u"auta.db"_s), {{u"WA 11111"_s, u"oc"_s, kToday.addDays(-1)}});
        QVERIFY(startBus(true));
        QVERIFY(check(program, kToday, m_dir.filePath(u"absent/data"_s)));
        QCOMPARE(notices().size(), 0);
        // no notice given: the next run tries again
        QVERIFY(!QFile::exists(QDir(folder).filePath(QString::fromUtf16(app::NoticeMarkerFile))));
    }

    void noSessionBus()
    {
        const auto [program, folder] = layout(u"nobus"_s, true);
        makeFleet(QDir(folder).filePath(u"auta.db"_s), {{u"WA 11111"_s, u"oc"_s, kToday.addDays(-1)}});
        // A socket path that nothing creates: connecting fails, and the check must still end with
        // 0.
        m_address = u"unix:path="_s + m_dir.filePath(u"no-such-bus"_s);
        QVERIFY(check(program, kToday, m_dir.filePath(u"nobus/data"_s)));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QString::fromUtf16(app::NoticeMarkerFile))));
    }

    void noDataFolder()
    {
        // The folder is not made here; its path is known only from the program's --help output.
        const auto [program, folder] = layout(u"fresh"_s, false, false);
        QVERIFY(startBus());
        QVERIFY(check(program, kToday, m_dir.filePath(u"fresh/data"_s)));
        QCOMPARE(notices().size(), 0);
        // the check makes no data folder: the program's first start does
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(u"fresh/data"_s)));
    }

    void pluralForms_data()
    {
        QTest::addColumn<int>("overdue");
        QTest::addColumn<int>("soon");
        QTest::addColumn<QString>("summary");
        // With both parts present the noun stands only in the first: "3 terminy po terminie, 5 w
        // ciągu 14 dni". The other rows cover the Polish forms: 1 termin, 5 and 12 terminów, 22
        // terminy, so 12 and 22 differ despite the same last digit.
        QTest::newRow("3 and 5") << 3 << 5 << u"3 terminy po terminie, 5 w ciągu 14 dni"_s;
        QTest::newRow("1") << 1 << 0 << u"1 termin po terminie"_s;
        QTest::newRow("5 soon") << 0 << 5 << u"5 terminów w ciągu 14 dni"_s;
        QTest::newRow("12") << 12 << 0 << u"12 terminów po terminie"_s;
        QTest::newRow("22 soon") << 0 << 22 << u"22 terminy w ciągu 14 dni"_s;
    }
    void pluralForms()
    {
        QFETCH(int, overdue);
        QFETCH(int, soon);
        QFETCH(QString, summary);
        QList<fleet::Deadline> due;
        // Builds the deadlines in date order, the overdue ones first: for 3 and 5, indexes 0 to 2
        // are a day late and 3 to 7 are three days ahead.
        for (int i = 0; i < overdue + soon; ++i) {
            fleet::Deadline d;
            d.vehicle = u"WA %1"_s.arg(i);
            d.what = u"OC"_s;
            d.date = i < overdue ? kToday.addDays(-1) : kToday.addDays(3);
            due << d;
        }
        // Called directly, without the program or a bus; 14 is the horizon in days and 5 the most
        // deadlines listed in the body.
        const app::DeadlineNotice n = app::deadlineNotice(due, kToday, 14, 5);
        QCOMPARE(n.summary, summary);
        const QStringList lines = n.body.split(u'\n');
        // Beyond five deadlines one more line tells how many are left out: 3 and 5 make 8, so 5 +
        // 1 = 6 lines, ending in "… i 3 więcej". Exactly five give five lines and no such ending.
        QCOMPARE(lines.size(), std::min(overdue + soon, 5) + (overdue + soon > 5 ? 1 : 0));
        if (overdue + soon > 5)
            QCOMPARE(lines.last(), u"… i %1 więcej"_s.arg(overdue + soon - 5));
    }
};

// The test itself opens no window, so it needs no display.
QTEST_GUILESS_MAIN(TestReminders)
#include "tst_reminders.moc"
