/*
 * Recognises a file downloaded from a vehicle unit and reads the vehicle's identity, download time
 * and downloadable period from its opening overview. readVehicleUnitFile picks a parser by the
 * second byte: firstGeneration reads at fixed offsets, secondGeneration walks arrays that state
 * their own sizes. Both move the position of one shared Reader past what they parsed, so the
 * caller can check what follows. Damage found on the way is thrown and becomes the refusal
 * message. Certificates and signatures are stepped over, not verified.
 */
#include "tachograph/unitfile.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

struct Damage
{
    // A fragment set between "jest uszkodzony: " and the closing full stop, hence lower case
    // without its own punctuation.
    QString what;
};

// Offsets given to be() and raw() count from the start of the file, not from `at`. The bytes are
// held by reference and must outlive the reader.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}
    qsizetype at = 0;
    // The only bounds check, to be called before be() or raw(). Comparing with the remainder
    // avoids overflow in at + n: with 100 bytes and at = 98, asking for 5 throws because 2 < 5.
    void need(qsizetype n, const QString &what) const
    {
        if (n < 0 || m_bytes.size() - at < n)
            throw Damage{u"plik kończy się w środku przeglądu (%1)"_s.arg(what)};
    }
    // Big-endian, for at most 4 bytes: 01 2C gives 300. The quint8 cast keeps bytes from 0x80 up
    // from being sign-extended.
    quint32 be(qsizetype offset, int n) const
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | quint8(m_bytes[offset + i]);
        return v;
    }
    QByteArray raw(qsizetype offset, int n) const { return m_bytes.mid(offset, n); }
    qsizetype size() const { return m_bytes.size(); }

private:
    const QByteArray &m_bytes;
};

// Record types of the second generation's record arrays.
enum RecordType : quint8 {
    CurrentDateTime = 0x03,
    MemberStateCertificate = 0x04,
    Signature = 0x08,
    VehicleIdentificationNumber = 0x0A,
    VehicleRegistrationNumber = 0x0B,
    VuDownloadablePeriod = 0x13,
    VehicleRegistrationIdentification = 0x24,
};

void firstGeneration(Reader &r, VehicleUnitFile &out)
{
    // certificates (member state, unit) 2 x 194, VIN 17, registration 15, current time 4,
    // downloadable period 8, card slots 1, last download 58
    constexpr int Fixed = 194 + 194 + 17 + 15 + 4 + 8 + 1 + 58;
    // One check of all 491 bytes covers every fixed offset below; the VIN stands at 388, after the
    // two certificates.
    r.need(Fixed, u"dane pojazdu"_s);
    const qsizetype base = r.at;
    out.vin = cardText(r.raw(base + 388, 17), 1);
    // The 15 bytes are the nation, the code page and 13 characters.
    out.registration = {int(r.be(base + 405, 1)), cardText(r.raw(base + 407, 13), int(r.be(base + 406, 1)))};
    out.downloadTime = r.be(base + 420, 4);
    out.periodBegin = r.be(base + 424, 4);
    out.periodEnd = r.be(base + 428, 4);
    r.at += Fixed;
    r.need(1, u"blokady firm"_s);
    const int locks = int(r.be(r.at, 1));
    r.at += 1;
    // The count byte sets how much to skip: 3 locks take 294 bytes.
    r.need(qsizetype(locks) * 98, u"blokady firm"_s);
    r.at += qsizetype(locks) * 98;
    r.need(1, u"kontrole"_s);
    const int controls = int(r.be(r.at, 1));
    r.at += 1;
    r.need(qsizetype(controls) * 31, u"kontrole"_s);
    r.at += qsizetype(controls) * 31;
    r.need(128, u"podpis"_s);
    r.at += 128;
}

void secondGeneration(Reader &r, VehicleUnitFile &out)
{
    // record arrays, each a type, the size of a record and their number, up to the signature's
    const QHash<int, int> sizes{{CurrentDateTime, 4}, {VehicleIdentificationNumber, 17},
                                {VehicleRegistrationNumber, 14}, {VehicleRegistrationIdentification, 15},
                                {VuDownloadablePeriod, 8}};
    bool vin = false, registration = false;
    for (int arrays = 0;; ++arrays) {
        r.need(5, u"nagłówek zestawu zapisów"_s);
        const int type = int(r.be(r.at, 1)), size = int(r.be(r.at + 1, 2)), count = int(r.be(r.at + 3, 2));
        if (arrays == 0 && type != MemberStateCertificate)
            throw Damage{u"przegląd nie zaczyna się certyfikatem państwa"_s};
        // Only the types read below are held to a size, so their fixed-length reads stay inside
        // the array. Other types may have any size and are skipped by their header.
        if (sizes.contains(type) && (size != sizes.value(type) || count > 1))
            throw Damage{u"zestaw zapisów rodzaju %1 ma zapisy po %2 bajtów (liczba zapisów %3) zamiast jednego zapisu po %4"_s.arg(type, 2, 16, QLatin1Char('0'))
                             .arg(size)
                             .arg(count)
                             .arg(sizes.value(type))};
        r.at += 5;
        // Widened before multiplying, since 65535 x 65535 does not fit an int.
        const qsizetype length = qsizetype(size) * count;
        r.need(length, u"zestaw zapisów rodzaju %1"_s.arg(type, 2, 16, QLatin1Char('0')));
        const qsizetype data = r.at;
        r.at += length;
        // Without a record, the reads below would take bytes of the next array.
        if (count == 0)
            continue;
        switch (type) {
        case VehicleIdentificationNumber:
            out.vin = cardText(r.raw(data, 17), 1);
            vin = true;
            break;
        case VehicleRegistrationNumber:
            // This type carries no nation, so 0 is stored.
            out.registration = {0, cardText(r.raw(data + 1, 13), int(r.be(data, 1)))};
            registration = true;
            break;
        case VehicleRegistrationIdentification:
            out.registration = {int(r.be(data, 1)), cardText(r.raw(data + 2, 13), int(r.be(data + 1, 1)))};
            registration = true;
            break;
        case CurrentDateTime: out.downloadTime = r.be(data, 4); break;
        case VuDownloadablePeriod:
            out.periodBegin = r.be(data, 4);
            out.periodEnd = r.be(data + 4, 4);
            break;
        default: break;
        }
        // Tested after `at` has moved, which leaves it just past the signature for the caller's
        // check.
        if (type == Signature)
            break;
        if (arrays > 32)
            throw Damage{u"przegląd nie kończy się podpisem"_s};
    }
    // The flags tell that the arrays were present, not that their text is non-empty.
    if (!vin || !registration)
        throw Damage{u"przegląd nie podaje numeru VIN ani rejestracyjnego pojazdu"_s};
}

} // namespace

// `error` may be null and is written only on refusal; `fileName` serves the messages alone.
std::optional<VehicleUnitFile> readVehicleUnitFile(const QByteArray &bytes, const QString &fileName, QString *error)
{
    auto refuse = [&](const QString &message) -> std::optional<VehicleUnitFile> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    if (bytes.size() < 2 || quint8(bytes[0]) != 0x76
        || (quint8(bytes[1]) != 0x01 && quint8(bytes[1]) != 0x21 && quint8(bytes[1]) != 0x31))
        return refuse(u"Plik „%1” nie jest plikiem pobranym z tachografu: nie zaczyna się przeglądem."_s.arg(fileName));
    VehicleUnitFile out;
    const quint8 kind = quint8(bytes[1]);
    // 0x01 gives generation 1, 0x21 generation 2 version 1, 0x31 generation 2 version 2.
    out.generation = kind == 0x01 ? 1 : 2;
    out.version = kind == 0x31 ? 2 : 1;
    Reader r(bytes);
    r.at = 2;
    try {
        if (out.generation == 1)
            firstGeneration(r, out);
        else
            secondGeneration(r, out);
        // the next transfer, if any, begins with its own tag
        if (r.at < r.size() && (r.size() - r.at < 2 || quint8(bytes[r.at]) != 0x76))
            throw Damage{u"za przeglądem (bajt %1) nie stoi następna część pobrania"_s.arg(r.at)};
    } catch (const Damage &d) {
        // Both texts go in with one arg() call, so a "%2" in the file name is not taken for a
        // placeholder.
        return refuse(u"Plik „%1” jest uszkodzony: %2."_s.arg(fileName, d.what));
    }
    // Either of the two is enough to accept the file.
    if (out.vin.isEmpty() && out.registration.number.isEmpty())
        return refuse(u"Plik „%1” nie podaje ani numeru VIN, ani numeru rejestracyjnego pojazdu."_s.arg(fileName));
    return out;
}

} // namespace tachograph
