#pragma once

#include <QString>
#include <QUrl>

namespace documents
{

// What a double click on a catalogue row asks for: either a refusal (the row's path or name
// would put a file outside the download folder) or the place of a local copy and the one
// download job that fetches the document when there is none.
struct DownloadJob {
    QString refusal;       // non-empty: the request is refused with this message, nothing else is set
    QString localCopyPath; // application folder + "/Pobrane/" + nazwa: opened instead when it exists
    QUrl url;              // server + folder + category path + file name, each part percent-encoded
    QString targetFolder;  // where the file is stored (ends with a slash)
    QString fileName;      // nazwa

    bool isRefused() const { return !refusal.isEmpty(); }
};

// The server folder of an edition, chosen by the ribbon caption (exact comparison).
QString serverFolderForCaption(const QString &caption);

// A document of the catalogue (documents grid): server folder by caption, stored below
// application folder + "/Pobrane/" + patch.
DownloadJob documentDownloadJob(const QString &appFolder, const QString &caption,
                                const QString &serverAddress, const QString &patch, const QString &nazwa);

// A declaration form: server folder "deklaracje/", stored below
// application folder + "/Pobrane/e-deklaracje/" + patch.
DownloadJob declarationDownloadJob(const QString &appFolder, const QString &serverAddress,
                                   const QString &patch, const QString &nazwa);

} // namespace documents
