#include "app/layout.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace app {

QString editionFolderName(const QString &edition)
{
    QString name;
    bool dash = false;
    for (const QChar c : edition.toLower()) {
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
            if (dash && !name.isEmpty())
                name += u'-';
            name += c;
            dash = false;
        } else {
            dash = true;
        }
    }
    return name.isEmpty() ? u"tarvik"_s : name;
}

FolderLayout decideLayout(const QString &executableFolder, const QString &edition, const QString &dataHome)
{
    const QDir program(executableFolder);
    if (QFileInfo::exists(program.filePath(QString::fromUtf16(portableMarker))))
        return {Layout::Portable, QDir::cleanPath(program.absolutePath()), {}};
    const QString data = QDir::cleanPath(QDir(dataHome).absoluteFilePath(u"tarvik/"_s + editionFolderName(edition)));
    return {Layout::Installed, data, QDir::cleanPath(program.absoluteFilePath(QString::fromUtf16(pristineFromProgram)))};
}

namespace {

// Copies one pristine file in under a temporary name and renames it into place, so that an
// interrupted copy never leaves a half file that later starts would take for the user's own.
QString copyIn(const QString &source, const QDir &target, const QString &name)
{
    const QString part = target.filePath(u".%1.part"_s.arg(name));
    QFile::remove(part);
    QFile in(source);
    if (!in.copy(part))
        return u"Nie można skopiować pliku %1 do folderu danych %2: %3"_s.arg(name, target.path(), in.errorString());
    // the pristine files may be read-only; the user's copy is the user's to write
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (!QFile::rename(part, target.filePath(name))) {
        QFile::remove(part);
        // a file of the name has appeared meanwhile: it is kept
        if (!QFileInfo::exists(target.filePath(name)))
            return u"Nie można zapisać pliku %1 w folderze danych %2"_s.arg(name, target.path());
    }
    return {};
}

#ifdef Q_OS_UNIX
// Whether a user other than this one may write in a folder with this status. A folder of the
// user's private group (named as the user, no other member) counts as the user's alone.
bool othersMayWrite(const struct stat &st)
{
    if (st.st_mode & S_IWOTH)
        return true;
    if (!(st.st_mode & S_IWGRP))
        return false;
    const struct group *g = getgrgid(st.st_gid);
    const struct passwd *u = getpwuid(geteuid());
    return !g || !u || st.st_gid != getegid() || std::strcmp(g->gr_name, u->pw_name) != 0 ||
           (g->gr_mem && g->gr_mem[0]);
}
#endif

// Makes `path` (its parent exists) as a folder only its owner may enter, where it is missing;
// then refuses it when it is not the user's own or others may write in it: another user could
// otherwise put files or links there that the program would take for its own.
// A folder that cannot be made is told as `made` (the data folder) not made.
QString ownFolder(const QString &path, const QString &made)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return u"Nie można utworzyć folderu danych %1"_s.arg(made);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return u"Nie można utworzyć folderu danych %1"_s.arg(made);
    if (st.st_uid != geteuid() || othersMayWrite(st))
        return u"Folder danych %1 nie należy do użytkownika albo mogą w nim zapisywać inni; program go "
               "nie użyje. Właściciel powinien być jedynym, który może w nim zapisywać (chmod go-w)."_s.arg(path);
    return {};
#else
    return QDir().mkpath(path) ? QString() : u"Nie można utworzyć folderu danych %1"_s.arg(made);
#endif
}

} // namespace

QString prepareApplicationFolder(const FolderLayout &layout)
{
    if (layout.layout == Layout::Portable)
        return {};
    // <data home>/tarvik/<edition folder>: the data home as it is, the two below it the user's own
    const QString tarvik = QFileInfo(layout.applicationFolder).path();
    if (!QDir().mkpath(QFileInfo(tarvik).path()))
        return u"Nie można utworzyć folderu danych %1"_s.arg(layout.applicationFolder);
    for (const QString &folder : {tarvik, layout.applicationFolder})
        if (const QString error = ownFolder(folder, layout.applicationFolder); !error.isEmpty())
            return error;
    QDir data(layout.applicationFolder);
    if (const QString error = platform::makeFolderBelow(layout.applicationFolder, data.filePath(u"Pobrane"_s));
        !error.isEmpty())
        return error;
    const QDir pristine(layout.pristineFolder);
    const QStringList files = pristine.entryList(QDir::Files | QDir::Readable, QDir::Name);
    if (files.isEmpty())
        return u"Brak plików instalacji w folderze %1"_s.arg(layout.pristineFolder);
    for (const QString &name : files) {
        if (QFileInfo::exists(data.filePath(name)) || QFileInfo(data.filePath(name)).isSymLink())
            continue;
        const QString error = copyIn(pristine.filePath(name), data, name);
        if (!error.isEmpty())
            return error;
    }
    return {};
}

QString describeLayout(const FolderLayout &layout)
{
    if (layout.layout == Layout::Portable)
        return u"Układ: przenośny (plik %1 obok programu).\nFolder aplikacji: %2\n"_s.arg(
            QString::fromUtf16(portableMarker), QDir::toNativeSeparators(layout.applicationFolder));
    return u"Układ: zainstalowany.\nFolder danych użytkownika: %1\nPliki wzorcowe: %2\n"_s.arg(
        QDir::toNativeSeparators(layout.applicationFolder), QDir::toNativeSeparators(layout.pristineFolder));
}

} // namespace app
