#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QPushButton;

namespace components
{
class DBDateEdit;
}
namespace tachograph
{
class DayView;
}

namespace fleet
{

// The "Tachograf" page of the driver dialog: the days of the driver's cards as a drivers' office
// reads them (tachograph::DayView), and below them a period ("Od", "Do", both optional) whose
// day totals and infringements "Drukuj" prints (preview, printer or PDF) and "Eksport CSV"
// saves. GUI thread only.
class TachographPage : public QWidget
{
    Q_OBJECT
public:
    explicit TachographPage(QWidget *parent = nullptr);

    // Shows what the data folder holds of the driver's cards; `driver` names him in the
    // printed report, `fleetRegistrations` mark the fleet's own vehicles.
    void showDriver(const QString &dataFolder, const QString &driver, const QStringList &cardNumbers,
                    const QStringList &fleetRegistrations);
    // The edition caption printed in the report's header.
    void setEditionCaption(std::function<QString()> caption) { m_edition = std::move(caption); }

    tachograph::DayView *View;
    components::DBDateEdit *EditOd;
    components::DBDateEdit *EditDo;
    QPushButton *ButtonDrukuj;
    QPushButton *ButtonEksport;

private:
    // FleetOutput::Target
    void print(int target);
    void exportCsv();
    bool period(QDate *from, QDate *to) const;

    QString m_dataFolder;
    QString m_driver;
    QStringList m_cards;
    std::function<QString()> m_edition;
};

} // namespace fleet
