#include "tachograph/store.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/query.h"
#include "platform/filewrite.h"
#include "platform/folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

const char *const Schema[] = {
    "create table if not exists karty (KARTA text primary key, PANSTWO integer, NAZWISKO text, "
    "IMIONA text, URODZONY text, WAZNADO integer)",
    "create table if not exists pobrania (ID integer primary key, KARTA text not null, KIEROWCA text not null, "
    "PLIK text not null, SKROT text not null unique, CZAS integer not null)",
    "create table if not exists dni (KARTA text not null, DZIEN text not null, LICZNIK integer, "
    "DYSTANS integer, ZMIAN integer not null, POBRANIE integer, primary key (KARTA, DZIEN)) without rowid",
    // one row per activity change: ZMIANA is the card's ActivityChangeInfo word
    "create table if not exists czynnosci (KARTA text not null, DZIEN text not null, NR integer not null, "
    "ZMIANA integer not null, primary key (KARTA, DZIEN, NR)) without rowid",
    "create table if not exists pojazdy (KARTA text not null, OD integer not null, DO integer, "
    "PANSTWO integer not null, NRREJ text not null, LICZNIKOD integer, LICZNIKDO integer, "
    "primary key (KARTA, OD, PANSTWO, NRREJ)) without rowid",
    "create table if not exists miejsca (KARTA text not null, CZAS integer not null, RODZAJ integer not null, "
    "KRAJ integer, REGION integer, LICZNIK integer, primary key (KARTA, CZAS, RODZAJ)) without rowid",
};

QString databasePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(databaseFileName());
}

void fail(const QString &message)
{
    throw data::Error(message);
}

// A driver's folder is one name below Pobrane/Tachograf: no separators, no way up.
void checkFolderName(const QString &name)
{
    const bool bad = name.trimmed().isEmpty() || name == u"."_s || name == u".."_s
        || std::any_of(name.begin(), name.end(), [](QChar c) {
               return c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':';
           });
    if (bad)
        fail(u"Nieprawidłowa nazwa folderu kierowcy: „%1”."_s.arg(name));
}

QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

qint64 downloadTime(const CardFile &card)
{
    if (card.lastDownload != 0)
        return card.lastDownload;
    qint64 newest = 0;
    if (!card.days.isEmpty()) {
        const DailyRecord &d = card.days.back();
        newest = QDateTime(d.date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch()
            + (d.changes.isEmpty() ? 0 : (d.changes.back() & 0x7FF) * 60);
    }
    return newest;
}

QString keptName(const CardFile &card, qint64 time, const QString &path, int n)
{
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"esm"_s && suffix != u"c1b"_s)
        suffix = u"ddd"_s;
    QString number = card.identification.cardNumber;
    for (QChar &c : number)
        if (!c.isLetterOrNumber())
            c = u'_';
    return u"%1_%2%3.%4"_s.arg(number, utc(time).toString(u"yyyyMMdd_HHmmss"_s),
                               n > 1 ? u"_%1"_s.arg(n) : QString(), suffix);
}

void createSchema(data::Connection *c)
{
    for (const char *sql : Schema)
        data::Query(c, QString::fromLatin1(sql)).run();
}

QList<quint16> heldChanges(data::Connection *c, const QString &card, const QString &day)
{
    data::Query q(c, u"select ZMIANA from czynnosci where KARTA = ?1 and DZIEN = ?2 order by NR"_s);
    q.bind(1, card).bind(2, day);
    QList<quint16> out;
    while (q.next())
        out.append(quint16(q.value(0).toInt()));
    return out;
}

} // namespace

QString databaseFileName()
{
    return u"tachograf.db"_s;
}

ImportResult importCardFile(const QString &path, const QString &dataFolder, const QString &driverFolderName)
{
    const QString shown = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(u"Nie można odczytać pliku „%1”: %2"_s.arg(shown, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    QString error;
    const std::optional<CardFile> read = readCardFile(bytes, shown, &error);
    if (!read)
        fail(error);
    const CardFile &card = *read;
    checkFolderName(driverFolderName);

    ImportResult result;
    result.card = card.identification;
    const qint64 time = downloadTime(card);
    result.downloadTime = utc(time);
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString folder = QDir(dataFolder).filePath(u"Pobrane/Tachograf/"_s + driverFolderName);
    QString message;
    if (!platform::reachedWithoutLinks(dataFolder, folder, &message)
        || !platform::reachedWithoutLinks(dataFolder, databasePath(dataFolder), &message))
        fail(message);

    data::Connection connection(u"tachograf"_s);
    connection.setDatabase(databasePath(dataFolder));
    connection.open();
    data::Connection *c = &connection;
    // the tables made (on first import) in the same write as the rows: one sync, not one per
    // statement
    data::Transaction transaction(c);
    createSchema(c);
    {
        data::Query q(c, u"select PLIK from pobrania where SKROT = ?1"_s);
        q.bind(1, digest);
        if (q.next()) {
            result.alreadyImported = true;
            result.keptFile = QDir(dataFolder).filePath(q.value(0).toString());
            return result;
        }
    }

    const CardIdentification &id = card.identification;
    const QString number = id.cardNumber;
    data::Query(c, u"insert into karty (KARTA, PANSTWO, NAZWISKO, IMIONA, URODZONY, WAZNADO) "
                   "values (?1, ?2, ?3, ?4, ?5, ?6) on conflict (KARTA) do update set PANSTWO = excluded.PANSTWO, "
                   "NAZWISKO = excluded.NAZWISKO, IMIONA = excluded.IMIONA, URODZONY = excluded.URODZONY, "
                   "WAZNADO = excluded.WAZNADO"_s)
        .bind(1, number).bind(2, id.issuingState).bind(3, id.surname).bind(4, id.firstNames)
        .bind(5, id.birthDate).bind(6, id.expiryDate).run();

    // the kept file's name: the card and the time of download, numbered when another file
    // of that name is there already
    QString name;
    for (int n = 1;; ++n) {
        name = keptName(card, time, path, n);
        const QString target = QDir(folder).filePath(name);
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
            break;
    }
    const QString relative = u"Pobrane/Tachograf/%1/%2"_s.arg(driverFolderName, name);
    data::Query download(c, u"insert into pobrania (KARTA, KIEROWCA, PLIK, SKROT, CZAS) values (?1, ?2, ?3, ?4, ?5)"_s);
    download.bind(1, number).bind(2, driverFolderName).bind(3, relative).bind(4, digest).bind(5, time).run();
    const qint64 downloadId = download.lastInsertRowid();

    data::Query findDay(c, u"select ZMIAN from dni where KARTA = ?1 and DZIEN = ?2"_s);
    data::Query addDay(c, u"insert or replace into dni (KARTA, DZIEN, LICZNIK, DYSTANS, ZMIAN, POBRANIE) "
                          "values (?1, ?2, ?3, ?4, ?5, ?6)"_s);
    data::Query dropChanges(c, u"delete from czynnosci where KARTA = ?1 and DZIEN = ?2"_s);
    data::Query addChange(c, u"insert into czynnosci (KARTA, DZIEN, NR, ZMIANA) values (?1, ?2, ?3, ?4)"_s);
    for (const DailyRecord &d : card.days) {
        const QString day = d.date.toString(Qt::ISODate);
        findDay.reset();
        findDay.bind(1, number).bind(2, day);
        if (findDay.next()) {
            // an earlier download caught the day while it was being recorded: its changes
            // are the beginning of this file's, and this file's go on
            const int held = findDay.value(0).toInt();
            if (held >= d.changes.size() || heldChanges(c, number, day) != d.changes.mid(0, held))
                continue;
            dropChanges.reset();
            dropChanges.bind(1, number).bind(2, day).run();
            ++result.daysCompleted;
        } else {
            ++result.daysAdded;
        }
        addDay.reset();
        addDay.bind(1, number).bind(2, day).bind(3, d.presenceCounter).bind(4, d.distance)
            .bind(5, int(d.changes.size())).bind(6, downloadId).run();
        addChange.reset();
        addChange.bind(1, number).bind(2, day);
        for (qsizetype i = 0; i < d.changes.size(); ++i) {
            addChange.reset();
            addChange.bind(3, int(i)).bind(4, int(d.changes[i])).run();
        }
    }
    data::Query addVehicle(c, u"insert or ignore into pojazdy (KARTA, OD, DO, PANSTWO, NRREJ, LICZNIKOD, LICZNIKDO) "
                              "values (?1, ?2, ?3, ?4, ?5, ?6, ?7)"_s);
    data::Query widenVehicle(c, u"update pojazdy set DO = max(DO, ?5), LICZNIKDO = max(LICZNIKDO, ?6) "
                                "where KARTA = ?1 and OD = ?2 and PANSTWO = ?3 and NRREJ = ?4"_s);
    for (const VehicleUse &v : card.vehicles) {
        addVehicle.reset();
        addVehicle.bind(1, number).bind(2, v.firstUse).bind(3, v.lastUse).bind(4, v.vehicle.nation)
            .bind(5, v.vehicle.number).bind(6, v.odometerBegin).bind(7, v.odometerEnd).run();
        // a use still going on at an earlier download ends later in this one
        widenVehicle.reset();
        widenVehicle.bind(1, number).bind(2, v.firstUse).bind(3, v.vehicle.nation).bind(4, v.vehicle.number)
            .bind(5, v.lastUse).bind(6, v.odometerEnd).run();
    }
    data::Query addPlace(c, u"insert or ignore into miejsca (KARTA, CZAS, RODZAJ, KRAJ, REGION, LICZNIK) "
                            "values (?1, ?2, ?3, ?4, ?5, ?6)"_s);
    for (const PlaceRecord &p : card.places) {
        addPlace.reset();
        addPlace.bind(1, number).bind(2, p.time).bind(3, p.entryType).bind(4, p.country).bind(5, p.region)
            .bind(6, p.odometer).run();
    }

    // the file last: what fails before leaves no file, what fails after removes it
    message = platform::makeFolderBelow(dataFolder, folder);
    if (!message.isEmpty())
        fail(message);
    const QString target = QDir(folder).filePath(name);
    if (!platform::reachedWithoutLinks(dataFolder, target, &message))
        fail(message);
    if (!platform::saveWholeFile(target, bytes, &message))
        fail(u"Nie można zapisać pliku „%1”: %2"_s.arg(target, message));
    try {
        transaction.commit();
    } catch (...) {
        QFile::remove(target);
        throw;
    }
    result.keptFile = target;
    return result;
}

HeldActivities loadActivities(const QString &dataFolder, const QStringList &cardNumbers)
{
    HeldActivities held;
    if (!QFileInfo::exists(databasePath(dataFolder)))
        return held;
    data::Connection connection(u"tachograf"_s);
    connection.setDatabase(databasePath(dataFolder));
    connection.open();
    data::Connection *c = &connection;
    if (!data::hasTable(c, u"dni"_s))
        return held;
    for (const QString &number : cardNumbers) {
        QList<DailyRecord> days;
        {
            data::Query q(c, u"select DZIEN, LICZNIK, DYSTANS from dni where KARTA = ?1 order by DZIEN"_s);
            q.bind(1, number);
            while (q.next()) {
                DailyRecord d;
                d.date = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                d.presenceCounter = q.value(1).toInt();
                d.distance = q.value(2).toInt();
                days.append(d);
            }
        }
        {
            data::Query q(c, u"select DZIEN, ZMIANA from czynnosci where KARTA = ?1 order by DZIEN, NR"_s);
            q.bind(1, number);
            qsizetype i = 0;
            while (q.next()) {
                const QDate day = QDate::fromString(q.value(0).toString(), Qt::ISODate);
                while (i < days.size() && days[i].date < day)
                    ++i;
                if (i < days.size() && days[i].date == day)
                    days[i].changes.append(quint16(q.value(1).toInt()));
            }
        }
        held.days += days;
        data::Query v(c, u"select OD, DO, PANSTWO, NRREJ, LICZNIKOD, LICZNIKDO from pojazdy where KARTA = ?1"_s);
        v.bind(1, number);
        while (v.next())
            held.vehicles.append({v.value(4).toInt(), v.value(5).toInt(), v.value(0).toLongLong(),
                                  v.value(1).toLongLong(), {v.value(2).toInt(), v.value(3).toString()}, 0});
        data::Query p(c, u"select CZAS, RODZAJ, KRAJ, REGION, LICZNIK from miejsca where KARTA = ?1"_s);
        p.bind(1, number);
        while (p.next())
            held.places.append({p.value(0).toLongLong(), p.value(1).toInt(), p.value(2).toInt(), p.value(3).toInt(),
                                p.value(4).toInt()});
    }
    // several cards of one driver: one history, a day held twice taken once
    std::stable_sort(held.days.begin(), held.days.end(),
                     [](const DailyRecord &a, const DailyRecord &b) { return a.date < b.date; });
    held.days.erase(std::unique(held.days.begin(), held.days.end(),
                                [](const DailyRecord &a, const DailyRecord &b) { return a.date == b.date; }),
                    held.days.end());
    std::sort(held.vehicles.begin(), held.vehicles.end(),
              [](const VehicleUse &a, const VehicleUse &b) { return a.firstUse < b.firstUse; });
    std::sort(held.places.begin(), held.places.end(),
              [](const PlaceRecord &a, const PlaceRecord &b) { return a.time < b.time; });
    return held;
}

namespace {

// The card numbers `sql` gives (its ?1 bound to `bound`, if any); none when the store or its
// `table` is not there yet.
QStringList cardsFrom(const QString &dataFolder, const QString &table, const QString &sql,
                      const QString &bound = QString())
{
    QStringList cards;
    if (!QFileInfo::exists(databasePath(dataFolder)))
        return cards;
    data::Connection connection(u"tachograf"_s);
    connection.setDatabase(databasePath(dataFolder));
    connection.open();
    if (!data::hasTable(&connection, table))
        return cards;
    data::Query q(&connection, sql);
    if (!bound.isNull())
        q.bind(1, bound);
    while (q.next())
        cards.append(q.value(0).toString());
    return cards;
}

} // namespace

QStringList knownCards(const QString &dataFolder)
{
    return cardsFrom(dataFolder, u"karty"_s, u"select KARTA from karty order by KARTA"_s);
}

QStringList cardsOfDriver(const QString &dataFolder, const QString &driverFolderName)
{
    return cardsFrom(dataFolder, u"pobrania"_s,
                     u"select distinct KARTA from pobrania where KIEROWCA = ?1 order by KARTA"_s, driverFolderName);
}

} // namespace tachograph
