/*
 * Fills the drivers page with the deadlines bar, the grid of `adkier` and the buttons that add,
 * edit, delete, import and print. The page, the grid and the dialog share the current row of
 * `adkier`: an action selects a row, starts an insert or edit on it and then runs the dialog,
 * which works on that row. Three grid columns are not stored in the register but computed from
 * Fleet::papers(), so they are redrawn on Fleet::deadlinesChanged. The handlers run inside
 * platform::runReported.
 */
#include "fleet/ui/driverspage.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "fleet/ui/deadlinesbar.h"
#include "fleet/ui/driverdialog.h"
#include "fleet/model/fleet.h"
#include "fleet/ui/outputmenu.h"
#include "fleet/ui/pageparts.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/savename.h"
#include "data/datamodule.h"
#include "fleet/model/lists.h"
#include "fleet/model/papers.h"
#include "fleet/model/cardimport.h"

#include <QFrame>
#include <QMenu>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{
// These strings serve both as the names of the computed columns and as their titles, so
// setColumns() must use the very same text as addComputedColumn().
const QString kCategories = u"Kategorie"_s;
const QString kCard = u"Nr karty kierowcy"_s;
const QString kNearest = u"Najbliższy termin"_s;
enum Computed { Categories, Card, Nearest };

} // namespace

DriversPage::DriversPage(QWidget *page, data::DataModule *fdb, Fleet *fleet, platform::Lazy<DriverDialog> &dkier)
    : QObject(page), m_fdb(fdb), m_fleet(fleet), m_dkier(dkier)
{
    setObjectName(u"DriversPage"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    DeadlinesBar = new DueBar(fleet, page);
    v->addWidget(DeadlinesBar);

    GridKierowcy = new components::DBGrid(u"GridKierowcy"_s, page);
    GridKierowcy->setAccessibleName(u"Kierowcy"_s);
    data::DataSource *source = fleet->Datakier;
    // The data source belongs to the fleet and may outlive this page. The guarded pointer turns
    // null when the page is destroyed, and the columns then give an empty value instead of calling
    // into a dead object.
    const QPointer<DriversPage> self(this);
    for (const auto &[name, what] : {std::pair{kCategories, int(Categories)}, std::pair{kCard, int(Card)},
                                     std::pair{kNearest, int(Nearest)}})
        source->addComputedColumn(name, [self, what](int row, int role) {
            return self ? self->computed(row, role, what) : QVariant();
        });
    GridKierowcy->setDataSource(source);
    GridKierowcy->setColumns({{u"NAZWISKOIMIE"_s, u"Imię i nazwisko"_s},
                              {u"TELEFON"_s, u"Telefon"_s},
                              {kCategories, kCategories},
                              {kCard, kCard},
                              {kNearest, kNearest}});
    GridKierowcy->setFitColumnsToRows(true);
    GridKierowcy->setEmptyHint(u"Spis kierowców jest pusty. Aby dodać kierowcę, kliknij „Dodaj” na dole strony."_s);
    // The grid's own delete goes through the button's handler, so it asks the same question and
    // reports the same errors.
    GridKierowcy->setDeleteAction([this] { ButtonUsunClick(); });
    v->addWidget(GridKierowcy, 1);
    // Focus given to the page lands on the grid, so the keyboard works in the list at once.
    page->setFocusProxy(GridKierowcy);

    ButtonBar = new QFrame(page);
    ButtonBar->setObjectName(u"DriversButtonBar"_s);
    ButtonBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(ButtonBar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(8);
    ButtonDodaj = pageButton(u"ButtonDodajKierowce"_s, u"Dodaj"_s, components::picture(u"add"_s), ButtonBar);
    ButtonEdytuj = pageButton(u"ButtonEdytujKierowce"_s, u"Edytuj"_s, components::picture(u"edit"_s), ButtonBar);
    ButtonUsun = pageButton(u"ButtonUsunKierowce"_s, u"Usuń"_s, components::picture(u"delete"_s), ButtonBar);
    bar->addWidget(ButtonDodaj);
    bar->addWidget(ButtonEdytuj);
    bar->addWidget(ButtonUsun);
    bar->addStretch(1);
    ButtonImportuj = pageButton(u"ButtonImportujKarte"_s, u"Importuj plik karty…"_s, components::picture(u"import"_s),
                               ButtonBar);
    ButtonImportuj->setToolTip(u"Odczytaj plik pobrany z karty kierowcy (.ddd, .esm, .c1b)"_s);
    // Decided once, while the page is built; a later change in the fleet's availability does not
    // show or hide the button.
    ButtonImportuj->setVisible(fleet->available());
    bar->addWidget(ButtonImportuj);
    ButtonDrukuj = pageButton(u"ButtonDrukujKierowcy"_s, u"Drukuj"_s, components::picture(u"print"_s), ButtonBar);
    bar->addWidget(ButtonDrukuj);
    auto *menu = new QMenu(ButtonDrukuj);
    menu->setObjectName(u"DriversPrintMenu"_s);
    const QList<std::pair<QString, FleetOutput::Target>> targets = {
        {u"Karta kierowcy – podgląd wydruku"_s, FleetOutput::Preview},
        {u"Karta kierowcy – drukuj…"_s, FleetOutput::Printer},
        {u"Karta kierowcy – zapisz jako PDF…"_s, FleetOutput::Pdf}};
    // `t` copies the target into the handler, because the action fires after this local list is
    // gone.
    for (const auto &[caption, target] : targets)
        connect(menu->addAction(caption), &QAction::triggered, this, [this, t = target] {
            platform::runReported([this, t] {
                if (m_fleet->adkier->recordCount() == 0 || m_fleet->adkier->currentRow() < 0) {
                    platform::showMessage(u"Wybierz kierowcę"_s);
                    return;
                }
                // Built once, so the output and the suggested file name, the title plus ".pdf",
                // come from the same driver.
                const Report card = cardReport();
                outputReport(card, t, card.title + u".pdf"_s, GridKierowcy->window());
            });
        });
    menu->addSeparator();
    connect(menu->addAction(u"Spis kierowców – eksport CSV…"_s), &QAction::triggered, this, [this] {
        platform::runReported([this] {
            // The export takes the columns the grid shows at that moment, not the full register.
            saveOutput([this] { return listCsv(m_fleet->Datakier, shownColumns(GridKierowcy)); }, u"Eksport CSV"_s,
                       u"Kierowcy.csv"_s, u"Pliki CSV (*.csv)"_s, u".csv"_s);
        });
    });
    ButtonDrukuj->setMenu(menu);
    ButtonDrukuj->setVisible(fleet->available());
    v->addWidget(ButtonBar);
    connect(ButtonDodaj, &QPushButton::clicked, this, &DriversPage::ButtonDodajClick);
    connect(ButtonEdytuj, &QPushButton::clicked, this, &DriversPage::ButtonEdytujClick);
    connect(ButtonUsun, &QPushButton::clicked, this, &DriversPage::ButtonUsunClick);
    connect(ButtonImportuj, &QPushButton::clicked, this, &DriversPage::ButtonImportujClick);
    connect(GridKierowcy, &components::DBGrid::dblClicked, this, &DriversPage::ButtonEdytujClick);
    connect(GridKierowcy, &components::DBGrid::enterPressed, this, &DriversPage::ButtonEdytujClick);
    // The computed values come from the papers and not from the rows, so a change in them alone
    // would not be noticed by the source; this tells it to ask again.
    connect(fleet, &Fleet::deadlinesChanged, source, &data::DataSource::computedColumnsChanged);
    // The bar otherwise waits for deadlinesChanged and would stay hidden until the first change.
    DeadlinesBar->refresh();
}

QString DriversPage::keyOf(int row) const
{
    data::Dataset *ds = m_fleet->adkier;
    const int column = ds->fieldIndex(Fleet::KeyColumn);
    // A register without the key column gives an empty key, for which computed() normally finds no
    // driver and openDriver() no match.
    return column < 0 ? QString() : ds->value(row, column).toString();
}

QVariant DriversPage::computed(int row, int role, int what) const
{
    // The grid asks once per role for each cell; an invalid value means that this column has
    // nothing to say and the default applies.
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
        return {};
    const PaperDeadlines::Driver *driver = m_fleet->papers().driver(keyOf(row));
    // A row not known to the papers, such as one just inserted, shows an empty text rather than an
    // undefined one.
    if (!driver)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (what == Categories)
        return role == Qt::DisplayRole ? QVariant(driver->categories) : QVariant();
    if (what == Card)
        return role == Qt::DisplayRole ? QVariant(driver->card) : QVariant();
    const Deadline d = m_fleet->papers().nearestOfDriver(driver->key);
    if (d.what.isEmpty())
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    const QDate today = platform::today();
    // Joins when and what with a dash, so a deadline named "ADR" reads as its date, the dash and
    // "ADR".
    if (role == Qt::DisplayRole)
        return whenText(d) + u" \u2013 "_s + d.what;
    // The colour is judged by the firm's horizon, as in the deadlines window; an invalid colour
    // keeps the grid's usual ink.
    const QColor ink = urgencyColor(urgencyOf(d, today, m_fleet->horizons().days));
    return ink.isValid() ? QVariant(ink) : QVariant();
}

Report DriversPage::cardReport() const
{
    data::Dataset *ds = m_fleet->adkier;
    // Without a current driver the result is an empty Report; the print menu checks the same
    // condition first, so there the user gets a message instead.
    if (ds->recordCount() == 0 || ds->currentRow() < 0)
        return {};
    const QString key = ds->field(Fleet::KeyColumn).toString();
    QList<OutputList> lists;
    for (const FleetList &l : driverLists())
        lists << ownerList(ds->connection(), l, key);
    // The driver's own fields are read through a function on the current row, while the lists and
    // deadlines are found by key, so the current row must stay on this driver until the card is
    // built.
    return driverCard([ds](const QString &column) { return ds->field(column); }, lists,
                      m_fleet->papers().ofDriver(key), platform::today(), m_edition ? m_edition() : QString());
}

// Returns false when no row has the key, leaving the current row as it was; an empty register ends
// there too, since row and rows are both 0. Otherwise it returns only after the dialog closes, and
// true means that the driver was found, not that Ok was pressed.
bool DriversPage::openDriver(const QString &key, int page)
{
    data::Dataset *ds = m_fleet->adkier;
    const int rows = ds->recordCount();
    int row = 0;
    while (row < rows && keyOf(row) != key)
        ++row;
    if (row == rows)
        return false;
    ds->setCurrentRow(row);
    // The row must be selected before edit(), and both must precede exec(), because the dialog
    // works on whatever row is current.
    ds->edit();
    m_dkier->pager->setCurrentIndex(page);
    m_dkier->exec();
    return true;
}

void DriversPage::ButtonDodajClick()
{
    platform::runReported([this] {
        if (!m_fleet->adkier->isOpen()) {
            platform::showMessage(u"Spis kierowców jest niedostępny: plik auta.db nie ma układu floty."_s);
            return;
        }
        data::Dataset *ds = m_fleet->adkier;
        ds->insert();
        // The key is set before the dialog opens, so papers and downloads entered for the new
        // driver already have an owner to refer to.
        ds->setField(Fleet::KeyColumn, Fleet::newKey());
        m_dkier->pager->setCurrentIndex(DriverPageDane);
        m_dkier->exec();
    });
}

void DriversPage::ButtonEdytujClick()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fleet->adkier;
        if (ds->recordCount() == 0 || ds->currentRow() < 0) {
            platform::showMessage(u"Wybierz kierowcę"_s);
            return;
        }
        ds->edit();
        // No page is chosen here, unlike when adding: the dialog is kept between uses and opens on
        // the page it was left on.
        m_dkier->exec();
    });
}

void DriversPage::ButtonUsunClick()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fleet->adkier;
        if (ds->recordCount() == 0 || ds->currentRow() < 0) {
            platform::showMessage(u"Wybierz kierowcę"_s);
            return;
        }
        // Holds a description of the rows that go with the driver, put into the question as it is.
        // When it is empty no question is asked here and the deletion starts at once.
        const QString rows = m_fleet->rowsOfDriver(ds->field(Fleet::KeyColumn).toString());
        if (!rows.isEmpty()) {
            const QString name = ds->field(u"NAZWISKOIMIE"_s).toString().trimmed();
            if (!platform::askOkCancel(u"Usunąć kierowcę %1 wraz z %2?"_s.arg(name, rows)))
                return;
        }
        // An empty string means success; otherwise it is the text to show.
        if (const QString error = m_fleet->deleteDriver(); !error.isEmpty())
            platform::showMessage(error);
    });
}

void DriversPage::ButtonImportujClick()
{
    platform::runReported([this] {
        if (!m_fleet->adkier->isOpen()) {
            platform::showMessage(u"Spis kierowców jest niedostępny: plik auta.db nie ma układu floty."_s);
            return;
        }
        const QString path = platform::askOpenFileName(
            u"Importuj plik karty kierowcy"_s,
            u"Pliki karty kierowcy (*.ddd *.DDD *.esm *.ESM *.c1b *.C1B);;Wszystkie pliki (*)"_s);
        // An empty path means that the file choice was cancelled.
        if (path.isEmpty())
            return;
        // The import gets its question as a function, so it can ask the user without knowing about
        // dialogs; what it has to report comes back in `messages`.
        const CardImport outcome = importDriverCard(*m_fleet, m_fdb->applicationFolder(), path,
                                                    [](const QString &question) { return platform::askOkCancel(question); });
        // the driver the file was for, chosen in the list
        if (!outcome.driverKey.isEmpty()) {
            // The import may have added the driver, so the rows are searched by key afterwards; a
            // key that matches none leaves the selection alone.
            data::Dataset *drivers = m_fleet->adkier;
            const int rows = drivers->recordCount();
            for (int row = 0; row < rows; ++row)
                if (keyOf(row) == outcome.driverKey)
                    drivers->setCurrentRow(row);
        }
        // Shown last, when the list already stands on the driver the messages are about.
        for (const QString &message : outcome.messages)
            platform::showMessage(message);
    });
}

} // namespace fleet
