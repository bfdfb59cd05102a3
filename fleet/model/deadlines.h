#pragma once

#include "fleet/model/lists.h"
#include "fleet/model/pace.h"
#include "fleet/model/urgency.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QElapsedTimer;

namespace data
{
class Connection;
class Query;
} // namespace data

namespace fleet
{

// One obligation of a vehicle: an insurance policy's or vignette's "Ważna do", a periodic
// obligation's "valid until", or the next service, due at a mileage rather than a date.
struct Deadline {
    QString vehicleKey;
    QString vehicle; // how the user knows the vehicle: its registration number, or make and type
    QString what;    // "OC", "AC", "NW", "Winieta (...)", the kind of the periodic obligation,
                     // or "Przegląd serwisowy"
    QDate date;      // none for the service by mileage
    bool insurance = true; // kept on the insurance page; else on "Eksploatacja"
    // the service by mileage: due at this odometer, so many km left (negative once passed),
    // soon within a tenth of the interval
    bool mileage = false;
    qint64 dueAt = 0;
    qint64 kmLeft = 0;
    Urgency mileageUrgency = Urgency::Later;
    // whose it is: a vehicle's (vehicleKey, vehicle), a driver's (his key and name) or the
    // firm's ("Firma"); the page of its dialog it is kept on (-1: as `insurance` says)
    Owner owner = Owner::Vehicle;
    int page = -1;
    // something missing rather than running out (no certified copy in a vehicle): overdue now
    bool missing = false;
    // the service by mileage of a vehicle with an interval and no service recorded: nothing to
    // count from, so the user is asked to record the last one (soon, never overdue)
    bool unrecorded = false;
    // the service by mileage: the day the vehicle is expected to reach it at its pace (none
    // when the pace is not known)
    QDate estimate = {};
};

// The same for any deadline: a service by mileage is as urgent as its kilometres say, or its
// expected day when that comes first.
Urgency urgencyOf(const Deadline &deadline, const QDate &today, int soonDays = 14);
// "dziś", "1 dzień", "14 dni", "po terminie 3 dni"
QString daysLeftText(const QDate &date, const QDate &today);
// When: the date as dd.MM.yyyy, or "przy 415 880 km"; and what is left: daysLeftText, or
// "za 1 200 km", "po terminie 300 km". A service never recorded: "nie zapisano żadnego", and
// the interval, "co 30 000 km".
QString whenText(const Deadline &deadline);
QString leftText(const Deadline &deadline, const QDate &today);

// The deadlines of every vehicle of a fleet file, read at once. Of the rows of one kind of one
// vehicle only the one valid longest counts: a renewed policy or a repeated inspection
// supersedes the earlier rows of its kind. Rows without a valid date, and rows tied to no
// vehicle of the register, count for nothing. Insurance kinds are the four tables (vignettes
// also by their issuer: a vignette of one country does not renew another's); periodic
// obligations are of the kind their row names. Independent of the day: the day is given to
// the questions. GUI thread only.
class FleetDeadlines
{
public:
    // Reads the tables of the fleet file's current layout. Raises data::Error with SQLite's
    // message.
    static FleetDeadlines read(data::Connection *db);

    // The same read taken in parts, for a large fleet that must not hold up the window: each
    // part reads so many rows, or until a clock passes a time; the statement in progress stays
    // open on the connection between parts.
    class Reader
    {
    public:
        explicit Reader(data::Connection *db);
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;

        // Reads at most `rows` rows, and with a clock stops once it shows `millis` elapsed;
        // true when everything is read. Raises data::Error with SQLite's message.
        bool read(std::size_t rows, const QElapsedTimer *clock = nullptr, qint64 millis = 0);
        // What has been read, once read() said it is done.
        FleetDeadlines take();

    private:
        struct Hash {
            using is_transparent = void;
            std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
        };
        bool prepareNext();
        void takeRow();
        void finish();

        data::Connection *m_db;
        std::unique_ptr<FleetDeadlines> m_result;
        int m_source = -1; // -1: the vehicles; then the dated tables in turn, then the services
        std::unique_ptr<data::Query> m_statement;
        std::unordered_map<std::string_view, int, Hash, std::equal_to<>> m_byKey;
        std::unordered_map<std::string, int, Hash, std::equal_to<>> m_kindsByName; // as spelt
        std::unordered_map<std::string, int> m_kindsByKey; // folded
        // the keys of the withdrawn vehicles: their rows are neither deadlines nor unassigned
        std::unordered_map<std::string, int, Hash, std::equal_to<>> m_withdrawn;
        int m_tableKind = 0;
        bool m_done = false;
    };

    bool isEmpty() const { return m_vehicles.empty(); }
    // How many kilometres before it a service by mileage is soon; 0: a tenth of the vehicle's
    // interval.
    void setSoonKilometres(qint64 km) { m_soonKm = km; m_lastAsked = std::make_shared<Asked>(); }
    // Insurance rows (policies, vignettes) tied to no vehicle of the register: they wait in
    // "Nieprzypisane" and count for nothing until assigned.
    int unassignedPolicies() const { return m_unassignedPolicies; }
    // The vehicle's nearest current deadline: its earliest date, unless the service by mileage
    // is more urgent on `today` (or it has no date at all). Empty `what` when it has none.
    Deadline nearest(const QString &vehicleKey, const QDate &today) const;
    // The same for a key as the register's cell holds it (UTF-8), without a string made per
    // call; the last answer is remembered, as a list's column asks for each role of a row in
    // turn.
    const Deadline &nearest(std::string_view vehicleKey, const QDate &today) const;
    // The vehicle's current deadlines, earliest first, the service by mileage last (with the day
    // it is expected on `today`, when given, at the vehicle's pace).
    QList<Deadline> of(const QString &vehicleKey, const QDate &today = {}) const;
    // Every current deadline that is overdue on `today` or falls within `days` days after it,
    // and every service by mileage that is overdue or soon: the overdue ones first, each group
    // earliest first with the services by mileage after the dates.
    QList<Deadline> dueWithin(const QDate &today, int days) const;

private:
    struct Entry {
        int kind;
        qint64 day; // Julian day
    };
    struct Vehicle {
        std::string key;
        QString label;
        std::vector<Entry> entries;
        int nearest = -1; // index into entries
        qint64 mileage = -1, interval = -1, lastService = -1; // -1: not known
        QList<OdometerReading> readings; // of the fills and the services, for the pace
    };
    struct Kind {
        QString what;
        bool insurance;
    };
    Deadline deadline(const Vehicle &v, const Entry &e) const;
    // The vehicle's service by mileage; empty `what` when it has none.
    Deadline service(const Vehicle &v, const QDate &today) const;

    std::vector<Vehicle> m_vehicles;
    std::vector<Kind> m_kinds;
    QHash<QString, int> m_index; // key -> vehicle
    Deadline nearestOf(const Vehicle &v, const QDate &today) const;
    struct Asked {
        std::string key;
        QDate today;
        Deadline answer;
        bool valid = false;
        std::size_t vehicle = 0; // the vehicle of the last answer, for a list asked in order
    };
    mutable std::shared_ptr<Asked> m_lastAsked = std::make_shared<Asked>();
    int m_unassignedPolicies = 0;
    qint64 m_soonKm = 0;
};

} // namespace fleet
