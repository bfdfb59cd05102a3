/*
 * Makes folders below a root, and checks paths there, without passing through a symbolic link.
 * Both entry points first turn the path into a list of parts below the root, refusing one that
 * lies outside, and then walk the parts from the root down. On Unix the making walk holds each
 * folder open and reaches the next through that descriptor; elsewhere, and in the check alone, the
 * walk goes by path. A failure part-way leaves the folders already made.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QString linkMessage(const QString &path)
{
    return u"Nie zapisano niczego w %1: to dowiązanie symboliczne lub plik, a nie folder programu."_s.arg(
        QDir::toNativeSeparators(path));
}

// The parts of `path` below `root`; false when path is not at or below root.
bool partsBelow(const QString &root, const QString &path, QStringList *parts)
{
    const QString r = QDir::cleanPath(QDir(root).absolutePath());
    // A relative path is taken from the root, an absolute one stays as it is. Cleaning folds ".."
    // before the comparison: with root /app, "Pobrane/../../x" becomes /x and is refused.
    const QString p = QDir::cleanPath(QDir(r).absoluteFilePath(path));
    if (p == r) {
        parts->clear();
        return true;
    }
    // The closing slash keeps /app2 from passing as below /app; a root of "/" already ends in one.
    const QString prefix = r.endsWith(u'/') ? r : r + u'/';
    if (!p.startsWith(prefix))
        return false;
    *parts = p.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    return true;
}

#ifdef Q_OS_UNIX
// A descriptor that closes itself.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void reset(int f)
    {
        if (fd >= 0)
            ::close(fd);
        fd = f;
    }
};
#endif

} // namespace

QString makeFolderBelow(const QString &root, const QString &folder)
{
    QStringList parts;
    if (!partsBelow(root, folder, &parts))
        return u"Folder %1 leży poza folderem %2."_s.arg(QDir::toNativeSeparators(folder),
                                                         QDir::toNativeSeparators(root));
    QString path = QDir::cleanPath(QDir(root).absolutePath());
#ifdef Q_OS_UNIX
    // Level by level from the root, each opened without following a link: what is checked is
    // what the next level is made in.
    Fd dir;
    // The root is not created here: a missing one ends the call with a message.
    dir.reset(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.fd < 0)
        return u"Nie można otworzyć folderu %1."_s.arg(QDir::toNativeSeparators(path));
    for (const QString &part : std::as_const(parts)) {
        path += u'/' + part;
        const QByteArray name = QFile::encodeName(part);
        int next = ::openat(dir.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT) {
            // EEXIST means that somebody else made the entry since the first openat; the second
            // one decides whether it is a folder.
            if (::mkdirat(dir.fd, name.constData(), 0777) != 0 && errno != EEXIST)
                return u"Nie można utworzyć folderu %1."_s.arg(QDir::toNativeSeparators(path));
            next = ::openat(dir.fd, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        // O_NOFOLLOW with O_DIRECTORY fails with one of these two numbers on a link or a plain
        // file; errno is still that of the last openat.
        if (next < 0)
            return errno == ELOOP || errno == ENOTDIR
                       ? linkMessage(path)
                       : u"Nie można otworzyć folderu %1."_s.arg(QDir::toNativeSeparators(path));
        // The parent is closed only now, after the child has been opened relative to it.
        dir.reset(next);
    }
    return {};
#else
    for (const QString &part : std::as_const(parts)) {
        path += u'/' + part;
        const QFileInfo info(path);
        // isSymLink comes first because exists() follows the link and is false for a dangling one.
        if (info.isSymLink() || (info.exists() && !info.isDir()))
            return linkMessage(path);
        if (!info.exists() && !QDir().mkdir(path))
            return u"Nie można utworzyć folderu %1."_s.arg(QDir::toNativeSeparators(path));
    }
    return {};
#endif
}

bool reachedWithoutLinks(const QString &root, const QString &path, QString *message)
{
    QStringList parts;
    if (!partsBelow(root, path, &parts)) {
        *message = u"%1 leży poza folderem %2."_s.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(root));
        return false;
    }
    QString p = QDir::cleanPath(QDir(root).absolutePath());
    for (const QString &part : std::as_const(parts)) {
        p += u'/' + part;
        const QFileInfo info(p);
        if (info.isSymLink()) {
            *message = linkMessage(p);
            return false;
        }
        // Nothing can exist below a missing part, so the rest needs no look.
        if (!info.exists())
            break;
    }
    return true;
}

} // namespace platform
