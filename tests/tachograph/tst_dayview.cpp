// The day view as a user works it: the strip of days held is clicked, and the chosen day's
// bar, totals, vehicles (the fleet's marked), places and week totals are what is shown.
#include "cardwriter.h"
#include "tachograph/dayview.h"
#include "tachograph/store.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace tachograph;
using cardwriter::at;
using A = tachograph::Activity;

class TestDayView : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    void importSample()
    {
        cardwriter::Card c;
        c.days = {cardwriter::day(QDate(2024, 3, 4), {{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:30"), A::Rest},
                                                      {at("11:15"), A::Work}, {at("12:00"), A::Unknown}}, 300),
                  cardwriter::day(QDate(2024, 3, 5), {{0, A::Unknown}, {at("07:00"), A::Availability},
                                                      {at("08:00"), A::Driving}, {at("09:00"), A::Rest}}, 80)};
        const qint64 d1 = minuteOf(QDate(2024, 3, 4)) * 60, d2 = minuteOf(QDate(2024, 3, 5)) * 60;
        c.vehicles = {{1000, 1300, d1 + 6 * 3600, d1 + 12 * 3600, {0x28, u"WX 1234A"_s}, 1},
                      {7000, 7080, d2 + 8 * 3600, d2 + 9 * 3600, {0x0D, u"B AB 123"_s}, 2}};
        c.places = {{d1 + 6 * 3600, 0, 0x28, 0, 1000}, {d1 + 12 * 3600, 1, 0x28, 0, 1300}};
        c.lastDownload = d2 + 10 * 3600;
        const QString path = m_dir.filePath(u"karta.ddd"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cardwriter::write(c));
        f.close();
        importCardFile(path, m_dir.path(), u"Kowalski Jan"_s);
    }

    static QString text(QWidget *root, const QString &name)
    {
        auto *l = root->findChild<QLabel *>(name);
        return l ? l->text() : u"<no %1>"_s.arg(name);
    }

    static void clickDay(QListWidget *strip, int row)
    {
        const QRect r = strip->visualItemRect(strip->item(row));
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, r.center());
    }

private slots:
    void clickingTheStripShowsTheDay()
    {
        importSample();
        DayView view;
        view.resize(900, 500);
        view.showDriver(m_dir.path(), cardsOfDriver(m_dir.path(), u"Kowalski Jan"_s), {u"wx-1234a"_s});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *strip = view.findChild<QListWidget *>(u"TachographDays"_s);
        QVERIFY(strip);
        QCOMPARE(strip->count(), 2);
        QCOMPARE(strip->item(0)->text(), u"pn\n04.03"_s);
        // the newest day first
        QCOMPARE(view.currentDay(), QDate(2024, 3, 5));
        QCOMPARE(text(&view, u"TachographTotals"_s), u"Jazda 1:00, praca 0:00, dyspozycyjność 1:00, odpoczynek 15:00, nieznane 7:00"_s);
        QVERIFY(text(&view, u"TachographVehicles"_s).contains(u"D B AB 123 (08:00–09:00, 80 km)"_s));
        QVERIFY(!text(&view, u"TachographVehicles"_s).contains(u"pojazd floty"_s));

        clickDay(strip, 0);
        QCOMPARE(view.currentDay(), QDate(2024, 3, 4));
        QCOMPARE(text(&view, u"TachographDay"_s), u"04.03.2024 (czas UTC)"_s);
        QCOMPARE(text(&view, u"TachographTotals"_s), u"Jazda 4:30, praca 0:45, dyspozycyjność 0:00, odpoczynek 6:45, nieznane 12:00"_s);
        auto *bar = view.findChild<ActivityBar *>(u"TachographBar"_s);
        QVERIFY(bar);
        QCOMPARE(bar->accessibleDescription(), u"0:00–6:00 odpoczynek; 6:00–10:30 jazda; 10:30–11:15 odpoczynek; "
                                               "11:15–12:00 praca; 12:00–24:00 nieznane"_s);
        QCOMPARE(text(&view, u"TachographVehicles"_s), u"Pojazdy: PL WX 1234A (06:00–12:00, 300 km) – pojazd floty"_s);
        QCOMPARE(text(&view, u"TachographPlaces"_s), u"Miejsca: początek 06:00 PL (1000 km); koniec 12:00 PL (1300 km)"_s);
        QCOMPARE(text(&view, u"TachographWeeks"_s), u"Jazda w tygodniu od 04.03.2024: 5:30, w dwóch tygodniach: 5:30"_s);
        // the card was taken out at 12:00: whether a daily rest followed is not known
        QCOMPARE(text(&view, u"TachographFindings"_s),
                 u"Naruszenia: Dzienny odpoczynek: 0:45 (dozwolone 9:00), bardzo poważne, nieokreślone"_s);

        clickDay(strip, 1);
        QCOMPARE(view.currentDay(), QDate(2024, 3, 5));
    }

    void nothingImported()
    {
        DayView view;
        view.showDriver(m_dir.filePath(u"pusty"_s), {u"X"_s});
        QCOMPARE(view.findChild<QListWidget *>(u"TachographDays"_s)->count(), 0);
        QCOMPARE(text(&view, u"TachographDay"_s), u"Brak danych z karty kierowcy."_s);
        QVERIFY(!QFile::exists(m_dir.filePath(u"pusty/tachograf.db"_s)));
    }
};

QTEST_MAIN(TestDayView)
#include "tst_dayview.moc"
