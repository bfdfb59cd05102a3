#include "platform/connectivity.h"

#include <QFile>
#include <QNetworkInformation>

namespace platform {

bool hasDefaultRoute(const QString &ipv4Routes, const QString &ipv6Routes)
{
    QFile v4(ipv4Routes);
    if (v4.open(QIODevice::ReadOnly)) {
        v4.readLine(); // the column titles
        while (!v4.atEnd()) {
            // Iface Destination Gateway Flags ...: destination 0 with the route up
            const QList<QByteArray> f = v4.readLine().simplified().split(' ');
            if (f.size() > 3 && f[1] == "00000000" && (f[3].toUInt(nullptr, 16) & 0x1))
                return true;
        }
    }
    QFile v6(ipv6Routes);
    if (v6.open(QIODevice::ReadOnly)) {
        while (!v6.atEnd()) {
            // destination, prefix length, ..., interface: ::/0 on anything but loopback
            const QList<QByteArray> f = v6.readLine().simplified().split(' ');
            if (f.size() > 9 && f[0] == QByteArray(32, '0') && f[1] == "00" && f[9] != "lo")
                return true;
        }
    }
    return false;
}

Connectivity checkInternetConnection()
{
#ifdef Q_OS_LINUX
    // Read from the kernel's routing tables, which costs next to nothing at start-up, unlike
    // loading a network-information backend.
    return hasDefaultRoute(QStringLiteral("/proc/net/route"), QStringLiteral("/proc/net/ipv6_route"))
               ? Connectivity::Online : Connectivity::Offline;
#else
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
#endif
}

} // namespace platform
