#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tachograph
{

// A driver card file as downloaded (.ddd, .esm, .c1b): the card's elementary files one after
// another, each behind a tag of file identifier (2 bytes), type and length (2 bytes,
// big-endian). The first generation's application is tagged 0 (data) and 1 (its signature);
// a second-generation ("smart") card adds its own application after it, tagged 2 and 3, in
// version 1 or version 2 (border crossings, loads). Times on the card (TimeReal) are seconds
// since 1970-01-01 00:00 UTC, kept as they are. Signatures and certificates are not verified.

struct VehicleRegistration
{
    int nation = 0; // NationNumeric
    QString number;
};

struct CardIdentification
{
    int issuingState = 0; // NationNumeric of the issuing member state
    QString cardNumber; // driver identification (14) + replacement and renewal index
    QString issuingAuthority;
    qint64 issueDate = 0;
    qint64 validityBegin = 0;
    qint64 expiryDate = 0;
    QString surname;
    QString firstNames;
    QDate birthDate; // invalid when the card holds none
    QString preferredLanguage;
};

struct DrivingLicence
{
    QString authority;
    int nation = 0;
    QString number;
};

// A position the second generation records: where the vehicle was when `time`.
struct GnssPlace
{
    static constexpr int Unknown = 0x7FFFFF;
    qint64 time = 0; // 0: no position recorded (the first generation)
    int accuracy = 0; // tenths of the receiver's dilution of precision
    int latitude = Unknown; // +-DDMM.M x 10 (north positive)
    int longitude = Unknown; // +-DDDMM.M x 10 (east positive)
    int authentication = -1; // version 2: 0 not authenticated, 1 authenticated; -1 not recorded
    bool known() const { return latitude != Unknown && longitude != Unknown; }
};

// An event or a fault the card recorded.
struct CardEvent
{
    int type = 0; // EventFaultType
    qint64 begin = 0;
    qint64 end = 0;
    VehicleRegistration vehicle;
};

// One day of the activity buffer: the date (00:00 UTC), the daily presence counter, the
// distance driven and the activity changes (ActivityChangeInfo words) in the order recorded.
struct DailyRecord
{
    QDate date;
    int presenceCounter = -1; // -1: not a valid BCD number
    int distance = 0; // km
    QList<quint16> changes;
};

struct VehicleUse
{
    int odometerBegin = 0;
    int odometerEnd = 0;
    qint64 firstUse = 0;
    qint64 lastUse = 0;
    VehicleRegistration vehicle;
    int blockCounter = 0;
    QString vin; // second generation only
};

// A place where a daily work period began or ended, or a country entered by hand.
struct PlaceRecord
{
    qint64 time = 0;
    // 0 begin, 1 end, 2 begin entered by hand, 3 end entered by hand, 4 begin assumed by the
    // vehicle unit, 5 end assumed by it
    int entryType = 0;
    int country = 0; // NationNumeric
    int region = 0;
    int odometer = 0;
    GnssPlace gnss; // second generation only
};

struct ControlActivity
{
    int type = 0;
    qint64 time = 0;
    int cardType = 0;
    int cardIssuingState = 0;
    QString cardNumber;
    VehicleRegistration vehicle;
    qint64 periodBegin = 0;
    qint64 periodEnd = 0;
};

struct SpecificCondition
{
    qint64 time = 0;
    // 1 out of scope begin, 2 out of scope end, 3 ferry/train crossing (the second generation:
    // its begin), 4 ferry/train crossing end
    int type = 0;
};

// A vehicle unit the card was used in (second generation).
struct VehicleUnitUse
{
    qint64 time = 0; // the first insertion of the period of use
    int manufacturer = 0;
    int deviceId = 0;
    QString softwareVersion;
};

// Where the vehicle was each time the accumulated driving reached a multiple of three hours.
struct GnssDrivingRecord
{
    qint64 time = 0;
    GnssPlace place;
    int odometer = 0;
};

// A border crossed (version 2); also written at card insertion with the country the vehicle
// stands in and no country left.
struct BorderCrossing
{
    qint64 time = 0; // the position's time
    int countryLeft = 0; // NationNumeric; 0: no information
    int countryEntered = 0;
    GnssPlace place;
    int odometer = 0;
};

// A load or unload operation entered (version 2).
struct LoadOperation
{
    qint64 time = 0;
    int operation = 0; // 1 load, 2 unload, 3 load and unload at once
    GnssPlace place;
    int odometer = 0;
};

// A type of load entered (version 2).
struct LoadTypeEntry
{
    qint64 time = 0;
    int loadType = 0; // 0 undefined, 1 goods, 2 passengers
};

struct CardFile
{
    int generation = 1; // 2: the file holds a second-generation application
    int version = 1; // of the second generation: 1 or 2
    CardIdentification identification;
    std::optional<DrivingLicence> licence;
    qint64 lastDownload = 0; // 0: the file holds no card download block
    QList<CardEvent> events; // occupied records only, in the card's order
    QList<CardEvent> faults;
    QList<DailyRecord> days; // oldest first
    QList<VehicleUse> vehicles; // oldest first
    QList<PlaceRecord> places; // oldest first
    std::optional<ControlActivity> control;
    QList<SpecificCondition> conditions; // oldest first
    QList<VehicleUnitUse> vehicleUnits; // oldest first
    QList<GnssDrivingRecord> gnssDriving; // oldest first
    QList<BorderCrossing> borderCrossings; // oldest first
    QList<LoadOperation> loadOperations; // oldest first
    QList<LoadTypeEntry> loadTypes; // oldest first
    // Where both applications are read: a day is taken from the second where it holds it
    int daysOnlyInFirst = 0; // days held by the first application alone (taken from it)
    int daysDiffering = 0; // days both hold, recorded differently
    QStringList skippedBlocks; // blocks the regulation does not define, skipped by their length
};

// Reads the bytes of a card file. Every tag, length, pointer and count is checked before it
// is used; a file that is cut off, damaged or of another kind gives std::nullopt and *error
// the message for the user, naming `fileName` and what is wrong. A block the regulation does
// not define (a national one) is skipped by its length and named in `skippedBlocks`. Needs
// only QtCore, any thread.
std::optional<CardFile> readCardFile(const QByteArray &bytes, const QString &fileName, QString *error);

// The two-letter sign of a NationNumeric ("PL" for 0x28), or the number when unknown.
QString nationSign(int nation);
// Whether a NationNumeric names a country at all (not "no information", "European
// Community" or "Europe").
bool isCountry(int nation);
constexpr int Poland = 0x28;

// "52°13,5′N 21°00,6′E"; empty for an unknown position.
QString positionText(const GnssPlace &place);

// The bytes of a card text field as the program shows them: the code page's characters, the
// fillers at its end dropped, every control character (C0, DEL, C1) replaced by a blank so that
// nothing a card holds can cut, split or steer a line, a file name or a terminal.
QString cardText(const QByteArray &bytes, int codePage);

} // namespace tachograph
