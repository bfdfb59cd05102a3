#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

namespace platform
{

// The one clock of the application: everything that depends on today's date or the time
// of day asks it, so that tests can fix the moment.
QDateTime now();
inline QDate today()
{
    return now().date();
}

// Test seam: the moment the clock tells from now on (an invalid one: the system clock again).
void setNow(const QDateTime &moment);

} // namespace platform
