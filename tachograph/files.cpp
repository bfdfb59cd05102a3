/*
 * Tells a downloaded file's kind from its first two bytes and reads a file whole within that
 * kind's size limit. The checks run in order: it opens, it is a regular file, its size fits; the
 * first to fail ends the call with a message. The kind decides just the limit, and whether the
 * bytes form a valid card is left to the caller.
 */
#include "tachograph/files.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

namespace tachograph
{

FileKind fileKind(const QByteArray &head)
{
    if (head.size() < 2)
        return FileKind::Other;
    // Compared as unsigned bytes: where char is signed, 0xC1 would be negative and never match.
    const quint8 a = quint8(head[0]), b = quint8(head[1]);
    if (a == 0x76 && (b == 0x01 || b == 0x21 || b == 0x31))
        return FileKind::VehicleUnit;
    if ((a == 0x00 && (b == 0x02 || b == 0x05)) || a == 0x05 || a == 0xC1)
        return FileKind::Card;
    return FileKind::Other;
}

std::optional<QByteArray> readTachographFile(const QString &path, bool cardsOnly, QString *error)
{
    const QString shown = QFileInfo(path).fileName();
    auto refuse = [&](const QString &message) -> std::optional<QByteArray> {
        if (error)
            *error = message;
        return std::nullopt;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(u"Nie można odczytać pliku „%1”: %2"_s.arg(shown, file.errorString()));
    // what is opened is judged, not what the name pointed to a moment before
    if (file.isSequential() || !QFileInfo(file).isFile())
        return refuse(u"„%1” nie jest zwykłym plikiem: to nie jest plik pobrany z karty ani z tachografu."_s.arg(shown));
    const qint64 size = file.size();
    // peek() leaves the position at the start, so the read below still gets these two bytes.
    const QByteArray head = file.peek(2);
    // With `cardsOnly`, or with an unrecognised beginning, the smaller card limit holds.
    const bool unit = !cardsOnly && fileKind(head) == FileKind::VehicleUnit;
    const qint64 largest = unit ? LargestVehicleUnitFile : LargestCardFile;
    if (size > largest) {
        const QLocale pl(QLocale::Polish, QLocale::Poland);
        return refuse(u"Plik „%1” ma %2, więcej niż może mieć plik %3 (%4): to nie jest taki plik."_s.arg(
            shown, pl.formattedDataSize(size, 1, QLocale::DataSizeTraditionalFormat),
            unit ? u"pobrany z tachografu"_s : u"karty kierowcy"_s,
            pl.formattedDataSize(largest, 0, QLocale::DataSizeTraditionalFormat)));
    }
    // never more than the limit, should the file grow while it is read
    QByteArray bytes = file.read(largest + 1);
    // A card file of exactly 1048576 bytes passes; the one byte asked for beyond that arrives only
    // if the file has grown since size() was taken.
    if (bytes.size() > largest)
        return refuse(u"Plik „%1” rośnie w trakcie odczytu: nie można go zaimportować."_s.arg(shown));
    if (file.error() != QFileDevice::NoError)
        return refuse(u"Nie można odczytać pliku „%1”: %2"_s.arg(shown, file.errorString()));
    return bytes;
}

} // namespace tachograph
