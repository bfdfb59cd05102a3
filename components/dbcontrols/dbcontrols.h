#pragma once

#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>

class QCalendarWidget;
class QFrame;

namespace data {
class DataSource;
}

namespace components {

// Data-aware controls. Each shows one field of its data source's current row and re-reads
// it whenever the row, the record or the dataset's state changes, without marking anything
// changed. A change made by the user, typed or set by an assistive tool through the
// accessibility interface (or, for the date picker, made by the program), goes into
// the field through the data source's auto-edit: a dataset in browse state enters edit state.
// While a control writes its own change it does not re-read: the state change that auto-edit
// causes comes before the new value is set, and re-reading then would put the old value back
// under the user's cursor. A write that the dataset refuses (closed dataset, no row, missing
// field) is shown in the plain message box and the control goes back to the field's value;
// it is not raised, also not to a program that set the date, because it happens inside the
// toolkit's own key and signal handling. GUI thread only.

class DBEdit : public QLineEdit
{
    Q_OBJECT
public:
    DBEdit(const QString &name, data::DataSource *source, const QString &field, QWidget *parent = nullptr);
    data::DataSource *dataSource() const { return m_source; }
    QString field() const { return m_field; }
    void refresh();

private:
    data::DataSource *m_source;
    QString m_field;
    bool m_refreshing = false;
    bool m_writing = false;
};

// Date only, shown as dd.MM.yyyy; stored as ISO text (YYYY-MM-DD). An empty field shows blank.
// The user types a date as dd.MM.yyyy, with the dots typed or left to the picker (it puts one
// in when a day or month of two digits is followed by another digit), or picks it from the
// calendar opened by the button at the right end (or Alt+Down, F4). A typed text goes into
// the field as soon as it is a whole, real date; a picker emptied by the user empties the
// field (NULL). Leaving the picker (Tab, a click elsewhere, Enter) with a text that is no real
// date (31.02.2015, 15.03) puts the field's value back and tells the user why.
// Without a data source it is a plain date field of a form: the date it holds is its own.
class DBDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    DBDateEdit(const QString &name, data::DataSource *source, const QString &field, QWidget *parent = nullptr);
    data::DataSource *dataSource() const { return m_source; }
    QString field() const { return m_field; }
    void refresh();
    static QString displayFormat() { return QStringLiteral("dd.MM.yyyy"); }
    // The date shown; while the user is half-way through typing one, the field's date. Invalid
    // when there is none.
    QDate date() const;
    // Shows `date` and puts it into the field: like a date the user picks, it is a change.
    void setDate(const QDate &date);
    // Whether the control shows no date (the field is empty).
    bool isBlank() const;
    // Shows no date; like setDate(), this is a change of the field.
    void clearDate();
    // The calendar of the pop-up, made on first use.
    QCalendarWidget *calendarWidget();
    // Opens the calendar below the picker, on the date shown or, when blank, on this month.
    void showCalendar();

    // A date as the user types it: day, month and a four-digit year separated by dots (or
    // '-', '/', ','), or the eight digits ddMMyyyy. Invalid for anything else, and for a day
    // the month does not have.
    static QDate parseTyped(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void edited(const QString &text);
    void commit();
    void picked(const QDate &date);
    QDate fieldDate() const;
    void store(const QDate &date);

    data::DataSource *m_source;
    QDate m_unbound; // the date held without a data source
    QString m_field;
    bool m_writing = false;
    bool m_refreshing = false; // the text is being set by the picker itself
    QFrame *m_popup = nullptr;
    QCalendarWidget *m_calendar = nullptr;
};

class DBMemo : public QPlainTextEdit
{
    Q_OBJECT
public:
    DBMemo(const QString &name, data::DataSource *source, const QString &field, QWidget *parent = nullptr);
    data::DataSource *dataSource() const { return m_source; }
    QString field() const { return m_field; }
    void refresh();

private:
    data::DataSource *m_source;
    QString m_field;
    bool m_refreshing = false;
    bool m_writing = false;
};

} // namespace components
