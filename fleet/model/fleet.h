#pragma once

#include "fleet/model/deadlines.h"
#include "fleet/model/horizons.h"
#include "fleet/model/papers.h"

#include <QObject>
#include <QStringList>

#include <memory>

class QTimer;

namespace data
{
class DataModule;
class Dataset;
class DataSource;
class SchemaUpgrade;
} // namespace data

namespace fleet
{

struct FleetList;

// The fleet file's own layout beyond the vehicle register: every vehicle has a key of its
// own (`KLUCZ`, which nothing repeats, unlike `id`), and every row of a child table (the four
// insurance tables, the periodic obligations `przeglady`) names its vehicle by that key in
// `KLUCZAUTA`. A child table's changes are cached in its dataset while the vehicle dialog is
// open and written with the vehicle's in one transaction at "Ok"; "Anuluj" drops them.
// Also the deadlines of the whole fleet, read from the file. GUI thread only.
class Fleet : public QObject
{
    Q_OBJECT
public:
    // The layout of the file this program works with (its user_version).
    static constexpr int LayoutVersion = 5;
    static const QString KeyColumn;  // "KLUCZ" in auta
    static const QString LinkColumn; // "KLUCZAUTA" in every child table

    Fleet(data::DataModule *fdb, QObject *parent = nullptr);
    ~Fleet() override;

    // The changes that bring an earlier auta.db to LayoutVersion.
    static data::SchemaUpgrade upgrade();
    // A new vehicle key: 32 hexadecimal digits, random.
    static QString newKey();

    // Start-up, after auta.db is connected and before the datasets open: upgrades a file of an
    // earlier layout. A file that cannot be upgraded is left as it is; what to tell the user
    // (why, and that the vehicle register works on it as before, without the fleet's own pages)
    // is returned, empty when the file is ready.
    QString prepareFile();
    // Start-up, after the datasets opened: opens the fleet's lists and reads the deadlines. The
    // error that left the fleet's pages unavailable is returned; empty when they opened.
    QString openDatasets();
    bool available() const { return m_available; }

    // The periodic obligations: kind (RODZAJ), date done (DATAWYK), valid until (WAZNADO),
    // remarks (UWAGI).
    data::Dataset *adprzeg;
    data::DataSource *Dataprzeg;
    // The fuel log: date (DATA), odometer (LICZNIK), litres (LITRY), amount paid (KWOTA), full
    // tank 1/0 (PELNY), station and remarks (UWAGI).
    data::Dataset *adtank;
    data::DataSource *Datatank;
    // The services: date (DATA), odometer (LICZNIK), description (OPIS), workshop (WARSZTAT),
    // cost (KOSZT).
    data::Dataset *adserw;
    data::DataSource *Dataserw;
    // The collisions: date of the event (DATA), driver (KIERUJACY), claim number (NRSZKODY),
    // repair cost (KOSZTNAPRAWY), AC and OC compensation (ODSZKAC, ODSZKOC), remarks (UWAGI).
    data::Dataset *adkol;
    data::DataSource *Datakol;
    // The downloads of the tachograph's data: date (DATA), remarks (UWAGI).
    data::Dataset *adtacho;
    data::DataSource *Datatacho;
    // The other costs: date (DATA), kind (RODZAJ), amount (KWOTA), odometer (LICZNIK), remarks
    // (UWAGI).
    data::Dataset *adinne;
    data::DataSource *Datainne;
    // The drivers (`kierowcy`, each with its key KLUCZ), their documents and the downloads of
    // their driver cards (both naming the driver by KLUCZKIER), and the firm's papers.
    data::Dataset *adkier;
    data::DataSource *Datakier;
    data::Dataset *adkdok;
    data::DataSource *Datakdok;
    data::Dataset *adkpob;
    data::DataSource *Datakpob;
    data::Dataset *adfirm;
    data::DataSource *Datafirm;
    // The driver's lists whose cached changes are written with the driver.
    QList<data::Dataset *> driverDatasets() const { return {adkdok, adkpob}; }
    // The child datasets whose cached changes are written with the vehicle.
    QList<data::Dataset *> childDatasets() const;
    // The dataset and data source that hold a list of the description.
    data::Dataset *dataset(const FleetList &list) const;
    data::DataSource *dataSource(const FleetList &list) const;
    // The kinds a list's rows name (its kind column), each once whatever its letters, as first
    // written; none for a list without kinds.
    QStringList kindsUsed(const FleetList &list) const;
    // Drops the cached changes of a dataset: it is read again from the file, its cursor kept on
    // the row it stood on where that row is still there.
    static void discardChanges(data::Dataset *dataset);

    // Every child dataset shows the rows of the vehicle with `key`.
    void showVehicle(const QString &key);
    // Drops the cached changes of every child dataset (read again from the file).
    void discardChildChanges();
    // Writes the changes of the register and of every child table in one transaction, all or
    // nothing; the number of failed changes (they stay pending, with their errors).
    int applyWithVehicle();

    // The vehicle's own folder for the scans of its papers, "Pobrane/Pojazdy/<name> (<tag>)" in
    // the application folder: <name> its registration number made safe as a folder name (or
    // "pojazd" without one), <tag> the start of its key, which no other vehicle shares and a new
    // registration does not change. The folder the vehicle has is found by its tag whatever it
    // is named now (a folder named by the registration alone, of an earlier version, where no
    // tagged one is there); otherwise the one it would get. Not created here.
    QString documentsFolder(const QString &registration, const QString &key) const;
    // The same folder made ready for use: renamed after a new registration, created where
    // missing. Empty, with the reason in `error`, when it cannot be made.
    QString prepareDocumentsFolder(const QString &registration, const QString &key, QString *error) const;
    // A text as one folder name: the characters a file name cannot hold (or that another
    // desktop would refuse), and leading dots, replaced by "_"; blanks trimmed; at most
    // `maxBytes` bytes of UTF-8, never cut inside a letter. Never empty, never "." or "..",
    // never a path.
    static QString safeFolderName(const QString &text, int maxBytes = 200);

    // How many rows of each list the vehicle has, said as the question before deleting it does
    // ("6 tankowaniami, 2 polisami"); empty when it has none.
    QString rowsOfVehicle(const QString &key) const;
    // Deletes the current vehicle of the register and every row of its lists, in one
    // transaction; the lists are read again afterwards. The database's message when the write
    // failed (the deletion stays pending); empty when it was written.
    QString deleteVehicle();

    // The keys of the vehicles in the register (pending changes included).
    QStringList vehicleKeys() const;
    // Whether any vehicle of the file is withdrawn (asked of the file, found by its index).
    bool anyWithdrawn() const;

    // Every driver's list shows the rows of the driver with `key`.
    void showDriver(const QString &key);
    // Writes the changes of the driver register and of the driver's lists in one transaction;
    // the number of failed changes (they stay pending).
    int applyWithDriver();
    // Drops the cached changes of the driver register and the driver's lists.
    void discardDriverChanges();
    // How many documents and downloads the driver has ("3 dokumentami, 2 pobraniami karty").
    QString rowsOfDriver(const QString &key) const;
    // Deletes the current driver and every row of his lists in one transaction; the database's
    // message when the write failed, empty when it was written.
    QString deleteDriver();
    // The vehicles by key with their registrations (make and type without one), in the order of
    // the register.
    QList<std::pair<QString, QString>> vehicleNames() const;

    // Reads the deadlines from the file again and tells about it. A small fleet is read at
    // once; a large one in idle time, a slice at a time, so that the window answers meanwhile
    // (until then the deadlines read before stay, none at start).
    void refreshDeadlines() { startDeadlines(FirstDeadlineRows); }
    // Ends a read in progress at once.
    void finishDeadlines();
    bool readingDeadlines() const { return m_reader != nullptr; }
    const FleetDeadlines &deadlines() const { return m_deadlines; }
    // The drivers', the firm's and the copies' deadlines, read with the vehicles'.
    const PaperDeadlines &papers() const { return m_papers; }
    // Every deadline of vehicles, drivers and firm overdue or due within `days` days (days < 0:
    // all of them), in the order of the bar; services by mileage when overdue or soon.
    QList<Deadline> dueWithin(const QDate &today, int days) const;
    // How far ahead the firm is warned (kept in the fleet file's folder), read with the
    // deadlines; the lists' amber, the bar and "Terminy" go by it.
    const WarningHorizons &horizons() const { return m_horizons; }
    // Reads the horizons again (after "Przypomnienia o terminach") and tells about it.
    void reloadHorizons();

signals:
    void deadlinesChanged();
    // A read of the deadlines in idle time failed: the deadlines read before stay.
    void readFailed(const QString &message);

private:
    // How many rows of each of `lists` the owner with `key` has, said as the delete question
    // says it; empty when none.
    QString rowsOf(const QList<FleetList> &lists, const QString &key) const;
    // Writes the deletion of `ds`'s row together with every row of `lists` tied to `key` (none
    // without a key), then drops what `children` held of them; the database's message on
    // failure, empty when written.
    QString deleteWithRows(data::Dataset *ds, const QString &key, const QList<FleetList> &lists,
                           const QList<data::Dataset *> &children);
    // Reads on in idle time or for a write; a failure is told by readFailed.
    void readOn(std::size_t rows, qint64 millis);
    // Rows of the dated tables read before the window is given back, and how long a slice of
    // the rest may take.
    static constexpr std::size_t FirstDeadlineRows = 2000;
    // Reads the deadlines again: `firstRows` at once, the rest in idle time.
    void startDeadlines(std::size_t firstRows);
    static constexpr qint64 SliceMillis = 8;
    void readDeadlines(std::size_t rows, qint64 millis);
    // The path the vehicle's documents folder has under its present registration.
    QString wantedDocumentsFolder(const QString &registration, const QString &key) const;
    void dropReader();

    data::DataModule *m_fdb;
    std::unique_ptr<FleetDeadlines::Reader> m_reader;
    QTimer *m_readTimer;
    bool m_available = false;
    FleetDeadlines m_deadlines;
    PaperDeadlines m_papers;
    WarningHorizons m_horizons;
};

} // namespace fleet
