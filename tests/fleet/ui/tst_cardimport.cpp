// A driver card's file imported from the drivers page as a clerk does it: the driver found by his
// card's number (or made from the card), the file kept, the download recorded once, the days
// shown on the driver's "Tachograf" page; a refused file or a declined question writes nothing.
#include "app/mainwindow.h"
#include "app/windows.h"
#include "components/dbgrid/dbgrid.h"
#include "fleet/ui/driverdialog.h"
#include "fleet/ui/driverspage.h"
#include "fleet/ui/tachographpage.h"
#include "platform/clock.h"
#include "platform/savename.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"
#include "tests/tachograph/cardwriter.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;
using testsupport::RunningApp;

namespace
{

const QString kAuta = u"auta.db"_s;

// A card of three days with driving, downloaded on 10 March 2026 at noon (UTC).
QByteArray cardFile()
{
    cardwriter::Card card;
    card.lastDownload = QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC).toSecsSinceEpoch();
    for (int i = 0; i < 3; ++i)
        card.days << cardwriter::day(QDate(2026, 3, 6).addDays(i),
                                     {{0, tachograph::Activity::Rest},
                                      {cardwriter::at("06:00"), tachograph::Activity::Driving},
                                      {cardwriter::at("10:00"), tachograph::Activity::Rest}});
    return cardwriter::write(card);
}

QString writeFile(const AppFolder &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.file(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qWarning("cannot write %s", qPrintable(path));
    return path;
}

// No drivers but the one given (name, and the number typed on his driver card, if any).
void prepareDrivers(const AppFolder &folder, const QString &cardTyped)
{
    folder.exec(kAuta, u"delete from kierowcy; delete from kierowcy_dokumenty; delete from kierowcy_pobrania;"
                       "insert into kierowcy (KLUCZ, NAZWISKOIMIE) values ('d1', 'Jan Kowalski');"_s);
    if (!cardTyped.isEmpty())
        folder.exec(kAuta, u"insert into kierowcy_dokumenty (KLUCZKIER, RODZAJ, NUMER, WAZNADO) values "
                           "('d1', 'karta KIEROWCY', '%1', '2030-01-01')"_s.arg(cardTyped));
}

fleet::DriversPage *showDrivers(const RunningApp &run)
{
    if (!testsupport::clickButton(run.gl(), u"ButtonKierowcy"_s))
        return nullptr;
    return run.windows()->driversPage;
}

} // namespace

class TestCardImport : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        recorder.start();
        names = std::make_unique<platform::SaveNameRecorder>();
        platform::setNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }
    void cleanup()
    {
        platform::setNow({});
        QVERIFY2(names->unanswered.isEmpty(), qPrintable(names->unanswered.join(u", ")));
        names.reset();
        recorder.finish();
    }

    // The card typed with the driver (all sixteen characters, or the first fourteen, in other
    // letters and with a blank) names him: the file is kept in his folder, the day of the
    // download recorded once however often the file comes, and his "Tachograf" page shows the
    // card's days.
    void knownDriversCard_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("whole number") << u"P000001234567800"_s;
        QTest::newRow("fourteen characters, a blank") << u"p0000012 345678"_s;
    }
    void knownDriversCard()
    {
        QFETCH(QString, typed);
        AppFolder folder;
        prepareDrivers(folder, typed);
        const QString file = writeFile(folder, u"karta.ddd"_s, cardFile());
        {
            RunningApp run(folder);
            fleet::DriversPage *page = showDrivers(run);
            QVERIFY(page);
            for (int i = 0; i < 2; ++i) {
                names->answers << file;
                QTest::mouseClick(page->ButtonImportuj, Qt::LeftButton);
            }
            QCOMPARE(names->captions, (QStringList{u"Importuj plik karty kierowcy"_s, u"Importuj plik karty kierowcy"_s}));
            QCOMPARE(recorder->messages.size(), 2);
            QVERIFY2(recorder->messages[0].contains(u"kierowcy Jan Kowalski: nowych dni 3"_s), qPrintable(recorder->messages[0]));
            QVERIFY2(recorder->messages[1].contains(u"był już zaimportowany"_s), qPrintable(recorder->messages[1]));
            recorder->messages.clear();

            // the driver's days, on his dialog's "Tachograf" page
            bool seen = false;
            testsupport::onNextModal([&](QWidget *w) {
                auto *dialog = qobject_cast<fleet::DriverDialog *>(w);
                QTabBar *bar = dialog->pager->tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(fleet::DriverPageTachograf).center());
                auto *days = dialog->Tachograf->findChild<QListWidget *>(u"TachographDays"_s);
                seen = days && days->isVisible() && days->count() == 3;
                QTest::mouseClick(dialog->ButtonAnuluj, Qt::LeftButton);
            });
            QTest::mouseClick(page->ButtonEdytuj, Qt::LeftButton);
            QVERIFY(seen);
        }
        QCOMPARE(folder.query(kAuta, u"select KLUCZKIER || '|' || DATA from kierowcy_pobrania"_s),
                 QStringList{u"d1|2026-03-10"_s});
        const QStringList kept = QDir(folder.file(u"Pobrane/Tachograf/Jan Kowalski (d1)"_s)).entryList(QDir::Files);
        QCOMPARE(kept, QStringList{u"P000001234567800_20260310_120000.ddd"_s});
        QVERIFY(recorder->messages.isEmpty());
    }

    // A card no driver has: the driver is made from its holder, with his birth date and the
    // card among his documents, when the user agrees; when he declines, nothing is written.
    void unknownCard_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("driver added") << true;
        QTest::newRow("declined") << false;
    }
    void unknownCard()
    {
        QFETCH(bool, agree);
        AppFolder folder;
        prepareDrivers(folder, QString());
        const QString file = writeFile(folder, u"karta.ddd"_s, cardFile());
        {
            RunningApp run(folder);
            fleet::DriversPage *page = showDrivers(run);
            QVERIFY(page);
            names->answers << file;
            recorder->answers = {agree};
            QTest::mouseClick(page->ButtonImportuj, Qt::LeftButton);
            QCOMPARE(recorder->questions.size(), 1);
            QVERIFY2(recorder->questions[0].contains(u"P000001234567800 (JAN KOWALSKI)"_s), qPrintable(recorder->questions[0]));
            QCOMPARE(recorder->messages.size(), agree ? 1 : 0);
            recorder->messages.clear();
            // the new driver in the list
            QCOMPARE(page->GridKierowcy->model()->rowCount(), agree ? 2 : 1);
        }
        QCOMPARE(folder.query(kAuta, u"select NAZWISKOIMIE || '|' || ifnull(DATAUR, '') from kierowcy order by rowid"_s),
                 agree ? (QStringList{u"Jan Kowalski|"_s, u"JAN KOWALSKI|1980-05-17"_s}) : QStringList{u"Jan Kowalski|"_s});
        QCOMPARE(folder.query(kAuta, u"select RODZAJ || '|' || NUMER || '|' || WAZNADO from kierowcy_dokumenty"_s),
                 agree ? QStringList{u"Karta kierowcy|P000001234567800|2030-01-01"_s} : QStringList());
        QCOMPARE(folder.query(kAuta, u"select count(*) from kierowcy_pobrania"_s), QStringList{agree ? u"1"_s : u"0"_s});
        QCOMPARE(QFile::exists(folder.file(u"tachograf.db"_s)), agree);
    }

    // A damaged file is refused with its name and the reason; nothing is kept or written.
    void damagedFileWritesNothing()
    {
        AppFolder folder;
        prepareDrivers(folder, u"P000001234567800"_s);
        const QString file = writeFile(folder, u"zła.ddd"_s, cardFile().left(300));
        {
            RunningApp run(folder);
            fleet::DriversPage *page = showDrivers(run);
            QVERIFY(page);
            names->answers << file;
            QTest::mouseClick(page->ButtonImportuj, Qt::LeftButton);
            QCOMPARE(recorder->messages.size(), 1);
            QVERIFY2(recorder->messages[0].contains(u"zła.ddd"_s), qPrintable(recorder->messages[0]));
            recorder->messages.clear();
        }
        QCOMPARE(folder.query(kAuta, u"select count(*) from kierowcy_pobrania"_s), QStringList{u"0"_s});
        QVERIFY(!QFile::exists(folder.file(u"tachograf.db"_s)));
        QVERIFY(!QDir(folder.file(u"Pobrane/Tachograf"_s)).exists());
    }

private:
    testsupport::RecordedMessages recorder;
    std::unique_ptr<platform::SaveNameRecorder> names;
};

TARVIK_TEST_MAIN(TestCardImport)
#include "tst_cardimport.moc"
