/*
 * Gives the desktop notice about deadlines and opens their list at start-up. checkDeadlines() goes
 * from cheap file checks to the database, turns what is due into text with deadlineNotice(), sends
 * it over D-Bus and then waits in a local event loop for the answer. The marker file in the data
 * folder is the state shared between runs: it limits the notices to one a day. Every way out
 * returns 0, so the exit code does not tell whether a notice was given.
 */
#include "app/deadlinecheck.h"
#include "app/noticeanswer.h"

#include "app/windows.h"
#include "data/connection.h"
#include "data/error.h"
#include "fleet/model/fleet.h"
#include "fleet/model/horizons.h"
#include "fleet/model/papers.h"
#include "platform/filewrite.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace app
{

namespace
{

const QString NotificationsService = u"org.freedesktop.Notifications"_s;
const QString NotificationsPath = u"/org/freedesktop/Notifications"_s;
const QString NotificationsInterface = u"org.freedesktop.Notifications"_s;
// How long the notice waits for the user's answer before the process ends anyway.
constexpr int AnswerWaitMillis = 8 * 60 * 60 * 1000;

QString lineOf(const fleet::Deadline &d, const QDate &today)
{
    const QString owner = fleet::ownerText(d).trimmed();
    const QString whose = owner.isEmpty() ? u"?"_s : owner;
    return u"%1 – %2: %3 (%4)"_s.arg(whose, d.what, fleet::whenText(d), fleet::leftText(d, today));
}

// A missing or unreadable marker gives an invalid date, which differs from any valid day, so the
// check goes on.
QDate noticeDay(const QString &folder)
{
    QFile f(QDir(folder).filePath(QString::fromUtf16(NoticeMarkerFile)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QDate::fromString(QString::fromLatin1(f.read(32).trimmed()), Qt::ISODate);
}

} // namespace

// The counts cover the whole list, the body just its first lines. With 8 deadlines and 5 lines,
// the last line tells of 3 more.
DeadlineNotice deadlineNotice(const QList<fleet::Deadline> &due, const QDate &today, int days, int lines)
{
    DeadlineNotice n;
    QStringList shown;
    for (const fleet::Deadline &d : due) {
        // Whatever is not overdue counts as soon, so the list must already be limited to the
        // horizon.
        if (fleet::urgencyOf(d, today, days) == fleet::Urgency::Overdue)
            ++n.overdue;
        else
            ++n.soon;
        if (shown.size() < lines)
            shown << lineOf(d, today);
    }
    // The summary stays empty here, which checkDeadlines() takes as nothing to say.
    if (n.overdue + n.soon == 0)
        return n;
    const QString within = days == 1 ? u"w ciągu 1 dnia"_s : u"w ciągu %1 dni"_s.arg(days);
    const auto terms = [](int count) { return fleet::countText(count, u"termin"_s, u"terminy"_s, u"terminów"_s); };
    if (n.overdue > 0 && n.soon > 0)
        n.summary = u"%1 po terminie, %2 %3"_s.arg(terms(n.overdue)).arg(n.soon).arg(within);
    else if (n.overdue > 0)
        n.summary = terms(n.overdue) + u" po terminie"_s;
    else
        n.summary = terms(n.soon) + u' ' + within;
    if (const int more = int(due.size()) - int(shown.size()); more > 0)
        shown << u"… i %1 więcej"_s.arg(more);
    n.body = shown.join(u'\n');
    return n;
}

int checkDeadlines(const QString &folder, const QDate &today, const QString &program)
{
    const QString file = QDir(folder).filePath(u"auta.db"_s);
    // The empty name is tested first, since QDir would take it for the current folder.
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(file).isFile())
        return 0;
    if (noticeDay(folder) == today)
        return 0;
    const fleet::WarningHorizons horizons = fleet::readHorizons(folder);
    QList<fleet::Deadline> due;
    try {
        // The connection lives only inside this block, so it is gone before the wait for an
        // answer, which can last hours.
        data::Connection db(u"deadlinecheck"_s);
        db.setDatabase(file);
        db.openReadOnly();
        fleet::FleetDeadlines deadlines = fleet::FleetDeadlines::read(&db);
        // The kilometre horizon has to be set before dueWithin() is asked.
        deadlines.setSoonKilometres(horizons.km);
        due = deadlines.dueWithin(today, horizons.days);
        due << fleet::PaperDeadlines::read(&db).dueWithin(today, horizons.days);
        // Sorted after both lists are joined, so the few lines shown come from one common order.
        fleet::sortDeadlines(due, today);
    } catch (const data::Error &) {
        // a file being written by the program, or damaged: the program itself will say so
        return 0;
    }
    const DeadlineNotice notice = deadlineNotice(due, today, horizons.days);
    if (notice.summary.isEmpty())
        return 0;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return 0;
    bool markup = false;
    {
        QDBusMessage ask = QDBusMessage::createMethodCall(NotificationsService, NotificationsPath,
                                                          NotificationsInterface, u"GetCapabilities"_s);
        const QDBusReply<QStringList> caps = bus.call(ask, QDBus::Block, 5000);
        if (!caps.isValid())
            return 0; // no notification service
        // The body is escaped only for a service that reads markup; another one would show the
        // escapes as text.
        markup = caps.value().contains(u"body-markup"_s);
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(NotificationsService, NotificationsPath,
                                                         NotificationsInterface, u"Notify"_s);
    // Urgency 2 is critical and 1 is normal; the service expects a byte, hence uchar.
    const QVariantMap hints{{u"desktop-entry"_s, u"pl.tarvik.Tarvik"_s},
                            {u"urgency"_s, QVariant::fromValue(uchar(notice.overdue > 0 ? 2 : 1))}};
    // The order and the exact integer types form the D-Bus signature of Notify. Id 0 asks for a
    // new notice, the actions are pairs of key and label, and -1 leaves the display time to the
    // service.
    notify << u"TARVIK"_s << uint(0) << u"pl.tarvik.Tarvik"_s << notice.summary
           << (markup ? notice.body.toHtmlEscaped() : notice.body)
           << QStringList{u"default"_s, u"Otwórz"_s, u"terminy"_s, u"Otwórz"_s} << hints << int(-1);
    // listening before the notice goes: its answer may come before its number does
    QEventLoop loop;
    // Declared after the loop that is its parent, so it is destroyed first and the loop does not
    // delete it.
    NoticeAnswer answer(program, &loop);
    bus.connect(QString(), NotificationsPath, NotificationsInterface, u"ActionInvoked"_s, &answer,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(QString(), NotificationsPath, NotificationsInterface, u"NotificationClosed"_s, &answer,
                SLOT(closed(uint, uint)));
    const QDBusReply<uint> sent = bus.call(notify, QDBus::Block, 5000);
    if (!sent.isValid())
        return 0;
    QString reason;
    // The day is kept only once the service has accepted the notice, so after a failed attempt a
    // later run that day tries again.
    platform::saveWholeFile(QDir(folder).filePath(QString::fromUtf16(NoticeMarkerFile)),
                            today.toString(Qt::ISODate).toLatin1() + '\n', &reason);
    answer.setId(sent.value());
    // An answer that is already in must not lead into the loop, as a quit before exec() has no
    // effect.
    if (answer.answered())
        return 0;
    QTimer::singleShot(AnswerWaitMillis, &loop, &QEventLoop::quit);
    loop.exec();
    return 0;
}

void openOnStart(Windows &windows, const QStringList &arguments)
{
    if (!arguments.contains(QString::fromLatin1(DeadlinesSwitch)))
        return;
    // With windows as the context, the call is dropped if that object is destroyed first.
    QTimer::singleShot(0, &windows, [&windows] {
        if (windows.fleet->available())
            windows.openDeadlines();
    });
}

} // namespace app

