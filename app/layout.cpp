#include "app/layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

} // namespace

QString prepareApplicationFolder(const FolderLayout &layout)
{
    if (layout.layout == Layout::Portable)
        return {};
    QDir data(layout.applicationFolder);
    if (!data.mkpath(u"Pobrane"_s))
        return u"Nie można utworzyć folderu danych %1"_s.arg(layout.applicationFolder);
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
