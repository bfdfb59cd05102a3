/*
 * Keeps card downloads in the data folder: each file's bytes as a copy in the driver's folder, and
 * its records as rows of one SQLite database. importCardFile parses a file, adds what is new to
 * the rows held and saves the copy, while loadActivities reads the rows of a driver's cards back
 * as one history. The copy is written under a temporary name before the commit and gets its final
 * name after it; what an interruption leaves between the two is settled by settleKeptCopies at the
 * next import. Each call opens its own connection.
 */
#include "tachograph/store.h"

#include "data/connection.h"
#include "data/error.h"
#include "data/query.h"
#include "platform/filewrite.h"
#include "platform/folders.h"
#include "tachograph/files.h"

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

// The statements run at each import, so they must accept tables that are there already. For that
// reason a column added here would not reach an existing database; it has to go into AddedColumns.
// The primary keys decide which records of overlapping downloads count as the same one, and the
// unique SKROT keeps one file's content from being entered twice.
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
    // what the second generation adds; a position is its time, accuracy, latitude and longitude
    // (+-DDMM.M x 10) and authentication status
    "create table if not exists granice (KARTA text not null, CZAS integer not null, KRAJZ integer not null, "
    "KRAJDO integer not null, DOKLADNOSC integer, SZEROKOSC integer, DLUGOSC integer, UWIERZ integer, "
    "LICZNIK integer, primary key (KARTA, CZAS, KRAJZ, KRAJDO)) without rowid",
    "create table if not exists zaladunki (KARTA text not null, CZAS integer not null, RODZAJ integer not null, "
    "GCZAS integer, DOKLADNOSC integer, SZEROKOSC integer, DLUGOSC integer, UWIERZ integer, LICZNIK integer, "
    "primary key (KARTA, CZAS, RODZAJ)) without rowid",
    "create table if not exists ladunki (KARTA text not null, CZAS integer not null, RODZAJ integer not null, "
    "primary key (KARTA, CZAS)) without rowid",
    "create table if not exists pozycje (KARTA text not null, CZAS integer not null, GCZAS integer, "
    "DOKLADNOSC integer, SZEROKOSC integer, DLUGOSC integer, UWIERZ integer, LICZNIK integer, "
    "primary key (KARTA, CZAS)) without rowid",
    "create table if not exists warunki (KARTA text not null, CZAS integer not null, RODZAJ integer not null, "
    "primary key (KARTA, CZAS, RODZAJ)) without rowid",
    "create table if not exists tachografy (KARTA text not null, CZAS integer not null, PRODUCENT integer, "
    "URZADZENIE integer, OPROGRAMOWANIE text, primary key (KARTA, CZAS)) without rowid",
};

// Columns added to the first layout's tables: (table, column, type).
const char *const AddedColumns[][3] = {
    {"pojazdy", "VIN", "text"},      {"miejsca", "GCZAS", "integer"},   {"miejsca", "DOKLADNOSC", "integer"},
    {"miejsca", "SZEROKOSC", "integer"}, {"miejsca", "DLUGOSC", "integer"}, {"miejsca", "UWIERZ", "integer"},
};

// The layout the file records in its user_version: 1 with the second generation's tables.
constexpr int Layout = 1;

// One object for the whole process, shared by the setter and importCardFile. It is empty until
// set, which is tested before each call.
std::function<void(ImportStep)> &importStepHook()
{
    static std::function<void(ImportStep)> hook;
    return hook;
}

// The suffix a kept copy bears until the database names it.
const QString Unconfirmed = u".niezatwierdzony"_s;

QString databasePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(databaseFileName());
}

// Ends the call by an exception, whose message is the text for the user.
void fail(const QString &message)
{
    throw data::Error(message);
}

// A driver's folder is one name below Pobrane/Tachograf: no separators, no way up.
void checkFolderName(const QString &name)
{
    const bool bad = name.trimmed().isEmpty() || name == u"."_s || name == u".."_s
        || std::any_of(name.begin(), name.end(), [](QChar c) {
               // Both slashes and the colon are refused on every platform, not just where they
               // have a meaning in paths.
               return c.unicode() < 0x20 || c == u'/' || c == u'\\' || c == u':';
           });
    if (bad)
        fail(u"Nieprawidłowa nazwa folderu kierowcy: „%1”."_s.arg(name));
}

QDateTime utc(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

// The time the card itself records for its download, or, when that is 0, the last activity change
// held in the file. A card with neither gives 0, which reads as 1 January 1970.
qint64 downloadTime(const CardFile &card)
{
    if (card.lastDownload != 0)
        return card.lastDownload;
    qint64 newest = 0;
    if (!card.days.isEmpty()) {
        // Takes the last day for the newest, so the days must be in order of date.
        const DailyRecord &d = card.days.back();
        // The low 11 bits of a change are its minutes after midnight UTC. A last day of 05.03.2024
        // whose last change has 960 there gives 16:00 UTC of that day; a day without changes gives
        // its midnight.
        newest = QDateTime(d.date, QTime(0, 0), Qt::UTC).toSecsSinceEpoch()
            + (d.changes.isEmpty() ? 0 : (d.changes.back() & 0x7FF) * 60);
    }
    return newest;
}

// Builds the name from card number and time, such as "…_20240305_160000.ddd"; from `n` = 2 on a
// number is added, as in "…_20240305_160000_2.ddd".
QString keptName(const CardFile &card, qint64 time, const QString &path, int n)
{
    QString suffix = QFileInfo(path).suffix().toLower();
    // Of the source's extension only these two are kept, in small letters; with another one or
    // none the copy is named ddd.
    if (suffix != u"esm"_s && suffix != u"c1b"_s)
        suffix = u"ddd"_s;
    QString number = card.identification.cardNumber;
    // The number is text read from the card and becomes part of a file name, so whatever is
    // neither letter nor digit turns into an underscore.
    for (QChar &c : number)
        if (!c.isLetterOrNumber())
            c = u'_';
    return u"%1_%2%3.%4"_s.arg(number, utc(time).toString(u"yyyyMMdd_HHmmss"_s),
                               n > 1 ? u"_%1"_s.arg(n) : QString(), suffix);
}

bool hasColumn(data::Connection *c, const QString &table, const QString &column)
{
    data::Query q(c, u"select 1 from pragma_table_info(?1) where name = ?2 collate nocase"_s);
    q.bind(1, table).bind(2, column);
    return q.next();
}

// Brings a new or an older database to the present layout and can be repeated without effect on
// the rows. Tables come first, because a column can only be added to a table that exists. A new
// database goes the same way: pojazdy is created without VIN and gets it from AddedColumns.
void createSchema(data::Connection *c)
{
    for (const char *sql : Schema)
        data::Query(c, QString::fromLatin1(sql)).run();
    for (const auto &[table, column, type] : AddedColumns) {
        // names from the table above only, never from outside: spliced as identifiers
        if (!hasColumn(c, QString::fromLatin1(table), QString::fromLatin1(column)))
            data::Query(c, u"alter table %1 add column %2 %3"_s.arg(QString::fromLatin1(table), QString::fromLatin1(column),
                                                                     QString::fromLatin1(type)))
                .run();
    }
    data::Query(c, u"pragma user_version = %1"_s.arg(Layout)).run();
}

// Binds a position to five parameters from `first` on: time, accuracy, latitude, longitude,
// authentication; NULL where none was recorded.
void bindPlace(data::Query &q, int first, const GnssPlace &p)
{
    // A time of 0 stands for no position; without this test its zeros would be stored as a
    // measured place. The authentication status has a mark of its own for none, a negative value.
    const bool known = p.time != 0;
    q.bind(first, known ? QVariant(p.time) : QVariant());
    q.bind(first + 1, known ? QVariant(p.accuracy) : QVariant());
    q.bind(first + 2, known ? QVariant(p.latitude) : QVariant());
    q.bind(first + 3, known ? QVariant(p.longitude) : QVariant());
    q.bind(first + 4, p.authentication >= 0 ? QVariant(p.authentication) : QVariant());
}

// Reverses bindPlace, so the five columns must follow one another from `first` in the same order.
// A negative `first` means that the table has no such columns, a NULL time that no position was
// stored; both give a default GnssPlace.
GnssPlace placeFrom(const data::Query &q, int first)
{
    GnssPlace p;
    if (first < 0 || q.isNull(first))
        return p;
    p.time = q.value(first).toLongLong();
    p.accuracy = q.value(first + 1).toInt();
    p.latitude = q.isNull(first + 2) ? GnssPlace::Unknown : q.value(first + 2).toInt();
    p.longitude = q.isNull(first + 3) ? GnssPlace::Unknown : q.value(first + 3).toInt();
    p.authentication = q.isNull(first + 4) ? -1 : q.value(first + 4).toInt();
    return p;
}

// Copies an interrupted import left under a temporary name: the one the database names gets
// its name, any other is removed. Nothing is followed through a link.
void settleKeptCopies(data::Connection *c, const QString &dataFolder)
{
    const QString root = QDir(dataFolder).filePath(u"Pobrane/Tachograf"_s);
    QString message;
    // When the folder is missing or reached through a link, the leftovers stay and the import goes
    // on; `message` is not passed to the caller.
    if (!QFileInfo(root).isDir() || QFileInfo(root).isSymLink() || !platform::reachedWithoutLinks(dataFolder, root, &message))
        return;
    const QFileInfoList folders = QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    data::Query named(c, u"select 1 from pobrania where PLIK = ?1"_s);
    for (const QFileInfo &folder : folders) {
        // Hidden is needed because the temporary names begin with a dot, which hides a file on
        // Unix.
        const QFileInfoList copies = QDir(folder.filePath())
                                         .entryInfoList({u"*"_s + Unconfirmed}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &copy : copies) {
            QString name = copy.fileName();
            // Undoes the naming in importCardFile: ".X.ddd.niezatwierdzony" becomes "X.ddd", the
            // name that PLIK holds.
            name.chop(Unconfirmed.size());
            if (name.startsWith(u'.'))
                name.remove(0, 1);
            named.reset();
            named.bind(1, u"Pobrane/Tachograf/%1/%2"_s.arg(folder.fileName(), name));
            const QString target = QDir(folder.filePath()).filePath(name);
            // The copy gets its name only if a row names it and nothing stands there. The link is
            // tested apart, because exists() is false for a link that leads nowhere. A copy whose
            // final name is taken is removed.
            if (named.next() && !QFileInfo::exists(target) && !QFileInfo(target).isSymLink())
                QFile::rename(copy.filePath(), target);
            else
                QFile::remove(copy.filePath());
        }
    }
}

// Read in the order of NR, so that the list can be compared with the beginning of a file's
// changes.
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

// Holds for the whole process until replaced; an empty function switches it off.
void setImportStepHook(std::function<void(ImportStep)> hook)
{
    importStepHook() = std::move(hook);
}

// The generation and the remark on signatures are told for each import; the other lines appear
// only when there is something to count or list.
QString importNote(const ImportResult &r)
{
    QStringList lines;
    lines << (r.generation == 2 ? u"Karta drugiej generacji (inteligentna), wersja %1."_s.arg(r.version)
                                : u"Karta pierwszej generacji."_s);
    lines << u"Podpisy cyfrowe pliku nie są sprawdzane."_s;
    if (r.daysOnlyInFirst > 0 || r.daysDiffering > 0)
        lines << u"Dni zapisane tylko w aplikacji pierwszej generacji: %1; zapisane w obu różnie: %2 "
                 "(wzięto je z drugiej generacji)."_s.arg(r.daysOnlyInFirst).arg(r.daysDiffering);
    if (!r.skippedBlocks.isEmpty())
        lines << u"Pominięto bloki spoza rozporządzenia: %1."_s.arg(r.skippedBlocks.join(u", "_s));
    return lines.join(u'\n');
}

// Failures come out as exceptions. The file is read and parsed and the folder's name checked
// before the database is opened, so a refused file changes nothing. Then follow, in an order that
// has to stay: rows, temporary copy, commit, final name.
ImportResult importCardFile(const QString &path, const QString &dataFolder, const QString &driverFolderName)
{
    const QString shown = QFileInfo(path).fileName();
    QString error;
    const std::optional<QByteArray> content = readTachographFile(path, true, &error);
    if (!content)
        fail(error);
    const QByteArray &bytes = *content;
    const std::optional<CardFile> read = readCardFile(bytes, shown, &error);
    if (!read)
        fail(error);
    const CardFile &card = *read;
    checkFolderName(driverFolderName);

    ImportResult result;
    result.card = card.identification;
    result.generation = card.generation;
    result.version = card.version;
    result.daysOnlyInFirst = card.daysOnlyInFirst;
    result.daysDiffering = card.daysDiffering;
    result.skippedBlocks = card.skippedBlocks;
    const qint64 time = downloadTime(card);
    result.downloadTime = utc(time);
    // Taken from the same bytes that are parsed and later saved, so the three agree even if the
    // source changes meanwhile. The file's name plays no part: the same content under another name
    // is known again.
    const QString digest = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    const QString folder = QDir(dataFolder).filePath(u"Pobrane/Tachograf/"_s + driverFolderName);
    QString message;
    // Tested before anything is opened or made, because a link on the way could lead the writes
    // out of the data folder.
    if (!platform::reachedWithoutLinks(dataFolder, folder, &message)
        || !platform::reachedWithoutLinks(dataFolder, databasePath(dataFolder), &message))
        fail(message);

    // Declared before the transaction and the queries, so that C++ destroys it after them.
    data::Connection connection(u"tachograf"_s);
    connection.setDatabase(databasePath(dataFolder));
    connection.open();
    data::Connection *c = &connection;
    // the tables made (on first import) in the same write as the rows: one sync, not one per
    // statement
    data::Transaction transaction(c);
    createSchema(c);
    // Has to come before the search for the digest, so that importing the same file once more also
    // gives its name to a copy that missed it.
    settleKeptCopies(c, dataFolder);
    {
        data::Query q(c, u"select PLIK from pobrania where SKROT = ?1"_s);
        q.bind(1, digest);
        // The path is the one recorded at the first import, which may lie in another driver's
        // folder than the one given now. No rows are written on this way out, and commit() is not
        // reached.
        if (q.next()) {
            result.alreadyImported = true;
            result.keptFile = QDir(dataFolder).filePath(q.value(0).toString());
            return result;
        }
    }

    const CardIdentification &id = card.identification;
    const QString number = id.cardNumber;
    // A card known already takes over the details of the file imported last, even if that file is
    // the older download.
    data::Query(c, u"insert into karty (KARTA, PANSTWO, NAZWISKO, IMIONA, URODZONY, WAZNADO) "
                   "values (?1, ?2, ?3, ?4, ?5, ?6) on conflict (KARTA) do update set PANSTWO = excluded.PANSTWO, "
                   "NAZWISKO = excluded.NAZWISKO, IMIONA = excluded.IMIONA, URODZONY = excluded.URODZONY, "
                   "WAZNADO = excluded.WAZNADO"_s)
        .bind(1, number).bind(2, id.issuingState).bind(3, id.surname).bind(4, id.firstNames)
        .bind(5, id.birthDate).bind(6, id.expiryDate).run();

    // the kept file's name: the card and the time of download, numbered when another file
    // of that name is there already
    QString name;
    // Both names have to be free, the final and the temporary one, and neither may be a link. The
    // first free number is taken: no number, then _2, _3 and so on.
    for (int n = 1;; ++n) {
        name = keptName(card, time, path, n);
        const QString target = QDir(folder).filePath(name);
        const QString unconfirmed = QDir(folder).filePath(u"."_s + name + Unconfirmed);
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink() && !QFileInfo::exists(unconfirmed)
            && !QFileInfo(unconfirmed).isSymLink())
            break;
    }
    // Relative to the data folder and with forward slashes. settleKeptCopies looks this text up in
    // PLIK, so both places must build it alike.
    const QString relative = u"Pobrane/Tachograf/%1/%2"_s.arg(driverFolderName, name);
    data::Query download(c, u"insert into pobrania (KARTA, KIEROWCA, PLIK, SKROT, CZAS) values (?1, ?2, ?3, ?4, ?5)"_s);
    download.bind(1, number).bind(2, driverFolderName).bind(3, relative).bind(4, digest).bind(5, time).run();
    // Read right after its insert, before the inserts into other tables; the days below refer to
    // the download by it.
    const qint64 downloadId = download.lastInsertRowid();

    data::Query findDay(c, u"select ZMIAN from dni where KARTA = ?1 and DZIEN = ?2"_s);
    data::Query addDay(c, u"insert or replace into dni (KARTA, DZIEN, LICZNIK, DYSTANS, ZMIAN, POBRANIE) "
                          "values (?1, ?2, ?3, ?4, ?5, ?6)"_s);
    data::Query dropChanges(c, u"delete from czynnosci where KARTA = ?1 and DZIEN = ?2"_s);
    data::Query addChange(c, u"insert into czynnosci (KARTA, DZIEN, NR, ZMIANA) values (?1, ?2, ?3, ?4)"_s);
    // Downloads of one card overlap, so most of the work is to tell a day already held whole from
    // one that this file continues.
    for (const DailyRecord &d : card.days) {
        const QString day = d.date.toString(Qt::ISODate);
        findDay.reset();
        findDay.bind(1, number).bind(2, day);
        if (findDay.next()) {
            // an earlier download caught the day while it was being recorded: its changes
            // are the beginning of this file's, and this file's go on
            const int held = findDay.value(0).toInt();
            // With 5 changes stored and 9 in the file, the day is replaced if the first five
            // agree. With 9 stored and 5 or 9 in the file it stays, and so does a day whose
            // beginning differs, however many changes the file has. The counts are compared first,
            // which spares the query for the changes.
            if (held >= d.changes.size() || heldChanges(c, number, day) != d.changes.mid(0, held))
                continue;
            // The old changes have to go first: addChange is a plain insert, and its rows,
            // numbered from 0 again, would clash with the primary key.
            dropChanges.reset();
            dropChanges.bind(1, number).bind(2, day).run();
            ++result.daysCompleted;
        } else {
            ++result.daysAdded;
        }
        // For a completed day this replaces the whole row, so the counter, the distance and
        // POBRANIE come from this download.
        addDay.reset();
        addDay.bind(1, number).bind(2, day).bind(3, d.presenceCounter).bind(4, d.distance)
            .bind(5, int(d.changes.size())).bind(6, downloadId).run();
        addChange.reset();
        // Card and day are bound once for the day; the loop relies on reset() keeping them while
        // it binds the number and the change.
        addChange.bind(1, number).bind(2, day);
        for (qsizetype i = 0; i < d.changes.size(); ++i) {
            addChange.reset();
            addChange.bind(3, int(i)).bind(4, int(d.changes[i])).run();
        }
    }
    // A use is known by card, beginning, nation and registration. Its end, odometer and VIN are
    // not part of the key, so they can be brought up to date by the second statement.
    data::Query addVehicle(c, u"insert or ignore into pojazdy (KARTA, OD, DO, PANSTWO, NRREJ, LICZNIKOD, LICZNIKDO, VIN) "
                              "values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"_s);
    data::Query widenVehicle(c, u"update pojazdy set DO = max(DO, ?5), LICZNIKDO = max(LICZNIKDO, ?6), "
                                "VIN = coalesce(VIN, ?7) where KARTA = ?1 and OD = ?2 and PANSTWO = ?3 and NRREJ = ?4"_s);
    for (const VehicleUse &v : card.vehicles) {
        addVehicle.reset();
        addVehicle.bind(1, number).bind(2, v.firstUse).bind(3, v.lastUse).bind(4, v.vehicle.nation)
            .bind(5, v.vehicle.number).bind(6, v.odometerBegin).bind(7, v.odometerEnd)
            .bind(8, v.vin.isEmpty() ? QVariant() : QVariant(v.vin)).run();
        // a use still going on at an earlier download ends later in this one
        widenVehicle.reset();
        // max() keeps the later end in whatever order the downloads are imported: a use stored to
        // 12:00 and found here to 17:00 ends at 17:00, and an older file does not shorten it
        // again. A missing VIN is filled in, a stored one stays. Right after a new insert this
        // changes nothing.
        widenVehicle.bind(1, number).bind(2, v.firstUse).bind(3, v.vehicle.nation).bind(4, v.vehicle.number)
            .bind(5, v.lastUse).bind(6, v.odometerEnd).bind(7, v.vin.isEmpty() ? QVariant() : QVariant(v.vin)).run();
    }
    // A place already held keeps its country, region and odometer. Only position columns that are
    // NULL are filled, so a row stored without a position gets one from a later file that has it.
    data::Query addPlace(c, u"insert into miejsca (KARTA, CZAS, RODZAJ, KRAJ, REGION, LICZNIK, GCZAS, DOKLADNOSC, "
                            "SZEROKOSC, DLUGOSC, UWIERZ) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) "
                            "on conflict (KARTA, CZAS, RODZAJ) do update set GCZAS = coalesce(GCZAS, excluded.GCZAS), "
                            "DOKLADNOSC = coalesce(DOKLADNOSC, excluded.DOKLADNOSC), SZEROKOSC = coalesce(SZEROKOSC, "
                            "excluded.SZEROKOSC), DLUGOSC = coalesce(DLUGOSC, excluded.DLUGOSC), "
                            "UWIERZ = coalesce(UWIERZ, excluded.UWIERZ)"_s);
    for (const PlaceRecord &p : card.places) {
        addPlace.reset();
        addPlace.bind(1, number).bind(2, p.time).bind(3, p.entryType).bind(4, p.country).bind(5, p.region)
            .bind(6, p.odometer);
        // Fills parameters 7 to 11, GCZAS to UWIERZ, which must stay together and in this order in
        // the statement.
        bindPlace(addPlace, 7, p.gnss);
        addPlace.run();
    }
    // CZAS stands beside the position columns because the five are bound as one place. It may not
    // be NULL, so a crossing whose place has time 0 is passed over by "or ignore".
    data::Query addCrossing(c, u"insert or ignore into granice (KARTA, KRAJZ, KRAJDO, LICZNIK, CZAS, DOKLADNOSC, "
                               "SZEROKOSC, DLUGOSC, UWIERZ) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"_s);
    for (const BorderCrossing &x : card.borderCrossings) {
        addCrossing.reset();
        addCrossing.bind(1, number).bind(2, x.countryLeft).bind(3, x.countryEntered).bind(4, x.odometer);
        bindPlace(addCrossing, 5, x.place); // its time is the crossing's
        addCrossing.run();
    }
    // The operation has its own time beside the position's, so one without a position is stored
    // too, with NULL in those columns.
    data::Query addLoad(c, u"insert or ignore into zaladunki (KARTA, CZAS, RODZAJ, GCZAS, DOKLADNOSC, SZEROKOSC, "
                           "DLUGOSC, UWIERZ, LICZNIK) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"_s);
    for (const LoadOperation &l : card.loadOperations) {
        addLoad.reset();
        // The odometer is parameter 9, because 4 to 8 belong to bindPlace.
        addLoad.bind(1, number).bind(2, l.time).bind(3, l.operation).bind(9, l.odometer);
        bindPlace(addLoad, 4, l.place);
        addLoad.run();
    }
    // The key is the card and the time alone, so of two load types at the same second the first
    // one stored stays.
    data::Query addLoadType(c, u"insert or ignore into ladunki (KARTA, CZAS, RODZAJ) values (?1, ?2, ?3)"_s);
    for (const LoadTypeEntry &l : card.loadTypes) {
        addLoadType.reset();
        addLoadType.bind(1, number).bind(2, l.time).bind(3, l.loadType).run();
    }
    // Keyed by the record's own time; the position with its time goes into parameters 3 to 7.
    data::Query addPosition(c, u"insert or ignore into pozycje (KARTA, CZAS, GCZAS, DOKLADNOSC, SZEROKOSC, DLUGOSC, "
                               "UWIERZ, LICZNIK) values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"_s);
    for (const GnssDrivingRecord &r : card.gnssDriving) {
        addPosition.reset();
        addPosition.bind(1, number).bind(2, r.time).bind(8, r.odometer);
        bindPlace(addPosition, 3, r.place);
        addPosition.run();
    }
    // The kind belongs to the key here, so two different conditions at the same second are both
    // held.
    data::Query addCondition(c, u"insert or ignore into warunki (KARTA, CZAS, RODZAJ) values (?1, ?2, ?3)"_s);
    for (const SpecificCondition &x : card.conditions) {
        addCondition.reset();
        addCondition.bind(1, number).bind(2, x.time).bind(3, x.type).run();
    }
    // One unit for each card and time; a repeated record leaves the row as it is.
    data::Query addUnit(c, u"insert or ignore into tachografy (KARTA, CZAS, PRODUCENT, URZADZENIE, OPROGRAMOWANIE) "
                           "values (?1, ?2, ?3, ?4, ?5)"_s);
    for (const VehicleUnitUse &u : card.vehicleUnits) {
        addUnit.reset();
        addUnit.bind(1, number).bind(2, u.time).bind(3, u.manufacturer).bind(4, u.deviceId).bind(5, u.softwareVersion).run();
    }

    // the file last: what fails before leaves no file, what fails after removes it
    message = platform::makeFolderBelow(dataFolder, folder);
    // An empty message means that the folder is there.
    if (!message.isEmpty())
        fail(message);
    const QString target = QDir(folder).filePath(name);
    // under a temporary name until the database names it: a kill before the commit leaves no
    // copy that looks kept, one after it a copy the next import names
    const QString unconfirmed = QDir(folder).filePath(u"."_s + name + Unconfirmed);
    // Tested again now that the folder has been made, and for the two file names, which were not
    // known at the first test.
    if (!platform::reachedWithoutLinks(dataFolder, target, &message)
        || !platform::reachedWithoutLinks(dataFolder, unconfirmed, &message))
        fail(message);
    // Saves the bytes already in memory, not a second reading of the source, so the copy matches
    // the digest in its row.
    if (!platform::saveWholeFile(unconfirmed, bytes, &message))
        fail(u"Nie można zapisać pliku „%1”: %2"_s.arg(target, message));
    if (importStepHook())
        importStepHook()(ImportStep::KeptCopyWritten);
    // When the commit fails no row names the copy, so it is removed at once and the database's own
    // error goes on to the caller.
    try {
        transaction.commit();
    } catch (...) {
        QFile::remove(unconfirmed);
        throw;
    }
    if (importStepHook())
        importStepHook()(ImportStep::Committed);
    // QFile::rename() does not overwrite an existing file. A failure here comes after the commit:
    // the rows are held although the call throws, and the copy waits under its temporary name.
    if (!QFile::rename(unconfirmed, target))
        fail(u"Nie można nadać kopii pliku nazwy „%1”; zrobi to następny import."_s.arg(target));
    result.keptFile = target;
    return result;
}

// Reads the cards one after another into the same lists and puts these in order of time at the
// end, so the order of `cardNumbers` matters only for records of equal time or date.
HeldActivities loadActivities(const QString &dataFolder, const QStringList &cardNumbers)
{
    HeldActivities held;
    // SQLite by default creates a database that is not there, so without this test a mere look
    // could leave an empty file behind.
    if (!QFileInfo::exists(databasePath(dataFolder)))
        return held;
    data::Connection connection(u"tachograf"_s);
    connection.setDatabase(databasePath(dataFolder));
    connection.open();
    data::Connection *c = &connection;
    // A database without the days' table has had no import completed and counts as empty.
    if (!data::hasTable(c, u"dni"_s))
        return held;
    for (const QString &number : cardNumbers) {
        QList<DailyRecord> days;
        {
            // ISO dates sort as text in the order of time, and the joining of the changes below
            // depends on that order.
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
            // Both results are in order of date, so `i` only moves forward and one pass gives each
            // day its changes. Changes whose day has no row in dni are passed over.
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
        // a file of the first layout has neither the second generation's columns nor its tables
        data::Query v(c, u"select * from pojazdy where KARTA = ?1"_s);
        v.bind(1, number);
        // Negative when the column is missing; the VIN then stays empty.
        const int vin = v.columnIndex(u"VIN"_s);
        while (v.next())
            held.vehicles.append({v.value(u"LICZNIKOD"_s).toInt(), v.value(u"LICZNIKDO"_s).toInt(),
                                  v.value(u"OD"_s).toLongLong(), v.value(u"DO"_s).toLongLong(),
                                  {v.value(u"PANSTWO"_s).toInt(), v.value(u"NRREJ"_s).toString()}, 0,
                                  vin >= 0 ? v.value(vin).toString() : QString()});
        data::Query p(c, u"select * from miejsca where KARTA = ?1"_s);
        p.bind(1, number);
        // placeFrom reads this column and the four after it, so with "select *" it counts on the
        // order in which AddedColumns appends them to miejsca: GCZAS, DOKLADNOSC, SZEROKOSC,
        // DLUGOSC, UWIERZ.
        const int place = p.columnIndex(u"GCZAS"_s);
        while (p.next())
            held.places.append({p.value(u"CZAS"_s).toLongLong(), p.value(u"RODZAJ"_s).toInt(), p.value(u"KRAJ"_s).toInt(),
                                p.value(u"REGION"_s).toInt(), p.value(u"LICZNIK"_s).toInt(), placeFrom(p, place)});
        // This table stands for the whole later group, as createSchema makes them together.
        // Without it the card has nothing more to read, and the next card follows.
        if (!data::hasTable(c, u"granice"_s))
            continue;
        // CZAS comes first because it serves twice, as the crossing's time and as the time of its
        // position, just as it was bound at import.
        data::Query x(c, u"select CZAS, DOKLADNOSC, SZEROKOSC, DLUGOSC, UWIERZ, KRAJZ, KRAJDO, LICZNIK from granice "
                         "where KARTA = ?1"_s);
        x.bind(1, number);
        while (x.next())
            held.borderCrossings.append({x.value(0).toLongLong(), x.value(5).toInt(), x.value(6).toInt(), placeFrom(x, 0),
                                         x.value(7).toInt()});
        // GCZAS to UWIERZ are columns 2 to 6, the five that placeFrom reads.
        data::Query l(c, u"select CZAS, RODZAJ, GCZAS, DOKLADNOSC, SZEROKOSC, DLUGOSC, UWIERZ, LICZNIK from zaladunki "
                         "where KARTA = ?1"_s);
        l.bind(1, number);
        while (l.next())
            held.loadOperations.append({l.value(0).toLongLong(), l.value(1).toInt(), placeFrom(l, 2), l.value(7).toInt()});
        data::Query t(c, u"select CZAS, RODZAJ from ladunki where KARTA = ?1"_s);
        t.bind(1, number);
        while (t.next())
            held.loadTypes.append({t.value(0).toLongLong(), t.value(1).toInt()});
        data::Query g(c, u"select CZAS, GCZAS, DOKLADNOSC, SZEROKOSC, DLUGOSC, UWIERZ, LICZNIK from pozycje "
                         "where KARTA = ?1"_s);
        g.bind(1, number);
        while (g.next())
            held.gnssDriving.append({g.value(0).toLongLong(), placeFrom(g, 1), g.value(6).toInt()});
        data::Query w(c, u"select CZAS, RODZAJ from warunki where KARTA = ?1"_s);
        w.bind(1, number);
        while (w.next())
            held.conditions.append({w.value(0).toLongLong(), w.value(1).toInt()});
        data::Query u(c, u"select CZAS, PRODUCENT, URZADZENIE, OPROGRAMOWANIE from tachografy where KARTA = ?1"_s);
        u.bind(1, number);
        while (u.next())
            held.vehicleUnits.append({u.value(0).toLongLong(), u.value(1).toInt(), u.value(2).toInt(), u.value(3).toString()});
    }
    // several cards of one driver: one history, a day held twice taken once
    std::stable_sort(held.days.begin(), held.days.end(),
                     [](const DailyRecord &a, const DailyRecord &b) { return a.date < b.date; });
    // std::unique keeps the first of equal dates, and the stable sort left the cards in the order
    // given. If two cards hold 05.03.2024, the day of the card listed first stays whole and the
    // other is dropped; their changes are not merged.
    held.days.erase(std::unique(held.days.begin(), held.days.end(),
                                [](const DailyRecord &a, const DailyRecord &b) { return a.date == b.date; }),
                    held.days.end());
    std::sort(held.vehicles.begin(), held.vehicles.end(),
              [](const VehicleUse &a, const VehicleUse &b) { return a.firstUse < b.firstUse; });
    // Only the days are made unique. The other records of all the cards stay, and those with equal
    // times keep the order in which they were read.
    auto byTime = [](auto &list) {
        std::stable_sort(list.begin(), list.end(), [](const auto &a, const auto &b) { return a.time < b.time; });
    };
    byTime(held.places);
    byTime(held.borderCrossings);
    byTime(held.loadOperations);
    byTime(held.loadTypes);
    byTime(held.gnssDriving);
    byTime(held.conditions);
    byTime(held.vehicleUnits);
    return held;
}

namespace {

// The card numbers `sql` gives (its ?1 bound to `bound`, if any); none when the store or its
// `table` is not there yet.
QStringList cardsFrom(const QString &dataFolder, const QString &table, const QString &sql,
                      const QString &bound = QString())
{
    // Stays empty on each early return, so callers cannot tell a missing store from one that holds
    // no cards.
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

// The cards entered by any committed import, whichever driver's folder their files were kept in.
QStringList knownCards(const QString &dataFolder)
{
    return cardsFrom(dataFolder, u"karty"_s, u"select KARTA from karty order by KARTA"_s);
}

// Goes by the folder name recorded at each import, so after a folder is renamed its earlier
// downloads are found under the old name. A card has one row for each download, hence "distinct".
QStringList cardsOfDriver(const QString &dataFolder, const QString &driverFolderName)
{
    return cardsFrom(dataFolder, u"pobrania"_s,
                     u"select distinct KARTA from pobrania where KIEROWCA = ?1 order by KARTA"_s, driverFolderName);
}

} // namespace tachograph
