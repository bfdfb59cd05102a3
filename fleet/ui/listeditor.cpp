/*
 * Turns a FleetList description into a working editor: a grid over the list's dataset, a strip of
 * tool buttons and a dialog for one row. Add, edit and renew all run through writeRow(), which
 * picks the start values, shows the RowDialog and posts the answer to the dataset. Nothing here
 * applies updates, so the dialog that holds the editor has to. Vehicles are stored by key but
 * shown and picked by name: vehicleName() translates on the way out, writeRow() on the way back.
 */
#include "fleet/ui/listeditor.h"

#include "components/dbgrid/dbgrid.h"
#include "components/widgets/icons.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "fleet/model/fleet.h"
#include "fleet/model/renewal.h"
#include "platform/application.h"
#include "platform/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

// `list` is kept by reference and must outlive the editor. `ownerKey` may be empty; it is called
// only when a row is added, so it can name an owner chosen after construction.
ListEditor::ListEditor(const FleetList &list, Fleet *fleet, std::function<QString()> ownerKey, QWidget *parent)
    : QWidget(parent), m_list(list), m_fleet(fleet), m_dataset(fleet->dataset(list)), m_ownerKey(std::move(ownerKey))
{
    setObjectName(list.grid + u"Editor"_s);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto *caption = new QLabel(list.caption, this);
    v->addWidget(caption);
    auto *row = new QHBoxLayout;
    v->addLayout(row, 1);

    data::DataSource *source = fleet->dataSource(list);
    grid = new components::DBGrid(list.grid, this);
    grid->setAccessibleName(list.caption);
    grid->setDataSource(source);
    grid->setFitColumnsToRows(true);
    grid->setDeleteWritesAtOnce(false);
    caption->setBuddy(grid);
    QList<components::GridColumn> columns;
    for (const ListColumn &c : list.columns) {
        if (!c.inGrid)
            continue;
        if (c.vehicle) {
            // The trailing space gives the computed column a name different from the stored one,
            // so the grid can show the vehicle's name while the key stays readable under the plain
            // name.
            const QString name = c.column + u' ';
            const QString column = c.column;
            // The data source comes from `fleet` and may outlive this widget, hence the QPointer:
            // once the editor is gone the column yields an empty value.
            source->addComputedColumn(name, [self = QPointer<ListEditor>(this), column](int r, int role) -> QVariant {
                if (role != Qt::DisplayRole || !self)
                    return {};
                return self->vehicleName(self->m_dataset->value(r, self->m_dataset->fieldIndex(column)).toString());
            });
            columns.append({name, c.title, c.column});
        } else {
            columns.append({c.column, c.title});
        }
    }
    grid->setColumns(columns);
    row->addWidget(grid, 1);

    auto *strip = new QVBoxLayout;
    strip->setSpacing(4);
    QList<std::tuple<QString, QString, QString, void (ListEditor::*)()>> buttons = {
        {u"Add"_s, u"Dodaj"_s, u"add"_s, &ListEditor::addRow},
        {u"Edit"_s, u"Edytuj"_s, u"edit"_s, &ListEditor::editRow},
        {u"Delete"_s, u"Usuń"_s, u"delete"_s, &ListEditor::deleteRow}};
    // The fourth button appears only for lists that can be renewed; the loop below treats it like
    // the other three.
    if (isRenewable(list))
        buttons.append({u"Renew"_s, u"Odnów"_s, u"update"_s, &ListEditor::renewRow});
    for (const auto &[suffix, description, icon, handler] : buttons) {
        auto *b = new QToolButton(this);
        b->setObjectName(list.grid + suffix);
        b->setAccessibleName(description + u" \u2013 "_s + list.caption);
        b->setToolTip(description);
        b->setIcon(components::picture(icon));
        b->setIconSize(QSize(16, 16));
        b->setFixedSize(26, 26);
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, handler);
        strip->addWidget(b);
    }
    strip->addStretch(1);
    row->addLayout(strip);
    // a double click or Enter on a row edits it
    connect(grid, &components::DBGrid::dblClicked, this, &ListEditor::editRow);
    connect(grid, &components::DBGrid::enterPressed, this, &ListEditor::editRow);
}

// Searches the fleet's key and name pairs in order. An empty key or one not found gives an empty
// string, which the grid shows as a blank cell.
QString ListEditor::vehicleName(const QString &key) const
{
    if (key.isEmpty())
        return {};
    for (const auto &[k, name] : m_fleet->vehicleNames())
        if (k == key)
            return name;
    return {};
}

QList<RowField> ListEditor::fields() const
{
    QList<RowField> fields;
    for (const ListColumn &c : m_list.columns) {
        // A column the dataset lacks gets no field, so writeRow() neither reads nor sets it.
        if (m_dataset->fieldIndex(c.column) < 0)
            continue;
        RowField f{c.fieldLabel(), c.column, RowField::Text, c.suggestions};
        if (c.kind == ValueKind::Date) {
            f.kind = RowField::Date;
        } else if (c.vehicle) {
            f.kind = RowField::Choice;
            // The empty first choice lets the user leave the row without a vehicle.
            f.choices = {QString()};
            for (const auto &[key, name] : m_fleet->vehicleNames())
                f.choices << name;
        } else if (c.suggest) {
            f.kind = RowField::Choice;
        }
        // the kinds used before are offered, so that a renewal names its kind as before
        if (!m_list.kindColumn.isEmpty() && c.column.compare(m_list.kindColumn, Qt::CaseInsensitive) == 0)
            for (const QString &used : m_fleet->kindsUsed(m_list))
                if (!f.choices.contains(used, Qt::CaseInsensitive))
                    f.choices << used;
        fields << f;
    }
    return fields;
}

void ListEditor::addRow()
{
    platform::runReported([this] { writeRow(true); });
}

void ListEditor::editRow()
{
    platform::runReported([this] { writeRow(false); });
}

void ListEditor::renewRow()
{
    platform::runReported([this] { writeRow(true, true); });
}

void ListEditor::deleteRow()
{
    platform::runReported([this] {
        // Without a current row there is nothing to delete. The deletion itself asks no question
        // here.
        if (m_dataset->recordCount() == 0 || m_dataset->currentRow() < 0)
            return;
        m_dataset->deleteRecord();
    });
}

// The row dialog over a new row (from the list's defaults: a date named there starts at today,
// shown in its field) or over the current one; its values go into the dataset at its "Ok".
void ListEditor::writeRow(bool adding, bool renewing)
{
    // Editing and renewing both start from the current row, so they stop on an empty list; a plain
    // add goes on.
    if ((!adding || renewing) && (m_dataset->recordCount() == 0 || m_dataset->currentRow() < 0))
        return;
    const QList<RowField> rowFields = fields();
    QVariantMap values;
    if (renewing) {
        // Only columns that have a field are passed on, so renewalValues() sees the same set the
        // dialog will offer. `birth` is optional, and an invalid date stands for an unknown one.
        QVariantMap current;
        for (const RowField &f : rowFields)
            current.insert(f.column, m_dataset->field(f.column));
        values = renewalValues(m_list, current, birth ? birth() : QDate());
    } else if (adding) {
        // An invalid QDate among the defaults is the marker for today and becomes an ISO string,
        // such as 2024-03-05; any other default is taken as it is.
        for (auto it = m_list.defaults.begin(); it != m_list.defaults.end(); ++it)
            values.insert(it.key(), it.value().typeId() == QMetaType::QDate && !it.value().toDate().isValid()
                                        ? QVariant(platform::today().toString(Qt::ISODate))
                                        : it.value());
    } else {
        for (const RowField &f : rowFields)
            values.insert(f.column, m_dataset->field(f.column));
    }
    // a vehicle is shown by its registration
    for (const ListColumn &c : m_list.columns)
        if (c.vehicle && values.contains(c.column))
            values[c.column] = vehicleName(values.value(c.column).toString());
    RowDialog dialog(m_list.rowCaption, rowFields, values, this);
    // The dataset has not been touched yet, so leaving the dialog without Ok needs no undoing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QVariantMap typed = dialog.values();
    for (const ListColumn &c : m_list.columns) {
        if (!c.vehicle || !typed.contains(c.column))
            continue;
        // Turns the picked name back into its key, ignoring case and outer spaces. The empty
        // choice leaves `key` null, which clears the vehicle in the row.
        const QString name = typed.value(c.column).toString().trimmed();
        QVariant key;
        for (const auto &[k, n] : m_fleet->vehicleNames())
            if (!name.isEmpty() && n.compare(name, Qt::CaseInsensitive) == 0)
                key = k;
        typed[c.column] = key;
    }
    if (adding) {
        m_dataset->insert();
        // Ties the new row to its owner. Lists without a link column skip this, and without an
        // `ownerKey` function the link is an empty string.
        if (!m_list.linkColumn().isEmpty())
            m_dataset->setField(m_list.linkColumn(), m_ownerKey ? m_ownerKey() : QString());
    } else {
        m_dataset->edit();
    }
    for (auto it = typed.begin(); it != typed.end(); ++it)
        m_dataset->setField(it.key(), it.value());
    m_dataset->post();
}

} // namespace fleet
