#include "components/netlink.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

using namespace Qt::StringLiterals;

namespace components {

namespace {

LinkOpener &registered()
{
    static LinkOpener opener = nullptr;
    return opener;
}

LinkOpener moduleOpener(QString *why)
{
    // Only from beside the executable (where an installation puts it too), by its full name.
    static QString error;
    static const LinkOpener opener = [] {
        QLibrary module(QDir(QCoreApplication::applicationDirPath()).filePath(u"network"_s));
        // the module stays loaded for the run
        const auto *found = reinterpret_cast<const LinkOpener *>(module.resolve("tarvik_link_opener"));
        if (!found)
            error = module.errorString();
        return found ? *found : nullptr;
    }();
    if (!opener && why)
        *why = u"Brak modułu sieci programu (%1)."_s.arg(error);
    return opener;
}

} // namespace

void registerLinkOpener(LinkOpener opener)
{
    registered() = opener;
}

Link openLink(const QUrl &url, qint64 readBufferBytes, QObject *parent, const LinkEvents &events, LinkRoute *route,
              QString *why)
{
    LinkOpener opener = registered() ? registered() : moduleOpener(why);
    if (!opener)
        return {};
    return opener(url, readBufferBytes, parent, events, route);
}

} // namespace components
