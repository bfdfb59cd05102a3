#pragma once

#include "app/layout.h"

#include <QDialog>

class QCheckBox;
class QSpinBox;
class QDialogButtonBox;

namespace app
{

// "Przypomnienia o terminach" of the "Ustawienia" page: whether the deadlines are checked at
// login, and how far ahead they are warned about, in days and in kilometres. "Ok" keeps them
// (the horizons in the data folder, the switch as the user's autostart entry); a failure is
// told and the dialog stays open. GUI thread only.
class RemindersDialog : public QDialog
{
    Q_OBJECT
public:
    RemindersDialog(const QString &applicationFolder, Layout layout, const QString &program, QWidget *parent = nullptr);

    QCheckBox *AtLogin;
    QSpinBox *WarnDays;
    QSpinBox *WarnKm;
    QDialogButtonBox *Buttons;

    void accept() override;

signals:
    // The horizons were changed and kept: the lists and the bar go by them from now on.
    void horizonsChanged();

private:
    QString m_folder;
    Layout m_layout;
    QString m_program;
};

} // namespace app
