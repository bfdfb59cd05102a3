/*
 * Edits the current row of `adkier` through controls bound to Datakier, with the driver's lists on
 * further pages. Nothing here picks the driver: the caller selects the row and starts the insert
 * or edit before exec(), and driverKey() reads the key from that row whenever it is needed. Each
 * show reloads what depends on the driver, because one dialog serves them all. Ok applies the
 * driver and the lists through Fleet::applyWithDriver, and Anuluj cancels the row and discards the
 * list changes.
 */
#include "fleet/ui/driverdialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "components/widgets/pagecontrol.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "fleet/model/cardimport.h"
#include "fleet/model/fleet.h"
#include "fleet/ui/listeditor.h"
#include "fleet/ui/pageparts.h"
#include "fleet/ui/tachographpage.h"
#include "platform/application.h"

#include <QAbstractItemModel>
#include <QCompleter>
#include <QFormLayout>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

DriverDialog::DriverDialog(data::DataModule *fdb, Fleet *fleet, QWidget *parent)
    : components::FixedDialog(u"dkier"_s, u"Kierowca"_s, QSize(751, 562), parent), m_fdb(fdb), m_fleet(fleet)
{
    // The opening size becomes the minimum, and QWIDGETSIZE_MAX lifts the upper limit so that the
    // size grip can enlarge the dialog.
    setMinimumSize(751, 562);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    pager = new components::PageControl(u"Pager"_s, this);
    pager->setAccessibleName(u"Kierowca"_s);
    outer->addWidget(pager, 1);

    // Callers choose pages by index, as with DriverPageDane below and the page passed to
    // DriversPage::openDriver, so a page inserted between these shifts the indexes after it.
    addPage(buildDane(), u"PageDane"_s, u"Dane"_s);
    // The list editors get a function rather than a key, because the dialog is built once and the
    // current driver differs from one show to the next.
    auto key = [this] { return driverKey(); };
    Uprawnienia = new ListEditor(anyList(u"kierowcy_dokumenty"_s), fleet, key);
    // the examinations of a driver of 60 or more are renewed for 30 months
    Uprawnienia->birth = [this] {
        // The first ten characters are the yyyy-MM-dd part, so a time stored after it is ignored;
        // an empty or malformed value gives an invalid QDate.
        return QDate::fromString(m_fleet->adkier->field(u"DATAUR"_s).toString().left(10), Qt::ISODate);
    };
    auto *documents = new QWidget;
    auto *dl = new QVBoxLayout(documents);
    dl->setContentsMargins(10, 10, 10, 10);
    dl->addWidget(Uprawnienia);
    auto *periods = new QLabel(u"Badania lekarskie i psychologiczne: co 5 lat, po ukończeniu 60 lat co 30 miesięcy "
                                 "(termin liczony od daty wydania). Kwalifikacja (kod 95), karta kierowcy i ADR: 5 lat."_s,
                              documents);
    periods->setWordWrap(true);
    dl->addWidget(periods);
    addPage(documents, u"PageUprawnienia"_s, u"Uprawnienia"_s);
    PobraniaKarty = new ListEditor(anyList(u"kierowcy_pobrania"_s), fleet, key);
    auto *downloads = new QWidget;
    auto *pl = new QVBoxLayout(downloads);
    pl->setContentsMargins(10, 10, 10, 10);
    pl->addWidget(PobraniaKarty);
    auto *rule = new QLabel(u"Dane z karty kierowcy pobiera się co najmniej co %1 dni."_s.arg(CardDownloadDays), downloads);
    pl->addWidget(rule);
    addPage(downloads, u"PagePobrania"_s, u"Pobrania karty"_s);
    Tachograf = new TachographPage;
    addPage(Tachograf, u"PageTachograf"_s, u"Tachograf"_s);
    pager->setCurrentIndex(DriverPageDane);

    outer->addLayout(okCancelRow(this, &ButtonOk, &ButtonAnuluj));
    connect(ButtonOk, &QPushButton::clicked, this, &DriverDialog::ButtonOkClick);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &DriverDialog::ButtonAnulujClick);
}

int DriverDialog::addPage(QWidget *page, const QString &name, const QString &caption)
{
    page->setObjectName(name);
    page->setAccessibleName(caption);
    return pager->addTab(page, caption);
}

QWidget *DriverDialog::buildDane()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    form->setContentsMargins(16, 16, 16, 16);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const ListColumn &c : driverFields()) {
        QWidget *field = nullptr;
        const QString name = u"Edit"_s + c.column;
        if (c.kind == ValueKind::Date) {
            auto *d = new components::DBDateEdit(name, m_fleet->Datakier, c.column, page);
            d->setMaximumWidth(140);
            field = d;
        } else if (c.column == u"UWAGI"_s) {
            field = new components::DBMemo(name, m_fleet->Datakier, c.column, page);
        } else {
            field = new components::DBEdit(name, m_fleet->Datakier, c.column, page);
        }
        field->setAccessibleName(c.title);
        // Stored in upper case because control() looks up in upper case; the object name keeps the
        // column's own case, so NAZWISKOIMIE becomes EditNAZWISKOIMIE.
        m_controls.insert(c.column.toUpper(), field);
        form->addRow(c.fieldLabel(), field);
    }
    return page;
}

QString DriverDialog::driverKey() const
{
    // A new driver has a key here as well, since DriversPage sets one right after insert(), before
    // the dialog opens.
    return m_fleet->adkier->field(Fleet::KeyColumn).toString();
}

void DriverDialog::showEvent(QShowEvent *event)
{
    components::FixedDialog::showEvent(event);
    platform::runReported([this] {
        // Loads the lists of this driver first; the columns resized at the end of this method are
        // measured on these rows.
        m_fleet->showDriver(driverKey());
        // the days of his cards, the fleet's own vehicles marked among those he drove
        QStringList registrations;
        data::Dataset *vehicles = m_fdb->adauta;
        // A closed register or a missing column gives -1, which makes the row count below 0 and
        // leaves the list empty; the employees are read the same way.
        const int registration = vehicles->isOpen() ? vehicles->fieldIndex(u"NRREJ"_s) : -1;
        for (int r = 0, rows = registration < 0 ? 0 : vehicles->recordCount(); r < rows; ++r)
            registrations << vehicles->value(r, registration).toString();
        const QString name = m_fleet->adkier->field(u"NAZWISKOIMIE"_s).toString().trimmed();
        const QString folder = m_fdb->applicationFolder();
        Tachograf->showDriver(folder, name,
                              driverCardNumbers(m_fdb->aDConnection4, folder, name, driverKey()), registrations);
        // the name may be picked from the employees register as it is typed
        QStringList names;
        data::Dataset *employees = m_fdb->adprac;
        const int column = employees->isOpen() ? employees->fieldIndex(u"NAZWISKOIMIE"_s) : -1;
        for (int r = 0, rows = column < 0 ? 0 : employees->recordCount(); r < rows; ++r) {
            const QString name = employees->value(r, column).toString().trimmed();
            if (!name.isEmpty() && !names.contains(name))
                names << name;
        }
        // Gives null when the form has no such field or it is not a line edit, and the suggestions
        // are then skipped.
        auto *edit = qobject_cast<QLineEdit *>(control(u"NAZWISKOIMIE"_s));
        if (edit && (!edit->completer() || edit->completer()->model()->rowCount() != names.size())) {
            // Owned by the edit, which deletes its previous completer when a new one is set.
            // Matching anywhere in the name lets either the first name or the surname find it.
            auto *completer = new QCompleter(names, edit);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            completer->setFilterMode(Qt::MatchContains);
            edit->setCompleter(completer);
        }
    });
    for (ListEditor *list : {Uprawnienia, PobraniaKarty})
        list->grid->resizeColumnsToContents();
    if (pager->currentIndex() == DriverPageDane)
        if (QWidget *name = control(u"NAZWISKOIMIE"_s))
            name->setFocus(Qt::OtherFocusReason);
}

// The driver and his lists together, all or nothing; the dialog stays open on a failure.
void DriverDialog::ButtonOkClick()
{
    platform::runReported([this] {
        // A result above 0 means that something was not written: the errors of the driver and then
        // of each list are reported, and returning before accept() keeps the input on screen.
        if (m_fleet->applyWithDriver() > 0) {
            for (data::Dataset *d : QList<data::Dataset *>{m_fleet->adkier} + m_fleet->driverDatasets())
                components::reportPendingErrors(d);
            return;
        }
        // Closes the dialog before the deadlines are recomputed; the refresh still finishes before
        // exec() returns to the page, because it runs inside this click.
        accept();
        m_fleet->refreshDeadlines();
    });
}

// Nothing of the dialog outlives it.
void DriverDialog::ButtonAnulujClick()
{
    platform::runReported([this] {
        // Two separate steps: the first ends the insert or edit of the driver's row, the second
        // drops what was changed in the lists.
        m_fleet->adkier->cancel();
        m_fleet->discardDriverChanges();
        reject();
    });
}

} // namespace fleet
