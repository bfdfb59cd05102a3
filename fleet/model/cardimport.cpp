/*
 * Imports a tachograph driver card file and ties it to a driver in the fleet database. The card
 * number is looked up among the drivers' documents; if no driver has it, a new driver and card
 * document are prepared after a question to the user. The file is then stored in the driver's
 * folder, the download day is recorded, and the prepared rows are applied together at the end.
 * Until that point a failure discards the prepared rows.
 */
#include "fleet/model/cardimport.h"

#include "data/dataset.h"
#include "data/query.h"
#include "fleet/model/fleet.h"
#include "fleet/model/lists.h"
#include "tachograph/cardfile.h"
#include "tachograph/store.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

// Lets numbers typed in groups or in lower case compare equal: "ab 12" becomes "AB12". Both
// ordinary and no-break spaces are removed.
QString plainNumber(QString number)
{
    number.remove(u' ').remove(u'\u00A0');
    return number.toUpper();
}

} // namespace

// The first eight characters of the key keep drivers of the same name apart: a key starting
// 0123456789 adds " (01234567)". The name is part of the result, so the same name and key must be
// passed to reach the same folder.
QString tachographFolderName(const QString &driverName, const QString &driverKey)
{
    const QString name = driverName.trimmed().isEmpty() ? u"kierowca"_s : driverName.trimmed();
    return Fleet::safeFolderName(name, 120) + u" ("_s + driverKey.left(8) + u')';
}

// Returns the numbers typed in the documents first, then those known from stored files, without
// repeating a number already taken.
QStringList driverCardNumbers(data::Connection *fleetFile, const QString &dataFolder, const QString &driverName,
                              const QString &driverKey)
{
    QStringList numbers;
    if (data::hasTable(fleetFile, u"kierowcy_dokumenty"_s)) {
        data::Query q(fleetFile, u"select RODZAJ, NUMER from kierowcy_dokumenty where KLUCZKIER = ?1"_s);
        q.bind(1, driverKey);
        while (q.next()) {
            const QString number = plainNumber(q.value(1).toString());
            if (kinds::same(q.value(0).toString(), QString::fromUtf16(kinds::DriverCard)) && !number.isEmpty())
                numbers << number;
        }
    }
    // a card typed by its 14 characters: the files' full numbers of it
    QStringList held = tachograph::cardsOfDriver(dataFolder, tachographFolderName(driverName, driverKey));
    // A typed number of at least 14 characters counts as the beginning of a full one, and every
    // known card that starts with it is taken. Matches go into held because numbers is being
    // iterated and must not grow meanwhile.
    for (const QString &typed : std::as_const(numbers))
        for (const QString &known : tachograph::knownCards(dataFolder))
            if (typed.size() >= 14 && known.startsWith(typed))
                held << known;
    for (const QString &number : std::as_const(held))
        if (!numbers.contains(number))
            numbers << number;
    return numbers;
}

// Returns the key from the first matching row, or an empty string when there is none. The table is
// read whole because the stored numbers must be normalised before they can be compared.
QString driverOfCard(data::Connection *fleetFile, const QString &cardNumber)
{
    if (!data::hasTable(fleetFile, u"kierowcy_dokumenty"_s))
        return {};
    const QString card = plainNumber(cardNumber);
    data::Query q(fleetFile, u"select RODZAJ, NUMER, KLUCZKIER from kierowcy_dokumenty"_s);
    while (q.next()) {
        const QString number = plainNumber(q.value(1).toString());
        // Rows without a number are skipped, or a card with an empty number would match them.
        if (!kinds::same(q.value(0).toString(), QString::fromUtf16(kinds::DriverCard)) || number.isEmpty())
            continue;
        // A stored number of 14 characters or more may be just the beginning of the card's number;
        // a shorter one must be equal to it.
        if (number == card || (number.size() >= 14 && card.startsWith(number)))
            return q.value(2).toString();
    }
    return {};
}

// The returned driverKey is filled only when everything was applied, so an empty key means that
// nothing was recorded. The messages then hold the reason, except when the user declined to add
// the driver.
CardImport importDriverCard(Fleet &fleet, const QString &dataFolder, const QString &path,
                            const std::function<bool(const QString &question)> &askNewDriver)
{
    CardImport outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        outcome.messages << u"Nie można odczytać pliku „%1”: %2"_s.arg(QFileInfo(path).fileName(), file.errorString());
        return outcome;
    }
    QString error;
    const std::optional<tachograph::CardFile> card =
        tachograph::readCardFile(file.readAll(), QFileInfo(path).fileName(), &error);
    file.close();
    if (!card) {
        outcome.messages << error;
        return outcome;
    }
    const tachograph::CardIdentification &id = card->identification;
    // The outer trim removes the space left over when one of the two names is missing.
    const QString holder = (id.firstNames.trimmed() + u' ' + id.surname.trimmed()).trimmed();
    data::Dataset *drivers = fleet.adkier;
    QString key = driverOfCard(drivers->connection(), id.cardNumber);
    QString name;
    if (key.isEmpty()) {
        // Nothing has been inserted yet, so a refusal can return without discarding.
        if (!askNewDriver(u"Karta %1 (%2) nie należy do żadnego kierowcy ze spisu. Dodać kierowcę "
                          "z danymi z karty?"_s.arg(id.cardNumber, holder)))
            return outcome;
        // the driver and his card, written below with the download
        key = Fleet::newKey();
        name = holder;
        drivers->insert();
        drivers->setField(Fleet::KeyColumn, key);
        drivers->setField(u"NAZWISKOIMIE"_s, name);
        if (id.birthDate.isValid())
            drivers->setField(u"DATAUR"_s, id.birthDate.toString(Qt::ISODate));
        drivers->post();
        data::Dataset *documents = fleet.adkdok;
        documents->insert();
        documents->setField(QString::fromUtf16(DriverLinkColumnName), key);
        documents->setField(u"RODZAJ"_s, QString::fromUtf16(kinds::DriverCard));
        documents->setField(u"NUMER"_s, id.cardNumber);
        // The expiry is in seconds since 1970 and is read as a UTC day; in local time a midnight
        // value would fall on the previous day west of Greenwich.
        if (id.expiryDate > 0)
            documents->setField(u"WAZNADO"_s,
                                QDateTime::fromSecsSinceEpoch(id.expiryDate, Qt::UTC).date().toString(Qt::ISODate));
        documents->post();
    } else {
        // A known driver keeps the name from the database, not the one on the card, and that name
        // also decides the folder.
        data::Query q(drivers->connection(), u"select NAZWISKOIMIE from kierowcy where KLUCZ = ?1"_s);
        q.bind(1, key);
        if (q.next())
            name = q.value(0).toString().trimmed();
    }
    tachograph::ImportResult result;
    // The file is stored before any row is applied. If that throws, the prepared driver and
    // document are dropped, so they cannot be written by a later apply, and the caller gets the
    // exception.
    try {
        result = tachograph::importCardFile(path, dataFolder, tachographFolderName(name, key));
    } catch (...) {
        fleet.discardDriverChanges();
        throw;
    }
    // the download's day with the driver, once however often the file comes
    const QDate day = result.downloadTime.toLocalTime().date();
    // Stays false for a driver just created, whose new key has no downloads yet. The inner scope
    // ends the query before the rows are applied.
    bool recorded = false;
    {
        data::Query q(drivers->connection(),
                      u"select count(*) from kierowcy_pobrania where KLUCZKIER = ?1 and DATA = ?2"_s);
        q.bind(1, key).bind(2, day.toString(Qt::ISODate));
        recorded = q.next() && q.value(0).toInt() > 0;
    }
    // Without a valid download time no row is added, but the import still goes on.
    if (!recorded && day.isValid()) {
        data::Dataset *downloads = fleet.adkpob;
        downloads->insert();
        downloads->setField(QString::fromUtf16(DriverLinkColumnName), key);
        downloads->setField(u"DATA"_s, day.toString(Qt::ISODate));
        downloads->setField(u"UWAGI"_s, u"Plik %1"_s.arg(QFileInfo(result.keptFile).fileName()));
        downloads->post();
    }
    // A result above zero means some rows were refused. The error texts are collected before the
    // discard, while the refused rows are still pending.
    if (fleet.applyWithDriver() > 0) {
        for (data::Dataset *d : QList<data::Dataset *>{drivers} + fleet.driverDatasets())
            if (const QString errors = d->pendingErrorText(); !errors.isEmpty())
                outcome.messages << errors;
        fleet.discardDriverChanges();
        return outcome;
    }
    fleet.refreshDeadlines();
    outcome.driverKey = key;
    // A file imported before also counts as success and returns the driver's key; only the message
    // differs.
    outcome.messages
        << (result.alreadyImported
                ? u"Ten plik karty był już zaimportowany (%1). Kierowca: %2."_s.arg(QFileInfo(result.keptFile).fileName(),
                                                                                    name)
                : u"Zaimportowano plik karty %1 kierowcy %2: nowych dni %3, uzupełnionych %4. Pobranie z %5 zapisano "
                  "w „Pobrania karty”."_s.arg(id.cardNumber, name, QString::number(result.daysAdded),
                                               QString::number(result.daysCompleted), day.toString(u"dd.MM.yyyy"_s)));
    return outcome;
}

} // namespace fleet
