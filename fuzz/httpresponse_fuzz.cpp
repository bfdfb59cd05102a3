// libFuzzer target of the HTTP/1.1 response reader of downloads: any bytes from a server end
// the read without a crash, and an answer taken as whole keeps what its framing announced.
#include "components/httpdownload.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    components::HttpDownload download;
    qint64 received = 0;
    QObject::connect(&download, &components::HttpDownload::readyRead, &download,
                     [&] { received += download.readAll().size(); });
    download.readResponse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!download.isFinished())
        abort();
    if (download.error() == QNetworkReply::NoError) {
        if (download.statusCode() < 200 || download.statusCode() > 999)
            abort();
        if (download.contentLength() >= 0 && download.statusCode() == 200 && received != download.contentLength())
            abort();
    } else if (download.errorString().isEmpty()) {
        abort(); // a failure always says why
    }
    return 0;
}
