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

namespace data
{
class Connection;
}

namespace fleet
{

// The folder below Pobrane/Tachograf where a driver's card files are kept: his name made fit
// for a folder, and the first characters of his key, so that two drivers of one name never
// share one.
QString tachographFolderName(const QString &driverName, const QString &driverKey);
// The numbers of the driver cards of a driver: those of his "Karta kierowcy" documents in the
// fleet file, and those of the files imported for him.
QStringList driverCardNumbers(data::Connection *fleetFile, const QString &dataFolder, const QString &driverName,
                              const QString &driverKey);
// The driver (his key) whose "Karta kierowcy" document has the number of a card file's card,
// typed in full or as its first 14 characters, blanks and letter case aside; empty for none.
QString driverOfCard(data::Connection *fleetFile, const QString &cardNumber);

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
