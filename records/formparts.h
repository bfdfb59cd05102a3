#pragma once

#include <QObject>
#include <QPushButton>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QFrame;
class QTabWidget;

namespace data {
class DataSource;
}
namespace components {
class DBDateEdit;
class DBGrid;
} // namespace components

namespace records {

// Building blocks of the record-book pages and dialogs. GUI thread only.

// A glow button: caption, objectName and accessible name, optional picture.
QPushButton *glowButton(const QString &name, const QString &caption, QWidget *parent, const QIcon &icon = {});

// A label standing above `field`, whose geometry is `fieldRect`; the label names the field
// for screen readers and keyboard users (its buddy).
QLabel *labelAbove(const QString &name, const QString &text, QWidget *field, const QRect &fieldRect);

// Names `field`, which fills a tab page alone, by the page's caption: the tab shows the text,
// and a hidden label of the same text, its buddy, gives screen readers the label relation.
QLabel *labelFromPage(const QString &caption, QWidget *field);

// A page of a tab widget, named and captioned.
QWidget *addPage(QTabWidget *tabs, const QString &name, const QString &caption);

// The bottom bar of a dialog with "Ok" and "Anuluj" on the right.
QFrame *dialogButtonBar(QWidget *dialog, int height, QPushButton *ok, QPushButton *cancel);

// The button bar at the bottom of a content page: `left` buttons from the left edge, and a
// right-aligned panel holding `right`.
QFrame *pageButtonBar(const QString &name, const QString &rightPanelName, QWidget *page,
                      const QList<QPushButton *> &left, const QList<QPushButton *> &right);

// Runs `handler` on a double click anywhere in the grid's cell area, also on an empty list.
void onDoubleClick(components::DBGrid *grid, std::function<void()> handler);

// Sizes the grid's columns to their titles and contents (at most 300 pixels each) the first
// time it shows rows; later the user's widths are kept.
void fitColumnsOnceFilled(components::DBGrid *grid);

// Sets a date picker bound to `source` to today's date; like a date the user picks, it goes into the
// picker's field (also when the picker already showed today).
void setToday(components::DBDateEdit *picker, data::DataSource *source);

} // namespace records
