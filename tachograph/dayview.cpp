/*
 * Shows a driver's held days as a strip, with a painted bar and a column of text labels for the
 * day chosen. Records come in through setActivities, which runs the analysis once, keeps the
 * results in members and fills the strip; choose then reads those members for one row and writes
 * the bar and the labels. Strip rows and m_analysis.days share one index, so both have to be
 * filled together and in the same order. The bar keeps its own copy of what it was given and
 * repaints from that copy. Selecting another day goes straight to choose and reads nothing from
 * disk.
 */
#include "tachograph/dayview.h"

#include "tachograph/daylines.h"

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

// The clock that cuts the days, tells the times and bounds the time abroad on this page. Weekly
// driving and findings do not go through it: they come from analyse() as they are.
constexpr Clock Shown = Clock::Polish;

// dayOfWeek() gives 1 for Monday up to 7 for Sunday, so a day's entry stands at dayOfWeek() - 1.
const QString Weekdays[] = {u"pn"_s, u"wt"_s, u"śr"_s, u"cz"_s, u"pt"_s, u"so"_s, u"nd"_s};

} // namespace

ActivityBar::ActivityBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TachographBar"_s);
    setAccessibleName(u"Czynności dnia"_s);
    // The mark row and the hour labels take fixed strips of this height; what is left is the
    // coloured bar.
    setMinimumHeight(52);
}

// Stores the day for painting and writes the same content as text, since a painted bar tells a
// screen reader nothing. The periods come first, then the marks. On a day without a clock change a
// period from 480 to 615 reads "08:00–10:15" and the activity's name in Polish time. An empty list
// leaves a grey bar with empty texts.
void ActivityBar::setPeriods(const QList<Period> &periods, qint64 dayStart, int length, Clock clock,
                             const QList<Mark> &marks)
{
    m_periods = periods;
    m_marks = marks;
    m_dayStart = dayStart;
    // At least 1, because paintEvent divides the bar's width by it.
    m_length = std::max(1, length);
    m_clock = clock;
    // the hours as the clock tells them; the end of the day is 24:00
    auto hour = [&](qint64 minute) {
        // Left to clockText, the closing minute would read 00:00, the beginning of the next day.
        // On a 23-hour day that minute is 1380, not 1440.
        return minute >= length ? u"24:00"_s : clockText(dayStart + minute * 60, clock);
    };
    QStringList parts;
    for (const Period &p : periods)
        parts << u"%1–%2 %3"_s.arg(hour(p.begin), hour(p.end), activityText(p.activity));
    for (const Mark &m : marks)
        parts << u"%1 %2"_s.arg(hour(m.minute), m.text);
    setAccessibleDescription(parts.join(u"; "_s));
    setToolTip(parts.join(u'\n'));
    update();
}

// The one palette for the bar, the legend and the days marked on the strip, so a colour changed
// here changes in all three.
QColor ActivityBar::colour(Activity activity)
{
    switch (activity) {
    case Activity::Driving: return QColor(0xd6, 0x3b, 0x30);
    case Activity::Work: return QColor(0xf2, 0xa3, 0x1b);
    case Activity::Availability: return QColor(0x3a, 0x7b, 0xd5);
    case Activity::Rest: return QColor(0x3d, 0xa3, 0x4a);
    case Activity::Unknown: return QColor(0xb8, 0xb8, 0xb8);
    }
    // Reached by a value that none of the cases names.
    return Qt::black;
}

QSize ActivityBar::sizeHint() const
{
    return {480, 60};
}

// Paints from back to front: grey ground, periods, hour scale, marks. The order matters, as each
// layer may lie over the one before.
void ActivityBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int markRow = fontMetrics().height() + 2;
    // The top strip, one line of text high, is kept for the texts of the marks, and 14 pixels at
    // the bottom for the ticks and their hours.
    const QRectF area = QRectF(rect()).adjusted(1, 1 + markRow, -1, -14);
    // Grey over the whole width first, so that minutes no period covers show as unknown.
    painter.fillRect(area, colour(Activity::Unknown));
    // A bar 720 pixels wide gives 0.5 pixel a minute on a 1440-minute day, so a period beginning
    // at 480 starts 240 pixels from the left. A shorter or longer day fills the same width.
    const double perMinute = area.width() / m_length;
    for (const Period &p : std::as_const(m_periods)) {
        // driving stands tallest, rest lowest, as on a printout
        const double share = p.activity == Activity::Driving ? 1.0
            : p.activity == Activity::Work                   ? 0.75
            : p.activity == Activity::Availability           ? 0.5
            : p.activity == Activity::Rest                   ? 0.3
                                                             : 1.0;
        // Blocks stand on the area's lower edge: in an area 40 pixels high, work is 30 pixels
        // tall.
        const double h = area.height() * share;
        painter.fillRect(QRectF(area.left() + p.begin * perMinute, area.bottom() - h, p.length() * perMinute, h),
                         colour(p.activity));
    }
    painter.setPen(palette().color(QPalette::WindowText));
    // a tick every three hours of the day's length, labelled with the hour the clock shows
    // there (on the days the clock changes the labels skip or repeat an hour, as the day does)
    for (int minute = 0; minute <= m_length; minute += 180) {
        // The last tick is moved to the day's end instead of a multiple of 180. With 1440 minutes
        // the ticks close with 1260 and 1440, with 1380 they go from 1080 to 1380, and with 1500
        // from 1260 to 1500.
        const bool last = minute + 180 > m_length;
        if (last)
            minute = m_length;
        const double x = area.left() + minute * perMinute;
        painter.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 3));
        // The hour is taken from the moment, not from minute / 60. On 31 March 2024 in Polish time
        // minute 180 is 02:00 UTC, which the clock shows as 04:00, so the label is 4; toInt()
        // drops the leading zero.
        const QString label = last ? u"24"_s : QString::number(clockText(m_dayStart + minute * 60LL, m_clock).left(2).toInt());
        // the first and the last hour kept inside the bar's ends, not cut by them
        const Qt::Alignment align = minute == 0 ? Qt::AlignLeft : last ? Qt::AlignRight : Qt::AlignHCenter;
        const QRectF box = minute == 0 ? QRectF(x, area.bottom() + 2, 30, 12)
                         : last        ? QRectF(x - 30, area.bottom() + 2, 30, 12)
                                       : QRectF(x - 15, area.bottom() + 2, 30, 12);
        painter.drawText(box, align | Qt::AlignVCenter, label);
        if (last)
            break;
    }
    // borders crossed (a line through the bar, the countries above it) and loads (a triangle)
    for (const Mark &m : std::as_const(m_marks)) {
        const double x = area.left() + m.minute * perMinute;
        if (m.border) {
            painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
            painter.drawLine(QPointF(x, area.top() - 2), QPointF(x, area.bottom()));
            // The dashed pen is for the line alone; the text is drawn with a plain one.
            painter.setPen(palette().color(QPalette::WindowText));
            const int w = fontMetrics().horizontalAdvance(m.text) + 4;
            const double left = std::clamp(x - w / 2.0, double(area.left()), double(area.right() - w));
            painter.drawText(QRectF(left, 0, w, markRow), Qt::AlignCenter, m.text);
        } else {
            QPolygonF triangle;
            // The triangle points down and ends one pixel above the bar.
            triangle << QPointF(x - 5, area.top() - 8) << QPointF(x + 5, area.top() - 8) << QPointF(x, area.top() - 1);
            painter.setBrush(QColor(0x6a, 0x3d, 0x9a));
            painter.setPen(Qt::NoPen);
            painter.drawPolygon(triangle);
            // Pen and brush are put back, or the next mark would start with no pen and the
            // triangle's fill.
            painter.setPen(palette().color(QPalette::WindowText));
            painter.setBrush(Qt::NoBrush);
        }
    }
}

// Builds the widgets, connects the strip to choose and ends with the empty page. The widgets are
// children of the page and are deleted with it; the legend's layout passes to the page's layout at
// addLayout().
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
    // Each item holds two lines, the weekday above the date, hence twice the font's height; the 28
    // pixels are for what surrounds the text.
    m_strip->setFixedHeight(m_strip->fontMetrics().height() * 2 + 28);
    m_strip->setSpacing(2);
    m_bar = new ActivityBar(this);
    // Long lists wrap inside the page, and the text can be selected with the mouse to be copied.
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
    m_abroad = label(u"TachographAbroad"_s, u"Czas za granicą"_s);
    m_borders = label(u"TachographBorders"_s, u"Przekroczenia granic"_s);
    m_loads = label(u"TachographLoads"_s, u"Załadunki i rozładunki"_s);
    m_conditions = label(u"TachographConditions"_s, u"Warunki szczególne"_s);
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
    layout->addWidget(m_abroad);
    layout->addWidget(m_borders);
    layout->addWidget(m_loads);
    layout->addWidget(m_conditions);
    layout->addWidget(m_vehicles);
    layout->addWidget(m_places);
    layout->addWidget(m_weeks);
    layout->addWidget(m_findings);
    layout->addStretch();

    connect(m_strip, &QListWidget::currentRowChanged, this, &DayView::choose);
    // With no days this leads to choose(-1), which puts the no-data text in the title and clears
    // the other labels.
    setActivities({});
}

// The database is read in the calling thread, so the call returns when the whole history is
// loaded. Cards with nothing stored lead to the no-data page.
void DayView::showDriver(const QString &dataFolder, const QStringList &cardNumbers, const QStringList &fleetRegistrations)
{
    setActivities(loadActivities(dataFolder, cardNumbers), fleetRegistrations);
}

// Replaces all that is shown. The derived members are computed before the strip is filled, because
// choose reads them: m_analysis has the judged UTC days, weeks and findings, m_timeline the
// continuous periods that are cut again at Polish midnight.
void DayView::setActivities(const HeldActivities &held, const QStringList &fleetRegistrations)
{
    m_held = held;
    m_analysis = analyse(held.days);
    m_timeline = timeline(held.days);
    m_fleet.clear();
    // Brought once to the form dayLines compares by: "wx 1234-a" and "WX1234A" both become
    // "WX1234A".
    for (const QString &r : fleetRegistrations)
        m_fleet << normalisedVehicle(r);
    QList<QDate> days;
    for (const DayTotals &t : std::as_const(m_analysis.days))
        days << t.day;
    // Worked out for all the days in one call and kept by date, so that choose only looks its day
    // up.
    m_abroadDays.clear();
    for (const AbroadDay &a : timeAbroad(days, held.borderCrossings, held.places, Shown))
        m_abroadDays.insert(a.day, a);
    // clear() and setCurrentRow() would otherwise set off choose() while the strip is being
    // rebuilt. With the signals held back it runs once, from the explicit call at the end.
    const QSignalBlocker blocker(m_strip);
    m_strip->clear();
    for (const QDate &day : std::as_const(days)) {
        auto *item = new QListWidgetItem(u"%1\n%2"_s.arg(Weekdays[day.dayOfWeek() - 1], day.toString(u"dd.MM"_s)));
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(Qt::UserRole, day);
        item->setToolTip(day.toString(u"dd.MM.yyyy"_s));
        // Driving of more than nine hours between two Polish midnights colours the day: 541
        // minutes do, 540 do not. This is counted apart from the findings, which go by UTC days.
        if (totalsOfDay(m_timeline, day, Shown).driving > 9 * 60)
            item->setForeground(ActivityBar::colour(Activity::Driving));
        m_strip->addItem(item);
    }
    // The last row is chosen, so the days have to come oldest first for it to be the newest. With
    // an empty strip the row is -1.
    m_strip->setCurrentRow(m_strip->count() - 1);
    m_strip->scrollToBottom();
    choose(m_strip->currentRow());
}

// Writes one day into the bar and the labels, called by the strip and by setActivities. A row
// outside m_analysis.days clears the page and m_day and emits nothing. Otherwise dayChosen goes
// out last, when currentDay() and the labels already belong to the new day.
void DayView::choose(int row)
{
    if (row < 0 || row >= m_analysis.days.size()) {
        m_day = {};
        m_title->setText(u"Brak danych z karty kierowcy."_s);
        m_bar->setPeriods({});
        for (QLabel *l : {m_totals, m_weeks, m_vehicles, m_places, m_abroad, m_borders, m_loads, m_conditions, m_findings})
            l->clear();
        return;
    }
    const QDate day = m_analysis.days[row].day;
    m_day = day;
    m_title->setText(u"%1 (%2)"_s.arg(day.toString(u"dd.MM.yyyy"_s), clockName(Shown)));
    // The end is the next day's beginning, not 24 hours added, so the days of a clock change get
    // their 23 or 25 hours.
    const qint64 from = dayStart(day, Shown), to = dayStart(day.addDays(1), Shown);
    QList<ActivityBar::Mark> marks;
    // The end of the day is excluded, so a crossing at midnight belongs to the day that begins.
    // One at 620 minutes and 30 seconds gets minute 620. When the code left is no country, the
    // mark has the country entered alone.
    for (const BorderCrossing &x : std::as_const(m_held.borderCrossings))
        if (x.time >= from && x.time < to)
            marks.append({(x.time - from) / 60,
                          isCountry(x.countryLeft) ? u"%1→%2"_s.arg(nationSign(x.countryLeft), nationSign(x.countryEntered))
                                                   : nationSign(x.countryEntered),
                          true});
    for (const LoadOperation &l : std::as_const(m_held.loadOperations))
        if (l.time >= from && l.time < to)
            marks.append({(l.time - from) / 60, operationText(l.operation), false});
    // Crossings and loads were gathered in two runs; sorted, they read in order of time in the
    // bar's description. The stable sort keeps a crossing ahead of a load of the same minute.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const ActivityBar::Mark &a, const ActivityBar::Mark &b) { return a.minute < b.minute; });
    m_bar->setPeriods(periodsOfDay(m_timeline, day, Shown), from, int((to - from) / 60), Shown, marks);
    const DayTotals t = totalsOfDay(m_timeline, day, Shown);
    m_totals->setText(u"Jazda %1, praca %2, dyspozycyjność %3, odpoczynek %4, nieznane %5"_s.arg(
        minutesText(t.driving), minutesText(t.work), minutesText(t.availability), minutesText(t.rest),
        minutesText(t.unknown)));
    // A date with no entry falls back on an AbroadDay that holds just the date.
    m_abroad->setText(u"Za granicą: "_s + abroadText(m_abroadDays.value(day, AbroadDay{day})));

    const DayLines lines = dayLines(m_held, day, Shown, m_fleet);
    // An empty list reads "brak", so that a label with nothing recorded does not look unfilled.
    auto list = [](const QStringList &items) { return items.isEmpty() ? u"brak"_s : items.join(u"; "_s); };
    m_borders->setText(u"Granice: "_s + list(lines.borders));
    m_loads->setText(u"Załadunki i rozładunki: "_s + list(lines.loads));
    m_conditions->setText(u"Warunki szczególne: "_s + list(lines.conditions));
    m_vehicles->setText(u"Pojazdy: "_s + list(lines.vehicles));
    m_places->setText(u"Miejsca: "_s + list(lines.places));

    // the rules count UTC days and weeks from Monday 00:00 UTC
    const QDate monday = mondayOf(day);
    // Cleared first, because the loop writes nothing when the analysis has no week with this
    // Monday, and the text of the day chosen before would stay.
    m_weeks->clear();
    for (const WeekTotals &w : std::as_const(m_analysis.weeks))
        if (w.monday == monday)
            m_weeks->setText(u"Jazda w tygodniu od %1: %2, w dwóch tygodniach: %3 (doby i tygodnie czasu UTC, "
                             "jak liczy rozporządzenie 561/2006)"_s.arg(monday.toString(u"dd.MM.yyyy"_s),
                                                                         minutesText(w.driving), minutesText(w.fortnight)));
    // A finding's day is a UTC day and is matched by its date alone to the Polish day shown; the
    // label's heading therefore names UTC.
    QStringList findings;
    for (const Finding &f : std::as_const(m_analysis.findings))
        if (f.day == day)
            findings << u"%1: %2 (dozwolone %3), %4, %5"_s.arg(ruleText(f.rule), minutesText(f.measured),
                                                              minutesText(f.allowed), seriousnessText(f.seriousness),
                                                              certaintyText(f.certain));
    m_findings->setText(u"Naruszenia w dobie %1 UTC: "_s.arg(day.toString(u"dd.MM"_s))
                        + (findings.isEmpty() ? u"brak"_s : findings.join(u"\n"_s)));
    emit dayChosen(day);
}

} // namespace tachograph
