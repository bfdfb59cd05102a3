/*
 * Turns the bytes of a downloaded driver card into a CardFile, or into a message saying why the
 * file is refused. readCardFile walks the tagged blocks once: a data block first passes checks of
 * order and length, then readBlock decodes it through a bounds-checked Bytes view into the
 * Application of its generation. An application's identification must come before its lists,
 * because its record counts give their lengths. Faults met on the way are thrown as Damage and
 * caught in readCardFile, so no half-read card gets out. At the end combine joins the two
 * generations into one result.
 */
#include "tachograph/cardfile.h"

#include <QMap>
#include <QSet>

#include <algorithm>
#include <array>
#include <functional>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

// The elementary files of a driver card, as tagged in a download.
enum FileId : quint16 {
    Icc = 0x0002,
    Ic = 0x0005,
    ApplicationIdentification = 0x0501,
    EventsData = 0x0502,
    FaultsData = 0x0503,
    DriverActivityData = 0x0504,
    VehiclesUsed = 0x0505,
    Places = 0x0506,
    CurrentUsage = 0x0507,
    ControlActivityData = 0x0508,
    CardDownload = 0x050E,
    Identification = 0x0520,
    DrivingLicenceInfo = 0x0521,
    SpecificConditions = 0x0522,
    // From here to 0540 the files belong to the second generation's application alone; defines
    // turns them away in the first.
    VehicleUnitsUsed = 0x0523,
    GnssPlaces = 0x0524,
    ApplicationIdentificationV2 = 0x0525,
    PlacesAuthentication = 0x0526,
    GnssPlacesAuthentication = 0x0527,
    BorderCrossings = 0x0528,
    LoadUnloadOperations = 0x0529,
    LoadTypeEntries = 0x0530,
    VuConfiguration = 0x0540,
    CardCertificate = 0xC100, // the second generation's: for mutual authentication
    CardSignCertificate = 0xC101,
    CaCertificate = 0xC108,
    LinkCertificate = 0xC109,
};

constexpr int FirstSignatureLength = 128;
// Previous length, own length, 4-byte date, presence counter and distance: 2 + 2 + 4 + 2 + 2 = 12
// bytes before the first activity change.
constexpr int ActivityRecordHeader = 12;
// One byte of type, two 4-byte times and a 15-byte registration: 1 + 8 + 15 = 24. The record
// lengths here must agree with the offsets used in events and readBlock, because a wrong stride
// would shift each record after the first.
constexpr int EventRecordLength = 24;
constexpr int FirstVehicleRecordLength = 31;
// The first generation's 31 bytes with a 17-character VIN behind them, so the offsets below 31
// serve both generations.
constexpr int SecondVehicleRecordLength = 48;
constexpr int FirstPlaceRecordLength = 10;
// The first generation's 10 bytes followed by an 11-byte GNSS place.
constexpr int SecondPlaceRecordLength = 21;
constexpr int GnssPlaceLength = 11;
constexpr int GnssPlaceAuthLength = 12;
constexpr int ConditionRecordLength = 5;
constexpr int VehicleUnitRecordLength = 10;
constexpr int GnssDrivingRecordLength = 4 + GnssPlaceLength + 3;
constexpr int AuthStatusRecordLength = 5;
constexpr int BorderCrossingRecordLength = 2 + GnssPlaceAuthLength + 3;
constexpr int LoadUnloadRecordLength = 4 + 1 + GnssPlaceAuthLength + 3;
constexpr int LoadTypeRecordLength = 5;
constexpr int FirstEventTypes = 6;
constexpr int SecondEventTypes = 11;
constexpr int FaultTypes = 2;
// The first generation announces no count for this file and gives it no pointer: 56 records of 5
// bytes, 280 bytes in all, used or not.
constexpr int FirstConditionsLength = 56 * ConditionRecordLength;

QString hexId(quint16 id)
{
    return u"%1"_s.arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

QString blockName(quint16 id)
{
    QString name;
    switch (id) {
    case Icc: name = u"ICC"_s; break;
    case Ic: name = u"IC"_s; break;
    case ApplicationIdentification: name = u"identyfikacja aplikacji"_s; break;
    case EventsData: name = u"zdarzenia"_s; break;
    case FaultsData: name = u"usterki"_s; break;
    case DriverActivityData: name = u"czynności kierowcy"_s; break;
    case VehiclesUsed: name = u"używane pojazdy"_s; break;
    case Places: name = u"miejsca"_s; break;
    case CurrentUsage: name = u"bieżące użycie"_s; break;
    case ControlActivityData: name = u"kontrole"_s; break;
    case CardDownload: name = u"ostatnie pobranie"_s; break;
    case Identification: name = u"identyfikacja karty"_s; break;
    case DrivingLicenceInfo: name = u"prawo jazdy"_s; break;
    case SpecificConditions: name = u"warunki szczególne"_s; break;
    case VehicleUnitsUsed: name = u"używane tachografy"_s; break;
    case GnssPlaces: name = u"pozycje co 3 h jazdy"_s; break;
    case ApplicationIdentificationV2: name = u"identyfikacja aplikacji, wersja 2"_s; break;
    case PlacesAuthentication: name = u"uwierzytelnienie miejsc"_s; break;
    case GnssPlacesAuthentication: name = u"uwierzytelnienie pozycji"_s; break;
    case BorderCrossings: name = u"przekroczenia granic"_s; break;
    case LoadUnloadOperations: name = u"załadunki i rozładunki"_s; break;
    case LoadTypeEntries: name = u"rodzaje ładunku"_s; break;
    case VuConfiguration: name = u"konfiguracja tachografu"_s; break;
    case CardCertificate: name = u"certyfikat karty"_s; break;
    case CardSignCertificate: name = u"certyfikat podpisu karty"_s; break;
    case CaCertificate: name = u"certyfikat CA"_s; break;
    case LinkCertificate: name = u"certyfikat łączący"_s; break;
    // A number without a name is shown as hex alone, so messages about unknown blocks can use this
    // function too.
    default: return hexId(id);
    }
    return u"%1 (%2)"_s.arg(name, hexId(id));
}

// Raised inside the reader only: the message without the file's name.
struct Damage
{
    QString what;
};

// A bounded view of one block's bytes: every read is checked against its end.
class Bytes
{
public:
    // Keeps the pointer without copying, so the bytes must outlive the view. The id serves the
    // error messages.
    Bytes(const char *data, int size, quint16 id) : m_data(data), m_size(size), m_id(id) {}

    int size() const { return m_size; }
    quint16 id() const { return m_id; }
    void need(int offset, int n) const
    {
        // Written as a subtraction so that a large offset cannot overflow a sum. With 10 bytes,
        // need(8, 2) passes and need(9, 2) throws.
        if (offset < 0 || n < 0 || offset > m_size - n)
            throw Damage{u"blok %1 jest za krótki"_s.arg(blockName(m_id))};
    }
    quint8 u8(int offset) const
    {
        need(offset, 1);
        return quint8(m_data[offset]);
    }
    // Big-endian: the bytes 01 02 give 258. n may be at most 4, since a fifth byte would push the
    // first out of the 32 bits.
    quint32 be(int offset, int n) const
    {
        need(offset, n);
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(m_data[offset + i]);
        return v;
    }
    // QByteArray copies the bytes here, so the result may outlive the view.
    QByteArray raw(int offset, int n) const
    {
        need(offset, n);
        return QByteArray(m_data + offset, n);
    }

private:
    const char *m_data;
    int m_size;
    quint16 m_id;
};

// ISO 8859-2, from 0xA0 up: the code page of Polish names.
constexpr std::array<char16_t, 96> Latin2High = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

QString ia5(const Bytes &b, int offset, int n)
{
    return cardText(b.raw(offset, n), 1);
}

// Name: a code page byte and 35 bytes.
QString name(const Bytes &b, int offset)
{
    // The whole field takes 36 bytes, which is why readBlock finds the surname at 65, the first
    // names at 101 and the birth date at 137.
    return cardText(b.raw(offset + 1, 35), b.u8(offset));
}

// A nation byte, a code page byte and 13 characters, 15 bytes together.
VehicleRegistration registration(const Bytes &b, int offset)
{
    return {b.u8(offset), cardText(b.raw(offset + 2, 13), b.u8(offset + 1))};
}

// Packed decimal, one digit in each 4 bits, highest first: 0x0123 with 4 digits gives 123. A
// nibble above 9, as in 0x1A, gives -1, which is how callers tell a filler from a number.
int bcd(quint32 v, int digits)
{
    int n = 0;
    for (int i = digits - 1; i >= 0; --i) {
        const int d = int((v >> (4 * i)) & 0xF);
        if (d > 9)
            return -1;
        n = n * 10 + d;
    }
    return n;
}

// Year, month and day in BCD: 19 85 03 12 is 12 March 1985. Zeros or nibbles that are not digits
// give a null date instead of an error, and QDate makes an impossible one, such as month 13,
// invalid.
QDate datef(const Bytes &b, int offset)
{
    const quint32 v = b.be(offset, 4);
    const int year = bcd(v >> 16, 4), month = bcd((v >> 8) & 0xFF, 2), day = bcd(v & 0xFF, 2);
    return year > 0 && month > 0 && day > 0 ? QDate(year, month, day) : QDate();
}

// Two's complement in 24 bits: 0xFFFFFF gives 16777215 - 16777216 = -1, while 0x7FFFFF stays
// 8388607. The input must have nothing set above the 24th bit.
int signed24(quint32 v)
{
    return v & 0x800000 ? int(v) - 0x1000000 : int(v);
}

// GNSSPlaceRecord (11 bytes), or GNSSPlaceAuthRecord (12) with its authentication status.
GnssPlace gnssPlace(const Bytes &b, int offset, bool withAuthentication)
{
    GnssPlace p;
    p.time = b.be(offset, 4);
    p.accuracy = b.u8(offset + 4);
    const quint32 lat = b.be(offset + 5, 3), lon = b.be(offset + 8, 3);
    // The marker is compared with the raw 24 bits, before the sign is applied, and passed on as it
    // is.
    p.latitude = lat == GnssPlace::Unknown ? GnssPlace::Unknown : signed24(lat);
    p.longitude = lon == GnssPlace::Unknown ? GnssPlace::Unknown : signed24(lon);
    if (withAuthentication)
        p.authentication = b.u8(offset + 11);
    return p;
}

// A time that marks an occupied record: unused records are filled with zeros or 0xFF bytes.
bool occupied(qint64 time)
{
    // The times come from unsigned 32-bit reads widened to 64 bits, so a filling of 0xFF bytes
    // arrives as 4294967295 and not as -1.
    return time != 0 && time != 0xFFFFFFFF;
}

// A cyclic list of records behind a pointer to the newest (1 or 2 bytes): each record handed
// to `read` from the oldest to the newest.
void ring(const Bytes &b, int pointerBytes, int recordLength, const std::function<void(int)> &read)
{
    // The capacity follows from the block's length. A block with no room for a record ends here,
    // before its pointer is read.
    const int count = (b.size() - pointerBytes) / recordLength;
    if (count <= 0)
        return;
    const int newest = int(b.be(0, pointerBytes));
    // The pointer is an index from 0, so count itself is already outside. Without this check the
    // modulo below would turn a bad pointer into a plausible but wrong order.
    if (newest >= count)
        throw Damage{u"wskaźnik najnowszego zapisu bloku %1 (%2) poza liczbą zapisów (%3)"_s.arg(blockName(b.id()))
                         .arg(newest)
                         .arg(count)};
    // Starts one past the newest, which in a full ring is the oldest, and ends on the newest at i
    // = count. With count 3 and newest 1 the order is 2, 0, 1. In a ring not yet full the unused
    // slots come first; the readers drop them through occupied.
    for (int i = 1; i <= count; ++i)
        read(pointerBytes + ((newest + i) % count) * recordLength);
}

QList<CardEvent> events(const Bytes &b)
{
    QList<CardEvent> out;
    // Goes through the slots as stored, with no pointer and no sorting, so the result is not
    // promised to be in time order.
    for (int at = 0; at + EventRecordLength <= b.size(); at += EventRecordLength) {
        CardEvent e{b.u8(at), b.be(at + 1, 4), b.be(at + 5, 4), registration(b, at + 9)};
        // A slot is left out when its type and its begin are both zero; one of them set is enough
        // to keep it.
        if (e.type != 0 || e.begin != 0)
            out.append(e);
    }
    return out;
}

// The cyclic buffer of daily records: walked back from the newest through each record's
// previous length to the oldest, every length checked against the buffer.
QList<DailyRecord> dailyRecords(const Bytes &b)
{
    // Both positions count from the first byte after these four, which is why byteAt adds 4.
    const int oldest = int(b.be(0, 2)), newest = int(b.be(2, 2));
    const int size = b.size() - 4;
    if (size <= 0)
        return {};
    if (oldest >= size || newest >= size)
        throw Damage{u"wskaźnik zapisu dnia (%1) poza obszarem czynności (%2 bajtów)"_s.arg(qMax(oldest, newest)).arg(size)};
    // A record may run over the end of the buffer and go on at its start, even in the middle of a
    // word, so bytes are fetched one at a time modulo the size. With size 100, position 101 is
    // byte 1 of the buffer, at offset 5 of the block.
    auto byteAt = [&](qint64 pos) { return b.u8(4 + int(pos % size)); };
    auto word = [&](qint64 pos) { return quint16((byteAt(pos) << 8) | byteAt(pos + 1)); };

    QList<DailyRecord> back;
    int pos = newest;
    int expectedLength = -1;
    qint64 used = 0;
    for (;;) {
        const int previous = word(pos), length = word(pos + 2);
        // A zero length is accepted for the first record looked at, and there only if both
        // pointers agree. Elsewhere it fails the next check.
        if (length == 0 && back.isEmpty() && pos == oldest)
            return {}; // a card that recorded no day yet
        // Two bytes for each change after the header: lengths of 12, 14 or 16 can occur, 13
        // cannot.
        if (length < ActivityRecordHeader || (length - ActivityRecordHeader) % 2 != 0)
            throw Damage{u"zapis dnia w bajcie %1 ma złą długość (%2)"_s.arg(pos).arg(length)};
        // The newer record, read just before, states the length of this one. A disagreement means
        // the step back did not land on a record's start. Nothing states the newest record's
        // length, hence the initial -1.
        if (expectedLength >= 0 && length != expectedLength)
            throw Damage{u"zapis dnia w bajcie %1 ma długość %2, a następny podaje %3"_s.arg(pos).arg(length).arg(expectedLength)};
        // Each accepted record adds at least 12 bytes, so a chain that runs in a circle outgrows
        // the buffer and throws. This is what makes the endless loop end.
        used += length;
        if (used > size)
            throw Damage{u"zapisy dni są dłuższe niż obszar czynności (%1 bajtów)"_s.arg(size)};
        DailyRecord day;
        const quint32 date = (quint32(word(pos + 4)) << 16) | word(pos + 6);
        // The seconds are cut to whole days, so a time inside the day gives the same date: 90000
        // is 25 hours and gives 2 January 1970.
        day.date = QDate(1970, 1, 1).addDays(date / 86400);
        // Becomes -1 when the counter is not made of decimal digits; the day is kept all the same.
        day.presenceCounter = bcd(word(pos + 8), 4);
        day.distance = word(pos + 10);
        const int changes = (length - ActivityRecordHeader) / 2;
        day.changes.reserve(changes);
        for (int i = 0; i < changes; ++i) {
            const quint16 change = word(pos + ActivityRecordHeader + 2 * qint64(i));
            // The low 11 bits can hold up to 2047, so values from 1440 up must be refused. Two
            // changes in the same minute are accepted, a step back in time is not.
            const int minute = change & 0x7FF;
            if (minute >= 24 * 60 || (!day.changes.isEmpty() && minute < (day.changes.back() & 0x7FF)))
                throw Damage{u"zmiana czynności dnia %1 ma zły czas (%2 min)"_s.arg(day.date.toString(u"dd.MM.yyyy"_s)).arg(minute)};
            day.changes.append(change);
        }
        // On the way back each date must be strictly earlier, which also rules out two records for
        // one day. combine relies on this, as it keeps one record for each date.
        if (!back.isEmpty() && !(day.date < back.back().date))
            throw Damage{u"zapisy dni nie idą po kolei (%1)"_s.arg(day.date.toString(u"dd.MM.yyyy"_s))};
        back.append(day);
        if (pos == oldest)
            break;
        // The oldest record has not been reached yet, and a step of zero would read the same
        // record again.
        if (previous == 0)
            throw Damage{u"łańcuch zapisów dni urywa się w bajcie %1"_s.arg(pos)};
        expectedLength = previous;
        // Adding the size keeps the position from going negative: with size 100, position 10 and a
        // previous length of 30, the earlier record starts at 80. The previous length is reduced
        // first because it may be larger than the buffer.
        pos = int((qint64(pos) - previous % size + size) % size);
    }
    // The walk collected the newest day first, and callers expect the oldest first.
    return QList<DailyRecord>(back.rbegin(), back.rend());
}

// What one application (generation) of the file announces and holds.
struct Application
{
    int generation = 1;
    int version = 1;
    // Set by an accepted data block other than ICC and IC, which belong to the chip and do not
    // show that the application exists.
    bool present = false;
    // The counts below stay 0 until an identification block fills them; these two flags tell a
    // count not yet read from one that is really 0.
    bool haveCounts = false;
    bool haveV2Counts = false;
    int eventsPerType = 0;
    int faultsPerType = 0;
    int activityLength = 0;
    int vehicleRecords = 0;
    int placeRecords = 0;
    int gnssRecords = 0;
    int conditionRecords = 0;
    int vehicleUnitRecords = 0;
    int borderCrossingRecords = 0;
    int loadUnloadRecords = 0;
    int loadTypeRecords = 0;
    int vuConfigurationLength = 0;
    QSet<quint16> seen;
    // The data block whose signature may follow, or 0 when none is awaited. No known block has the
    // number 0, so it matches no signature.
    quint16 lastData = 0;
    CardFile card;
    // The statuses come in a block of their own, so they wait here until combine matches them to
    // the places by time. If a time occurs twice, the status read last stands.
    QMap<qint64, int> placeAuthentication; // entry time -> status (version 2)
    QMap<qint64, int> gnssAuthentication;
};

bool second(const Application &a)
{
    return a.generation == 2;
}

// Whether the application defines the file; the version 2 files need the version 2
// identification before them (checked where their length is).
bool defines(const Application &a, quint16 id)
{
    switch (id) {
    case ApplicationIdentification:
    case EventsData:
    case FaultsData:
    case DriverActivityData:
    case VehiclesUsed:
    case Places:
    case CurrentUsage:
    case ControlActivityData:
    case CardDownload:
    case Identification:
    case DrivingLicenceInfo:
    case SpecificConditions:
    case CardCertificate:
    case CaCertificate: return true;
    case VehicleUnitsUsed:
    case GnssPlaces:
    case ApplicationIdentificationV2:
    case PlacesAuthentication:
    case GnssPlacesAuthentication:
    case BorderCrossings:
    case LoadUnloadOperations:
    case LoadTypeEntries:
    case VuConfiguration:
    case CardSignCertificate:
    case LinkCertificate: return second(a);
    // readCardFile refuses such a block at the start of a file and skips it further on.
    default: return false;
    }
}

bool needsCounts(quint16 id)
{
    switch (id) {
    case EventsData:
    case FaultsData:
    case DriverActivityData:
    case VehiclesUsed:
    case Places:
    case SpecificConditions:
    case VehicleUnitsUsed:
    case GnssPlaces:
    // Its length does not depend on the first counts, but listing it here means the version 2
    // counts cannot come without them. The two authentication files need both, being sized by the
    // place and GNSS counts of the first identification.
    case ApplicationIdentificationV2: return true;
    default: return false;
    }
}

bool needsV2Counts(quint16 id)
{
    switch (id) {
    case PlacesAuthentication:
    case GnssPlacesAuthentication:
    case BorderCrossings:
    case LoadUnloadOperations:
    case LoadTypeEntries:
    case VuConfiguration: return true;
    default: return false;
    }
}

// The second generation's certificates: 204 to 341 bytes, by the curve of their key.
constexpr int ShortestCertificate = 204;
constexpr int LongestCertificate = 341;

// The length the regulation gives the file in this application; -1: a certificate of the
// second generation, checked against its range.
int expectedLength(quint16 id, const Application &a, const Bytes &b)
{
    const bool g2 = second(a);
    switch (id) {
    case Icc: return 25;
    case Ic: return 8;
    case ApplicationIdentification: return g2 ? 17 : 10;
    // The first two bytes give the length of what follows, so 00 08 asks for 10 bytes in all and a
    // longer layout passes too. A block too short to hold them is measured against 10, so it fails
    // the length check and not the read.
    case ApplicationIdentificationV2: return b.size() >= 2 ? 2 + int(b.be(0, 2)) : 10;
    case CardCertificate:
    case CaCertificate: return g2 ? -1 : 194;
    case CardSignCertificate:
    case LinkCertificate: return -1;
    case VuConfiguration: return a.vuConfigurationLength;
    case Identification: return 143;
    case CardDownload: return 4;
    case DrivingLicenceInfo: return 53;
    case CurrentUsage: return 19;
    case ControlActivityData: return 46;
    // With 12 events for each type, a first-generation block has 6 * 12 * 24 = 1728 bytes.
    case EventsData: return (g2 ? SecondEventTypes : FirstEventTypes) * a.eventsPerType * EventRecordLength;
    case FaultsData: return FaultTypes * a.faultsPerType * EventRecordLength;
    case DriverActivityData: return 4 + a.activityLength;
    case VehiclesUsed: return 2 + a.vehicleRecords * (g2 ? SecondVehicleRecordLength : FirstVehicleRecordLength);
    // The leading 2 or 1 is the pointer to the newest record and must match the pointerBytes that
    // readBlock hands to ring.
    case Places: return g2 ? 2 + a.placeRecords * SecondPlaceRecordLength : 1 + a.placeRecords * FirstPlaceRecordLength;
    case SpecificConditions: return g2 ? 2 + a.conditionRecords * ConditionRecordLength : FirstConditionsLength;
    case VehicleUnitsUsed: return 2 + a.vehicleUnitRecords * VehicleUnitRecordLength;
    case GnssPlaces: return 2 + a.gnssRecords * GnssDrivingRecordLength;
    case PlacesAuthentication: return 2 + a.placeRecords * AuthStatusRecordLength;
    case GnssPlacesAuthentication: return 2 + a.gnssRecords * AuthStatusRecordLength;
    case BorderCrossings: return 2 + a.borderCrossingRecords * BorderCrossingRecordLength;
    case LoadUnloadOperations: return 2 + a.loadUnloadRecords * LoadUnloadRecordLength;
    case LoadTypeEntries: return 2 + a.loadTypeRecords * LoadTypeRecordLength;
    default: return -1;
    }
}

// The sort is stable, so entries of the same time keep the order they were read in. It needs a
// member called time; vehicles have firstUse instead and are sorted in combine.
template<typename T>
void byTime(QList<T> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const T &x, const T &y) { return x.time < y.time; });
}

void readBlock(quint16 id, const Bytes &b, Application &app)
{
    CardFile &card = app.card;
    const bool g2 = second(app);
    switch (id) {
    case ApplicationIdentification:
        // Tested before any count is taken, because the bytes that follow have this meaning for a
        // driver card.
        if (b.u8(0) != 1)
            throw Damage{u"to nie jest karta kierowcy (rodzaj karty %1)"_s.arg(b.u8(0))};
        app.eventsPerType = b.u8(3);
        app.faultsPerType = b.u8(4);
        app.activityLength = int(b.be(5, 2));
        app.vehicleRecords = int(b.be(7, 2));
        if (g2) {
            if (b.u8(1) != 1)
                throw Damage{u"aplikacja drugiej generacji podaje wersję struktury %1"_s.arg(b.be(1, 2), 4, 16, QLatin1Char('0'))};
            // One of two places that set version 2; the other is the ApplicationIdentificationV2
            // block below.
            app.version = b.u8(2) >= 1 ? 2 : 1;
            app.placeRecords = int(b.be(9, 2));
            app.gnssRecords = int(b.be(11, 2));
            app.conditionRecords = int(b.be(13, 2));
            app.vehicleUnitRecords = int(b.be(15, 2));
        } else {
            // One byte here, against two in the second generation.
            app.placeRecords = b.u8(9);
        }
        // An area smaller than one record header would make dailyRecords wrap around within the
        // header and read the same bytes twice.
        if (app.activityLength < ActivityRecordHeader)
            throw Damage{u"obszar czynności ma %1 bajtów"_s.arg(app.activityLength)};
        app.haveCounts = true;
        break;
    case ApplicationIdentificationV2:
        // expectedLength took this block's length from the block itself, so a short one can get
        // this far. The counts end at offset 9 and need 10 bytes.
        if (b.size() < 10)
            throw Damage{u"blok %1 ma długość %2 zamiast co najmniej 10"_s.arg(blockName(id)).arg(b.size())};
        app.borderCrossingRecords = int(b.be(2, 2));
        app.loadUnloadRecords = int(b.be(4, 2));
        app.loadTypeRecords = int(b.be(6, 2));
        app.vuConfigurationLength = int(b.be(8, 2));
        app.haveV2Counts = true;
        app.version = 2;
        break;
    case Identification: {
        // Inside this case id means the card's identification and hides the block number.
        CardIdentification &id = card.identification;
        id.issuingState = b.u8(0);
        id.cardNumber = ia5(b, 1, 16);
        id.issuingAuthority = name(b, 17);
        id.issueDate = b.be(53, 4);
        id.validityBegin = b.be(57, 4);
        id.expiryDate = b.be(61, 4);
        id.surname = name(b, 65);
        id.firstNames = name(b, 101);
        id.birthDate = datef(b, 137);
        id.preferredLanguage = ia5(b, 141, 2);
        // readCardFile compares the numbers of the two applications, and two empty ones would
        // count as equal.
        if (id.cardNumber.trimmed().isEmpty())
            throw Damage{u"karta nie ma numeru"_s};
        break;
    }
    case CardDownload: card.lastDownload = b.be(0, 4); break;
    case DrivingLicenceInfo: card.licence = DrivingLicence{name(b, 0), b.u8(36), ia5(b, 37, 16)}; break;
    case EventsData: card.events = events(b); break;
    case FaultsData: card.faults = events(b); break;
    case DriverActivityData: card.days = dailyRecords(b); break;
    case VehiclesUsed:
        ring(b, 2, g2 ? SecondVehicleRecordLength : FirstVehicleRecordLength, [&](int at) {
            VehicleUse v{int(b.be(at, 3)), int(b.be(at + 3, 3)), b.be(at + 6, 4), b.be(at + 10, 4),
                         registration(b, at + 14), bcd(b.be(at + 29, 2), 4), {}};
            // A first-generation record ends at 31, so reading on would take the bytes of the next
            // vehicle.
            if (g2)
                v.vin = ia5(b, at + 31, 17);
            if (occupied(v.firstUse))
                card.vehicles.append(v);
        });
        break;
    case Places:
        ring(b, g2 ? 2 : 1, g2 ? SecondPlaceRecordLength : FirstPlaceRecordLength, [&](int at) {
            PlaceRecord p{b.be(at, 4), b.u8(at + 4), b.u8(at + 5), b.u8(at + 6), int(b.be(at + 7, 3)), {}};
            // A first-generation record ends at 10, where this place would begin.
            if (g2)
                p.gnss = gnssPlace(b, at + 10, false);
            if (occupied(p.time))
                card.places.append(p);
        });
        break;
    case ControlActivityData: {
        ControlActivity c{b.u8(0), b.be(1, 4), b.u8(5), b.u8(6), ia5(b, 7, 16), registration(b, 23),
                          b.be(38, 4), b.be(42, 4)};
        // An unused record leaves the control unset, which is what combine tests for.
        if (occupied(c.time))
            card.control = c;
        break;
    }
    case SpecificConditions: {
        auto read = [&](int at) {
            if (const qint64 time = b.be(at, 4); occupied(time))
                card.conditions.append({time, b.u8(at + 4)});
        };
        // The first generation has no pointer, so its slots are read as they stand and the sort
        // below puts them in order.
        if (g2) {
            ring(b, 2, ConditionRecordLength, read);
        } else {
            for (int at = 0; at + ConditionRecordLength <= b.size(); at += ConditionRecordLength)
                read(at);
        }
        byTime(card.conditions);
        break;
    }
    case VehicleUnitsUsed:
        ring(b, 2, VehicleUnitRecordLength, [&](int at) {
            VehicleUnitUse u{b.be(at, 4), b.u8(at + 4), b.u8(at + 5), ia5(b, at + 6, 4)};
            if (occupied(u.time))
                card.vehicleUnits.append(u);
        });
        break;
    case GnssPlaces:
        ring(b, 2, GnssDrivingRecordLength, [&](int at) {
            GnssDrivingRecord r{b.be(at, 4), gnssPlace(b, at + 4, false), int(b.be(at + 15, 3))};
            if (occupied(r.time))
                card.gnssDriving.append(r);
        });
        break;
    case PlacesAuthentication:
    case GnssPlacesAuthentication:
        ring(b, 2, AuthStatusRecordLength, [&](int at) {
            if (const qint64 time = b.be(at, 4); occupied(time))
                (id == PlacesAuthentication ? app.placeAuthentication : app.gnssAuthentication)[time] = b.u8(at + 4);
        });
        break;
    case BorderCrossings:
        ring(b, 2, BorderCrossingRecordLength, [&](int at) {
            BorderCrossing c{0, b.u8(at), b.u8(at + 1), gnssPlace(b, at + 2, true), int(b.be(at + 14, 3))};
            // The record carries no time apart from that of its position, which therefore also
            // decides whether the slot is used.
            c.time = c.place.time;
            if (occupied(c.time))
                card.borderCrossings.append(c);
        });
        byTime(card.borderCrossings);
        break;
    case LoadUnloadOperations:
        ring(b, 2, LoadUnloadRecordLength, [&](int at) {
            LoadOperation l{b.be(at, 4), b.u8(at + 4), gnssPlace(b, at + 5, true), int(b.be(at + 17, 3))};
            if (occupied(l.time))
                card.loadOperations.append(l);
        });
        byTime(card.loadOperations);
        break;
    case LoadTypeEntries:
        ring(b, 2, LoadTypeRecordLength, [&](int at) {
            if (const qint64 time = b.be(at, 4); occupied(time))
                card.loadTypes.append({time, b.u8(at + 4)});
        });
        byTime(card.loadTypes);
        break;
    default: break; // chip, certificates, current usage, configurations: nothing the program shows
    }
}

// The records of `second` and, after them in time order, those of `first` whose key the second
// does not hold: what a first-generation tachograph wrote on the first application alone.
template<typename T, typename Key>
QList<T> merged(const QList<T> &first, const QList<T> &second, Key key)
{
    // Holds the keys of the second list only: records of the first are checked against the second,
    // not against each other. The result is not in overall time order, so callers sort it.
    QSet<QString> held;
    for (const T &x : second)
        held.insert(key(x));
    QList<T> out = second;
    for (const T &x : first)
        if (!held.contains(key(x)))
            out.append(x);
    return out;
}

// The file's content from its applications: a day (a vehicle, a place) the second generation
// holds is taken from it, one only the first holds from there; none counted twice.
CardFile combine(Application &first, Application &second)
{
    if (!second.present)
        return first.card;
    // A reference and not a copy: the statuses are written into the second application's own card
    // and so reach the result by either return below.
    CardFile &g2 = second.card;
    // the version 2 authentication statuses belong to the places and positions of their times
    for (PlaceRecord &p : g2.places)
        p.gnss.authentication = second.placeAuthentication.value(p.time, -1);
    for (GnssDrivingRecord &r : g2.gnssDriving)
        r.place.authentication = second.gnssAuthentication.value(r.time, -1);
    if (!first.present)
        return g2;
    const CardFile &g1 = first.card;
    // What is not replaced below, such as the identification, the vehicle units and the border
    // crossings, stays as the second generation has it.
    CardFile out = g2;
    QMap<QDate, DailyRecord> days;
    for (const DailyRecord &d : g1.days)
        days.insert(d.date, d);
    QSet<QDate> inSecond;
    for (const DailyRecord &d : g2.days) {
        inSecond.insert(d.date);
        const auto held = days.constFind(d.date);
        // Changes and distance are compared, the presence counter is not. The count is taken
        // before the insert below replaces the first generation's day.
        if (held != days.constEnd() && (held->changes != d.changes || held->distance != d.distance))
            ++out.daysDiffering;
        days.insert(d.date, d);
    }
    // QMap keeps its keys sorted, so the days come out oldest first without a sort.
    out.days = days.values();
    for (const DailyRecord &d : g1.days)
        out.daysOnlyInFirst += !inSecond.contains(d.date);

    // The same first use of the same vehicle is one entry, even if the two applications disagree
    // on its other values; the second generation's copy then stands.
    out.vehicles = merged(g1.vehicles, g2.vehicles, [](const VehicleUse &v) {
        return u"%1/%2/%3"_s.arg(v.firstUse).arg(v.vehicle.nation).arg(v.vehicle.number);
    });
    std::stable_sort(out.vehicles.begin(), out.vehicles.end(),
                     [](const VehicleUse &a, const VehicleUse &b) { return a.firstUse < b.firstUse; });
    out.places = merged(g1.places, g2.places,
                        [](const PlaceRecord &p) { return u"%1/%2"_s.arg(p.time).arg(p.entryType); });
    byTime(out.places);
    out.conditions = merged(g1.conditions, g2.conditions,
                            [](const SpecificCondition &c) { return u"%1/%2"_s.arg(c.time).arg(c.type); });
    byTime(out.conditions);
    // Events, and faults likewise, are taken whole from one generation and not merged record by
    // record.
    if (out.events.isEmpty())
        out.events = g1.events;
    if (out.faults.isEmpty())
        out.faults = g1.faults;
    // The later control wins and a tie keeps the second generation's. If neither has one, the
    // inner choice leaves it unset.
    if (!out.control || (g1.control && g1.control->time > out.control->time))
        out.control = g1.control ? g1.control : out.control;
    if (!out.licence)
        out.licence = g1.licence;
    out.lastDownload = std::max(g1.lastDownload, g2.lastDownload);
    return out;
}

} // namespace

QString cardText(const QByteArray &raw, int codePage)
{
    QByteArray bytes = raw;
    // The padding has to go before decoding, because 0xFF would otherwise become a printable
    // character in code page 1 and in 2.
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0' || quint8(bytes.back()) == 0xFF))
        bytes.chop(1);
    QString s;
    s.reserve(bytes.size());
    for (char ch : std::as_const(bytes)) {
        const quint8 c = quint8(ch);
        // The order of the branches matters: by the time the table is used, c is at least 0xA0, so
        // the index stays within 0 to 95. In code page 2 the byte 0xB1 takes entry 17, U+0105,
        // which is "ą". In other code pages ASCII is kept and higher bytes become a question mark.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            s.append(u' '); // a control character: nothing a card says may steer what shows it
        else if (c < 0x80 || codePage == 1)
            s.append(QChar(char16_t(c)));
        else if (codePage == 2)
            s.append(QChar(Latin2High[c - 0xA0]));
        else
            s.append(u'?');
    }
    return s.trimmed();
}

// On refusal the message goes to error, which may be null. On success error is left untouched, so
// the returned optional is what tells the outcome.
std::optional<CardFile> readCardFile(const QByteArray &bytes, const QString &fileName, QString *error)
{
    auto refuse = [&](const QString &message) -> std::optional<CardFile> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    const QString damaged = u"Plik „%1” jest uszkodzony: %2."_s;
    if (bytes.isEmpty())
        return refuse(u"Plik „%1” jest pusty."_s.arg(fileName));

    Application first, second;
    // Must be set before the first block is read, since defines, expectedLength and readBlock
    // choose their rules by it.
    second.generation = 2;
    QSet<quint16> chip; // the files of the card's master file, tagged with either application
    QStringList skipped;
    try {
        qsizetype at = 0;
        while (at < bytes.size()) {
            // A block header has five bytes: two of number, one of type, two of length, high byte
            // first. Type 0 is data of the first generation and 1 its signature; 2 and 3 are the
            // same for the second.
            if (bytes.size() - at < 5)
                throw Damage{u"plik kończy się w środku nagłówka bloku (bajt %1)"_s.arg(at)};
            const quint16 id = quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
            const quint8 type = quint8(bytes[at + 2]);
            const int length = (quint8(bytes[at + 3]) << 8) | quint8(bytes[at + 4]);
            // A type above 3 also picks the second application here, but such a block is turned
            // away below before app is changed.
            Application &app = type >= 2 ? second : first;
            const bool known = type <= 3 && (id == Icc || id == Ic || defines(app, id));
            // An unknown number with a valid type is passed over later in the file but not at its
            // start. Otherwise a file of another kind could be skipped block by block and end in a
            // misleading message.
            if (!known && (at == 0 || type > 3)) {
                if (at == 0 && id >> 8 == 0x76 && ((id & 0xFF) == 0x01 || (id & 0xFF) == 0x21 || (id & 0xFF) == 0x31))
                    return refuse(u"Plik „%1” pobrano z tachografu pojazdu, nie z karty kierowcy."_s.arg(fileName));
                if (at == 0)
                    return refuse(u"Plik „%1” nie jest plikiem karty kierowcy: nie zaczyna się blokiem karty."_s.arg(fileName));
                throw Damage{u"nieznany blok %1 w bajcie %2"_s.arg(blockName(id)).arg(at)};
            }
            // Tested after the kind of file is settled, so that a foreign file is not called
            // incomplete.
            if (bytes.size() - at - 5 < length)
                return refuse(u"Plik „%1” jest niekompletny: blok %2 kończy się za końcem pliku."_s.arg(fileName, blockName(id)));
            const Bytes block(bytes.constData() + at + 5, length, id);
            // Moved on before the checks, so each continue below goes to the next block. Even an
            // empty block advances by five bytes, so the loop ends.
            at += 5 + length;
            if (!known) {
                // a block of the card's issuer (a national certificate or signature): skipped
                skipped.append(u"%1 (%2 B)"_s.arg(hexId(id)).arg(length));
                // A signature of the skipped block carries the same unknown number and is skipped
                // the same way, so none is awaited.
                app.lastData = 0;
                continue;
            }
            if (type == 1 || type == 3) {
                // The signature must name the last data block of its own application. Clearing
                // lastData afterwards means that a second signature for the same block is refused.
                if (id != app.lastData)
                    throw Damage{u"podpis bloku %1 nie stoi za jego danymi"_s.arg(blockName(id))};
                const bool fits = type == 1 ? length == FirstSignatureLength
                                            : (length == 64 || length == 96 || length == 128 || length == 132);
                if (!fits)
                    throw Damage{type == 1 ? u"podpis bloku %1 ma długość %2 zamiast %3"_s.arg(blockName(id)).arg(length).arg(FirstSignatureLength)
                                           : u"podpis bloku %1 ma długość %2 zamiast 64, 96, 128 lub 132"_s.arg(blockName(id)).arg(length)};
                app.lastData = 0;
                continue;
            }
            // The chip's two files are tracked across both applications, so a repeat is refused
            // even when the copies are tagged with different generations.
            if (id == Icc || id == Ic) {
                if (chip.contains(id))
                    throw Damage{u"blok %1 występuje dwa razy"_s.arg(blockName(id))};
                chip.insert(id);
            } else {
                if (app.seen.contains(id))
                    throw Damage{u"blok %1 występuje dwa razy"_s.arg(blockName(id))};
                // Has to come before expectedLength, which would work with counts of 0 and put the
                // blame on the block's length.
                if (needsCounts(id) && !app.haveCounts)
                    throw Damage{u"blok %1 stoi przed identyfikacją aplikacji"_s.arg(blockName(id))};
                if (needsV2Counts(id) && !app.haveV2Counts)
                    throw Damage{u"blok %1 stoi przed identyfikacją aplikacji w wersji 2"_s.arg(blockName(id))};
            }
            // readBlock uses fixed offsets and takes the record layout for granted, so the length
            // is settled first. Asking for equality also refuses a block with bytes left over.
            const int expected = expectedLength(id, app, block);
            if (expected >= 0 && length != expected)
                throw Damage{u"blok %1 ma długość %2 zamiast %3"_s.arg(blockName(id)).arg(length).arg(expected)};
            if (expected < 0 && (length < ShortestCertificate || length > LongestCertificate))
                throw Damage{u"blok %1 ma długość %2 zamiast od %3 do %4"_s.arg(blockName(id)).arg(length)
                                 .arg(ShortestCertificate)
                                 .arg(LongestCertificate)};
            readBlock(id, block, app);
            app.present = app.present || (id != Icc && id != Ic);
            app.seen.insert(id);
            app.lastData = id;
        }
        for (Application *app : {&first, &second}) {
            if (!app->present)
                continue;
            // Each application present must hold all three itself; the other one cannot stand in
            // for it.
            for (quint16 id : {ApplicationIdentification, Identification, DriverActivityData})
                if (!app->seen.contains(id))
                    throw Damage{second.present && first.present
                                     ? u"brak bloku %1 w aplikacji %2 generacji"_s.arg(blockName(id), app == &first ? u"pierwszej"_s : u"drugiej"_s)
                                     : u"brak bloku %1"_s.arg(blockName(id))};
        }
        if (!first.present && !second.present)
            throw Damage{u"brak bloku %1"_s.arg(blockName(ApplicationIdentification))};
        // combine merges by date and time alone and would mix the records of two cards without
        // noticing.
        if (first.present && second.present
            && first.card.identification.cardNumber != second.card.identification.cardNumber)
            throw Damage{u"numer karty w aplikacji pierwszej generacji (%1) różni się od drugiej (%2)"_s.arg(
                first.card.identification.cardNumber, second.card.identification.cardNumber)};
    } catch (const Damage &d) {
        // The two-argument arg fills both markers in one pass, so a "%2" inside the file's name is
        // not taken for a marker.
        return refuse(damaged.arg(fileName, d.what));
    }
    CardFile card = combine(first, second);
    // One application of the second generation is enough, even when the file also holds the first.
    card.generation = second.present ? 2 : 1;
    card.version = second.present ? second.version : 1;
    card.skippedBlocks = skipped;
    return card;
}

QString nationSign(int nation)
{
    // The nation code is the index, so the order is part of the data: an entry added in the middle
    // would shift those after it. 40 gives "PL", and 56, just past the end, is shown as a number.
    static const char *const signs[] = {
        "",   "A",  "AL", "AND", "ARM", "AZ", "B",  "BG", "BIH", "BY",  "CH",  "CY", "CZ",
        "D",  "DK", "E",  "EST", "F",   "FIN", "FL", "FR", "UK", "GE",  "GR",  "H",  "HR",
        "I",  "IRL", "IS", "KZ", "L",   "LT", "LV", "M",  "MC", "MD",  "MK",  "N",  "NL",
        "P",  "PL", "RO", "RSM", "RUS", "S",  "SK", "SLO", "TM", "TR", "UA",  "V",  "YU",
        "MNE", "SRB", "UZ", "TJ",
    };
    if (nation >= 0 && nation < int(std::size(signs)))
        return QString::fromLatin1(signs[nation]);
    switch (nation) {
    case 0xFD: return u"EC"_s;
    case 0xFE: return u"EUR"_s;
    case 0xFF: return u"WLD"_s;
    default: return QString::number(nation);
    }
}

bool isCountry(int nation)
{
    return nation != 0 && nation != 0xFD && nation != 0xFE;
}

QString positionText(const GnssPlace &place)
{
    if (!place.known())
        return {};
    auto part = [](int value, QChar positive, QChar negative, int degreeDigits) {
        // A coordinate is degrees times 1000 plus tenths of a minute: 52137 is 52 degrees and 137
        // tenths, shown as 52°13,7′N. The sign comes off first because the quotient and remainder
        // of a negative number would carry it too; it returns as the letter, with 0 shown as N or
        // E.
        const int v = std::abs(value);
        const int degrees = v / 1000, tenths = v % 1000;
        return u"%1°%2,%3′%4"_s.arg(degrees, degreeDigits, 10, QLatin1Char('0'))
            .arg(tenths / 10, 2, 10, QLatin1Char('0'))
            .arg(tenths % 10)
            .arg(value < 0 ? negative : positive);
    };
    // Two digits is a minimum width: 5 degrees is shown as 05, 100 degrees in full.
    return part(place.latitude, u'N', u'S', 2) + u' ' + part(place.longitude, u'E', u'W', 2);
}

} // namespace tachograph
