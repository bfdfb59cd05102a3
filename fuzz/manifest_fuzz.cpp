// libFuzzer target of the update manifest parser: any bytes must parse or be refused without a
// crash, and a manifest that is accepted keeps every promise the placement relies on.
#include "components/webupdate/manifest.h"
#include "components/webupdate/placement.h"

#include <QDir>

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QUrl manifestUrl(u"http://127.0.0.1:1/upd/m.txt"_s);
    const webupdate::ManifestParseResult parsed = webupdate::parseManifest(bytes, manifestUrl);
    if (!parsed.manifest) {
        if (parsed.error.isEmpty())
            abort(); // a refusal always says why
        return 0;
    }
    const webupdate::Manifest &m = *parsed.manifest;
    if (!webupdate::isValidVersion(m.version) || !m.date.isValid() || !m.time.isValid() ||
        m.files.size() > webupdate::maxManifestFiles)
        abort();
    const QString app = u"/nonexistent-app"_s;
    for (const webupdate::ManifestFile &f : m.files) {
        if (f.size < 0 || f.size > webupdate::maxFileBytes || f.sha256.size() != 32 || !f.url.isValid() ||
            f.url.isRelative() || !webupdate::isSafeTargetName(f.target))
            abort();
        const QString path = webupdate::placementPath(app, f.target);
        if (path.isEmpty() || !QDir::cleanPath(path).startsWith(app + u'/'))
            abort();
    }
    return 0;
}
