/*
 * Reads and changes whether the deadline check runs at login, with the user's autostart entry as
 * the only state. remindersAtLogin() parses that file anew on each call, and setRemindersAtLogin()
 * removes it or writes the text built by autostartEntry(). Writing and reading both use
 * execArgument(), so a change in the quoting makes entries written earlier with a differently
 * quoted path read as switched off.
 */
#include "app/autostart.h"

#include "app/deadlinecheck.h"
#include "platform/filewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace app
{

namespace
{

// An argument of Exec as the desktop entry specification quotes it: in double quotes, with
// '"', '`', '$' and '\' escaped by a backslash; then, as every string of the file, each
// backslash doubled, and a '%' doubled for the field codes.
QString execArgument(const QString &arg)
{
    // The escaping has to come before the doubling: a single backslash becomes two, then four, and
    // a dollar sign ends up behind two backslashes. A path part such as 50% becomes 50%%.
    QString quoted;
    for (const QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    return quoted.replace(u"\\"_s, u"\\\\"_s).replace(u"%"_s, u"%%"_s);
}

// The values of the keys of the entry's [Desktop Entry] group that matter here.
struct Entry {
    bool exists = false;
    bool hidden = false;
    QString exec;
};

// A file that cannot be opened counts as missing. At most 64 KiB are read, a repeated key keeps
// its last value, and Exec stays in its escaped form for the comparison in remindersAtLogin().
Entry readEntry(const QString &path)
{
    Entry e;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return e;
    e.exists = true;
    bool inGroup = false;
    for (const QByteArray &raw : f.read(64 * 1024).split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            inGroup = line == u"[Desktop Entry]"_s;
            continue;
        }
        if (!inGroup)
            continue;
        // Split at the first equals sign, so a value may hold more of them.
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed(), value = line.mid(eq + 1).trimmed();
        if (key == u"Hidden"_s)
            e.hidden = value == u"true"_s;
        else if (key == u"Exec"_s)
            e.exec = value;
    }
    return e;
}

} // namespace

QString userAutostartPath()
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an empty one.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + u"/.config"_s;
    return QDir(config).filePath(u"autostart/"_s + QString::fromUtf16(AutostartEntryName));
}

QByteArray autostartEntry(const QString &program, bool hidden)
{
    QString text = u"[Desktop Entry]\n"
                   "Type=Application\n"
                   "Name=TARVIK – przypomnienia o terminach\n"
                   "Comment=Po zalogowaniu przypomina o terminach floty, kierowców i firmy\n"_s;
    // Both values go in with one arg() call, so a percent sign and digit inside the path are not
    // taken for a placeholder.
    text += u"Exec=%1 %2\n"_s.arg(program.isEmpty() ? u"tarvik"_s : execArgument(program),
                                  QString::fromLatin1(CheckDeadlinesSwitch));
    text += u"Icon=tarvik\nTerminal=false\nNoDisplay=true\n"_s;
    if (hidden)
        text += u"Hidden=true\n"_s;
    return text.toUtf8();
}

bool remindersAtLogin(Layout layout, const QString &program)
{
    const Entry e = readEntry(userAutostartPath());
    if (layout == Layout::Installed)
        return !(e.exists && e.hidden);
    // The whole quoted path must match, so after a portable copy is moved, its old entry reads as
    // off.
    return e.exists && !e.hidden && e.exec.startsWith(execArgument(program) + u' ');
}

bool setRemindersAtLogin(Layout layout, const QString &program, bool on, QString *reason)
{
    const QString path = userAutostartPath();
    // With no user entry there is nothing to remove, and that is already success.
    if (on && layout == Layout::Installed) {
        if (QFile::exists(path) && !QFile::remove(path)) {
            *reason = u"Nie można usunąć pliku %1."_s.arg(QDir::toNativeSeparators(path));
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(QFileInfo(path).path())) {
        *reason = u"Nie można utworzyć folderu %1."_s.arg(QDir::toNativeSeparators(QFileInfo(path).path()));
        return false;
    }
    // An installed layout gets here only to switch off, and its hidden entry then names the plain
    // command. On failure the reason is written through the pointer, so it must not be null.
    return platform::saveWholeFile(path, autostartEntry(layout == Layout::Portable ? program : QString(), !on),
                                   reason);
}

} // namespace app
