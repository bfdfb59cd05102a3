/*
 * Looks at the headers alone, length first and then its clash with a transfer encoding, so a reply
 * without a Content-Length passes at once.
 */
#include "components/httpresponse.h"

#include <QNetworkReply>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace components
{

QString malformedFraming(const QNetworkReply &reply)
{
    // Repeated headers reach us joined with ", ", which the digit test below refuses.
    const QByteArray length = reply.rawHeader("Content-Length");
    if (!reply.hasRawHeader("Content-Length"))
        return {};
    // Eighteen digits at most, so that the largest length accepted still fits a signed 64-bit
    // integer.
    const bool digits = !length.isEmpty() && length.size() <= 18 &&
                        std::all_of(length.begin(), length.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        return u"nieprawidłowy nagłówek Content-Length w odpowiedzi serwera"_s;
    if (reply.hasRawHeader("Transfer-Encoding"))
        return u"odpowiedź serwera podaje zarazem Content-Length i Transfer-Encoding"_s;
    return {};
}

} // namespace components
