#include "components/dbcontrols/dbcontrols.h"

#include "data/dataset.h"
#include "data/datasource.h"
#include "platform/application.h"

#include <QCalendarWidget>
#include <QEvent>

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

// The value the date picker holds for "no date": its minimum, shown as a blank.
const QDate kBlankDate(1752, 9, 14);

// Opens the calendar of a blank date picker on the current month instead of its minimum.
class BlankCalendarPage : public QObject
{
public:
    explicit BlankCalendarPage(DBDateEdit *edit) : QObject(edit), m_edit(edit) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_edit->isBlank()) {
            const QDate today = QDate::currentDate();
            static_cast<QCalendarWidget *>(watched)->setCurrentPage(today.year(), today.month());
        }
        return false;
    }

private:
    DBDateEdit *m_edit;
};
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
    : QDateEdit(parent), m_source(source), m_field(field)
{
    setObjectName(name);
    setDisplayFormat(u"dd.MM.yyyy"_s);
    setCalendarPopup(true);
    setMinimumDate(kBlankDate);
    setSpecialValueText(u" "_s);
    // The calendar is built on the first mouse press or key (building it for every picker at
    // start would cost the start-up more than everything else of the pickers).
    follow(this, source);
    // Every change of the date counts, whether the user or the program made it.
    connect(this, &QDateEdit::dateChanged, this, [this](const QDate &d) {
        if (m_refreshing)
            return;
        writeField(this, m_writing, m_source, m_field,
                   d == kBlankDate ? QVariant() : QVariant(d.toString(Qt::ISODate)));
    });
    refresh();
}

void DBDateEdit::hookCalendar()
{
    if (m_calendarHooked)
        return;
    m_calendarHooked = true;
    calendarWidget()->installEventFilter(new BlankCalendarPage(this));
}

void DBDateEdit::mousePressEvent(QMouseEvent *event)
{
    hookCalendar();
    QDateEdit::mousePressEvent(event);
}

void DBDateEdit::keyPressEvent(QKeyEvent *event)
{
    hookCalendar();
    QDateEdit::keyPressEvent(event);
}

bool DBDateEdit::isBlank() const
{
    return date() == kBlankDate;
}

void DBDateEdit::clearDate()
{
    setDate(kBlankDate);
}

void DBDateEdit::refresh()
{
    if (m_writing)
        return;
    const QVariant v = currentValue(m_source, m_field);
    QDate d;
    if (!v.isNull()) {
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            d = v.toDate();
        else
            d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    }
    m_refreshing = true;
    setDate(d.isValid() && d > kBlankDate ? d : kBlankDate);
    m_refreshing = false;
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
