#pragma once

#include "tachograph/analysis.h"
#include "tachograph/store.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace tachograph
{

// A 24-hour bar of one day's activities in the colours drivers know; unknown time grey.
class ActivityBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityBar(QWidget *parent = nullptr);
    // The periods of one day (minutes from 00:00 UTC of the day, 0..1440).
    void setPeriods(const QList<Period> &periods);
    QList<Period> periods() const { return m_periods; }
    static QColor colour(Activity activity);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Period> m_periods;
};

// The "Tachograf" page of a driver: a strip of the days held, and for the day chosen its bar,
// totals, vehicles (registrations the fleet holds marked), places of start and end, the week's
// and fortnight's driving and the day's infringements. Times are shown in UTC as the card
// records them. GUI thread only.
class DayView : public QWidget
{
    Q_OBJECT
public:
    explicit DayView(QWidget *parent = nullptr);

    // Shows what is held of a driver; `fleetRegistrations` are the fleet's registration
    // numbers, matched without regard to blanks, dashes and letter case. The newest day is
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
    QLabel *m_findings;
};

} // namespace tachograph
