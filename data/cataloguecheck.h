#pragma once

#include <QString>

namespace data {

// Whether the file at `path` is a sound SQLite database holding a catalogue: table
// `dokumenty` with the columns `nazwa` and `patch` (letter case ignored). The file is opened
// read-only, never created or changed, and closed again before the answer. When it is not,
// `reason` (if given) receives SQLite's own message as it is, or what is missing in Polish.
bool isCatalogueDatabase(const QString &path, QString *reason = nullptr);

} // namespace data
