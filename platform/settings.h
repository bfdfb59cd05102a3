#pragma once

#include <QString>

namespace platform {

// The value of a setting: the environment variable TARVIK_<name> when it is set,
// otherwise the build-time default (cmake/Settings.cmake). An unknown name is a
// programming error and yields an empty string.
QString setting(QStringView name);

} // namespace platform
