/*
 * Hands out the project version the build defines, refusing to compile without it.
 */
#include "components/webupdate/updatechecker.h"

#ifndef TARVIK_PROJECT_VERSION
#error "components/CMakeLists.txt passes the project version to this file"
#endif

namespace webupdate
{

QString buildVersion()
{
    return QStringLiteral(TARVIK_PROJECT_VERSION);
}

} // namespace webupdate
