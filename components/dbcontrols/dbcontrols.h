#pragma once

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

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
class DBDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    DBDateEdit(const QString &name, data::DataSource *source, const QString &field, QWidget *parent = nullptr);
    data::DataSource *dataSource() const { return m_source; }
    QString field() const { return m_field; }
    void refresh();
    // Whether the control shows no date (the field is empty).
    bool isBlank() const;
    // Shows no date; like setDate(), this is a change of the field.
    void clearDate();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    data::DataSource *m_source;
    QString m_field;
    bool m_refreshing = false;
    bool m_writing = false;
    void hookCalendar();
    bool m_calendarHooked = false;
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
