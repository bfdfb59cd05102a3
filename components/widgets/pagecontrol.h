#pragma once

#include <QTabWidget>

namespace components {

// The page control: tabbed pages, some of whose tabs may be hidden (setTabVisible(i, false)),
// or the whole tab row (tabBar()->hide()). The keyboard reaches only pages whose tab the user
// sees: Ctrl+Tab and Ctrl+PgDn go to the next such page, Ctrl+Shift+Tab and Ctrl+PgUp to the
// previous one, round past the ends; with the tab row hidden they change nothing and the key goes
// on to the window. The arrow keys and the wheel on the tab row skip hidden tabs as well. A
// hidden page is shown by the program only (setCurrentIndex). GUI thread only.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(const QString &name, QWidget *parent = nullptr);

    // Whether the user can reach page `index` from the keyboard: its tab is shown and enabled
    // and the tab row is not hidden.
    bool isReachable(int index) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves to the next reachable page in `direction` (+1 or -1), round past the ends when
    // `wrap`; false when there is none.
    bool step(int direction, bool wrap);
};

} // namespace components
