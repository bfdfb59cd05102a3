// libFuzzer target of the path-safety checks: a catalogue row's category path and file name
// (download targets) and an update's target name must never lead outside their folder.
#include "components/webupdate/manifest.h"
#include "components/webupdate/placement.h"
#include "documents/downloadjob.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace
{

bool inside(const QString &path, const QString &folder)
{
    const QString clean = QDir::cleanPath(path);
    return clean.startsWith(folder + u'/') && !clean.split(u'/').contains(u".."_s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input is split at its first NUL: category path (patch), then file name (nazwa).
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = text.indexOf(QChar(u'\0'));
    const QString patch = cut < 0 ? text : text.left(cut);
    const QString nazwa = cut < 0 ? QString() : text.mid(cut + 1);
    const QString app = u"/nonexistent-app"_s;
    const QString pobrane = app + u"/Pobrane"_s;

    for (const documents::DownloadJob &job :
         {documents::documentDownloadJob(app, u"Remvid KV"_s, u"http://127.0.0.1:1/"_s, patch, nazwa),
          documents::declarationDownloadJob(app, u"http://127.0.0.1:1/"_s, patch, nazwa)}) {
        if (job.isRefused())
            continue;
        if (job.fileName.isEmpty() || !inside(job.targetFolder + job.fileName, pobrane) ||
            !inside(job.localCopyPath, pobrane) || job.url.host() != u"127.0.0.1"_s ||
            job.url.port() != 1)
            abort();
    }

    // The same text as an update's target name.
    if (webupdate::isSafeTargetName(text)) {
        const QString path = webupdate::placementPath(app, text);
        if (path.isEmpty() || !inside(path, app))
            abort();
    } else if (!webupdate::placementPath(app, text).isEmpty()) {
        abort();
    }
    return 0;
}
