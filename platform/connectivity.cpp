#include "platform/connectivity.h"

#include <QNetworkInformation>

namespace platform {

Connectivity checkInternetConnection()
{
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return Connectivity::Unknown;
    auto *info = QNetworkInformation::instance();
    if (!info)
        return Connectivity::Unknown;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
        return Connectivity::Online;
    case QNetworkInformation::Reachability::Unknown:
        return Connectivity::Unknown;
    default:
        // No unattended dial-up outside Windows: the state is only reported.
        return Connectivity::Offline;
    }
}

} // namespace platform
