/*
 * Lets the user search the vehicle list and withdraw or restore its current vehicle. Each reset of
 * the `Dataauta` model looks up the withdrawn flag's column again, and the row colour, the filter
 * and the buttons all depend on that index; while it is -1 they do nothing. Withdrawing and
 * restoring share one write path, which stores the flag, day and reason together, then brings the
 * filter, the deadlines and the buttons up to date.
 */
#include "fleet/ui/vehiclelistcontrols.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "fleet/ui/pageparts.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "fleet/model/fleet.h"
#include "fleet/model/withdrawal.h"
#include "fleet/ui/rowdialog.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace fleet
{

// The returned map is keyed by the column names themselves, so the caller can pass its values
// straight on to the dataset. An accepted dialog has passed `validate`, so an empty map can only
// mean that the user cancelled.
QVariantMap askWithdrawal(const QString &vehicle, const QDate &today, QWidget *parent)
{
    const QString date = QString::fromUtf16(WithdrawnDateColumn);
    const QString reason = QString::fromUtf16(WithdrawnReasonColumn);
    RowDialog dialog(vehicle.isEmpty() ? u"Wycofaj pojazd"_s : u"Wycofaj pojazd "_s + vehicle,
                     {{u"Data wycofania"_s, date, RowField::Date, {}},
                      {u"Powód"_s, reason, RowField::Choice, withdrawalReasons()}},
                     {{date, today}}, parent);
    dialog.setObjectName(u"WithdrawDialog"_s);
    // An empty string lets the dialog close; other text is the message that refuses it. A reason
    // of blanks alone is refused, because it is trimmed before the test, as it is again before it
    // is returned.
    dialog.validate = [date, reason](const QVariantMap &v) {
        if (v.value(date).isNull())
            return u"Podaj datę wycofania."_s;
        if (v.value(reason).toString().trimmed().isEmpty())
            return u"Podaj powód wycofania (np. sprzedany, zezłomowany, zwrócony po leasingu)."_s;
        return QString();
    };
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QVariantMap v = dialog.values();
    v[reason] = v.value(reason).toString().trimmed();
    return v;
}

// The widgets are created under `parent` but put in no layout here: `VehiclesPage` places the
// search field above the list and moves the buttons and the check box to its bottom bar.
VehicleListControls::VehicleListControls(components::DBGrid *grid, data::DataModule *fdb, Fleet *fleet, QWidget *parent)
    : QObject(parent), m_grid(grid), m_fdb(fdb), m_fleet(fleet)
{
    setObjectName(u"VehicleListControls"_s);
    Search = new QLineEdit(parent);
    Search->setObjectName(u"EditSzukajPojazdu"_s);
    Search->setAccessibleName(u"Szukaj pojazdu"_s);
    Search->setPlaceholderText(u"nr rejestracyjny, marka, typ, nr nadwozia (VIN), nr wewnętrzny lub inwentarzowy"_s);
    Search->setClearButtonEnabled(true);
    SearchLabel = new QLabel(u"Szukaj pojazdu"_s, parent);
    SearchLabel->setBuddy(Search);
    ButtonWycofaj = pageButton(u"ButtonWycofaj"_s, u"Wycofaj"_s, components::picture(u"withdraw"_s), parent);
    ButtonWycofaj->setToolTip(u"Pojazd sprzedany, zezłomowany lub zwrócony: zostaje w pliku z historią, znika z listy i terminów"_s);
    ButtonPrzywroc = pageButton(u"ButtonPrzywroc"_s, u"Przywróć"_s, components::picture(u"bring-back"_s), parent);
    CheckPokazWycofane = new QCheckBox(u"Pokaż wycofane"_s, parent);
    CheckPokazWycofane->setObjectName(u"CheckPokazWycofane"_s);

    grid->setSortable(true);
    data::DataSource *source = fdb->Dataauta;
    // Runs for a row being drawn, hence the column index kept in `m_flagColumn` instead of a
    // lookup by name. An invalid QVariant leaves the row its usual colour; an empty flag reads as
    // 0, so that vehicle counts as in use.
    source->setRowInk([this](int row) {
        if (m_flagColumn < 0 || m_fdb->adauta->value(row, m_flagColumn).toInt() != 1)
            return QVariant();
        return QVariant(QColor(Qt::gray));
    });
    connect(Search, &QLineEdit::textChanged, this, [this](const QString &text) {
        platform::runReported([this, &text] { m_fdb->adauta->setSearch(vehicleSearchColumns(), text); });
    });
    connect(CheckPokazWycofane, &QCheckBox::toggled, this, [this] { platform::runReported([this] { applyFilter(); }); });
    connect(ButtonWycofaj, &QPushButton::clicked, this, [this] { platform::runReported([this] { withdraw(); }); });
    connect(ButtonPrzywroc, &QPushButton::clicked, this, [this] { platform::runReported([this] { restore(); }); });
    // The index must be taken first, since `applyFilter` and `updateButtons` both read it.
    // `m_filtering` keeps a reset raised by the filter change itself from starting `applyFilter`
    // again.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_flagColumn = m_fdb->adauta->fieldIndex(QString::fromUtf16(WithdrawnColumn));
        const bool available = m_flagColumn >= 0 && m_fleet->available();
        for (QWidget *w : {static_cast<QWidget *>(Search), static_cast<QWidget *>(SearchLabel),
                           static_cast<QWidget *>(ButtonWycofaj),
                           static_cast<QWidget *>(ButtonPrzywroc), static_cast<QWidget *>(CheckPokazWycofane)})
            w->setVisible(available);
        if (!m_filtering && available)
            platform::runReported([this] { applyFilter(); });
        // Must follow the loop above, which shows "Przywróć" along with the rest; this hides it
        // again unless "Pokaż wycofane" is ticked.
        updateButtons();
    });
    connect(source, &data::DataSource::currentRowChanged, this, &VehicleListControls::updateButtons);
    connect(source, &data::DataSource::currentRecordChanged, this, &VehicleListControls::updateButtons);
    ButtonPrzywroc->setVisible(false);
}

void VehicleListControls::applyFilter()
{
    data::Dataset *ds = m_fdb->adauta;
    if (!ds->isOpen() || m_flagColumn < 0)
        return;
    // without a withdrawn vehicle in the file there is nothing to leave out: the list opens as
    // fast as ever, its rows read as they are needed
    const QString wanted = CheckPokazWycofane->isChecked() || !m_fleet->anyWithdrawn() ? QString() : inUseFilter();
    // Nothing is done when both the on/off state and the filter text already match, which spares
    // the list a needless refilter.
    if (ds->isFiltered() == !wanted.isEmpty() && ds->filter() == wanted)
        return;
    m_filtering = true;
    try {
        if (wanted.isEmpty())
            ds->setFiltered(false);
        else
            ds->refilter(wanted);
    } catch (...) {
        // Cleared on failure too: left true, it would stop every later model reset from applying
        // the filter.
        m_filtering = false;
        throw;
    }
    m_filtering = false;
    updateButtons();
}

bool VehicleListControls::currentWithdrawn() const
{
    data::Dataset *ds = m_fdb->adauta;
    return m_flagColumn >= 0 && ds->isOpen() && ds->currentRow() >= 0 &&
           ds->value(ds->currentRow(), m_flagColumn).toInt() == 1;
}

void VehicleListControls::updateButtons()
{
    if (m_flagColumn < 0 || !m_fleet->available())
        return;
    // With no current row this is false, so "Wycofaj" stays enabled and `withdraw` answers the
    // click with a message.
    const bool withdrawn = currentWithdrawn();
    // "Przywróć" where withdrawn vehicles are shown, for the one that is current
    ButtonPrzywroc->setVisible(CheckPokazWycofane->isChecked());
    ButtonPrzywroc->setEnabled(withdrawn);
    ButtonWycofaj->setEnabled(!withdrawn);
}

// Acts on the dataset's current row, so callers check that row first. A withdrawal stores 1 with
// its day and reason; a restore stores 0 and two nulls, so nothing of the earlier withdrawal stays
// in these columns.
void VehicleListControls::write(bool withdrawn, const QVariant &date, const QVariant &reason)
{
    data::Dataset *ds = m_fdb->adauta;
    ds->edit();
    ds->setField(QString::fromUtf16(WithdrawnColumn), withdrawn ? 1 : 0);
    ds->setField(QString::fromUtf16(WithdrawnDateColumn), date);
    ds->setField(QString::fromUtf16(WithdrawnReasonColumn), reason);
    ds->post();
    // When the update reports errors, the filter, the deadlines and the buttons are left as they
    // were.
    if (ds->applyUpdates(-1) > 0) {
        components::reportPendingErrors(ds);
        return;
    }
    // the first vehicle withdrawn puts the filter on: it leaves the list
    applyFilter();
    // the vehicle's deadlines leave the bar, or come back to it
    m_fleet->refreshDeadlines();
    // Needed even after `applyFilter`, which returns before its own button update when the filter
    // is already the wanted one.
    updateButtons();
}

void VehicleListControls::withdraw()
{
    data::Dataset *ds = m_fdb->adauta;
    if (ds->recordCount() == 0 || ds->currentRow() < 0) {
        platform::showMessage(u"Wybierz pojazd"_s);
        return;
    }
    // A withdrawn vehicle can be current while "Pokaż wycofane" is ticked; stopping here keeps its
    // stored day and reason from being overwritten.
    if (currentWithdrawn()) {
        platform::showMessage(u"Pojazd jest już wycofany."_s);
        return;
    }
    const QString registration = ds->field(u"NRREJ"_s).toString().trimmed();
    const QVariantMap v = askWithdrawal(registration, platform::today(), m_grid->window());
    if (v.isEmpty())
        return;
    write(true, v.value(QString::fromUtf16(WithdrawnDateColumn)), v.value(QString::fromUtf16(WithdrawnReasonColumn)));
}

void VehicleListControls::restore()
{
    if (!currentWithdrawn()) {
        platform::showMessage(u"Wybierz wycofany pojazd"_s);
        return;
    }
    write(false, QVariant(), QVariant());
}

} // namespace fleet
