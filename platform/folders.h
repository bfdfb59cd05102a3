#pragma once

#include <QString>

namespace platform {

// Creating folders and files below a root folder (the application folder) without ever going
// through a symbolic link: a link planted there (Pobrane -> another user's folder) would
// otherwise carry what the program writes out of the root. The root itself may be reached
// through links; below it none is followed.

// Makes `folder` (at or below `root`) and every missing folder on the way. Returns an empty
// text on success, otherwise the message for the user naming the folder that stopped it: a
// symbolic link (or another file) where a folder should be, a folder that cannot be made, or
// `folder` not below `root`.
QString makeFolderBelow(const QString &root, const QString &folder);

// Whether `path` (at or below `root`; it need not exist yet) is reached from root without a
// symbolic link: no part of it that exists, itself included, is a link. Otherwise returns
// false and sets *message as above.
bool reachedWithoutLinks(const QString &root, const QString &path, QString *message);

} // namespace platform
