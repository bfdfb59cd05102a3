/*
 * Edits the firm's papers through one ListEditor and decides what becomes of the changes pending
 * in `m_fleet->adfirm`. Ok applies them and closes only when no error is counted, then has the
 * deadlines worked out again. Anuluj drops them and closes.
 */
#include "fleet/ui/firmdialog.h"

#include "components/dbgrid/dbgrid.h"
#include "data/dataset.h"
#include "fleet/model/fleet.h"
#include "fleet/ui/listeditor.h"
#include "fleet/ui/pageparts.h"
#include "platform/application.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

FirmDialog::FirmDialog(Fleet *fleet, QWidget *parent)
    : components::FixedDialog(u"dfirma"_s, u"Firma"_s, QSize(751, 480), parent), m_fleet(fleet)
{
    // Drops the upper size limit while 751 by 480 stays the smallest, so the list can be given
    // more room.
    setMinimumSize(751, 480);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(10, 10, 10, 10);
    Dokumenty = new ListEditor(anyList(u"firma_dokumenty"_s), fleet, {}, this);
    outer->addWidget(Dokumenty, 1);
    outer->addWidget(new QLabel(u"Każdy wypis z licencji przypisz do pojazdu, w którym jest przewożony."_s, this));
    outer->addLayout(okCancelRow(this, &ButtonOk, &ButtonAnuluj));
    connect(ButtonOk, &QPushButton::clicked, this, &FirmDialog::ButtonOkClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &FirmDialog::ButtonAnulujClick);
}

void FirmDialog::showEvent(QShowEvent *event)
{
    components::FixedDialog::showEvent(event);
    Dokumenty->grid->resizeColumnsToContents();
}

void FirmDialog::ButtonOkClick()
{
    platform::runReported([this] {
        // A result above zero shows the errors and leaves the dialog open, so the user can correct
        // the rows and press Ok again.
        if (m_fleet->adfirm->applyUpdates(-1) > 0) {
            components::reportPendingErrors(m_fleet->adfirm);
            return;
        }
        accept();
        m_fleet->refreshDeadlines();
    });
}

void FirmDialog::ButtonAnulujClick()
{
    platform::runReported([this] {
        // Comes before the count: it ends a row still being edited, while rows already posted can
        // stay pending and need discardChanges().
        m_fleet->adfirm->cancel();
        if (m_fleet->adfirm->pendingChangeCount() > 0)
            Fleet::discardChanges(m_fleet->adfirm);
        reject();
    });
}

} // namespace fleet
