#pragma once

#include <QString>
#include <functional>

namespace platform {

// The desktop's "open" for a target: a web address or mailto goes to the default browser
// or mail program; an executable file is started detached; any other file opens with the
// program the desktop associates with its type. A bare or relative name is resolved against
// the process's current directory. Returns whether something was started.
bool shellOpen(const QString &target);

// The target as shellOpen resolves it: a URL stays as it is, a file name becomes an
// absolute path against the current directory.
QString resolveShellTarget(const QString &target);

// Test seam: while set, shellOpen hands the resolved target to the handler instead of
// starting anything, and returns the handler's answer. An empty function restores.
using ShellOpenHandler = std::function<bool(const QString &resolvedTarget)>;
void setShellOpenHandler(ShellOpenHandler handler);

// The Windows folder as the system reports it; empty where there is none (Linux).
QString windowsDirectory();

} // namespace platform
