#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace data {

class Connection;
class Dataset;
class DataSource;

// The data module `fdb`: the single owner of the four connections, the fifteen datasets
// and their data sources. Passive: it opens nothing by itself. GUI thread only.
//
// Record-book tables in the catalogue file: pracownicy (employees), spoznienia (late
// arrivals), l4 (sick leaves), urlopy (holidays), akta (personnel files), zatrudnienie
// (employment history), kontrahenci (contractors).
class DataModule : public QObject
{
    Q_OBJECT
public:
    explicit DataModule(const QString &applicationFolder, QObject *parent = nullptr);
    ~DataModule() override;

    QString applicationFolder() const { return m_folder; }

    // Sets the connection's parameters to applicationFolder + "/" + fileName (closing it
    // when open) and opens it. fileName is a bare file name such as "remvid.db".
    void connectTo(Connection *connection, const QString &fileName);

    // Opening sequence, steps 1 and 3 to 6 (step 2, the "Ulvex KV" reconnection, is the
    // caller's: connectTo(adConnection1, "rolnik.db")).
    void connectCatalogue(const QString &catalogueFile); // step 1
    void connectOthers();                                // steps 3 to 5
    // Step 6, in the fixed order: addok, addekl, adprac, adid, adauta, adac, adoc, adnw,
    // adwin, adspoz, adl4, adurlopy, adakta, adzatr, adkontr. The first failure raises and
    // stops there: the datasets after it stay closed.
    void openDatasets();

    // The fifteen datasets in the opening order.
    QList<Dataset *> datasets() const;

    // connections
    Connection *adConnection1; // catalogue file of the edition
    Connection *adConnection2; // ulvex.db
    Connection *aDConnection3; // deklaracje.db
    Connection *aDConnection4; // auta.db

    // datasets
    Dataset *addok, *addekl, *adprac, *adid, *adauta, *adac, *adoc, *adnw, *adwin;
    Dataset *adspoz, *adl4, *adurlopy, *adakta, *adzatr, *adkontr;

    // data sources
    DataSource *Datadok, *Datadekl, *Dataprac, *Dataspoz, *Datal4, *Dataurlopy, *Datakta, *Datazatr,
        *DataKONTR, *Dataauta, *Dataac, *Dataoc, *Datanw, *Datawin;

private:
    QString m_folder;
};

} // namespace data
