// The fleet's costs as the user reaches them: "Koszty" on the fleet's ribbon page, a period
// chosen, the table, the charts with their tables, and the CSV and PDF they are put out as.
#include "app/editionprofile.h"
#include "app/mainwindow.h"
#include "components/dbgrid/dbgrid.h"
#include "components/ribbon/ribbon.h"
#include "data/datamodule.h"
#include "data/query.h"
#include "fleet/ui/costsview.h"
#include "fleet/ui/vehicledialog.h"
#include "platform/clock.h"
#include "platform/savename.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QToolButton>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace
{

// Two vehicles: one driven in May 2026 (two fills, a service, a policy starting in May, a
// collision whose compensation is larger than the repair), one standing with a fill.
void prepareFleet(const AppFolder &folder)
{
    folder.exec(u"auta.db"_s,
                u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
                "delete from tankowania; delete from serwisy; delete from kolizje;"
                "insert into auta (id, NRREJ, MARKA, TYP, KLUCZ) values (1, 'WE 100', 'MAN', 'TGX', 'ka');"
                "insert into auta (id, NRREJ, MARKA, TYP, KLUCZ) values (2, 'KR 7', 'Volvo', 'FH', 'kb');"
                "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, KWOTA) values ('ka', '2026-05-02', 100000, 300, 1800);"
                "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, KWOTA) values ('ka', '2026-05-20', 101000, 320, 1920.5);"
                "insert into serwisy (KLUCZAUTA, DATA, LICZNIK, KOSZT) values ('ka', '2026-05-10', 100500, 700);"
                "insert into oc (KLUCZAUTA, WAZNADO, WART) values ('ka', '2027-05-14', 2400);"
                "insert into kolizje (KLUCZAUTA, DATA, KOSZTNAPRAWY, ODSZKAC, ODSZKOC) values ('ka', '2026-05-12', 1000, 1500, 0);"
                "insert into tankowania (KLUCZAUTA, DATA, LICZNIK, LITRY, KWOTA) values ('kb', '2026-05-04', 5000, 50, 300);"_s);
}

QString cell(QTableWidget *grid, int row, const QString &title)
{
    for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c)->text() == title)
            return grid->item(row, c) ? grid->item(row, c)->text() : QString();
    qWarning("no column %s", qPrintable(title));
    return {};
}

// Triggers the item of a push button's menu, as a click on the button and one on the item.
void chooseFromMenu(QPushButton *button, const QString &item)
{
    QMenu *menu = button->menu();
    QTimer::singleShot(0, menu, [menu, item] {
        QTRY_VERIFY(menu->isVisible());
        for (QAction *a : menu->actions())
            if (a->text() == item) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
                return;
            }
        qWarning("no item %s", qPrintable(item));
        menu->close();
    });
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestCostsView : public QObject
{
    Q_OBJECT
    testsupport::RecordedMessages recorder;

private slots:
    void init()
    {
        platform::setNow(QDateTime(QDate(2026, 5, 25), QTime(9, 0)));
        recorder.start();
    }
    void cleanup()
    {
        recorder.finish();
        platform::setNow({});
    }

    void costsOfTheFleetFromTheRibbon()
    {
        AppFolder folder;
        prepareFleet(folder);
        testsupport::RunningApp run(folder);
        auto *ribbon = run.gl()->AdvToolBarPager1;
        QTest::mouseClick(ribbon->tabButton(app::PageFlota), Qt::LeftButton);
        QTRY_COMPARE(ribbon->activePage(), int(app::PageFlota));
        auto *button = run.gl()->ribbonButton(u"AdvToolBarButtonKoszty"_s);
        QVERIFY(button);
        QCOMPARE(button->text(), u"Koszty"_s);
        QTest::mouseClick(button, Qt::LeftButton);
        auto *window = run.gl()->findChild<fleet::CostsWindow *>(u"CostsWindow"_s);
        QVERIFY(window);
        QTRY_VERIFY(window->isVisible());

        // this month at first: the table of both vehicles and the totals
        auto *label = testsupport::find<QLabel>(window, u"LabelOkres"_s);
        QCOMPARE(label->text(), u"05.2026"_s);
        auto *grid = testsupport::find<QTableWidget>(window, u"GridKoszty"_s);
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(cell(grid, 0, u"Nr rejestracyjny"_s), u"KR 7"_s);
        QCOMPARE(cell(grid, 0, u"Kilometry"_s), u"–"_s); // one reading: none
        QCOMPARE(cell(grid, 0, u"Koszt na km"_s), u"–"_s);
        QCOMPARE(cell(grid, 1, u"Nr rejestracyjny"_s), u"WE 100"_s);
        QCOMPARE(cell(grid, 1, u"Paliwo"_s), u"3720,50"_s);
        QCOMPARE(cell(grid, 1, u"Ubezpieczenia"_s), u"2400,00"_s);
        QCOMPARE(cell(grid, 1, u"Kolizje"_s), u"-500,00"_s);
        QCOMPARE(grid->item(1, 5)->foreground().color(), QColor(Qt::darkRed));
        // 3720,50 + 700 + 2400 − 500 = 6320,50 over 1000 km (four digits stand ungrouped, as Polish writes them)
        QCOMPARE(cell(grid, 1, u"Razem"_s), u"6320,50"_s);
        QCOMPARE(cell(grid, 1, u"Kilometry"_s), u"1000"_s);
        QCOMPARE(cell(grid, 1, u"Koszt na km"_s), u"6,32"_s);
        QCOMPARE(cell(grid, 2, u"Nr rejestracyjny"_s), u"Razem"_s);
        QCOMPARE(cell(grid, 2, u"Paliwo"_s), u"4020,50"_s);
        // the rule of the premiums is stated on the page
        QVERIFY(testsupport::find<QLabel>(window, u"LabelZasady"_s)->text().contains(u"Ważna od"_s));

        // the year: April's nothing and May's costs, month by month beside the chart
        auto *year = testsupport::find<QRadioButton>(window, u"RadioRok"_s);
        QCOMPARE(year->text(), u"Rok"_s);
        QTest::mouseClick(year, Qt::LeftButton, {}, QPoint(6, year->height() / 2));
        QCOMPARE(label->text(), u"2026"_s);
        auto *tabs = testsupport::find<QTabWidget>(window, u"TabsKoszty"_s);
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        auto *months = testsupport::find<QTableWidget>(window, u"GridKosztyMiesiace"_s);
        QTRY_VERIFY(months->isVisible());
        QVERIFY(testsupport::find<QWidget>(window, u"ChartKoszty"_s)->isVisible());
        QCOMPARE(months->rowCount(), 12);
        QCOMPARE(cell(months, 4, u"Miesiąc"_s), u"05.2026"_s);
        QCOMPARE(cell(months, 4, u"Razem"_s), u"6620,50"_s);
        QCOMPARE(cell(months, 3, u"Razem"_s), u"0,00"_s);
        auto *consumption = testsupport::find<QTableWidget>(window, u"GridSpalanie"_s);
        // 320 l after the first fill over 1 000 km
        QCOMPARE(cell(consumption, 4, u"l/100 km"_s), u"32,00"_s);
        QCOMPARE(cell(consumption, 3, u"l/100 km"_s), u"–"_s);

        // CSV and PDF through "CSV" and "Drukuj"
        platform::SaveNameRecorder names;
        const QString csv = folder.file(u"koszty.csv"_s), pdf = folder.file(u"koszty.pdf"_s);
        names.answers << csv << pdf;
        chooseFromMenu(testsupport::find<QPushButton>(window, u"ButtonCsvKoszty"_s), u"Koszty pojazdów…"_s);
        QTRY_VERIFY(QFile::exists(csv));
        QFile f(csv);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY2(text.contains(u"WE 100;MAN TGX;3720,50;700,00;2400,00;-500,00;0,00;6320,50;1000;6,32\r\nRazem;;4020,50"_s), qPrintable(text));
        chooseFromMenu(testsupport::find<QPushButton>(window, u"ButtonDrukujKoszty"_s), u"Zapisz jako PDF…"_s);
        QTRY_VERIFY(QFile::exists(pdf));
        QFile p(pdf);
        QVERIFY(p.open(QIODevice::ReadOnly));
        QVERIFY(p.read(5) == "%PDF-");
        QCOMPARE(names.unanswered, QStringList());
        window->close();
    }

    // "Inne koszty" on the vehicle dialog's page "Koszty": a toll typed there is written with the
    // vehicle at "Ok" and counted among its costs on that page next time.
    void otherCostsOfAVehicle()
    {
        AppFolder folder;
        prepareFleet(folder);
        testsupport::RunningApp run(folder);
        QCOMPARE(testsupport::cellText(run.grid(), 0, u"NR REJESTRACYJNY"_s), u"WE 100"_s);
        run.editVehicle(0, [](fleet::VehicleDialog *d) {
            testsupport::clickTab(d, fleet::VehicleDialog::PageKoszty);
            QVERIFY(d->ListInneKoszty->isVisible());
            bool seen = false;
            testsupport::fillNextRowDialog({{u"DATA"_s, u"03052026"_s},
                                            {u"RODZAJ"_s, u"Opłaty drogowe"_s},
                                            {u"KWOTA"_s, u"1 250,50"_s}},
                                           &seen);
            QTest::mouseClick(d->findChild<QToolButton *>(u"ListInneKosztyAdd"_s), Qt::LeftButton);
            QVERIFY(seen);
            QCOMPARE(testsupport::cellText(d->ListInneKoszty, 0, u"Rodzaj"_s), u"Opłaty drogowe"_s);
            QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
        });
        data::Query q(run.fdb()->aDConnection4, u"select DATA || '|' || RODZAJ || '|' || KWOTA from innekoszty where KLUCZAUTA = 'ka'"_s);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), u"2026-05-03|Opłaty drogowe|1250.5"_s);
        run.editVehicle(0, [](fleet::VehicleDialog *d) {
            testsupport::clickTab(d, fleet::VehicleDialog::PageKoszty);
            auto *grid = d->Koszty->findChild<QTableWidget *>(u"GridKoszty"_s);
            QTRY_VERIFY(grid->isVisible());
            // the vehicle alone, and its row of totals
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(cell(grid, 0, u"Inne koszty"_s), u"1250,50"_s);
            QCOMPARE(cell(grid, 0, u"Razem"_s), u"7571,00"_s);
            QVERIFY(!d->Koszty->findChild<QCheckBox *>(u"CheckWycofane"_s)->isVisible());
            QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
        });
    }
};

TARVIK_TEST_MAIN(TestCostsView)
#include "tst_costsview.moc"
