/*
 * Turns the bytes of an update manifest into a checked Manifest, or into an error text that names
 * the line where one is known. parseManifest() first gathers raw key=value text, header keys
 * before the first [file] and file keys after it, and only then checks and converts the values, so
 * keys may come in any order within their section. The small functions above it hold the rules for
 * versions, dates, times and target names.
 */
#include "components/webupdate/manifest.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace webupdate
{

namespace
{

std::optional<QList<int>> versionParts(const QString &version)
{
    // One to four parts; nine digits at most keep each below the int limit, so toInt() cannot
    // overflow.
    static const QRegularExpression re(u"^[0-9]{1,9}(\\.[0-9]{1,9}){0,3}$"_s);
    if (!re.match(version).hasMatch())
        return std::nullopt;
    QList<int> parts;
    for (const QString &p : version.split(u'.'))
        parts << p.toInt();
    return parts;
}

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Raw text of one [file] section; the optionals tell a missing key from an empty value, and line
// is that of the [file] header, for errors found after the loop.
struct FileFields {
    int line = 0;
    std::optional<QString> name, url, size, sha256, target;
};

} // namespace

bool isValidVersion(const QString &version)
{
    return versionParts(version).has_value();
}

// Compares part by part as numbers, so 1.10 is above 1.9. Missing parts count as 0: 1.2 equals
// 1.2.0, and a malformed version compares like 0.
int compareVersions(const QString &a, const QString &b)
{
    const QList<int> pa = versionParts(a).value_or(QList<int>{});
    const QList<int> pb = versionParts(b).value_or(QList<int>{});
    for (qsizetype i = 0; i < qMax(pa.size(), pb.size()); ++i) {
        const int x = pa.value(i, 0);
        const int y = pb.value(i, 0);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

std::optional<QDate> parseManifestDate(const QString &text)
{
    static const QRegularExpression re(u"^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"_s);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // The pattern lets 31/02/2024 through; the calendar check refuses it.
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> parseManifestTime(const QString &text)
{
    static const QRegularExpression re(u"^([0-9]{1,2}):([0-9]{2})$"_s);
    const auto m = re.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QTime t(m.captured(1).toInt(), m.captured(2).toInt());
    if (!t.isValid())
        return std::nullopt;
    return t;
}

bool isSafeTargetName(const QString &target)
{
    if (target.isEmpty() || target.startsWith(u'/'))
        return false;
    for (const QChar c : target) {
        if (c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // Empty parts cover "a//b" and a trailing slash; "." and ".." are refused as whole parts only,
    // so "a..b" passes.
    for (const QString &part : target.split(u'/')) {
        if (part.isEmpty() || part == u"."_s || part == u".."_s)
            return false;
    }
    return true;
}

ManifestParseResult parseManifest(const QByteArray &bytes, const QUrl &manifestUrl)
{
    ManifestParseResult result;
    auto fail = [&result](int line, const QString &why) {
        result.error = line > 0 ? u"line %1: %2"_s.arg(line).arg(why) : why;
        return result;
    };

    if (bytes.size() > maxManifestBytes)
        return fail(0, u"manifest larger than %1 bytes"_s.arg(maxManifestBytes));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Storing into a QString is what runs the decoder, so hasError() must be asked after this.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return fail(0, u"manifest is not valid UTF-8"_s);
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);

    QStringList lines = text.split(u'\n');
    for (QString &l : lines) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
    if (lines.isEmpty() || lines.first() != QLatin1StringView(manifestMagic))
        return fail(1, u"the manifest must begin with \"%1\""_s.arg(QLatin1StringView(manifestMagic)));

    Manifest m;
    std::optional<QString> version, date, time;
    QStringList whatsNew, terms;
    QList<FileFields> files;

    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The split keeps blank lines, so index plus one is the line number an editor shows.
        const int lineNo = int(i + 1);
        const QString &line = lines.at(i);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        if (line == u"[file]"_s) {
            if (files.size() >= maxManifestFiles)
                return fail(lineNo, u"more than %1 files"_s.arg(maxManifestFiles));
            files.append(FileFields{lineNo, {}, {}, {}, {}, {}});
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Refuses both a line without "=" and one with an empty key.
        if (eq <= 0)
            return fail(lineNo, u"expected key=value"_s);
        const QString key = line.left(eq);
        // Only the first "=" separates: "url=a?b=c" gives the value "a?b=c".
        const QString raw = line.mid(eq + 1);
        const QString value = raw.trimmed();

        // An empty value also counts as given, so a second one is still a duplicate.
        auto setOnce = [&](std::optional<QString> &field) {
            if (field)
                return false;
            field = value;
            return true;
        };

        // The file list doubles as the parser's state: once it has an entry, header keys such as
        // version are unknown.
        if (files.isEmpty()) {
            bool ok = true;
            if (key == u"version"_s)
                ok = setOnce(version);
            else if (key == u"date"_s)
                ok = setOnce(date);
            else if (key == u"time"_s)
                ok = setOnce(time);
            else if (key == u"whatsnew"_s)
                whatsNew << raw;
            else if (key == u"terms"_s)
                terms << raw;
            else
                return fail(lineNo, u"unknown key \"%1\""_s.arg(key));
            if (!ok)
                return fail(lineNo, u"\"%1\" given twice"_s.arg(key));
        } else {
            FileFields &f = files.last();
            bool ok = true;
            if (key == u"name"_s)
                ok = setOnce(f.name);
            else if (key == u"url"_s)
                ok = setOnce(f.url);
            else if (key == u"size"_s)
                ok = setOnce(f.size);
            else if (key == u"sha256"_s)
                ok = setOnce(f.sha256);
            else if (key == u"target"_s)
                ok = setOnce(f.target);
            else
                return fail(lineNo, u"unknown key \"%1\" in [file]"_s.arg(key));
            if (!ok)
                return fail(lineNo, u"\"%1\" given twice"_s.arg(key));
        }
    }

    if (!version || !isValidVersion(*version))
        return fail(0, u"missing or invalid version"_s);
    m.version = *version;
    const auto d = date ? parseManifestDate(*date) : std::nullopt;
    if (!d)
        return fail(0, u"missing or invalid date (dd/mm/yyyy)"_s);
    m.date = *d;
    const auto t = time ? parseManifestTime(*time) : std::nullopt;
    if (!t)
        return fail(0, u"missing or invalid time (hh:nn)"_s);
    m.time = *t;
    m.whatsNew = whatsNew.join(u'\n');
    m.terms = terms.join(u'\n');

    QSet<QString> targets;
    for (const FileFields &f : files) {
        // Empty size, sha256 and target values get past this and fail their own checks below.
        if (!f.name || f.name->isEmpty() || !f.url || f.url->isEmpty() || !f.size || !f.sha256 || !f.target)
            return fail(f.line, u"a [file] needs name, url, size, sha256 and target"_s);
        ManifestFile mf;
        mf.name = *f.name;

        const QUrl ref(*f.url, QUrl::StrictMode);
        if (!ref.isValid())
            return fail(f.line, u"invalid url \"%1\""_s.arg(*f.url));
        // A relative url is taken from the manifest's own address, so the scheme can only be
        // checked after resolving.
        mf.url = manifestUrl.resolved(ref);
        const QString scheme = mf.url.scheme().toLower();
        if (scheme != u"http"_s && scheme != u"https"_s)
            return fail(f.line, u"url \"%1\" is not http or https"_s.arg(*f.url));

        // Twelve digits fit a 64-bit integer, so the conversion cannot overflow before the limit
        // is compared.
        static const QRegularExpression sizeRe(u"^[0-9]{1,12}$"_s);
        if (!sizeRe.match(*f.size).hasMatch() || f.size->toLongLong() > maxFileBytes)
            return fail(f.line, u"invalid size \"%1\""_s.arg(*f.size));
        mf.size = f.size->toLongLong();

        // fromHex() skips characters that are not hex digits, so they must be refused first; 64
        // digits give 32 bytes.
        if (f.sha256->size() != 64 || !std::all_of(f.sha256->begin(), f.sha256->end(), isHexDigit))
            return fail(f.line, u"sha256 must be 64 hexadecimal digits"_s);
        mf.sha256 = QByteArray::fromHex(f.sha256->toLatin1());

        if (!isSafeTargetName(*f.target))
            return fail(f.line, u"unsafe target name \"%1\""_s.arg(*f.target));
        mf.target = *f.target;
        // Windows folders ignore case: two targets differing only in case are one file.
        const QString key = mf.target.toCaseFolded();
        if (targets.contains(key))
            return fail(f.line, u"target \"%1\" listed twice"_s.arg(mf.target));
        targets.insert(key);
        m.files << mf;
    }

    // Set only here, so a failed parse never carries a half-filled manifest. Having no [file]
    // section is not an error.
    result.manifest = m;
    return result;
}

} // namespace webupdate
