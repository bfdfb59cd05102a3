/*
 * Appends timestamped lines to a log file, working out its path afresh and opening and closing the
 * file on each call.
 */
#include "components/webupdate/updatelog.h"

#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace webupdate
{

QString updateLogPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QString::fromUtf16(updateLogName));
}

void appendUpdateLog(const QString &text)
{
    QFile log(updateLogPath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QString line = platform::now().toString(u"yyyy-MM-dd hh:mm:ss "_s) + text;
    // Line feeds become spaces, so a text of several lines still takes one line.
    line.replace(u'\n', u' ');
    log.write(line.toUtf8() + '\n');
}

} // namespace webupdate
