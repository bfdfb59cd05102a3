/*
 * Keeps the records that hang on a vehicle by its key, upgrades the file that holds them and
 * gathers the fleet's deadlines. `prepareFile` has to succeed before `openDatasets` does anything.
 * Deadlines are read in slices: `refreshDeadlines` creates a reader and takes the first slice, the
 * timer carries on from the event loop, and `finishDeadlines` reads the rest at once. `m_reader`
 * exists only while such a read is under way, and the earlier deadlines stay in use until it is
 * complete.
 */
#include "records/fleet.h"

#include "data/connection.h"
#include "data/datamodule.h"
#include "data/dataset.h"
#include "data/datasource.h"
#include "data/error.h"
#include "data/filter.h"
#include "data/schemaupgrade.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QUuid>

#include <limits>

using namespace Qt::StringLiterals;

namespace records
{

const QString Fleet::KeyColumn = u"KLUCZ"_s;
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
    m_readTimer = new QTimer(this);
    // With interval 0 the timeout comes once the event loop has dealt with what is waiting, so the
    // window keeps responding between slices. It is single shot because `readDeadlines` starts it
    // again only while rows remain.
    m_readTimer->setInterval(0);
    m_readTimer->setSingleShot(true);
    connect(m_readTimer, &QTimer::timeout, this, [this] {
        platform::runReported([this] { readDeadlines(std::numeric_limits<std::size_t>::max(), SliceMillis); });
    });
    // a write on the file, or its closing, does not meet a read half done
    connect(fdb->aDConnection4, &data::Connection::pendingReadsNeeded, this, [this] {
        platform::runReported([this] { finishDeadlines(); });
    });
    connect(fdb->aDConnection4, &data::Connection::aboutToClose, this, &Fleet::dropReader);
}

Fleet::~Fleet()
{
    // The sources go before the datasets they were built on. Deleting a child object also takes it
    // off its parent's list, so QObject does not delete it a second time.
    for (data::DataSource *s : {Dataprzeg, Datatank, Dataserw, Datakol})
        delete s;
    for (data::Dataset *d : {adprzeg, adtank, adserw, adkol})
        delete d;
}

data::SchemaUpgrade Fleet::upgrade()
{
    // The order of the steps matters: the key column must exist before it is filled, and the rows
    // need differing keys before the unique index can be created.
    data::SchemaUpgrade u(LayoutVersion);
    // the key of every vehicle, given to the rows there are
    u.addColumn(u"auta"_s, KeyColumn, u"TEXT"_s);
    // `randomblob` is evaluated anew for each row, so every row without a key gets its own 32 hex
    // digits, the form `newKey` also produces. Keys already given are kept, since other tables
    // refer to them.
    u.execute(u"update auta set KLUCZ = lower(hex(randomblob(16))) where KLUCZ is null or KLUCZ = ''"_s);
    u.execute(u"create unique index if not exists auta_klucz on auta (KLUCZ)"_s);
    // columns of "Eksploatacja" that a file of an earlier layout may lack
    const QList<std::pair<QString, QString>> exploitation = {
        {u"PRZEBIEG"_s, u"INTEGER"_s}, {u"PRZEBIEGWF"_s, u"INTEGER"_s}, {u"LICZNIK"_s, u"INTEGER"_s},
        {u"PALIWO"_s, u"TEXT"_s},      {u"COILEKM"_s, u"INTEGER"_s},    {u"DATAPREJ"_s, u"TEXT"_s}};
    for (const auto &[column, type] : exploitation)
        u.addColumn(u"auta"_s, column, type);
    // insurance rows name their vehicle; the rows there are belong to none yet
    for (const QString &table : {u"oc"_s, u"ac"_s, u"nw"_s, u"wineta"_s})
        u.addColumn(table, LinkColumn, u"TEXT"_s);
    u.execute(u"create table if not exists przeglady (KLUCZAUTA TEXT, RODZAJ TEXT, DATAWYK TEXT, "
              "WAZNADO TEXT, UWAGI TEXT)"_s);
    // layout 2: the fuel log, the services and the collisions
    u.execute(u"create table if not exists tankowania (KLUCZAUTA TEXT, DATA TEXT, LICZNIK INTEGER, "
              "LITRY NUMERIC, KWOTA NUMERIC, PELNY INTEGER, UWAGI TEXT)"_s);
    u.execute(u"create table if not exists serwisy (KLUCZAUTA TEXT, DATA TEXT, LICZNIK INTEGER, OPIS TEXT, "
              "WARSZTAT TEXT, KOSZT NUMERIC)"_s);
    u.execute(u"create table if not exists kolizje (KLUCZAUTA TEXT, DATA TEXT, KIERUJACY TEXT, NRSZKODY TEXT, "
              "KOSZTNAPRAWY NUMERIC, ODSZKAC NUMERIC, ODSZKOC NUMERIC, UWAGI TEXT)"_s);
    return u;
}

QString Fleet::newKey()
{
    return QUuid::createUuid().toString(QUuid::Id128);
}

void Fleet::prepareFile()
{
    // Stays false unless the upgrade ends well, which keeps `openDatasets` and `refreshDeadlines`
    // idle on a file of the wrong layout.
    m_available = false;
    const data::SchemaUpgrade::Result r = upgrade().run(m_fdb->aDConnection4, platform::now());
    if (r.outcome == data::SchemaUpgrade::Outcome::Newer) {
        platform::showMessage(r.error + u"\nUbezpieczenia, przeglądy i terminy pojazdów są niedostępne; spis "
                                        "pojazdów działa jak dotąd."_s);
        return;
    }
    if (r.outcome == data::SchemaUpgrade::Outcome::Failed) {
        platform::showMessage(u"Nie można uaktualnić pliku auta.db: %1\nUbezpieczenia, przeglądy i terminy "
                              "pojazdów są niedostępne; spis pojazdów działa jak dotąd."_s.arg(r.error));
        return;
    }
    m_available = true;
}

void Fleet::openDatasets()
{
    if (!m_available)
        return;
    try {
        for (data::Dataset *d : {adprzeg, adtank, adserw, adkol})
            d->open();
        refreshDeadlines();
    } catch (const data::Error &e) {
        // Reached when a dataset fails to open and also when the first slice of the deadlines
        // fails, since `refreshDeadlines` reads it within this try block.
        m_available = false;
        platform::showMessage(e.message());
    }
}

QList<data::Dataset *> Fleet::childDatasets() const
{
    return {m_fdb->adoc, m_fdb->adac, m_fdb->adnw, m_fdb->adwin, adprzeg, adtank, adserw, adkol};
}

void Fleet::showVehicle(const QString &key)
{
    // One filter text serves all the child datasets because they share the link column. Those
    // already showing this vehicle are skipped, so a repeated call does no work.
    const QString filter = LinkColumn + u" = "_s + data::quoteLiteral(key);
    for (data::Dataset *ds : childDatasets())
        if (ds->isOpen() && ds->filter() != filter)
            ds->refilter(filter);
}

void Fleet::discardChildChanges()
{
    for (data::Dataset *ds : childDatasets()) {
        if (ds->isOpen() && ds->pendingChangeCount() > 0) {
            ds->close();
            ds->open();
        }
    }
}

int Fleet::applyWithVehicle()
{
    return data::Dataset::applyUpdatesTogether(QList<data::Dataset *>{m_fdb->adauta} + childDatasets());
}

QString Fleet::documentsFolder(const QString &registration, const QString &key) const
{
    const QString name = registration.trimmed().isEmpty() ? key : registration;
    return QDir(m_fdb->applicationFolder()).filePath(u"Pobrane/Pojazdy/"_s + safeFolderName(name));
}

QString Fleet::safeFolderName(const QString &text)
{
    // `../x` becomes `___x`: first the slash is replaced, then the leading dots, so a registration
    // cannot point to a parent folder. Text with nothing left in it gives `_`.
    QString name = text.simplified();
    for (QChar &c : name)
        if (c.unicode() < 0x20 || c == u'\x7f' || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    for (int i = 0; i < name.size() && name[i] == u'.'; ++i)
        name[i] = u'_';
    // a name ending in a dot or blank is refused by some desktops
    while (name.endsWith(u'.') || name.endsWith(u' '))
        name.chop(1);
    name = name.left(120);
    return name.isEmpty() ? u"_"_s : name;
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
    return keys;
}

void Fleet::refreshDeadlines()
{
    // A read under way is given up first, so two never run together. The first slice is limited by
    // rows and not by time; a fleet that fits in it is finished before this returns.
    dropReader();
    if (!m_available || !m_fdb->aDConnection4->isOpen())
        return;
    m_reader = std::make_unique<FleetDeadlines::Reader>(m_fdb->aDConnection4->handle());
    readDeadlines(FirstDeadlineRows, 0);
}

void Fleet::finishDeadlines()
{
    if (m_reader)
        readDeadlines(std::numeric_limits<std::size_t>::max(), 0);
}

// Reads on: so many rows, or with a time limit for as long; the deadlines are replaced and
// told about once the read is done. A failing read keeps the deadlines there were and raises.
void Fleet::readDeadlines(std::size_t rows, qint64 millis)
{
    QElapsedTimer clock;
    clock.start();
    bool done = false;
    try {
        // A null clock means no time limit. Timer slices pass the largest row count there is, so
        // they end by time or at the last row.
        done = m_reader->read(rows, millis > 0 ? &clock : nullptr, millis);
    } catch (...) {
        dropReader();
        throw;
    }
    if (!done) {
        m_readTimer->start();
        return;
    }
    m_deadlines = m_reader->take();
    // The reader goes before the signal, so a slot that calls `refreshDeadlines` or
    // `finishDeadlines` does not meet the finished one.
    dropReader();
    emit deadlinesChanged();
}

void Fleet::dropReader()
{
    // The timer stops together with the reader, because `readDeadlines` uses `m_reader` without
    // testing it.
    m_readTimer->stop();
    m_reader.reset();
}

} // namespace records
