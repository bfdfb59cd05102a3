/*
 * Opens the tables tied to vehicles, drivers and the firm as datasets, saves, filters and deletes
 * an owner's rows with the owner, and collects the deadlines they hold. prepareFile() has to run
 * first: it upgrades the layout and sets m_available, without which openDatasets() does nothing.
 * Deadlines are read in slices by m_reader, which lives between slices; m_readTimer resumes it
 * from the event loop, and the finished result replaces m_deadlines and is announced by
 * deadlinesChanged(). Rows and document folders go by the owner's key rather than the
 * registration, so they stay with a vehicle whose registration changes.
 */
#include "fleet/model/fleet.h"

#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/error.h"
#include "data/filter.h"
#include "data/query.h"
#include "data/schemaupgrade.h"
#include "fleet/model/costs.h"
#include "fleet/model/lists.h"
#include "fleet/model/withdrawal.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QDir>
#include <QSet>
#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

#include <algorithm>

#include <limits>

using namespace Qt::StringLiterals;

namespace fleet
{

const QString Fleet::KeyColumn = u"KLUCZ"_s;
// The owner's KLUCZ as a vehicle's child rows carry it; the drivers' lists are linked by
// DriverLinkColumnName instead.
const QString Fleet::LinkColumn = u"KLUCZAUTA"_s;

Fleet::Fleet(data::DataModule *fdb, QObject *parent) : QObject(parent), m_fdb(fdb)
{
    setObjectName(u"fleet"_s);
    adprzeg = new data::Dataset(u"adprzeg"_s, fdb->aDConnection4, u"przeglady"_s, true, this);
    Dataprzeg = new data::DataSource(u"Dataprzeg"_s, adprzeg, this);
    adtank = new data::Dataset(u"adtank"_s, fdb->aDConnection4, u"tankowania"_s, true, this);
    Datatank = new data::DataSource(u"Datatank"_s, adtank, this);
    adserw = new data::Dataset(u"adserw"_s, fdb->aDConnection4, u"serwisy"_s, true, this);
    Dataserw = new data::DataSource(u"Dataserw"_s, adserw, this);
    adkol = new data::Dataset(u"adkol"_s, fdb->aDConnection4, u"kolizje"_s, true, this);
    Datakol = new data::DataSource(u"Datakol"_s, adkol, this);
    adtacho = new data::Dataset(u"adtacho"_s, fdb->aDConnection4, u"tachografy"_s, true, this);
    Datatacho = new data::DataSource(u"Datatacho"_s, adtacho, this);
    adinne = new data::Dataset(u"adinne"_s, fdb->aDConnection4, QString::fromUtf16(OtherCostsTable), true, this);
    Datainne = new data::DataSource(u"Datainne"_s, adinne, this);
    adkier = new data::Dataset(u"adkier"_s, fdb->aDConnection4, u"kierowcy"_s, true, this);
    Datakier = new data::DataSource(u"Datakier"_s, adkier, this);
    adkdok = new data::Dataset(u"adkdok"_s, fdb->aDConnection4, u"kierowcy_dokumenty"_s, true, this);
    Datakdok = new data::DataSource(u"Datakdok"_s, adkdok, this);
    adkpob = new data::Dataset(u"adkpob"_s, fdb->aDConnection4, u"kierowcy_pobrania"_s, true, this);
    Datakpob = new data::DataSource(u"Datakpob"_s, adkpob, this);
    adfirm = new data::Dataset(u"adfirm"_s, fdb->aDConnection4, u"firma_dokumenty"_s, true, this);
    Datafirm = new data::DataSource(u"Datafirm"_s, adfirm, this);
    // A vehicle's and a driver's lists show only in their dialogs, filtered for the one open:
    // nothing of theirs is read before the window shows, all of it in idle time.
    for (data::Dataset *d : childDatasets() + QList<data::Dataset *>{adkdok, adkpob})
        d->setFirstBatchRows(0);
    // An interval of 0 fires once the event loop has dealt with its waiting events. Being single
    // shot, the timer runs one slice, and readDeadlines() starts it again while rows are left, so
    // the window gets its turn in between.
    m_readTimer = new QTimer(this);
    m_readTimer->setInterval(0);
    m_readTimer->setSingleShot(true);
    // The row limit is the largest there is, so time alone, SliceMillis, ends a slice.
    connect(m_readTimer, &QTimer::timeout, this,
            [this] { readOn(std::numeric_limits<std::size_t>::max(), SliceMillis); });
    // a write on the file, or its closing, does not meet a read half done
    connect(fdb->aDConnection4, &data::Connection::pendingReadsNeeded, this, [this] {
        // With 0 millis no clock is passed, so the read runs to its end here. The test is needed
        // because readDeadlines() uses m_reader unchecked and the signal may come when nothing is
        // being read.
        if (m_reader)
            readOn(std::numeric_limits<std::size_t>::max(), 0);
    });
    // Between slices the reader may hold a statement open on this connection, so it has to go
    // before the connection does.
    connect(fdb->aDConnection4, &data::Connection::aboutToClose, this, &Fleet::dropReader);
}

Fleet::~Fleet()
{
    // Each source was given its dataset, so the sources go first. Left to QObject's deletion of
    // children, the order would not be set here. A child deleted by hand leaves its parent's list
    // and is not deleted twice.
    for (data::DataSource *s : {Dataprzeg, Datatank, Dataserw, Datakol, Datatacho, Datainne, Datakier, Datakdok, Datakpob, Datafirm})
        delete s;
    for (data::Dataset *d : {adprzeg, adtank, adserw, adkol, adtacho, adinne, adkier, adkdok, adkpob, adfirm})
        delete d;
}

// Only builds the steps; prepareFile() runs them. The order counts: the KLUCZ column has to be
// there before the update fills it, and the update has to come before the unique index, which two
// rows with an empty KLUCZ would make fail.
data::SchemaUpgrade Fleet::upgrade()
{
    data::SchemaUpgrade u(LayoutVersion);
    // the key of every vehicle, given to the rows there are
    u.addColumn(u"auta"_s, KeyColumn, u"TEXT"_s);
    // SQLite evaluates randomblob for each row, so every row gets its own key. Rows that have a
    // key keep it, as the links of their child rows depend on it.
    u.execute(u"update auta set KLUCZ = lower(hex(randomblob(16))) where KLUCZ is null or KLUCZ = ''"_s);
    u.execute(u"create unique index if not exists auta_klucz on auta (KLUCZ)"_s);
    // columns of "Eksploatacja" that a file of an earlier layout may lack
    const QList<std::pair<QString, QString>> exploitation = {
        {u"PRZEBIEG"_s, u"INTEGER"_s}, {u"PRZEBIEGWF"_s, u"INTEGER"_s}, {u"LICZNIK"_s, u"INTEGER"_s},
        {u"PALIWO"_s, u"TEXT"_s},      {u"COILEKM"_s, u"INTEGER"_s},    {u"DATAPREJ"_s, u"TEXT"_s}};
    for (const auto &[column, type] : exploitation)
        u.addColumn(u"auta"_s, column, type);
    // used in international transport: a certified copy of the licence must travel in it
    u.addColumn(u"auta"_s, u"MIEDZYNARODOWY"_s, u"INTEGER"_s);
    // every list tied to a vehicle: the insurance rows there are belong to none yet
    addListsTo(u);
    // vehicles that left the fleet, kept with their day and reason
    addWithdrawalTo(u);
    return u;
}

QString Fleet::newKey()
{
    // Id128 leaves out braces and dashes: 32 lowercase hex digits, the same form as
    // lower(hex(randomblob(16))) gives in upgrade().
    return QUuid::createUuid().toString(QUuid::Id128);
}

// An empty result means there is nothing to tell the user, not that the lists can be used: a
// closed file or one without auta returns it too. m_available tells the two apart; it is cleared
// first, so each early return leaves it false.
QString Fleet::prepareFile()
{
    m_available = false;
    // a file without the register (none there, or not the fleet's) is not made into one: the
    // register's dataset says what is missing when it opens
    if (!m_fdb->aDConnection4->isOpen() || !data::hasTable(m_fdb->aDConnection4, u"auta"_s))
        return {};
    const data::SchemaUpgrade::Result r = upgrade().run(m_fdb->aDConnection4, platform::now());
    if (r.outcome == data::SchemaUpgrade::Outcome::Newer)
        return r.error + u"\nUbezpieczenia, przeglądy i terminy pojazdów są niedostępne; spis "
                         "pojazdów działa jak dotąd."_s;
    if (r.outcome == data::SchemaUpgrade::Outcome::Failed)
        return u"Nie można uaktualnić pliku auta.db: %1\nUbezpieczenia, przeglądy i terminy "
               "pojazdów są niedostępne; spis pojazdów działa jak dotąd."_s.arg(r.error);
    m_available = true;
    return {};
}

// Returns the error as text instead of raising it. The try also covers the first slice of the
// deadlines, so a failure there turns m_available off just as a table that does not open.
QString Fleet::openDatasets()
{
    if (!m_available)
        return {};
    try {
        // A driver's lists are filtered for him when his dialog opens; filtered now, they would
        // be read whole before the window shows.
        for (data::Dataset *d : {adprzeg, adtank, adserw, adkol, adtacho, adinne, adkier, adkdok, adkpob, adfirm})
            d->open();
        // A register of more vehicles than the page reads at once holds more dated rows than
        // the first slice reads: they are all read in idle time, the window not held for a
        // slice that could not finish the deadlines.
        const bool large = m_fdb->adauta->isOpen() &&
                           m_fdb->adauta->fetchedCount() >= data::Dataset::FirstBatchRows;
        // With 0 the reader is made but takes no row yet; m_readTimer carries the read on.
        startDeadlines(large ? 0 : FirstDeadlineRows);
    } catch (const data::Error &e) {
        m_available = false;
        return e.message();
    }
    return {};
}

// The lists of a vehicle only. Filtering, saving, discarding and the refresh after a deletion all
// go through this list, so a new vehicle list has to be added here to take part in them. The
// drivers' and the firm's datasets are left out, as their rows are not tied to a vehicle's key.
QList<data::Dataset *> Fleet::childDatasets() const
{
    return {m_fdb->adoc, m_fdb->adac, m_fdb->adnw, m_fdb->adwin, adprzeg, adtank, adserw, adkol, adtacho, adinne};
}

data::Dataset *Fleet::dataset(const FleetList &list) const
{
    // Matched by name, so a FleetList has to spell its dataset as the constructor does. In a
    // release build, where the assertion is compiled out, an unknown name gives null.
    for (data::Dataset *ds : childDatasets() + QList<data::Dataset *>{adkdok, adkpob, adfirm})
        if (ds->name() == list.dataset)
            return ds;
    Q_ASSERT_X(false, "Fleet::dataset", "a list without its dataset");
    return nullptr;
}

data::DataSource *Fleet::dataSource(const FleetList &list) const
{
    const QList<data::DataSource *> sources = {m_fdb->Dataoc, m_fdb->Dataac, m_fdb->Datanw, m_fdb->Datawin,
                                               Dataprzeg,     Datatank,      Dataserw,      Datakol,
                                               Datatacho, Datainne, Datakdok,      Datakpob,      Datafirm};
    data::Dataset *ds = dataset(list);
    for (data::DataSource *s : sources)
        if (s->dataset() == ds)
            return s;
    return nullptr;
}

// The distinct kinds in the order they were first entered, compared trimmed and without regard to
// case; the earliest spelling is kept. Rows "Olej", " olej" and "Filtr" give "Olej", "Filtr". The
// comparison is made here because SQLite by itself folds only ASCII letters, which would keep
// "Żarówka" and "żarówka" apart.
QStringList Fleet::kindsUsed(const FleetList &list) const
{
    QStringList kinds;
    if (list.kindColumn.isEmpty() || !m_fdb->aDConnection4->isOpen())
        return kinds;
    QSet<QString> seen;
    data::Query q(m_fdb->aDConnection4, u"select %1 from %2 where %1 is not null order by rowid"_s.arg(
                                            list.kindColumn, list.table));
    while (q.next()) {
        const QString kind = q.value(0).toString().trimmed();
        if (!kind.isEmpty() && !seen.contains(kind.toCaseFolded())) {
            seen.insert(kind.toCaseFolded());
            kinds << kind;
        }
    }
    return kinds;
}

void Fleet::discardChanges(data::Dataset *dataset)
{
    // The row is remembered by its rowid, since its position may change when the rows are read
    // again. If the rowid is not found afterwards, the current row stays where open() put it.
    const qint64 rowid = dataset->rowidAt(dataset->currentRow());
    dataset->close();
    dataset->open();
    const int row = dataset->rowOfRowid(rowid);
    if (row >= 0)
        dataset->setCurrentRow(row);
}

void Fleet::showVehicle(const QString &key)
{
    const QString filter = LinkColumn + u" = "_s + data::quoteLiteral(key);
    // A dataset already filtered for this key is left alone, which spares reading it again.
    for (data::Dataset *ds : childDatasets())
        if (ds->isOpen() && ds->filter() != filter)
            ds->refilter(filter);
}

void Fleet::discardChildChanges()
{
    // Only lists with pending changes are read again. The current row is not restored here, unlike
    // in discardChanges().
    for (data::Dataset *ds : childDatasets()) {
        if (ds->isOpen() && ds->pendingChangeCount() > 0) {
            ds->close();
            ds->open();
        }
    }
}

int Fleet::applyWithVehicle()
{
    // The vehicle and its lists are handed over as one set, so that they are saved together. The
    // result is the number of failures, as deleteWithRows() reads it: 0 means that all was saved.
    return data::Dataset::applyUpdatesTogether(QList<data::Dataset *>{m_fdb->adauta} + childDatasets());
}

namespace
{

QString folderTag(const QString &key)
{
    // The key's first eight digits: 3f9a01c27b... gives " (3f9a01c2)". documentsFolder() finds a
    // folder by this ending whatever registration stands before it.
    return u" ("_s + key.left(8) + u')';
}

} // namespace

QString Fleet::wantedDocumentsFolder(const QString &registration, const QString &key) const
{
    // Only composes the path. Registration "WA 12345" with the key above gives "Pobrane/Pojazdy/WA
    // 12345 (3f9a01c2)"; a blank one gives "pojazd (3f9a01c2)", and without a key there is no tag.
    const QString name = registration.trimmed().isEmpty() ? u"pojazd"_s : registration;
    return QDir(m_fdb->applicationFolder())
        .filePath(u"Pobrane/Pojazdy/"_s + safeFolderName(name) + (key.isEmpty() ? QString() : folderTag(key)));
}

QString Fleet::documentsFolder(const QString &registration, const QString &key) const
{
    const QString wanted = wantedDocumentsFolder(registration, key);
    const QDir base = QFileInfo(wanted).dir();
    if (key.isEmpty() || !base.exists())
        return wanted;
    // the vehicle's folder under an earlier registration
    const QStringList tagged =
        base.entryList({u"*"_s + folderTag(key)}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    // The folder with the current registration comes before any other with the same tag.
    if (tagged.contains(QFileInfo(wanted).fileName()))
        return wanted;
    if (!tagged.isEmpty())
        return base.filePath(tagged.first());
    // a folder an earlier version named by the registration alone
    const QFileInfo old(base.filePath(safeFolderName(registration, 120)));
    // A blank registration is ruled out because safeFolderName() turns it into "_", a name that
    // points to no particular vehicle. isDir() follows symbolic links, hence the separate test for
    // one.
    if (!registration.trimmed().isEmpty() && old.isDir() && !old.isSymLink())
        return old.absoluteFilePath();
    return wanted;
}

// Returns a folder that exists, or an empty string with the reason in `error`, which may be null.
// Both paths are checked before anything is renamed or made, because either may end up as the
// folder used.
QString Fleet::prepareDocumentsFolder(const QString &registration, const QString &key, QString *error) const
{
    const QString root = m_fdb->applicationFolder();
    const QString found = documentsFolder(registration, key);
    const QString wanted = wantedDocumentsFolder(registration, key);
    QString message;
    if (!platform::reachedWithoutLinks(root, found, &message) || !platform::reachedWithoutLinks(root, wanted, &message)) {
        if (error)
            *error = message;
        return {};
    }
    // renamed after the registration; where the rename fails the files stay where they are
    if (found != wanted && QFileInfo(found).isDir() && !QFileInfo::exists(wanted))
        return QDir().rename(found, wanted) ? wanted : found;
    // Reached when the folder already has the wanted name, or when something else has taken that
    // name; the folder found is then used as it is.
    if (QFileInfo(found).isDir())
        return found;
    // Only the wanted path can be missing here, as documentsFolder() returns another one only for
    // a folder that exists.
    message = platform::makeFolderBelow(root, found);
    if (!message.isEmpty()) {
        if (error)
            *error = message;
        return {};
    }
    return found;
}

// The order of the steps matters: "..AB/1." becomes "..AB_1.", then "__AB_1.", and last "__AB_1".
// Trailing dots and blanks go after the shortening, since cutting may bring a new one to the end.
QString Fleet::safeFolderName(const QString &text, int maxBytes)
{
    QString name = text.simplified();
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c == u'\x7f' || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    // Leading dots are replaced so that the result is never "." or "..", nor a folder hidden on
    // Unix.
    for (int i = 0; i < name.size() && name[i] == u'.'; ++i)
        name[i] = u'_';
    // within the file system's limit on a name's bytes, whole letters only
    while (name.toUtf8().size() > maxBytes) {
        // The limit is in UTF-8 bytes, while chop() takes UTF-16 units: "Ł" is one unit but two
        // bytes. A character made of two units loses its second half first, so the first half left
        // at the end has to go too.
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    // a name ending in a dot or blank is refused by some desktops
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    // An empty name would make the path point to the parent folder.
    return name.isEmpty() ? u"_"_s : name;
}

QString Fleet::rowsOfVehicle(const QString &key) const
{
    return rowsOf(fleetLists(), key);
}

// Counted by what the question calls them: the insurance kinds are all "polisy"; a table the
// file lacks holds nothing of the owner.
QString Fleet::rowsOf(const QList<FleetList> &lists, const QString &key) const
{
    if (!m_available || key.isEmpty())
        return {};
    // The pointers lead into `lists`, so the loop below has to take its elements by reference; a
    // copy would leave them dangling.
    QList<std::pair<const FleetList *, qint64>> counts;
    for (const FleetList &l : lists) {
        qint64 n = 0;
        try {
            data::Query q(m_fdb->aDConnection4, u"select count(*) from %1 where %2 = ?1"_s.arg(l.table, l.linkColumn()));
            q.bind(1, key);
            if (q.next())
                n = q.value(0).toLongLong();
        } catch (const data::Error &) {
        }
        // Lists that share withRows are added up under the first of them: 2 rows in one and 1 in
        // another are told as one part with 3.
        auto same = std::find_if(counts.begin(), counts.end(),
                                 [&l](const auto &c) { return c.first->withRows == l.withRows; });
        if (same == counts.end())
            counts.append({&l, n});
        else
            same->second += n;
    }
    QStringList parts;
    for (const auto &[list, n] : std::as_const(counts))
        if (n > 0)
            parts << (n == 1 ? u"1 "_s + list->withOneRow : u"%1 %2"_s.arg(n).arg(list->withRows));
    return parts.join(u", "_s);
}

QString Fleet::deleteVehicle()
{
    data::Dataset *ds = m_fdb->adauta;
    // The key is read before deleteRecord(), after which the current row is no longer this
    // vehicle's. Without a key there is nothing to find child rows by, and only the vehicle's own
    // row is deleted.
    const QString key = m_available ? ds->field(KeyColumn).toString() : QString();
    ds->deleteRecord();
    if (key.isEmpty())
        return ds->applyUpdates(-1) > 0 ? ds->pendingErrorText() : QString();
    return deleteWithRows(ds, key, fleetLists(), childDatasets());
}

// Expects deleteRecord() to have been called on `ds`. The child rows are deleted by the function
// passed along with the pending deletion, so that both belong to one save. On failure the error
// text is returned and the child datasets are left as they were.
QString Fleet::deleteWithRows(data::Dataset *ds, const QString &key, const QList<FleetList> &lists,
                           const QList<data::Dataset *> &children)
{
    const int failed = data::Dataset::applyUpdatesTogether({ds}, [this, &key, &lists] {
        for (const FleetList &l : lists) {
            // An empty key would match rows whose link is an empty string and which belong to no
            // owner. A table that is missing is passed over, as the delete on it would raise and
            // fail the whole deletion.
            if (key.isEmpty() || !data::hasTable(m_fdb->aDConnection4, l.table))
                continue;
            data::Query q(m_fdb->aDConnection4, u"delete from %1 where %2 = ?1"_s.arg(l.table, l.linkColumn()));
            q.bind(1, key);
            q.run();
        }
    });
    if (failed > 0)
        return ds->pendingErrorText();
    // the lists hold the rows no more
    for (data::Dataset *child : children)
        if (child->isOpen())
            discardChanges(child);
    return {};
}

void Fleet::showDriver(const QString &key)
{
    const QString filter = QString::fromUtf16(DriverLinkColumnName) + u" = "_s + data::quoteLiteral(key);
    for (data::Dataset *ds : driverDatasets())
        if (ds->isOpen() && ds->filter() != filter)
            ds->refilter(filter);
}

int Fleet::applyWithDriver()
{
    return data::Dataset::applyUpdatesTogether(QList<data::Dataset *>{adkier} + driverDatasets());
}

void Fleet::discardDriverChanges()
{
    // The driver's own record is given up too, whereas discardChildChanges() leaves the vehicle's
    // alone.
    for (data::Dataset *ds : QList<data::Dataset *>{adkier} + driverDatasets())
        if (ds->isOpen() && ds->pendingChangeCount() > 0)
            discardChanges(ds);
}

QString Fleet::rowsOfDriver(const QString &key) const
{
    return rowsOf(driverLists(), key);
}

QString Fleet::deleteDriver()
{
    data::Dataset *ds = adkier;
    const QString key = ds->field(KeyColumn).toString();
    ds->deleteRecord();
    const QString error = deleteWithRows(ds, key, driverLists(), driverDatasets());
    // Drivers have deadlines of their own, which must not outlive them in the list.
    if (error.isEmpty())
        refreshDeadlines();
    return error;
}

QList<std::pair<QString, QString>> Fleet::vehicleNames() const
{
    QList<std::pair<QString, QString>> names;
    data::Dataset *ds = m_fdb->adauta;
    const int key = ds->fieldIndex(KeyColumn), reg = ds->fieldIndex(u"NRREJ"_s), make = ds->fieldIndex(u"MARKA"_s),
              type = ds->fieldIndex(u"TYP"_s);
    if (key < 0)
        return names;
    const int rows = ds->recordCount();
    for (int r = 0; r < rows; ++r) {
        // A vehicle without a registration goes by its make and type; the outer trimmed() drops
        // the blank left when one of them is empty. If both are empty, the name stays empty but
        // the key is still listed.
        QString name = reg < 0 ? QString() : ds->value(r, reg).toString().trimmed();
        if (name.isEmpty() && make >= 0 && type >= 0)
            name = (ds->value(r, make).toString().trimmed() + u' ' + ds->value(r, type).toString().trimmed()).trimmed();
        names.append({ds->value(r, key).toString(), name});
    }
    return names;
}

QList<Deadline> Fleet::dueWithin(const QDate &today, int days) const
{
    // A negative number of days asks for no limit: 1000000 days is over 2700 years.
    QList<Deadline> list = m_deadlines.dueWithin(today, days < 0 ? 1000000 : days);
    list << m_papers.dueWithin(today, days);
    // Without this sort, the papers just appended would follow every vehicle deadline, even when
    // overdue.
    sortDeadlines(list, today);
    return list;
}

QStringList Fleet::vehicleKeys() const
{
    QStringList keys;
    data::Dataset *ds = m_fdb->adauta;
    const int column = ds->fieldIndex(KeyColumn);
    if (column < 0)
        return keys;
    const int rows = ds->recordCount();
    for (int r = 0; r < rows; ++r)
        keys << ds->value(r, column).toString();
    // the withdrawn vehicles the list leaves out are still in the register: their rows are theirs
    if (ds->isFiltered() && ds->fieldIndex(QString::fromUtf16(WithdrawnColumn)) >= 0) {
        // An unfiltered register already lists the withdrawn vehicles, so the query runs only
        // under a filter, and only when the column it names is there.
        data::Query q(m_fdb->aDConnection4, u"select KLUCZ from auta where %1 = 1 and KLUCZ is not null"_s.arg(
                                                QString::fromUtf16(WithdrawnColumn)));
        while (q.next())
            keys << q.value(0).toString();
    }
    return keys;
}

bool Fleet::anyWithdrawn() const
{
    data::Query q(m_fdb->aDConnection4,
                  u"select 1 from auta where %1 = 1 limit 1"_s.arg(QString::fromUtf16(WithdrawnColumn)));
    return q.next();
}

// The deadlines are not read again: the rows do not depend on the horizons, and
// setSoonKilometres() also forgets the last remembered answer, which was worked out with the old
// distance.
void Fleet::reloadHorizons()
{
    m_horizons = readHorizons(QFileInfo(m_fdb->aDConnection4->databasePath()).absolutePath());
    m_deadlines.setSoonKilometres(m_horizons.km);
    emit deadlinesChanged();
}

// Drops a read in progress and begins anew. Until the new read is done, the questions are answered
// from the previous m_deadlines.
void Fleet::startDeadlines(std::size_t firstRows)
{
    dropReader();
    m_horizons = readHorizons(QFileInfo(m_fdb->aDConnection4->databasePath()).absolutePath());
    if (!m_available || !m_fdb->aDConnection4->isOpen())
        return;
    m_reader = std::make_unique<FleetDeadlines::Reader>(m_fdb->aDConnection4);
    readDeadlines(firstRows, 0);
}

// Completes a read in progress at once and does nothing when there is none. A failure is raised to
// the caller here, while readOn() turns it into a signal.
void Fleet::finishDeadlines()
{
    if (m_reader)
        readDeadlines(std::numeric_limits<std::size_t>::max(), 0);
}

// Reads on: so many rows, or with a time limit for as long; the deadlines are replaced and
// told about once the read is done. A failing read keeps the deadlines there were and raises.
void Fleet::readDeadlines(std::size_t rows, qint64 millis)
{
    // Started anew for each slice, so `millis` limits this slice and not the read as a whole.
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    try {
        done = m_reader->read(rows, millis > 0 ? &clock : nullptr, millis);
    } catch (...) {
        // Dropped before the exception goes on, so that the timer does not come back to a read
        // that has failed.
        dropReader();
        throw;
    }
    if (!done) {
        m_readTimer->start();
        return;
    }
    m_deadlines = m_reader->take();
    // A fresh result starts with 0, a tenth of the interval (3 000 km of 30 000), so the distance
    // from m_horizons has to be set after every read.
    m_deadlines.setSoonKilometres(m_horizons.km);
    dropReader();
    // The papers are read in one go after the last slice, and the signal waits for them, so
    // listeners find both sets renewed.
    m_papers = PaperDeadlines::read(m_fdb->aDConnection4);
    emit deadlinesChanged();
}

// Called from signal handlers, where an exception must not escape into Qt's event loop; the
// failure is told by readFailed().
void Fleet::readOn(std::size_t rows, qint64 millis)
{
    try {
        readDeadlines(rows, millis);
    } catch (const std::exception &e) {
        emit readFailed(QString::fromUtf8(e.what()));
    }
}

void Fleet::dropReader()
{
    // The timer stops together with the reader: its handler does not test m_reader, and a late
    // shot would use a null pointer.
    m_readTimer->stop();
    m_reader.reset();
}

} // namespace fleet
