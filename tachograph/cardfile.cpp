#include "tachograph/cardfile.h"

#include <array>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

// The elementary files of a first-generation driver card, as tagged in a download.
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
    CardCertificate = 0xC100,
    CaCertificate = 0xC108,
};

constexpr int SignatureLength = 128;
constexpr int ActivityRecordHeader = 12;
constexpr int EventRecordLength = 24;
constexpr int VehicleRecordLength = 31;
constexpr int PlaceRecordLength = 10;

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
    case CardCertificate: name = u"certyfikat karty"_s; break;
    case CaCertificate: name = u"certyfikat CA"_s; break;
    default: return u"%1"_s.arg(id, 4, 16, QLatin1Char('0')).toUpper();
    }
    return u"%1 (%2)"_s.arg(name, u"%1"_s.arg(id, 4, 16, QLatin1Char('0')).toUpper());
}

// The fixed lengths of the first generation; 0: the length follows from the application
// identification.
int fixedLength(quint16 id)
{
    switch (id) {
    case Icc: return 25;
    case Ic: return 8;
    case ApplicationIdentification: return 10;
    case CardCertificate:
    case CaCertificate: return 194;
    case Identification: return 143;
    case CardDownload: return 4;
    case DrivingLicenceInfo: return 53;
    case CurrentUsage: return 19;
    case ControlActivityData: return 46;
    case SpecificConditions: return 280;
    default: return 0;
    }
}

bool isKnown(quint16 id)
{
    return fixedLength(id) != 0 || id == EventsData || id == FaultsData || id == DriverActivityData
        || id == VehiclesUsed || id == Places;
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
    Bytes(const char *data, int size, quint16 id) : m_data(data), m_size(size), m_id(id) {}

    int size() const { return m_size; }
    void need(int offset, int n) const
    {
        if (offset < 0 || n < 0 || offset > m_size - n)
            throw Damage{u"blok %1 jest za krótki"_s.arg(blockName(m_id))};
    }
    quint8 u8(int offset) const
    {
        need(offset, 1);
        return quint8(m_data[offset]);
    }
    quint32 be(int offset, int n) const
    {
        need(offset, n);
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(m_data[offset + i]);
        return v;
    }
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

// Text of a fixed field: blanks, NULs and 0xFF fillers at its end dropped.
QString text(QByteArray bytes, int codePage)
{
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0' || quint8(bytes.back()) == 0xFF))
        bytes.chop(1);
    QString s;
    s.reserve(bytes.size());
    for (char ch : std::as_const(bytes)) {
        const quint8 c = quint8(ch);
        if (c < 0x80 || codePage == 1)
            s.append(QChar(char16_t(c)));
        else if (codePage == 2 && c >= 0xA0)
            s.append(QChar(Latin2High[c - 0xA0]));
        else
            s.append(u'?');
    }
    return s;
}

QString ia5(const Bytes &b, int offset, int n)
{
    return text(b.raw(offset, n), 1);
}

// Name: a code page byte and 35 bytes.
QString name(const Bytes &b, int offset)
{
    return text(b.raw(offset + 1, 35), b.u8(offset));
}

VehicleRegistration registration(const Bytes &b, int offset)
{
    return {b.u8(offset), text(b.raw(offset + 2, 13), b.u8(offset + 1))};
}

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

QDate datef(const Bytes &b, int offset)
{
    const quint32 v = b.be(offset, 4);
    const int year = bcd(v >> 16, 4), month = bcd((v >> 8) & 0xFF, 2), day = bcd(v & 0xFF, 2);
    return year > 0 && month > 0 && day > 0 ? QDate(year, month, day) : QDate();
}

QList<CardEvent> events(const Bytes &b)
{
    QList<CardEvent> out;
    for (int at = 0; at + EventRecordLength <= b.size(); at += EventRecordLength) {
        CardEvent e{b.u8(at), b.be(at + 1, 4), b.be(at + 5, 4), registration(b, at + 9)};
        if (e.type != 0 || e.begin != 0)
            out.append(e);
    }
    return out;
}

// The cyclic buffer of daily records: walked back from the newest through each record's
// previous length to the oldest, every length checked against the buffer.
QList<DailyRecord> dailyRecords(const Bytes &b)
{
    const int oldest = int(b.be(0, 2)), newest = int(b.be(2, 2));
    const int size = b.size() - 4;
    if (size <= 0)
        return {};
    if (oldest >= size || newest >= size)
        throw Damage{u"wskaźnik zapisu dnia (%1) poza obszarem czynności (%2 bajtów)"_s.arg(qMax(oldest, newest)).arg(size)};
    auto byteAt = [&](qint64 pos) { return b.u8(4 + int(pos % size)); };
    auto word = [&](qint64 pos) { return quint16((byteAt(pos) << 8) | byteAt(pos + 1)); };

    QList<DailyRecord> back;
    int pos = newest;
    int expectedLength = -1;
    qint64 used = 0;
    for (;;) {
        const int previous = word(pos), length = word(pos + 2);
        if (length == 0 && back.isEmpty() && pos == oldest)
            return {}; // a card that recorded no day yet
        if (length < ActivityRecordHeader || (length - ActivityRecordHeader) % 2 != 0)
            throw Damage{u"zapis dnia w bajcie %1 ma złą długość (%2)"_s.arg(pos).arg(length)};
        if (expectedLength >= 0 && length != expectedLength)
            throw Damage{u"zapis dnia w bajcie %1 ma długość %2, a następny podaje %3"_s.arg(pos).arg(length).arg(expectedLength)};
        used += length;
        if (used > size)
            throw Damage{u"zapisy dni są dłuższe niż obszar czynności (%1 bajtów)"_s.arg(size)};
        DailyRecord day;
        const quint32 date = (quint32(word(pos + 4)) << 16) | word(pos + 6);
        day.date = QDate(1970, 1, 1).addDays(date / 86400);
        day.presenceCounter = bcd(word(pos + 8), 4);
        day.distance = word(pos + 10);
        const int changes = (length - ActivityRecordHeader) / 2;
        day.changes.reserve(changes);
        for (int i = 0; i < changes; ++i) {
            const quint16 change = word(pos + ActivityRecordHeader + 2 * qint64(i));
            const int minute = change & 0x7FF;
            if (minute >= 24 * 60 || (!day.changes.isEmpty() && minute < (day.changes.back() & 0x7FF)))
                throw Damage{u"zmiana czynności dnia %1 ma zły czas (%2 min)"_s.arg(day.date.toString(u"dd.MM.yyyy"_s)).arg(minute)};
            day.changes.append(change);
        }
        if (!back.isEmpty() && !(day.date < back.back().date))
            throw Damage{u"zapisy dni nie idą po kolei (%1)"_s.arg(day.date.toString(u"dd.MM.yyyy"_s))};
        back.append(day);
        if (pos == oldest)
            break;
        if (previous == 0)
            throw Damage{u"łańcuch zapisów dni urywa się w bajcie %1"_s.arg(pos)};
        expectedLength = previous;
        pos = int((qint64(pos) - previous % size + size) % size);
    }
    return QList<DailyRecord>(back.rbegin(), back.rend());
}

QList<VehicleUse> vehicles(const Bytes &b)
{
    const int count = (b.size() - 2) / VehicleRecordLength;
    const int newest = int(b.be(0, 2));
    if (count > 0 && newest >= count)
        throw Damage{u"wskaźnik najnowszego pojazdu (%1) poza liczbą zapisów (%2)"_s.arg(newest).arg(count)};
    QList<VehicleUse> out;
    for (int i = 1; i <= count; ++i) {
        const int at = 2 + ((newest + i) % count) * VehicleRecordLength;
        VehicleUse v{int(b.be(at, 3)), int(b.be(at + 3, 3)), b.be(at + 6, 4), b.be(at + 10, 4),
                     registration(b, at + 14), int(b.be(at + 29, 2))};
        if (v.firstUse != 0)
            out.append(v);
    }
    return out;
}

QList<PlaceRecord> places(const Bytes &b)
{
    const int count = (b.size() - 1) / PlaceRecordLength;
    const int newest = b.u8(0);
    if (count > 0 && newest >= count)
        throw Damage{u"wskaźnik najnowszego miejsca (%1) poza liczbą zapisów (%2)"_s.arg(newest).arg(count)};
    QList<PlaceRecord> out;
    for (int i = 1; i <= count; ++i) {
        const int at = 1 + ((newest + i) % count) * PlaceRecordLength;
        PlaceRecord p{b.be(at, 4), b.u8(at + 4), b.u8(at + 5), b.u8(at + 6), int(b.be(at + 7, 3))};
        if (p.time != 0)
            out.append(p);
    }
    return out;
}

struct Counts
{
    int eventsPerType = 0;
    int faultsPerType = 0;
    int activityLength = 0;
    int vehicleRecords = 0;
    int placeRecords = 0;
};

int expectedLength(quint16 id, const Counts &c)
{
    switch (id) {
    case EventsData: return 6 * c.eventsPerType * EventRecordLength;
    case FaultsData: return 2 * c.faultsPerType * EventRecordLength;
    case DriverActivityData: return 4 + c.activityLength;
    case VehiclesUsed: return 2 + c.vehicleRecords * VehicleRecordLength;
    case Places: return 1 + c.placeRecords * PlaceRecordLength;
    default: return fixedLength(id);
    }
}

void readBlock(quint16 id, const Bytes &b, CardFile &card, Counts &counts)
{
    switch (id) {
    case ApplicationIdentification:
        if (b.u8(0) != 1)
            throw Damage{u"to nie jest karta kierowcy (rodzaj karty %1)"_s.arg(b.u8(0))};
        counts = {b.u8(3), b.u8(4), int(b.be(5, 2)), int(b.be(7, 2)), b.u8(9)};
        if (counts.activityLength < ActivityRecordHeader)
            throw Damage{u"obszar czynności ma %1 bajtów"_s.arg(counts.activityLength)};
        break;
    case Identification: {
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
        if (id.cardNumber.isEmpty())
            throw Damage{u"karta nie ma numeru"_s};
        break;
    }
    case CardDownload: card.lastDownload = b.be(0, 4); break;
    case DrivingLicenceInfo: card.licence = DrivingLicence{name(b, 0), b.u8(36), ia5(b, 37, 16)}; break;
    case EventsData: card.events = events(b); break;
    case FaultsData: card.faults = events(b); break;
    case DriverActivityData: card.days = dailyRecords(b); break;
    case VehiclesUsed: card.vehicles = vehicles(b); break;
    case Places: card.places = places(b); break;
    case ControlActivityData: {
        ControlActivity c{b.u8(0), b.be(1, 4), b.u8(5), b.u8(6), ia5(b, 7, 16), registration(b, 23),
                          b.be(38, 4), b.be(42, 4)};
        if (c.time != 0)
            card.control = c;
        break;
    }
    case SpecificConditions:
        for (int at = 0; at + 5 <= b.size(); at += 5)
            if (const qint64 time = b.be(at, 4); time != 0)
                card.conditions.append({time, b.u8(at + 4)});
        break;
    default: break; // chip, certificates, current usage: nothing the program shows
    }
}

} // namespace

QString secondGenerationMessage()
{
    return u"Pliki kart drugiej generacji nie są jeszcze obsługiwane"_s;
}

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

    // The second generation's blocks are tagged 2 and 3: seen anywhere, the file is theirs.
    for (qsizetype at = 0; at + 5 <= bytes.size();) {
        const quint8 type = quint8(bytes[at + 2]);
        if (type == 2 || type == 3)
            return refuse(secondGenerationMessage());
        if (type > 3)
            break;
        at += 5 + ((quint8(bytes[at + 3]) << 8) | quint8(bytes[at + 4]));
    }

    CardFile card;
    Counts counts;
    QList<quint16> seen;
    quint16 lastData = 0;
    bool haveCounts = false;
    try {
        qsizetype at = 0;
        while (at < bytes.size()) {
            if (bytes.size() - at < 5)
                throw Damage{u"plik kończy się w środku nagłówka bloku (bajt %1)"_s.arg(at)};
            const quint16 id = quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
            const quint8 type = quint8(bytes[at + 2]);
            const int length = (quint8(bytes[at + 3]) << 8) | quint8(bytes[at + 4]);
            if (!isKnown(id) || type > 1) {
                if (at == 0)
                    return refuse(u"Plik „%1” nie jest plikiem karty kierowcy: nie zaczyna się blokiem karty."_s.arg(fileName));
                throw Damage{u"nieznany blok %1 w bajcie %2"_s.arg(blockName(id)).arg(at)};
            }
            if (bytes.size() - at - 5 < length)
                return refuse(u"Plik „%1” jest niekompletny: blok %2 kończy się za końcem pliku."_s.arg(fileName, blockName(id)));
            const Bytes block(bytes.constData() + at + 5, length, id);
            if (type == 1) {
                if (id != lastData)
                    throw Damage{u"podpis bloku %1 nie stoi za jego danymi"_s.arg(blockName(id))};
                if (length != SignatureLength)
                    throw Damage{u"podpis bloku %1 ma długość %2 zamiast %3"_s.arg(blockName(id)).arg(length).arg(SignatureLength)};
                lastData = 0;
            } else {
                if (seen.contains(id))
                    throw Damage{u"blok %1 występuje dwa razy"_s.arg(blockName(id))};
                if (fixedLength(id) == 0 && !haveCounts)
                    throw Damage{u"blok %1 stoi przed identyfikacją aplikacji"_s.arg(blockName(id))};
                const int expected = expectedLength(id, counts);
                if (length != expected)
                    throw Damage{u"blok %1 ma długość %2 zamiast %3"_s.arg(blockName(id)).arg(length).arg(expected)};
                readBlock(id, block, card, counts);
                haveCounts = haveCounts || id == ApplicationIdentification;
                seen.append(id);
                lastData = id;
            }
            at += 5 + length;
        }
        for (quint16 id : {ApplicationIdentification, Identification, DriverActivityData})
            if (!seen.contains(id))
                throw Damage{u"brak bloku %1"_s.arg(blockName(id))};
    } catch (const Damage &d) {
        return refuse(damaged.arg(fileName, d.what));
    }
    return card;
}

QString nationSign(int nation)
{
    static const char *const signs[] = {
        "",   "A",  "AL", "AND", "ARM", "AZ", "B",  "BG", "BIH", "BY",  "CH",  "CY", "CZ",
        "D",  "DK", "E",  "EST", "F",   "FIN", "FL", "FR", "UK", "GE",  "GR",  "H",  "HR",
        "I",  "IRL", "IS", "KZ", "L",   "LT", "LV", "M",  "MC", "MD",  "MK",  "N",  "NL",
        "P",  "PL", "RO", "RSM", "RUS", "S",  "SK", "SLO", "TM", "TR", "UA",  "V",  "YU",
    };
    if (nation >= 0 && nation < int(std::size(signs)))
        return QString::fromLatin1(signs[nation]);
    return QString::number(nation);
}

} // namespace tachograph
