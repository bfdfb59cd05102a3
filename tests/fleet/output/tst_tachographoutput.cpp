// A driver's tachograph figures put out for a period: which days, weeks and infringements go
// into the CSV file and the printed report, and in what shape.
#include "fleet/output/report.h"
#include "fleet/output/tachographoutput.h"
#include "tachograph/analysis.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Monday 2 March 2026: five hours of driving from midnight, then rest; then two days of rest.
tachograph::Analysis threeDays()
{
    using namespace tachograph;
    auto change = [](int minute, Activity activity) {
        Change c;
        c.minute = minute;
        c.activity = activity;
        c.cardInserted = true;
        return encodeChange(c);
    };
    QList<DailyRecord> days;
    for (int i = 0; i < 3; ++i) {
        DailyRecord d;
        d.date = QDate(2026, 3, 2).addDays(i);
        d.presenceCounter = i;
        d.changes = i == 0 ? QList<quint16>{change(0, Activity::Driving), change(300, Activity::Rest)}
                           : QList<quint16>{change(0, Activity::Rest)};
        days.append(d);
    }
    return analyse(days);
}

// The rows of a CSV file (UTF-8, ';', CR LF, no quoting needed by these values).
QList<QStringList> rowsOf(const QByteArray &csv)
{
    QList<QStringList> rows;
    QString text = QString::fromUtf8(csv);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    for (const QString &line : text.split(u"\r\n"_s, Qt::SkipEmptyParts))
        rows.append(line.split(u';'));
    return rows;
}

} // namespace

class TestTachographOutput : public QObject
{
    Q_OBJECT
private slots:
    // Only the days, weeks and infringements of the period go out; every row has the header's
    // number of fields; times are h:mm.
    void csvOfAPeriod_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("days");
        QTest::addColumn<bool>("infringement");
        QTest::newRow("every day") << QDate() << QDate()
                                   << QStringList{u"02.03.2026"_s, u"03.03.2026"_s, u"04.03.2026"_s} << true;
        QTest::newRow("from the second day") << QDate(2026, 3, 3) << QDate()
                                             << QStringList{u"03.03.2026"_s, u"04.03.2026"_s} << false;
        QTest::newRow("the first day only") << QDate(2026, 3, 2) << QDate(2026, 3, 2)
                                            << QStringList{u"02.03.2026"_s} << true;
        QTest::newRow("before the card") << QDate(2026, 1, 1) << QDate(2026, 2, 1) << QStringList() << false;
    }
    void csvOfAPeriod()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, days);
        QFETCH(bool, infringement);
        const QList<QStringList> rows = rowsOf(fleet::tachographCsv(threeDays(), from, to));
        QVERIFY(!rows.isEmpty());
        QCOMPARE(rows[0].first(), u"Rodzaj"_s);
        QStringList seenDays;
        bool seenInfringement = false;
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), rows[0].size());
            if (row[0] == u"Dzień"_s)
                seenDays << row[1];
            if (row[0] == u"Dzień"_s && row[1] == u"02.03.2026"_s)
                QCOMPARE(row[2], u"5:00"_s);
            if (row[0] == u"Naruszenie"_s && row[1] == u"02.03.2026"_s &&
                row[7] == tachograph::ruleText(tachograph::Rule::ContinuousDriving)) {
                seenInfringement = true;
                QCOMPARE(row[8], u"5:00"_s);
                QCOMPARE(row[9], u"4:30"_s);
            }
        }
        QCOMPARE(seenDays, days);
        QCOMPARE(seenInfringement, infringement);
    }

    // The printed report: the driver and the period in its titles, the infringement in its
    // table, an empty period said in words, what is not judged at the end.
    void printedReport()
    {
        const fleet::Report all = fleet::tachographReport(u"Jan Kowalski"_s, threeDays(), QDate(), QDate());
        QVERIFY(all.title.contains(u"Jan Kowalski"_s));
        QCOMPARE(all.blocks.size(), 4);
        const fleet::ReportTable &findings = all.blocks[0].table;
        QVERIFY(!findings.rows.isEmpty());
        QCOMPARE(findings.rows[0][0], u"02.03.2026"_s);
        QCOMPARE(all.blocks[1].table.rows.size(), 3);
        QCOMPARE(all.blocks[3].text, tachograph::notJudgedText());

        const fleet::Report later = fleet::tachographReport(u"Jan Kowalski"_s, threeDays(), QDate(2026, 4, 1), QDate(2026, 4, 30));
        QCOMPARE(later.subtitle, u"od 01.04.2026 do 30.04.2026"_s);
        QVERIFY(later.blocks[0].table.rows.isEmpty());
        QVERIFY(!later.blocks[0].table.emptyText.isEmpty());
        QVERIFY(later.blocks[1].table.rows.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestTachographOutput)
#include "tst_tachographoutput.moc"
