#include "platform/filewrite.h"

#include <QFileDevice>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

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
    errno = 0;
    if (!file.commit()) {
        *reason = fileErrorReason(file, errno);
        return false;
    }
    return true;
}

} // namespace platform
