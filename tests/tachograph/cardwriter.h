#pragma once
// Test-only: builds first-generation driver card files from a table of days and activities,
// laid out as the download format lays them (tag: file id, type, big-endian length), so that
// the reader can be checked on round trips and on files cut or damaged on purpose.

#include "tachograph/analysis.h"
#include "tachograph/cardfile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <utility>

namespace cardwriter
{

using tachograph::Activity;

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
    int eventsPerType = 6;
    int faultsPerType = 12;
};

// "06:00" -> 360
inline int at(const char *hhmm)
{
    return (hhmm[0] - '0') * 600 + (hhmm[1] - '0') * 60 + (hhmm[3] - '0') * 10 + (hhmm[4] - '0');
}

// A day from its changes: (minute, activity), with the card inserted unless unknown.
inline tachograph::DailyRecord day(QDate date, const QList<std::pair<int, Activity>> &changes, int distance = 0,
                                   bool crew = false)
{
    tachograph::DailyRecord d;
    d.date = date;
    d.distance = distance;
    d.presenceCounter = 1;
    for (const auto &[minute, activity] : changes) {
        tachograph::Change c;
        c.minute = minute;
        c.activity = activity;
        c.crew = crew;
        c.cardInserted = activity != Activity::Unknown;
        d.changes.append(tachograph::encodeChange(c));
    }
    return d;
}

namespace detail
{

inline void be(QByteArray &out, quint32 v, int n)
{
    for (int i = n - 1; i >= 0; --i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

inline void fixed(QByteArray &out, const QString &text, int n)
{
    QByteArray b = text.toLatin1().left(n);
    b.append(QByteArray(n - b.size(), ' '));
    out.append(b);
}

inline void name(QByteArray &out, const QString &text)
{
    out.append(char(1));
    fixed(out, text, 35);
}

inline void registration(QByteArray &out, const tachograph::VehicleRegistration &r)
{
    out.append(char(r.nation));
    out.append(char(1));
    fixed(out, r.number, 13);
}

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

inline int bcd(int n)
{
    return ((n / 1000) % 10) << 12 | ((n / 100) % 10) << 8 | ((n / 10) % 10) << 4 | (n % 10);
}

} // namespace detail

inline QByteArray activityBuffer(const Card &card, int length)
{
    using namespace detail;
    QByteArray ring(length, '\0');
    int pos = card.oldestOffset, previous = 0, newest = card.oldestOffset;
    for (const tachograph::DailyRecord &d : card.days) {
        QByteArray r;
        be(r, quint32(previous), 2);
        const int size = 12 + 2 * int(d.changes.size());
        be(r, quint32(size), 2);
        be(r, quint32(tachograph::minuteOf(d.date) * 60), 4);
        be(r, quint32(bcd(d.presenceCounter)), 2);
        be(r, quint32(d.distance), 2);
        for (quint16 c : d.changes)
            be(r, c, 2);
        for (int i = 0; i < r.size(); ++i)
            ring[(pos + i) % length] = r[i];
        newest = pos;
        previous = size;
        pos = (pos + size) % length;
    }
    QByteArray out;
    be(out, quint32(card.oldestOffset), 2);
    be(out, quint32(newest), 2);
    return out + ring;
}

inline int neededActivityLength(const Card &card)
{
    int n = 0;
    for (const tachograph::DailyRecord &d : card.days)
        n += 12 + 2 * int(d.changes.size());
    return n + 64;
}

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

    QByteArray id;
    id.append(char(card.issuingState));
    fixed(id, card.cardNumber, 16);
    name(id, QStringLiteral("PWPW"));
    be(id, 1577836800, 4); // issued 2020-01-01
    be(id, 1577836800, 4);
    be(id, quint32(card.expiryDate), 4);
    name(id, card.surname);
    name(id, card.firstNames);
    be(id, quint32(bcd(card.birthDate.year())), 2);
    id.append(char(bcd(card.birthDate.month())));
    id.append(char(bcd(card.birthDate.day())));
    fixed(id, QStringLiteral("pl"), 2);
    block(file, 0x0520, id);

    if (card.lastDownload) {
        QByteArray d;
        be(d, quint32(card.lastDownload), 4);
        block(file, 0x050E, d);
    }
    QByteArray licence;
    name(licence, QStringLiteral("STAROSTA"));
    licence.append(char(0x28));
    fixed(licence, QStringLiteral("00123/20/1465"), 16);
    block(file, 0x0521, licence);
    block(file, 0x0502, QByteArray(6 * card.eventsPerType * 24, '\0'));
    block(file, 0x0503, QByteArray(2 * card.faultsPerType * 24, '\0'));
    block(file, 0x0504, activityBuffer(card, activityLength));

    QByteArray vehicles;
    be(vehicles, quint32(card.vehicles.isEmpty() ? 0 : card.vehicles.size() - 1), 2);
    for (int i = 0; i < card.vehicleRecords; ++i) {
        if (i < card.vehicles.size()) {
            const tachograph::VehicleUse &v = card.vehicles[i];
            be(vehicles, quint32(v.odometerBegin), 3);
            be(vehicles, quint32(v.odometerEnd), 3);
            be(vehicles, quint32(v.firstUse), 4);
            be(vehicles, quint32(v.lastUse), 4);
            registration(vehicles, v.vehicle);
            be(vehicles, quint32(v.blockCounter), 2);
        } else {
            vehicles.append(QByteArray(31, '\0'));
        }
    }
    block(file, 0x0505, vehicles);
    QByteArray places;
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
            places.append(QByteArray(10, '\0'));
        }
    }
    block(file, 0x0506, places);
    block(file, 0x0507, QByteArray(19, '\0'));
    block(file, 0x0508, QByteArray(46, '\0'));
    block(file, 0x0522, QByteArray(280, '\0'));
    return file;
}

} // namespace cardwriter
