#include "fleet/ui/vehicledialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/application.h"
#include "components/widgets/pagecontrol.h"
#include "platform/clock.h"
#include "fleet/ui/costsview.h"
#include "fleet/model/fleet.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "fleet/model/fleetlog.h"
#include "records/formparts.h"
#include "fleet/model/renewal.h"
#include "fleet/model/vehiclefields.h"

#include <QCheckBox>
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
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace fleet {

namespace {

// Width of the text fields: room for a VIN or a long registration number.
constexpr int kFieldWidth = 220;
} // namespace

VehicleDialog::VehicleDialog(data::DataModule *fdb, Fleet *fleet, QWidget *parent)
    : components::FixedDialog(u"dauta"_s, u"Samochody"_s, QSize(751, 562), parent), m_fdb(fdb), m_fleet(fleet)
{
    // opens at 751 x 562; the user may make it larger (the lists and grids take the room),
    // never smaller
    setMinimumSize(751, 562);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(8);

    pager = new components::PageControl(u"Pager"_s, this);
    pager->setAccessibleName(u"Samochody"_s);
    const QList<std::pair<QWidget *, QString>> pages = {
        {buildOgolne(), u"Ogólne"_s},
        {buildDaneTechniczne(), u"Dane techniczne"_s},
        {buildEksploatacja(), u"Eksploatacja"_s},
        {new QWidget, u"Użytkowanie"_s},
        {new QWidget, u"Wyposażenie"_s},
        {buildUbezpieczenia(), u"Ubezpieczenia/Winiety"_s},
        {buildKolizje(), u"Kolizje"_s},
        {buildUwagi(), u"Uwagi"_s},
        {buildKoszty(), u"Koszty"_s},
    };
    const QStringList pageNames = {u"PageOgolne"_s,      u"PageDaneTechniczne"_s, u"PageEksploatacja"_s,
                                   u"PageUzytkowanie"_s, u"PageWyposazenie"_s,    u"PageUbezpieczenia"_s,
                                   u"PageKolizje"_s,     u"PageUwagi"_s, u"PageKoszty"_s};
    for (int i = 0; i < pages.size(); ++i) {
        pages[i].first->setObjectName(pageNames[i]);
        pages[i].first->setAccessibleName(pages[i].second);
        pager->addTab(pages[i].first, pages[i].second);
    }
    // hidden from the tab row and from the keyboard alike
    for (int i : {PageEksploatacja, PageUzytkowanie, PageWyposazenie, PageUbezpieczenia, PageKolizje})
        pager->setTabVisible(i, false);
    pager->setCurrentIndex(PageOgolne);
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
        if (auto *renew = findChild<QToolButton *>(prefix + u"Renew"_s))
            connect(renew, &QToolButton::clicked, this, [this, i] { childRenew(i); });
    }
    connect(ButtonPrzypisz, &QPushButton::clicked, this, &VehicleDialog::ButtonPrzypiszClick);
    // a row deleted with Ctrl+Delete is one more change of the dialog, written at "Ok"
    for (const Child &child : std::as_const(m_children))
        child.grid->setDeleteWritesAtOnce(false);
    offerFleetPages();
}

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
        if (f.kind == ValueKind::Date) {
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
        int width = 0;
        QList<QLabel *> labels;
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
    GroupMiedzynarodowy = new QGroupBox(u"Transport międzynarodowy"_s);
    GroupMiedzynarodowy->setObjectName(u"GroupMiedzynarodowy"_s);
    auto *v = new QVBoxLayout(GroupMiedzynarodowy);
    CheckMiedzynarodowy = new QCheckBox(u"Pojazd w transporcie międzynarodowym"_s, GroupMiedzynarodowy);
    CheckMiedzynarodowy->setObjectName(u"CheckMiedzynarodowy"_s);
    LabelWypis = new QLabel(GroupMiedzynarodowy);
    LabelWypis->setObjectName(u"LabelWypis"_s);
    LabelWypis->setWordWrap(true);
    v->addWidget(CheckMiedzynarodowy);
    v->addWidget(LabelWypis);
    // a change is one more change of the vehicle, written at "Ok"
    connect(CheckMiedzynarodowy, &QCheckBox::clicked, this, [this](bool on) {
        platform::runReported([this, on] {
            data::Dataset *ds = m_fdb->adauta;
            if (ds->fieldIndex(u"MIEDZYNARODOWY"_s) < 0)
                return;
            if (ds->state() == data::DatasetState::Browse)
                ds->edit();
            ds->setField(u"MIEDZYNARODOWY"_s, on ? 1 : 0);
        });
    });
    GroupMiedzynarodowy->hide();
    return buildColumnsPage({{GroupIdentyfikacja, GroupMiedzynarodowy}, {GroupDaneSzczegolowe}});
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
QWidget *VehicleDialog::smallButtons(const QString &prefix, const QString &list, QWidget *parent, bool renewable)
{
    auto *strip = new QWidget(parent);
    strip->setObjectName(prefix + u"Buttons"_s);
    auto *v = new QVBoxLayout(strip);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    QList<std::tuple<QString, QString, QIcon>> buttons = {
        {u"Add"_s, u"Dodaj"_s, components::picture(u"add"_s)},
        {u"Edit"_s, u"Edytuj"_s, components::picture(u"edit"_s)},
        {u"Delete"_s, u"Usuń"_s, components::picture(u"delete"_s)}};
    // an obligation is renewed by the next row of its kind
    if (renewable)
        buttons.append({u"Renew"_s, u"Odnów"_s, components::picture(u"update"_s)});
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
    QHBoxLayout *fillsCaption = nullptr;
    for (const QString &table : {u"tankowania"_s, u"serwisy"_s, u"przeglady"_s, u"tachografy"_s}) {
        const FleetList &list = fleetList(table);
        auto *label = new QLabel(list.caption, page);
        components::DBGrid *grid = addChild(list, page);
        label->setBuddy(grid);
        auto *row = new QHBoxLayout;
        row->addWidget(grid, 1);
        row->addWidget(smallButtons(list.grid, list.caption, page, isRenewable(list)));
        auto *captionRow = new QHBoxLayout;
        captionRow->addWidget(label);
        captionRow->addStretch(1);
        lists->addLayout(captionRow);
        // the fuel log, the list filled most often, gets the most room
        lists->addLayout(row, table == u"tankowania"_s ? 2 : 1);
        if (!fillsCaption)
            fillsCaption = captionRow;
    }
    ListTankowania = m_children[0].grid;
    ListPrzegladySerwisowe = m_children[1].grid;
    ListPrzegladyOkresowe = m_children[2].grid;
    // the average on the fuel log's caption line, at its right
    LabelSrednieSpalanie = new QLabel(page);
    LabelSrednieSpalanie->setObjectName(u"LabelSrednieSpalanie"_s);
    fillsCaption->addWidget(LabelSrednieSpalanie);
    fillsCaption->addSpacing(34);
    // the fuel log's figures follow its rows
    data::DataSource *fills = m_fleet->Datatank;
    // worked out once per turn of the event loop, however many changes came in it (opening a
    // vehicle resets the list more than once), or sooner when the list is painted
    auto stale = [this] { consumptionStale(); };
    connect(fills, &QAbstractItemModel::modelReset, this, stale);
    connect(fills, &QAbstractItemModel::rowsInserted, this, stale);
    connect(fills, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(fills, &QAbstractItemModel::dataChanged, this, stale);
    return page;
}

QWidget *VehicleDialog::buildKoszty()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(3);
    const FleetList &list = fleetList(QString::fromUtf16(OtherCostsTable));
    auto *label = new QLabel(list.caption, page);
    ListInneKoszty = addChild(list, page);
    label->setBuddy(ListInneKoszty);
    auto *row = new QHBoxLayout;
    row->addWidget(ListInneKoszty, 1);
    row->addWidget(smallButtons(list.grid, list.caption, page));
    layout->addWidget(label);
    layout->addLayout(row, 1);
    auto *note = new QLabel(u"Koszty pojazdu w okresie, z danych zapisanych w pliku (zmiany w tym oknie liczą się po „Ok”):"_s, page);
    note->setWordWrap(true);
    layout->addWidget(note);
    Koszty = new CostsView(m_fdb->aDConnection4, QString(), page);
    layout->addWidget(Koszty, 3);
    return page;
}

QWidget *VehicleDialog::buildUbezpieczenia()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(8);
    int i = 0;
    for (const FleetList &list : fleetLists()) {
        if (!list.insurance)
            continue;
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        auto *label = new QLabel(list.caption, page);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        components::DBGrid *g = addChild(list, page);
        label->setBuddy(g);
        g->horizontalHeader()->setFont(bold);
        g->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
        auto *row = new QHBoxLayout;
        row->addWidget(g, 1);
        row->addWidget(smallButtons(list.grid, list.caption, page, isRenewable(list)));
        cell->addWidget(label);
        cell->addLayout(row, 1);
        grid->addLayout(cell, i / 2, i % 2);
        ++i;
    }
    GridOC = page->findChild<components::DBGrid *>(u"GridOC"_s);
    GridAC = page->findChild<components::DBGrid *>(u"GridAC"_s);
    GridNW = page->findChild<components::DBGrid *>(u"GridNW"_s);
    GridWineta = page->findChild<components::DBGrid *>(u"GridWineta"_s);

    GroupNieprzypisane = new QGroupBox(u"Nieprzypisane"_s, page);
    GroupNieprzypisane->setObjectName(u"GroupNieprzypisane"_s);
    GroupNieprzypisane->setAccessibleName(u"Nieprzypisane"_s);
    auto *h = new QHBoxLayout(GroupNieprzypisane);
    h->setContentsMargins(6, 4, 6, 6);
    ListNieprzypisane = new QTreeWidget(GroupNieprzypisane);
    ListNieprzypisane->setObjectName(u"ListNieprzypisane"_s);
    ListNieprzypisane->setAccessibleName(u"Nieprzypisane"_s);
    ListNieprzypisane->setRootIsDecorated(false);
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
    GroupNieprzypisane->hide();
    return page;
}

// A value of a list as the grids show it: numbers the Polish way (grouped, decimal comma, two
// places for amounts and litres), yes/no as "tak" or "nie".
QString VehicleDialog::shownValue(const QVariant &value, ValueKind kind)
{
    if (kind == ValueKind::YesNo)
        return wholeNumberOf(value).value_or(0) != 0 ? u"tak"_s : u"nie"_s;
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    const std::optional<double> n = numberOf(value);
    if (!n)
        return value.toString(); // text stored by another program: shown as it is
    return polishNumber(*n, kind == ValueKind::Kilometres ? 0 : 2);
}

// The grid of a list with its columns as the description gives them (numbers shown through a
// computed column "<column> ", a name apart from the table's own, whose names are matched
// regardless of case), remembered as one of the dialog's children.
components::DBGrid *VehicleDialog::addChild(const FleetList &list, QWidget *page)
{
    data::Dataset *ds = m_fleet->dataset(list);
    data::DataSource *source = m_fleet->dataSource(list);
    auto *grid = new components::DBGrid(list.grid, page);
    grid->setAccessibleName(list.caption);
    grid->setDataSource(source);
    grid->setFitColumnsToRows(true);
    QList<components::GridColumn> columns;
    for (const ListColumn &c : list.columns) {
        if (!c.inGrid)
            continue;
        if (c.kind == ValueKind::Text || c.kind == ValueKind::Date) {
            columns.append({c.column, c.title});
        } else {
            const QString name = c.column + u' ';
            const ValueKind kind = c.kind;
            const QString column = c.column;
            source->addComputedColumn(name, [ds, column, kind](int row, int role) -> QVariant {
                if (role == Qt::TextAlignmentRole)
                    return kind == ValueKind::YesNo ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
                if (role != Qt::DisplayRole)
                    return {};
                return shownValue(ds->value(row, ds->fieldIndex(column)), kind);
            });
            columns.append({name, c.title, c.column});
        }
        // the consumption of each full tank beside the fuel log's columns
        if (list.table == u"tankowania"_s && c.column == u"PELNY"_s) {
            source->addComputedColumn(u"l/100 km"_s, [this](int row, int role) { return consumptionValue(row, role); });
            columns.append({u"l/100 km"_s, u"l/100 km"_s});
        }
    }
    grid->setColumns(columns);
    // a double click or Enter on a row edits it, as on every other list
    const int index = int(m_children.size());
    connect(grid, &components::DBGrid::dblClicked, this, [this, index] { childEdit(index); });
    connect(grid, &components::DBGrid::enterPressed, this, [this, index] { childEdit(index); });
    m_children.append({grid, ds, &list});
    return grid;
}

QWidget *VehicleDialog::buildKolizje()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(u"Spis kolizji"_s, page);
    GridKolizje = addChild(fleetList(u"kolizje"_s), page);
    label->setBuddy(GridKolizje);
    auto *row = new QHBoxLayout;
    row->addWidget(GridKolizje, 1);
    row->addWidget(smallButtons(u"GridKolizje"_s, u"Kolizje"_s, page));
    v->addWidget(label);
    v->addLayout(row, 1);
    return page;
}

QWidget *VehicleDialog::buildUwagi()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(6, 6, 6, 6);
    auto *memo = new components::DBMemo(u"DBMemoUWAGI"_s, m_fdb->Dataauta, u"UWAGI"_s, page);
    records::labelFromPage(u"Uwagi"_s, memo);
    v->addWidget(memo, 3);
    m_controls.insert(u"UWAGI"_s, memo);
    // the scans and papers kept in the vehicle's own folder ("Dokumenty" on the vehicles page)
    auto *label = new QLabel(u"Dokumenty pojazdu"_s, page);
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

// The kilometre fields of the vehicle as numbers: "412 380" typed the Polish way is stored as
// 412380. A text that is no number is refused, naming its field; false then.
bool VehicleDialog::storeTypedNumbers()
{
    data::Dataset *ds = m_fdb->adauta;
    for (const VehicleFieldBox &box : vehicleFieldBoxes()) {
        for (const VehicleField &f : box.fields) {
            if (f.kind != ValueKind::Kilometres || ds->fieldIndex(f.column) < 0)
                continue;
            const QVariant value = ds->field(f.column);
            if (value.typeId() != QMetaType::QString)
                continue;
            if (value.toString().trimmed().isEmpty()) {
                ds->setField(f.column, QVariant());
                continue;
            }
            const std::optional<double> km = parseNumber(value.toString());
            if (!km || *km != double(qint64(*km))) {
                platform::showMessage(u"Pole „%1”: „%2” nie jest liczbą kilometrów. Wpisz liczbę, np. 412 380."_s.arg(
                    f.label, value.toString()));
                if (QWidget *field = control(f.column)) {
                    for (QWidget *w = field; w; w = w->parentWidget())
                        if (pager->indexOf(w) >= 0)
                            pager->setCurrentIndex(pager->indexOf(w));
                    field->setFocus();
                }
                return false;
            }
            ds->setField(f.column, qlonglong(*km));
        }
    }
    return true;
}

// Errors are shown where they happen and end the command (see VehiclesPage). A failed write
// keeps the dialog open with everything typed: "Ok" again tries again, "Anuluj" drops it all.
void VehicleDialog::AdvGlowButton25Click()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        if (m_fleet->available()) {
            if ((ds->state() == data::DatasetState::Insert || ds->state() == data::DatasetState::Edit) &&
                !storeTypedNumbers())
                return;
            // The vehicle and its child rows together, all or nothing. A post the table
            // refuses raises here, before the dialog closes.
            if (m_fleet->applyWithVehicle() > 0) {
                for (data::Dataset *d : QList<data::Dataset *>{ds} + m_fleet->childDatasets())
                    components::reportPendingErrors(d);
                return;
            }
            accept();
            m_fleet->refreshDeadlines();
            return;
        }
        // A post the table refuses raises here, before the dialog closes.
        if (ds->applyUpdates(-1) > 0) {
            components::reportPendingErrors(ds);
            return;
        }
        accept();
    });
}

// Nothing of the dialog outlives it: the vehicle's edit, and what a failed "Ok" left pending.
void VehicleDialog::AdvGlowButton26Click()
{
    platform::runReported([this] {
        data::Dataset *ds = m_fdb->adauta;
        ds->cancel();
        if (ds->pendingChangeCount() > 0)
            m_fleet->discardChanges(ds);
        if (m_fleet->available())
            m_fleet->discardChildChanges();
        reject();
    });
}

void VehicleDialog::keyPressEvent(QKeyEvent *event)
{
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
    prepareFleetPages();
    components::FixedDialog::showEvent(event);
    // The cursor starts in the first field of the page the dialog opens on.
    if (QWidget *first = m_firstFields.value(pager->currentIndex()))
        first->setFocus(Qt::OtherFocusReason);
}

QString VehicleDialog::vehicleKey() const
{
    return m_fdb->adauta->field(Fleet::KeyColumn).toString();
}

// The fleet's pages are offered when the file has the fleet's layout; their child grids show
// the open vehicle's rows. A vehicle without a key (a new one, or a row written by another
// program) gets one now.
void VehicleDialog::refreshInternational()
{
    data::Dataset *ds = m_fdb->adauta;
    CheckMiedzynarodowy->setChecked(ds->field(u"MIEDZYNARODOWY"_s).toInt() != 0);
    const QString copy = m_fleet->papers().copyOf(vehicleKey());
    LabelWypis->setText(copy.isEmpty() ? u"Wypis z licencji: brak przypisanego (przypisz go w oknie „Firma”)"_s
                                       : u"Wypis z licencji: "_s + copy);
}

void VehicleDialog::offerFleetPages()
{
    const bool offered = m_fleet->available();
    GroupMiedzynarodowy->setVisible(offered);
    for (int page : {PageEksploatacja, PageUbezpieczenia, PageKolizje, PageKoszty}) {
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
        if (ds->state() != data::DatasetState::Insert && ds->state() != data::DatasetState::Edit)
            return;
        QString key = vehicleKey();
        if (key.isEmpty()) {
            key = Fleet::newKey();
            ds->setField(Fleet::KeyColumn, key);
        }
        m_fleet->showVehicle(key);
        Koszty->setVehicle(key);
        refreshUnassigned();
        refreshInternational();
        consumptionStale();
        refreshDocuments();
        // a stored mileage above every reading was typed by the user: it stays the least
        m_typedMileage.reset();
        const std::optional<qint64> stored = wholeNumberOf(ds->field(u"PRZEBIEG"_s));
        const std::optional<qint64> highest = mileageOf(readings(), std::nullopt);
        if (stored && (!highest || *stored > *highest))
            m_typedMileage = stored;
        // the latest fill is the one looked for: the list starts on it
        if (m_fleet->adtank->isOpen() && m_fleet->adtank->recordCount() > 0)
            m_fleet->adtank->last();
    });
}

// The insurance rows whose vehicle is none of the register (rows kept from before vehicles had
// keys, rows of a deleted vehicle), read from the datasets with their filter off for a moment.
// Each is remembered by its identity in the file, so that a row added or deleted in between
// cannot put another row in its place.
void VehicleDialog::refreshUnassigned()
{
    ListNieprzypisane->clear();
    m_unassigned.clear();
    const QStringList keyList = m_fleet->vehicleKeys();
    const QSet<QString> keys(keyList.begin(), keyList.end());
    for (int i = 0; i < m_children.size(); ++i) {
        const Child &child = m_children[i];
        data::Dataset *ds = child.dataset;
        if (!child.list->insurance || !ds->isOpen())
            continue;
        const QString filter = ds->filter();
        ds->refilter(QString());
        const int link = ds->fieldIndex(Fleet::LinkColumn);
        const int rows = ds->recordCount();
        for (int r = 0; r < rows && link >= 0; ++r) {
            const QString key = ds->value(r, link).toString();
            const qint64 rowid = ds->rowidAt(r);
            if ((!key.isEmpty() && keys.contains(key)) || rowid == 0)
                continue;
            QStringList texts{child.list->caption};
            for (const ListColumn &c : child.list->columns) {
                // the columns its grid shows, but the value
                if (c.kind == ValueKind::Money || !c.inGrid)
                    continue;
                const int column = ds->fieldIndex(c.column);
                const QVariant v = column < 0 ? QVariant() : ds->value(r, column);
                const QDate date = QDate::fromString(v.toString().left(10), Qt::ISODate);
                texts << (c.kind == ValueKind::Date && date.isValid() ? date.toString(u"dd.MM.yyyy"_s) : v.toString());
            }
            new QTreeWidgetItem(ListNieprzypisane, texts);
            m_unassigned.append({i, rowid});
        }
        ds->refilter(filter);
    }
    GroupNieprzypisane->setVisible(!m_unassigned.isEmpty());
    if (!m_unassigned.isEmpty())
        ListNieprzypisane->setCurrentItem(ListNieprzypisane->topLevelItem(0));
}

// The fields of a child's small dialog whose columns its table has.
QList<RowField> VehicleDialog::fieldsOf(const Child &child) const
{
    QList<RowField> fields;
    for (const ListColumn &c : child.list->columns) {
        if (child.dataset->fieldIndex(c.column) < 0)
            continue;
        RowField f{c.fieldLabel(), c.column, RowField::Text, c.suggestions};
        switch (c.kind) {
        case ValueKind::Date:
            f.kind = RowField::Date;
            break;
        case ValueKind::Money:
            f.kind = RowField::Money;
            break;
        case ValueKind::Litres:
            f.kind = RowField::Quantity;
            break;
        case ValueKind::Kilometres:
            f.kind = RowField::Number;
            break;
        case ValueKind::YesNo:
            f.kind = RowField::Check;
            break;
        case ValueKind::Text:
            f.kind = c.suggest ? RowField::Choice : RowField::Text;
            break;
        }
        // the driver of a collision: picked from the employees register, or typed
        if (c.column == u"KIERUJACY"_s)
            f.choices = employeeNames();
        // the kinds used before are offered, so that a renewal names its kind as before
        if (c.column.compare(child.list->kindColumn, Qt::CaseInsensitive) == 0)
            for (const QString &used : m_fleet->kindsUsed(*child.list))
                if (!f.choices.contains(used, Qt::CaseInsensitive))
                    f.choices << used;
        fields << f;
    }
    return fields;
}

QStringList VehicleDialog::employeeNames() const
{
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

// The small dialog over a new row (from the list's defaults) or over the current one; its
// values go into the dataset at its "Ok". A fill is checked against the other fills first.
// A date the user did not type stays empty: only a new fill or service starts at today,
// shown in its field.
void VehicleDialog::writeChildRow(int child, bool adding, bool renewing)
{
    const Child &c = m_children[child];
    data::Dataset *ds = c.dataset;
    if ((!adding || renewing) && (ds->recordCount() == 0 || ds->currentRow() < 0))
        return;
    const QList<RowField> fields = fieldsOf(c);
    QVariantMap values;
    if (renewing) {
        QVariantMap current;
        for (const RowField &f : fields)
            current.insert(f.column, ds->field(f.column));
        values = renewalValues(*c.list, current);
    } else if (adding) {
        for (auto it = c.list->defaults.begin(); it != c.list->defaults.end(); ++it)
            values.insert(it.key(), it.value().typeId() == QMetaType::QDate && !it.value().toDate().isValid()
                                        ? QVariant(platform::today().toString(Qt::ISODate))
                                        : it.value());
    } else {
        for (const RowField &f : fields)
            values.insert(f.column, ds->field(f.column));
    }
    RowDialog dialog(c.list->rowCaption, fields, values, this);
    if (ds == m_fleet->adtank) {
        const int row = adding ? -1 : ds->currentRow();
        dialog.validate = [this, row](const QVariantMap &typed) { return checkFill(typed, row); };
        dialog.confirm = [this, row](const QVariantMap &typed) { return confirmFill(typed, row); };
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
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
    if (ds == m_fleet->adtank || ds == m_fleet->adserw)
        followOdometer();
}

void VehicleDialog::childRenew(int child)
{
    platform::runReported([this, child] { writeChildRow(child, true, true); });
}

void VehicleDialog::childDelete(int child)
{
    platform::runReported([this, child] {
        data::Dataset *ds = m_children[child].dataset;
        if (ds->recordCount() == 0)
            return;
        ds->deleteRecord();
        if (ds == m_fleet->adtank || ds == m_fleet->adserw)
            followOdometer();
    });
}

// ---------------------------------------------------------------- the fuel log

namespace
{

QDate isoDate(const QVariant &v)
{
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

void VehicleDialog::consumptionStale()
{
    m_consumptionStale = true;
    if (m_consumptionScheduled)
        return;
    m_consumptionScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_consumptionScheduled = false;
        refreshConsumption();
    });
}

// The fills of the open vehicle in the order they were made (date, then odometer), each with
// its visible row; consumption computed along it.
void VehicleDialog::refreshConsumption()
{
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
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a.fill.date != b.fill.date)
            return a.fill.date < b.fill.date;
        return a.fill.odometer.value_or(0) < b.fill.odometer.value_or(0);
    });
    QList<Fill> fills;
    for (const Row &r : rows)
        fills << r.fill;
    const Consumption c = consumptionOf(fills);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (c.perFill[qsizetype(i)])
            m_consumption.insert(rows[i].row, *c.perFill[qsizetype(i)]);
    LabelSrednieSpalanie->setText(c.average ? u"Średnie spalanie: %1 l/100 km"_s.arg(polishNumber(*c.average, 1))
                                            : u"Średnie spalanie: brak dwóch tankowań do pełna"_s);
}

QVariant VehicleDialog::consumptionValue(int row, int role)
{
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    refreshConsumption();
    const auto it = m_consumption.constFind(row);
    return it == m_consumption.constEnd() ? QString() : polishNumber(*it, 1);
}

// The other fills of the vehicle as readings, each said to be entered before the row at
// `editedRow` or after it (a new row comes after them all).
QList<Reading> VehicleDialog::otherFills(int editedRow) const
{
    QList<Reading> others;
    data::Dataset *ds = m_fleet->adtank;
    const int date = ds->fieldIndex(u"DATA"_s), column = ds->fieldIndex(u"LICZNIK"_s);
    const int count = ds->recordCount();
    for (int r = 0; r < count; ++r) {
        if (r == editedRow)
            continue;
        const std::optional<qint64> km = wholeNumberOf(ds->value(r, column));
        if (km)
            others.append({isoDate(ds->value(r, date)), *km, editedRow < 0 || r < editedRow});
    }
    return others;
}

// An odometer lower than at a fill made before, or higher than at one made after, is refused:
// the log would drive backwards.
QString VehicleDialog::checkFill(const QVariantMap &values, int editedRow) const
{
    const std::optional<qint64> odometer = wholeNumberOf(values.value(u"LICZNIK"_s));
    const QDate day = isoDate(values.value(u"DATA"_s));
    if (!odometer || !day.isValid())
        return {};
    return odometerRefusal(otherFills(editedRow), day, *odometer);
}

// A fill that repeats another (the same day, odometer and litres) is most likely entered twice.
bool VehicleDialog::confirmFill(const QVariantMap &values, int editedRow) const
{
    data::Dataset *ds = m_fleet->adtank;
    const QDate day = isoDate(values.value(u"DATA"_s));
    const std::optional<qint64> km = wholeNumberOf(values.value(u"LICZNIK"_s));
    const std::optional<double> litres = numberOf(values.value(u"LITRY"_s));
    const int date = ds->fieldIndex(u"DATA"_s), odometer = ds->fieldIndex(u"LICZNIK"_s),
              volume = ds->fieldIndex(u"LITRY"_s);
    const int count = ds->recordCount();
    for (int r = 0; r < count; ++r) {
        if (r == editedRow || isoDate(ds->value(r, date)) != day || wholeNumberOf(ds->value(r, odometer)) != km ||
            numberOf(ds->value(r, volume)) != litres)
            continue;
        return platform::askOkCancel(
            u"Tankowanie z %1 (%2 km, %3 l) jest już zapisane. Zapisać je drugi raz?"_s.arg(
                day.toString(u"dd.MM.yyyy"_s), km ? polishNumber(double(*km), 0) : u"?"_s,
                litres ? polishNumber(*litres, 2) : u"?"_s));
    }
    return true;
}

// The readings of the open vehicle's fills and services.
QList<qint64> VehicleDialog::readings() const
{
    QList<qint64> km;
    for (data::Dataset *ds : {m_fleet->adtank, m_fleet->adserw}) {
        if (!ds->isOpen())
            continue;
        const int column = ds->fieldIndex(u"LICZNIK"_s);
        const int count = ds->recordCount();
        for (int r = 0; r < count && column >= 0; ++r)
            if (const auto value = wholeNumberOf(ds->value(r, column)))
                km << *value;
    }
    return km;
}

// The vehicle's mileage follows the highest reading of its fills and services: a corrected or
// deleted typo takes its mileage with it. A mileage the user typed into "Przebieg" (now, or
// before: one higher than every reading) is never undercut.
void VehicleDialog::followOdometer()
{
    data::Dataset *ds = m_fdb->adauta;
    if (ds->fieldIndex(u"PRZEBIEG"_s) < 0 ||
        (ds->state() != data::DatasetState::Insert && ds->state() != data::DatasetState::Edit))
        return;
    const std::optional<qint64> mileage = mileageOf(readings(), m_typedMileage);
    const std::optional<qint64> now = wholeNumberOf(ds->field(u"PRZEBIEG"_s));
    if (mileage == now)
        return;
    ds->setField(u"PRZEBIEG"_s, mileage ? QVariant(qlonglong(*mileage)) : QVariant());
}

// ---------------------------------------------------------------- the vehicle's documents

void VehicleDialog::refreshDocuments()
{
    ListDokumenty->clear();
    const QString folder = m_fleet->documentsFolder(m_fdb->adauta->field(u"NRREJ"_s).toString(), vehicleKey());
    // where the files come from, as the folder is named below the application's
    if (auto *label = findChild<QLabel *>(u"LabelDokumenty"_s))
        label->setText(u"Dokumenty pojazdu (folder %1)"_s.arg(
            QDir::toNativeSeparators(QDir(m_fdb->applicationFolder()).relativeFilePath(folder))));
    QDir dir(folder);
    for (const QFileInfo &file : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QListWidgetItem(m_icons.icon(file), file.fileName(), ListDokumenty);
        item->setData(Qt::UserRole, file.absoluteFilePath());
    }
}

void VehicleDialog::ListDokumentyOpen()
{
    QListWidgetItem *item = ListDokumenty->currentItem();
    if (!item)
        return;
    platform::shellOpen(item->data(Qt::UserRole).toString());
}

void VehicleDialog::ButtonPrzypiszClick()
{
    platform::runReported([this] {
        const int index = ListNieprzypisane->indexOfTopLevelItem(ListNieprzypisane->currentItem());
        if (index < 0 || index >= m_unassigned.size())
            return;
        const Unassigned u = m_unassigned[index];
        data::Dataset *ds = m_children[u.child].dataset;
        const QString filter = ds->filter();
        ds->refilter(QString());
        // the row the user sees, found by its identity; gone meanwhile, nothing is assigned
        const int row = ds->rowOfRowid(u.rowid);
        if (row >= 0) {
            ds->setCurrentRow(row);
            ds->edit();
            ds->setField(Fleet::LinkColumn, vehicleKey());
            ds->post();
        }
        ds->refilter(filter);
        refreshUnassigned();
    });
}

} // namespace fleet
