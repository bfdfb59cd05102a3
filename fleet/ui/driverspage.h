#pragma once

#include "fleet/ui/deadlinesbar.h"
#include "platform/lazy.h"

#include <QObject>
#include <QVariant>

#include <functional>

class QFrame;
class QPushButton;
class QWidget;

namespace components
{
class DBGrid;
}
namespace data
{
class DataModule;
}

namespace fleet
{

class DriverDialog;
struct Report;
class DueBar;
class Fleet;

// The drivers content page: the list of drivers (name, phone, licence categories, driver card
// number, nearest deadline) above a bar with "Dodaj", "Edytuj" and "Usuń", below the deadlines
// bar the vehicles page has too. It builds its widgets into the page it is given and lives as
// long as that page. GUI thread only.
class DriversPage : public QObject
{
    Q_OBJECT
public:
    DriversPage(QWidget *page, data::DataModule *fdb, Fleet *fleet, platform::Lazy<DriverDialog> &dkier);

    components::DBGrid *GridKierowcy;
    DueBar *DeadlinesBar;
    QFrame *ButtonBar;
    QPushButton *ButtonDodaj;
    QPushButton *ButtonEdytuj;
    QPushButton *ButtonUsun;
    // "Importuj plik karty…": a driver card's file read, kept and its download recorded
    QPushButton *ButtonImportuj;
    // "Drukuj": the card of the current driver (preview, printer, PDF) and the list as CSV
    QPushButton *ButtonDrukuj;

    // The card of the current driver; an empty report when no driver is chosen.
    Report cardReport() const;
    void setEditionCaption(std::function<QString()> caption) { m_edition = std::move(caption); }

    // The driver with `key` in the dialog, on `page`; false when there is no such driver.
    bool openDriver(const QString &key, int page);

public slots:
    // "Dodaj": a new driver with a key of his own in the dialog, on "Dane".
    void ButtonDodajClick();
    // "Edytuj": the current driver in the dialog; "Wybierz kierowcę" on an empty list.
    void ButtonEdytujClick();
    // "Usuń": the current driver; one with documents or downloads only after a question naming
    // them, which go with him in the same write.
    void ButtonUsunClick();
    // "Importuj plik karty…": the file the user picks is read; its card names the driver (by
    // the number of his "Karta kierowcy"), or, when no driver has it, a driver made from the
    // card's holder is offered. The file is kept below Pobrane/Tachograf, its days stored, and
    // the download's date recorded with the driver (once), which moves his 28-day deadline.
    void ButtonImportujClick();

private:
    QVariant computed(int row, int role, int what) const;
    QString keyOf(int row) const;

    data::DataModule *m_fdb;
    Fleet *m_fleet;
    platform::Lazy<DriverDialog> &m_dkier;
    std::function<QString()> m_edition;
};

} // namespace fleet
