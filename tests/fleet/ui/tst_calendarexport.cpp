// "Eksport terminów do kalendarza…" in the vehicles page's "Drukuj" menu: the file read back by
// Debian's iCalendar parser; a renewed policy keeps its event.
#include "fleet/ui/vehiclespage.h"
#include "platform/clock.h"
#include "platform/savename.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace
{

// The first export's day, five days before the policy of 20 March 2026 runs out. The second export
// is made two days later, so that policy is still valid when its renewal is already in the file.
const QDate kToday(2026, 3, 15);

// The events of a calendar file as the parser reads them: uid, summary, start, alarm count.
QJsonArray events(const QString &path)
{
    // With "-c" Python puts the path in sys.argv[1]. A plain date gives "2026-03-20" from
    // isoformat, while a date with a time would carry a "T" part, so the comparisons of "start"
    // also check that the events last all day.
    static const char *script = "import icalendar, json, sys\n"
                                "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
                                "print(json.dumps([{'uid': str(e['UID']), 'summary': str(e['SUMMARY']),\n"
                                "  'start': e.decoded('DTSTART').isoformat(), 'alarms': len(e.walk('VALARM'))}\n"
                                "  for e in cal.walk('VEVENT')]))\n";
    QProcess p;
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, QString::fromLatin1(script), path});
    // A parser that is missing, hangs for a minute or rejects the file gives an empty array, so
    // the caller's check of the size fails, with Python's own words in the log.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

} // namespace

class TestCalendarExport : public QObject
{
    Q_OBJECT

    testsupport::RecordedMessages m_messages;
    // Made anew for each test, so names asked for in one test are not counted in another.
    std::unique_ptr<platform::SaveNameRecorder> m_names;

    // Opens "Drukuj" with a click and picks the export by its underlined letter.
    static void exportFrom(testsupport::RunningApp &run)
    {
        bool pressed = false;
        // Queued before the click, because a menu run from the click can hold control until it
        // closes; the key is then pressed from the menu's own event loop. With no popup open
        // `pressed` stays false and the check below fails.
        QTimer::singleShot(0, [&pressed] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                QTest::keyClick(menu, 't');
                pressed = true;
            }
        });
        QTest::mouseClick(run.page()->AdvGlowButton44, Qt::LeftButton);
        QTRY_VERIFY(pressed);
    }

private slots:
    void init()
    {
        m_messages.start();
        m_names = std::make_unique<platform::SaveNameRecorder>();
        platform::setNow(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup()
    {
        platform::setNow({});
        m_messages.finish();
        // Stands after the clock and the messages are put back, since a failed check leaves
        // cleanup() at once.
        QVERIFY(m_names->unanswered.isEmpty());
        m_names.reset();
    }

    void exportedAndRenewed()
    {
        AppFolder folder;
        // The tables are emptied first, so only the three dates inserted here can become events.
        // The keys 'ka' and 'kb' tie the policies and the inspection to their vehicles.
        folder.exec(u"auta.db"_s,
                    u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
                    "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                    "delete from tachografy; delete from kierowcy; delete from kierowcy_dokumenty;"
                    "delete from kierowcy_pobrania; delete from firma_dokumenty;"
                    "insert into auta (id, NRREJ, MARKA, KLUCZ) values (1, 'GDA 52KF', 'Scania', 'ka');"
                    "insert into auta (id, NRREJ, MARKA, KLUCZ) values (2, 'WB 2', 'Volvo', 'kb');"
                    "insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, KLUCZAUTA) values ('2026-03-20', 'PZU', '1', 'ka');"
                    "insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, KLUCZAUTA) values ('2026-09-30', 'PZU', '2', 'kb');"
                    "insert into przeglady (KLUCZAUTA, RODZAJ, WAZNADO) values ('ka', 'Badanie techniczne', '2027-01-10');"_s);
        const QString first = folder.file(u"Terminy.ics"_s), second = folder.file(u"Terminy2.ics"_s);
        {
            // The block ends this run before the database is changed below and the application
            // started again.
            testsupport::RunningApp run(folder);
            // The answer has to wait in the recorder before the export asks for a file name.
            m_names->answers << first;
            exportFrom(run);
            QCOMPARE(m_names->suggestedNames, QStringList{u"Terminy.ics"_s});
        }
        const QJsonArray a = events(first);
        // The events are then read by position, in order of date: 20 March 2026, 30 September
        // 2026, 10 January 2027.
        QCOMPARE(a.size(), 3);
        QCOMPARE(a[0].toObject()[u"summary"_s].toString(), u"OC – GDA 52KF"_s);
        QCOMPARE(a[0].toObject()[u"start"_s].toString(), u"2026-03-20"_s);
        QCOMPARE(a[0].toObject()[u"alarms"_s].toInt(), 2);
        QCOMPARE(a[1].toObject()[u"summary"_s].toString(), u"OC – WB 2"_s);
        QCOMPARE(a[2].toObject()[u"summary"_s].toString(), u"Badanie techniczne – GDA 52KF"_s);

        // the policy renewed (a new row, the old one kept), the inspection typed in other letters
        folder.exec(u"auta.db"_s,
                    u"insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, KLUCZAUTA) values ('2027-03-20', 'PZU', '3', 'ka');"
                    "update przeglady set RODZAJ = 'badanie techniczne ' where KLUCZAUTA = 'ka';"_s);
        // On 17 March vehicle 'ka' has two valid policies, to 2026-03-20 and to 2027-03-20. Only
        // the later one may give an event, or the second file would hold four.
        platform::setNow(QDateTime(kToday.addDays(2), QTime(9, 30)));
        {
            testsupport::RunningApp run(folder);
            m_names->answers << second;
            exportFrom(run);
        }
        const QJsonArray b = events(second);
        QCOMPARE(b.size(), 3);
        QHash<QString, QString> startByUid;
        // Keyed by uid, so two events sharing one would leave fewer than three entries. The
        // inspection must keep its uid although its kind now has a small first letter and a blank
        // at the end.
        for (const QJsonValue &e : b)
            startByUid.insert(e.toObject()[u"uid"_s].toString(), e.toObject()[u"start"_s].toString());
        // the same three obligations: a calendar updates its events instead of adding more
        for (const QJsonValue &e : a)
            QVERIFY(startByUid.contains(e.toObject()[u"uid"_s].toString()));
        // The event that stood at 2026-03-20 has moved a year on under its old uid.
        QCOMPARE(startByUid.value(a[0].toObject()[u"uid"_s].toString()), u"2027-03-20"_s);
        QVERIFY(m_messages->messages.isEmpty());
    }
};

TARVIK_TEST_MAIN(TestCalendarExport)
#include "tst_calendarexport.moc"
