#pragma once

#include "fleet/model/deadlines.h"

#include <QDate>
#include <QList>
#include <QString>

namespace app
{

class Windows;

// The file in the data folder holding the day of the last desktop notice about deadlines.
inline constexpr char16_t NoticeMarkerFile[] = u"terminy-powiadomienie.txt";
// The switch that starts the program on the list of deadlines ("Terminy").
inline constexpr char DeadlinesSwitch[] = "--terminy";
// The switch that checks the deadlines and notifies without a window.
inline constexpr char CheckDeadlinesSwitch[] = "--check-deadlines";

// What the desktop notice says.
struct DeadlineNotice {
    int overdue = 0;
    int soon = 0;
    QString summary; // "3 terminy po terminie, 5 w ciągu 14 dni"; empty: nothing to say
    QString body;    // the first few deadlines, a line each
};
// The notice about `due` (overdue and soon ones, as dueWithin gives them) on `today` with a
// horizon of `days`; at most `lines` lines, then how many more there are.
DeadlineNotice deadlineNotice(const QList<fleet::Deadline> &due, const QDate &today, int days, int lines = 5);

// The whole check: reads the fleet file of the data folder `folder` (the vehicles', the
// drivers' and the firm's deadlines) without writing it, and
// when something is overdue or due within the horizon and no notice was given on `today`
// yet, gives one through the desktop's notification service, keeps the day in the folder and
// waits for the user's answer: "Otwórz" starts `program` on "Terminy". Without a folder, a
// fleet file or a notification service it does nothing. Returns the exit code of the process.
int checkDeadlines(const QString &folder, const QDate &today, const QString &program);

// After the window is shown: with DeadlinesSwitch among the program's arguments, "Terminy" opens
// once the event loop runs (when the fleet file has the fleet's layout).
void openOnStart(Windows &windows, const QStringList &arguments);

} // namespace app
