/*
 * Builds the fixed set of connections, datasets and data sources, and opens them in separate steps
 * on request. Each dataset is tied at construction to one connection and one table, and each data
 * source to one dataset, so the objects exist and can be wired up before a file is touched. The
 * connections have to be opened before openDatasets(), because a dataset refuses to open on a
 * closed connection.
 */
#include "data/datamodule.h"

#include "data/connection.h"
#include "data/dataset.h"
#include "data/datasource.h"

using namespace Qt::StringLiterals;

namespace data {

DataModule::DataModule(const QString &applicationFolder, QObject *parent)
    : QObject(parent), m_folder(applicationFolder)
{
    setObjectName(u"fdb"_s);

    adConnection1 = new Connection(u"adConnection1"_s, this);
    adConnection2 = new Connection(u"adConnection2"_s, this);
    aDConnection3 = new Connection(u"aDConnection3"_s, this);
    aDConnection4 = new Connection(u"aDConnection4"_s, this);

    // The last argument decides how edits reach the file: false writes each post at once, true
    // logs it until the updates are applied.
    auto dataset = [this](const QString &name, Connection *c, const QString &table, bool cached) {
        return new Dataset(name, c, table, cached, this);
    };
    addok = dataset(u"addok"_s, adConnection1, u"dokumenty"_s, false);
    addekl = dataset(u"addekl"_s, aDConnection3, u"dokumenty"_s, false);
    adprac = dataset(u"adprac"_s, adConnection1, u"pracownicy"_s, false);
    adid = dataset(u"adid"_s, adConnection2, u"id"_s, false);
    // The five cached tables share one connection, which Dataset::applyUpdatesTogether() requires
    // of datasets whose changes go into one transaction.
    adauta = dataset(u"adauta"_s, aDConnection4, u"auta"_s, true);
    adac = dataset(u"adac"_s, aDConnection4, u"ac"_s, true);
    adoc = dataset(u"adoc"_s, aDConnection4, u"oc"_s, true);
    adnw = dataset(u"adnw"_s, aDConnection4, u"nw"_s, true);
    adwin = dataset(u"adwin"_s, aDConnection4, u"wineta"_s, true);
    adspoz = dataset(u"adspoz"_s, adConnection1, u"spoznienia"_s, false);
    adl4 = dataset(u"adl4"_s, adConnection1, u"l4"_s, false);
    adurlopy = dataset(u"adurlopy"_s, adConnection1, u"urlopy"_s, false);
    adakta = dataset(u"adakta"_s, adConnection1, u"akta"_s, false);
    adzatr = dataset(u"adzatr"_s, adConnection1, u"zatrudnienie"_s, false);
    adkontr = dataset(u"adkontr"_s, adConnection1, u"kontrahenci"_s, false);

    auto source = [this](const QString &name, Dataset *d) { return new DataSource(name, d, this); };
    Datadok = source(u"Datadok"_s, addok);
    Datadekl = source(u"Datadekl"_s, addekl);
    Dataprac = source(u"Dataprac"_s, adprac);
    Dataspoz = source(u"Dataspoz"_s, adspoz);
    Datal4 = source(u"Datal4"_s, adl4);
    Dataurlopy = source(u"Dataurlopy"_s, adurlopy);
    Datakta = source(u"Datakta"_s, adakta);
    Datazatr = source(u"Datazatr"_s, adzatr);
    DataKONTR = source(u"DataKONTR"_s, adkontr);
    Dataauta = source(u"Dataauta"_s, adauta);
    Dataac = source(u"Dataac"_s, adac);
    Dataoc = source(u"Dataoc"_s, adoc);
    Datanw = source(u"Datanw"_s, adnw);
    Datawin = source(u"Datawin"_s, adwin);
}

DataModule::~DataModule()
{
    // data sources, then datasets, then connections: nothing outlives what it points to
    for (DataSource *s : {Datadok, Datadekl, Dataprac, Dataspoz, Datal4, Dataurlopy, Datakta, Datazatr,
                          DataKONTR, Dataauta, Dataac, Dataoc, Datanw, Datawin})
        delete s;
    for (Dataset *d : {addok, addekl, adprac, adid, adauta, adac, adoc, adnw, adwin, adspoz, adl4, adurlopy,
                       adakta, adzatr, adkontr})
        delete d;
    for (Connection *c : {adConnection1, adConnection2, aDConnection3, aDConnection4})
        delete c;
}

void DataModule::connectTo(Connection *connection, const QString &fileName)
{
    // Giving an open connection a new file closes it first, and closing it closes its datasets
    // too. They stay closed afterwards and have to be opened again by the caller.
    connection->setDatabase(m_folder + u'/' + fileName);
    connection->open();
}

void DataModule::connectCatalogue(const QString &catalogueFile)
{
    connectTo(adConnection1, catalogueFile);
}

void DataModule::connectOthers()
{
    connectTo(adConnection2, u"ulvex.db"_s);
    connectTo(aDConnection3, u"deklaracje.db"_s);
    connectTo(aDConnection4, u"auta.db"_s);
}

void DataModule::openDatasets()
{
    // Each open() raises on failure and nothing is caught here, so the datasets opened before the
    // failing one stay open. Calling again is harmless for those, since open() returns at once on
    // a dataset that is not closed.
    for (Dataset *d : {addok, addekl, adprac, adid, adauta, adac, adoc, adnw, adwin, adspoz, adl4, adurlopy,
                       adakta, adzatr, adkontr})
        d->open();
}

QList<Dataset *> DataModule::datasets() const
{
    // The same sequence is written out in openDatasets() and in the destructor; a new dataset has
    // to be added in all three places.
    return {addok, addekl, adprac, adid,     adauta, adac,   adoc,   adnw,
            adwin, adspoz, adl4,   adurlopy, adakta, adzatr, adkontr};
}

} // namespace data
