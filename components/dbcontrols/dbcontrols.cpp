#include "components/dbcontrols/dbcontrols.h"

#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"

#include <QAction>
#include <QCalendarWidget>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace components {

namespace {
// The field's value in the current row; null when the dataset is closed, has no row or
// lacks the field.
QVariant currentValue(data::DataSource *source, const QString &field)
{
    data::Dataset *ds = source->dataset();
    if (!ds->isOpen() || ds->currentRow() < 0 || ds->fieldIndex(field) < 0)
        return {};
    return ds->field(field);
}

template <typename Control> void follow(Control *control, data::DataSource *source)
{
    QObject::connect(source, &data::DataSource::currentRecordChanged, control, &Control::refresh);
    QObject::connect(source, &data::DataSource::stateChanged, control, &Control::refresh);
    QObject::connect(source, &QAbstractItemModel::modelReset, control, &Control::refresh);
}

// Puts a control's change into its field (auto-edit). `writing` keeps the control from
// re-reading meanwhile. A refused write shows the field's value again and its error is
// shown here, as the error handler would show it: raising it would unwind through the
// toolkit's key and signal handling, which is not built for exceptions (it leaks and can
// leave the widget half-updated).
template <typename Control>
void writeField(Control *control, bool &writing, data::DataSource *source, const QString &field,
                const QVariant &value)
{
    writing = true;
    const bool written = platform::runReported([&] { source->setFieldFromControl(field, value); });
    writing = false;
    if (!written)
        control->refresh();
}

// A date typed with one of these between its parts is read as if typed with dots.
bool isDateSeparator(QChar c)
{
    return c == u'.' || c == u',' || c == u'-' || c == u'/';
}

// The field's value read as a date: ISO text, also with a time after it; invalid for none.
QDate storedDate(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// The arrow of the button that opens the calendar.
QIcon calendarArrow()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    const QPointF corners[] = {{4.0, 6.0}, {12.0, 6.0}, {8.0, 11.0}};
    painter.drawPolygon(corners, 3);
    return QIcon(pixmap);
}
} // namespace

DBEdit::DBEdit(const QString &name, data::DataSource *source, const QString &field, QWidget *parent)
    : QLineEdit(parent), m_source(source), m_field(field)
{
    setObjectName(name);
    follow(this, source);
    // Every change of the text that refresh() did not make is the user's: typed, pasted, or
    // put in by an assistive tool through the accessibility interface (which sets the text
    // without a key).
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_refreshing)
            writeField(this, m_writing, m_source, m_field, text);
    });
    refresh();
}

void DBEdit::refresh()
{
    if (m_writing)
        return;
    const QVariant v = currentValue(m_source, m_field);
    const QString text = v.isNull() ? QString() : v.toString();
    if (text != this->text()) {
        const int pos = cursorPosition();
        m_refreshing = true;
        setText(text);
        m_refreshing = false;
        setCursorPosition(qMin(pos, int(text.size())));
    }
}

DBDateEdit::DBDateEdit(const QString &name, data::DataSource *source, const QString &field, QWidget *parent)
    : QLineEdit(parent), m_source(source), m_field(field)
{
    setObjectName(name);
    setMaxLength(10);
    setToolTip(u"Data w postaci dd.mm.rrrr"_s);
    QAction *open = addAction(calendarArrow(), QLineEdit::TrailingPosition);
    open->setObjectName(u"calendarButton"_s);
    open->setText(u"Kalendarz"_s);
    open->setToolTip(u"Kalendarz (Alt+Strzałka w dół)"_s);
    connect(open, &QAction::triggered, this, &DBDateEdit::showCalendar);
    if (source)
        follow(this, source);
    // Every change of the text that the picker did not make itself is the user's: typed,
    // pasted, or put in by an assistive tool through the accessibility interface (which sets
    // the text without a key).
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_refreshing)
            edited(text);
    });
    refresh();
}

QDate DBDateEdit::parseTyped(const QString &text)
{
    const QString t = text.trimmed();
    if (t.size() == 8 && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return QDate(t.mid(4, 4).toInt(), t.mid(2, 2).toInt(), t.left(2).toInt());
    QStringList parts;
    QString part;
    for (const QChar c : t) {
        if (isDateSeparator(c)) {
            parts << part;
            part.clear();
        } else if (c.isDigit() && c.unicode() < 128) {
            part += c;
        } else {
            return {};
        }
    }
    parts << part;
    if (parts.size() != 3 || parts[0].isEmpty() || parts[0].size() > 2 || parts[1].isEmpty() ||
        parts[1].size() > 2 || parts[2].size() != 4)
        return {};
    return QDate(parts[2].toInt(), parts[1].toInt(), parts[0].toInt());
}

QDate DBDateEdit::fieldDate() const
{
    return m_source ? storedDate(currentValue(m_source, m_field)) : m_unbound;
}

void DBDateEdit::store(const QDate &date)
{
    if (!m_source) {
        m_unbound = date;
        return;
    }
    writeField(this, m_writing, m_source, m_field, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant());
}

QDate DBDateEdit::date() const
{
    if (text().trimmed().isEmpty())
        return {};
    const QDate typed = parseTyped(text());
    return typed.isValid() ? typed : fieldDate();
}

bool DBDateEdit::isBlank() const
{
    return !date().isValid();
}

void DBDateEdit::setDate(const QDate &date)
{
    m_refreshing = true;
    setText(date.isValid() ? date.toString(displayFormat()) : QString());
    m_refreshing = false;
    store(date);
}

void DBDateEdit::clearDate()
{
    setDate(QDate());
}

void DBDateEdit::refresh()
{
    if (m_writing)
        return;
    const QDate d = fieldDate();
    // a date the user typed in a form of his own (1.3.1986) stays as typed while it is the field's
    if (d.isValid() && parseTyped(text()) == d)
        return;
    m_refreshing = true;
    setText(d.isValid() ? d.toString(displayFormat()) : QString());
    m_refreshing = false;
}

// Every text the user makes that is a whole date, or nothing, goes into the field at once;
// a text on the way to a date waits for more keys (or for commit()).
void DBDateEdit::edited(const QString &text)
{
    if (text.trimmed().isEmpty()) {
        store(QDate());
        return;
    }
    const QDate typed = parseTyped(text);
    if (typed.isValid() && typed != fieldDate())
        store(typed);
}

// On leaving the picker: a whole date is shown in the usual form; anything else gives way to
// the field's value, and the user is told why (after the focus has moved on, so that the box
// does not come between a click and the button clicked).
void DBDateEdit::commit()
{
    const QString typed = text().trimmed();
    if (typed.isEmpty() || parseTyped(typed).isValid()) {
        const QDate d = parseTyped(typed);
        if (d.isValid())
            setText(d.toString(displayFormat()));
        return;
    }
    refresh();
    QTimer::singleShot(0, this, [typed] {
        platform::showMessage(u"„%1” nie jest poprawną datą. Wpisz datę w postaci dd.mm.rrrr, na przykład 15.03.1986."_s.arg(typed));
    });
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) ||
        (key == Qt::Key_F4 && !(event->modifiers() & ~Qt::KeypadModifier))) {
        showCalendar();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        commit();
        QLineEdit::keyPressEvent(event); // and on to the dialog, as from a text field
        return;
    }
    const QString t = event->text();
    const bool typing = t.size() == 1 && t.at(0).isPrint() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typing) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
    const QChar c = t.at(0);
    const bool digit = c.isDigit() && c.unicode() < 128;
    if (!digit && !isDateSeparator(c))
        return; // a date has nothing else
    if (hasSelectedText() || cursorPosition() != text().size()) {
        // an edit inside the text: only the character, a dot for any separator
        insert(digit ? QString(c) : u"."_s);
        return;
    }
    const QString before = text();
    const qsizetype dots = before.count(u'.');
    const QString part = before.mid(before.lastIndexOf(u'.') + 1);
    if (!digit) {
        // one dot after a day or a month; a second one in a row, or a third, is not wanted
        if (!before.isEmpty() && !before.endsWith(u'.') && dots < 2)
            insert(u"."_s);
        return;
    }
    if (dots < 2 && part.size() >= 2)
        insert(u"."_s + c); // the dot the user left out
    else if (dots == 2 && part.size() >= 4)
        return; // the year is whole
    else
        insert(QString(c));
}

void DBDateEdit::focusOutEvent(QFocusEvent *event)
{
    // to the calendar or to another window the user is not done with the picker yet
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        commit();
    QLineEdit::focusOutEvent(event);
}

QCalendarWidget *DBDateEdit::calendarWidget()
{
    if (!m_calendar) {
        m_popup = new QFrame(this, Qt::Popup);
        m_popup->setObjectName(u"calendarPopup"_s);
        m_popup->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(m_popup);
        layout->setContentsMargins(1, 1, 1, 1);
        m_calendar = new QCalendarWidget(m_popup);
        m_calendar->setObjectName(u"calendar"_s);
        m_calendar->setGridVisible(false);
        layout->addWidget(m_calendar);
        connect(m_calendar, &QCalendarWidget::clicked, this, &DBDateEdit::picked);
        connect(m_calendar, &QCalendarWidget::activated, this, &DBDateEdit::picked);
    }
    return m_calendar;
}

void DBDateEdit::showCalendar()
{
    QCalendarWidget *calendar = calendarWidget();
    const QDate shown = date();
    if (shown.isValid()) {
        calendar->setSelectedDate(shown);
        calendar->setCurrentPage(shown.year(), shown.month());
    } else {
        const QDate today = platform::today();
        calendar->setSelectedDate(today);
        calendar->setCurrentPage(today.year(), today.month());
    }
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - m_popup->width())));
    }
    m_popup->move(at);
    m_popup->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::picked(const QDate &date)
{
    m_popup->hide();
    setFocus(Qt::PopupFocusReason);
    setDate(date);
}

DBMemo::DBMemo(const QString &name, data::DataSource *source, const QString &field, QWidget *parent)
    : QPlainTextEdit(parent), m_source(source), m_field(field)
{
    setObjectName(name);
    follow(this, source);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_refreshing)
            writeField(this, m_writing, m_source, m_field, toPlainText());
    });
    refresh();
}

void DBMemo::refresh()
{
    if (m_writing)
        return;
    const QVariant v = currentValue(m_source, m_field);
    const QString text = v.isNull() ? QString() : v.toString();
    if (text == toPlainText())
        return;
    m_refreshing = true;
    setPlainText(text);
    m_refreshing = false;
}

} // namespace components
