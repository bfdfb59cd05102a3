/*
 * Keeps the warning horizons as a small text file in a given folder and picks Polish plural forms
 * for counts. What writeHorizons writes, readHorizons reads back line by line, starting from the
 * defaults, so a missing file or a bad line costs no more than the values concerned.
 */
#include "fleet/model/horizons.h"

#include "platform/filewrite.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace fleet
{

namespace
{

QString pathIn(const QString &folder)
{
    return QDir(folder).filePath(QString::fromUtf16(HorizonsFile));
}

} // namespace

// A small file of "name=value" lines, read without QSettings so that nothing else (locks,
// caches) comes with it.
WarningHorizons readHorizons(const QString &folder)
{
    WarningHorizons h;
    QFile f(pathIn(folder));
    if (!f.open(QIODevice::ReadOnly))
        return h;
    // At most 64 KiB is read, whatever the file's size. Trimming each line also takes off a
    // carriage return.
    const QList<QByteArray> lines = f.read(64 * 1024).split('\n');
    for (const QByteArray &raw : lines) {
        const QByteArray line = raw.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray name = line.left(eq).trimmed();
        bool ok = false;
        const qint64 value = line.mid(eq + 1).trimmed().toLongLong(&ok);
        if (!ok)
            continue;
        // A value out of range leaves what was there before; of repeated names the last valid one
        // wins.
        if (name == "dni" && value >= 0 && value <= MaxHorizonDays)
            h.days = int(value);
        else if (name == "km" && value >= 0 && value <= 1'000'000)
            h.km = value;
    }
    return h;
}

bool writeHorizons(const QString &folder, const WarningHorizons &horizons, QString *reason)
{
    // The heading must not contain "=", which is how the reader tells settings from other lines.
    const QByteArray text = "# Ostrzeganie przed terminami: dni przed terminem, kilometry przed przeglądem "
                            "(0: jedna dziesiąta interwału)\n"
                            "dni=" + QByteArray::number(horizons.days) + "\nkm=" + QByteArray::number(horizons.km) + '\n';
    return platform::saveWholeFile(pathIn(folder), text, reason);
}

QString countText(qint64 n, const QString &one, const QString &few, const QString &many)
{
    const qint64 tens = n % 100, units = n % 10;
    // 22 takes `few`, but 12 and 112 take `many`, as does 21: only 1 itself takes `one`.
    const QString &form = n == 1 ? one : (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) ? few : many;
    return u"%1 %2"_s.arg(n).arg(form);
}

} // namespace fleet
