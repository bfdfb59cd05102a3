#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

namespace platform {

// Writes n bytes to the file. On failure returns false and sets *reason to what the user is
// told: "Brak miejsca na dysku" when the disk (or the user's quota) is full, otherwise the
// system's own description of the error.
bool writeToFile(QFileDevice &file, const char *data, qint64 n, QString *reason);

// The reason for a failed operation on the file (a write, a flush, a commit), as above.
QString fileErrorReason(const QFileDevice &file, int errorNumber = 0);

// Writes `bytes` as the whole content of the file at `path` (QSaveFile: an earlier file stays
// whole until the new one is complete, and a failure leaves no part of the new one). On failure
// returns false and sets *reason as above (a folder that cannot be written: the system's words).
bool saveWholeFile(const QString &path, const QByteArray &bytes, QString *reason);

// Commits a QSaveFile opened for writing: its last bytes written and synced to the disk first,
// so that a failure leaves the earlier file whole and no temporary file (QSaveFile's own
// commit() does not see a failure of those last bytes). On failure returns false and sets
// *reason as above.
bool commitSaveFile(QSaveFile &file, QString *reason);

// Test seam: while errorNumber is not 0, writeToFile writes nothing and fails as the system
// would with that error number (ENOSPC: a full disk). 0 restores.
void setWriteFault(int errorNumber);

} // namespace platform
