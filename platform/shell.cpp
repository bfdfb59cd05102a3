/*
 * Resolves a target to an address or an absolute path and asks the desktop to open or start it,
 * and finds a plain-text editor from the desktop's own configuration files. Requests pass two
 * replaceable handlers: the upper one takes the resolved target before the file system is looked
 * at, the lower one sits in ask(), which the opening and starting paths share. The editor search
 * reads the XDG folders in order of importance and stops at the first entry that yields a command.
 */
#include "platform/shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
ShellOpenHandler &handler()
{
    static ShellOpenHandler h;
    return h;
}

DesktopHandler &desktopHandler()
{
    static DesktopHandler h;
    return h;
}

bool isAddress(const QString &target)
{
    // Decides between URL and file name by the text alone: `mailto:` has no `//`, hence its own
    // test. A name with neither mark, such as `notes.txt`, counts as a file.
    return target.contains(u"://") || target.startsWith(u"mailto:", Qt::CaseInsensitive);
}

bool ask(const DesktopRequest &request)
{
    if (desktopHandler())
        return desktopHandler()(request);
    if (request.kind == DesktopRequest::OpenWithAssociation)
        return QDesktopServices::openUrl(QUrl(request.target));
    const QFileInfo program(request.target);
    // An absolute program runs in its own folder; for a bare name, as an Exec= line may give, the
    // empty folder means the child inherits the current one.
    return QProcess::startDetached(request.target, request.arguments,
                                   program.isAbsolute() ? program.absolutePath() : QString());
}

bool openWithAssociation(const QString &resolved)
{
    if (isAddress(resolved))
        return ask({DesktopRequest::OpenWithAssociation, resolved, {}});
    if (!QFileInfo::exists(resolved))
        return false;
    return ask({DesktopRequest::OpenWithAssociation, QUrl::fromLocalFile(resolved).toString(), {}});
}

// Folders of the XDG base directory lists, most important first.
QStringList xdgFolders(const char *homeVariable, const QString &homeDefault, const char *listVariable,
                       const QString &listDefault)
{
    QString home = qEnvironmentVariable(homeVariable);
    // A variable that is set but empty counts as unset. With neither data variable set the result
    // is ~/.local/share, /usr/local/share, /usr/share, so the user's files win.
    if (home.isEmpty())
        home = QDir::home().filePath(homeDefault);
    QString list = qEnvironmentVariable(listVariable);
    if (list.isEmpty())
        list = listDefault;
    return QStringList{home} + list.split(u':', Qt::SkipEmptyParts);
}

// The value of `key` in the group `group` of a desktop-entry style file.
QString entryValue(const QString &path, QStringView group, QStringView key)
{
    QFile file(path);
    if (file.size() > 256 * 1024 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        // The length test makes the match exact: `[Desktop Entry]` is 13 + 2 characters. Any other
        // header ends the group. The `=` test below keeps the key `Name` from matching
        // `Name[pl]=`.
        if (line.startsWith(u'['))
            inGroup = line.size() == group.size() + 2 && line.endsWith(u']') && QStringView(line).mid(1, group.size()) == group;
        else if (inGroup && line.startsWith(key) && line.mid(key.size()).trimmed().startsWith(u'='))
            return line.mid(line.indexOf(u'=') + 1).trimmed();
    }
    return {};
}

// Splits an Exec= line into program and arguments, dropping the field codes (%f, %U, ...):
// the editor is started with no file.
QStringList execCommand(const QString &exec)
{
    QStringList parts;
    // For example, `editor --new-window %U` becomes `editor` and `--new-window`.
    for (const QString &part : QProcess::splitCommand(exec)) {
        if (part.size() == 2 && part.startsWith(u'%'))
            continue;
        parts << part;
    }
    return parts;
}
} // namespace

void setShellOpenHandler(ShellOpenHandler h)
{
    handler() = std::move(h);
}

void setDesktopHandler(DesktopHandler h)
{
    desktopHandler() = std::move(h);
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
    return openWithAssociation(resolved);
}

bool startProgram(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QString resolved = resolveShellTarget(target);
    if (handler())
        return handler()(resolved);
    const QFileInfo info(resolved);
    // Only an executable regular file is started; a folder, an address or a file without the
    // execute bit is opened as shellOpen would, and a missing file ends as false there.
    if (!isAddress(resolved) && info.isFile() && info.isExecutable())
        return ask({DesktopRequest::StartProgram, info.absoluteFilePath(), {}});
    return openWithAssociation(resolved);
}

QStringList textEditorCommand()
{
    const QStringList config = xdgFolders("XDG_CONFIG_HOME", u".config"_s, "XDG_CONFIG_DIRS", u"/etc/xdg"_s);
    QStringList applications;
    for (const QString &data :
         xdgFolders("XDG_DATA_HOME", u".local/share"_s, "XDG_DATA_DIRS", u"/usr/local/share:/usr/share"_s))
        applications << QDir(data).filePath(u"applications"_s);

    auto commandOf = [&applications](const QString &desktopId) -> QStringList {
        if (desktopId.isEmpty() || desktopId.contains(u'/'))
            return {};
        // The same id may exist in several folders: the most important one wins, unless its Exec=
        // gives no command, in which case the search goes on.
        for (const QString &folder : applications) {
            const QString entry = QDir(folder).filePath(desktopId);
            if (QFileInfo(entry).isFile()) {
                const QStringList command = execCommand(entryValue(entry, u"Desktop Entry", u"Exec"));
                if (!command.isEmpty())
                    return command;
            }
        }
        return {};
    };

    // The desktop's choice for text/plain: mimeapps.list in the configuration folders, then
    // in the applications folders, then the older defaults.list.
    QStringList lists;
    for (const QString &folder : config)
        lists << QDir(folder).filePath(u"mimeapps.list"_s);
    for (const QString &folder : applications)
        lists << QDir(folder).filePath(u"mimeapps.list"_s) << QDir(folder).filePath(u"defaults.list"_s);
    for (const QString &list : lists) {
        // The value is a list in order of preference, often ending in `;`; the empty id after it
        // is passed over by commandOf.
        for (const QString &id : entryValue(list, u"Default Applications", u"text/plain").split(u';')) {
            const QStringList command = commandOf(id.trimmed());
            if (!command.isEmpty())
                return command;
        }
    }
    // No choice made: the first installed entry that says it edits plain text.
    for (const QString &folder : applications) {
        const QStringList entries = QDir(folder).entryList({u"*.desktop"_s}, QDir::Files, QDir::Name);
        for (const QString &id : entries) {
            const QString path = QDir(folder).filePath(id);
            const QStringList types = entryValue(path, u"Desktop Entry", u"MimeType").split(u';');
            if (types.contains(u"text/plain"_s) &&
                entryValue(path, u"Desktop Entry", u"Categories").split(u';').contains(u"TextEditor"_s)) {
                // Looked up by id again instead of by `path`, so a copy in a more important folder
                // supplies the command.
                const QStringList command = commandOf(id);
                if (!command.isEmpty())
                    return command;
            }
        }
    }
    return {};
}

bool startTextEditor()
{
    QStringList command = textEditorCommand();
    if (command.isEmpty())
        return false;
    // takeFirst leaves just the arguments in `command`. The request goes straight to ask(), so the
    // ShellOpenHandler does not see it; the DesktopHandler does.
    const QString program = command.takeFirst();
    return ask({DesktopRequest::StartProgram, program, command});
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
