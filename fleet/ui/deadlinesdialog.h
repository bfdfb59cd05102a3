#pragma once

#include "fleet/model/deadlines.h"
#include "fleet/ui/outputmenu.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QTreeWidget;

namespace fleet
{

class Fleet;

// "Terminy": every obligation of the vehicles, the drivers and the firm overdue or due within a
// chosen horizon (14, 30, 90 days or all), in one list sortable by any column, with "Drukuj"
// (preview, printer, PDF), "Eksport CSV" and the calendar file of every obligation. A double
// click or Enter opens the owner's dialog through `open`. GUI thread only.
class DeadlinesDialog : public QDialog
{
    Q_OBJECT
public:
    DeadlinesDialog(Fleet *fleet, QWidget *parent = nullptr);

    // The horizons offered, in days (-1: all).
    static const QList<int> &horizons();

    QComboBox *ComboHoryzont;
    QTreeWidget *ListTerminy;
    QPushButton *ButtonDrukuj;
    QPushButton *ButtonCsv;
    QPushButton *ButtonKalendarz;
    QPushButton *ButtonZamknij;
    std::function<void(const Deadline &)> open;
    void setEditionCaption(std::function<QString()> caption) { m_edition = std::move(caption); }

    // The list as shown (in its present order) for printing and export.
    OutputList shownList() const;
    Report report() const;

public slots:
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    Fleet *m_fleet;
    QList<Deadline> m_shown;
    std::function<QString()> m_edition;
};

} // namespace fleet
