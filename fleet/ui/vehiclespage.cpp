#include "fleet/ui/vehiclespage.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/idcounter.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "fleet/ui/deadlinesbar.h"
#include "fleet/model/fleet.h"
#include "fleet/model/fleetlog.h"
#include "fleet/ui/outputmenu.h"
#include "fleet/ui/pageparts.h"
#include "fleet/ui/vehicledialog.h"
#include "fleet/ui/vehiclelistcontrols.h"
#include "fleet/model/withdrawal.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet {

namespace {
const QString &kNearest = NearestDeadlineColumn;

} // namespace

VehiclesPage::VehiclesPage(QWidget *page, data::DataModule *fdb, Fleet *fleet, platform::Lazy<VehicleDialog> &dauta)
    : QObject(page), m_fdb(fdb), m_fleet(fleet), m_dauta(dauta)
{
    setObjectName(u"VehiclesPage"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    DeadlinesBar = new DueBar(fleet, page);
    DeadlinesTitle = DeadlinesBar->title;
    DeadlinesList = DeadlinesBar->list;
    DeadlinesClose = DeadlinesBar->closeButton;
    DeadlinesBar->open = [this](const Deadline &d) {
        if (d.owner == Owner::Vehicle)
            openVehicle(d.vehicleKey, d.page >= 0 ? d.page
                                                  : int(d.insurance ? VehicleDialog::PageUbezpieczenia
                                                                    : VehicleDialog::PageEksploatacja));
    };
    v->addWidget(DeadlinesBar);

    // policies of an earlier file, or of a deleted vehicle, that no vehicle holds yet
    UnassignedNote = new QLabel(page);
    UnassignedNote->setObjectName(u"UnassignedNote"_s);
    UnassignedNote->setWordWrap(true);
    UnassignedNote->setFrameShape(QFrame::StyledPanel);
    UnassignedNote->setMargin(6);
    UnassignedNote->setAutoFillBackground(true);
    UnassignedNote->setPalette(DeadlinesBar->palette());
    UnassignedNote->hide();
    v->addWidget(UnassignedNote);

    DBGrid6 = new components::DBGrid(u"DBGrid6"_s, page);
    DBGrid6->setAccessibleName(u"Samochody"_s);
    DBGrid6->setConfirmDelete(true);
    // after the seven columns of the register, the nearest deadline of each vehicle
    fdb->Dataauta->addComputedColumn(kNearest, [page = QPointer<VehiclesPage>(this)](int row, int role) {
        return page ? page->nearestDeadline(row, role) : QVariant();
    });
    DBGrid6->setDataSource(fdb->Dataauta);
    // An empty title shows the column's name as the table spells it.
    DBGrid6->setColumns({{u"MARKA"_s, QString()},
                         {u"ROKPR"_s, u"ROK PROUKCJI"_s},
                         {u"NRREJ"_s, u"NR REJESTRACYJNY"_s},
                         {u"NRDOW"_s, u"NR DOWODU"_s},
                         {u"POJEMNOSC"_s, QString()},
                         {u"NRSIL"_s, u"NR SILNIKA"_s},
                         {u"PRZEBIEG"_s, QString()},
                         {kNearest, QString()}});
    Controls = new VehicleListControls(DBGrid6, fdb, fleet, page);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(8, 4, 8, 4);
    searchRow->addWidget(Controls->SearchLabel);
    searchRow->addWidget(Controls->Search);
    v->addLayout(searchRow);
    v->addWidget(DBGrid6, 1);
    // the page shown takes the keyboard in its list, not in the deadlines bar above it
    page->setFocusProxy(DBGrid6);
    // without the fleet's layout there are no deadlines to show
    connect(fdb->Dataauta, &QAbstractItemModel::modelReset, DBGrid6, [this, grid = DBGrid6] {
        // looked up once, not for every row drawn or put out
        m_keyColumn = m_fdb->adauta->fieldIndex(Fleet::KeyColumn);
        if (const int nearest = m_fdb->Dataauta->columnIndex(kNearest); nearest >= 0)
            grid->setColumnHidden(nearest, !m_fleet->available());
    });
    DBGrid6->setFitColumnsToRows(true);
    DBGrid6->setEmptyHint(u"Rejestr pojazdów jest pusty. Aby dodać pierwszy pojazd, kliknij „Dodaj” na dole strony."_s);

    ButtonBar = new QFrame(page);
    ButtonBar->setObjectName(u"VehiclesButtonBar"_s);
    ButtonBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(ButtonBar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(8);
    AdvGlowButton40 = pageButton(u"AdvGlowButton40"_s, u"Dodaj "_s,
                                components::picture(u"add"_s), ButtonBar);
    AdvGlowButton42 = pageButton(u"AdvGlowButton42"_s, u"Edytuj"_s,
                                components::picture(u"edit"_s), ButtonBar);
    AdvGlowButton41 = pageButton(u"AdvGlowButton41"_s, u"Usuń "_s,
                                components::picture(u"delete"_s), ButtonBar);
    bar->addWidget(AdvGlowButton40);
    bar->addWidget(AdvGlowButton42);
    bar->addWidget(AdvGlowButton41);
    Controls->ButtonWycofaj->setParent(ButtonBar);
    Controls->ButtonPrzywroc->setParent(ButtonBar);
    Controls->CheckPokazWycofane->setParent(ButtonBar);
    bar->addWidget(Controls->ButtonWycofaj);
    bar->addWidget(Controls->ButtonPrzywroc);
    bar->addWidget(Controls->CheckPokazWycofane);
    bar->addStretch(1);

    RightPanel = new QFrame(ButtonBar);
    RightPanel->setObjectName(u"VehiclesRightPanel"_s);
    auto *right = new QHBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    AdvGlowButton43 = pageButton(u"AdvGlowButton43"_s, u"Dokumenty"_s,
                                components::picture(u"list"_s), RightPanel);
    AdvGlowButton44 = pageButton(u"AdvGlowButton44"_s, u"Drukuj"_s,
                                components::picture(u"print"_s), RightPanel);
    right->addWidget(AdvGlowButton43);
    right->addWidget(AdvGlowButton44);
    // until the fleet's layout is there (below): a file not upgraded has neither the vehicle's
    // folder key nor the lists the card and the exports read
    AdvGlowButton43->setVisible(false);
    AdvGlowButton44->setVisible(false);
    AdvGlowButton43->setToolTip(u"Otwórz folder dokumentów pojazdu (skany dowodu rejestracyjnego, polis)"_s);
    Output = new FleetOutput(AdvGlowButton44, DBGrid6, fdb, fleet);
    bar->addWidget(RightPanel);
    v->addWidget(ButtonBar);
    // the keyboard goes as the eye does: the search, the list, then the bar from left to right
    QWidget::setTabOrder(Controls->Search, DBGrid6);
    QWidget::setTabOrder(DBGrid6, AdvGlowButton40);
    QWidget::setTabOrder(AdvGlowButton41, Controls->ButtonWycofaj);
    QWidget::setTabOrder(Controls->ButtonWycofaj, Controls->ButtonPrzywroc);
    QWidget::setTabOrder(Controls->ButtonPrzywroc, Controls->CheckPokazWycofane);
    QWidget::setTabOrder(Controls->CheckPokazWycofane, AdvGlowButton43);

    connect(AdvGlowButton40, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton40Click);
    connect(AdvGlowButton42, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton42Click);
    connect(AdvGlowButton41, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton41Click);
    DBGrid6->setDeleteAction([this] { deleteVehicle(); });
    connect(AdvGlowButton43, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton43Click);
    connect(fdb->Dataauta, &QAbstractItemModel::modelReset, AdvGlowButton43,
            [this] {
                AdvGlowButton43->setVisible(m_fleet->available());
                AdvGlowButton44->setVisible(m_fleet->available());
            });

    connect(fleet, &Fleet::deadlinesChanged, this, &VehiclesPage::refreshDeadlines);
    // A vehicle gone, by "Usuń " or by Ctrl+Delete in the list, takes its deadlines along; they
    // are read again from the file once the deletion has been written there.
    connect(fdb->Dataauta, &QAbstractItemModel::rowsRemoved, fleet, &Fleet::refreshDeadlines,
            Qt::QueuedConnection);
}

void VehiclesPage::setEditionCaption(std::function<QString()> caption)
{
    Output->setEditionCaption(std::move(caption));
}

QVariant VehiclesPage::nearestDeadline(int row, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::ForegroundRole && role != Qt::UserRole && role != DeadlineKindRole)
        return {};
    if (m_keyColumn < 0)
        return {};
    const QDate today = platform::today();
    const data::detail::Cell key = m_fdb->adauta->cell(row, m_keyColumn);
    if (key.type != data::detail::CellType::Text)
        return nearestDeadlineData({}, today, role, m_fleet->horizons().days);
    // marked as near as the firm's horizon says
    return nearestDeadlineData(m_fleet->deadlines().nearest(key.bytes, today), today, role, m_fleet->horizons().days);
}

void VehiclesPage::refreshDeadlines()
{
    // the grid fits its columns to the deadlines once they are there
    m_fdb->Dataauta->computedColumnsChanged();
    const int unassigned = m_fleet->deadlines().unassignedPolicies();
    UnassignedNote->setText(
        u"Polisy i winiety nieprzypisane do żadnego pojazdu: %1. Nie są liczone w terminach, dopóki nie "
        "zostaną przypisane (okno pojazdu, strona „Ubezpieczenia/Winiety”, przycisk „Przypisz do pojazdu”)."_s.arg(
            unassigned));
    UnassignedNote->setVisible(unassigned > 0);
}

void VehiclesPage::DeadlinesListClick(QTreeWidgetItem *item)
{
    const Deadline d = DeadlinesBar->deadlineOf(item);
    if (!d.what.isEmpty() && DeadlinesBar->open)
        platform::runReported([this, &d] { DeadlinesBar->open(d); });
}

bool VehiclesPage::openVehicle(const QString &key, int page)
{
    data::Dataset *ds = m_fdb->adauta;
    const int column = ds->fieldIndex(Fleet::KeyColumn);
    const int rows = ds->recordCount();
    int row = 0;
    while (column >= 0 && row < rows && ds->value(row, column).toString() != key)
        ++row;
    if (column < 0 || row == rows)
        return false;
    ds->setCurrentRow(row);
    ds->edit();
    m_dauta->pager->setCurrentIndex(page);
    m_dauta->exec();
    return true;
}

// Each command shows its error where it fails and ends there, as the application's error
// handler would; raised further, the error would unwind through the toolkit's click handling,
// which is not built for exceptions (it leaks and can leave the button half-updated).

void VehiclesPage::AdvGlowButton40Click()
{
    platform::runReported([this] {
        // Taken, not advanced: vehicles added one after another share the identifier.
        const int id = data::IdCounter(m_fdb->adid).allocate();
        data::Dataset *ds = m_fdb->adauta;
        ds->insert();
        ds->setField(u"id"_s, id);
        // a new vehicle is in use
        if (const QString withdrawn = QString::fromUtf16(WithdrawnColumn); ds->fieldIndex(withdrawn) >= 0)
            ds->setField(withdrawn, 0);
        m_dauta->exec();
    });
}

void VehiclesPage::AdvGlowButton42Click()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        if (ds->recordCount() == 0) {
            platform::showMessage(u"Wybierz pojazd"_s);
            return;
        }
        ds->edit();
        m_dauta->exec();
    });
}

void VehiclesPage::AdvGlowButton41Click()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        if (ds->recordCount() == 0) {
            platform::showMessage(u"Wybierz pojazd"_s);
            return;
        }
        deleteVehicle();
    });
}

// A vehicle with rows in its lists takes them along, "Usuń " and Ctrl+Delete alike: the user
// is asked first, naming them; one without is deleted as it always was.
void VehiclesPage::deleteVehicle()
{
    data::Dataset *ds = m_fdb->adauta;
    const QString rows = m_fleet->rowsOfVehicle(ds->field(Fleet::KeyColumn).toString());
    if (!rows.isEmpty()) {
        QString name = ds->field(u"NRREJ"_s).toString().trimmed();
        if (name.isEmpty())
            name = (ds->field(u"MARKA"_s).toString() + u' ' + ds->field(u"TYP"_s).toString()).trimmed();
        if (!platform::askOkCancel(u"Usunąć pojazd %1 wraz z %2?"_s.arg(name, rows)))
            return;
    }
    if (const QString error = m_fleet->deleteVehicle(); !error.isEmpty())
        platform::showMessage(error);
}

void VehiclesPage::AdvGlowButton43Click()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        if (ds->recordCount() == 0 || ds->currentRow() < 0) {
            platform::showMessage(u"Wybierz pojazd"_s);
            return;
        }
        // renamed after a new registration, or made, below the application folder without
        // following a symbolic link planted there
        QString error;
        const QString folder = m_fleet->prepareDocumentsFolder(ds->field(u"NRREJ"_s).toString(),
                                                               ds->field(Fleet::KeyColumn).toString(), &error);
        if (folder.isEmpty()) {
            platform::showMessage(error);
            return;
        }
        platform::shellOpen(folder);
    });
}

} // namespace fleet
