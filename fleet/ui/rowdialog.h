#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QPushButton;

namespace fleet
{

// One field of a row dialog: its label, the column it fills and how the value is entered.
struct RowField {
    enum Kind {
        Text,  // a line of text
        Date,  // a date picker; ISO text (YYYY-MM-DD)
        Money, // decimal comma, two places ("1 234,50"); stored as a number, empty as NULL
        Choice,   // a line of text with suggestions to pick from
        Number,   // a whole number, such as an odometer ("412 380"); empty as NULL
        Quantity, // like Money, for litres and the like
        Check     // yes or no; stored 1 or 0
    };
    QString label;
    QString column;
    Kind kind = Text;
    QStringList choices;
};

// The small dialog that adds or edits one row of a vehicle's child table: a labelled field
// per column over "Ok" and "Anuluj". It edits values only; the caller puts them into the
// dataset. Enter in a field is "Ok", Esc is "Anuluj". GUI thread only.
class RowDialog : public QDialog
{
    Q_OBJECT
public:
    // `values`: column -> the value to start from (a missing date starts empty: no date is
    // stored that the user did not type or pick).
    RowDialog(const QString &caption, const QList<RowField> &fields, const QVariantMap &values,
              QWidget *parent = nullptr);

    // column -> the value as it goes into the table (after "Ok").
    QVariantMap values() const;

    // Asked at "Ok" with values(): a message says why the row cannot be taken, and the dialog
    // stays open; empty lets it close.
    std::function<QString(const QVariantMap &values)> validate;
    // Asked at "Ok" after validate: false keeps the dialog open without a message (the
    // question it asked was its message).
    std::function<bool(const QVariantMap &values)> confirm;

    // "1234,5" -> 1234.5; empty -> null; text that is no amount -> invalid QVariant with ok false.
    static QVariant parseMoney(const QString &text, bool *ok = nullptr);
    static QString formatMoney(const QVariant &value);

    QPushButton *ButtonOk;
    QPushButton *ButtonAnuluj;

private:
    void accept() override;
    QList<RowField> m_fields;
    QList<QWidget *> m_editors;
};

} // namespace fleet
