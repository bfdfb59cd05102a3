/*
 * Drives the vehicle register and its dialog through a running application and checks three places
 * that must agree: the list, the dataset behind it and the rows in auta.db. A test prepares a
 * folder, starts the application over it, registers steps for the next modal dialog through
 * inNextDialog and only then clicks the button that opens it. Checks on list and dataset follow
 * the click; the file is read after the inner block has ended the run. Messages and questions go
 * to a recorder, and two flags tell whether the dialog was seen and whether it failed to close.
 */
#include "app/mainwindow.h"
#include "app/style.h"
#include "app/windows.h"
#include "fleet/model/fleet.h"
#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/messages.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclespage.h"
#include "tests/support/appfolder.h"
#include "tests/support/gui.h"
#include "tests/support/running.h"
#include "tests/support/testmain.h"

#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using data::DatasetState;
using fleet::VehicleDialog;
using testsupport::AppFolder;
using testsupport::typeText;
using testsupport::clickTab;

namespace {

const QString kTransport = u"TARVIK 2015 - TRANSPORT"_s;
// Object names, not captions: find and clickButton look buttons up by these, while the visible
// texts are checked once, in pageShowsTheListAndItsButtons.
const QString kOk = u"AdvGlowButton25"_s;
const QString kAnuluj = u"AdvGlowButton26"_s;
const QString kDodaj = u"AdvGlowButton40"_s;
const QString kEdytuj = u"AdvGlowButton42"_s;
const QString kUsun = u"AdvGlowButton41"_s;

// The columns of `auta` that the system names.
const QStringList kColumns = {u"id"_s,        u"NRREJ"_s,    u"NRREJWEW"_s,  u"MARKA"_s,     u"TYP"_s,
                              u"PRZEZNACZENIE"_s, u"NRSIL"_s, u"NRNAD"_s,     u"NRINW"_s,     u"NRDOW"_s,
                              u"NRKARTY"_s,   u"ROKPR"_s,    u"DATAREJ"_s,   u"KOLOR"_s,     u"DOPMASA"_s,
                              u"MASAWL"_s,    u"LADOWNOSC"_s, u"UDZWIG"_s,   u"RODZAJOPP"_s, u"RODZOPT"_s,
                              u"POJEMNOSC"_s, u"LICZPAS"_s,  u"RODZPAL"_s,   u"SPALANIE"_s,  u"UWAGI"_s,
                              u"PRZEBIEG"_s};

// The fields of the visible pages: page, group box, label, column.
struct FieldRow
{
    int page;
    QString group;
    QString label;
    QString column;
};
// The label does double duty: everyFieldWritesItsColumn types it into the field as test data. The
// labels must therefore stay distinct, or two fields writing each other's column would go
// unnoticed. Rows of one page stand together, which keeps the tab clicks few. UWAGI is missing
// because it sits in no group box and is tested apart.
const QList<FieldRow> kFields = {
    {VehicleDialog::PageOgolne, u"Identyfikacja"_s, u"Nr rejestracyjny"_s, u"NRREJ"_s},
    {VehicleDialog::PageOgolne, u"Identyfikacja"_s, u"Nr rej. wewn."_s, u"NRREJWEW"_s},
    {VehicleDialog::PageOgolne, u"Identyfikacja"_s, u"Marka"_s, u"MARKA"_s},
    {VehicleDialog::PageOgolne, u"Identyfikacja"_s, u"Typ"_s, u"TYP"_s},
    {VehicleDialog::PageOgolne, u"Identyfikacja"_s, u"Przeznaczenie"_s, u"PRZEZNACZENIE"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Nr silnika"_s, u"NRSIL"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Nr fabr. nadwozia"_s, u"NRNAD"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Nr inwentarzowy"_s, u"NRINW"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Nr dow. rejestr."_s, u"NRDOW"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Nr karty pojazdu"_s, u"NRKARTY"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Rok produkcji"_s, u"ROKPR"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Data rejestracji"_s, u"DATAREJ"_s},
    {VehicleDialog::PageOgolne, u"Dane szczegółowe"_s, u"Kolor nadwozia"_s, u"KOLOR"_s},
    {VehicleDialog::PageDaneTechniczne, u"Masy"_s, u"Dop. masa całk."_s, u"DOPMASA"_s},
    {VehicleDialog::PageDaneTechniczne, u"Masy"_s, u"Masa własna"_s, u"MASAWL"_s},
    {VehicleDialog::PageDaneTechniczne, u"Masy"_s, u"Ładowność"_s, u"LADOWNOSC"_s},
    {VehicleDialog::PageDaneTechniczne, u"Masy"_s, u"Udźwig"_s, u"UDZWIG"_s},
    {VehicleDialog::PageDaneTechniczne, u"Inne"_s, u"Rodzaj opon przód"_s, u"RODZAJOPP"_s},
    {VehicleDialog::PageDaneTechniczne, u"Inne"_s, u"Rodzaj opon tył"_s, u"RODZOPT"_s},
    {VehicleDialog::PageDaneTechniczne, u"Inne"_s, u"Pojemność silnika"_s, u"POJEMNOSC"_s},
    {VehicleDialog::PageDaneTechniczne, u"Inne"_s, u"Liczba pasażerów"_s, u"LICZPAS"_s},
    {VehicleDialog::PageDaneTechniczne, u"Paliwo"_s, u"Rodzaj paliwa"_s, u"RODZPAL"_s},
    {VehicleDialog::PageDaneTechniczne, u"Paliwo"_s, u"Spalanie"_s, u"SPALANIE"_s},
};

// Types at the end of a field of the dialog, as a user who clicked into it would.
void typeInto(VehicleDialog *d, const QString &column, const QString &text)
{
    QWidget *w = d->control(column);
    QVERIFY2(w, qPrintable(column));
    // The field's page must already be in front; this helper, unlike a user, does not change tabs
    // by itself.
    QVERIFY2(w->isVisible(), qPrintable(column));
    w->setFocus();
    // end(false) moves the cursor without selecting, which also drops a selection that came with
    // the focus, so the text is appended: "Scania" and " R450" give "Scania R450". Other editors,
    // such as the multi-line UWAGI, get Ctrl+End, which goes to the end of the whole text and not
    // just of the line.
    if (auto *e = qobject_cast<QLineEdit *>(w))
        e->end(false);
    else
        QTest::keyClick(w, Qt::Key_End, Qt::ControlModifier);
    typeText(w, text);
}

// Makes an SQL string literal; a quote inside is doubled, so d'Or becomes 'd''Or'. An empty string
// gives '' and not NULL.
QString sqlText(const QString &s)
{
    return u"'"_s + QString(s).replace(u"'"_s, u"''"_s) + u"'"_s;
}

// The identifier counter of the prepared folders.
const QString kCounter = u"57"_s;

// The folder's auta.db emptied, with the given vehicles (MARKA, NRREJ, ROKPR) and one row in
// each insurance table; the counter at kCounter.
void prepareVehicles(const AppFolder &folder, const QList<QStringList> &vehicles)
{
    // Leaves exactly one row in the counter table, so that the tests can compare the whole table
    // with a single value.
    folder.exec(u"ulvex.db"_s, u"delete from id; insert into id (id) values (%1)"_s.arg(kCounter));
    folder.exec(u"auta.db"_s, u"delete from auta; delete from oc; delete from ac; delete from nw; "
                              "delete from wineta;"_s);
    // Ids run from 100 in the order given, so "order by id" returns the vehicles as listed, and
    // none of them meets the 57 that a new vehicle receives.
    int id = 100;
    // Each inner list needs its three values in this order: make, registration number, year. The
    // texts go into one arg call, which replaces the markers in a single pass, so a "%1" inside a
    // value would not be replaced again.
    for (const QStringList &v : vehicles)
        folder.exec(u"auta.db"_s, u"insert into auta (id, MARKA, NRREJ, ROKPR, UWAGI) values (%1, %2, %3, %4, "
                                  "'uwagi')"_s.arg(QString::number(id++), sqlText(v[0]), sqlText(v[1]), sqlText(v[2])));
    // The four tables name the same things differently: WAZNADO or WAZNA, UBEZPIECZYCIEL or UBEZP,
    // WART or WARTOSC. Neither these rows nor the vehicles get a key (KLUCZAUTA, KLUCZ), yet
    // dialogPagesAndTabs expects one row in each of the grids.
    folder.exec(u"auta.db"_s, u"insert into oc (WAZNADO, UBEZPIECZYCIEL, NRPOLISY, WART) values "
                              "('2026-01-31', 'Ubezpieczyciel OC', 'OC/1', '1200');"
                              "insert into ac (WAZNA, UBEZP, NR, WART) values ('2026-02-28', 'AC S.A.', 'AC/1', '900');"
                              "insert into nw (WAZNA, UBEZP, NRPOLISY, WARTOSC) values "
                              "('2026-03-31', 'NW S.A.', 'NW/1', '100');"
                              "insert into wineta (WAZNA, UBEZP, NRPOLISY, WARTOSC) values "
                              "('2026-04-30', 'Wineta', 'W/1', '50');"_s);
}

// The application running over a folder.
struct Running : testsupport::RunningApp {
    using RunningApp::RunningApp;
    // The dataset behind the register. Its state tells whether an edit is open, its
    // pendingChangeCount whether a finished change still waits to be written.
    data::Dataset *adauta() const { return fdb()->adauta; }
};

} // namespace

// Qt Test runs each private slot, and each row of its _data function, between init and cleanup.
// The flags and the recorder are members because the steps run inside a modal dialog, out of reach
// of the test's own return values.
class TestVehicles : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        recorder.start();
        // The callback of inNextDialog only ever sets these to true, so without the reset a dialog
        // seen in one test would count for the next.
        stayedOpen = false;
        dialogSeen = false;
    }
    void cleanup()
    {
        recorder.finish();
    }

    // The list: its columns and titles, the buttons of its bar, the question before Ctrl+Delete.
    void pageShowsTheListAndItsButtons()
    {
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}, {u"Scania"_s, u"KR 9"_s, u"2015"_s}});
        Running run(folder);
        // Starting over this folder must be silent; a message here would otherwise be taken for
        // the result of a later click.
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
        QCOMPARE(run.gl()->contentPage(), int(app::ContentVehicles));
        QCOMPARE(run.grid()->parentWidget(), run.gl()->TabSheet8);
        // the seven columns of the register, then the nearest deadline of each vehicle
        QCOMPARE(run.grid()->visibleTitles(), (QStringList{u"MARKA"_s, u"ROK PROUKCJI"_s, u"NR REJESTRACYJNY"_s,
                                                            u"NR DOWODU"_s, u"POJEMNOSC"_s, u"NR SILNIKA"_s,
                                                            u"PRZEBIEG"_s, u"Najbliższy termin"_s}));
        QCOMPARE(run.grid()->model()->rowCount(), 2);
        // The column order of the list differs from that of prepareVehicles: the year comes
        // second, the registration number third.
        QCOMPARE(run.gridRow(0).mid(0, 3), (QStringList{u"MAN"_s, u"2009"_s, u"WE 123"_s}));
        QVERIFY(run.grid()->confirmDelete());

        const QList<std::pair<QString, QString>> shown = {
            {kDodaj, u"Dodaj "_s}, {kEdytuj, u"Edytuj"_s}, {kUsun, u"Usuń "_s}};
        // Lower than a position inside the window, so the first button passes; from then on each
        // one has to start further right than the one before.
        int x = -1;
        for (const auto &[name, caption] : shown) {
            auto *b = testsupport::find<QPushButton>(run.gl(), name);
            QVERIFY(b);
            QCOMPARE(b->text(), caption);
            QVERIFY(b->isVisible());
            QVERIFY(!b->icon().isNull());
            QVERIFY(!b->accessibleName().isEmpty());
            // Positions are mapped to the main window, because a plain x() is relative to the
            // parent and would not compare across different parents.
            QVERIFY(b->mapTo(run.gl(), QPoint()).x() > x); // left to right
            x = b->mapTo(run.gl(), QPoint()).x();
            // Compares top edges only: the button has to begin lower than the grid does.
            QVERIFY(b->mapTo(run.gl(), QPoint()).y() > run.grid()->mapTo(run.gl(), QPoint()).y());
        }
        // "Dokumenty" comes with the fleet's layout
        auto *documents = testsupport::find<QPushButton>(run.gl(), u"AdvGlowButton43"_s);
        QVERIFY(documents);
        QCOMPARE(documents->text(), u"Dokumenty"_s);
        QVERIFY(documents->isVisible());
        // "Drukuj" at the right end of the bar, opening its menu
        auto *print = testsupport::find<QPushButton>(run.gl(), u"AdvGlowButton44"_s);
        QVERIFY(print);
        QCOMPARE(print->text(), u"Drukuj"_s);
        QVERIFY(print->isVisible());
        QVERIFY(print->menu());
        QVERIFY(print->mapTo(run.gl(), QPoint()).x() > documents->mapTo(run.gl(), QPoint()).x());

        // A double click on a vehicle does nothing.
        QTest::mouseDClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(1, 0).center());
        // The double click still makes row 1 current, as a single one would; it just opens neither
        // an edit nor the dialog.
        QCOMPARE(run.adauta()->currentRow(), 1);
        QCOMPARE(run.adauta()->state(), DatasetState::Browse);
        QVERIFY(!run.dauta()->isVisible());
        QVERIFY(recorder->messages.isEmpty());
    }

    // "Edytuj" and "Usuń " on an empty register say "Wybierz pojazd" and change nothing.
    void emptyRegisterAsksForAVehicle_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Edytuj") << kEdytuj;
        QTest::newRow("Usuń ") << kUsun;
    }
    void emptyRegisterAsksForAVehicle()
    {
        QFETCH(QString, button);
        AppFolder folder;
        // An empty register, though the insurance tables still get their rows, so the answer
        // depends on the vehicles alone.
        prepareVehicles(folder, {});
        Running run(folder);
        QVERIFY(testsupport::clickButton(run.gl(), button));
        // The whole list is compared, so a second message after "Wybierz pojazd" would fail too.
        QCOMPARE(recorder->messages, QStringList{u"Wybierz pojazd"_s});
        QVERIFY(!run.dauta()->isVisible());
        QCOMPARE(run.adauta()->state(), DatasetState::Browse);
        QCOMPARE(run.adauta()->pendingChangeCount(), 0);
    }

    // "Ok" on a new vehicle with nothing typed stores a row holding only its id, which is the
    // counter's value; the counter does not move on.
    void okOnNewVehicleStoresOnlyItsId()
    {
        AppFolder folder;
        prepareVehicles(folder, {});
        const QString counter = kCounter;
        {
            Running run(folder);
            // Registered before the click below. The steps see the dataset while the dialog is
            // open: already in Insert, with the id filled in before anything is typed.
            inNextDialog([&](VehicleDialog *d) {
                QCOMPARE(d->windowTitle(), u"Samochody"_s);
                QCOMPARE(run.adauta()->state(), DatasetState::Insert);
                QCOMPARE(run.adauta()->field(u"id"_s).toString(), counter);
            }, kOk);
            // The click comes back when the dialog is closed, so the flags and the dataset can be
            // checked on the next lines.
            QVERIFY(testsupport::clickButton(run.gl(), kDodaj));
            QVERIFY(dialogSeen);
            QVERIFY(!stayedOpen);
            QCOMPARE(run.adauta()->state(), DatasetState::Browse);
            // Browse alone would not prove a write, as a posted row may still be waiting; zero
            // pending changes means it has gone to the file.
            QCOMPARE(run.adauta()->pendingChangeCount(), 0);
            QCOMPARE(run.grid()->model()->rowCount(), 1);
            QVERIFY(recorder->messages.isEmpty());
        }
        QCOMPARE(folder.query(u"auta.db"_s, u"select count(*) from auta"_s), QStringList{u"1"_s});
        QCOMPARE(folder.query(u"auta.db"_s, u"select id from auta"_s), QStringList{counter});
        // mid(1) leaves out the id. quote separates NULL from an empty string, which would appear
        // as '', so fields merely shown in the dialog must not store empty texts.
        for (const QString &column : kColumns.mid(1))
            QCOMPARE(folder.query(u"auta.db"_s, u"select quote(%1) from auta"_s.arg(column)),
                     QStringList{u"NULL"_s});
        // Still 57: taking the counter's value for a new vehicle does not advance it.
        QCOMPARE(folder.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{counter});
    }

    // Two vehicles added one after the other receive the same id.
    void twoNewVehiclesShareTheId()
    {
        AppFolder folder;
        prepareVehicles(folder, {});
        const QString counter = kCounter;
        {
            Running run(folder);
            // The number typed is what keeps the two rows apart, since both carry id 57.
            for (const QString &nr : {u"WE 1"_s, u"WE 2"_s}) {
                inNextDialog([&](VehicleDialog *d) { typeInto(d, u"NRREJ"_s, nr); }, kOk);
                QVERIFY(testsupport::clickButton(run.gl(), kDodaj));
                QVERIFY(!stayedOpen);
            }
            QCOMPARE(run.grid()->model()->rowCount(), 2);
            QVERIFY(recorder->messages.isEmpty());
        }
        // Expected are "WE 1/57" and "WE 2/57"; code that looks a vehicle up by id alone cannot
        // tell such rows apart.
        QCOMPARE(folder.query(u"auta.db"_s, u"select NRREJ || '/' || id from auta order by NRREJ"_s),
                 (QStringList{u"WE 1/"_s + counter, u"WE 2/"_s + counter}));
        QCOMPARE(folder.query(u"ulvex.db"_s, u"select id from id"_s), QStringList{counter});
    }

    // An empty counter cannot give an identifier: "Dodaj " stops with the conversion error
    // before anything is inserted or the dialog opens.
    void emptyCounterStopsAdding()
    {
        AppFolder folder;
        prepareVehicles(folder, {});
        // The counter's row stays and only its value becomes NULL, so the error comes from the
        // conversion and not from a missing row.
        folder.exec(u"ulvex.db"_s, u"update id set id = null"_s);
        Running run(folder);
        // The start of the application does not stumble over the empty counter; the message comes
        // only with the click.
        QVERIFY(recorder->messages.isEmpty());
        auto *dodaj = testsupport::find<QPushButton>(run.gl(), kDodaj);
        QTest::mouseClick(dodaj, Qt::LeftButton);
        QCOMPARE(recorder->messages,
                 QStringList{u"Could not convert variant of type (Null) into type (Integer)"_s});
        QVERIFY(!run.dauta()->isVisible());
        QCOMPARE(run.adauta()->state(), DatasetState::Browse);
        // Together with Browse this shows that the error struck before a row was begun, so nothing
        // has to be cancelled.
        QCOMPARE(run.adauta()->recordCount(), 0);
    }

    // Every field of the visible pages writes its own column; each label stands right-aligned
    // to the left of its field and names it.
    void everyFieldWritesItsColumn()
    {
        AppFolder folder;
        prepareVehicles(folder, {});
        {
            Running run(folder);
            inNextDialog([&](VehicleDialog *d) {
                for (const FieldRow &f : kFields) {
                    // The fields come grouped by page, so the tab is clicked only on a change of
                    // page. It must be in front, because typeInto refuses hidden fields.
                    if (d->pager->currentIndex() != f.page)
                        clickTab(d, f.page);
                    QWidget *w = d->control(f.column);
                    QVERIFY2(w, qPrintable(f.column));
                    QCOMPARE(w->accessibleName(), f.label);
                    // The group box has to be the field's direct parent; the position checks below
                    // compare coordinates within it.
                    auto *box = qobject_cast<QGroupBox *>(w->parentWidget());
                    QVERIFY2(box && box->title() == f.group, qPrintable(f.column));
                    QVERIFY(d->pager->widget(f.page)->isAncestorOf(box));
                    QLabel *label = nullptr;
                    // The label is found through its buddy, the link that also leads a keyboard
                    // shortcut to the field, and not through its text, which is checked
                    // separately.
                    for (QLabel *l : box->findChildren<QLabel *>())
                        if (l->buddy() == w)
                            label = l;
                    QVERIFY2(label, qPrintable(f.column));
                    QCOMPARE(label->text(), f.label);
                    QVERIFY(label->alignment() & Qt::AlignRight);
                    QVERIFY(label->geometry().right() < w->geometry().left());
                    // The two vertical spans must overlap, which puts label and field on one line
                    // without equal heights: a label from 10 to 26 beside a field from 8 to 30
                    // passes, as 26 > 8 and 10 < 30.
                    QVERIFY(label->geometry().bottom() > w->geometry().top() &&
                            label->geometry().top() < w->geometry().bottom());
                    // DATAREJ is the one date among the fields and is set directly; typing into
                    // the picker is the matter of typedRegistrationDateIsStored.
                    if (auto *date = qobject_cast<components::DBDateEdit *>(w)) {
                        QCOMPARE(date->dataSource(), run.fdb()->Dataauta);
                        date->setDate(QDate(2014, 5, 6));
                    } else {
                        QCOMPARE(qobject_cast<components::DBEdit *>(w)->dataSource(), run.fdb()->Dataauta);
                        typeInto(d, f.column, f.label);
                    }
                }
                clickTab(d, VehicleDialog::PageUwagi);
                QCOMPARE(d->control(u"UWAGI"_s)->accessibleName(), u"Uwagi"_s);
                typeInto(d, u"UWAGI"_s, u"Zmiana oleju co 30 tys. km"_s);
            }, kOk);
            QVERIFY(testsupport::clickButton(run.gl(), kDodaj));
            QVERIFY(dialogSeen);
            QVERIFY(recorder->messages.isEmpty());
        }
        // The column must hold the label of its own field, so a wrong binding shows at once: with
        // two fields swapped, MARKA would contain "Typ". Even ROKPR takes its label, as this table
        // does not insist on a number.
        for (const FieldRow &f : kFields) {
            const QString expected = f.column == u"DATAREJ"_s ? u"2014-05-06"_s : f.label;
            QCOMPARE(folder.query(u"auta.db"_s, u"select %1 from auta"_s.arg(f.column)), QStringList{expected});
        }
        QCOMPARE(folder.query(u"auta.db"_s, u"select UWAGI from auta"_s),
                 QStringList{u"Zmiana oleju co 30 tys. km"_s});
    }

    // The dialog: caption, client size, pages in order with three tabs shown; Ctrl+Tab walks
    // the shown tabs only; the hidden pages carry their grids and lists.
    void dialogPagesAndTabs()
    {
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}});
        Running run(folder);
        // The dialog exists from the start and is merely hidden, so its captions, size and
        // bindings can be examined without opening it.
        VehicleDialog *d = run.dauta();
        QCOMPARE(d->objectName(), u"dauta"_s);
        QCOMPARE(d->windowTitle(), u"Samochody"_s);
        QCOMPARE(d->size(), QSize(751, 562));
        const QStringList captions = {u"Ogólne"_s,     u"Dane techniczne"_s,       u"Eksploatacja"_s,
                                      u"Użytkowanie"_s, u"Wyposażenie"_s,          u"Ubezpieczenia/Winiety"_s,
                                      u"Kolizje"_s,    u"Uwagi"_s,                 u"Koszty"_s};
        QCOMPARE(d->pager->count(), captions.size());
        // Pages 3 and 4, "Użytkowanie" and "Wyposażenie", keep their captions and positions but
        // show no tab, so page numbers are not the same as positions among the visible tabs.
        for (int i = 0; i < captions.size(); ++i) {
            QCOMPARE(d->pager->tabText(i), captions[i]);
            // "Eksploatacja", "Ubezpieczenia/Winiety", "Kolizje" and "Koszty" (after the dialog's first
            // pages) are offered with the fleet's layout
            QCOMPARE(d->pager->isTabVisible(i), i != 3 && i != 4);
        }
        QCOMPARE(d->AdvGlowButton25->text(), u"Ok"_s);
        QCOMPARE(d->AdvGlowButton26->text(), u"Anuluj"_s);

        // the insurance grids and the collisions grid over their own tables' columns
        const QStringList titles = {u"Ważna do"_s, u"Ubezpieczyciel"_s, u"Nr polisy"_s, u"Wartość"_s};
        for (components::DBGrid *g : {d->GridOC, d->GridAC, d->GridNW, d->GridWineta}) {
            QCOMPARE(g->visibleTitles(), titles);
            // (a vehicle's lists are read in idle time)
            QTRY_COMPARE(g->model()->rowCount(), 1);
            QVERIFY(g->horizontalHeader()->font().bold());
            QVERIFY(g->horizontalHeader()->defaultAlignment() & Qt::AlignHCenter);
        }
        QCOMPARE(d->GridOC->dataSource(), run.fdb()->Dataoc);
        QCOMPARE(d->GridAC->dataSource(), run.fdb()->Dataac);
        QCOMPARE(d->GridNW->dataSource(), run.fdb()->Datanw);
        QCOMPARE(d->GridWineta->dataSource(), run.fdb()->Datawin);
        // The model's columns follow the fields of the dataset, so fieldIndex leads to the cell
        // whatever columns the grid displays.
        QCOMPARE(d->GridOC->model()->index(0, run.fdb()->adoc->fieldIndex(u"UBEZPIECZYCIEL"_s)).data().toString(),
                 u"Ubezpieczyciel OC"_s);
        QCOMPARE(d->GridKolizje->visibleTitles(), (QStringList{u"Data zdarzenia"_s, u"Kierujący"_s, u"Nr szkody"_s,
                                                               u"Koszt naprawy"_s, u"Odszk. AC"_s, u"Odszk. OC"_s}));
        // The collisions come from the fleet module's own source, not from the data module that
        // serves the insurance grids.
        QCOMPARE(d->GridKolizje->dataSource(), run.windows()->fleet->Datakol);
        // These belong to the vehicle itself and are bound to the register's source, although they
        // share a page with the lists. LICZNIK here is a column of auta, not the one of a fill.
        for (const QString &c : {u"PRZEBIEG"_s, u"PRZEBIEGWF"_s, u"LICZNIK"_s, u"PALIWO"_s, u"COILEKM"_s,
                                 u"DATAPREJ"_s}) {
            QWidget *w = d->control(c);
            QVERIFY2(w, qPrintable(c));
            QVERIFY(d->pager->widget(VehicleDialog::PageEksploatacja)->isAncestorOf(w));
            if (auto *date = qobject_cast<components::DBDateEdit *>(w))
                QCOMPARE(date->dataSource(), run.fdb()->Dataauta);
            else
                QCOMPARE(qobject_cast<components::DBEdit *>(w)->dataSource(), run.fdb()->Dataauta);
        }

        inNextDialog([&](VehicleDialog *dlg) {
            QCOMPARE(dlg->pager->currentIndex(), int(VehicleDialog::PageOgolne));
            // The focus starts inside a page, so Ctrl+Tab has to work from a field and not only
            // from the tab bar.
            dlg->control(u"NRREJ"_s)->setFocus();
            QList<int> seen;
            // Five presses go from "Ogólne" over pages 1, 2, 5, 6 and 7, leaving out the hidden 3
            // and 4. "Koszty" would be the sixth and is not reached.
            for (int i = 0; i < 5; ++i) {
                QTest::keyClick(dlg->control(u"NRREJ"_s), Qt::Key_Tab, Qt::ControlModifier);
                seen << dlg->pager->currentIndex();
            }
            QCOMPARE(seen, (QList<int>{VehicleDialog::PageDaneTechniczne, VehicleDialog::PageEksploatacja,
                                       VehicleDialog::PageUbezpieczenia, VehicleDialog::PageKolizje,
                                       VehicleDialog::PageUwagi}));
            // Esc and Enter in a field do not end the dialog; Enter on a focused button presses it.
            QTest::keyClick(dlg->control(u"DOPMASA"_s), Qt::Key_Return);
            QTest::keyClick(dlg->control(u"DOPMASA"_s), Qt::Key_Escape);
            QVERIFY(dlg->isVisible());
            // Neither key may have touched the edit: the dialog is still up and the dataset still
            // open for changes.
            QCOMPARE(run.adauta()->state(), DatasetState::Edit);
            dlg->AdvGlowButton26->setFocus();
            QTest::keyClick(dlg->AdvGlowButton26, Qt::Key_Return);
            QVERIFY(!dlg->isVisible());
            // Browse has to be reached by the Enter press itself, as inNextDialog presses "Anuluj"
            // only after these steps. By then the dialog is hidden, so stayedOpen remains false.
            QCOMPARE(run.adauta()->state(), DatasetState::Browse);
        }, kAnuluj);
        QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
        QVERIFY(dialogSeen);
        QVERIFY(!stayedOpen);
        QVERIFY(recorder->messages.isEmpty());
    }

    // "Anuluj" after typing on several pages discards all of it: the list, the dataset and
    // the file keep the vehicle as it was (or no new vehicle).
    void cancelDiscardsEveryPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("edit") << kEdytuj;
        QTest::newRow("new vehicle") << kDodaj;
    }
    void cancelDiscardsEveryPage()
    {
        QFETCH(QString, button);
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}});
        {
            Running run(folder);
            // Taken before the dialog opens and compared as a whole row afterwards, so a change in
            // a column that nobody typed into would show as well.
            const QStringList before = run.gridRow(0);
            inNextDialog([&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageOgolne);
                // Typing appends: an edited vehicle reads "WE 123X" until the cancel, a new one
                // just "X".
                typeInto(d, u"NRREJ"_s, u"X"_s);
                typeInto(d, u"MARKA"_s, u"ł"_s);
                qobject_cast<components::DBDateEdit *>(d->control(u"DATAREJ"_s))->setDate(QDate(2020, 1, 2));
                clickTab(d, VehicleDialog::PageDaneTechniczne);
                typeInto(d, u"POJEMNOSC"_s, u"12000"_s);
                clickTab(d, VehicleDialog::PageUwagi);
                typeInto(d, u"UWAGI"_s, u" i więcej"_s);
                // Makes sure the typing reached the dataset; otherwise there would be nothing to
                // discard and the test would prove nothing.
                QVERIFY(run.adauta()->isModified());
            }, kAnuluj);
            QVERIFY(testsupport::clickButton(run.gl(), button));
            QVERIFY(dialogSeen);
            QVERIFY(!stayedOpen);
            QCOMPARE(run.adauta()->state(), DatasetState::Browse);
            QCOMPARE(run.adauta()->pendingChangeCount(), 0);
            // One row for both buttons: the vehicle begun with "Dodaj " must leave the list again.
            QCOMPARE(run.grid()->model()->rowCount(), 1);
            QCOMPARE(run.gridRow(0), before);
            // the controls show the vehicle as it is again
            QCOMPARE(qobject_cast<QLineEdit *>(run.dauta()->control(u"NRREJ"_s))->text(), u"WE 123"_s);
            // After a cancelled "Dodaj " the controls must show the old vehicle too, so the
            // dataset has to return to the row that was current before.
            QCOMPARE(qobject_cast<QPlainTextEdit *>(run.dauta()->control(u"UWAGI"_s))->toPlainText(), u"uwagi"_s);
            // The registration date is NULL in the file, so the picker has to be blank again and
            // not keep 2020-01-02.
            QVERIFY(qobject_cast<components::DBDateEdit *>(run.dauta()->control(u"DATAREJ"_s))->isBlank());
        }
        QCOMPARE(folder.query(u"auta.db"_s, u"select count(*) from auta"_s), QStringList{u"1"_s});
        // The two empty columns go through quote, because joining a bare NULL would make the whole
        // expression NULL. The result reads as MAN, WE 123, 2009, NULL, NULL, uwagi run together.
        QCOMPARE(folder.query(u"auta.db"_s, u"select MARKA || NRREJ || ROKPR || quote(DATAREJ) || quote(POJEMNOSC) "
                                            "|| UWAGI from auta"_s),
                 QStringList{u"MANWE 1232009NULLNULLuwagi"_s});
    }

    // "Edytuj" then "Ok" writes the typed change to the file at once.
    void editThenOkWritesTheChange()
    {
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}, {u"Scania"_s, u"KR 9"_s, u"2015"_s}});
        {
            Running run(folder);
            // "Edytuj" works on the current row, so the second vehicle is clicked first; the
            // "Scania" check in the dialog confirms that the right one was opened.
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(1, 0).center());
            QCOMPARE(run.adauta()->currentRow(), 1);
            inNextDialog([&](VehicleDialog *d) {
                QCOMPARE(qobject_cast<QLineEdit *>(d->control(u"MARKA"_s))->text(), u"Scania"_s);
                typeInto(d, u"MARKA"_s, u" R450"_s);
            }, kOk);
            QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
            QVERIFY(!stayedOpen);
            QCOMPARE(run.gridRow(1).value(0), u"Scania R450"_s);
            // Nothing pending right after "Ok" shows that the write happened then and not at the
            // end of the run.
            QCOMPARE(run.adauta()->pendingChangeCount(), 0);
        }
        // Ids 100 and 101 keep the order in which the vehicles were given, so MAN comes first and
        // must be unchanged.
        QCOMPARE(folder.query(u"auta.db"_s, u"select MARKA from auta order by id"_s),
                 (QStringList{u"MAN"_s, u"Scania R450"_s}));
    }

    // The dialog opens on "Ogólne" the first time and afterwards on the page left last.
    void dialogReopensOnThePageLeftLast()
    {
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}});
        Running run(folder);
        // No page has the number -1, so steps that never ran cannot pass the comparison below.
        int openedOn = -1;
        QWidget *focused = nullptr;
        inNextDialog([&](VehicleDialog *d) {
            openedOn = d->pager->currentIndex();
            // Only the pointer is kept and compared after the dialog has closed; that works
            // because the dialog and its controls live on in the application.
            focused = d->focusWidget();
            clickTab(d, VehicleDialog::PageDaneTechniczne);
        }, kAnuluj);
        QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
        QCOMPARE(openedOn, int(VehicleDialog::PageOgolne));
        QCOMPARE(focused, run.dauta()->control(u"NRREJ"_s)); // the cursor starts in the first field

        // Opened with "Dodaj " after an "Edytuj" that ended in "Anuluj": the page is remembered
        // across both ways in and both ways out. The focus goes to the first field of that page,
        // not to NRREJ.
        inNextDialog([&](VehicleDialog *d) {
            openedOn = d->pager->currentIndex();
            focused = d->focusWidget();
            QVERIFY(d->control(u"DOPMASA"_s)->isVisible());
            clickTab(d, VehicleDialog::PageUwagi);
        }, kOk);
        // "Ok" stores an extra vehicle here, which does no harm, as this test looks only at pages
        // and focus.
        QVERIFY(testsupport::clickButton(run.gl(), kDodaj));
        QCOMPARE(openedOn, int(VehicleDialog::PageDaneTechniczne));
        QCOMPARE(focused, run.dauta()->control(u"DOPMASA"_s));

        inNextDialog([&](VehicleDialog *d) { openedOn = d->pager->currentIndex(); }, kAnuluj);
        QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
        QCOMPARE(openedOn, int(VehicleDialog::PageUwagi));
        QVERIFY(recorder->messages.isEmpty());
    }

    // "Data rejestracji" typed with the keyboard, Tab, "Ok": the file holds the date typed;
    // an emptied picker stores NULL; an impossible date keeps the stored one and is explained.
    void typedRegistrationDateIsStored_data()
    {
        // Already an SQL literal, quotes included, because it is joined straight onto the update
        // statement.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("keys"); // typed over the whole text; empty: the text deleted
        // Also a literal, as quote returns it, so NULL and a date can be compared in the same way.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("messages");
        QTest::newRow("empty picker") << u"NULL"_s << u"15.03.1986"_s << u"'1986-03-15'"_s << 0;
        // Without points the digits fill day, month and year in turn: 01022010 is 1 February 2010,
        // not 2 January.
        QTest::newRow("filled picker, digits only") << u"'2009-05-06'"_s << u"01022010"_s << u"'2010-02-01'"_s << 0;
        QTest::newRow("filled picker emptied") << u"'2009-05-06'"_s << QString() << u"NULL"_s << 0;
        // February has no 31st. The date must not roll over into March; the old value stays and
        // one message is expected.
        QTest::newRow("impossible date") << u"'2009-05-06'"_s << u"31.02.2015"_s << u"'2009-05-06'"_s << 1;
    }
    void typedRegistrationDateIsStored()
    {
        QFETCH(QString, before);
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        QFETCH(int, messages);
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}});
        // No where clause is needed, as the folder holds a single vehicle.
        folder.exec(u"auta.db"_s, u"update auta set DATAREJ = "_s + before);
        {
            Running run(folder);
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(0, 0).center());
            inNextDialog([&](VehicleDialog *d) {
                clickTab(d, VehicleDialog::PageOgolne);
                auto *picker = qobject_cast<components::DBDateEdit *>(d->control(u"DATAREJ"_s));
                QVERIFY(picker);
                d->activateWindow();
                // A widget has the keyboard focus only in an active window, so the test waits for
                // the activation before it relies on hasFocus.
                QVERIFY(QTest::qWaitForWindowActive(d));
                picker->setFocus(Qt::MouseFocusReason);
                QVERIFY(picker->hasFocus());
                QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
                // keyClicks sends nothing for an empty text, so the selected date has to be
                // removed with an explicit Delete.
                if (keys.isEmpty())
                    QTest::keyClick(picker, Qt::Key_Delete);
                QTest::keyClicks(picker, keys);
                // Leaving the field is what makes the picker take over the typed text, so Tab has
                // to come before "Ok".
                QTest::keyClick(picker, Qt::Key_Tab);
                QVERIFY(!picker->hasFocus());
                // Waited for rather than read at once, as the message may come only after the
                // focus has moved on. For the valid dates the expected count is zero.
                QTRY_COMPARE(recorder->messages.size(), messages);
            }, kOk);
            QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
            QVERIFY(dialogSeen);
            QVERIFY(!stayedOpen);
        }
        QCOMPARE(folder.query(u"auta.db"_s, u"select quote(DATAREJ) from auta"_s), QStringList{stored});
        // Counted again after "Ok", which must not complain a second time about the same date.
        QCOMPARE(recorder->messages.size(), messages);
        if (messages > 0)
            QVERIFY(recorder->messages.first().contains(u"31.02.2015"_s));
        // The message was expected, so it is cleared before cleanup ends the recording.
        recorder->messages.clear();
    }

    // Ctrl+Delete in the list asks "Delete record?"; OK takes the vehicle off the list and out
    // of the file at once: a run ended right after does not find it again at the next start.
    void ctrlDeleteWritesAtOnce_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("inFile");
        QTest::newRow("OK") << true << QStringList{u"MAN"_s};
        QTest::newRow("Cancel") << false << QStringList{u"MAN"_s, u"Scania"_s};
    }
    void ctrlDeleteWritesAtOnce()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, inFile);
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}, {u"Scania"_s, u"KR 9"_s, u"2015"_s}});
        {
            Running run(folder);
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(1, 0).center());
            // Holds the reply to the coming question, so it has to be set before the key is
            // pressed.
            recorder->answers = {answer};
            // Sent to the grid, which asks the question itself, whereas "Usuń " deletes without
            // asking.
            QTest::keyClick(run.grid(), Qt::Key_Delete, Qt::ControlModifier);
            QCOMPARE(recorder->questions, QStringList{u"Delete record?"_s});
            // The second vehicle is the one selected, so with either answer MAN stays in the first
            // row, as the next line checks.
            QCOMPARE(run.grid()->model()->rowCount(), answer ? 1 : 2);
            QCOMPARE(run.gridRow(0).value(0), u"MAN"_s);
            QCOMPARE(run.adauta()->pendingChangeCount(), 0);
        }
        QCOMPARE(folder.query(u"auta.db"_s, u"select MARKA from auta order by MARKA"_s), inFile);
        {
            // A second run over the same folder is a real restart: its list is read from the file
            // and owes nothing to the first run's memory.
            Running again(folder);
            QCOMPARE(again.grid()->model()->rowCount(), inFile.size());
        }
        QVERIFY(recorder->messages.isEmpty());
    }

    // "Usuń " deletes the current vehicle and writes the deletion at once, without a question;
    // the insurance tables stay as they were.
    void deleteWritesAtOnce()
    {
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}, {u"Scania"_s, u"KR 9"_s, u"2015"_s}});
        {
            Running run(folder);
            QTest::mouseClick(run.grid()->viewport(), Qt::LeftButton, {}, run.grid()->cellRect(0, 0).center());
            QVERIFY(testsupport::clickButton(run.gl(), kUsun));
            // "Usuń " must not ask, unlike Ctrl+Delete in deletion by keyboard; with no answer
            // prepared, a question would also show up here.
            QVERIFY(recorder->questions.isEmpty());
            QVERIFY(recorder->messages.isEmpty());
            QCOMPARE(run.grid()->model()->rowCount(), 1);
            QCOMPARE(run.adauta()->pendingChangeCount(), 0);
        }
        // The first vehicle was selected, so Scania has to survive; the comparison covers the
        // whole table.
        QCOMPARE(folder.query(u"auta.db"_s, u"select MARKA from auta"_s), QStringList{u"Scania"_s});
        // Deleting a vehicle does not cascade to its insurance, so the one row prepared in each
        // table must still be there.
        for (const QString &table : {u"oc"_s, u"ac"_s, u"nw"_s, u"wineta"_s})
            QCOMPARE(folder.query(u"auta.db"_s, u"select count(*) from %1"_s.arg(table)), QStringList{u"1"_s});
    }

    // An insurance table that lacks one of its columns opens without error; its grid simply
    // lacks that column.
    void insuranceTableLackingAColumn_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("oc without WART") << u"oc"_s << u"WART"_s << u"GridOC"_s
                                         << QStringList{u"Ważna do"_s, u"Ubezpieczyciel"_s, u"Nr polisy"_s};
        QTest::newRow("wineta without WAZNA") << u"wineta"_s << u"WAZNA"_s << u"GridWineta"_s
                                              << QStringList{u"Ubezpieczyciel"_s, u"Nr polisy"_s, u"Wartość"_s};
    }
    void insuranceTableLackingAColumn()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, grid);
        QFETCH(QStringList, titles);
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}});
        // The column is removed before the application starts, so startup itself has to cope with
        // the shorter table.
        folder.exec(u"auta.db"_s, u"alter table %1 drop column %2"_s.arg(table, column));
        Running run(folder);
        QVERIFY2(recorder->messages.isEmpty(), qPrintable(recorder->messages.join(u"; ")));
        // A quiet start is not enough by itself: an early stop without a message would look the
        // same, so completion is checked separately.
        QVERIFY(run.gl()->startupCompleted());
        auto *g = testsupport::find<components::DBGrid>(run.dauta(), grid);
        QVERIFY(g);
        // The remaining titles keep their order and the row is still read, so the missing column
        // costs nothing else.
        QCOMPARE(g->visibleTitles(), titles);
        QTRY_COMPARE(g->model()->rowCount(), 1); // read in idle time
        // the dialog works as ever
        inNextDialog([](VehicleDialog *) {}, kAnuluj);
        QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
        QVERIFY(dialogSeen);
    }

    // A value the table refuses: the database's message is shown; the new vehicle stays
    // pending (listed, not in the file) and can be put right with "Edytuj", whose "Ok" then
    // writes it.
    void refusedValueIsReportedAndStaysPending()
    {
        AppFolder folder;
        prepareVehicles(folder, {});
        // The table is rebuilt so that the database itself refuses a value. ROKPR gets integer
        // affinity and a check: SQLite turns "2000" into an integer, which passes, while "dwa
        // tysiące" stays text and fails. The other columns have no type.
        QString create = u"drop table auta; create table auta ("_s;
        for (const QString &c : kColumns) {
            if (c == u"ROKPR"_s)
                create += u"ROKPR integer check (typeof(ROKPR) in ('integer', 'null')), "_s;
            else
                create += c + u", "_s;
        }
        // The loop ends each column with a comma, so the statement needs these further ones to
        // close the list. They are the fields of the "Eksploatacja" page, which the dialog binds
        // to as well.
        create += u"PRZEBIEGWF, LICZNIK, PALIWO, COILEKM, DATAPREJ)"_s;
        folder.exec(u"auta.db"_s, create);
        {
            Running run(folder);
            inNextDialog([&](VehicleDialog *d) {
                typeInto(d, u"NRREJ"_s, u"WE 1"_s);
                typeInto(d, u"ROKPR"_s, u"dwa tysiące"_s);
            }, kOk);
            QVERIFY(testsupport::clickButton(run.gl(), kDodaj));
            QCOMPARE(recorder->messages.size(), 1);
            // The wording comes from SQLite, so only its fixed beginning is looked for; the rest
            // depends on the constraint.
            QVERIFY2(recorder->messages[0].contains(u"CHECK constraint failed"_s), qPrintable(recorder->messages[0]));
            QCOMPARE(run.adauta()->state(), DatasetState::Browse);
            // Browse with one pending change: the row was accepted by the dataset, but its write
            // failed. The list therefore shows a vehicle that the file does not have.
            QCOMPARE(run.adauta()->pendingChangeCount(), 1);
            QCOMPARE(run.grid()->model()->rowCount(), 1);

            inNextDialog([&](VehicleDialog *d) {
                auto *rok = qobject_cast<QLineEdit *>(d->control(u"ROKPR"_s));
                // The refused text must still be in the field, so that the user can correct it and
                // need not type the vehicle anew.
                QCOMPARE(rok->text(), u"dwa tysiące"_s);
                // Replaces the text rather than adding to it; typeInto would give "dwa
                // tysiące2000", which the check refuses again.
                rok->selectAll();
                typeText(rok, u"2000"_s);
            }, kOk);
            QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
            // Still the one message from the first attempt: the second write went through without
            // complaint.
            QCOMPARE(recorder->messages.size(), 1);
            QCOMPARE(run.adauta()->pendingChangeCount(), 0);
        }
        // typeof shows that the typed "2000" arrived as a number, the only form apart from NULL
        // that the check admits. NRREJ was typed in the first dialog and must have survived the
        // failed write.
        QCOMPARE(folder.query(u"auta.db"_s, u"select NRREJ || '/' || ROKPR || '/' || typeof(ROKPR) from auta"_s),
                 QStringList{u"WE 1/2000/integer"_s});
    }

    // "Usuń " whose deletion the file refuses says so; the vehicle stays pending deletion.
    void refusedDeletionIsReported()
    {
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN"_s, u"WE 123"_s, u"2009"_s}});
        // The trigger aborts the delete statement in the database, so the refusal arises at the
        // write and not in the dialog or the dataset.
        folder.exec(u"auta.db"_s, u"create trigger keep before delete on auta begin "
                                  "select raise(abort, 'pojazd w użyciu'); end"_s);
        {
            Running run(folder);
            QVERIFY(testsupport::clickButton(run.gl(), kUsun));
            // The trigger's own text must reach the user alone and unchanged, without an addition
            // from the database layer.
            QCOMPARE(recorder->messages, QStringList{u"pojazd w użyciu"_s});
            // The deletion is kept as a pending change although it failed, while the query after
            // the run finds MAN still in the file.
            QCOMPARE(run.adauta()->pendingChangeCount(), 1);
        }
        QCOMPARE(folder.query(u"auta.db"_s, u"select MARKA from auta"_s), QStringList{u"MAN"_s});
    }

    // Pictures of the page and of the dialog's visible pages, for a look by eye: written when
    // TARVIK_SCREENSHOTS names a folder.
    void screenshots()
    {
        const QString target = qEnvironmentVariable("TARVIK_SCREENSHOTS");
        // Skipped in ordinary runs, as the pictures are for people and nothing compares them; the
        // only checks are that they can be saved.
        if (target.isEmpty())
            QSKIP("TARVIK_SCREENSHOTS is not set");
        QDir().mkpath(target);
        // Applies to the whole application object and is not taken back here, so it stays in force
        // for what follows in the same process.
        app::applySilverStyle(*qApp);
        AppFolder folder;
        prepareVehicles(folder, {{u"MAN TGX 18.440"_s, u"WE 12345"_s, u"2012"_s},
                                 {u"Scania R450"_s, u"KR 9Y771"_s, u"2016"_s},
                                 {u"Volvo FH16"_s, u"PO 4411C"_s, u"2019"_s}});
        // Without a where clause the details go to all three vehicles, so the pictures look filled
        // whichever one is current. The \n is a real line break in the string, which gives UWAGI
        // its two lines.
        folder.exec(u"auta.db"_s, u"update auta set NRDOW = 'DR/BAT 0012345', POJEMNOSC = '12419', "
                                  "NRSIL = 'D2676LF25-00981', PRZEBIEG = '734210', TYP = 'ciągnik siodłowy', "
                                  "PRZEZNACZENIE = 'transport międzynarodowy', NRREJWEW = 'T-07', "
                                  "NRNAD = 'WMA06XZZ7CM612345', NRINW = 'ŚT/2012/07', NRKARTY = 'AAA1234567', "
                                  "DATAREJ = '2012-03-15', KOLOR = 'biały', DOPMASA = '18000 kg', "
                                  "MASAWL = '7450 kg', LADOWNOSC = '10550 kg', UDZWIG = '', "
                                  "RODZAJOPP = '385/65 R22.5', RODZOPT = '315/70 R22.5', LICZPAS = '1', "
                                  "RODZPAL = 'ON', SPALANIE = '31 l/100 km', "
                                  "UWAGI = 'Przegląd techniczny w marcu.\nWymiana opon zimowych w listopadzie.'"_s);
        Running run(folder);
        // A fixed size keeps pictures from different runs comparable.
        run.gl()->resize(1100, 700);
        QVERIFY(run.gl()->TabSheet8->grab().save(target + u"/vehicles-page.png"_s));
        inNextDialog([&](VehicleDialog *d) {
            const QList<std::pair<int, QString>> pages = {{VehicleDialog::PageOgolne, u"ogolne"_s},
                                                          {VehicleDialog::PageDaneTechniczne, u"dane-techniczne"_s},
                                                          {VehicleDialog::PageUwagi, u"uwagi"_s}};
            for (const auto &[page, name] : pages) {
                // grab takes the dialog as it stands, so the page has to be brought to the front
                // before each picture.
                clickTab(d, page);
                QVERIFY(d->grab().save(target + u"/vehicle-dialog-"_s + name + u".png"_s));
            }
            clickTab(d, VehicleDialog::PageOgolne);
        }, kAnuluj);
        QVERIFY(testsupport::clickButton(run.gl(), kEdytuj));
        QVERIFY(dialogSeen);
    }

private:
    // Runs `steps` in the vehicle dialog that the next click opens, then presses `button`
    // (an error it raises is shown as the application shows it). A dialog still open after
    // the press is closed, so that the test goes on, and noted in stayedOpen.
    void inNextDialog(std::function<void(VehicleDialog *)> steps, const QString &button)
    {
        // Only registers the callback and returns; it runs when the caller's click opens the
        // dialog. That is why `steps` and `button` are captured by value: this function's
        // parameters are gone by then. The callers' lambdas refer to their own locals, so the
        // click must follow in the same scope.
        testsupport::onNextModal([this, steps, button](QWidget *w) {
            auto *d = qobject_cast<VehicleDialog *>(w);
            // Another modal window is closed, because the click that opened it would otherwise
            // wait for good. dialogSeen stays false, which tests that check it turn into a
            // failure.
            if (!d) {
                qWarning("the modal window is no vehicle dialog");
                w->close();
                return;
            }
            dialogSeen = true;
            // A failed check inside the steps returns only from the steps, so the button is still
            // pressed and the dialog does not block the rest of the run.
            steps(d);
            // clickButton lets an error of the button's handler through. It is caught here and
            // handed to the application's own reporting, so it ends among the recorded messages,
            // where the tests look for it.
            try {
                testsupport::clickButton(d, button);
            } catch (...) {
                platform::Application::reportCurrentException(); // as for a real click
            }
            // Read after the press: an "Ok" that was turned down leaves the dialog up. It is noted
            // before reject hides the dialog and the evidence with it.
            if (d->isVisible()) {
                stayedOpen = true;
                d->reject();
            }
        });
    }

    // Holds messages, questions and the prepared answers; messages pile up during a test, so
    // counts such as "still 1" refer to everything since init.
    testsupport::RecordedMessages recorder;
    // Meaningful only after a click that followed inNextDialog; false also when no dialog
    // appeared, so it is best read together with dialogSeen.
    bool stayedOpen = false;
    bool dialogSeen = false;
};

TARVIK_TEST_MAIN(TestVehicles)
#include "tst_vehicles.moc"
