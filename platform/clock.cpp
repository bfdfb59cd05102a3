/*
 * Gives the system time unless a valid moment is set, which then stands still.
 */
#include "platform/clock.h"

namespace platform
{

namespace
{
QDateTime g_fixed;
}

QDateTime now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

void setNow(const QDateTime &moment)
{
    g_fixed = moment;
}

} // namespace platform
