#include "tachograph/dayview.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QTimeZone>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tachograph
{

namespace
{

constexpr int DayMinutes = 24 * 60;

QString clock(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toString(u"HH:mm"_s);
}

QString normalised(QString registration)
{
    registration.remove(u' ').remove(u'-');
    return registration.toUpper();
}

const QString Weekdays[] = {u"pn"_s, u"wt"_s, u"śr"_s, u"cz"_s, u"pt"_s, u"so"_s, u"nd"_s};

} // namespace

ActivityBar::ActivityBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TachographBar"_s);
    setAccessibleName(u"Czynności dnia"_s);
    setMinimumHeight(36);
}

void ActivityBar::setPeriods(const QList<Period> &periods)
{
    m_periods = periods;
    QStringList parts;
    for (const Period &p : periods)
        parts << u"%1–%2 %3"_s.arg(minutesText(int(p.begin)), minutesText(int(p.end)), activityText(p.activity));
    setAccessibleDescription(parts.join(u"; "_s));
    setToolTip(parts.join(u'\n'));
    update();
}

QColor ActivityBar::colour(Activity activity)
{
    switch (activity) {
    case Activity::Driving: return QColor(0xd6, 0x3b, 0x30);
    case Activity::Work: return QColor(0xf2, 0xa3, 0x1b);
    case Activity::Availability: return QColor(0x3a, 0x7b, 0xd5);
    case Activity::Rest: return QColor(0x3d, 0xa3, 0x4a);
    case Activity::Unknown: return QColor(0xb8, 0xb8, 0xb8);
    }
    return Qt::black;
}

QSize ActivityBar::sizeHint() const
{
    return {480, 44};
}

void ActivityBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF area = QRectF(rect()).adjusted(1, 1, -1, -14);
    painter.fillRect(area, colour(Activity::Unknown));
    const double perMinute = area.width() / DayMinutes;
    for (const Period &p : std::as_const(m_periods)) {
        // driving stands tallest, rest lowest, as on a printout
        const double share = p.activity == Activity::Driving ? 1.0
            : p.activity == Activity::Work                   ? 0.75
            : p.activity == Activity::Availability           ? 0.5
            : p.activity == Activity::Rest                   ? 0.3
                                                             : 1.0;
        const double h = area.height() * share;
        painter.fillRect(QRectF(area.left() + p.begin * perMinute, area.bottom() - h, p.length() * perMinute, h),
                         colour(p.activity));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    for (int hour = 0; hour <= 24; hour += 3) {
        const double x = area.left() + hour * 60 * perMinute;
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
        // the first and the last hour kept inside the bar's ends, not cut by them
        const Qt::Alignment align = hour == 0 ? Qt::AlignLeft : hour == 24 ? Qt::AlignRight : Qt::AlignHCenter;
        const QRectF box = hour == 0 ? QRectF(x, area.bottom() + 2, 30, 12)
                         : hour == 24 ? QRectF(x - 30, area.bottom() + 2, 30, 12)
                                      : QRectF(x - 15, area.bottom() + 2, 30, 12);
        painter.drawText(box, align | Qt::AlignVCenter, QString::number(hour));
    }
}

DayView::DayView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TachographDayView"_s);
    m_strip = new QListWidget(this);
    m_strip->setObjectName(u"TachographDays"_s);
    m_strip->setAccessibleName(u"Dni na karcie"_s);
    m_strip->setFlow(QListView::LeftToRight);
    m_strip->setWrapping(false);
    m_strip->setUniformItemSizes(true);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setFixedHeight(m_strip->fontMetrics().height() * 2 + 28);
    m_strip->setSpacing(2);
    m_bar = new ActivityBar(this);
    auto label = [this](const QString &name, const QString &accessible) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        l->setAccessibleName(accessible);
        l->setWordWrap(true);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    m_title = label(u"TachographDay"_s, u"Dzień"_s);
    m_totals = label(u"TachographTotals"_s, u"Sumy dnia"_s);
    m_weeks = label(u"TachographWeeks"_s, u"Jazda w tygodniu"_s);
    m_vehicles = label(u"TachographVehicles"_s, u"Pojazdy"_s);
    m_places = label(u"TachographPlaces"_s, u"Miejsca"_s);
    m_findings = label(u"TachographFindings"_s, u"Naruszenia"_s);

    auto *legend = new QHBoxLayout;
    for (Activity a : {Activity::Driving, Activity::Work, Activity::Availability, Activity::Rest, Activity::Unknown}) {
        auto *swatch = new QLabel(this);
        swatch->setFixedSize(12, 12);
        swatch->setStyleSheet(u"background: %1"_s.arg(ActivityBar::colour(a).name()));
        legend->addWidget(swatch);
        legend->addWidget(new QLabel(activityText(a), this));
        legend->addSpacing(8);
    }
    legend->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_strip);
    layout->addWidget(m_title);
    layout->addWidget(m_bar);
    layout->addLayout(legend);
    layout->addWidget(m_totals);
    layout->addWidget(m_weeks);
    layout->addWidget(m_vehicles);
    layout->addWidget(m_places);
    layout->addWidget(m_findings);
    layout->addStretch();

    connect(m_strip, &QListWidget::currentRowChanged, this, &DayView::choose);
    setActivities({});
}

void DayView::showDriver(const QString &dataFolder, const QStringList &cardNumbers, const QStringList &fleetRegistrations)
{
    setActivities(loadActivities(dataFolder, cardNumbers), fleetRegistrations);
}

void DayView::setActivities(const HeldActivities &held, const QStringList &fleetRegistrations)
{
    m_held = held;
    m_analysis = analyse(held.days);
    m_timeline = timeline(held.days);
    m_fleet.clear();
    for (const QString &r : fleetRegistrations)
        m_fleet << normalised(r);
    const QSignalBlocker blocker(m_strip);
    m_strip->clear();
    for (const DayTotals &t : std::as_const(m_analysis.days)) {
        auto *item = new QListWidgetItem(u"%1\n%2"_s.arg(Weekdays[t.day.dayOfWeek() - 1], t.day.toString(u"dd.MM"_s)));
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, t.day);
        item->setToolTip(t.day.toString(u"dd.MM.yyyy"_s));
        if (t.driving > 9 * 60)
            item->setForeground(ActivityBar::colour(Activity::Driving));
        m_strip->addItem(item);
    }
    m_strip->setCurrentRow(m_strip->count() - 1);
    m_strip->scrollToBottom();
    choose(m_strip->currentRow());
}

void DayView::choose(int row)
{
    if (row < 0 || row >= m_analysis.days.size()) {
        m_day = {};
        m_title->setText(u"Brak danych z karty kierowcy."_s);
        m_bar->setPeriods({});
        for (QLabel *l : {m_totals, m_weeks, m_vehicles, m_places, m_findings})
            l->clear();
        return;
    }
    const DayTotals &t = m_analysis.days[row];
    m_day = t.day;
    m_title->setText(u"%1 (czas UTC)"_s.arg(t.day.toString(u"dd.MM.yyyy"_s)));
    const qint64 from = minuteOf(t.day), to = from + DayMinutes;
    QList<Period> day;
    for (const Period &p : std::as_const(m_timeline))
        if (p.end > from && p.begin < to)
            day.append({std::max(p.begin, from) - from, std::min(p.end, to) - from, p.activity});
    m_bar->setPeriods(day);
    m_totals->setText(u"Jazda %1, praca %2, dyspozycyjność %3, odpoczynek %4, nieznane %5"_s.arg(
        minutesText(t.driving), minutesText(t.work), minutesText(t.availability), minutesText(t.rest),
        minutesText(t.unknown)));
    const QDate monday = mondayOf(t.day);
    for (const WeekTotals &w : std::as_const(m_analysis.weeks))
        if (w.monday == monday)
            m_weeks->setText(u"Jazda w tygodniu od %1: %2, w dwóch tygodniach: %3"_s.arg(
                monday.toString(u"dd.MM.yyyy"_s), minutesText(w.driving), minutesText(w.fortnight)));

    const qint64 fromSec = from * 60, toSec = to * 60;
    QStringList vehicles;
    for (const VehicleUse &v : std::as_const(m_held.vehicles)) {
        if (v.firstUse >= toSec || v.lastUse < fromSec)
            continue;
        const QString number = v.vehicle.number;
        QString line = u"%1 %2 (%3–%4, %5 km)"_s.arg(nationSign(v.vehicle.nation), number, clock(std::max(v.firstUse, fromSec)),
                                                     clock(std::min(v.lastUse, toSec - 60)))
                           .arg(std::max(0, v.odometerEnd - v.odometerBegin));
        if (m_fleet.contains(normalised(number)))
            line += u" – pojazd floty"_s;
        vehicles << line;
    }
    m_vehicles->setText(u"Pojazdy: "_s + (vehicles.isEmpty() ? u"brak"_s : vehicles.join(u"; "_s)));
    QStringList places;
    for (const PlaceRecord &p : std::as_const(m_held.places)) {
        if (p.time < fromSec || p.time >= toSec)
            continue;
        const bool begin = p.entryType % 2 == 0;
        places << u"%1 %2 %3 (%4 km)"_s.arg(begin ? u"początek"_s : u"koniec"_s, clock(p.time), nationSign(p.country))
                      .arg(p.odometer);
    }
    m_places->setText(u"Miejsca: "_s + (places.isEmpty() ? u"brak"_s : places.join(u"; "_s)));
    QStringList findings;
    for (const Finding &f : std::as_const(m_analysis.findings))
        if (f.day == t.day)
            findings << u"%1: %2 (dozwolone %3), %4, %5"_s.arg(ruleText(f.rule), minutesText(f.measured),
                                                              minutesText(f.allowed), seriousnessText(f.seriousness),
                                                              certaintyText(f.certain));
    m_findings->setText(u"Naruszenia: "_s + (findings.isEmpty() ? u"brak"_s : findings.join(u"\n"_s)));
    emit dayChosen(t.day);
}

} // namespace tachograph
