#pragma once

#include "components/widgets/fixeddialog.h"

#include "fleet/model/fleetlog.h"
#include "fleet/model/lists.h"
#include "fleet/ui/rowdialog.h"

#include <QFileIconProvider>
#include <QHash>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace components {
class DBGrid;
}
namespace data {
class DataModule;
class Dataset;
class DataSource;
} // namespace data

namespace fleet {

class CostsView;
class Fleet;

// The vehicle dialog `dauta`: a tabbed form over the current record of `adauta`, which the
// vehicles page has put into insert or edit state before showing it. Of its eight pages
// "Ogólne", "Dane techniczne" and "Uwagi" always have tabs, "Eksploatacja",
// "Ubezpieczenia/Winiety" and "Kolizje" with the fleet's file layout; the others are built but
// unreachable.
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
        PageKoszty,
        PageCount
    };

    VehicleDialog(data::DataModule *fdb, Fleet *fleet, QWidget *parent = nullptr);

    // The control bound to `column` of `Dataauta`; nullptr for a column no control names.
    QWidget *control(const QString &column) const { return m_controls.value(column.toUpper()); }

    QTabWidget *pager;
    QGroupBox *GroupIdentyfikacja, *GroupDaneSzczegolowe, *GroupMasy, *GroupInne, *GroupPaliwo, *GroupStan,
        *GroupEksploatacjaInne;
    // "Ubezpieczenia/Winiety": OC, AC, NW, Wineta
    components::DBGrid *GridOC, *GridAC, *GridNW, *GridWineta;
    // "Kolizje": the vehicle's collisions
    components::DBGrid *GridKolizje;
    // "Eksploatacja": the vehicle's fills, services and periodic obligations, and the average
    // consumption of its fuel log
    components::DBGrid *ListTankowania, *ListPrzegladySerwisowe, *ListPrzegladyOkresowe;
    QLabel *LabelSrednieSpalanie;
    // "Ogólne", with the fleet's layout: whether the vehicle is used in international transport
    // (it must then carry a certified copy of the firm's licence) and the copy assigned to it
    QGroupBox *GroupMiedzynarodowy;
    QCheckBox *CheckMiedzynarodowy;
    QLabel *LabelWypis;
    // "Uwagi": the files of the vehicle's own folder below the memo
    QListWidget *ListDokumenty;
    // "Koszty", with the fleet's layout: the vehicle's other costs (tolls, parking, tyres…) and
    // what the vehicle cost in a chosen period, as stored in the file
    components::DBGrid *ListInneKoszty;
    CostsView *Koszty;
    // "Ubezpieczenia/Winiety": the insurance rows that belong to no vehicle of the register,
    // and the button that gives the selected one to the open vehicle
    QGroupBox *GroupNieprzypisane;
    QTreeWidget *ListNieprzypisane;
    QPushButton *ButtonPrzypisz;
    QPushButton *AdvGlowButton25; // "Ok"
    QPushButton *AdvGlowButton26; // "Anuluj"

public slots:
    // "Ok": applies the pending changes of `adauta`, then closes. An error raised by the post
    // or the apply is shown and the dialog stays open. A logged change that cannot be written
    // is reported with the database's message and stays pending; the dialog closes.
    void AdvGlowButton25Click();
    // "Anuluj": cancels the insert or edit in progress, then closes.
    void AdvGlowButton26Click();
    // The small buttons of a child grid: a row added, edited or deleted in a small dialog.
    void childAdd(int child);
    void childEdit(int child);
    void childDelete(int child);
    // "Odnów" beside an obligation's list: a new row of the current row's kind, from the day
    // after it ends for the kind's usual period, shown to be corrected before "Ok".
    void childRenew(int child);
    // "Przypisz do pojazdu": the selected unassigned row goes to the open vehicle.
    void ButtonPrzypiszClick();
    // A double click (or Enter) on a file of the vehicle's folder opens it.
    void ListDokumentyOpen();

protected:
    // Enter in a field does nothing (a focused button still takes it), and the window
    // system's close is refused: the dialog ends only through its two buttons. On show the
    // cursor goes to the first field of the page it opens on.
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildColumnsPage(const QList<QList<QGroupBox *>> &columns);
    QGroupBox *buildGroup(const QString &name);
    QWidget *buildOgolne();
    QWidget *buildDaneTechniczne();
    QWidget *buildEksploatacja();
    QWidget *buildUbezpieczenia();
    QWidget *buildKolizje();
    QWidget *buildUwagi();
    QWidget *buildKoszty();
    QWidget *smallButtons(const QString &prefix, const QString &list, QWidget *parent, bool renewable = false);
    void offerFleetPages();
    void prepareFleetPages();
    void refreshUnassigned();
    void refreshInternational();
    QString vehicleKey() const;
    void refreshDocuments();
    // The fuel log of the open vehicle: consumption per visible row and on average.
    void refreshConsumption();
    // The fuel log changed: its figures are worked out again once the event loop turns (or
    // sooner, when the list is painted), however many changes come before.
    void consumptionStale();
    QVariant consumptionValue(int row, int role);
    QList<Reading> otherFills(int editedRow) const;
    QString checkFill(const QVariantMap &values, int editedRow) const;
    bool confirmFill(const QVariantMap &values, int editedRow) const;
    QList<qint64> readings() const;
    void followOdometer();
    bool storeTypedNumbers();
    static QString shownValue(const QVariant &value, ValueKind kind);

    // A grid of the vehicle's child rows, its dataset and the list it shows.
    struct Child
    {
        components::DBGrid *grid;
        data::Dataset *dataset;
        const FleetList *list;
    };
    components::DBGrid *addChild(const FleetList &list, QWidget *page);
    QList<RowField> fieldsOf(const Child &child) const;
    QStringList employeeNames() const;
    void writeChildRow(int child, bool adding, bool renewing = false);
    struct Unassigned
    {
        int child;
        qint64 rowid; // the row's identity in the file
    };

    data::DataModule *m_fdb;
    Fleet *m_fleet;
    QList<Child> m_children;
    QList<Unassigned> m_unassigned;
    QHash<QString, QWidget *> m_controls; // column (upper case) -> control
    QHash<int, QWidget *> m_firstFields;  // page -> the field the cursor starts in
    QHash<int, double> m_consumption;     // visible row of the fuel log -> l/100 km
    bool m_consumptionStale = true;
    bool m_consumptionScheduled = false;
    std::optional<qint64> m_typedMileage; // "Przebieg" as the user typed it, the least mileage
    QFileIconProvider m_icons;
};

} // namespace fleet
