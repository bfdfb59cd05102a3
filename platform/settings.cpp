/*
 * Looks a name up first in the environment and then in the generated table of defaults; a variable
 * that is set but empty still wins, because presence is tested, not content.
 */
#include "platform/settings.h"

#include <tarvik/settings_defaults.h>

#include <QtGlobal>

namespace platform {

QString setting(QStringView name)
{
    const QByteArray envName = "TARVIK_" + name.toString().toUtf8();
    if (qEnvironmentVariableIsSet(envName.constData()))
        return qEnvironmentVariable(envName.constData());
    for (const auto &row : tarvik::generated::settingDefaults) {
        if (row.name == name)
            return row.value.toString();
    }
    qWarning("unknown setting %s", qPrintable(name.toString()));
    Q_ASSERT_X(false, "platform::setting", "unknown setting");
    return {};
}

} // namespace platform
