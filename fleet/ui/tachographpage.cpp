/*
 * Shows a driver's tachograph days and puts out a chosen period of them as a printout or a CSV
 * file. showDriver() stores the data folder, driver name and card numbers and passes the folder
 * and cards on to the view; print() and exportCsv() work from those stored values, so it has to
 * run before them. Both first ask period() for the dates, then load and analyse the activities
 * again instead of taking them from the view.
 */
#include "fleet/ui/tachographpage.h"

#include "components/dbcontrols/dbcontrols.h"
#include "fleet/ui/outputmenu.h"
#include "fleet/output/tachographoutput.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "tachograph/analysis.h"
#include "tachograph/dayview.h"
#include "tachograph/store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace fleet
{

TachographPage::TachographPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TachographPage"_s);
    auto *v = new QVBoxLayout(this);
    View = new tachograph::DayView(this);
    v->addWidget(View, 1);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(u"Okres: od"_s, this);
    // No data source is given to either date field, so the period belongs to the page and is not
    // tied to a table column.
    EditOd = new components::DBDateEdit(u"EditOd"_s, nullptr, QString(), this);
    EditOd->setAccessibleName(u"Okres od"_s);
    label->setBuddy(EditOd);
    auto *to = new QLabel(u"do"_s, this);
    EditDo = new components::DBDateEdit(u"EditDo"_s, nullptr, QString(), this);
    EditDo->setAccessibleName(u"Okres do"_s);
    to->setBuddy(EditDo);
    ButtonDrukuj = new QPushButton(u"Drukuj…"_s, this);
    ButtonDrukuj->setObjectName(u"ButtonDrukujTachograf"_s);
    ButtonEksport = new QPushButton(u"Eksport CSV…"_s, this);
    ButtonEksport->setObjectName(u"ButtonEksportTachograf"_s);
    row->addWidget(label);
    row->addWidget(EditOd);
    row->addWidget(to);
    row->addWidget(EditDo);
    row->addStretch(1);
    row->addWidget(ButtonDrukuj);
    row->addWidget(ButtonEksport);
    v->addLayout(row);

    // the printout as the other printouts of the fleet: preview, printer or a PDF file
    auto *menu = new QMenu(ButtonDrukuj);
    menu->addAction(u"&Podgląd wydruku…"_s, this, [this] { print(FleetOutput::Preview); });
    menu->addAction(u"&Drukuj…"_s, this, [this] { print(FleetOutput::Printer); });
    menu->addAction(u"&Zapisz jako PDF…"_s, this, [this] { print(FleetOutput::Pdf); });
    ButtonDrukuj->setMenu(menu);
    connect(ButtonEksport, &QPushButton::clicked, this, &TachographPage::exportCsv);
}

void TachographPage::print(int target)
{
    QDate from, to;
    if (!period(&from, &to))
        return;
    platform::runReported([&] {
        // The days loaded are all analysed and the period is applied only by the report, so the
        // analysis also sees days outside it.
        Report r = tachographReport(m_driver, tachograph::analyse(tachograph::loadActivities(m_dataFolder, m_cards).days),
                                    from, to);
        // The caption is optional; calling an empty std::function would throw.
        r.edition = m_edition ? m_edition() : QString();
        r.date = platform::today();
        outputReport(r, FleetOutput::Target(target), safeFileName(u"Tachograf %1.pdf"_s.arg(m_driver)), this);
    });
}

void TachographPage::exportCsv()
{
    QDate from, to;
    if (!period(&from, &to))
        return;
    // The bytes are made by a function that saveOutput() calls, so loading and analysis happen
    // there. The dates are captured by value, which fixes the period checked above.
    saveOutput(
        [this, from, to] {
            return tachographCsv(tachograph::analyse(tachograph::loadActivities(m_dataFolder, m_cards).days), from, to);
        },
        u"Eksport CSV"_s, safeFileName(u"Tachograf %1.csv"_s.arg(m_driver)), u"Pliki CSV (*.csv)"_s, u".csv"_s);
}

// The typed period is left alone, so it still applies when another driver is shown.
void TachographPage::showDriver(const QString &dataFolder, const QString &driver, const QStringList &cardNumbers,
                                const QStringList &fleetRegistrations)
{
    m_dataFolder = dataFolder;
    m_driver = driver;
    m_cards = cardNumbers;
    View->showDriver(dataFolder, cardNumbers, fleetRegistrations);
}

// The period typed: either end may be left empty; a date that is not one, or an end before the
// beginning, is said and nothing is put out.
bool TachographPage::period(QDate *from, QDate *to) const
{
    *from = EditOd->date();
    *to = EditDo->date();
    // An empty field and a mistyped one both give an invalid date; isBlank() tells them apart. An
    // empty end passes and reaches the caller as an invalid QDate, meaning no limit on that side.
    if ((!EditOd->isBlank() && !from->isValid()) || (!EditDo->isBlank() && !to->isValid())) {
        platform::showMessage(u"Wpisz okres jako daty dd.mm.rrrr albo zostaw pole puste."_s);
        return false;
    }
    // Compared only when both ends are given. Equal dates pass as a period of one day, while
    // 15.03.2024 to 14.03.2024 is refused.
    if (from->isValid() && to->isValid() && *to < *from) {
        platform::showMessage(u"Koniec okresu jest przed jego początkiem."_s);
        return false;
    }
    return true;
}

} // namespace fleet
