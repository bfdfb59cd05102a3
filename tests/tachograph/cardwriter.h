/*
 * Turns a Card into the bytes of a download. write() emits the first application block by block
 * and, when secondVersion is above 0, appends the result of writeSecond(); both use
 * identification(), licence() and activityBuffer() but tag their blocks with block() or block2().
 * writeUnit() stands apart and builds a vehicle unit's overview. The detail helpers append to the
 * array they are given, so the order of calls is the order of bytes. Certificates and signatures
 * are constant filler, so the files can exercise the parsing of the layout but not a signature
 * check.
 */
#pragma once
// Test-only: builds driver card files from a table of days and activities, laid out as the
// download format lays them (tag: file id, type, big-endian length), so that the reader can be
// checked on round trips and on files cut or damaged on purpose: the first generation's
// application, and for a second-generation card its own application after it (tagged 2 and 3)
// with the regulation's record sizes, in version 1 or 2.

#include "tachograph/analysis.h"
#include "tachograph/cardfile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <cstdlib>
#include <optional>
#include <utility>

namespace cardwriter
{

using tachograph::Activity;

// A default Card gives a complete driver card without days, vehicles or places, and a test sets
// just the fields it is about. The lists run oldest first because the writers take the last entry
// as the newest. A list must fit its record count, since the pointer to the newest record is
// computed from the list's size.
struct Card
{
    QString cardNumber = QStringLiteral("P000001234567800");
    int issuingState = 0x28; // PL
    QString surname = QStringLiteral("KOWALSKI");
    QString firstNames = QStringLiteral("JAN");
    QDate birthDate = QDate(1980, 5, 17);
    qint64 expiryDate = 1893456000; // 2030-01-01
    qint64 lastDownload = 0; // 0: no card download block
    QList<tachograph::DailyRecord> days; // oldest first
    QList<tachograph::VehicleUse> vehicles; // oldest first
    QList<tachograph::PlaceRecord> places; // oldest first
    int activityLength = 0; // 0: what the days need and a little more
    int oldestOffset = 0; // where the oldest day begins in the cyclic buffer
    int vehicleRecords = 84;
    int placeRecords = 84;
    // This, faultsPerType and placeRecords take one byte in the first application's
    // identification, so they must stay within 255. The defaults give an events block of 6 x 6 x
    // 24 = 864 bytes and a faults block of 2 x 12 x 24 = 576.
    int eventsPerType = 6;
    int faultsPerType = 12;

    // the second generation: 0 none, else its version (1 or 2); its record numbers are the
    // regulation's (Annex IC, Appendix 2, TCS_155)
    int secondVersion = 0;
    // Optional so that an empty list can mean a second application without days. The two lists
    // below have no such difference: empty there falls back to the first application's list.
    std::optional<QList<tachograph::DailyRecord>> secondDays; // nullopt: the same as `days`
    QList<tachograph::VehicleUse> secondVehicles; // with their VIN; empty: `vehicles`
    QList<tachograph::PlaceRecord> secondPlaces; // with positions; empty: `places`
    // Written to both applications; the first takes the leading 56 and leaves out those of type 4.
    QList<tachograph::SpecificCondition> conditions;
    QList<tachograph::VehicleUnitUse> vehicleUnits;
    QList<tachograph::GnssDrivingRecord> gnssDriving;
    QList<tachograph::BorderCrossing> borderCrossings; // version 2
    QList<tachograph::LoadOperation> loadOperations; // version 2
    QList<tachograph::LoadTypeEntry> loadTypes; // version 2
    int secondActivityLength = 0; // 0: what its days need and a little more
    int secondOldestOffset = 0;
    int secondVehicleRecords = 200;
    int secondPlaceRecords = 112;
    int gnssRecords = 336;
    int conditionRecords = 112;
    int vehicleUnitRecords = 200;
    int borderCrossingRecords = 1120;
    int loadUnloadRecords = 1624;
    int loadTypeRecords = 336;
    int vuConfigurationLength = 3072;
    // a block of the card's issuer, not the regulation's, written after the second
    // application's identification (and its signature)
    QByteArray nationalBlock;
};

// "06:00" -> 360
inline int at(const char *hhmm)
{
    // Reads fixed positions and skips the colon, so the text must have two digits on both sides:
    // "13:45" gives 600 + 180 + 40 + 5 = 825. "6:00" would be misread.
    return (hhmm[0] - '0') * 600 + (hhmm[1] - '0') * 60 + (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
}

// A day from its changes: (minute, activity), with the card inserted unless unknown.
inline tachograph::DailyRecord day(QDate date, const QList<std::pair<int, Activity>> &changes, int distance = 0,
                                   bool crew = false)
{
    tachograph::DailyRecord d;
    d.date = date;
    d.distance = distance;
    // The same counter for each day made here; a test that needs them to differ sets it on the
    // returned record.
    d.presenceCounter = 1;
    for (const auto &[minute, activity] : changes) {
        tachograph::Change c;
        c.minute = minute;
        c.activity = activity;
        c.crew = crew;
        c.cardInserted = activity != Activity::Unknown;
        // Changes are kept in their encoded 16-bit form, the one activityBuffer() writes, so a
        // test can also append a raw value by hand.
        d.changes.append(tachograph::encodeChange(c));
    }
    return d;
}

namespace detail
{

// Appends the low n bytes of v, highest first: 0x0520 with n = 2 gives 05 20. Bits above those n
// bytes are dropped without notice, so the caller must choose n to hold the value.
inline void be(QByteArray &out, quint32 v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

// Cuts or pads with spaces to exactly n bytes, so the fields after it keep their offsets whatever
// the text's length.
inline void fixed(QByteArray &out, const QString &text, int n)
{
    QByteArray b = text.toLatin1().left(n);
    b.append(QByteArray(n - b.size(), ' '));
    out.append(b);
}

// Takes 36 bytes: the code page byte, then 35 of text. "KOWALSKI" becomes 01, its 8 letters and 27
// spaces.
inline void name(QByteArray &out, const QString &text)
{
    out.append(char(1));
    fixed(out, text, 35);
}

// Takes 15 bytes: the nation, the code page and 13 characters of the number. The record lengths of
// 31 and 48 bytes for vehicles count on this.
inline void registration(QByteArray &out, const tachograph::VehicleRegistration &r)
{
    out.append(char(r.nation));
    out.append(char(1));
    fixed(out, r.number, 13);
}

// A signed block is followed by a second one with the same id, type 1 and 128 filler bytes. For
// 0x0520 with 143 bytes of data that is 05 20 00 00 8F and the data, then 05 20 01 00 80 and the
// filler, 281 bytes together. The length field has two bytes, so the data may not pass 65535.
inline void block(QByteArray &file, quint16 id, const QByteArray &data, bool signed_ = true)
{
    be(file, id, 2);
    file.append(char(0));
    be(file, quint32(data.size()), 2);
    file.append(data);
    if (signed_) {
        be(file, id, 2);
        file.append(char(1));
        be(file, 128, 2);
        file.append(QByteArray(128, '\x5A'));
    }
}

// Puts one decimal digit in each group of four bits: 1980 becomes 0x1980 and 17 becomes 0x17.
// Digits above the thousands are lost.
inline int bcd(int n)
{
    return ((n / 1000) % 10) << 12 | ((n / 100) % 10) << 8 | ((n / 10) % 10) << 4 | (n % 10);
}

} // namespace detail

// The card's identification and its holder's (143 bytes), the same in both applications.
inline QByteArray identification(const Card &card)
{
    using namespace detail;
    QByteArray id;
    id.append(char(card.issuingState));
    fixed(id, card.cardNumber, 16);
    name(id, QStringLiteral("PWPW"));
    be(id, 1577836800, 4); // issued 2020-01-01
    be(id, 1577836800, 4);
    be(id, quint32(card.expiryDate), 4);
    name(id, card.surname);
    name(id, card.firstNames);
    // The birth date is stored as decimal digits, unlike the other dates here, which are seconds
    // since 1970: 17 May 1980 gives 19 80 05 17.
    be(id, quint32(bcd(card.birthDate.year())), 2);
    id.append(char(bcd(card.birthDate.month())));
    id.append(char(bcd(card.birthDate.day())));
    fixed(id, QStringLiteral("pl"), 2);
    return id;
}

// Gives 53 bytes: the issuing authority's name (36), the nation (1) and the licence number (16).
inline QByteArray licence()
{
    using namespace detail;
    QByteArray licence;
    name(licence, QStringLiteral("STAROSTA"));
    licence.append(char(0x28));
    fixed(licence, QStringLiteral("00123/20/1465"), 16);
    return licence;
}

// Lays the days one after another in a ring of `length` bytes, starting at oldestOffset, and puts
// the offsets of the oldest and the newest day in front. Days with 3 and 5 changes take 18 and 22
// bytes; from offset 0 the newest is at 18. With no days both offsets equal oldestOffset and the
// ring stays zero. `length` must not be 0, as positions are taken modulo it.
inline QByteArray activityBuffer(const QList<tachograph::DailyRecord> &days, int oldestOffset, int length)
{
    using namespace detail;
    QByteArray ring(length, '\0');
    int pos = oldestOffset, previous = 0, newest = oldestOffset;
    for (const tachograph::DailyRecord &d : days) {
        QByteArray r;
        // Holds the size of the day before, which lets a reader walk back from the newest; the
        // oldest has 0.
        be(r, quint32(previous), 2);
        // Twelve bytes of header (previous size, own size, date, counter, distance) and two for
        // each change. The size counts the header too.
        const int size = 12 + 2 * int(d.changes.size());
        be(r, quint32(size), 2);
        be(r, quint32(tachograph::minuteOf(d.date) * 60), 4);
        be(r, quint32(bcd(d.presenceCounter)), 2);
        be(r, quint32(d.distance), 2);
        for (quint16 c : d.changes)
            be(r, c, 2);
        // Copied byte by byte so that a day can run over the end of the ring: 18 bytes from offset
        // 100 in a ring of 104 put 4 bytes at the end and 14 at the start, and the next day begins
        // at 14.
        for (int i = 0; i < r.size(); ++i)
            ring[(pos + i) % length] = r[i];
        // Taken before pos moves on, so after the loop it is the start of the last day and not the
        // free place behind it.
        newest = pos;
        previous = size;
        pos = (pos + size) % length;
    }
    QByteArray out;
    be(out, quint32(oldestOffset), 2);
    be(out, quint32(newest), 2);
    return out + ring;
}

inline int neededActivityLength(const QList<tachograph::DailyRecord> &days)
{
    int n = 0;
    for (const tachograph::DailyRecord &d : days)
        n += 12 + 2 * int(d.changes.size());
    // The spare 64 bytes leave a gap between the newest day and the oldest, and give a card
    // without days a ring that isn't empty. Days of 18 and 22 bytes give 104.
    return n + 64;
}

inline int neededActivityLength(const Card &card)
{
    return neededActivityLength(card.days);
}

// Declared ahead because write() calls it, while its definition needs the helpers that come
// further down.
inline QByteArray writeSecond(const Card &card);

// The capacities in block 0x0501 are also the ones that size the blocks below, so a change to one
// must reach the other. The blocks written with `false` carry no signature.
inline QByteArray write(const Card &card)
{
    using namespace detail;
    const int activityLength = card.activityLength ? card.activityLength : neededActivityLength(card);
    QByteArray file;
    block(file, 0x0002, QByteArray(25, '\x01'), false);
    block(file, 0x0005, QByteArray(8, '\x02'), false);
    QByteArray app;
    app.append(char(1)); // driver card
    be(app, 0x0002, 2);
    app.append(char(card.eventsPerType));
    app.append(char(card.faultsPerType));
    be(app, quint32(activityLength), 2);
    be(app, quint32(card.vehicleRecords), 2);
    app.append(char(card.placeRecords));
    block(file, 0x0501, app);
    block(file, 0xC100, QByteArray(194, '\x03'), false);
    block(file, 0xC108, QByteArray(194, '\x04'), false);

    block(file, 0x0520, identification(card));

    // With no download time the block is left out entirely, not written with a zero time.
    if (card.lastDownload) {
        QByteArray d;
        be(d, quint32(card.lastDownload), 4);
        block(file, 0x050E, d);
    }
    block(file, 0x0521, licence());
    block(file, 0x0502, QByteArray(6 * card.eventsPerType * 24, '\0'));
    block(file, 0x0503, QByteArray(2 * card.faultsPerType * 24, '\0'));
    block(file, 0x0504, activityBuffer(card.days, card.oldestOffset, activityLength));

    QByteArray vehicles;
    // The index of the newest record, counted from 0: three vehicles give 2. An empty list and a
    // single vehicle both give 0, and a reader can tell them apart just by the zeros in the record
    // itself.
    be(vehicles, quint32(card.vehicles.isEmpty() ? 0 : card.vehicles.size() - 1), 2);
    for (int i = 0; i < card.vehicleRecords; ++i) {
        if (i < card.vehicles.size()) {
            const tachograph::VehicleUse &v = card.vehicles[i];
            be(vehicles, quint32(v.odometerBegin), 3);
            be(vehicles, quint32(v.odometerEnd), 3);
            be(vehicles, quint32(v.firstUse), 4);
            be(vehicles, quint32(v.lastUse), 4);
            registration(vehicles, v.vehicle);
            be(vehicles, quint32(bcd(v.blockCounter)), 2);
        } else {
            // Must equal the length of a written record, 3 + 3 + 4 + 4 + 15 + 2 = 31, or the block
            // would not match the declared number of records.
            vehicles.append(QByteArray(31, '\0'));
        }
    }
    block(file, 0x0505, vehicles);
    QByteArray places;
    // The pointer has one byte here, where the vehicles' has two; the second application uses two
    // for both.
    places.append(char(card.places.isEmpty() ? 0 : card.places.size() - 1));
    for (int i = 0; i < card.placeRecords; ++i) {
        if (i < card.places.size()) {
            const tachograph::PlaceRecord &p = card.places[i];
            be(places, quint32(p.time), 4);
            places.append(char(p.entryType));
            places.append(char(p.country));
            places.append(char(p.region));
            be(places, quint32(p.odometer), 3);
        } else {
            // An unused place is as long as a written one: 4 + 1 + 1 + 1 + 3 = 10 bytes.
            places.append(QByteArray(10, '\0'));
        }
    }
    block(file, 0x0506, places);
    block(file, 0x0507, QByteArray(19, '\0'));
    block(file, 0x0508, QByteArray(46, '\0'));
    // Room for 56 records of 5 bytes, with no pointer in front, unlike the second application's
    // list.
    QByteArray conditions(280, '\0');
    for (qsizetype i = 0; i < card.conditions.size() && i < 56; ++i) {
        QByteArray r;
        be(r, quint32(card.conditions[i].time), 4);
        r.append(char(card.conditions[i].type == 4 ? 0 : card.conditions[i].type)); // the first: begins only
        // A skipped condition leaves its five bytes zero and the later ones keep their places, so
        // gaps can occur among the records.
        if (card.conditions[i].type != 4)
            conditions.replace(i * 5, 5, r);
    }
    block(file, 0x0522, conditions);
    // Appended after the whole first application, whose bytes are the same with or without it.
    if (card.secondVersion > 0)
        file += writeSecond(card);
    return file;
}

namespace detail
{

// The second generation's counterpart of block(): type 2 for the data, type 3 for a signature of
// 64 filler bytes. The ids repeat those of the first application, so the type byte is what tells
// the two apart.
inline void block2(QByteArray &file, quint16 id, const QByteArray &data, bool signed_ = true)
{
    be(file, id, 2);
    file.append(char(2));
    be(file, quint32(data.size()), 2);
    file.append(data);
    if (signed_) {
        be(file, id, 2);
        file.append(char(3));
        be(file, 64, 2);
        file.append(QByteArray(64, '\x6B'));
    }
}

// Takes 11 bytes, or 12 with the authentication status; the record lengths given to ring2() depend
// on that choice.
inline void gnss(QByteArray &out, const tachograph::GnssPlace &p, bool withAuthentication)
{
    be(out, quint32(p.time), 4);
    out.append(char(p.accuracy));
    // A negative coordinate goes out as 24-bit two's complement: -5300 becomes FF EB 4C.
    be(out, quint32(p.latitude) & 0xFFFFFF, 3);
    be(out, quint32(p.longitude) & 0xFFFFFF, 3);
    if (withAuthentication)
        out.append(char(p.authentication < 0 ? 0 : p.authentication));
}

// A cyclic list: the pointer to the newest (2 bytes), the records oldest first from index 0,
// the rest zeros.
template<typename T, typename F>
QByteArray ring2(const QList<T> &records, int capacity, int recordLength, F write)
{
    QByteArray out;
    be(out, quint32(records.isEmpty() ? 0 : records.size() - 1), 2);
    for (int i = 0; i < capacity; ++i) {
        if (i < records.size()) {
            QByteArray r;
            // The callback must append exactly recordLength bytes. Nothing checks it, and a record
            // of another length would shift those after it.
            write(r, records[i]);
            out.append(r);
        } else {
            out.append(QByteArray(recordLength, '\0'));
        }
    }
    return out;
}

} // namespace detail

// Works like write(), with 2-byte pointers in the lists, longer records and its own capacities
// from Card. Version 2 adds blocks to those of version 1 and leaves the shared ones as they are,
// apart from the version byte in 0x0501.
inline QByteArray writeSecond(const Card &card)
{
    using namespace detail;
    using namespace tachograph;
    const QList<DailyRecord> days = card.secondDays ? *card.secondDays : card.days;
    const int activityLength = card.secondActivityLength ? card.secondActivityLength : neededActivityLength(days);
    QByteArray file;
    QByteArray app;
    app.append(char(1)); // driver card
    app.append(char(1)); // structure: the second generation
    app.append(char(card.secondVersion >= 2 ? 1 : 0));
    // This 12 and the 24 below are repeated in the sizes of blocks 0x0502 and 0x0503, so they
    // change together. Card's eventsPerType and faultsPerType apply to the first application
    // alone.
    app.append(char(12)); // events per type
    app.append(char(24)); // faults per type
    be(app, quint32(activityLength), 2);
    be(app, quint32(card.secondVehicleRecords), 2);
    be(app, quint32(card.secondPlaceRecords), 2);
    be(app, quint32(card.gnssRecords), 2);
    be(app, quint32(card.conditionRecords), 2);
    be(app, quint32(card.vehicleUnitRecords), 2);
    block2(file, 0x0501, app);
    if (card.secondVersion >= 2) {
        // Declares the capacities that just version 2 has; the lists 0x0528, 0x0529 and 0x0530 and
        // the block 0x0540 below are sized from the same fields.
        QByteArray v2;
        be(v2, 8, 2);
        be(v2, quint32(card.borderCrossingRecords), 2);
        be(v2, quint32(card.loadUnloadRecords), 2);
        be(v2, quint32(card.loadTypeRecords), 2);
        be(v2, quint32(card.vuConfigurationLength), 2);
        block2(file, 0x0525, v2);
    }
    block2(file, 0xC100, QByteArray(205, '\x11'), false);
    block2(file, 0xC101, QByteArray(205, '\x12'), false);
    block2(file, 0xC108, QByteArray(204, '\x13'), false);
    block2(file, 0xC109, QByteArray(205, '\x14'), false);

    block2(file, 0x0520, identification(card));
    if (!card.nationalBlock.isEmpty())
        file.append(card.nationalBlock);
    if (card.lastDownload) {
        QByteArray d;
        be(d, quint32(card.lastDownload), 4);
        block2(file, 0x050E, d);
    }
    block2(file, 0x0521, licence());
    block2(file, 0x0502, QByteArray(11 * 12 * 24, '\0'));
    block2(file, 0x0503, QByteArray(2 * 24 * 24, '\0'));
    block2(file, 0x0504, activityBuffer(days, card.secondOldestOffset, activityLength));
    // The fallback records come from the first application's list; one without a VIN gets 17
    // spaces, which keeps the record at 31 + 17 = 48 bytes.
    const QList<VehicleUse> vehicles = card.secondVehicles.isEmpty() ? card.vehicles : card.secondVehicles;
    block2(file, 0x0505, ring2(vehicles, card.secondVehicleRecords, 48, [](QByteArray &r, const VehicleUse &v) {
               be(r, quint32(v.odometerBegin), 3);
               be(r, quint32(v.odometerEnd), 3);
               be(r, quint32(v.firstUse), 4);
               be(r, quint32(v.lastUse), 4);
               registration(r, v.vehicle);
               be(r, quint32(bcd(v.blockCounter)), 2);
               fixed(r, v.vin, 17);
           }));
    const QList<PlaceRecord> places = card.secondPlaces.isEmpty() ? card.places : card.secondPlaces;
    // The first application's 10 bytes and a position of 11 make 21. The position goes without its
    // authentication status, which version 2 puts in a block of its own.
    block2(file, 0x0506, ring2(places, card.secondPlaceRecords, 21, [](QByteArray &r, const PlaceRecord &p) {
               be(r, quint32(p.time), 4);
               r.append(char(p.entryType));
               r.append(char(p.country));
               r.append(char(p.region));
               be(r, quint32(p.odometer), 3);
               gnss(r, p.gnss, false);
           }));
    block2(file, 0x0507, QByteArray(19, '\0'));
    block2(file, 0x0508, QByteArray(46, '\0'));
    // The types are written unchanged here, including the 4 that the first application leaves out.
    block2(file, 0x0522, ring2(card.conditions, card.conditionRecords, 5, [](QByteArray &r, const SpecificCondition &c) {
               be(r, quint32(c.time), 4);
               r.append(char(c.type));
           }));
    block2(file, 0x0523, ring2(card.vehicleUnits, card.vehicleUnitRecords, 10, [](QByteArray &r, const VehicleUnitUse &u) {
               be(r, quint32(u.time), 4);
               r.append(char(u.manufacturer));
               r.append(char(u.deviceId));
               fixed(r, u.softwareVersion, 4);
           }));
    // The time is written twice, once for the record and once inside the position, so a test sets
    // both: 4 + 11 + 3 = 18 bytes.
    block2(file, 0x0524, ring2(card.gnssDriving, card.gnssRecords, 18, [](QByteArray &r, const GnssDrivingRecord &g) {
               be(r, quint32(g.time), 4);
               gnss(r, g.place, false);
               be(r, quint32(g.odometer), 3);
           }));
    if (card.secondVersion >= 2) {
        // Built from the same list and capacity as block 0x0506, so record i here belongs to place
        // i there; the time is repeated in both. Block 0x0527 follows 0x0524 in the same way.
        block2(file, 0x0526, ring2(places, card.secondPlaceRecords, 5, [](QByteArray &r, const PlaceRecord &p) {
                   be(r, quint32(p.time), 4);
                   r.append(char(p.gnss.authentication < 0 ? 0 : p.gnss.authentication));
               }));
        block2(file, 0x0527, ring2(card.gnssDriving, card.gnssRecords, 5, [](QByteArray &r, const GnssDrivingRecord &g) {
                   be(r, quint32(g.time), 4);
                   r.append(char(g.place.authentication < 0 ? 0 : g.place.authentication));
               }));
        block2(file, 0x0528, ring2(card.borderCrossings, card.borderCrossingRecords, 17,
                                   [](QByteArray &r, const BorderCrossing &c) {
                                       r.append(char(c.countryLeft));
                                       r.append(char(c.countryEntered));
                                       // The record has a single time, the one inside the
                                       // position, so the crossing's time is put into a copy; a
                                       // time set on c.place is ignored.
                                       GnssPlace p = c.place;
                                       p.time = c.time;
                                       gnss(r, p, true);
                                       be(r, quint32(c.odometer), 3);
                                   }));
        // Unlike a border crossing, this record has its own time besides the position's: 4 + 1 +
        // 12 + 3 = 20 bytes.
        block2(file, 0x0529, ring2(card.loadOperations, card.loadUnloadRecords, 20, [](QByteArray &r, const LoadOperation &l) {
                   be(r, quint32(l.time), 4);
                   r.append(char(l.operation));
                   gnss(r, l.place, true);
                   be(r, quint32(l.odometer), 3);
               }));
        block2(file, 0x0530, ring2(card.loadTypes, card.loadTypeRecords, 5, [](QByteArray &r, const LoadTypeEntry &l) {
                   be(r, quint32(l.time), 4);
                   r.append(char(l.loadType));
               }));
        block2(file, 0x0540, QByteArray(card.vuConfigurationLength, '\0'));
    }
    return file;
}

// A vehicle unit's download: its overview, laid out as the generation lays it (the first's
// fixed fields, the second's record arrays), and `rest` after it (the next transfers).
struct UnitOverview
{
    int generation = 1;
    int version = 1;
    QString vin = QStringLiteral("WDB9634031L123456");
    tachograph::VehicleRegistration registration{0x28, QStringLiteral("WX 1234A")};
    qint64 downloadTime = 1717545600; // 2024-06-05 00:00 UTC
    // 2023-06-05 00:00 UTC; the period's end is 2024-06-04 12:00, half a day before the download.
    qint64 periodBegin = 1685923200;
    qint64 periodEnd = 1717502400;
    int locks = 1;
    int controls = 2;
};

// Writes the two bytes that open the transfer and then one of two layouts. The first generation
// has fields at fixed places, with a count byte before the locks and the controls; the second puts
// a header on each item. `rest` is appended untouched, so a test can add further transfers or
// broken bytes.
inline QByteArray writeUnit(const UnitOverview &u, const QByteArray &rest = {})
{
    using namespace detail;
    QByteArray f;
    f.append(char(0x76));
    // The second byte tells the layout: 01 for the first generation, 21 for the second in version
    // 1 and 31 in version 2. `version` has no effect in the first generation.
    f.append(char(u.generation == 1 ? 0x01 : u.version >= 2 ? 0x31 : 0x21));
    if (u.generation == 1) {
        f.append(QByteArray(194, '\x21')); // member state certificate
        f.append(QByteArray(194, '\x22')); // unit certificate
        fixed(f, u.vin, 17);
        registration(f, u.registration);
        be(f, quint32(u.downloadTime), 4);
        be(f, quint32(u.periodBegin), 4);
        be(f, quint32(u.periodEnd), 4);
        f.append(char(0x01)); // a driver card in the driver's slot
        be(f, quint32(u.downloadTime), 4);
        f.append(QByteArray(18, '\x04')); // the company card
        name(f, QStringLiteral("FIRMA"));
        // The count must agree with the 98 bytes per lock that follow, as the position of what
        // comes next depends on it; the controls use 31 bytes each. With 0 just the count byte is
        // written.
        f.append(char(u.locks));
        f.append(QByteArray(98 * u.locks, '\x05'));
        f.append(char(u.controls));
        f.append(QByteArray(31 * u.controls, '\x06'));
        f.append(QByteArray(128, '\x07'));
        return f + rest;
    }
    // Writes a five-byte header (type, record size, number of records) before the records. The
    // caller must pass size x count bytes: two controls make 11 00 20 00 02 and 64 bytes. A count
    // of 0 leaves the header alone.
    auto array = [&](int type, int size, int count, const QByteArray &records) {
        f.append(char(type));
        be(f, quint32(size), 2);
        be(f, quint32(count), 2);
        f.append(records);
    };
    array(0x04, 205, 1, QByteArray(205, '\x21'));
    array(0x0F, 205, 1, QByteArray(205, '\x22'));
    QByteArray vin;
    fixed(vin, u.vin, 17);
    array(0x0A, 17, 1, vin);
    QByteArray reg;
    // Version 2 has its own array type with the nation included, 15 bytes; version 1 gives just
    // the code page and the number, 14 bytes.
    if (u.version >= 2) {
        registration(reg, u.registration);
        array(0x24, 15, 1, reg);
    } else {
        reg.append(char(1));
        fixed(reg, u.registration.number, 13);
        array(0x0B, 14, 1, reg);
    }
    QByteArray now, period;
    be(now, quint32(u.downloadTime), 4);
    array(0x03, 4, 1, now);
    be(period, quint32(u.periodBegin), 4);
    be(period, quint32(u.periodEnd), 4);
    array(0x13, 8, 1, period);
    array(0x02, 1, 1, QByteArray(1, '\x01'));
    array(0x14, 59, 1, QByteArray(59, '\x08'));
    array(0x10, 99, u.locks, QByteArray(99 * u.locks, '\x05'));
    array(0x11, 32, u.controls, QByteArray(32 * u.controls, '\x06'));
    array(0x08, 64, 1, QByteArray(64, '\x07'));
    return f + rest;
}

// A position from degrees and minutes: 52°13,5' -> +5213.5 x 10.
inline int coordinate(int degrees, double minutes)
{
    // Degrees are thousands and minutes are tenths, rounded to the nearest: 52 and 13.5 give 52000
    // + 135 = 52135. The sign is taken from the degrees, so the minutes are passed as positive: -5
    // and 30 give -5300.
    const int v = std::abs(degrees) * 1000 + int(minutes * 10 + 0.5);
    return degrees < 0 ? -v : v;
}

// Fills a position with a fixed accuracy. South and west are given as negative degrees, and an
// omitted authentication stays -1, which the writers turn into 0.
inline tachograph::GnssPlace position(qint64 time, int latDegrees, double latMinutes, int lonDegrees, double lonMinutes,
                                      int authentication = -1)
{
    tachograph::GnssPlace p;
    p.time = time;
    p.accuracy = 12;
    p.latitude = coordinate(latDegrees, latMinutes);
    p.longitude = coordinate(lonDegrees, lonMinutes);
    p.authentication = authentication;
    return p;
}

} // namespace cardwriter
