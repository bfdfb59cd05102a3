#include "platform/filewrite.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace platform {

namespace {
int g_fault = 0;

bool isNoSpace(int errorNumber)
{
    return errorNumber == ENOSPC || errorNumber == EDQUOT;
}
} // namespace

void setWriteFault(int errorNumber)
{
    g_fault = errorNumber;
}

QString fileErrorReason(const QFileDevice &file, int errorNumber)
{
    // The toolkit keeps only the text of the error; a full disk is recognised by its number
    // where we have it, and by the system's text for it otherwise.
    const QString text = file.errorString();
    if (isNoSpace(errorNumber) || text == QString::fromLocal8Bit(std::strerror(ENOSPC)) ||
        text == QString::fromLocal8Bit(std::strerror(EDQUOT)))
        return u"Brak miejsca na dysku"_s;
    if (errorNumber != 0 && (text.isEmpty() || text == u"Unknown error"_s))
        return QString::fromLocal8Bit(std::strerror(errorNumber));
    return text;
}

bool writeToFile(QFileDevice &file, const char *data, qint64 n, QString *reason)
{
    if (g_fault != 0) {
        *reason = isNoSpace(g_fault) ? u"Brak miejsca na dysku"_s : QString::fromLocal8Bit(std::strerror(g_fault));
        return false;
    }
    errno = 0;
    if (file.write(data, n) == n)
        return true;
    const int errorNumber = errno;
    *reason = fileErrorReason(file, errorNumber);
    return false;
}

bool saveWholeFile(const QString &path, const QByteArray &bytes, QString *reason)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *reason = fileErrorReason(file, errno);
        return false;
    }
    if (!writeToFile(file, bytes.constData(), bytes.size(), reason)) {
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file, reason);
}

bool commitSaveFile(QSaveFile &file, QString *reason)
{
    // The device still holds the last bytes (all of a small file's): commit() would write them
    // without looking at the outcome and put a short or empty file in place of the old one.
    // Written and synced here, a failure is seen while the old file is still in place.
    errno = 0;
    if (!file.flush()) {
        *reason = fileErrorReason(file, errno);
        file.cancelWriting();
        file.commit(); // only drops the temporary file
        return false;
    }
#ifdef Q_OS_UNIX
    // a disk that fills up while the bytes go from the cache to the disk fails here
    if (::fsync(file.handle()) != 0) {
        const int errorNumber = errno;
        *reason = isNoSpace(errorNumber) ? u"Brak miejsca na dysku"_s
                                         : QString::fromLocal8Bit(std::strerror(errorNumber));
        file.cancelWriting();
        file.commit();
        return false;
    }
#endif
    errno = 0;
    if (!file.commit()) {
        *reason = fileErrorReason(file, errno);
        return false;
    }
    return true;
}

} // namespace platform
