#pragma once

#include "tachograph/abroad.h"
#include "tachograph/analysis.h"
#include "tachograph/store.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QListWidget;

namespace tachograph
{

// A bar of one day's activities in the colours drivers know, unknown time grey, with the
// borders crossed and the loads marked above it.
class ActivityBar : public QWidget
{
    Q_OBJECT
public:
    // A mark above the bar: minutes from the day's beginning and a short text ("PL→D").
    struct Mark
    {
        qint64 minute = 0;
        QString text;
        bool border = true; // false: a load or unload
    };

    explicit ActivityBar(QWidget *parent = nullptr);
    // The periods of one day, in minutes from its beginning (0..`length`: 1380, 1440 or 1500
    // on the days the clock changes), `dayStart` its beginning in UTC seconds and `clock` the
    // clock its hours are told by.
    void setPeriods(const QList<Period> &periods, qint64 dayStart = 0, int length = 24 * 60,
                    Clock clock = Clock::Utc, const QList<Mark> &marks = {});
    QList<Period> periods() const { return m_periods; }
    QList<Mark> marks() const { return m_marks; }
    static QColor colour(Activity activity);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Period> m_periods;
    QList<Mark> m_marks;
    qint64 m_dayStart = 0;
    int m_length = 24 * 60;
    Clock m_clock = Clock::Utc;
};

// The "Tachograf" page of a driver: a strip of the days held, and for the day chosen its bar
// (borders crossed and loads marked), totals, time abroad, borders, loads, specific conditions,
// vehicles by registration and VIN (the fleet's marked), places with their positions, the
// week's and fortnight's driving and the day's infringements. The day, its bar, totals and
// times are in Polish time, the day cut at Polish midnight; the week's driving and the
// infringements go by the card's UTC days, as Regulation (EC) No 561/2006 counts, and say so.
// GUI thread only.
class DayView : public QWidget
{
    Q_OBJECT
public:
    explicit DayView(QWidget *parent = nullptr);

    // Shows what is held of a driver; `fleetRegistrations` are the fleet's registration numbers
    // (and VINs), matched without regard to blanks, dashes and letter case. The newest day is
    // chosen.
    void setActivities(const HeldActivities &held, const QStringList &fleetRegistrations = {});
    // Reads a driver's cards from the data folder and shows them.
    void showDriver(const QString &dataFolder, const QStringList &cardNumbers,
                    const QStringList &fleetRegistrations = {});
    QDate currentDay() const { return m_day; }

signals:
    void dayChosen(QDate day);

private:
    void choose(int row);

    HeldActivities m_held;
    Analysis m_analysis;
    QList<Period> m_timeline;
    QStringList m_fleet;
    QDate m_day;
    QListWidget *m_strip;
    ActivityBar *m_bar;
    QLabel *m_title;
    QLabel *m_totals;
    QLabel *m_weeks;
    QLabel *m_vehicles;
    QLabel *m_places;
    QLabel *m_abroad;
    QLabel *m_borders;
    QLabel *m_loads;
    QLabel *m_conditions;
    QLabel *m_findings;
    QHash<QDate, AbroadDay> m_abroadDays;
};

} // namespace tachograph
