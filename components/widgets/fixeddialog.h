#pragma once

#include <QDialog>

namespace components {

// The common frame of the application's dialogs: a caption, a fixed client size, centred
// on the screen when shown; the title bar has no buttons, and a close request from the window
// system is ignored: the dialog is left only through its own buttons.
// Created once and shown again and again with exec(); it keeps its controls' state.
class FixedDialog : public QDialog
{
    Q_OBJECT
public:
    FixedDialog(const QString &name, const QString &caption, const QSize &clientSize, QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Esc does not close these dialogs: they end only through "Ok" or "Anuluj".
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace components
