/*
 * Fills a content page with the list of personnel files and a button bar, and prepares the records
 * for the file dialog. Adding and editing follow the same path: put `adakta` into insert or edit
 * state, point the employment dataset `adzatr` at the file's id, then call showFile(), which runs
 * the dialog. From there the dialog itself applies or cancels the change.
 */
#include "records/personnelfilespage.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/idcounter.h"
#include "platform/application.h"
#include "platform/messages.h"
#include "records/formparts.h"
#include "records/personnelfiledialog.h"
#include "records/recordbook.h"

#include <QFrame>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

// Being a QObject child of `page`, this object is destroyed with it. `akta` is kept by reference,
// so the caller's holder must outlive this object.
PersonnelFilesPage::PersonnelFilesPage(QWidget *page, data::DataModule *fdb, platform::Lazy<PersonnelFileDialog> &akta)
    : QObject(page), m_fdb(fdb), m_akta(akta)
{
    setObjectName(u"PersonnelFilesPage"_s);
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    DBGrid5 = new components::DBGrid(u"DBGrid5"_s, page);
    DBGrid5->setAccessibleName(u"Akta osobowe"_s);
    DBGrid5->setConfirmDelete(false);
    DBGrid5->setDataSource(fdb->Datakta);
    DBGrid5->setColumns({{u"NAZWISKOIMIE"_s, u"NAZWISKO  I IMIE"_s},
                         {u"MIEJSCEZAMELD"_s, u"MIEJSCE ZAMELDOWANIA"_s},
                         {u"NRDOW"_s, u"NR DOWODU"_s},
                         {u"NIP"_s, QString()},
                         {u"PESEL"_s, QString()},
                         {u"TELEFON"_s, QString()},
                         {u"EMAIL"_s, QString()}});
    fitColumnsOnceFilled(DBGrid5);
    v->addWidget(DBGrid5, 1);

    // These buttons start without a parent; pageButtonBar() below moves them into its frames,
    // which then own them.
    AdvGlowButton15 = glowButton(u"AdvGlowButton15"_s, u"Dodaj "_s, nullptr, components::picture(u"add"_s));
    AdvGlowButton17 =
        glowButton(u"AdvGlowButton17"_s, u"Edytuj"_s, nullptr, components::picture(u"edit"_s));
    AdvGlowButton16 = glowButton(u"AdvGlowButton16"_s, u"Usuń "_s, nullptr, components::picture(u"delete"_s));
    AdvGlowButton18 =
        glowButton(u"AdvGlowButton18"_s, u"Dokumenty"_s, nullptr, components::picture(u"documents"_s));
    AdvGlowButton19 =
        glowButton(u"AdvGlowButton19"_s, u"Drukuj"_s, nullptr, components::picture(u"print"_s));
    Panel15 = pageButtonBar(u"Panel15"_s, u"Panel16"_s, page, {AdvGlowButton15, AdvGlowButton17, AdvGlowButton16},
                            {AdvGlowButton18, AdvGlowButton19});
    // Found by object name, so it must match the second argument given to pageButtonBar();
    // otherwise the pointer is null.
    Panel16 = Panel15->findChild<QFrame *>(u"Panel16"_s);
    // The layout skips a hidden button, so "Drukuj" stands alone in the right panel.
    AdvGlowButton18->setVisible(false);
    v->addWidget(Panel15);

    onDoubleClick(DBGrid5, [this] { DBGrid5DblClick(); });
    connect(AdvGlowButton15, &QPushButton::clicked, this, &PersonnelFilesPage::AdvGlowButton15Click);
    connect(AdvGlowButton17, &QPushButton::clicked, this, &PersonnelFilesPage::AdvGlowButton17Click);
    connect(AdvGlowButton16, &QPushButton::clicked, this, &PersonnelFilesPage::AdvGlowButton16Click);
    // "Dokumenty" and "Drukuj" have no command.
}

// Expects the record to be in insert or edit state already. exec() returns only once the dialog
// has closed.
void PersonnelFilesPage::showFile()
{
    // Always opens on "Dane podstawowe"; the inner education tab stays as it was left.
    m_akta->PageControl1->setCurrentIndex(0);
    m_akta->exec();
}

void PersonnelFilesPage::DBGrid5DblClick()
{
    // Takes the same path as "Edytuj", so a double click on an empty list brings up the same
    // message.
    AdvGlowButton17Click();
}

void PersonnelFilesPage::AdvGlowButton15Click()
{
    platform::runReported([this] {
        // The id is allocated before insert(), so a failure here leaves no half-made record
        // behind.
        const int id = data::IdCounter(m_fdb->adid).allocate();
        m_fdb->adakta->insert();
        m_fdb->adakta->setField(u"id"_s, id);
        // Points the employment list at the new id before the dialog opens; otherwise it would
        // still follow the file used before. With id 58 allocated, both the file and the list use
        // 58.
        followRecord(m_fdb->adzatr, u"id"_s, id);
        showFile();
    });
}

void PersonnelFilesPage::AdvGlowButton17Click()
{
    platform::runReported([this] {
        data::Dataset *adakta = m_fdb->adakta;
        // Tested before anything is touched: without a current record there is no id to follow and
        // nothing to put into edit state.
        if (adakta->recordCount() == 0) {
            platform::showMessage(u"Wybierz pracownika"_s);
            return;
        }
        followRecord(m_fdb->adzatr, u"id"_s, adakta->field(u"id"_s));
        adakta->edit();
        showFile();
    });
}

// Doesn't repoint the employment list; adding or editing does that again before the dialog is
// shown.
void PersonnelFilesPage::AdvGlowButton16Click()
{
    // Silent on an empty register; the file's employment rows stay.
    platform::runReported([this] { deleteCurrent(m_fdb->adakta); });
}

} // namespace records
