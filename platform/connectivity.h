#pragma once

namespace platform {

// The Internet connection check made when the main window is created: asks the system
// whether the computer is online and, if it is not, asks it to dial the default connection
// unattended. Unattended dial-up exists only on Windows; elsewhere the check is all.
// The outcome is not examined by anybody; it is returned for tests.
enum class Connectivity { Unknown, Online, Offline };
Connectivity checkInternetConnection();

} // namespace platform
