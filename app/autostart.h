#pragma once

#include "app/layout.h"

#include <QString>

namespace app
{

// The desktop entry that runs "tarvik --check-deadlines" at login: the package installs it
// in the system's autostart folder (/etc/xdg/autostart); a user's entry of the same name in
// <config home>/autostart either switches it off (Hidden=true) or, for a portable copy,
// points at that copy's own executable.
inline constexpr char16_t AutostartEntryName[] = u"pl.tarvik.Tarvik-terminy.desktop";

// The user's autostart entry: <config home>/autostart/<AutostartEntryName>, the config home
// being $XDG_CONFIG_HOME, else ~/.config.
QString userAutostartPath();

// Whether the deadlines are checked at the user's login. Installed: the system's entry runs
// unless the user's entry hides it. Portable: only with the user's entry running this copy.
bool remindersAtLogin(Layout layout, const QString &program);
// Switches it on or off. Installed, on: the user's entry is removed (the system's runs);
// off: the user's entry hides it. Portable, on: the user's entry runs `program`; off: it hides
// the entry. False with the reason for the user when the entry cannot be written or removed.
bool setRemindersAtLogin(Layout layout, const QString &program, bool on, QString *reason);

// The text of the entry that runs `program` (empty: the command "tarvik" on the path) with
// --check-deadlines; hidden: one that switches the entry off.
QByteArray autostartEntry(const QString &program, bool hidden);

} // namespace app
