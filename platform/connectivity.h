#pragma once

#include <QString>

namespace platform {

// The Internet connection check made when the main window is created: asks the system
// whether the computer is online and, if it is not, asks it to dial the default connection
// unattended. Unattended dial-up exists only on Windows; elsewhere the check is all (on
// Linux: a default route).
// The outcome is not examined by anybody; it is returned for tests.
enum class Connectivity { Unknown, Online, Offline };
Connectivity checkInternetConnection();

// Whether the routing tables (Linux's /proc/net/route and /proc/net/ipv6_route layouts) hold
// a default route that is up and leads out of the computer: the computer counts as online.
bool hasDefaultRoute(const QString &ipv4Routes, const QString &ipv6Routes);

} // namespace platform
