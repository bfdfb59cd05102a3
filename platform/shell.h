#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

// The desktop's "open" for a document or an address: a web address or mailto goes to the
// default browser or mail program; a file or folder opens with the program the desktop
// associates with its type. A document is never executed, whatever its mode: a file that
// another user planted with the execute bit opens in its viewer, not as a program. A bare or
// relative name is resolved against the process's current directory. Returns whether
// something was started.
bool shellOpen(const QString &target);

// "open" of one of the programs the application starts (the companion programs, the updater):
// an executable file is started detached in its own folder; any other file is handed to the
// desktop as shellOpen does. Resolved like shellOpen.
bool startProgram(const QString &target);

// The desktop's plain-text editor, started with no file, as Notepad starts with an empty
// document: the program the desktop associates with text/plain (mimeapps.list), else the
// first text editor listed by the desktop entries it can find. Returns false when there is none.
bool startTextEditor();

// The command line of that editor (program first), field codes removed; empty when none.
QStringList textEditorCommand();

// The target as shellOpen resolves it: a URL stays as it is, a file name becomes an
// absolute path against the current directory.
QString resolveShellTarget(const QString &target);

// Test seam: while set, shellOpen and startProgram hand the resolved target to the handler
// instead of doing anything, and return the handler's answer. An empty function restores.
using ShellOpenHandler = std::function<bool(const QString &resolvedTarget)>;
void setShellOpenHandler(ShellOpenHandler handler);

// What is finally asked of the desktop: open an address (a file as a file:// URL) with its
// associated program, or start a program with arguments.
struct DesktopRequest {
    enum Kind { OpenWithAssociation, StartProgram };
    Kind kind;
    QString target; // the URL, or the program
    QStringList arguments;
};
// Test seam below the one above: while set, the desktop requests go to the handler instead of
// the desktop. An empty function restores.
using DesktopHandler = std::function<bool(const DesktopRequest &request)>;
void setDesktopHandler(DesktopHandler handler);

// The Windows folder as the system reports it; empty where there is none (Linux).
QString windowsDirectory();

} // namespace platform
