// The calendar file of the deadlines: read back by an independent parser (Debian's
// python3-icalendar) and line by line.
#include "fleet/model/deadlines.h"
#include "fleet/output/icalendar.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace fleet;

namespace
{

const QDateTime kStamp(QDate(2026, 12, 15), QTime(20, 30), Qt::UTC);

Deadline dated(const QString &key, const QString &vehicle, const QString &what, const QDate &date, bool insurance = true)
{
    Deadline d;
    d.vehicleKey = key;
    d.vehicle = vehicle;
    d.what = what;
    d.date = date;
    d.insurance = insurance;
    return d;
}

QList<Deadline> sample()
{
    Deadline service;
    service.vehicleKey = u"3"_s;
    service.vehicle = u"PO 77777"_s;
    service.what = u"Przegląd serwisowy"_s;
    service.insurance = false;
    service.mileage = true;
    service.dueAt = 95220;
    service.estimate = QDate(2027, 3, 12);
    Deadline unknownPace = service;
    unknownPace.vehicleKey = u"4"_s;
    unknownPace.estimate = QDate();
    return {dated(u"1"_s, u"WA 12345"_s, u"OC"_s, QDate(2027, 1, 31)),
            dated(u"1"_s, u"WA 12345"_s, u"Badanie techniczne"_s, QDate(2027, 2, 1), false),
            dated(u"2"_s, u"Żółć; ąę, \\ źń"_s, u"Winieta (Czechy)"_s, QDate(2026, 12, 20)),
            service, unknownPace};
}

// What the parser read: one object per event.
QJsonArray parsed(const QByteArray &file)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"terminy.ics"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
        return {};
    f.close();
    const QString script = uR"(
import icalendar, json, sys
cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())
out = []
for e in cal.walk('VEVENT'):
    out.append({'uid': str(e['UID']), 'summary': str(e['SUMMARY']), 'description': str(e.get('DESCRIPTION', '')),
                'start': e.decoded('DTSTART').isoformat(), 'end': e.decoded('DTEND').isoformat(),
                'alarms': sorted(str(a.decoded('TRIGGER')) for a in e.walk('VALARM'))})
print(json.dumps(out))
)"_s;
    QProcess p;
    // Debian's interpreter, with the parser the distribution packs
    p.start(u"/usr/bin/python3"_s, {u"-c"_s, script, path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// The lines of a text whose every line ends with CR LF, without their ends; a line ended
// otherwise (or a bare LF) is kept with what it has, so a comparison shows it.
QList<QByteArray> crlfLines(const QByteArray &text)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf("\r\n"); end >= 0; end = text.indexOf("\r\n", start)) {
        lines << text.mid(start, end - start);
        start = end + 2;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

} // namespace

class TestICalendar : public QObject
{
    Q_OBJECT

private slots:
    void readBackByAnIndependentParser()
    {
        const QJsonArray events = parsed(iCalendarOf(calendarEvents(sample()), kStamp));
        // the service whose pace is not known has no day
        QCOMPARE(events.size(), 4);
        const QJsonObject oc = events[0].toObject();
        QCOMPARE(oc[u"summary"_s].toString(), u"OC – WA 12345"_s);
        QCOMPARE(oc[u"start"_s].toString(), u"2027-01-31"_s);
        QCOMPARE(oc[u"end"_s].toString(), u"2027-02-01"_s);
        QCOMPARE(oc[u"alarms"_s].toArray(), (QJsonArray{u"-1 day, 0:00:00"_s, u"-14 days, 0:00:00"_s}));
        const QJsonObject vignette = events[2].toObject();
        QCOMPARE(vignette[u"summary"_s].toString(), u"Winieta (Czechy) – Żółć; ąę, \\ źń"_s);
        QVERIFY(vignette[u"description"_s].toString().contains(u"\nPojazd: Żółć; ąę, \\ źń"_s));
        const QJsonObject service = events[3].toObject();
        QCOMPARE(service[u"start"_s].toString(), u"2027-03-12"_s);
        QVERIFY2(service[u"description"_s].toString().contains(u"95"_s), qPrintable(service[u"description"_s].toString()));
        QSet<QString> uids;
        for (const QJsonValue &e : events)
            uids << e.toObject()[u"uid"_s].toString();
        QCOMPARE(uids.size(), 4);
    }

    void linesFoldedAtACharacterAndEscaped()
    {
        // a summary long enough to be folded several times, with two-octet letters throughout,
        // so that some fold falls on one of them
        CalendarEvent e;
        e.uid = u"x@termin.tarvik"_s;
        e.date = QDate(2027, 1, 1);
        e.summary = u"Zaświadczenie ADR – Grzegorz Brzęczyszczykiewicz, Łódź; ul. Źródlana\\7 "_s
                    + QString(40, QChar(0x0105));
        e.description = u"a\nb"_s;
        const QByteArray file = iCalendarOf({e}, kStamp);
        QVERIFY(file.endsWith("END:VCALENDAR\r\n"));
        QByteArray unfolded;
        int folds = 0;
        for (const QByteArray &line : crlfLines(file)) {
            QVERIFY2(line.size() <= 75, line.constData());
            QVERIFY2(!line.contains('\r') && !line.contains('\n'), line.constData());
            // every line on its own is whole UTF-8
            QVERIFY2(QString::fromUtf8(line).toUtf8() == line, line.constData());
            if (line.startsWith(' ')) {
                ++folds;
                unfolded += line.mid(1);
            } else {
                unfolded += '\n' + line;
            }
        }
        QVERIFY(folds >= 2);
        QVERIFY(unfolded.contains(
            "\nSUMMARY:Zaświadczenie ADR – Grzegorz Brzęczyszczykiewicz\\, Łódź\\; ul. Źródlana\\\\7 ą"));
        QVERIFY(unfolded.contains("\nDESCRIPTION:a\\nb\n"));
        QVERIFY(unfolded.contains("\nDTSTAMP:20261215T203000Z\n"));
        QVERIFY(unfolded.contains("\nDTSTART;VALUE=DATE:20270101\n"));
    }

    void foldingAtTheBoundary_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<int>>("lengths"); // of the lines written, without CR LF
        QTest::newRow("75 octets: whole") << QByteArray(75, 'a') << QList<int>{75};
        QTest::newRow("76 octets: one over") << QByteArray(76, 'a') << QList<int>{75, 2};
        // "ą" is two octets at 74 and 75: it goes whole to the next line
        QTest::newRow("a letter across the boundary") << QByteArray(74, 'a') + "\xc4\x85" << QList<int>{74, 3};
        QTest::newRow("a letter just fitting") << QByteArray(73, 'a') + "\xc4\x85" + "b" << QList<int>{75, 2};
    }
    void foldingAtTheBoundary()
    {
        QFETCH(QByteArray, line);
        QFETCH(QList<int>, lengths);
        const QByteArray folded = foldedLine(line);
        QVERIFY(folded.endsWith("\r\n"));
        QList<int> got;
        for (const QByteArray &l : crlfLines(folded))
            got << int(l.size());
        QCOMPARE(got, lengths);
    }

    void uidsStableAcrossExports()
    {
        // another day, the rows in another order, one renewed (a later date), the kind typed in
        // other letters: the same obligations keep their UIDs
        QList<Deadline> later = sample();
        std::reverse(later.begin(), later.end());
        later[later.size() - 1].date = QDate(2028, 1, 31);
        later[later.size() - 2].what = u" badanie TECHNICZNE"_s;
        const QJsonArray first = parsed(iCalendarOf(calendarEvents(sample()), kStamp));
        const QJsonArray second = parsed(iCalendarOf(calendarEvents(later), kStamp.addDays(3)));
        QCOMPARE(first.size(), 4);
        QCOMPARE(second.size(), 4);
        QSet<QString> a, b;
        for (const QJsonValue &e : first)
            a << e.toObject()[u"uid"_s].toString();
        for (const QJsonValue &e : second)
            b << e.toObject()[u"uid"_s].toString();
        QCOMPARE(a, b);
        // the same kind of another vehicle is another obligation
        QVERIFY(obligationUid(u"pojazd"_s, u"1"_s, u"ubezpieczenia"_s, u"OC"_s)
                != obligationUid(u"pojazd"_s, u"2"_s, u"ubezpieczenia"_s, u"OC"_s));
    }
};

QTEST_GUILESS_MAIN(TestICalendar)
#include "tst_icalendar.moc"
