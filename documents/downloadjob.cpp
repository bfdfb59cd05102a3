#include "documents/downloadjob.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace documents
{

namespace
{

// A part of a stored path that may become a folder or file name: not empty, not "." or
// "..", no separator, and no colon (a drive prefix like "C:" or an alternate data stream).
bool isPlainName(const QString &part)
{
    return !part.isEmpty() && part != u"." && part != u".." && !part.contains(u'/') &&
           !part.contains(u'\\') && !part.contains(u':') && !part.contains(QChar(u'\0'));
}

// The category folders of a stored path: names each followed by a backslash (a missing last
// backslash is tolerated, as are doubled ones). Returns false for a path that could lead
// outside the download folder: an absolute path, a drive prefix, "." or "..".
bool categoryFolders(const QString &patch, QStringList &folders)
{
    if (patch.startsWith(u'\\') || patch.startsWith(u'/'))
        return false;
    const QStringList parts = patch.split(QRegularExpression(u"[\\\\/]"_s), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (!isPlainName(part))
            return false;
    }
    folders = parts;
    return true;
}

DownloadJob buildJob(const QString &appFolder, const QString &serverAddress, const QString &serverFolder,
                     const QString &downloadSubfolder, const QString &patch, const QString &nazwa)
{
    DownloadJob job;
    QStringList folders;
    if (!categoryFolders(patch, folders) || !isPlainName(nazwa)) {
        job.refusal = u"Nieprawidłowa ścieżka dokumentu: %1%2"_s.arg(patch, nazwa);
        return job;
    }
    const QString downloads = appFolder + u"/Pobrane/"_s;
    job.fileName = nazwa;
    job.localCopyPath = downloads + nazwa;
    job.targetFolder = downloads + downloadSubfolder;
    for (const QString &folder : folders)
        job.targetFolder += folder + u'/';

    QByteArray address = serverAddress.toUtf8() + serverFolder.toUtf8();
    for (const QString &folder : folders)
        address += QUrl::toPercentEncoding(folder) + '/';
    address += QUrl::toPercentEncoding(nazwa);
    job.url = QUrl::fromEncoded(address);

    // Whatever the parts were, the target must lie inside the download folder.
    const QString root = QDir::cleanPath(downloads);
    const QString target = QDir::cleanPath(job.targetFolder + nazwa);
    if (!target.startsWith(root + u'/') || !job.url.isValid()) {
        DownloadJob refused;
        refused.refusal = u"Nieprawidłowa ścieżka dokumentu: %1%2"_s.arg(patch, nazwa);
        return refused;
    }
    return job;
}

} // namespace

QString serverFolderForCaption(const QString &caption)
{
    if (caption == u"Remvid KV" || caption == u"TARVIK 2015 - CENTRUM DOKUMENTACJI")
        return u"remvid/"_s;
    if (caption == u"TARVIK 2015 - PRZETARGI")
        return u"przetargi/"_s;
    return u"ulvex/"_s;
}

DownloadJob documentDownloadJob(const QString &appFolder, const QString &caption,
                                const QString &serverAddress, const QString &patch, const QString &nazwa)
{
    return buildJob(appFolder, serverAddress, serverFolderForCaption(caption), {}, patch, nazwa);
}

DownloadJob declarationDownloadJob(const QString &appFolder, const QString &serverAddress,
                                   const QString &patch, const QString &nazwa)
{
    return buildJob(appFolder, serverAddress, u"deklaracje/"_s, u"e-deklaracje/"_s, patch, nazwa);
}

} // namespace documents
