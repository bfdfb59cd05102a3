/*
 * Edits one personnel file on tabbed pages whose controls are bound straight to the `adakta`
 * record, so the dialog copies no field values itself. The constructor creates the tabs, lets one
 * builder fill each, and then connects the buttons. The caller must have put `adakta` into insert
 * or edit state before showing the dialog; "Ok" applies that change and every other exit cancels
 * it. Employment rows live in a second dataset, `adzatr`, tied to the file by `id` and edited
 * through a separate dialog that is handed over after construction.
 */
#include "records/personnelfiledialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "platform/application.h"
#include "records/employmentdialog.h"
#include "records/formparts.h"
#include "records/recordbook.h"
#include "components/widgets/pagecontrol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace records {

namespace {
// One control of a page; the brace lists below rely on this member order, label text first and
// column second.
struct Field
{
    QString label;
    QString column;
};

// Text fields (or date pickers for the columns in `dates`), labels above, in rows on a grid
// of `columns` equal places across `width`; a row of one field spans the whole width.
// Controls and labels are numbered on from `number`.
void fieldRows(QWidget *page, data::DataSource *src, const QList<QList<Field>> &rows, int columns, int width,
               int number, const QStringList &dates = {})
{
    // A field is 22 high and rows are 46 apart, so 24 pixels remain between fields, enough for the
    // label that labelAbove() puts 17 above each. The first row starts at y 26 for the same
    // reason: its label begins at y 9.
    const int left = 12, gap = 12, rowHeight = 46;
    // Integer division drops the remainder: width 745 with 3 columns gives (745 - 24 - 24) / 3 =
    // 232, so fields start at x 12, 256 and 500 and the last ends one pixel short of the margin.
    // `columns` must be at least 1, and a row with more fields than `columns` would run off the
    // right side.
    const int place = (width - 2 * left - (columns - 1) * gap) / columns;
    int y = 26;
    for (const QList<Field> &row : rows) {
        for (int i = 0; i < row.size(); ++i) {
            const Field &f = row.at(i);
            // Raised before use, so the first control gets `number` + 1; the count runs on across
            // rows, and a control and its label share the number.
            ++number;
            QWidget *control = nullptr;
            // The match is case-sensitive, so a column in `dates` must be spelled exactly as in
            // `rows`.
            if (dates.contains(f.column))
                control = new components::DBDateEdit(u"DBDateEdit%1"_s.arg(number), src, f.column, page);
            else
                control = new components::DBEdit(u"DBEdit%1"_s.arg(number), src, f.column, page);
            // With width 745 a lone field is 721 wide. A shorter row of two or more keeps the
            // normal places and leaves the rest empty.
            const QRect r = row.size() == 1 ? QRect(left, y, width - 2 * left, 22)
                                            : QRect(left + int(i) * (place + gap), y, place, 22);
            labelAbove(u"Label%1"_s.arg(number), f.label, control, r);
        }
        y += rowHeight;
    }
}
} // namespace

// The builders need the tab pages to exist already and take their field widths from width(), so
// the size passed to FixedDialog decides the layout. `advanceCounter` must hold a callable,
// because "Ok" calls it without a test.
PersonnelFileDialog::PersonnelFileDialog(data::DataModule *fdb, std::function<void()> advanceCounter,
                                         QWidget *parent)
    : components::FixedDialog(u"akta"_s, u"Akta osobowe"_s, QSize(745, 447), parent), m_fdb(fdb),
      m_advanceCounter(std::move(advanceCounter))
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    PageControl1 = new components::PageControl(u"PageControl1"_s, this);
    TabSheet1 = addPage(PageControl1, u"TabSheet1"_s, u"Dane podstawowe"_s);
    TabSheet2 = addPage(PageControl1, u"TabSheet2"_s, u"Zatrudnienie"_s);
    TabSheet3 = addPage(PageControl1, u"TabSheet3"_s, u"Edukacja"_s);
    TabSheet4 = addPage(PageControl1, u"TabSheet4"_s, u"Dzieci"_s);
    TabSheet5 = addPage(PageControl1, u"TabSheet5"_s, u"Wojsko"_s);
    TabSheet6 = addPage(PageControl1, u"TabSheet6"_s, u"Inne"_s);
    // Hiding a tab keeps its index, so the pages after it don't shift.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheet4), false);
    v->addWidget(PageControl1, 1);

    // These run before the connections below because buildEmploymentPage() creates three of the
    // buttons connected there.
    buildBasicPage();
    buildEmploymentPage();
    buildEducationPage();
    buildChildrenPage();
    buildMilitaryPage();
    buildOtherPage();

    AdvGlowButton2 = glowButton(u"AdvGlowButton2"_s, u"Ok"_s, this);
    AdvGlowButton1 = glowButton(u"AdvGlowButton1"_s, u"Anuluj"_s, this);
    v->addWidget(dialogButtonBar(this, 48, AdvGlowButton2, AdvGlowButton1));

    connect(AdvGlowButton2, &QPushButton::clicked, this, &PersonnelFileDialog::AdvGlowButton2Click);
    connect(AdvGlowButton1, &QPushButton::clicked, this, &PersonnelFileDialog::AdvGlowButton1Click);
    connect(AdvGlowButton15, &QPushButton::clicked, this, &PersonnelFileDialog::AdvGlowButton15Click);
    connect(AdvGlowButton17, &QPushButton::clicked, this, &PersonnelFileDialog::AdvGlowButton17Click);
    connect(AdvGlowButton16, &QPushButton::clicked, this, &PersonnelFileDialog::AdvGlowButton16Click);
}

void PersonnelFileDialog::buildBasicPage()
{
    // Controls are numbered from 1 in reading order across all rows, so the birth date, fifth in
    // the list, becomes DBDateEdit5 with Label5. The last row has two fields and leaves the third
    // place free.
    fieldRows(TabSheet1, m_fdb->Datakta,
              {{{u"Nazwisko, imię (imiona)"_s, u"NAZWISKOIMIE"_s}},
               {{u"Nazwisko rodowe"_s, u"NAZWISKOROD"_s},
                {u"Imiona rodziców"_s, u"IMIONARODZ"_s},
                {u"Nazwisko rodowe matki"_s, u"NAZWISKORODMATKI"_s}},
               {{u"Data urodzenia"_s, u"DATAURODZ"_s},
                {u"Miejsce urodzenia"_s, u"MIEJSCEURODZ"_s},
                {u"Obywatelstwo"_s, u"OBYWATELSTWO"_s}},
               {{u"NIP"_s, u"NIP"_s}, {u"PESEL"_s, u"PESEL"_s}, {u"Miejsce zameldowania"_s, u"MIEJSCEZAMELD"_s}},
               {{u"Telefon"_s, u"TELEFON"_s}, {u"Fax"_s, u"FAX"_s}, {u"Email"_s, u"EMAIL"_s}},
               {{u"Seria dowodu osobistego"_s, u"SERIADOW"_s},
                {u"Nr dowodu osobistego"_s, u"NRDOW"_s}}},
              3, width(), 0, {u"DATAURODZ"_s});
}

void PersonnelFileDialog::buildEmploymentPage()
{
    auto *v = new QVBoxLayout(TabSheet2);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto *bar = new QFrame(TabSheet2);
    bar->setObjectName(u"Panel3"_s);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 4, 4, 4);
    // The buttons get the bar as parent at once and then go into its layout from the left; the
    // stretch after them takes up the remaining width.
    AdvGlowButton15 = glowButton(u"AdvGlowButton15"_s, u"Dodaj "_s, bar,
                                 components::picture(u"add"_s));
    AdvGlowButton17 = glowButton(u"AdvGlowButton17"_s, u"Edytuj"_s, bar,
                                 components::picture(u"edit"_s));
    AdvGlowButton16 = glowButton(u"AdvGlowButton16"_s, u"Usuń "_s, bar,
                                 components::picture(u"delete"_s));
    h->addWidget(AdvGlowButton15);
    h->addWidget(AdvGlowButton17);
    h->addWidget(AdvGlowButton16);
    h->addStretch(1);
    v->addWidget(bar);
    DBGrid1 = new components::DBGrid(u"DBGrid1"_s, TabSheet2);
    DBGrid1->setAccessibleName(u"Zatrudnienie"_s);
    DBGrid1->setConfirmDelete(true);
    DBGrid1->setDataSource(m_fdb->Datazatr);
    // Only DOZAT is given a title of its own, "DO"; the other columns pass an empty one.
    DBGrid1->setColumns(
        {{u"PRACODAWCA"_s, QString()}, {u"STANOWISKO"_s, QString()}, {u"OD"_s, QString()}, {u"DOZAT"_s, u"DO"_s}});
    fitColumnsOnceFilled(DBGrid1);
    v->addWidget(DBGrid1, 1);
}

void PersonnelFileDialog::buildEducationPage()
{
    auto *v = new QVBoxLayout(TabSheet3);
    v->setContentsMargins(0, 0, 0, 0);
    PageControl2 = new components::PageControl(u"PageControl2"_s, TabSheet3);
    PageControl2->setAccessibleName(u"Edukacja"_s);
    TabSheet7 = addPage(PageControl2, u"TabSheet7"_s, u"Wykształcenie"_s);
    TabSheet8 = addPage(PageControl2, u"TabSheet8"_s, u"Wykształcenie uzupełniające"_s);
    TabSheet9 = addPage(PageControl2, u"TabSheet9"_s, u"Kursy"_s);
    TabSheet10 = addPage(PageControl2, u"TabSheet10"_s, u"Studia podyplomowe"_s);
    v->addWidget(PageControl2);

    // Numbering starts at 100, giving DBEdit101 to DBEdit106, so the names don't clash with those
    // of the other pages. The 8 pixels are taken off because this page sits inside a second tab
    // control: with width 745 the two places are (737 - 24 - 12) / 2 = 350 wide.
    fieldRows(TabSheet7, m_fdb->Datakta,
              {{{u"Wykształcenie"_s, u"WYKSZTAUCENIE"_s}},
               {{u"Nazwa szkoły i rok jej ukończenia"_s, u"NAZWASZKOLY"_s}},
               {{u"Zawód"_s, u"ZAWOD"_s}, {u"Specjalność"_s, u"SPECJALNOSC"_s}},
               {{u"Stopień"_s, u"STOPIEN"_s}, {u"Tytuł zawodowy - naukowy"_s, u"TYTUL"_s}}},
              2, width() - 8, 100);

    // The order sets the object names: DBMemo1 shows WYKSZTUZUP, DBMemo2 KURSY and DBMemo3
    // STUDIAPOD. Reordering the list renames the controls.
    const QList<std::pair<QWidget *, QString>> memos = {
        {TabSheet8, u"WYKSZTUZUP"_s}, {TabSheet9, u"KURSY"_s}, {TabSheet10, u"STUDIAPOD"_s}};
    int memoNumber = 0;
    for (const auto &[tab, column] : memos) {
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(0, 0, 0, 0);
        auto *memo = new components::DBMemo(u"DBMemo%1"_s.arg(++memoNumber), m_fdb->Datakta, column, tab);
        // The memo fills its tab and has no label, so it borrows the caption that addPage() stored
        // as the tab's accessible name.
        memo->setAccessibleName(tab->accessibleName());
        l->addWidget(memo);
    }
}

void PersonnelFileDialog::buildChildrenPage()
{
    auto *v = new QVBoxLayout(TabSheet4);
    v->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QFrame(TabSheet4);
    bar->setObjectName(u"Panel4"_s);
    auto *h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 4, 4, 4);
    AdvGlowButton3 = glowButton(u"AdvGlowButton3"_s, u"Dodaj "_s, bar);
    AdvGlowButton4 = glowButton(u"AdvGlowButton4"_s, u"Edytuj"_s, bar);
    AdvGlowButton5 = glowButton(u"AdvGlowButton5"_s, u"Usuń "_s, bar);
    h->addWidget(AdvGlowButton3);
    h->addWidget(AdvGlowButton4);
    h->addWidget(AdvGlowButton5);
    h->addStretch(1);
    v->addWidget(bar);
    DBGrid2 = new components::DBGrid(u"DBGrid2"_s, TabSheet4);
    DBGrid3 = new components::DBGrid(u"DBGrid3"_s, TabSheet4);
    v->addWidget(DBGrid2, 1);
    v->addWidget(DBGrid3, 1);
}

void PersonnelFileDialog::buildMilitaryPage()
{
    // Three rows of two, numbered 201 to 206.
    fieldRows(TabSheet5, m_fdb->Datakta,
              {{{u"Stosunek do powszechnego obowiązku obrony"_s, u"STOSUNEKDOWOJSKA"_s},
                {u"Stopień wojskowy"_s, u"STOPIENWOJ"_s}},
               {{u"Numer specjalności wojskowej"_s, u"NUMSPECWOJ"_s},
                {u"Przynależność ewidencyjna do WKU"_s, u"WKU"_s}},
               {{u"Numer książeczki wojskowej"_s, u"NRKSWOJ"_s},
                {u"Przydział mobilizacyjny do sił zbrojnych RP"_s, u"PRZYDZIALMOB"_s}}},
              2, width(), 200);
}

void PersonnelFileDialog::buildOtherPage()
{
    // The single field is DBEdit301 and spans the page.
    fieldRows(TabSheet6, m_fdb->Datakta,
              {{{u"Osoba, którą należy zawiadomić w razie wypadku"_s, u"OSOBADOWYP"_s}}}, 1, width(), 300);
}

// Must be given a real dialog, since it is dereferenced here. Passing the window flags along
// matters: setParent() with a parent alone would clear the window flag and embed the dialog as a
// plain child widget. From here on this dialog owns it as its Qt parent.
void PersonnelFileDialog::setEmploymentDialog(EmploymentDialog *zatrud)
{
    m_zatrud = zatrud;
    // Stacked over this dialog rather than over the main window.
    zatrud->setParent(this, zatrud->windowFlags());
}

void PersonnelFileDialog::AdvGlowButton2Click()
{
    platform::runReported([this] {
        data::Dataset *adakta = m_fdb->adakta;
        // Comes first so that an exception here skips everything below: the counter stays put and
        // the dialog stays open with the input.
        applyChanges(adakta);
        // The counter moves on at every Ok, also after an edit or with nothing changed.
        m_advanceCounter();
        // The id is read after the record has been applied, so the employment list follows the
        // file as stored.
        followRecord(m_fdb->adzatr, u"id"_s, adakta->field(u"id"_s));
        // accept() doesn't pass through reject(), so the applied change isn't cancelled
        // afterwards.
        accept();
    });
}

void PersonnelFileDialog::AdvGlowButton1Click()
{
    reject();
}

void PersonnelFileDialog::reject()
{
    // However the dialog is dismissed, it cancels as "Anuluj" does.
    // Employment rows already stored by their own dialog stay.
    platform::runReported([this] {
        // The record is cancelled before the dialog closes; if cancel() throws, the base reject()
        // isn't reached and the dialog stays open.
        m_fdb->adakta->cancel();
        FixedDialog::reject();
    });
}

void PersonnelFileDialog::AdvGlowButton15Click()
{
    platform::runReported([this] {
        data::Dataset *adzatr = m_fdb->adzatr;
        // The link to the file open here, also while the file itself is new and not yet stored.
        const QVariant fileId = m_fdb->adakta->field(u"id"_s);
        // The new row must exist before its `id` can be set, and the link must be in place before
        // the employment dialog runs. With file 57 open, the row carries 57 from the start,
        // whatever is then typed.
        adzatr->insert();
        adzatr->setField(u"id"_s, fileId);
        if (m_zatrud)
            m_zatrud->exec();
    });
}

void PersonnelFileDialog::AdvGlowButton17Click()
{
    platform::runReported([this] {
        data::Dataset *adzatr = m_fdb->adzatr;
        // With no employment rows there is nothing to edit, so the click does nothing and shows no
        // message.
        if (adzatr->recordCount() == 0)
            return;
        // The row is in edit state before the dialog opens, because that dialog works on the
        // current record.
        adzatr->edit();
        if (m_zatrud)
            m_zatrud->exec();
    });
}

void PersonnelFileDialog::AdvGlowButton16Click()
{
    // Acts on the employment row alone; the edit in progress on the file is left as it is.
    platform::runReported([this] { deleteCurrent(m_fdb->adzatr); });
}

} // namespace records
