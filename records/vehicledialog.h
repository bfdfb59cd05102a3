#pragma once

#include "components/widgets/fixeddialog.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
class Dataset;
} // namespace data

namespace records {

// The vehicle dialog `dauta`: a tabbed form over the current record of `adauta`, which the
// vehicles page has put into insert or edit state before showing it. Of its eight pages only
// "Ogólne", "Dane techniczne" and "Uwagi" have tabs; the others are built but unreachable.
// It is created once and kept: it reopens on the page the user left last. Left only through
// "Ok" (apply) or "Anuluj" (cancel). GUI thread only.
class VehicleDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    // Pages of the pager, in their order.
    enum Page {
        PageOgolne,
        PageDaneTechniczne,
        PageEksploatacja,
        PageUzytkowanie,
        PageWyposazenie,
        PageUbezpieczenia,
        PageKolizje,
        PageUwagi,
        PageCount
    };

    VehicleDialog(data::DataModule *fdb, QWidget *parent = nullptr);

    // The control that names `column`: bound to `Dataauta` on the visible pages, bound to
    // nothing on "Eksploatacja". nullptr for a column no control names.
    QWidget *control(const QString &column) const { return m_controls.value(column.toUpper()); }

    QTabWidget *pager;
    QGroupBox *GroupIdentyfikacja, *GroupDaneSzczegolowe, *GroupMasy, *GroupInne, *GroupPaliwo, *GroupStan,
        *GroupEksploatacjaInne;
    // "Ubezpieczenia/Winiety": OC, AC, NW, Wineta
    components::DBGrid *GridOC, *GridAC, *GridNW, *GridWineta;
    // "Kolizje": the collisions grid, bound to nothing
    QTableWidget *GridKolizje;
    // "Eksploatacja": lists bound to nothing
    QListWidget *ListTankowania, *ListPrzegladySerwisowe, *ListPrzegladyOkresowe;
    QPushButton *AdvGlowButton25; // "Ok"
    QPushButton *AdvGlowButton26; // "Anuluj"

public slots:
    // "Ok": applies the pending changes of `adauta`, then closes. An error raised by the post
    // or the apply is shown and the dialog stays open. A logged change that cannot be written
    // is reported with the database's message and stays pending; the dialog closes.
    void AdvGlowButton25Click();
    // "Anuluj": cancels the insert or edit in progress, then closes.
    void AdvGlowButton26Click();

protected:
    // Enter in a field does nothing (a focused button still takes it), and the window
    // system's close is refused: the dialog ends only through its two buttons. On show the
    // cursor goes to the first field of the page it opens on.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Field;
    QWidget *buildColumnsPage(const QList<QList<QGroupBox *>> &columns);
    QGroupBox *buildGroup(const QString &name, const QString &title, const QList<Field> &fields);
    QWidget *buildOgolne();
    QWidget *buildDaneTechniczne();
    QWidget *buildEksploatacja();
    QWidget *buildUbezpieczenia();
    QWidget *buildKolizje();
    QWidget *buildUwagi();
    QWidget *smallButtons(const QString &prefix, QWidget *parent);

    data::DataModule *m_fdb;
    QHash<QString, QWidget *> m_controls; // column (upper case) -> control
    QHash<int, QWidget *> m_firstFields;  // page -> the field the cursor starts in
};

} // namespace records
