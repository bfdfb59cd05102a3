#pragma once

#include <QDialog>

class QFrame;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace declarations {

// The help window `instr` about filing declarations electronically: three toggle buttons,
// each showing one of three fixed texts, and "Ok". Created once and shown again and again
// by showHelp(); it keeps its state in between. Opens maximised; its normal placement is
// centred with a client of 636 x 466. Esc presses the first button instead of closing.
// A press on a link with "://" or "mailto:" hands the address to the desktop shell.
// GUI thread only.
class DeclarationsHelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit DeclarationsHelpWindow(QWidget *parent = nullptr);

    // The ribbon's "Pomoc": starts on the first text with the first button down and the
    // other two up, shows the window modally and maximised, and returns when it closes.
    void showHelp();

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    // toggles, top to bottom
    QPushButton *AdvGlowButton3, *AdvGlowButton1, *AdvGlowButton4;
    // the text area and its three panels; exactly one is shown
    QWidget *Panel2;
    QTextBrowser *HTMLaplik, *HTMlform, *HTMLwtyczka;
    // bottom strip with "Ok"
    QFrame *Panel1;
    QPushButton *AdvGlowButton2;

public slots:
    void AdvGlowButton3Click();
    void AdvGlowButton1Click();
    void AdvGlowButton4Click();
    void AdvGlowButton2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextBrowser *makePanel(const QString &name, const QString &accessibleName, const QStringList &lines);
    QPushButton *makeToggle(const QString &name, const QString &caption);
    void showOnly(QTextBrowser *panel);
    void placeCentred();
};

} // namespace declarations
