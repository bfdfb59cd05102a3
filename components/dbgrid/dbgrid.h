#pragma once

#include <QIdentityProxyModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTableView>

#include <functional>

namespace data {
class Dataset;
class DataSource;
}

namespace components {

// One column of a grid: the dataset field it shows and its title (empty: the field's name
// as the table spells it).
struct GridColumn
{
    QString field;
    QString title;
    // a computed column that shows a field of the table: dropped with it where the table
    // lacks that field
    QString shows = {};
};

// The data-aware grid: shows a data source's rows, whole-row selection, resizable columns,
// no cell editing. The selected row follows the dataset's cursor and moves it. Ctrl+Delete
// deletes the current row of the dataset, after the question "Delete record?" (OK, Cancel)
// when the grid asks first, and writes the deletion to the database file at once (also for a
// dataset with cached updates). Mouse clicks on a cell emit cellClicked; keyboard moves do not.
// A double click anywhere in the cell area emits dblClicked, and Enter emits enterPressed, so
// that a page gives keyboard users its double-click action by connecting both to one handler.
class DBGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DBGrid(const QString &name, QWidget *parent = nullptr);

    void setDataSource(data::DataSource *source);
    data::DataSource *dataSource() const { return m_source; }

    // The columns to show, in order; fields the dataset lacks are dropped silently.
    // Without columns every field is shown.
    void setColumns(const QList<GridColumn> &columns);
    // Titles of the columns shown, in visual order.
    QStringList visibleTitles() const;

    void setConfirmDelete(bool ask) { m_confirmDelete = ask; }
    bool confirmDelete() const { return m_confirmDelete; }
    // Whether Ctrl+Delete writes the deletion to the file at once (the default) or leaves it
    // with the dataset's other cached changes, for a form that writes them all at its "Ok".
    void setDeleteWritesAtOnce(bool atOnce) { m_deleteWritesAtOnce = atOnce; }
    // Where the owner deletes a row in its own way (with what belongs to it), Ctrl+Delete runs
    // `action` after the question instead of deleting and writing the row itself.
    void setDeleteAction(std::function<void()> action) { m_deleteAction = std::move(action); }

    // Sizes the columns to their contents (at most maxWidth pixels each) the first time the
    // grid shows rows on screen (a hidden grid waits until it is shown); the user's own widths
    // are kept after that.
    void fitColumnsOnceFilled(int maxWidth = 300);
    // Fits the columns to the rows on screen after every change of the rows, of the font and
    // of the grid's size: each column as wide as its title and the values shown, the last one
    // taking the rest of the width. When the grid is too narrow the wide columns give way and
    // long values are cut in the middle. A column the user has dragged keeps its width until
    // the rows change.
    void setFitColumnsToRows(bool on);

    // A grey line of text shown inside the grid while it has no rows (it is not a row);
    // "Lista jest pusta." unless set.
    void setEmptyHint(const QString &hint);
    QString emptyHint() const { return m_emptyHint; }

    // The lines between the cells (on by default). The grid draws them itself, as plain
    // one-pixel fills: the view's own lines go through the general line drawing, which
    // costs more than the texts of the cells.
    void setGridLines(bool on);

    // A click on a column's title sorts the rows by it (data::DataSource::sort), a second
    // click the other way; the title shows the order, the current row stays current and in
    // view. Off by default.
    void setSortable(bool on);
    bool sortable() const { return m_sortable; }
    bool gridLines() const { return m_gridLines; }

    // The viewport rectangle of the cell at (dataset visible row, visible column).
    QRect cellRect(int row, int visibleColumn) const;

signals:
    void cellClicked(int row);
    // A double click with the left button anywhere in the cell area: on a row, right of the
    // last column, below the last row, or in an empty list. While something is connected the
    // click goes no further.
    void dblClicked();
    // Enter or Return. While nothing is connected the key goes on to the window (a dialog's
    // default button).
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Assistive tools hear of the current and selected cell by the grid's own table of shown
    // columns, not by the model's numbering of every field.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintHintOrLines(QPaintEvent *event);
    void paintFocusFrame();
    void applyColumns();
    void syncSelectionFromDataset();

    class TitleProxy;
    data::DataSource *m_source = nullptr;
    TitleProxy *m_proxy;
    QList<GridColumn> m_columns;
    QStringList m_appliedFields; // the dataset's fields when the columns were last applied
    bool m_confirmDelete = false;
    std::function<void()> m_deleteAction;
    bool m_deleteWritesAtOnce = true;
    bool m_sortable = false;
    bool m_gridLines = true;
    bool m_syncing = false;
    int m_markedRow = -1;
    int m_fitWidth = 0;     // > 0: fit the columns when rows first show
    bool m_fitted = false;
    void fitColumns();
    void fitToRows();
    bool m_fitToRows = false;
    bool m_fittingToRows = false;  // our own resizing, not the user's
    QSet<int> m_userSized;          // logical columns the user has dragged since the rows changed
    // The widths the rows on screen want, measured once for each state of the rows: a grid
    // resized (as while a window shows) fits again without reading and measuring its cells.
    struct Measured
    {
        QList<int> columns;
        int first = -1;
        int last = -1;
        quint64 generation = 0;
        QHash<int, int> width; // logical column -> width its title and cells want
    };
    Measured m_measured;
    quint64 m_generation = 1; // moves on with every change of the rows, their texts or the font
    QString m_emptyHint = QStringLiteral("Lista jest pusta.");
};

// Tells the user, with the database's own words, which logged changes of `dataset` the last
// apply could not write; they stay pending for the next apply.
void reportPendingErrors(data::Dataset *dataset);

} // namespace components
