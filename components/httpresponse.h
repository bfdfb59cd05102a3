#pragma once

#include <QString>

class QNetworkReply;

namespace components
{

// Why the framing of a finished reply cannot be trusted, or an empty text when it can: a
// Content-Length that is not one plain decimal number (letters, a sign, a list or repeated
// headers), or a Content-Length beside a Transfer-Encoding. Such a body is not the file the
// server meant; a download that meets one has failed. The texts are Polish, for the dialogs.
QString malformedFraming(const QNetworkReply &reply);

} // namespace components
