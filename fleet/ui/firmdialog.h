#pragma once

#include "components/widgets/fixeddialog.h"

class QPushButton;

namespace fleet
{

class Fleet;
class ListEditor;

// The firm's papers `dfirma`: the carrier's licence or permit, each certified copy of it with its
// number and the vehicle it travels in, the OCP policy, the transport manager's certificate and
// any kind typed, each with its number and the date it is valid until. "Ok" writes them, "Anuluj"
// drops every change. Created once and kept. GUI thread only.
class FirmDialog : public components::FixedDialog
{
    Q_OBJECT
public:
    FirmDialog(Fleet *fleet, QWidget *parent = nullptr);

    ListEditor *Dokumenty;
    QPushButton *ButtonOk;
    QPushButton *ButtonAnuluj;

public slots:
    void ButtonOkClick();
    void ButtonAnulujClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Fleet *m_fleet;
};

} // namespace fleet
