/*
 * Lets the user edit the login reminder and the two warning horizons for deadlines. The
 * constructor fills the controls from the current login setting and the horizons read for the
 * application folder. Nothing is stored until OK runs accept(), which reads both settings again
 * and writes only what differs. Cancel leaves them untouched.
 */
#include "app/remindersdialog.h"

#include "app/autostart.h"
#include "fleet/model/horizons.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace app
{

RemindersDialog::RemindersDialog(const QString &applicationFolder, Layout layout, const QString &program,
                                 QWidget *parent)
    : QDialog(parent), m_folder(applicationFolder), m_layout(layout), m_program(program)
{
    setObjectName(u"RemindersDialog"_s);
    setWindowTitle(u"Przypomnienia o terminach"_s);
    const fleet::WarningHorizons horizons = fleet::readHorizons(m_folder);

    AtLogin = new QCheckBox(u"Przypominaj o terminach po zalogowaniu"_s, this);
    AtLogin->setObjectName(u"AtLogin"_s);
    AtLogin->setChecked(remindersAtLogin(m_layout, m_program));

    WarnDays = new QSpinBox(this);
    WarnDays->setObjectName(u"WarnDays"_s);
    // The range must precede setValue: a spin box clamps to its current range, which by default
    // ends at 99.
    WarnDays->setRange(0, fleet::MaxHorizonDays);
    WarnDays->setValue(horizons.days);
    WarnDays->setAccessibleName(u"Ostrzegaj dni przed terminem"_s);

    WarnKm = new QSpinBox(this);
    WarnKm->setObjectName(u"WarnKm"_s);
    WarnKm->setRange(0, 100'000);
    WarnKm->setSingleStep(500);
    WarnKm->setGroupSeparatorShown(true);
    // 0: each vehicle by its own interval
    WarnKm->setSpecialValueText(u"1/10 interwału"_s);
    WarnKm->setValue(int(horizons.km));
    WarnKm->setAccessibleName(u"Ostrzegaj kilometrów przed przeglądem serwisowym"_s);

    auto *grid = new QGridLayout;
    // The buddy link makes the mnemonic focus the spin box: Alt+O goes to the days, Alt+S to the
    // kilometres.
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    grid->addWidget(label(u"&Ostrzegaj"_s, WarnDays), 0, 0);
    grid->addWidget(WarnDays, 0, 1);
    grid->addWidget(new QLabel(u"dni przed terminem"_s, this), 0, 2);
    grid->addWidget(label(u"O&strzegaj"_s, WarnKm), 1, 0);
    grid->addWidget(WarnKm, 1, 1);
    grid->addWidget(new QLabel(u"km przed przeglądem serwisowym"_s, this), 1, 2);
    grid->setColumnStretch(3, 1);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(u"Ok"_s);
    Buttons->button(QDialogButtonBox::Cancel)->setText(u"Anuluj"_s);
    // QDialog::accept is virtual, so this connection reaches the override below.
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layoutBox = new QVBoxLayout(this);
    layoutBox->addWidget(AtLogin);
    layoutBox->addLayout(grid);
    layoutBox->addStretch();
    layoutBox->addWidget(Buttons);
}

// A failed step shows its reason and returns before the base call, so the dialog stays open with
// the user's entries. The login setting goes first and is not rolled back if writing the horizons
// fails; a second OK then finds it already matching and skips it.
void RemindersDialog::accept()
{
    QString reason;
    if (AtLogin->isChecked() != remindersAtLogin(m_layout, m_program) &&
        !setRemindersAtLogin(m_layout, m_program, AtLogin->isChecked(), &reason)) {
        platform::showMessage(u"Nie można zmienić przypominania po zalogowaniu: %1"_s.arg(reason));
        return;
    }
    const fleet::WarningHorizons before = fleet::readHorizons(m_folder);
    fleet::WarningHorizons after;
    after.days = WarnDays->value();
    after.km = WarnKm->value();
    // Changing only the kilometres from 0 to 500 writes both values and emits the signal; equal
    // values do neither.
    if (after != before) {
        if (!fleet::writeHorizons(m_folder, after, &reason)) {
            platform::showMessage(u"Nie można zapisać ustawień terminów: %1"_s.arg(reason));
            return;
        }
        emit horizonsChanged();
    }
    // The qualified call closes the dialog with the Accepted result; an unqualified one would
    // recurse.
    QDialog::accept();
}

} // namespace app
