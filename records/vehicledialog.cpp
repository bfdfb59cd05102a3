/*
 * Edits one vehicle record on tabbed pages, together with lists of its related rows such as fills,
 * inspections, policies and collisions. The constructor builds the pages, and each editable list
 * registers a Child entry in m_children that drives its add, edit and delete buttons. Child rows
 * are changed through RowDialog and posted to their datasets, but are written to the file at Ok,
 * together with the vehicle. On each show the dialog gives a vehicle without a key a new one,
 * points the lists at that key and recomputes the consumption, the unassigned policies and the
 * documents.
 */
#include "records/vehicledialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/application.h"
#include "components/widgets/pagecontrol.h"
#include "platform/clock.h"
#include "records/fleet.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "records/fleetlog.h"
#include "records/formparts.h"
#include "records/vehiclefields.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QSet>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace records {

namespace {

// Width of the text fields: room for a VIN or a long registration number.
constexpr int kFieldWidth = 220;
} // namespace

// The build order matters: the page builders fill m_controls, the grid pointers and m_children,
// and the later steps for first fields, button connections and delete behaviour read them. Nothing
// belonging to a particular vehicle is prepared here; showEvent() does that each time the dialog
// opens.
VehicleDialog::VehicleDialog(data::DataModule *fdb, Fleet *fleet, QWidget *parent)
    : components::FixedDialog(u"dauta"_s, u"Samochody"_s, QSize(751, 562), parent), m_fdb(fdb), m_fleet(fleet)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);

    pager = new components::PageControl(u"Pager"_s, this);
    pager->setAccessibleName(u"Samochody"_s);
    // The entries are evaluated from first to last, so the pages are built in tab order. That
    // order must match both pageNames and the Page constants used as tab indexes. The two plain
    // QWidget entries are empty pages that keep the indexes of the later ones in place.
    const QList<std::pair<QWidget *, QString>> pages = {
        {buildOgolne(), u"Ogólne"_s},
        {buildDaneTechniczne(), u"Dane techniczne"_s},
        {buildEksploatacja(), u"Eksploatacja"_s},
        {new QWidget, u"Użytkowanie"_s},
        {new QWidget, u"Wyposażenie"_s},
        {buildUbezpieczenia(), u"Ubezpieczenia/Winiety"_s},
        {buildKolizje(), u"Kolizje"_s},
        {buildUwagi(), u"Uwagi"_s},
    };
    const QStringList pageNames = {u"PageOgolne"_s,      u"PageDaneTechniczne"_s, u"PageEksploatacja"_s,
                                   u"PageUzytkowanie"_s, u"PageWyposazenie"_s,    u"PageUbezpieczenia"_s,
                                   u"PageKolizje"_s,     u"PageUwagi"_s};
    for (int i = 0; i < pages.size(); ++i) {
        pages[i].first->setObjectName(pageNames[i]);
        pages[i].first->setAccessibleName(pages[i].second);
        pager->addTab(pages[i].first, pages[i].second);
    }
    // hidden from the tab row and from the keyboard alike
    for (int i : {PageEksploatacja, PageUzytkowanie, PageWyposazenie, PageUbezpieczenia, PageKolizje})
        pager->setTabVisible(i, false);
    pager->setCurrentIndex(PageOgolne);
    // The first control to focus on each page. A page without an entry, such as the two empty
    // ones, yields a null pointer in showEvent(), which then leaves the focus alone.
    m_firstFields = {{PageOgolne, control(u"NRREJ"_s)},
                     {PageDaneTechniczne, control(u"DOPMASA"_s)},
                     {PageEksploatacja, control(u"PRZEBIEG"_s)},
                     {PageUbezpieczenia, GridOC},
                     {PageKolizje, GridKolizje},
                     {PageUwagi, control(u"UWAGI"_s)}};
    outer->addWidget(pager, 1);

    // the bottom bar
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    AdvGlowButton25 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"Ok"_s, this);
    AdvGlowButton26 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, this);
    for (QPushButton *b : {AdvGlowButton25, AdvGlowButton26}) {
        b->setObjectName(b == AdvGlowButton25 ? u"AdvGlowButton25"_s : u"AdvGlowButton26"_s);
        b->setAccessibleName(b->text());
        b->setMinimumSize(96, 30);
        // No default button: Enter in a field does nothing, a focused button takes it.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    outer->addLayout(bar);

    connect(AdvGlowButton25, &QPushButton::clicked, this, &VehicleDialog::AdvGlowButton25Click);
    connect(AdvGlowButton26, &QPushButton::clicked, this, &VehicleDialog::AdvGlowButton26Click);
    // The buttons are found by object name, grid name plus suffix, as smallButtons() made them:
    // ListTankowania gives ListTankowaniaAdd, ListTankowaniaEdit and ListTankowaniaDelete. A
    // renamed grid or suffix would leave connect() with a null sender. The handlers capture the
    // index i, so entries of m_children must keep their positions afterwards.
    for (int i = 0; i < m_children.size(); ++i) {
        const QString prefix = m_children[i].grid->objectName();
        using Handler = void (VehicleDialog::*)(int);
        const QList<std::pair<QString, Handler>> buttons = {{u"Add"_s, &VehicleDialog::childAdd},
                                                            {u"Edit"_s, &VehicleDialog::childEdit},
                                                            {u"Delete"_s, &VehicleDialog::childDelete}};
        for (const auto &button : buttons) {
            auto *b = findChild<QToolButton *>(prefix + button.first);
            connect(b, &QToolButton::clicked, this, [this, i, handler = button.second] { (this->*handler)(i); });
        }
    }
    connect(ButtonPrzypisz, &QPushButton::clicked, this, &VehicleDialog::ButtonPrzypiszClick);
    // a row deleted with Ctrl+Delete is one more change of the dialog, written at "Ok"
    for (const Child &child : std::as_const(m_children))
        child.grid->setDeleteWritesAtOnce(false);
    offerFleetPages();
}

// Builds one group box from the field table registered under its name. The box has no parent yet;
// the page whose layout receives it takes it over. Every control edits the vehicle through
// Dataauta and is entered in m_controls under its column name in upper case, which is the spelling
// the constructor uses to look up first fields.
QGroupBox *VehicleDialog::buildGroup(const QString &name)
{
    const VehicleFieldBox &fields = vehicleFieldBox(name);
    auto *box = new QGroupBox(fields.title);
    box->setObjectName(name);
    box->setAccessibleName(fields.title);
    auto *grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // The fields take the room first, up to their maximum; the rest stays empty on the right.
    grid->setColumnStretch(1, 100);
    grid->setColumnStretch(2, 1);
    int row = 0;
    for (const VehicleField &f : fields.fields) {
        auto *label = new QLabel(f.label, box);
        label->setObjectName(u"Label"_s + f.column);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *field;
        if (f.date) {
            field = new components::DBDateEdit(u"DBDateEdit"_s + f.column, m_fdb->Dataauta, f.column, box);
            field->setFixedWidth(110);
        } else {
            field = new components::DBEdit(u"DBEdit"_s + f.column, m_fdb->Dataauta, f.column, box);
            // As wide as kFieldWidth where the column has room, narrower where it has not.
            field->setMinimumWidth(140);
            field->setMaximumWidth(kFieldWidth);
        }
        field->setAccessibleName(f.label);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        m_controls.insert(f.column.toUpper(), field);
        ++row;
    }
    return box;
}

// Columns of group boxes, top-aligned; the labels of one column share their width so that
// the fields below each other start at the same place.
QWidget *VehicleDialog::buildColumnsPage(const QList<QList<QGroupBox *>> &columns)
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(10, 10, 10, 10);
    h->setSpacing(12);
    for (const QList<QGroupBox *> &column : columns) {
        auto *v = new QVBoxLayout;
        v->setSpacing(10);
        // Two passes are needed because the widest label is known only after all boxes of the
        // column were visited. With size hints of 80, 120 and 95 pixels, each of the three labels
        // gets a minimum of 120. The width starts again at 0 for the next column.
        int width = 0;
        QList<QLabel *> labels;
        // Only direct children of the box are collected, so a label nested inside one of the
        // controls is not widened.
        for (QGroupBox *box : column) {
            labels << box->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
            v->addWidget(box);
        }
        for (QLabel *l : std::as_const(labels))
            width = qMax(width, l->sizeHint().width());
        for (QLabel *l : std::as_const(labels))
            l->setMinimumWidth(width);
        v->addStretch(1);
        h->addLayout(v, 1);
    }
    return page;
}

QWidget *VehicleDialog::buildOgolne()
{
    GroupIdentyfikacja = buildGroup(u"GroupIdentyfikacja"_s);
    GroupDaneSzczegolowe = buildGroup(u"GroupDaneSzczegolowe"_s);
    return buildColumnsPage({{GroupIdentyfikacja}, {GroupDaneSzczegolowe}});
}

QWidget *VehicleDialog::buildDaneTechniczne()
{
    GroupMasy = buildGroup(u"GroupMasy"_s);
    GroupInne = buildGroup(u"GroupInne"_s);
    GroupPaliwo = buildGroup(u"GroupPaliwo"_s);
    return buildColumnsPage({{GroupMasy, GroupPaliwo}, {GroupInne}});
}

// Three small picture buttons beside the list `list`, hinted "Dodaj", "Edytuj" and "Usuń"; a
// screen reader hears which list each one belongs to, as a sighted user sees it.
QWidget *VehicleDialog::smallButtons(const QString &prefix, const QString &list, QWidget *parent)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(prefix + u"Buttons"_s);
    auto *v = new QVBoxLayout(strip);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    // The suffixes Add, Edit and Delete are a contract with the constructor, which finds these
    // buttons by prefix and suffix and connects them there. Changing one here means changing it in
    // both places.
    const QList<std::tuple<QString, QString, QIcon>> buttons = {
        {u"Add"_s, u"Dodaj"_s, components::picture(u"add"_s)},
        {u"Edit"_s, u"Edytuj"_s, components::picture(u"edit"_s)},
        {u"Delete"_s, u"Usuń"_s, components::picture(u"delete"_s)}};
    for (const auto &[suffix, description, icon] : buttons) {
        auto *b = new QToolButton(strip);
        b->setObjectName(prefix + suffix);
        b->setAccessibleName(description + u" \u2013 "_s + list);
        b->setToolTip(description);
        b->setIcon(icon);
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(26, 26);
        b->setAutoRaise(true);
        v->addWidget(b);
    }
    v->addStretch(1);
    return strip;
}

// Builds two field groups above three lists. Besides the widgets it registers the computed columns
// of the lists, their three Child entries and the signals that keep the consumption figures
// current, so removing a list here also means removing its other parts.
QWidget *VehicleDialog::buildEksploatacja()
{
    GroupStan = buildGroup(u"GroupStan"_s);
    GroupEksploatacjaInne = buildGroup(u"GroupEksploatacjaInne"_s);
    // the two groups side by side over the three lists, which take the whole width
    auto *page = new QWidget;
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 10);
    pageLayout->setSpacing(0);
    QWidget *groups = buildColumnsPage({{GroupStan}, {GroupEksploatacjaInne}});
    groups->setParent(page);
    pageLayout->addWidget(groups);

    auto *lists = new QVBoxLayout;
    lists->setContentsMargins(10, 0, 10, 0);
    lists->setSpacing(3);
    pageLayout->addLayout(lists, 1);
    // Remembers the caption row of the first list added, where the average consumption label goes
    // later. The fuel log must therefore stay the first addList() call.
    QHBoxLayout *fillsCaption = nullptr;
    // The first parameter is a reference to a member pointer, so the new grid ends up in
    // ListTankowania or whichever member is passed. The name serves both as the grid's object name
    // and as the prefix of its buttons, which keeps the constructor's lookup working.
    auto addList = [&](components::DBGrid *&list, const QString &name, const QString &caption,
                       data::DataSource *source, const QList<components::GridColumn> &columns) {
        auto *label = new QLabel(caption, page);
        list = new components::DBGrid(name, page);
        list->setAccessibleName(caption);
        label->setBuddy(list);
        list->setDataSource(source);
        list->setFitColumnsToRows(true);
        list->setColumns(columns);
        auto *row = new QHBoxLayout;
        row->addWidget(list, 1);
        row->addWidget(smallButtons(name, caption, page));
        auto *captionRow = new QHBoxLayout;
        captionRow->addWidget(label);
        captionRow->addStretch(1);
        lists->addLayout(captionRow);
        // the fuel log, the list filled most often, gets the most room
        lists->addLayout(row, name == u"ListTankowania"_s ? 2 : 1);
        if (!fillsCaption)
            fillsCaption = captionRow;
    };
    // the fuel log shows its amounts the Polish way, and the consumption of each full tank
    // (named apart from the table's columns, whose names are matched regardless of case)
    for (const QString &computed : {u"Litry "_s, u"Kwota "_s, u"Pełny bak"_s, u"l/100 km"_s})
        m_fleet->Datatank->addComputedColumn(computed, [this, computed](int row, int role) {
            return fillValue(row, role, computed);
        });
    // The trailing spaces in "Litry " and "Kwota " are part of the names. fillValue() compares
    // them exactly, and without the space they would coincide with LITRY and KWOTA once case is
    // ignored.
    addList(ListTankowania, u"ListTankowania"_s, u"Spis tankowań pojazdu"_s, m_fleet->Datatank,
            {{u"DATA"_s, u"Data"_s},
             {u"LICZNIK"_s, u"Licznik"_s},
             {u"Litry "_s, u"Litry"_s},
             {u"Kwota "_s, u"Kwota"_s},
             {u"Pełny bak"_s, u"Pełny"_s},
             {u"l/100 km"_s, u"l/100 km"_s},
             {u"UWAGI"_s, u"Stacja / uwagi"_s}});
    // the average on the fuel log's caption line, at its right
    LabelSrednieSpalanie = new QLabel(page);
    LabelSrednieSpalanie->setObjectName(u"LabelSrednieSpalanie"_s);
    fillsCaption->addWidget(LabelSrednieSpalanie);
    fillsCaption->addSpacing(34);
    // Registers the computed column "KOSZT ", with its trailing space, which the column list below
    // shows in place of the raw KOSZT.
    addMoneyColumn(m_fleet->Dataserw, u"KOSZT"_s);
    addList(ListPrzegladySerwisowe, u"ListPrzegladySerwisowe"_s, u"Spis przeglądów serwisowych"_s,
            m_fleet->Dataserw,
            {{u"DATA"_s, u"Data"_s},
             {u"LICZNIK"_s, u"Licznik"_s},
             {u"OPIS"_s, u"Opis"_s},
             {u"WARSZTAT"_s, u"Warsztat"_s},
             {u"KOSZT "_s, u"Koszt"_s}});
    addList(ListPrzegladyOkresowe, u"ListPrzegladyOkresowe"_s, u"Spis przeglądów okresowych"_s, m_fleet->Dataprzeg,
            {{u"RODZAJ"_s, u"Rodzaj"_s},
             {u"DATAWYK"_s, u"Data wykonania"_s},
             {u"WAZNADO"_s, u"Ważne do"_s},
             {u"UWAGI"_s, u"Uwagi"_s}});
    // Pairs the grid with its dataset and describes the fields of its small dialog. The false
    // marks a list that is not insurance, so refreshUnassigned() skips it, and the default of 1
    // for PELNY makes a new fill start out as a full tank.
    m_children.append({ListTankowania, m_fleet->adtank, u"Tankowanie"_s,
                       {{u"Data"_s, u"DATA"_s, RowField::Date, {}},
                        {u"Stan licznika (km)"_s, u"LICZNIK"_s, RowField::Number, {}},
                        {u"Litry"_s, u"LITRY"_s, RowField::Quantity, {}},
                        {u"Kwota"_s, u"KWOTA"_s, RowField::Money, {}},
                        {u"Do pełna"_s, u"PELNY"_s, RowField::Check, {}},
                        {u"Stacja / uwagi"_s, u"UWAGI"_s, RowField::Text, {}}},
                       false,
                       {{u"PELNY"_s, 1}}});
    m_children.append({ListPrzegladySerwisowe, m_fleet->adserw, u"Przegląd serwisowy"_s,
                       {{u"Data"_s, u"DATA"_s, RowField::Date, {}},
                        {u"Stan licznika (km)"_s, u"LICZNIK"_s, RowField::Number, {}},
                        {u"Opis"_s, u"OPIS"_s, RowField::Text, {}},
                        {u"Warsztat"_s, u"WARSZTAT"_s, RowField::Text, {}},
                        {u"Koszt"_s, u"KOSZT"_s, RowField::Money, {}}},
                       false,
                       {}});
    m_children.append({ListPrzegladyOkresowe, m_fleet->adprzeg, u"Przegląd okresowy"_s,
                       {{u"Rodzaj"_s, u"RODZAJ"_s, RowField::Choice,
                         {u"Badanie techniczne"_s, u"Legalizacja tachografu"_s, u"Badanie UDT (HDS, podnośnik)"_s}},
                        {u"Data wykonania"_s, u"DATAWYK"_s, RowField::Date, {}},
                        {u"Ważne do"_s, u"WAZNADO"_s, RowField::Date, {}},
                        {u"Uwagi"_s, u"UWAGI"_s, RowField::Text, {}}},
                       false,
                       {}});
    // the fuel log's figures follow its rows
    data::DataSource *fills = m_fleet->Datatank;
    // Sets the flag before the call because refreshConsumption() returns at once when nothing is
    // stale. That early return is what lets fillValue() ask for fresh figures for each cell
    // without recomputing the log.
    auto stale = [this] {
        m_consumptionStale = true;
        refreshConsumption();
    };
    // All four kinds of model change lead to a full recomputation, since the order of the fills
    // and the average depend on the rows together and not just on the one that changed.
    connect(fills, &QAbstractItemModel::modelReset, this, stale);
    connect(fills, &QAbstractItemModel::rowsInserted, this, stale);
    connect(fills, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(fills, &QAbstractItemModel::dataChanged, this, stale);
    return page;
}

// Builds four policy grids in a two-by-two arrangement and, below them, the box for policies that
// belong to no vehicle in the register. The four tables hold the same four facts under different
// column names, so one list of names produces both the grid columns and the dialog fields.
QWidget *VehicleDialog::buildUbezpieczenia()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(8);
    const QString titles[4] = {u"Ważna do"_s, u"Ubezpieczyciel"_s, u"Nr polisy"_s, u"Wartość"_s};
    // The grid member is a reference to a pointer of the dialog, so the assignment to ins.grid
    // below sets GridOC and the others even though the entry itself is const. The columns list
    // must hold four names in the order of titles: expiry, insurer, policy number, amount.
    struct Insurance
    {
        components::DBGrid *&grid;
        QString name;
        QString caption;
        data::DataSource *source;
        QStringList columns;
    };
    const QList<Insurance> insurances = {
        {GridOC, u"GridOC"_s, u"OC"_s, m_fdb->Dataoc, {u"WAZNADO"_s, u"UBEZPIECZYCIEL"_s, u"NRPOLISY"_s, u"WART"_s}},
        {GridAC, u"GridAC"_s, u"AC"_s, m_fdb->Dataac, {u"WAZNA"_s, u"UBEZP"_s, u"NR"_s, u"WART"_s}},
        {GridNW, u"GridNW"_s, u"NW"_s, m_fdb->Datanw, {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s}},
        {GridWineta, u"GridWineta"_s, u"Wineta"_s, m_fdb->Datawin,
         {u"WAZNA"_s, u"UBEZP"_s, u"NRPOLISY"_s, u"WARTOSC"_s}}};
    int i = 0;
    for (const Insurance &ins : insurances) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto *label = new QLabel(ins.caption, page);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        auto *g = new components::DBGrid(ins.name, page);
        g->setAccessibleName(ins.caption);
        label->setBuddy(g);
        g->setDataSource(ins.source);
        QList<components::GridColumn> columns;
        for (int c = 0; c < 4; ++c)
            columns.append({ins.columns[c], titles[c]});
        g->setColumns(columns);
        g->setFitColumnsToRows(true);
        g->horizontalHeader()->setFont(bold);
        g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        ins.grid = g;
        QList<RowField> fields;
        // The position decides the kind of field. For OC this makes WAZNADO a date, UBEZPIECZYCIEL
        // and NRPOLISY text, and WART an amount, so a column list in another order would give
        // fields of the wrong kind.
        for (int c = 0; c < 4; ++c)
            fields.append({titles[c], ins.columns[c],
                           c == 0   ? RowField::Date
                           : c == 3 ? RowField::Money
                                    : RowField::Text,
                           {}});
        // The true marks the entry as insurance, which makes refreshUnassigned() search its
        // dataset. The dataset is taken from the source, so the grid and the small dialog work on
        // the same rows.
        m_children.append({g, ins.source->dataset(), ins.caption, fields, true, {}});
        auto *row = new QHBoxLayout;
        row->addWidget(g, 1);
        row->addWidget(smallButtons(ins.name, ins.caption, page));
        cell->addWidget(label);
        cell->addLayout(row, 1);
        // Row i / 2 and column i % 2 place OC at 0,0, AC at 0,1, NW at 1,0 and Wineta at 1,1. The
        // unassigned box then takes row 2 across both columns.
        grid->addLayout(cell, i / 2, i % 2);
        ++i;
    }

    GroupNieprzypisane = new QGroupBox(u"Nieprzypisane"_s, page);
    GroupNieprzypisane->setObjectName(u"GroupNieprzypisane"_s);
    GroupNieprzypisane->setAccessibleName(u"Nieprzypisane"_s);
    auto *h = new QHBoxLayout(GroupNieprzypisane);
    h->setContentsMargins(6, 4, 6, 6);
    ListNieprzypisane = new QTreeWidget(GroupNieprzypisane);
    ListNieprzypisane->setObjectName(u"ListNieprzypisane"_s);
    ListNieprzypisane->setAccessibleName(u"Nieprzypisane"_s);
    ListNieprzypisane->setRootIsDecorated(false);
    // The headings follow the texts refreshUnassigned() assembles: the caption of the list first,
    // then its fields without the amount. A change to either side needs the same change in the
    // other.
    ListNieprzypisane->setHeaderLabels({u"Rodzaj"_s, u"Ważna do"_s, u"Ubezpieczyciel"_s, u"Nr polisy"_s});
    ListNieprzypisane->setMaximumHeight(92);
    ButtonPrzypisz = new QPushButton(u"Przypisz do pojazdu"_s, GroupNieprzypisane);
    ButtonPrzypisz->setObjectName(u"ButtonPrzypisz"_s);
    ButtonPrzypisz->setAccessibleName(ButtonPrzypisz->text());
    ButtonPrzypisz->setToolTip(u"Przypisz zaznaczoną pozycję do tego pojazdu"_s);
    ButtonPrzypisz->setAutoDefault(false);
    h->addWidget(ListNieprzypisane, 1);
    h->addWidget(ButtonPrzypisz, 0, Qt::AlignTop);
    grid->addWidget(GroupNieprzypisane, 2, 0, 1, 2);
    // Stays hidden until refreshUnassigned() finds at least one row to offer.
    GroupNieprzypisane->hide();
    return page;
}

// An amount column shown the Polish way ("1234,50", to the right), as the computed column
// "<column> " (a name apart from the table's own, whose names are matched regardless of case).
void VehicleDialog::addMoneyColumn(data::DataSource *source, const QString &column)
{
    // The dataset pointer and the column name are captured by value because the lambda runs long
    // after this method has returned. The dataset must exist for as long as the source can ask for
    // cells.
    data::Dataset *ds = source->dataset();
    source->addComputedColumn(column + u" "_s, [ds, column](int row, int role) -> QVariant {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (role != Qt::DisplayRole)
            return {};
        return RowDialog::formatMoney(ds->value(row, ds->fieldIndex(column)));
    });
}

// The grid shows the amounts through computed columns named with a trailing space, while the small
// dialog uses the plain names, because those are the columns that get written.
QWidget *VehicleDialog::buildKolizje()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(u"Spis kolizji"_s, page);
    GridKolizje = new components::DBGrid(u"GridKolizje"_s, page);
    GridKolizje->setAccessibleName(u"Spis kolizji"_s);
    GridKolizje->setDataSource(m_fleet->Datakol);
    GridKolizje->setFitColumnsToRows(true);
    // the amounts the Polish way
    const QStringList amounts = {u"KOSZTNAPRAWY"_s, u"ODSZKAC"_s, u"ODSZKOC"_s};
    for (const QString &column : amounts)
        addMoneyColumn(m_fleet->Datakol, column);
    GridKolizje->setColumns({{u"DATA"_s, u"Data zdarzenia"_s},
                             {u"KIERUJACY"_s, u"Kierujący"_s},
                             {u"NRSZKODY"_s, u"Nr szkody"_s},
                             {u"KOSZTNAPRAWY "_s, u"Koszt naprawy"_s},
                             {u"ODSZKAC "_s, u"Odszk. AC"_s},
                             {u"ODSZKOC "_s, u"Odszk. OC"_s}});
    label->setBuddy(GridKolizje);
    auto *row = new QHBoxLayout;
    row->addWidget(GridKolizje, 1);
    row->addWidget(smallButtons(u"GridKolizje"_s, u"Kolizje"_s, page));
    v->addWidget(label);
    v->addLayout(row, 1);
    // the driver is one of the employees, or typed (filled when the dialog opens)
    m_children.append({GridKolizje, m_fleet->adkol, u"Kolizja"_s,
                       {{u"Data zdarzenia"_s, u"DATA"_s, RowField::Date, {}},
                        {u"Kierujący"_s, u"KIERUJACY"_s, RowField::Choice, {}},
                        {u"Nr szkody"_s, u"NRSZKODY"_s, RowField::Text, {}},
                        {u"Koszt naprawy"_s, u"KOSZTNAPRAWY"_s, RowField::Money, {}},
                        {u"Odszk. AC"_s, u"ODSZKAC"_s, RowField::Money, {}},
                        {u"Odszk. OC"_s, u"ODSZKOC"_s, RowField::Money, {}},
                        {u"Uwagi"_s, u"UWAGI"_s, RowField::Text, {}}},
                       false,
                       {}});
    return page;
}

QWidget *VehicleDialog::buildUwagi()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    // Bound to the vehicle record like the fields of the group boxes, so its text is stored or
    // dropped together with them.
    auto *memo = new components::DBMemo(u"DBMemoUWAGI"_s, m_fdb->Dataauta, u"UWAGI"_s, page);
    labelFromPage(u"Uwagi"_s, memo);
    v->addWidget(memo, 3);
    m_controls.insert(u"UWAGI"_s, memo);
    // the scans and papers kept in the vehicle's own folder ("Dokumenty" on the vehicles page)
    auto *label = new QLabel(u"Dokumenty pojazdu"_s, page);
    // The label has no member variable. refreshDocuments() finds it by this object name to add the
    // folder to its text.
    label->setObjectName(u"LabelDokumenty"_s);
    ListDokumenty = new QListWidget(page);
    ListDokumenty->setObjectName(u"ListDokumenty"_s);
    ListDokumenty->setAccessibleName(u"Dokumenty pojazdu"_s);
    label->setBuddy(ListDokumenty);
    v->addWidget(label);
    v->addWidget(ListDokumenty, 1);
    connect(ListDokumenty, &QListWidget::itemDoubleClicked, this, &VehicleDialog::ListDokumentyOpen);
    return page;
}

// Errors are shown where they happen and end the command (see VehiclesPage).
void VehicleDialog::AdvGlowButton25Click()
{
    // Both branches ask for the pending errors when the write returns a count above 0. In the
    // fleet branch the vehicle's dataset comes first and then each child dataset, since the
    // refused row may be in any of them. An exception in this block skips accept(), and the dialog
    // stays open.
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        if (m_fleet->available()) {
            // The vehicle and its child rows together, all or nothing. A post the table
            // refuses raises here, before the dialog closes.
            if (m_fleet->applyWithVehicle() > 0)
                for (data::Dataset *d : QList<data::Dataset *>{ds} + m_fleet->childDatasets())
                    components::reportPendingErrors(d);
            accept();
            // Reached only when the write raised nothing. The return after it keeps the
            // vehicle-only write below from running a second time on the same dataset.
            m_fleet->refreshDeadlines();
            return;
        }
        // A post the table refuses raises here, before the dialog closes.
        if (ds->applyUpdates(-1) > 0)
            components::reportPendingErrors(ds);
        accept();
    });
}

void VehicleDialog::AdvGlowButton26Click()
{
    // Child rows added, edited or deleted while the dialog was open were already posted to their
    // datasets, so cancelling the vehicle row alone would leave them pending. They are discarded
    // separately, and the dialog closes only after both steps.
    platform::runReported([this] {
        m_fdb->adauta->cancel();
        if (m_fleet->available())
            m_fleet->discardChildChanges();
        reject();
    });
}

void VehicleDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter is consumed here and does not reach the base class. In the document list it opens the
    // current file, on a focused push button it clicks that button, and with the focus elsewhere
    // this handler does nothing more.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (focusWidget() == ListDokumenty) {
            ListDokumentyOpen();
            return;
        }
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        return;
    }
    components::FixedDialog::keyPressEvent(event);
}

void VehicleDialog::showEvent(QShowEvent *event)
{
    // Runs before the base class handles the event, so the tabs and lists are already those of the
    // current vehicle and the focus below is set on a page whose visibility is settled.
    prepareFleetPages();
    components::FixedDialog::showEvent(event);
    // The cursor starts in the first field of the page the dialog opens on.
    if (QWidget *first = m_firstFields.value(pager->currentIndex()))
        first->setFocus(Qt::OtherFocusReason);
}

// Reads the key from the current vehicle row at each call, so the result follows that row. It is
// empty until prepareFleetPages() has assigned one, and a child row stored with an empty key would
// belong to no vehicle.
QString VehicleDialog::vehicleKey() const
{
    return m_fdb->adauta->field(Fleet::KeyColumn).toString();
}

// The fleet's pages are offered when the file has the fleet's layout; their child grids show
// the open vehicle's rows. A vehicle without a key (a new one, or a row written by another
// program) gets one now.
void VehicleDialog::offerFleetPages()
{
    // Asked again on each show, so the tabs follow the current answer of available(). The two
    // empty pages are not in the list below and therefore stay hidden as the constructor left
    // them.
    const bool offered = m_fleet->available();
    for (int page : {PageEksploatacja, PageUbezpieczenia, PageKolizje}) {
        pager->setTabVisible(page, offered);
        pager->setTabEnabled(page, offered);
    }
}

void VehicleDialog::prepareFleetPages()
{
    offerFleetPages();
    if (!m_fleet->available())
        return;
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        // A missing key can be written only into a row that is being inserted or edited. In
        // another state the method stops here, before the lists are pointed at a vehicle.
        if (ds->state() != data::DatasetState::Insert && ds->state() != data::DatasetState::Edit)
            return;
        QString key = vehicleKey();
        // The new key goes into the row being edited, so it is stored with the vehicle at Ok and
        // dropped with it at Anuluj. A key already present is kept, since the child rows link to
        // it.
        if (key.isEmpty()) {
            key = Fleet::newKey();
            ds->setField(Fleet::KeyColumn, key);
        }
        // The rows are narrowed to this vehicle first, because refreshConsumption() reads whatever
        // the fuel dataset shows at that moment. The stale flag is set by hand below, so the
        // figures are renewed even if no model signal came from the change of vehicle.
        m_fleet->showVehicle(key);
        refreshUnassigned();
        m_consumptionStale = true;
        refreshConsumption();
        refreshDocuments();
        // the latest fill is the one looked for: the list starts on it
        if (m_fleet->adtank->isOpen() && m_fleet->adtank->recordCount() > 0)
            m_fleet->adtank->last();
    });
}

// The insurance rows whose vehicle is none of the register (rows kept from before vehicles had
// keys, rows of a deleted vehicle), read from the datasets with their filter off for a moment.
void VehicleDialog::refreshUnassigned()
{
    // The tree and m_unassigned run in parallel: entry n holds the child index and row number
    // behind tree item n, and ButtonPrzypiszClick() depends on that. They are cleared and filled
    // together, and the tree must not be sorted separately.
    ListNieprzypisane->clear();
    m_unassigned.clear();
    const QStringList keyList = m_fleet->vehicleKeys();
    const QSet<QString> keys(keyList.begin(), keyList.end());
    for (int i = 0; i < m_children.size(); ++i) {
        const Child &child = m_children[i];
        data::Dataset *ds = child.dataset;
        if (!child.insurance || !ds->isOpen())
            continue;
        // The rows looked for are those the vehicle's filter hides, so the filter text is kept,
        // cleared for reading and put back below. Code added in between must still reach the
        // second refilter(), or the grid would go on showing rows of other vehicles.
        const QString filter = ds->filter();
        ds->refilter(QString());
        const int link = ds->fieldIndex(Fleet::LinkColumn);
        const int rows = ds->recordCount();
        // A table without the link column gives a negative index, and the loop then does not run
        // at all.
        for (int r = 0; r < rows && link >= 0; ++r) {
            // With keys A and B in the register, a row linked to A is passed over, while a row
            // linked to C or with an empty link is listed.
            const QString key = ds->value(r, link).toString();
            if (!key.isEmpty() && keys.contains(key))
                continue;
            QStringList texts{child.caption};
            for (const RowField &f : std::as_const(child.fields)) {
                const int c = ds->fieldIndex(f.column);
                const QVariant v = c < 0 ? QVariant() : ds->value(r, c);
                if (f.kind == RowField::Money)
                    continue;
                // Cutting to ten characters keeps the yyyy-MM-dd part when a time follows it. A
                // date field that cannot be read this way is shown as its stored text instead of
                // an empty cell.
                const QDate date = QDate::fromString(v.toString().left(10), Qt::ISODate);
                texts << (f.kind == RowField::Date && date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : v.toString());
            }
            new QTreeWidgetItem(ListNieprzypisane, texts);
            // The row number counts in the unfiltered dataset, so it is meaningful only while the
            // filter is off.
            m_unassigned.append({i, r});
        }
        ds->refilter(filter);
    }
    GroupNieprzypisane->setVisible(!m_unassigned.isEmpty());
    // Selecting the first entry lets the assign button work without a click in the list first.
    if (!m_unassigned.isEmpty())
        ListNieprzypisane->setCurrentItem(ListNieprzypisane->topLevelItem(0));
}

// The fields of a child's small dialog whose columns its table has.
QList<RowField> VehicleDialog::fieldsOf(const Child &child) const
{
    QList<RowField> fields;
    // Each field is copied because the driver choices are filled in on the copy; the entry in
    // m_children keeps its empty list and the names are read anew for each dialog. Columns the
    // table lacks are left out, so no value is collected that could not be stored.
    for (RowField f : child.fields) {
        if (child.dataset->fieldIndex(f.column) < 0)
            continue;
        // the driver of a collision: picked from the employees register, or typed
        if (f.column == u"KIERUJACY"_s)
            f.choices = employeeNames();
        fields << f;
    }
    return fields;
}

QStringList VehicleDialog::employeeNames() const
{
    // The result is empty when the employees dataset is closed or has no NAZWISKOIMIE column.
    // Names are trimmed and exact duplicates dropped. That comparison heeds case while the sort
    // ignores it, so two spellings differing only in case both remain.
    QStringList names;
    data::Dataset *ds = m_fdb->adprac;
    const int column = ds->isOpen() ? ds->fieldIndex(u"NAZWISKOIMIE"_s) : -1;
    if (column < 0)
        return names;
    const int rows = ds->recordCount();
    for (int r = 0; r < rows; ++r) {
        const QString name = ds->value(r, column).toString().trimmed();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

void VehicleDialog::childAdd(int child)
{
    platform::runReported([this, child] { writeChildRow(child, true); });
}

void VehicleDialog::childEdit(int child)
{
    platform::runReported([this, child] { writeChildRow(child, false); });
}

// The small dialog over a new row (from the child's defaults) or over the current one; its
// values go into the dataset at its "Ok". A fill is checked against the other fills first.
void VehicleDialog::writeChildRow(int child, bool adding)
{
    const Child &c = m_children[child];
    data::Dataset *ds = c.dataset;
    // Editing needs a current row, whereas adding also works on an empty list.
    if (!adding && ds->recordCount() == 0)
        return;
    const QList<RowField> fields = fieldsOf(c);
    // The defaults are the starting values of a new row. When editing, the stored values replace
    // them, so a fill saved with PELNY 0 opens with 0 and not with the default 1.
    QVariantMap values = c.defaults;
    if (!adding)
        for (const RowField &f : fields)
            values.insert(f.column, ds->field(f.column));
    RowDialog dialog(c.caption, fields, values, platform::today(), this);
    if (ds == m_fleet->adtank) {
        // No row has the number -1, so a new fill is compared with all the others. An edited fill
        // is left out of its own check; otherwise moving it to another day could clash with its
        // own earlier entry.
        const int row = adding ? -1 : ds->currentRow();
        dialog.validate = [this, row](const QVariantMap &typed) { return checkOdometer(typed, row); };
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dataset is first touched here, after the small dialog was accepted, so cancelling that
    // dialog leaves nothing to undo. A new row gets the vehicle's key at once, as the link is not
    // among the fields the user fills in.
    if (adding) {
        ds->insert();
        ds->setField(Fleet::LinkColumn, vehicleKey());
    } else {
        ds->edit();
    }
    const QVariantMap typed = dialog.values();
    for (auto it = typed.begin(); it != typed.end(); ++it)
        ds->setField(it.key(), it.value());
    ds->post();
    // Fills and service inspections both have a LICZNIK field, so either can raise the mileage.
    // The other lists have no such field and pass an empty value.
    followOdometer(typed.value(u"LICZNIK"_s));
}

void VehicleDialog::childDelete(int child)
{
    platform::runReported([this, child] {
        // The deletion remains pending in the dataset: Ok writes it with the vehicle and Anuluj
        // discards it. This differs from deleteCurrent(), which writes at once.
        data::Dataset *ds = m_children[child].dataset;
        if (ds->recordCount() == 0)
            return;
        ds->deleteRecord();
    });
}

// ---------------------------------------------------------------- the fuel log

namespace
{

// Accepts a date with or without a time after it, as only the first ten characters are read. Other
// text gives an invalid date, which checkOdometer() skips and which sorts before all valid dates
// in refreshConsumption().
QDate isoDate(const QVariant &v)
{
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

// The fills of the open vehicle in the order they were made (date, then odometer), each with
// its visible row; consumption computed along it.
void VehicleDialog::refreshConsumption()
{
    // Cheap to call repeatedly: work is done only after a change of rows or of vehicle has set the
    // flag. The flag is cleared before the work, so a repeated call does not start the computation
    // again.
    if (!m_consumptionStale)
        return;
    m_consumptionStale = false;
    m_consumption.clear();
    data::Dataset *ds = m_fleet->adtank;
    if (!ds->isOpen()) {
        LabelSrednieSpalanie->clear();
        return;
    }
    const int date = ds->fieldIndex(u"DATA"_s), odometer = ds->fieldIndex(u"LICZNIK"_s),
              litres = ds->fieldIndex(u"LITRY"_s), amount = ds->fieldIndex(u"KWOTA"_s),
              full = ds->fieldIndex(u"PELNY"_s);
    // Sorting separates a fill from its place in the list, so the visible row number travels with
    // it. fillValue() later looks up the figure by that number.
    struct Row {
        int row;
        Fill fill;
    };
    std::vector<Row> rows;
    const int count = ds->recordCount();
    for (int r = 0; r < count; ++r)
        rows.push_back({r, {isoDate(ds->value(r, date)), wholeNumberOf(ds->value(r, odometer)),
                            numberOf(ds->value(r, litres)), numberOf(ds->value(r, amount)),
                            ds->value(r, full).toInt() != 0}});
    // Fills of one day are ordered by odometer, and a missing reading counts as 0: readings of
    // 50200, none and 50100 come out as none, 50100, 50200. Fills equal in both keep their order
    // in the table.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.fill.date != b.fill.date)
            return a.fill.date < b.fill.date;
        return a.fill.odometer.value_or(0) < b.fill.odometer.value_or(0);
    });
    QList<Fill> fills;
    for (const Row &r : rows)
        fills << r.fill;
    const Consumption c = consumptionOf(fills);
    // Entry i of perFill belongs to rows[i] in sorted order and is stored under the visible row.
    // If row 2 of the list is the earliest fill, its figure would be perFill[0] and go under key
    // 2. A fill without a figure gets no entry, and its cell stays blank.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (c.perFill[qsizetype(i)])
            m_consumption.insert(rows[i].row, *c.perFill[qsizetype(i)]);
    LabelSrednieSpalanie->setText(c.average ? u"Średnie spalanie: %1 l/100 km"_s.arg(polishNumber(*c.average, 1))
                                            : u"Średnie spalanie: brak dwóch tankowań do pełna"_s);
}

// Supplies the four computed columns of the fuel list. The row is the visible one, the same
// numbering that m_consumption uses, and computed is the exact column name as registered in
// buildEksploatacja().
QVariant VehicleDialog::fillValue(int row, int role, const QString &computed)
{
    if (role == Qt::TextAlignmentRole)
        return computed == u"Pełny bak"_s ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    data::Dataset *ds = m_fleet->adtank;
    if (computed == u"l/100 km"_s) {
        // Brings the figures up to date before the lookup, because the view may ask for a cell
        // before the handler for the same change has run.
        refreshConsumption();
        const auto it = m_consumption.constFind(row);
        return it == m_consumption.constEnd() ? QString() : polishNumber(*it, 1);
    }
    if (computed == u"Pełny bak"_s)
        return ds->value(row, ds->fieldIndex(u"PELNY"_s)).toInt() != 0 ? u"tak"_s : u"nie"_s;
    // Just the two amount columns are left here, so a name other than "Litry " reads KWOTA. Litres
    // go through the same formatter as money.
    return RowDialog::formatMoney(ds->value(row, ds->fieldIndex(computed == u"Litry "_s ? u"LITRY"_s : u"KWOTA"_s)));
}

// An odometer lower than at a fill made before, or higher than at one made after, is refused:
// the log would drive backwards.
QString VehicleDialog::checkOdometer(const QVariantMap &values, int editedRow) const
{
    // Returns an empty text when the reading fits, otherwise the message for the user. Given 50000
    // km on an earlier day and 50800 km on a later one, 50400 fits, while 49900 and 50900 are
    // refused. Equal readings pass, and fills of the same day are not compared with each other.
    const std::optional<qint64> odometer = wholeNumberOf(values.value(u"LICZNIK"_s));
    const QDate day = isoDate(values.value(u"DATA"_s));
    // Without a reading or a date the fill has no place in the sequence, so there is nothing to
    // compare and it is accepted. Stored fills lacking either are passed over in the loop for the
    // same reason.
    if (!odometer || !day.isValid())
        return {};
    data::Dataset *ds = m_fleet->adtank;
    const int date = ds->fieldIndex(u"DATA"_s), column = ds->fieldIndex(u"LICZNIK"_s);
    // Counts the rows the dataset shows, which are the open vehicle's, so readings of other
    // vehicles do not enter the comparison.
    const int count = ds->recordCount();
    for (int r = 0; r < count; ++r) {
        if (r == editedRow)
            continue;
        const QDate other = isoDate(ds->value(r, date));
        const std::optional<qint64> km = wholeNumberOf(ds->value(r, column));
        if (!km || !other.isValid())
            continue;
        const QString at = u"%1: %2 km"_s.arg(other.toString(u"dd.MM.yyyy"_s), polishNumber(double(*km), 0));
        if (other < day && *km > *odometer)
            return u"Stan licznika %1 km jest niższy niż przy poprzednim tankowaniu (%2)."_s.arg(
                polishNumber(double(*odometer), 0), at);
        if (other > day && *km < *odometer)
            return u"Stan licznika %1 km jest wyższy niż przy późniejszym tankowaniu (%2)."_s.arg(
                polishNumber(double(*odometer), 0), at);
    }
    return {};
}

// The vehicle's mileage follows the highest odometer entered for it.
void VehicleDialog::followOdometer(const QVariant &odometer)
{
    // The mileage only moves up: with PRZEBIEG at 52000, a reading of 52300 replaces it and 51800
    // does not. An empty mileage takes the reading as it is. Deleting or lowering a fill later
    // does not bring the value back down.
    const std::optional<qint64> km = wholeNumberOf(odometer);
    data::Dataset *ds = m_fdb->adauta;
    if (!km || ds->fieldIndex(u"PRZEBIEG"_s) < 0)
        return;
    const std::optional<qint64> mileage = wholeNumberOf(ds->field(u"PRZEBIEG"_s));
    // Changes the vehicle row that is being edited, so the new mileage is stored at Ok and dropped
    // at Anuluj.
    if (!mileage || *km > *mileage)
        ds->setField(u"PRZEBIEG"_s, *km);
}

// ---------------------------------------------------------------- the vehicle's documents

void VehicleDialog::refreshDocuments()
{
    // Called from prepareFleetPages(), so the list reflects the folder as it was when the dialog
    // opened. The folder is worked out from the registration number and the vehicle key held in
    // the row at that time.
    ListDokumenty->clear();
    const QString folder = m_fleet->documentsFolder(m_fdb->adauta->field(u"NRREJ"_s).toString(), vehicleKey());
    // where the files come from, as the folder is named below the application's
    if (auto *label = findChild<QLabel *>(u"LabelDokumenty"_s))
        label->setText(u"Dokumenty pojazdu (folder %1)"_s.arg(
            QDir::toNativeSeparators(QDir(m_fdb->applicationFolder()).relativeFilePath(folder))));
    // A folder that does not exist gives no entries, so the list simply stays empty. Subfolders
    // are not listed, and the names are sorted without regard to case.
    QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(m_icons.icon(file), file.fileName(), ListDokumenty);
        // The visible text is the bare file name, so the full path is kept with the item for
        // ListDokumentyOpen().
        item->setData(Qt::UserRole, file.absoluteFilePath());
    }
}

void VehicleDialog::ListDokumentyOpen()
{
    // Serves both the double-click and Enter in keyPressEvent(). With the keyboard there may be no
    // current item, for example in an empty list, and then nothing is opened.
    QListWidgetItem *item = ListDokumenty->currentItem();
    if (!item)
        return;
    platform::shellOpen(item->data(Qt::UserRole).toString());
}

void VehicleDialog::ButtonPrzypiszClick()
{
    platform::runReported([this] {
        // The position in the tree selects the entry of m_unassigned. Without a current item it is
        // -1, and the range check ends the command before a dataset is touched.
        const int index = ListNieprzypisane->indexOfTopLevelItem(ListNieprzypisane->currentItem());
        if (index < 0 || index >= m_unassigned.size())
            return;
        const Unassigned u = m_unassigned[index];
        data::Dataset *ds = m_children[u.child].dataset;
        const QString filter = ds->filter();
        // The stored row number was taken with the filter off, so the filter must be off again
        // before setCurrentRow(). Under the vehicle's filter the same number would mean another
        // row or none.
        ds->refilter(QString());
        ds->setCurrentRow(u.row);
        ds->edit();
        ds->setField(Fleet::LinkColumn, vehicleKey());
        // Only posted, like the other child changes: the new link is written at Ok and given up at
        // Anuluj.
        ds->post();
        ds->refilter(filter);
        // The assigned row has to leave the list and the remaining positions shift, so the tree
        // and m_unassigned are rebuilt together. This comes after the vehicle's filter is back,
        // because the rebuild saves and restores the filter it finds.
        refreshUnassigned();
    });
}

} // namespace records
