#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace tachograph
{

// A first-generation driver card file as downloaded (.ddd, .esm, .c1b): the card's elementary
// files one after another, each behind a tag of file identifier (2 bytes), type (0 data,
// 1 signature; 2 and 3 are the second generation's) and length (2 bytes, big-endian).
// Times on the card (TimeReal) are seconds since 1970-01-01 00:00 UTC, kept as they are.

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
};

// A place where a daily work period began or ended.
struct PlaceRecord
{
    qint64 time = 0;
    int entryType = 0; // 0 begin, 1 end, 2 begin entered by hand, 3 end entered by hand, ...
    int country = 0; // NationNumeric
    int region = 0;
    int odometer = 0;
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
    int type = 0; // 1 out of scope begin, 2 out of scope end, 3 ferry/train crossing
};

struct CardFile
{
    CardIdentification identification;
    std::optional<DrivingLicence> licence;
    qint64 lastDownload = 0; // 0: the file holds no card download block
    QList<CardEvent> events; // occupied records only, in the card's order
    QList<CardEvent> faults;
    QList<DailyRecord> days; // oldest first
    QList<VehicleUse> vehicles; // oldest first
    QList<PlaceRecord> places; // oldest first
    std::optional<ControlActivity> control;
    QList<SpecificCondition> conditions;
};

// The text a second-generation card file is refused with.
QString secondGenerationMessage();

// Reads the bytes of a card file. Every tag, length, pointer and count is checked before it
// is used; a file that is cut off, damaged or of another kind gives std::nullopt and *error
// the message for the user, naming `fileName` and what is wrong. Needs only QtCore, any thread.
std::optional<CardFile> readCardFile(const QByteArray &bytes, const QString &fileName, QString *error);

// The two-letter sign of a NationNumeric ("PL" for 0x28), or the number when unknown.
QString nationSign(int nation);

} // namespace tachograph
