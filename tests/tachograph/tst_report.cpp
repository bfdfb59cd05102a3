// `tarvik --tachograph-report FILE [--from] [--to]`: the built program answers without a
// window, one `;`-separated line per day, week and infringement; a refused file ends it with
// a message and a non-zero exit.
#include "cardwriter.h"
#include "tachograph/analysis.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using cardwriter::at;
using A = tachograph::Activity;

namespace
{

struct Run
{
    // A run that never started or passed the time limit keeps this -1, so it can match neither the
    // 0 of an answered report nor the 1 of a refusal.
    int exitCode = -1;
    QStringList out;
    QString err;
};

// Starts the built program as a child process and waits for it, so a file named in the arguments
// has to be on disk, written and closed, before the call.
Run run(const QStringList &arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s); // no window may be needed
    // Qt ends a program whose GUI application asks for a platform plugin that cannot be loaded, so
    // a report that set up a window system would fail here instead of answering.
    env.insert(u"QT_QPA_PLATFORM"_s, u"none-such"_s);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TARVIK_EXECUTABLE), arguments);
    // False both when the program did not start and when it still runs after 60 s; in the second
    // case the destructor of the QProcess kills it.
    if (!p.waitForFinished(60000))
        return {};
    // Dropping empty parts removes the one after the last newline, so the size of the list is the
    // number of lines with text; an empty line between them would go unnoticed.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // Writes the same three days to the same path at each call. The QFile is closed when the
    // method returns, so the caller can hand the path straight to the program.
    QString cardFile()
    {
        cardwriter::Card c;
        // Each pair is a minute of the day and the activity that starts there, lasting until the
        // next pair or midnight. Here that makes 4 h + 4 h of driving, 1 h of work and 6:00 + 0:45
        // + 8:15 = 15 h of rest, the figures wholeFile() looks for.
        const QList<std::pair<int, A>> normal{{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:00"), A::Rest},
                                              {at("10:45"), A::Driving}, {at("14:45"), A::Work}, {at("15:45"), A::Rest}};
        // 30 + 15 min is no break: 7 h 30 of driving without one
        const QList<std::pair<int, A>> noBreak{{0, A::Rest}, {at("06:00"), A::Driving}, {at("08:00"), A::Rest},
                                               {at("08:30"), A::Driving}, {at("11:00"), A::Rest},
                                               {at("11:15"), A::Driving}, {at("14:15"), A::Unknown}};
        // The faulty day stands between two normal ones, so a report limited to it shows whether
        // its neighbours are still counted.
        c.days = {cardwriter::day(QDate(2024, 3, 4), normal), cardwriter::day(QDate(2024, 3, 5), noBreak),
                  cardwriter::day(QDate(2024, 3, 6), normal)};
        const QString path = m_dir.filePath(u"karta.ddd"_s);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(cardwriter::write(c));
        return path;
    }

private slots:
    void reportOfOneDay()
    {
        // The window is one day, with both ends included. The rest found on it is still measured
        // into the next day: 6:00 is the stretch from midnight to 06:00 on 6 March.
        const Run r = run({u"--tachograph-report"_s, cardFile(), u"--from"_s, u"05.03.2024"_s, u"--to"_s, u"05.03.2024"_s});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out.size(), 7);
        QCOMPARE(r.out[0], u"karta;P000001234567800;KOWALSKI;JAN"_s);
        // Driving is 2:00 + 2:30 + 3:00 = 7:30, rest 6:00 + 0:30 + 0:15 = 6:45, and the unknown
        // time from 14:15 to midnight 9:45.
        QCOMPARE(r.out[1], u"dzien;05.03.2024;7:30;0:00;0:00;6:45;9:45"_s);
        QCOMPARE(r.out[2], u"zagranica;05.03.2024;nieznany;nieznany"_s); // a card without places
        // The week keeps its full total although the window holds one day: 8:00 + 7:30 + 8:00 =
        // 23:30. With no earlier week on the card the fortnight is the same.
        QCOMPARE(r.out[3], u"tydzien;04.03.2024;23:30;23:30"_s);
        QCOMPARE(r.out[4], u"naruszenie;05.03.2024;Nieprzerwana jazda ponad 4 h 30 min bez przerwy 45 min;"
                           "7:30;4:30;bardzo poważne;pewne"_s);
        // the card was out from 14:15: that night may or may not have been the daily rest
        QCOMPARE(r.out[5], u"naruszenie;05.03.2024;Dzienny odpoczynek;6:00;9:00;bardzo poważne;nieokreślone"_s);
        QVERIFY(r.out[6].startsWith(u"nieocenione;Nie oceniono:"_s));
    }

    void wholeFile()
    {
        const Run r = run({u"--tachograph-report"_s, cardFile()});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.filter(QRegularExpression(u"^dzien;"_s)).size(), 3);
        QCOMPARE(r.out.filter(QRegularExpression(u"^dzien;04.03.2024;8:00;1:00;0:00;15:00;0:00$"_s)).size(), 1);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The header announces 0x0011 = 17 bytes and 17 follow, so the block is whole and the
        // refusal comes from the missing 0520 block.
        QTest::newRow("a second-generation application without its days")
            << QByteArray::fromHex("0501020011") + QByteArray(17, '\1')
            << u"Plik „zla.ddd” jest uszkodzony: brak bloku identyfikacja karty (0520)."_s;
        QTest::newRow("a device") << QByteArray("/dev/zero") << u"„zero” nie jest zwykłym plikiem: to nie jest plik pobrany z karty ani z tachografu."_s;
        // The block announces 0x000A = 10 bytes and one follows.
        QTest::newRow("cut") << QByteArray::fromHex("050100000A01")
                             << u"Plik „zla.ddd” jest niekompletny: blok identyfikacja aplikacji (0501) kończy się za końcem pliku."_s;
    }
    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QString path = m_dir.filePath(u"zla.ddd"_s);
        // Bytes that start with /dev/ are the path to open, not the content of a file.
        if (bytes.startsWith("/dev/")) {
            path = QString::fromLatin1(bytes);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const Run r = run({u"--tachograph-report"_s, path});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, message);
        QVERIFY(r.out.isEmpty());
    }

    // A version 2 card: the time abroad of each UTC day by its border crossings; a holder's
    // name with a NUL and an escape sequence reaches the output as blanks, the lines whole.
    void secondGenerationAndControlBytes()
    {
        cardwriter::Card c;
        c.secondVersion = 2;
        // QStringLiteral takes its length from the literal, so the NUL does not end the name. NUL
        // and ESC become one blank each, and the printable "[2J" stays.
        c.surname = QStringLiteral("KOWAL\u0000\u001b[2JSKI");
        const QDate day(2024, 6, 12);
        const qint64 d = tachograph::minuteOf(day) * 60;
        c.days = {cardwriter::day(day, {{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:00"), A::Rest}}),
                  cardwriter::day(day.addDays(1), {{0, A::Rest}})};
        tachograph::BorderCrossing in{d + 5 * 3600, 0, 0x28, {}, 100}, out{d + 8 * 3600, 0x28, 0x0D, {}, 300};
        // The place was left empty in the initialiser; its time has to be set before the crossings
        // are copied into the card.
        in.place.time = in.time;
        out.place.time = out.time;
        c.borderCrossings = {in, out};
        const QString path = m_dir.filePath(u"smart.ddd"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cardwriter::write(c));
        // The file object lives to the end of the test, so without this the program could read a
        // file whose last bytes are still buffered.
        f.close();
        const Run r = run({u"--tachograph-report"_s, path});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out[0], u"karta;P000001234567800;KOWAL  [2JSKI;JAN"_s);
        // Both crossings fall on 12 June. The day after has none of its own, yet counts as 24:00
        // abroad: the state left by the last crossing carries on.
        QCOMPARE(r.out.filter(QRegularExpression(u"^zagranica;"_s)),
                 (QStringList{u"zagranica;12.06.2024;nieznany;nieznany"_s, u"zagranica;13.06.2024;24:00;przekroczenia granic"_s}));
        QVERIFY(r.out.last().startsWith(u"nieocenione;"_s));
    }

    void badDate()
    {
        // The card is a good one, so the refusal can come from the date alone.
        const Run r = run({u"--tachograph-report"_s, cardFile(), u"--from"_s, u"2024-03-05"_s});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, u"Po --from podaj datę w postaci dd.MM.yyyy."_s);
    }
};

QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
