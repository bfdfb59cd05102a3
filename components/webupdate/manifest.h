#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QUrl>

#include <optional>

namespace webupdate
{

// One file of an update as the manifest lists it.
struct ManifestFile {
    QString name;      // shown in the components list
    QUrl url;          // absolute; a relative address is resolved against the manifest's
    qint64 size = 0;   // exact number of bytes
    QByteArray sha256; // 32 raw bytes
    QString target;    // clean relative path below the application folder, '/' separated
};

// A parsed update manifest. The format is described in README-update.md.
struct Manifest {
    QString version;  // dotted numbers, e.g. "2.1.0"
    QDate date;       // read as dd/mm/yyyy
    QTime time;       // read as hh:nn
    QString whatsNew; // may be empty
    QString terms;    // terms of use; may be empty
    QList<ManifestFile> files;
};

struct ManifestParseResult {
    std::optional<Manifest> manifest;
    QString error; // why it was refused, with the line number; empty on success
};

// The first line every manifest starts with.
inline constexpr char manifestMagic[] = "TARVIK-UPDATE 1";
// Limits on what is read from the server.
inline constexpr qint64 maxManifestBytes = 1024 * 1024;
inline constexpr int maxManifestFiles = 1000;
inline constexpr qint64 maxFileBytes = qint64(16) * 1024 * 1024 * 1024;

// Parses manifest bytes (UTF-8, LF or CRLF line ends). Relative file addresses are
// resolved against manifestUrl. Anything malformed refuses the whole manifest.
ManifestParseResult parseManifest(const QByteArray &bytes, const QUrl &manifestUrl);

// A version is one to four dot-separated decimal numbers ("2", "1.0.3").
bool isValidVersion(const QString &version);
// Numeric comparison part by part, a missing part counting as 0 ("1.2" == "1.2.0",
// "1.10" > "1.9"). Returns <0, 0 or >0. Both versions must be valid.
int compareVersions(const QString &a, const QString &b);

// The manifest's date format dd/mm/yyyy with "/" (day and month of one or two digits, year of
// four) and time format hh:nn with ":" (hour of one or two digits, minutes of two).
std::optional<QDate> parseManifestDate(const QString &text);
std::optional<QTime> parseManifestTime(const QString &text);

// A target name is accepted when it is a relative path of '/' separated parts, none of them
// empty, "." or "..", with no backslash, no colon and no control character.
bool isSafeTargetName(const QString &target);

} // namespace webupdate
