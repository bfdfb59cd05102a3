#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace platform {

namespace {
ShellOpenHandler &handler()
{
    static ShellOpenHandler h;
    return h;
}

bool isAddress(const QString &target)
{
    return target.contains(u"://") || target.startsWith(u"mailto:", Qt::CaseInsensitive);
}
} // namespace

void setShellOpenHandler(ShellOpenHandler h)
{
    handler() = std::move(h);
}

QString resolveShellTarget(const QString &target)
{
    if (isAddress(target))
        return target;
    return QDir::current().absoluteFilePath(target);
}

bool shellOpen(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QString resolved = resolveShellTarget(target);
    if (handler())
        return handler()(resolved);
    if (isAddress(resolved))
        return QDesktopServices::openUrl(QUrl(resolved));
    const QFileInfo info(resolved);
    if (!info.exists())
        return false;
    if (info.isFile() && info.isExecutable())
        return QProcess::startDetached(resolved, {}, info.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(resolved));
}

QString windowsDirectory()
{
#ifdef Q_OS_WIN
    return qEnvironmentVariable("SystemRoot", QStringLiteral("C:\\Windows"));
#else
    return {};
#endif
}

} // namespace platform
