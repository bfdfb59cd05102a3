#pragma once

#include <QString>

namespace webupdate
{

// The update log "WUPDATE.LOG": in the user's Documents folder, or in the system's temporary
// folder when there is no Documents folder. Lines are appended, never rewritten.
inline constexpr char16_t updateLogName[] = u"WUPDATE.LOG";
QString updateLogPath();

// Appends one line "yyyy-MM-dd hh:mm:ss <text>". A log that cannot be written is skipped:
// the update does not depend on it.
void appendUpdateLog(const QString &text);

} // namespace webupdate
