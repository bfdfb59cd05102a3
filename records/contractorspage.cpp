/*
 * Shows the contractors in a grid and turns the buttons under it into operations on the shared
 * `adkontr` dataset. Adding and editing follow one path: put the dataset into insert or edit mode,
 * then run the dialog, which finishes the change by storing or cancelling it. Double-clicking
 * joins the edit path, and deleting works on the current record without the dialog.
 */
#include "records/contractorspage.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "records/contractordialog.h"
#include "records/formparts.h"
#include "records/recordbook.h"

#include <QFrame>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

// This object is a child of `page` and is deleted with it. `dkontr` is kept as a reference, so the
// Lazy holder must outlive this object.
ContractorsPage::ContractorsPage(QWidget *page, data::DataModule *fdb, platform::Lazy<ContractorDialog> &dkontr)
    : QObject(page), m_fdb(fdb), m_dkontr(dkontr)
{
    setObjectName(u"ContractorsPage"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    DBGrid3 = new components::DBGrid(u"DBGrid3"_s, page);
    DBGrid3->setAccessibleName(u"Kontrahenci"_s);
    DBGrid3->setConfirmDelete(false);
    DBGrid3->setDataSource(fdb->DataKONTR);
    // The NUP field is shown as NIP, the same label the dialog gives it.
    DBGrid3->setColumns({{u"NAZWA"_s, QString()},
                         {u"ULICA"_s, QString()},
                         {u"KOD"_s, QString()},
                         {u"MIASTO"_s, QString()},
                         {u"NUP"_s, u"NIP"_s},
                         {u"REGON"_s, QString()},
                         {u"TELEFON"_s, QString()},
                         {u"FAX"_s, QString()},
                         {u"BANK"_s, QString()},
                         {u"NRRACH"_s, QString()}});
    fitColumnsOnceFilled(DBGrid3);
    v->addWidget(DBGrid3, 1);

    AdvGlowButton10 =
        glowButton(u"AdvGlowButton10"_s, u"Dodaj kontrahenta"_s, nullptr, components::picture(u"add"_s));
    AdvGlowButton12 = glowButton(u"AdvGlowButton12"_s, u"Edytuj kontrahenta"_s, nullptr,
                                 components::picture(u"edit"_s));
    AdvGlowButton11 = glowButton(u"AdvGlowButton11"_s, u"Usuń kontrahenta"_s, nullptr,
                                 components::picture(u"delete"_s));
    AdvGlowButton13 =
        glowButton(u"AdvGlowButton13"_s, u"Dokumenty"_s, nullptr, components::picture(u"documents"_s));
    AdvGlowButton14 =
        glowButton(u"AdvGlowButton14"_s, u"Drukuj"_s, nullptr, components::picture(u"print"_s));
    Panel13 = pageButtonBar(u"Panel13"_s, u"Panel14"_s, page, {AdvGlowButton10, AdvGlowButton12, AdvGlowButton11},
                            {AdvGlowButton13, AdvGlowButton14});
    // pageButtonBar is given the inner panel's name but returns the outer one, so the inner is
    // found by that name afterwards.
    Panel14 = Panel13->findChild<QFrame *>(u"Panel14"_s);
    AdvGlowButton13->setVisible(false);
    v->addWidget(Panel13);

    onDoubleClick(DBGrid3, [this] { DBGrid3DblClick(); });
    connect(AdvGlowButton10, &QPushButton::clicked, this, &ContractorsPage::AdvGlowButton10Click);
    connect(AdvGlowButton12, &QPushButton::clicked, this, &ContractorsPage::AdvGlowButton12Click);
    connect(AdvGlowButton11, &QPushButton::clicked, this, &ContractorsPage::AdvGlowButton11Click);
    // "Dokumenty" and "Drukuj" have no command.
}

void ContractorsPage::DBGrid3DblClick()
{
    // Goes through the button's slot so that its check for an empty table holds here too.
    AdvGlowButton12Click();
}

void ContractorsPage::AdvGlowButton10Click()
{
    platform::runReported([this] {
        m_fdb->adkontr->insert(); // nothing preset
        // The result of exec() is not needed: the dialog has itself stored or cancelled the new
        // record.
        m_dkontr->exec();
    });
}

void ContractorsPage::AdvGlowButton12Click()
{
    platform::runReported([this] {
        // With no records there is nothing to edit, so the dialog is not opened over an empty
        // table.
        if (m_fdb->adkontr->recordCount() == 0) {
            platform::showMessage(u"Wybierz kontrahenta"_s);
            return;
        }
        m_fdb->adkontr->edit();
        m_dkontr->exec();
    });
}

void ContractorsPage::AdvGlowButton11Click()
{
    platform::runReported([this] {
        if (!deleteCurrent(m_fdb->adkontr))
            platform::showMessage(u"Wybierz kontrahenta"_s);
    });
}

} // namespace records
