// Finding a vehicle and setting one apart, as a clerk does it: a click on a column's title
// sorts the list (again: the other way), typing in "Szukaj" narrows it, "Edytuj" then opens
// the vehicle shown as current; "Wycofaj" takes a vehicle out of the list and the deadlines
// with its day and reason, "Pokaż wycofane" shows it greyed, "Przywróć" brings it back.
#include "app/mainwindow.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/query.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclelistcontrols.h"
#include "fleet/ui/vehiclespage.h"
#include "platform/clock.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QLabel>
#include <QTreeWidget>

using namespace Qt::StringLiterals;
using testsupport::AppFolder;

namespace
{

// Three vehicles in the file's order; the Scania's OC is overdue on the day the tests run.
void prepareVehicles(const AppFolder &folder)
{
    folder.exec(u"auta.db"_s,
                u"delete from auta; delete from oc; delete from ac; delete from nw; delete from wineta;"
                "delete from przeglady; delete from tankowania; delete from serwisy; delete from kolizje;"
                "insert into auta (id, MARKA, TYP, NRREJ, NRNAD, NRREJWEW, KLUCZ) values "
                "(1, 'MAN', 'TGX', 'WE 10', 'WMA06XZZ1', 'T-7', 'k1'),"
                "(2, 'Scania', 'R450', 'KR 9', 'YS2R4X20', 'T-3', 'k2'),"
                "(3, 'Żuk', 'A06', 'WA 100', 'SUZ123', 'T-12', 'k3');"
                "insert into oc (KLUCZAUTA, WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART) values "
                "('k2', '2026-05-01', 'PZU', 'OC/9', 1200);"_s);
}

// Clicks the title of the column titled `title`, as a user does.
void clickTitle(components::DBGrid *grid, const QString &title)
{
    QHeaderView *header = grid->horizontalHeader();
    const QStringList titles = grid->visibleTitles();
    int shown = 0;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (grid->isColumnHidden(logical))
            continue;
        if (titles.value(shown++) == title) {
            const QPoint at(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2,
                            header->height() / 2);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
            return;
        }
    }
    QFAIL(qPrintable(u"no title "_s + title));
}

// The registrations of the list, as shown.
QStringList registrations(const testsupport::RunningApp &run)
{
    QStringList list;
    for (int r = 0; r < run.grid()->model()->rowCount(); ++r)
        list << testsupport::cellText(run.grid(), r, u"NR REJESTRACYJNY"_s);
    return list;
}

// What the file holds, read through the program's own connection (it keeps the file to itself
// while it runs): the first column of each row.
QStringList stored(const testsupport::RunningApp &run, const QString &sql)
{
    data::Query q(run.fdb()->aDConnection4, sql);
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString();
    return rows;
}

bool barHas(const testsupport::RunningApp &run, const QString &registration)
{
    QTreeWidget *bar = run.page()->DeadlinesList;
    for (int i = 0; i < bar->topLevelItemCount(); ++i)
        for (int c = 0; c < bar->columnCount(); ++c)
            if (bar->topLevelItem(i)->text(c).contains(registration))
                return true;
    return false;
}

} // namespace

class TestFindVehicles : public QObject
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

    void sortSearchThenEdit()
    {
        AppFolder folder;
        prepareVehicles(folder);
        testsupport::RunningApp run(folder);
        auto *controls = run.page()->Controls;
        QVERIFY(controls);
        QCOMPARE(registrations(run), (QStringList{u"WE 10"_s, u"KR 9"_s, u"WA 100"_s}));

        // a click on the title sorts, the next one the other way; the current vehicle stays
        run.clickVehicle(1);
        clickTitle(run.grid(), u"NR REJESTRACYJNY"_s);
        QCOMPARE(registrations(run), (QStringList{u"KR 9"_s, u"WA 100"_s, u"WE 10"_s}));
        QCOMPARE(run.fdb()->adauta->field(u"NRREJ"_s).toString(), u"KR 9"_s);
        clickTitle(run.grid(), u"NR REJESTRACYJNY"_s);
        QCOMPARE(registrations(run), (QStringList{u"WE 10"_s, u"WA 100"_s, u"KR 9"_s}));
        clickTitle(run.grid(), u"MARKA"_s);
        // Polish order: Ż after Z, whatever the letter case
        QCOMPARE(registrations(run), (QStringList{u"WE 10"_s, u"KR 9"_s, u"WA 100"_s}));

        // typing narrows the list over make, model, VIN and the internal number
        const QList<std::pair<QString, QStringList>> searches = {
            {u"żuk"_s, {u"WA 100"_s}},     {u"ys2r"_s, {u"KR 9"_s}},
            {u"t-1"_s, {u"WA 100"_s}},     {u"  tgx "_s, {u"WE 10"_s}},
            {u"w"_s, {u"WE 10"_s, u"WA 100"_s}}};
        for (const auto &[text, shown] : searches) {
            controls->Search->clear();
            QTest::mouseClick(controls->Search, Qt::LeftButton);
            testsupport::typeText(controls->Search, text);
            QCOMPARE(registrations(run), shown);
        }
        controls->Search->clear();
        QTest::mouseClick(controls->Search, Qt::LeftButton);
        testsupport::typeText(controls->Search, u"scania"_s);
        QCOMPARE(registrations(run), QStringList{u"KR 9"_s});

        // "Edytuj" opens the vehicle shown, and its change lands on that vehicle
        bool seen = false;
        testsupport::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<fleet::VehicleDialog *>(w);
            QVERIFY(d);
            seen = true;
            auto *reg = qobject_cast<QLineEdit *>(d->control(u"NRREJ"_s));
            QCOMPARE(reg->text(), u"KR 9"_s);
            auto *type = qobject_cast<QLineEdit *>(d->control(u"TYP"_s));
            QTest::mouseClick(type, Qt::LeftButton);
            type->end(false);
            testsupport::typeText(type, u" Highline"_s);
            QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
        });
        QTest::mouseClick(run.page()->AdvGlowButton42, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(stored(run, u"select KLUCZ || ':' || TYP from auta order by id"_s),
                 (QStringList{u"k1:TGX"_s, u"k2:R450 Highline"_s, u"k3:A06"_s}));
        // the search is cleared: every vehicle again
        controls->Search->clear();
        QCOMPARE(run.grid()->model()->rowCount(), 3);
    }

    void withdrawAndRestore()
    {
        AppFolder folder;
        prepareVehicles(folder);
        testsupport::RunningApp run(folder);
        auto *controls = run.page()->Controls;
        QVERIFY(controls);
        QVERIFY(controls->ButtonWycofaj->isVisible());
        QTRY_VERIFY(barHas(run, u"KR 9"_s));

        // the Scania sold
        run.clickVehicle(1);
        bool seen = false;
        testsupport::fillNextRowDialog({{u"POWODWYC"_s, u"sprzedany"_s}}, &seen);
        QTest::mouseClick(controls->ButtonWycofaj, Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(stored(run, u"select KLUCZ || ':' || WYCOFANY || ':' || ifnull(DATAWYC, '') || ':' || "
                                            "ifnull(POWODWYC, '') from auta order by id"_s),
                 (QStringList{u"k1:0::"_s, u"k2:1:2026-05-25:sprzedany"_s, u"k3:0::"_s}));
        QCOMPARE(registrations(run), (QStringList{u"WE 10"_s, u"WA 100"_s}));
        QTRY_VERIFY(!barHas(run, u"KR 9"_s));
        // its history stays
        QCOMPARE(stored(run, u"select NRPOLISY from oc where KLUCZAUTA = 'k2'"_s), QStringList{u"OC/9"_s});
        // and stays its own: its policy waits for no other vehicle
        QVERIFY(run.page()->UnassignedNote->isHidden());
        run.editVehicle(0, [](fleet::VehicleDialog *d) {
            QCOMPARE(d->ListNieprzypisane->topLevelItemCount(), 0);
            QTest::mouseClick(d->AdvGlowButton26, Qt::LeftButton);
        });

        // shown greyed among the others, then brought back
        QTest::mouseClick(controls->CheckPokazWycofane, Qt::LeftButton, {}, QPoint(6, controls->CheckPokazWycofane->height() / 2));
        QCOMPARE(registrations(run), (QStringList{u"WE 10"_s, u"KR 9"_s, u"WA 100"_s}));
        const QModelIndex kr = run.grid()->model()->index(1, 0);
        QCOMPARE(kr.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::gray));
        QVERIFY(!run.grid()->model()->index(0, 0).data(Qt::ForegroundRole).isValid());
        run.clickVehicle(1);
        QVERIFY(controls->ButtonPrzywroc->isEnabled());
        QVERIFY(!controls->ButtonWycofaj->isEnabled());
        QTest::mouseClick(controls->ButtonPrzywroc, Qt::LeftButton);
        QCOMPARE(stored(run, u"select WYCOFANY || ':' || ifnull(DATAWYC, '') from auta where KLUCZ = 'k2'"_s),
                 QStringList{u"0:"_s});
        QTRY_VERIFY(barHas(run, u"KR 9"_s));
        QTest::mouseClick(controls->CheckPokazWycofane, Qt::LeftButton, {}, QPoint(6, controls->CheckPokazWycofane->height() / 2));
        QCOMPARE(registrations(run), (QStringList{u"WE 10"_s, u"KR 9"_s, u"WA 100"_s}));

        // a vehicle added while withdrawn ones are hidden is in use, and shown
        run.clickVehicle(0);
        seen = false;
        testsupport::fillNextRowDialog({{u"POWODWYC"_s, u"zezłomowany"_s}}, &seen);
        QTest::mouseClick(controls->ButtonWycofaj, Qt::LeftButton);
        QCOMPARE(registrations(run), (QStringList{u"KR 9"_s, u"WA 100"_s}));
        testsupport::onNextModal([&](QWidget *w) {
            auto *d = qobject_cast<fleet::VehicleDialog *>(w);
            QVERIFY(d);
            auto *reg = qobject_cast<QLineEdit *>(d->control(u"NRREJ"_s));
            QTest::mouseClick(reg, Qt::LeftButton);
            testsupport::typeText(reg, u"PO 1"_s);
            QTest::mouseClick(d->AdvGlowButton25, Qt::LeftButton);
        });
        QTest::mouseClick(run.page()->AdvGlowButton40, Qt::LeftButton);
        QVERIFY(registrations(run).contains(u"PO 1"_s));
        QCOMPARE(stored(run, u"select WYCOFANY from auta where NRREJ = 'PO 1'"_s), QStringList{u"0"_s});
    }
};

TARVIK_TEST_MAIN(TestFindVehicles)
#include "tst_findvehicles.moc"
