/*
 * Links a driver in the fleet database with his tachograph card files, and shows, prints and
 * exports what they hold. Card numbers are matched in both directions: from a driver to his cards,
 * and from a card to its driver. The page keeps the data folder, driver and cards given to
 * showDriver, which must therefore come before printing or export. Both outputs check the typed
 * period, then load and analyse the activities anew, so they do not depend on what the day view
 * has loaded.
 */
#include "fleet/tachographpage.h"

#include "components/dbcontrols/dbcontrols.h"
#include "data/query.h"
#include "fleet/fleet.h"
#include "fleet/fleetoutput.h"
#include "fleet/lists.h"
#include "fleet/tachographoutput.h"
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

namespace
{

// Drops ordinary and no-break spaces and raises the letters. Both sides of a comparison must pass
// through here, or a number typed in groups would not match.
QString plainNumber(QString number)
{
    number.remove(u' ').remove(u'\u00A0');
    return number.toUpper();
}

} // namespace

// cardsOfDriver is asked by this name, so changing its form would lose the link to folders already
// on disk. A blank name becomes "kierowca", and the key "ABCDEF123456" adds " (ABCDEF12)".
QString tachographFolderName(const QString &driverName, const QString &driverKey)
{
    const QString name = driverName.trimmed().isEmpty() ? u"kierowca"_s : driverName.trimmed();
    return Fleet::safeFolderName(name, 120) + u" ("_s + driverKey.left(8) + u')';
}

QStringList driverCardNumbers(data::Connection *fleetFile, const QString &dataFolder, const QString &driverName,
                              const QString &driverKey)
{
    QStringList numbers;
    if (data::hasTable(fleetFile, u"kierowcy_dokumenty"_s)) {
        data::Query q(fleetFile, u"select RODZAJ, NUMER from kierowcy_dokumenty where KLUCZKIER = ?1"_s);
        q.bind(1, driverKey);
        while (q.next()) {
            const QString number = plainNumber(q.value(1).toString());
            if (kinds::same(q.value(0).toString(), QString::fromUtf16(kinds::DriverCard)) && !number.isEmpty())
                numbers << number;
        }
    }
    // a card typed by its 14 characters: the files' full numbers of it
    QStringList held = tachograph::cardsOfDriver(dataFolder, tachographFolderName(driverName, driverKey));
    for (const QString &typed : std::as_const(numbers))
        for (const QString &known : tachograph::knownCards(dataFolder))
            if (typed.size() >= 14 && known.startsWith(typed))
                held << known;
    // Numbers from documents come first, and those found in the files follow without duplicates. A
    // number typed in short form stays in the list beside its full ones.
    for (const QString &number : std::as_const(held))
        if (!numbers.contains(number))
            numbers << number;
    return numbers;
}

QString driverOfCard(data::Connection *fleetFile, const QString &cardNumber)
{
    if (!data::hasTable(fleetFile, u"kierowcy_dokumenty"_s))
        return {};
    const QString card = plainNumber(cardNumber);
    data::Query q(fleetFile, u"select RODZAJ, NUMER, KLUCZKIER from kierowcy_dokumenty"_s);
    while (q.next()) {
        const QString number = plainNumber(q.value(1).toString());
        if (!kinds::same(q.value(0).toString(), QString::fromUtf16(kinds::DriverCard)) || number.isEmpty())
            continue;
        // The typed number must begin the card's, not the other way round. The first matching
        // document decides, even if a second driver has the same number.
        if (number == card || (number.size() >= 14 && card.startsWith(number)))
            return q.value(2).toString();
    }
    return {};
}

TachographPage::TachographPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"TachographPage"_s);
    auto *v = new QVBoxLayout(this);
    View = new tachograph::DayView(this);
    v->addWidget(View, 1);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(u"Okres: od"_s, this);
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
    // The actions capture the page, which owns the button and through it the menu, so they cannot
    // outlive it.
    menu->addAction(u"&Podgląd wydruku…"_s, this, [this] { print(FleetOutput::Preview); });
    menu->addAction(u"&Drukuj…"_s, this, [this] { print(FleetOutput::Printer); });
    menu->addAction(u"&Zapisz jako PDF…"_s, this, [this] { print(FleetOutput::Pdf); });
    ButtonDrukuj->setMenu(menu);
    connect(ButtonEksport, &QPushButton::clicked, this, &TachographPage::exportCsv);
}

// The argument must be a value of FleetOutput::Target, as it is cast back to that below. The
// analysis gets all the days of the cards; the period only bounds the report, so days before it
// still take part in the analysis.
void TachographPage::print(int target)
{
    QDate from, to;
    if (!period(&from, &to))
        return;
    platform::runReported([&] {
        Report r = tachographReport(m_driver, tachograph::analyse(tachograph::loadActivities(m_dataFolder, m_cards).days),
                                    from, to);
        // The caption is optional, and calling an empty std::function would throw.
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
    // The dates are captured by value, so the producer does not lean on this function's locals.
    saveOutput(
        [this, from, to] {
            return tachographCsv(tachograph::analyse(tachograph::loadActivities(m_dataFolder, m_cards).days), from, to);
        },
        u"Eksport CSV"_s, safeFileName(u"Tachograf %1.csv"_s.arg(m_driver)), u"Pliki CSV (*.csv)"_s, u".csv"_s);
}

// The cards are stored as well as shown, so that print and exportCsv cover the same ones. The
// typed period is left as it is when the driver changes.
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
    // A blank field and an unreadable one both give an invalid date; only isBlank tells "no bound"
    // from a typing error.
    if ((!EditOd->isBlank() && !from->isValid()) || (!EditDo->isBlank() && !to->isValid())) {
        platform::showMessage(u"Wpisz okres jako daty dd.mm.rrrr albo zostaw pole puste."_s);
        return false;
    }
    // Equal dates pass, which makes a period of one day.
    if (from->isValid() && to->isValid() && *to < *from) {
        platform::showMessage(u"Koniec okresu jest przed jego początkiem."_s);
        return false;
    }
    return true;
}

} // namespace fleet
