/*
 * Fills the employees page with the register on the left, three absence lists in tabs on the right
 * and a button bar below, and carries out their commands. A click in the register makes the three
 * lists follow that employee, and a new absence takes its link from the register's current record.
 * The add and edit commands prepare the dataset first and then show the dialog, which works on
 * that current record. Each command runs inside platform::runReported.
 */
#include "records/employeespage.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/idcounter.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "records/employeedialog.h"
#include "records/formparts.h"
#include "records/holidaydialog.h"
#include "records/latearrivaldialog.h"
#include "records/recordbook.h"
#include "records/sickleavedialog.h"
#include "components/widgets/pagecontrol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

namespace {

QIcon addIcon() { return components::picture(u"add"_s); }
QIcon editIcon() { return components::picture(u"edit"_s); }
QIcon deleteIcon() { return components::picture(u"delete"_s); }
QIcon printIcon() { return components::picture(u"print"_s); }
} // namespace

// The object is a child of `page`, so Qt deletes it together with the page. The buttons and grids
// are made first, then placed, and connected last.
EmployeesPage::EmployeesPage(QWidget *page, data::DataModule *fdb, platform::Lazy<EmployeeDialog> &dprac,
                             platform::Lazy<LateArrivalDialog> &spozn, platform::Lazy<SickLeaveDialog> &l44,
                             platform::Lazy<HolidayDialog> &urlopy1)
    : QObject(page), m_fdb(fdb), m_dprac(dprac), m_spozn(spozn), m_l44(l44), m_urlopy1(urlopy1)
{
    setObjectName(u"EmployeesPage"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *top = new QWidget(page);
    top->setObjectName(u"EmployeesArea"_s);
    auto *h = new QHBoxLayout(top);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);

    DBGrid1 = new components::DBGrid(u"DBGrid1"_s, top);
    DBGrid1->setAccessibleName(u"Pracownicy"_s);
    DBGrid1->setConfirmDelete(true);
    DBGrid1->setDataSource(fdb->Dataprac);
    DBGrid1->setColumns({{u"NAZWISKOIMIE"_s, u"NAZWISKO I IMIĘ"_s},
                         {u"forma"_s, u"STANOWISKO"_s},
                         {u"DATAZAT"_s, u"DATA ZATRUDNIENIA"_s},
                         {u"DATAKONCAUMOWY"_s, u"DATA KOŃCA UMOWY"_s},
                         {u"URLOP"_s, QString()}});
    fitColumnsOnceFilled(DBGrid1);
    // The register takes all the width left over, as the absence tabs beside it have a fixed
    // width.
    h->addWidget(DBGrid1, 1);

    PageControl2 = new components::PageControl(u"PageControl2"_s, top);
    PageControl2->setAccessibleName(u"Nieobecności"_s);
    PageControl2->setFixedWidth(427);

    // Buttons and grids of the absence tabs start without a parent; absenceTab() gives them one,
    // and with it their owner, so each must be handed to it.
    AdvGlowButton20 = glowButton(u"AdvGlowButton20"_s, u"Dodaj "_s, nullptr, addIcon());
    AdvGlowButton21 = glowButton(u"AdvGlowButton21"_s, u"Edytuj"_s, nullptr, editIcon());
    AdvGlowButton22 = glowButton(u"AdvGlowButton22"_s, u"Usuń "_s, nullptr, deleteIcon());
    AdvGlowButton35 = glowButton(u"AdvGlowButton35"_s, u"Drukuj"_s, nullptr, printIcon());
    DBAdvGrid2 = new components::DBGrid(u"DBAdvGrid2"_s);
    DBAdvGrid2->setAccessibleName(u"Spóźnienia"_s);
    DBAdvGrid2->setDataSource(fdb->Dataspoz);
    DBAdvGrid2->setColumns({{u"DATA"_s, QString()}, {u"OPIS"_s, QString()}});
    fitColumnsOnceFilled(DBAdvGrid2);
    TabSheet7 = absenceTab(u"TabSheet7"_s, u"Spóźnienia"_s,
                           {AdvGlowButton20, AdvGlowButton21, AdvGlowButton22, AdvGlowButton35}, DBAdvGrid2);
    // Hidden explicitly, so it does not appear when its tab is shown; Qt shows a child with its
    // parent unless the child was hidden by name.
    AdvGlowButton35->setVisible(false);

    AdvGlowButton23 = glowButton(u"AdvGlowButton23"_s, u"Dodaj "_s, nullptr, addIcon());
    AdvGlowButton24 = glowButton(u"AdvGlowButton24"_s, u"Edytuj"_s, nullptr, editIcon());
    AdvGlowButton25 = glowButton(u"AdvGlowButton25"_s, u"Usuń "_s, nullptr, deleteIcon());
    AdvGlowButton30 = glowButton(u"AdvGlowButton30"_s, u"Drukuj"_s, nullptr, printIcon());
    DBAdvGrid3 = new components::DBGrid(u"DBAdvGrid3"_s);
    DBAdvGrid3->setAccessibleName(u"Zwolnienia L4"_s);
    DBAdvGrid3->setDataSource(fdb->Datal4);
    DBAdvGrid3->setColumns({{u"DATAROZ"_s, u"DATA ROZPOCZĘCIA"_s},
                            {u"DATAZAK"_s, u"DATA ZAKOŃCZENIA"_s},
                            {u"ILEDNI"_s, u"ILE DNI"_s}});
    fitColumnsOnceFilled(DBAdvGrid3);
    L4 = absenceTab(u"L4"_s, u"L4"_s, {AdvGlowButton23, AdvGlowButton24, AdvGlowButton25, AdvGlowButton30},
                    DBAdvGrid3);

    AdvGlowButton31 = glowButton(u"AdvGlowButton31"_s, u"Dodaj "_s, nullptr, addIcon());
    AdvGlowButton32 = glowButton(u"AdvGlowButton32"_s, u"Edytuj"_s, nullptr, editIcon());
    AdvGlowButton33 = glowButton(u"AdvGlowButton33"_s, u"Usuń "_s, nullptr, deleteIcon());
    AdvGlowButton34 = glowButton(u"AdvGlowButton34"_s, u"Drukuj"_s, nullptr, printIcon());
    DBAdvGrid1 = new components::DBGrid(u"DBAdvGrid1"_s);
    DBAdvGrid1->setAccessibleName(u"Urlopy"_s);
    DBAdvGrid1->setDataSource(fdb->Dataurlopy);
    DBAdvGrid1->setColumns({{u"od"_s, u"OD"_s}, {u"do"_s, u"DO"_s}});
    fitColumnsOnceFilled(DBAdvGrid1);
    Urlopy = absenceTab(u"Urlopy"_s, u"Urlopy"_s,
                        {AdvGlowButton31, AdvGlowButton32, AdvGlowButton33, AdvGlowButton34}, DBAdvGrid1);
    h->addWidget(PageControl2);
    v->addWidget(top, 1);

    AdvGlowButton3 = glowButton(u"AdvGlowButton3"_s, u"Dodaj pracownika"_s, nullptr, addIcon());
    AdvGlowButton5 = glowButton(u"AdvGlowButton5"_s, u"Edytuj pracownika"_s, nullptr, editIcon());
    AdvGlowButton4 = glowButton(u"AdvGlowButton4"_s, u"Usuń pracownika"_s, nullptr, deleteIcon());
    AdvGlowButton8 = glowButton(u"AdvGlowButton8"_s, u"Dokumenty"_s, nullptr,
                                components::picture(u"documents"_s));
    AdvGlowButton9 = glowButton(u"AdvGlowButton9"_s, u"Drukuj"_s, nullptr, printIcon());
    // The first list holds the commands that change the register, the second the remaining
    // buttons.
    Panel11 = pageButtonBar(u"Panel11"_s, u"Panel12"_s, page, {AdvGlowButton3, AdvGlowButton5, AdvGlowButton4},
                            {AdvGlowButton8, AdvGlowButton9});
    // Panel12 is made inside pageButtonBar(), so it is fetched by its object name. The name must
    // match the one passed above, or the pointer is null.
    Panel12 = Panel11->findChild<QFrame *>(u"Panel12"_s);
    AdvGlowButton8->setVisible(false);
    v->addWidget(Panel11);

    connect(DBGrid1, &components::DBGrid::cellClicked, this, &EmployeesPage::DBGrid1CellClick);
    // A double click takes the same way as the edit button, with the same check for an empty
    // register.
    onDoubleClick(DBGrid1, [this] { DBGrid1DblClick(); });
    connect(AdvGlowButton3, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton3Click);
    connect(AdvGlowButton5, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton5Click);
    connect(AdvGlowButton4, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton4Click);
    connect(AdvGlowButton20, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton20Click);
    connect(AdvGlowButton21, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton21Click);
    connect(AdvGlowButton22, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton22Click);
    connect(AdvGlowButton23, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton23Click);
    connect(AdvGlowButton25, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton25Click);
    connect(AdvGlowButton31, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton31Click);
    connect(AdvGlowButton32, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton32Click);
    connect(AdvGlowButton33, &QPushButton::clicked, this, &EmployeesPage::AdvGlowButton33Click);
    // "Edytuj" on L4 and the "Drukuj" and "Dokumenty" buttons have no command.
}

// Builds one tab of PageControl2, which must exist by now: a row of buttons above a grid that
// takes the remaining height. The tab becomes the owner of both.
QWidget *EmployeesPage::absenceTab(const QString &name, const QString &caption, const QList<QPushButton *> &buttons,
                                   components::DBGrid *grid)
{
    QWidget *tab = addPage(PageControl2, name, caption);
    auto *v = new QVBoxLayout(tab);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *bar = new QFrame(tab);
    // The bar is named after its tab, for example "L4Buttons".
    bar->setObjectName(name + u"Buttons"_s);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 4, 4, 4);
    for (QPushButton *b : buttons) {
        b->setParent(bar);
        h->addWidget(b);
    }
    // The stretch takes the spare width, so the buttons stay together on the left.
    h->addStretch(1);
    v->addWidget(bar);
    grid->setParent(tab);
    v->addWidget(grid, 1);
    return tab;
}

// The id is read once and given to all three lists, so they show the same employee. The link
// column is "idprac" for late arrivals and holidays but "id" for sick leaves; the add commands
// below must use the same names, or a new record would not belong to the list shown.
void EmployeesPage::DBGrid1CellClick()
{
    platform::runReported([this] {
        const QVariant id = m_fdb->adprac->field(u"id"_s);
        followRecord(m_fdb->adspoz, u"idprac"_s, id);
        followRecord(m_fdb->adl4, u"id"_s, id);
        followRecord(m_fdb->adurlopy, u"idprac"_s, id);
    });
}

void EmployeesPage::DBGrid1DblClick()
{
    AdvGlowButton5Click();
}

void EmployeesPage::AdvGlowButton3Click()
{
    platform::runReported([this] {
        // The identifier is taken before the insert, so if the counter fails the register is not
        // left with a half-made record.
        const int id = data::IdCounter(m_fdb->adid).allocate();
        m_fdb->adprac->insert();
        // Set after insert(), so that it goes into the new record and not into the one that was
        // current.
        m_fdb->adprac->setField(u"id"_s, id);
        // Both ways out of the dialog settle the insert: Ok applies it and anything else cancels
        // it.
        m_dprac->exec();
    });
}

void EmployeesPage::AdvGlowButton5Click()
{
    platform::runReported([this] {
        // With no records there is no current one for the dialog to show.
        if (m_fdb->adprac->recordCount() == 0) {
            platform::showMessage(u"Wybierz pracownika"_s);
            return;
        }
        // Browse state: the record enters edit state when a field is changed.
        m_dprac->exec();
    });
}

void EmployeesPage::AdvGlowButton4Click()
{
    platform::runReported([this] {
        // The employee's absences stay in their tables.
        if (!deleteCurrent(m_fdb->adprac))
            platform::showMessage(u"Wybierz pracownika"_s);
    });
}

namespace {
// Adds a record to an absence list for the employee under the cursor of the register.
bool insertFor(data::DataModule *fdb, data::Dataset *list, const QString &linkColumn)
{
    // Without an employee there is nothing to link to; the list is left untouched and the caller
    // stops without a message.
    if (fdb->adprac->recordCount() == 0)
        return false;
    const QVariant id = fdb->adprac->field(u"id"_s);
    // insert() makes the new record current, so the link set next lands in it.
    list->insert();
    list->setField(linkColumn, id);
    return true;
}
} // namespace

// The order matters: the record is inserted first, then today's date is put in as a starting
// value, and only then is the dialog shown for the user to change it.
void EmployeesPage::AdvGlowButton20Click()
{
    platform::runReported([this] {
        if (!insertFor(m_fdb, m_fdb->adspoz, u"idprac"_s))
            return;
        setToday(m_spozn->DBDateEdit1, m_fdb->Dataspoz);
        m_spozn->exec();
    });
}

void EmployeesPage::AdvGlowButton21Click()
{
    platform::runReported([this] {
        if (m_fdb->adspoz->recordCount() == 0) {
            platform::showMessage(u"Wybierz spóźnienie do edycji"_s);
            return;
        }
        // The late arrival is put into edit state before the dialog opens, unlike an employee,
        // whose record enters it at the first change.
        m_fdb->adspoz->edit();
        m_spozn->exec();
    });
}

void EmployeesPage::AdvGlowButton22Click()
{
    // The result of deleteCurrent() is not looked at, so unlike in the register no message follows
    // when there is nothing to delete.
    platform::runReported([this] { deleteCurrent(m_fdb->adspoz); });
}

void EmployeesPage::AdvGlowButton23Click()
{
    platform::runReported([this] {
        // Sick leaves link to the employee by "id", as the filter in DBGrid1CellClick() does.
        if (!insertFor(m_fdb, m_fdb->adl4, u"id"_s))
            return;
        // Both ends of the leave start as today, so a one-day leave needs no change of dates.
        setToday(m_l44->DBDateEdit1, m_fdb->Datal4);
        setToday(m_l44->DBDateEdit2, m_fdb->Datal4);
        m_l44->exec();
    });
}

void EmployeesPage::AdvGlowButton25Click()
{
    platform::runReported([this] { deleteCurrent(m_fdb->adl4); });
}

void EmployeesPage::AdvGlowButton31Click()
{
    platform::runReported([this] {
        // Holidays link by "idprac", like late arrivals.
        if (!insertFor(m_fdb, m_fdb->adurlopy, u"idprac"_s))
            return;
        // First and last day start as today, as for a sick leave.
        setToday(m_urlopy1->DBDateEdit1, m_fdb->Dataurlopy);
        setToday(m_urlopy1->DBDateEdit2, m_fdb->Dataurlopy);
        m_urlopy1->exec();
    });
}

void EmployeesPage::AdvGlowButton32Click()
{
    platform::runReported([this] {
        // An empty list ends the command without a message, where late arrivals ask the user to
        // choose one.
        if (m_fdb->adurlopy->recordCount() == 0)
            return;
        m_fdb->adurlopy->edit();
        m_urlopy1->exec();
    });
}

void EmployeesPage::AdvGlowButton33Click()
{
    // Deletes the holiday under the cursor of its own list; the employee's record is not touched.
    platform::runReported([this] { deleteCurrent(m_fdb->adurlopy); });
}

} // namespace records
