/*
 * Builds a form from a list of field descriptions and turns what was typed back into column
 * values. The constructor makes one editor per field and keeps it in m_editors at the field's own
 * index; accept() and values() walk both lists together and cast each editor by the field's kind,
 * so the three must agree on which widget a kind gets. "Ok" runs accept(), which checks the typed
 * text first, then asks validate and confirm, and only then closes. The caller reads values()
 * afterwards.
 */
#include "fleet/ui/rowdialog.h"

#include "components/dbcontrols/dbcontrols.h"
#include "fleet/model/fleetlog.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

RowDialog::RowDialog(const QString &caption, const QList<RowField> &fields, const QVariantMap &values,
                     QWidget *parent)
    : QDialog(parent), m_fields(fields)
{
    setObjectName(u"RowDialog"_s);
    setWindowTitle(caption);
    setAccessibleName(caption);
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    for (const RowField &f : fields) {
        auto *label = new QLabel(f.label, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *editor = nullptr;
        const QVariant value = values.value(f.column);
        switch (f.kind) {
        case RowField::Date: {
            // typed as dd.mm.rrrr (Tab goes on to the next field) or picked from the calendar
            auto *d = new components::DBDateEdit(QString(), nullptr, QString(), this);
            // Only the first ten characters count, so a stored "1986-03-15 00:00:00" still gives
            // 15.03.1986. Text that is no ISO date leaves the editor empty.
            const QDate date = QDate::fromString(value.toString().left(10), Qt::ISODate);
            if (date.isValid())
                d->setDate(date);
            editor = d;
            break;
        }
        case RowField::Number: {
            const std::optional<double> km = numberOf(value);
            // Stored text that is no number is shown as it is rather than blanked, so the user can
            // see and correct it.
            auto *e = new QLineEdit(km ? polishNumber(*km, 0) : value.toString(), this);
            // Allows digits with plain, no-break and narrow no-break spaces between groups, but no
            // sign or decimals. The limit of 15 counts the spaces too: "412 380" takes 7.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9 \u00A0\u202F]{0,15}"_s), e));
            e->setAlignment(Qt::AlignRight);
            editor = e;
            break;
        }
        case RowField::Check: {
            auto *c = new QCheckBox(this);
            c->setChecked(value.toInt() != 0);
            editor = c;
            break;
        }
        case RowField::Money:
        case RowField::Quantity: {
            auto *e = new QLineEdit(formatMoney(value), this);
            // Like Number, plus an optional comma or point with at most two decimals: "1 234,50"
            // passes, while a third decimal cannot be typed.
            e->setValidator(new QRegularExpressionValidator(
                QRegularExpression(u"[0-9 \u00A0\u202F]{0,15}([,.][0-9]{0,2})?"_s), e));
            e->setAlignment(Qt::AlignRight);
            editor = e;
            break;
        }
        case RowField::Choice: {
            auto *c = new QComboBox(this);
            c->setEditable(true);
            c->addItems(f.choices);
            // Set after addItems(), which makes the first suggestion current; without this an
            // empty value would show, and later store, that suggestion. A value missing from the
            // list is shown as well, because the box is editable.
            c->setCurrentText(value.toString());
            c->setInsertPolicy(QComboBox::NoInsert);
            editor = c;
            break;
        }
        case RowField::Text:
            editor = new QLineEdit(value.toString(), this);
            break;
        }
        editor->setObjectName(u"Field"_s + f.column);
        editor->setAccessibleName(f.label);
        editor->setMinimumWidth(220);
        label->setBuddy(editor);
        grid->addWidget(label, row, 0);
        grid->addWidget(editor, row, 1);
        // Appended for each field without exception, which keeps m_editors[i] the editor of
        // m_fields[i].
        m_editors << editor;
        ++row;
    }
    outer->addLayout(grid);
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    ButtonOk = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), u"Ok"_s, this);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonOk->setAccessibleName(u"Ok"_s);
    ButtonOk->setDefault(true);
    ButtonAnuluj = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), u"Anuluj"_s, this);
    ButtonAnuluj->setObjectName(u"ButtonAnuluj"_s);
    ButtonAnuluj->setAccessibleName(u"Anuluj"_s);
    bar->addWidget(ButtonOk);
    bar->addWidget(ButtonAnuluj);
    outer->addLayout(bar);
    connect(ButtonOk, &QPushButton::clicked, this, &RowDialog::accept);
    connect(ButtonAnuluj, &QPushButton::clicked, this, &RowDialog::reject);
    if (!m_editors.isEmpty())
        m_editors.first()->setFocus();
}

// Empty text is a valid answer (null, ok true), whereas unreadable text gives an invalid QVariant
// and ok false. Callers that pass no ok cannot tell the two apart by isNull() alone, since it is
// true for both.
QVariant RowDialog::parseMoney(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    if (text.trimmed().isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    const std::optional<double> value = parseNumber(text);
    if (!value) {
        if (ok)
            *ok = false;
        return {};
    }
    // Rounded to whole hundredths: 1234.567 becomes 123457 hundredths, then 1234.57.
    return qRound64(*value * 100) / 100.0;
}

// Null or blank gives an empty field, not "0,00"; text that is no number comes back unchanged.
QString RowDialog::formatMoney(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return {};
    const std::optional<double> v = numberOf(value);
    return v ? polishNumber(*v, 2) : value.toString();
}

// Stops at the first field that fails, shows its message and puts the cursor there, so one problem
// is reported at a time.
void RowDialog::accept()
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].kind == RowField::Date) {
            // The raw text is checked because values() stores null for any invalid date; a
            // mistyped day such as 31.02.2024 would otherwise be lost without a word.
            const QString typed = static_cast<QLineEdit *>(m_editors[i])->text().trimmed();
            if (typed.isEmpty() || components::DBDateEdit::parseTyped(typed).isValid())
                continue;
            platform::showMessage(u"„%1” nie jest poprawną datą. Wpisz datę w postaci dd.mm.rrrr, na przykład 15.03.1986."_s.arg(typed));
            m_editors[i]->setFocus();
            return;
        }
        if (m_fields[i].kind != RowField::Money && m_fields[i].kind != RowField::Quantity &&
            m_fields[i].kind != RowField::Number)
            continue;
        bool ok = false;
        // Only ok matters here, for Number fields as well; values() parses the text again for the
        // result.
        parseMoney(static_cast<QLineEdit *>(m_editors[i])->text(), &ok);
        if (!ok) {
            const QString example = m_fields[i].kind == RowField::Money    ? u"kwotę, np. 1 234,50"_s
                                    : m_fields[i].kind == RowField::Number ? u"liczbę kilometrów, np. 412 380"_s
                                                                           : u"liczbę, np. 52,40"_s;
            platform::showMessage(u"Pole „%1”: wpisz %2."_s.arg(m_fields[i].label, example));
            m_editors[i]->setFocus();
            return;
        }
    }
    if (validate) {
        const QString refusal = validate(values());
        if (!refusal.isEmpty()) {
            platform::showMessage(refusal);
            return;
        }
    }
    // Asked last, so the user is not questioned about a row that validate has already refused.
    if (confirm && !confirm(values()))
        return;
    QDialog::accept();
}

// Reads the editors anew on each call, so the hooks in accept() see the current text. Each field
// gets an entry, and empty dates and numbers become nulls that carry their type.
QVariantMap RowDialog::values() const
{
    QVariantMap out;
    for (int i = 0; i < m_fields.size(); ++i) {
        const RowField &f = m_fields[i];
        QWidget *w = m_editors[i];
        switch (f.kind) {
        case RowField::Date: {
            const QDate date = static_cast<components::DBDateEdit *>(w)->date();
            out.insert(f.column, date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString)));
            break;
        }
        case RowField::Money:
        case RowField::Quantity:
            // Called without ok, since accept() has already refused unreadable text by the time
            // the dialog closes with "Ok".
            out.insert(f.column, parseMoney(static_cast<QLineEdit *>(w)->text()));
            break;
        case RowField::Number: {
            const std::optional<double> km = parseNumber(static_cast<QLineEdit *>(w)->text());
            // The cast drops any fraction; "412 380" is stored as the integer 412380.
            out.insert(f.column, km ? QVariant(qlonglong(*km)) : QVariant(QMetaType(QMetaType::LongLong)));
            break;
        }
        case RowField::Check:
            out.insert(f.column, static_cast<QCheckBox *>(w)->isChecked() ? 1 : 0);
            break;
        case RowField::Choice:
            // Trimmed, unlike a Text field, which keeps its spaces as typed.
            out.insert(f.column, static_cast<QComboBox *>(w)->currentText().trimmed());
            break;
        case RowField::Text:
            out.insert(f.column, static_cast<QLineEdit *>(w)->text());
            break;
        }
    }
    return out;
}

} // namespace fleet
