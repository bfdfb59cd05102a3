#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/clock.h"
#include "platform/filewrite.h"
#include "platform/messages.h"
#include "platform/savename.h"
#include "fleet/output/fleetoutput.h"
#include "fleet/ui/vehiclespage.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace
{

const QString kAuta = u"auta.db"_s;
const QDate kToday(2026, 3, 15);

// Two vehicles; the first with values a CSV file must quote (semicolons, quotes, line breaks,
// Polish letters), a policy due soon, three fills (two full ones around a partial one: 15 l/100
// km), a service and a collision.
void prepareFleet(const AppFolder &folder)
{
    folder.exec(
        kAuta,
        u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
        "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
        "insert into auta (id, NRREJ, MARKA, TYP, ROKPR, NRDOW, POJEMNOSC, NRSIL, PRZEBIEG, COILEKM,"
        " LADOWNOSC, KOLOR, DATAREJ, UWAGI, KLUCZ) values (1, 'GDA 52KF', 'Scania', 'R 450', '2019',"
        " 'DR/ŁÓDŹ 1', '12,7', 'DC13;148', 250000, 30000, '24 000', 'żółty', '2019-05-06',"
        " 'Zielona Góra' || char(10) || 'drugi wiersz', 'ka');"
        "insert into auta (id, NRREJ, MARKA, PRZEBIEG, COILEKM, KLUCZ) values (1, 'WB 2', 'Volvo', '412 380',"
        " '30 000', 'kb');"
        "insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART, KLUCZAUTA) values ('2026-03-20', 'PZU SA', 'OC/1', 1200.5, 'ka');"
        "insert into tankowania values ('ka', '2026-01-05', 249000, 100, 600.5, 1, 'Orlen; Gdańsk');"
        "insert into tankowania values ('ka', '2026-01-20', 249400, 60.25, 361, 0, NULL);"
        "insert into tankowania values ('ka', '2026-02-01', 250000, 89.75, 540, 1, 'BP \"Północ\"');"
        "insert into serwisy values ('ka', '2026-01-10', 249100, 'Wymiana oleju', 'Auto-Serwis', 1450);"
        "insert into kolizje values ('ka', '2026-02-03', 'Żółć; Gęślą \"Jaźń\"', 'SZK/1;2', 1234.5, 0,"
        " 250.25, 'Linia 1' || char(10) || 'Linia 2 z ; i \"cudzysłowem\"');"_s);
}

// The application running over a folder, on the vehicles page.
struct Running : testsupport::RunningApp {
    using RunningApp::RunningApp;
    QPushButton *button() const { return page()->AdvGlowButton44; }

    // Opens the "Drukuj" menu, by a click or by Space on the focused button, and presses one
    // key in each menu that opens (a letter underlined in the item's caption).
    void choose(const QString &keys, bool byKeyboard = false)
    {
        QVERIFY(button()->isVisible());
        bool pressed = false;
        QTimer::singleShot(0, [keys, &pressed] {
            for (const QChar k : keys) {
                auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!menu) {
                    qWarning("no menu open for %s", qPrintable(QString(k)));
                    return;
                }
                QTest::keyClick(menu, k.toLatin1());
            }
            pressed = true;
        });
        if (byKeyboard) {
            button()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(button(), Qt::Key_Space);
        } else {
            QTest::mouseClick(button(), Qt::LeftButton);
        }
        QTRY_VERIFY(pressed);
        QVERIFY(!QApplication::activePopupWidget());
    }
};

// The rows of a CSV file as Python's csv module reads it (UTF-8 with a BOM, ';'), or a
// failure text. Also checks that every row has as many fields as the first.
QJsonArray readWithPython(const QString &path, QString *failure)
{
    // (not a raw string: the meta-object compiler does not read those)
    static const char *script = "import csv, json, sys\n"
                                "raw = open(sys.argv[1], 'rb').read()\n"
                                "if not raw.startswith(b'\\xef\\xbb\\xbf'):\n"
                                "    sys.exit('no byte-order mark')\n"
                                "with open(sys.argv[1], newline='', encoding='utf-8-sig') as f:\n"
                                "    rows = list(csv.reader(f, delimiter=';', quotechar='\"', strict=True))\n"
                                "if any(len(r) != len(rows[0]) for r in rows):\n"
                                "    sys.exit('rows of different lengths: %r' % rows)\n"
                                "print(json.dumps(rows))\n";
    QProcess python;
    python.start(u"python3"_s, {u"-c"_s, QString::fromLatin1(script), path});
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        *failure = QString::fromUtf8(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).array();
}

QString pdfText(const QString &path, int page = 0)
{
    QProcess p;
    QStringList args{u"-layout"_s};
    if (page > 0)
        args << u"-f"_s << QString::number(page) << u"-l"_s << QString::number(page);
    p.start(u"pdftotext"_s, args << path << u"-"_s);
    if (!p.waitForFinished(30000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList filesIn(const QString &dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class TestFleetOutput : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        messages.start();
        names = std::make_unique<platform::SaveNameRecorder>();
        platform::setNow(QDateTime(kToday, QTime(9, 30)));
    }
    void cleanup()
    {
        platform::setNow({});
        platform::setWriteFault(0);
        messages.finish();
        QVERIFY2(names->unanswered.isEmpty(), qPrintable(names->unanswered.join(u", ")));
        names.reset();
    }

    // Each export read back by a real CSV reader: every value as it was typed, dates
    // dd.MM.yyyy, numbers with a decimal comma and no grouping, rows ended by CR LF.
    void csvReadsBack_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QStringList>("rows"); // fields joined by '|'
        QTest::newRow("collisions") << u"ek"_s << u"Kolizje GDA 52KF.csv"_s
                                    << QStringList{
                                           u"Data zdarzenia|Kierujący|Nr szkody|Koszt naprawy|Odszk. AC|"
                                           "Odszk. OC|Uwagi"_s,
                                           u"03.02.2026|Żółć; Gęślą \"Jaźń\"|SZK/1;2|1234,50|0,00|250,25|"
                                           "Linia 1\nLinia 2 z ; i \"cudzysłowem\""_s};
        QTest::newRow("fills") << u"et"_s << u"Tankowania GDA 52KF.csv"_s
                               << QStringList{
                                      u"Data|Licznik (km)|Litry|Kwota (zł)|Pełny bak|Spalanie (l/100 km)|"
                                      "Stacja / uwagi"_s,
                                      u"05.01.2026|249000|100,00|600,50|tak||Orlen; Gdańsk"_s,
                                      u"20.01.2026|249400|60,25|361,00|nie||"_s,
                                      u"01.02.2026|250000|89,75|540,00|tak|15,0|BP \"Północ\""_s};
        QTest::newRow("list of vehicles")
            << u"el"_s << u"Pojazdy.csv"_s
            << QStringList{u"MARKA|ROK PROUKCJI|NR REJESTRACYJNY|NR DOWODU|POJEMNOSC|NR SILNIKA|PRZEBIEG|"
                           "Najbliższy termin|Rodzaj terminu"_s,
                           u"Scania|2019|GDA 52KF|DR/ŁÓDŹ 1|12,7|DC13;148|250000|20.03.2026|OC"_s,
                           u"Volvo||WB 2||||412380||Przegląd serwisowy (nie zapisano żadnego)"_s};
    }
    void csvReadsBack()
    {
        QFETCH(QString, keys);
        QFETCH(QString, suggested);
        QFETCH(QStringList, rows);
        AppFolder folder;
        prepareFleet(folder);
        Running run(folder);
        run.clickVehicle(0);
        const QString path = folder.file(u"out"_s); // the suffix is added
        names->answers << path;
        run.choose(keys);
        QCOMPARE(names->suggestedNames, QStringList{suggested});
        QVERIFY2(messages->messages.isEmpty(), qPrintable(messages->messages.join(u"; ")));

        QFile f(path + u".csv"_s);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray raw = f.readAll();
        QVERIFY(raw.endsWith("\r\n"));
        QCOMPARE(raw.count("\r\n"), rows.size());
        QString failure;
        const QJsonArray read = readWithPython(f.fileName(), &failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QStringList got;
        for (const QJsonValue &row : read) {
            QStringList fields;
            for (const QJsonValue &v : row.toArray())
                fields << v.toString();
            got << fields.join(u'|');
        }
        QCOMPARE(got, rows);
    }

    // The card as a PDF: the file name offered, the vehicle's number, its fields with Polish
    // labels and values, its lists, the header and page numbers; a long fuel log goes on over
    // pages, its header row repeated on each.
    void cardAsPdf()
    {
        AppFolder folder;
        prepareFleet(folder);
        folder.exec(kAuta, u"with recursive n(i) as (select 1 union all select i + 1 from n where i < 150) "
                           "insert into tankowania select 'ka', date('2025-01-01', '+' || i || ' days'), "
                           "200000 + i * 300, 90, 540, 1, 'Stacja ' || i from n"_s);
        Running run(folder);
        run.clickVehicle(0);
        names->answers << folder.file(u"karta.pdf"_s);
        run.choose(u"kz"_s, true);
        QCOMPARE(names->suggestedNames, QStringList{u"Karta pojazdu GDA 52KF.pdf"_s});
        QVERIFY2(messages->messages.isEmpty(), qPrintable(messages->messages.join(u"; ")));

        const QString text = pdfText(folder.file(u"karta.pdf"_s));
        for (const QString &expected :
             {u"TARVIK 2015 - TRANSPORT"_s, u"15.03.2026"_s, u"Karta pojazdu GDA 52KF"_s, u"Ładowność"_s,
              u"24 000"_s, u"żółty"_s, u"06.05.2019"_s, u"Zielona Góra"_s, u"PZU SA"_s, u"Wymiana oleju"_s,
              u"Żółć; Gęślą"_s, u"Średnie spalanie"_s, u"Przegląd serwisowy"_s, u"przy 279"_s, u"za 29"_s,
              u"Stacja 150"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        QVERIFY(text.contains(u"Strona 1 z "_s));
        const int pages = text.count(u'\f');
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        // the fuel log's header row on the page after the one it begins on
        const QString last = pdfText(folder.file(u"karta.pdf"_s), pages);
        QVERIFY(last.contains(u"Strona %1 z %1"_s.arg(pages)));
        QVERIFY(last.contains(u"Licznik (km)"_s));
        QVERIFY(last.contains(u"Spalanie (l/100"_s));
    }

    // The list as a PDF: the grid's columns and rows, the nearest deadline included.
    void listAsPdf()
    {
        AppFolder folder;
        prepareFleet(folder);
        Running run(folder);
        names->answers << folder.file(u"lista.pdf"_s);
        run.choose(u"lz"_s);
        QCOMPARE(names->suggestedNames, QStringList{u"Lista pojazdów.pdf"_s});
        const QString text = pdfText(folder.file(u"lista.pdf"_s));
        for (const QString &expected :
             {u"Lista pojazdów"_s, u"NR REJESTRACYJNY"_s, u"Najbliższy termin"_s, u"GDA 52KF"_s,
              u"DR/ŁÓDŹ 1"_s, u"20.03.2026 \u2013 OC"_s, u"WB 2"_s, u"250 000"_s, u"Strona 1 z 1"_s})
            QVERIFY2(text.contains(expected), qPrintable(expected));
    }

    // The preview shows the card's pages; closing it writes nothing.
    void cardPreview()
    {
        AppFolder folder;
        prepareFleet(folder);
        Running run(folder);
        run.clickVehicle(1);
        int pages = -1;
        testsupport::onNextModal([&pages](QWidget *w) {
            auto *dialog = qobject_cast<QPrintPreviewDialog *>(w);
            if (!dialog)
                return;
            if (auto *preview = dialog->findChild<QPrintPreviewWidget *>())
                pages = preview->pageCount();
            dialog->reject();
        });
        run.choose(u"kp"_s);
        QCOMPARE(pages, 1);
        QVERIFY(names->suggestedNames.isEmpty());
    }

    // With no vehicle in the register the card and the vehicle's lists ask for one; the list
    // of vehicles is still put out (with its header row only).
    void noVehicle()
    {
        AppFolder folder;
        prepareFleet(folder);
        folder.exec(kAuta, u"delete from auta"_s);
        Running run(folder);
        run.choose(u"kz"_s);
        run.choose(u"et"_s);
        QCOMPARE(messages->messages, (QStringList{u"Wybierz pojazd"_s, u"Wybierz pojazd"_s}));
        QVERIFY(names->suggestedNames.isEmpty());
        names->answers << folder.file(u"Pojazdy.csv"_s);
        run.choose(u"el"_s);
        QFile f(folder.file(u"Pojazdy.csv"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll().count("\r\n"), 1);
    }

    // A file that cannot be written: the user is told which and why, and no part of it is left.
    void failedWrite_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("missingFolder");
        QTest::newRow("PDF into a missing folder") << u"kz"_s << true;
        QTest::newRow("PDF on a full disk") << u"kz"_s << false;
        QTest::newRow("CSV on a full disk") << u"es"_s << false;
    }
    void failedWrite()
    {
        QFETCH(QString, keys);
        QFETCH(bool, missingFolder);
        AppFolder folder;
        prepareFleet(folder);
        QDir(folder.path()).mkdir(u"out"_s);
        const QString dir = folder.file(missingFolder ? u"brak"_s : u"out"_s);
        const QString path = dir + (keys.startsWith(u'k') ? u"/karta.pdf"_s : u"/serwisy.csv"_s);
        Running run(folder);
        run.clickVehicle(0);
        names->answers << path;
        if (!missingFolder)
            platform::setWriteFault(ENOSPC);
        run.choose(keys);
        platform::setWriteFault(0);
        QCOMPARE(messages->messages.size(), 1);
        const QString m = messages->messages.first();
        QVERIFY2(m.startsWith(u"Nie można zapisać pliku %1: "_s.arg(QDir::toNativeSeparators(path))),
                 qPrintable(m));
        if (!missingFolder)
            QVERIFY2(m.endsWith(u"Brak miejsca na dysku"_s), qPrintable(m));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(filesIn(folder.file(u"out"_s)), QStringList());
    }

private:
    testsupport::RecordedMessages messages;
    std::unique_ptr<platform::SaveNameRecorder> names;
};

TARVIK_TEST_MAIN(TestFleetOutput)

#include "tst_fleetoutput.moc"
