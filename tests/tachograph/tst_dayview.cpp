// The day view as a user works it: the strip of days held is clicked, and the chosen day's
// bar, totals, vehicles (the fleet's marked), places and week totals are what is shown, in
// Polish time; a second-generation card's borders, loads, positions, VINs and time abroad.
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
        c.vehicles = {{1000, 1300, d1 + 6 * 3600, d1 + 12 * 3600, {0x28, u"WX 1234A"_s}, 1, {}},
                      {7000, 7080, d2 + 8 * 3600, d2 + 9 * 3600, {0x0D, u"B AB 123"_s}, 2, {}}};
        c.places = {{d1 + 6 * 3600, 0, 0x28, 0, 1000, {}}, {d1 + 12 * 3600, 1, 0x28, 0, 1300, {}}};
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
        // the newest day first; Polish winter time is UTC+1: the day begins at 23:00 UTC
        QCOMPARE(view.currentDay(), QDate(2024, 3, 5));
        QCOMPARE(text(&view, u"TachographTotals"_s), u"Jazda 1:00, praca 0:00, dyspozycyjność 1:00, odpoczynek 14:00, nieznane 8:00"_s);
        QVERIFY(text(&view, u"TachographVehicles"_s).contains(u"D B AB 123 (09:00–10:00, 80 km)"_s));
        QVERIFY(!text(&view, u"TachographVehicles"_s).contains(u"pojazd floty"_s));
        // the driver began the day before in Poland and stayed
        QCOMPARE(text(&view, u"TachographAbroad"_s), u"Za granicą: 0:00 (wg miejsc)"_s);

        clickDay(strip, 0);
        QCOMPARE(view.currentDay(), QDate(2024, 3, 4));
        QCOMPARE(text(&view, u"TachographDay"_s), u"04.03.2024 (czas polski)"_s);
        QCOMPARE(text(&view, u"TachographTotals"_s), u"Jazda 4:30, praca 0:45, dyspozycyjność 0:00, odpoczynek 6:45, nieznane 12:00"_s);
        auto *bar = view.findChild<ActivityBar *>(u"TachographBar"_s);
        QVERIFY(bar);
        QCOMPARE(bar->accessibleDescription(), u"00:00–01:00 nieznane; 01:00–07:00 odpoczynek; 07:00–11:30 jazda; "
                                               "11:30–12:15 odpoczynek; 12:15–13:00 praca; 13:00–24:00 nieznane"_s);
        QCOMPARE(text(&view, u"TachographVehicles"_s), u"Pojazdy: PL WX 1234A (07:00–13:00, 300 km) – pojazd floty"_s);
        QCOMPARE(text(&view, u"TachographPlaces"_s), u"Miejsca: początek 07:00 PL (1000 km); koniec 13:00 PL (1300 km)"_s);
        QCOMPARE(text(&view, u"TachographAbroad"_s), u"Za granicą: nieznany"_s);
        QCOMPARE(text(&view, u"TachographBorders"_s), u"Granice: brak"_s);
        QCOMPARE(text(&view, u"TachographWeeks"_s), u"Jazda w tygodniu od 04.03.2024: 5:30, w dwóch tygodniach: 5:30 "
                                                    "(doby i tygodnie czasu UTC, jak liczy rozporządzenie 561/2006)"_s);
        // the card was taken out at 12:00 UTC: whether a daily rest followed is not known
        QCOMPARE(text(&view, u"TachographFindings"_s),
                 u"Naruszenia w dobie 04.03 UTC: Dzienny odpoczynek: 0:45 (dozwolone 9:00), bardzo poważne, nieokreślone"_s);

        clickDay(strip, 1);
        QCOMPARE(view.currentDay(), QDate(2024, 3, 5));
    }

    // A version 2 card on the day summer time ends (25 hours in Poland): the borders and the
    // loads on the bar and in words, the vehicle by its VIN, the places with their positions,
    // the ferry, the time abroad from the crossings.
    void secondGenerationDay()
    {
        const QDate day(2024, 10, 27);
        const qint64 d = minuteOf(day) * 60; // 02:00 Polish summer time; 01:00 UTC is 02:00 winter time
        cardwriter::Card c;
        c.secondVersion = 2;
        c.days = {cardwriter::day(day.addDays(-1), {{0, A::Rest}}),
                  cardwriter::day(day, {{0, A::Rest}, {at("06:00"), A::Driving}, {at("10:00"), A::Rest}, {at("11:00"), A::Driving},
                                        {at("14:00"), A::Rest}}, 600)};
        c.vehicles = {{1000, 1600, d + 6 * 3600, d + 14 * 3600, {0x28, u"WX 1234A"_s}, 1, u"WDB9634031L123456"_s}};
        c.places = {{d + 5 * 3600, 0, 0x28, 0, 1000, cardwriter::position(d + 5 * 3600, 52, 13.5, 21, 0.6, 1)},
                    {d + 14 * 3600, 1, 0x0D, 0, 1600, cardwriter::position(d + 14 * 3600, 52, 31.0, 13, 24.0, 1)}};
        c.borderCrossings = {{d - 12 * 3600, 0, 0x28, cardwriter::position(d - 12 * 3600, 52, 13.5, 21, 0.6, 1), 900},
                             {d + 9 * 3600, 0x28, 0x0D, cardwriter::position(d + 9 * 3600, 52, 20.9, 14, 33.2, 1), 1400}};
        c.loadOperations = {{d + 6 * 3600, 1, cardwriter::position(d + 6 * 3600, 52, 13.0, 21, 1.0, 0), 1001}};
        c.conditions = {{d + 10 * 3600, 3}, {d + 11 * 3600, 4}};
        const QString path = m_dir.filePath(u"smart.ddd"_s);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cardwriter::write(c));
        f.close();
        importCardFile(path, m_dir.path(), u"Nowak Adam"_s);

        DayView view;
        view.resize(1000, 600);
        view.showDriver(m_dir.path(), cardsOfDriver(m_dir.path(), u"Nowak Adam"_s), {u"WDB 9634031L123456"_s});
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.currentDay(), day);
        // 22:00 UTC of the 26th to 23:00 UTC of the 27th: 25 hours
        QCOMPARE(text(&view, u"TachographTotals"_s), u"Jazda 7:00, praca 0:00, dyspozycyjność 0:00, odpoczynek 18:00, nieznane 0:00"_s);
        // the border at 10:00 Polish time; Germany to the end of the day
        QCOMPARE(text(&view, u"TachographAbroad"_s), u"Za granicą: 14:00 (wg przekroczeń granic)"_s);
        QCOMPARE(text(&view, u"TachographBorders"_s), u"Granice: 10:00 PL → D 52°20,9′N 14°33,2′E (1400 km)"_s);
        QCOMPARE(text(&view, u"TachographLoads"_s), u"Załadunki i rozładunki: 07:00 załadunek 52°13,0′N 21°01,0′E "
                                                    "(nieuwierzytelniona) (1001 km)"_s);
        QCOMPARE(text(&view, u"TachographConditions"_s),
                 u"Warunki szczególne: 11:00 prom/pociąg – początek; 12:00 prom/pociąg – koniec"_s);
        QCOMPARE(text(&view, u"TachographVehicles"_s),
                 u"Pojazdy: PL WX 1234A, VIN WDB9634031L123456 (07:00–15:00, 600 km) – pojazd floty"_s);
        QCOMPARE(text(&view, u"TachographPlaces"_s), u"Miejsca: początek 06:00 PL 52°13,5′N 21°00,6′E (1000 km); "
                                                     "koniec 15:00 D 52°31,0′N 13°24,0′E (1600 km)"_s);
        auto *bar = view.findChild<ActivityBar *>(u"TachographBar"_s);
        QCOMPARE(bar->marks().size(), 2);
        QCOMPARE(bar->marks()[0].text, u"załadunek"_s);
        QCOMPARE(bar->marks()[1].text, u"PL→D"_s);
        QCOMPARE(bar->marks()[1].minute, 11 * 60); // 10:00 is the eleventh hour of a day with 02:00 twice
        QCOMPARE(bar->periods().back().end, 25 * 60);
        QVERIFY(bar->accessibleDescription().contains(u"10:00 PL→D"_s));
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
