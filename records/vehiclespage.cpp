/*
 * Builds the vehicles page, a grid above a bar of buttons, and carries out its three commands on
 * the current record of `adauta`. Adding and editing share one path: the command puts the dataset
 * into insert or edit state, then runs the dialog, whose two buttons apply or cancel the change.
 * Deleting has no dialog, so that command writes the change itself. The page keeps no record state
 * of its own; grid, commands and dialog meet in the data module.
 */
#include "records/vehiclespage.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/idcounter.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "records/vehicledialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

namespace {
QPushButton *barButton(const QString &name, const QString &caption, const QIcon &icon, QWidget *parent)
{
    auto *b = new QPushButton(icon, caption, parent);
    b->setObjectName(name);
    // Some captions carry a trailing space; it is trimmed here so that the accessible name is the
    // bare word.
    b->setAccessibleName(caption.trimmed());
    b->setIconSize(QSize(24, 24));
    b->setMinimumSize(110, 38);
    return b;
}
} // namespace

// The page widget is the parent of this object as well as of the grid and the bar, so all of them
// end with it. `dauta` is held by reference and must outlive this object.
VehiclesPage::VehiclesPage(QWidget *page, data::DataModule *fdb, platform::Lazy<VehicleDialog> &dauta)
    : QObject(page), m_fdb(fdb), m_dauta(dauta)
{
    setObjectName(u"VehiclesPage"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    DBGrid6 = new components::DBGrid(u"DBGrid6"_s, page);
    DBGrid6->setAccessibleName(u"Samochody"_s);
    DBGrid6->setConfirmDelete(true);
    DBGrid6->setDataSource(fdb->Dataauta);
    // An empty title shows the column's name as the table spells it.
    DBGrid6->setColumns({{u"MARKA"_s, QString()},
                         {u"ROKPR"_s, u"ROK PROUKCJI"_s},
                         {u"NRREJ"_s, u"NR REJESTRACYJNY"_s},
                         {u"NRDOW"_s, u"NR DOWODU"_s},
                         {u"POJEMNOSC"_s, QString()},
                         {u"NRSIL"_s, u"NR SILNIKA"_s},
                         {u"PRZEBIEG"_s, QString()}});
    v->addWidget(DBGrid6, 1);
    // Columns as wide as their titles and values when the list is read, within reason.
    connect(fdb->Dataauta, &QAbstractItemModel::modelReset, DBGrid6, [grid = DBGrid6] {
        // The grid is the context object of the connection, so the handler is dropped when the
        // grid is destroyed, even if the dataset's model lives on.
        QHeaderView *header = grid->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            // sectionSize() is 0 for a hidden section; without this skip a hidden column would be
            // given the minimum width for when it is shown again.
            if (grid->isColumnHidden(c))
                continue;
            grid->resizeColumnToContents(c);
            // Adds 12 pixels of air, then clamps: contents of 70 give 82 and so 90, contents of
            // 150 give 162, contents of 300 stop at 260.
            header->resizeSection(c, qBound(90, header->sectionSize(c) + 12, 260));
        }
    });

    ButtonBar = new QFrame(page);
    ButtonBar->setObjectName(u"VehiclesButtonBar"_s);
    ButtonBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(ButtonBar);
    bar->setContentsMargins(8, 6, 8, 6);
    bar->setSpacing(8);
    AdvGlowButton40 = barButton(u"AdvGlowButton40"_s, u"Dodaj "_s,
                                components::tileIcon(u"+"_s, QColor(40, 130, 70)), ButtonBar);
    AdvGlowButton42 = barButton(u"AdvGlowButton42"_s, u"Edytuj"_s,
                                components::tileIcon(u"\u270E"_s, QColor(45, 95, 170)), ButtonBar);
    AdvGlowButton41 = barButton(u"AdvGlowButton41"_s, u"Usuń "_s,
                                components::tileIcon(u"\u2212"_s, QColor(180, 50, 50)), ButtonBar);
    bar->addWidget(AdvGlowButton40);
    bar->addWidget(AdvGlowButton42);
    bar->addWidget(AdvGlowButton41);
    bar->addStretch(1);

    RightPanel = new QFrame(ButtonBar);
    RightPanel->setObjectName(u"VehiclesRightPanel"_s);
    auto *right = new QHBoxLayout(RightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(8);
    AdvGlowButton43 = barButton(u"AdvGlowButton43"_s, u"Dokumenty"_s,
                                components::tileIcon(u"\u2630"_s, QColor(45, 95, 170)), RightPanel);
    AdvGlowButton44 = barButton(u"AdvGlowButton44"_s, u"Drukuj"_s,
                                components::tileIcon(u"\u2399"_s, QColor(100, 110, 125)), RightPanel);
    right->addWidget(AdvGlowButton43);
    right->addWidget(AdvGlowButton44);
    // An explicit hide outlasts the showing of the parent, so the two buttons stay out of sight
    // when the page appears.
    AdvGlowButton43->setVisible(false);
    AdvGlowButton44->setVisible(false);
    bar->addWidget(RightPanel);
    v->addWidget(ButtonBar);

    connect(AdvGlowButton40, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton40Click);
    connect(AdvGlowButton42, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton42Click);
    connect(AdvGlowButton41, &QPushButton::clicked, this, &VehiclesPage::AdvGlowButton41Click);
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
        // The identifier is taken before this line so that a failure there ends the command with
        // the dataset not yet in insert state. The field is set after it, because the value
        // belongs to the new record.
        ds->insert();
        ds->setField(u"id"_s, id);
        m_dauta->exec();
    });
}

void VehiclesPage::AdvGlowButton42Click()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        // With an empty list there is no current record to edit, so the command stops before it
        // touches the dataset's state.
        if (ds->recordCount() == 0) {
            platform::showMessage(u"Wybierz pojazd"_s);
            return;
        }
        // The dialog expects the record to be in edit state already; its "Ok" and "Anuluj" end
        // that state, so nothing is left to do after exec().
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
        ds->deleteRecord();
        // The deletion is a pending change until it is applied. A positive result means that some
        // changes were not written, and those are reported from the dataset.
        if (ds->applyUpdates(-1) > 0)
            components::reportPendingErrors(ds);
    });
}

} // namespace records
