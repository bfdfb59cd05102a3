// The update checker without its wizard: manifest format, versions, signatures, downloads
// verified before they are kept, and the update log.
#include "components/webupdate/manifest.h"
#include "components/webupdate/placement.h"
#include "components/webupdate/signature.h"
#include "components/webupdate/updatechecker.h"
#include "components/webupdate/updatelog.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "tests/support/testmain.h"

#include "tst_webupdate_support.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace webupdatetest;
using webupdate::UpdateChecker;
using Result = webupdate::UpdateChecker::Result;

namespace
{

// Gives a marker text for a file that cannot be opened, so a missing file and an empty one compare
// differently.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Replaces the whole content; the parent folder must exist. A failing QVERIFY marks the test as
// failed but returns only from this helper, so the calling test runs on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// The manifest lines of one file entry, for hand-written manifests.
QByteArray fileEntry(const QString &target, const QByteArray &sha = QByteArray(64, 'a'))
{
    // Apart from the two parameters the entry is well formed, so a refusal can be put down to the
    // target or hash under test. The default hash is 64 valid hexadecimal digits.
    return "[file]\nname=Program\nurl=p.bin\nsize=3\nsha256=" + sha + "\ntarget=" + target.toUtf8() + "\n";
}

// Complete on its own: text appended to it is the one thing a refusal can be about.
const QByteArray header = "TARVIK-UPDATE 1\nversion=2.0\ndate=01/02/2025\ntime=08:05\n";

} // namespace

// The key pair and the log folders are shared by the whole run, while the server and the
// application folder are made anew for each test row, so routes, recorded requests and placed
// files do not carry over from one row to the next.
class TestWebUpdate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_tmp;
    // Held by pointer because it can be built only after initTestCase has made the Documents
    // folder. It is released in cleanupTestCase, while both temporary folders still exist.
    std::unique_ptr<LogFolders> m_logFolders;
    std::unique_ptr<HttpServer> m_server;
    std::unique_ptr<QTemporaryDir> m_app;
    ReleaseKey m_key;

    // Builds a checker that trusts the test key, installs into this row's folder and asks this
    // row's server. Works only between init and cleanup, since it dereferences m_app and m_server.
    // The default running version, 1.0.0, is what the manifests' 1.1 and 2.0 are newer than.
    std::unique_ptr<UpdateChecker> makeChecker(const QString &runningVersion = u"1.0.0"_s)
    {
        auto c = std::make_unique<UpdateChecker>(runningVersion);
        c->setPublicKey(m_key.publicKeyHex());
        c->setApplicationFolder(m_app->path());
        c->setManifestUrl(m_server->url(u"/upd/m.txt"_s));
        return c;
    }

    // Runs one check to its end and returns the result carried by the signal. After 10 seconds
    // without a signal it returns Cancelled, which no caller of this helper expects, so a hang
    // shows up as a failed comparison.
    Result runCheck(UpdateChecker &c)
    {
        QSignalSpy done(&c, &UpdateChecker::checkFinished);
        c.check();
        // The signal may already have come from inside check(). wait() looks only for a further
        // emission and would then sit out the full 10 seconds, hence the isEmpty test first.
        if (done.isEmpty() && !done.wait(10000))
            return Result::Cancelled;
        return done.first().first().value<Result>();
    }

    // The same for a download. A download that refuses to start also gives Cancelled, because no
    // signal can be expected then; callers need a preceding runCheck that returned NewVersion.
    Result runDownload(UpdateChecker &c)
    {
        QSignalSpy done(&c, &UpdateChecker::downloadFinished);
        if (!c.download())
            return Result::Cancelled;
        if (done.isEmpty() && !done.wait(10000))
            return Result::Cancelled;
        return done.first().first().value<Result>();
    }

    // Put together here without asking the update log code, so that logAppendedInDocuments can
    // compare the two.
    QString logPath() const { return QDir(m_home.path()).filePath(u"Documents/WUPDATE.LOG"_s); }

private slots:
    void initTestCase()
    {
        // Documents has to exist before the log folders are set up: without it the log goes to the
        // temporary folder, as logInTemporaryFolderWithoutDocuments shows.
        QVERIFY(QDir(m_home.path()).mkdir(u"Documents"_s));
        m_logFolders = std::make_unique<LogFolders>(m_home.path(), m_tmp.path());
    }
    void cleanupTestCase() { m_logFolders.reset(); }

    void init()
    {
        m_server = std::make_unique<HttpServer>();
        m_app = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        // Drops the fixed time that the log test sets. It stands here and not in that test because
        // cleanup also runs after a test that failed halfway.
        platform::setNow({});
        m_server.reset();
        m_app.reset();
    }

    // ---- versions, dates, times ----

    void compareVersions_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        QTest::newRow("patch newer") << u"1.0.1"_s << u"1.0.0"_s << 1;
        QTest::newRow("equal") << u"2.3.4"_s << u"2.3.4"_s << 0;
        QTest::newRow("missing part counts as 0") << u"1.2"_s << u"1.2.0"_s << 0;
        // Parts compare as numbers: 10 is greater than 9, although the text "1.10" sorts before
        // "1.9".
        QTest::newRow("numeric, not text") << u"1.10"_s << u"1.9"_s << 1;
        QTest::newRow("major wins") << u"2"_s << u"1.99.99"_s << 1;
        // The first differing part decides: 0 is less than 1, whatever the three nines after it
        // say.
        QTest::newRow("older") << u"0.9.9.9"_s << u"1"_s << -1;
        QTest::newRow("leading zeros") << u"1.02"_s << u"1.2"_s << 0;
    }
    // Each pair is compared both ways round. The result must be exactly 1, 0 or -1, not just of
    // the right sign, because it is matched against expected and its negation.
    void compareVersions()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(webupdate::compareVersions(a, b), expected);
        QCOMPARE(webupdate::compareVersions(b, a), -expected);
    }

    void invalidVersions_data()
    {
        QTest::addColumn<QString>("version");
        // Covers empty parts at the start, middle and end, a fifth part, signs, letters, blanks, a
        // comma and a part of ten digits. The empty string needs a row name of its own.
        for (const char *v :
             {"", "1.", ".1", "1..2", "1.2.3.4.5", "v1", "1.-2", " 1", "1.2a", "1,2", "1234567890"})
            QTest::newRow(v[0] ? v : "empty") << QString::fromLatin1(v);
    }
    void invalidVersions()
    {
        QFETCH(QString, version);
        QVERIFY(!webupdate::isValidVersion(version));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected"); // invalid: refused
        QTest::newRow("dd/mm/yyyy") << u"15/03/2025"_s << QDate(2025, 3, 15);
        QTest::newRow("day before month") << u"01/12/2024"_s << QDate(2024, 12, 1);
        QTest::newRow("one-digit day and month") << u"1/3/2025"_s << QDate(2025, 3, 1);
        QTest::newRow("leap day") << u"29/02/2024"_s << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << u"29/02/2025"_s << QDate();
        // Read as day 3 of month 15 and refused; the parser must not swap the two numbers to
        // rescue the date.
        QTest::newRow("month 13 (mm/dd order)") << u"03/15/2025"_s << QDate();
        QTest::newRow("dots") << u"15.03.2025"_s << QDate();
        QTest::newRow("ISO") << u"2025-03-15"_s << QDate();
        QTest::newRow("two-digit year") << u"15/03/25"_s << QDate();
        QTest::newRow("trailing text") << u"15/03/2025x"_s << QDate();
    }
    // An invalid QDate in the table stands for a refusal, so its validity is compared with
    // has_value() first. The value is looked at only when there is one.
    void dates()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        const auto d = webupdate::parseManifestDate(text);
        QCOMPARE(d.has_value(), expected.isValid());
        if (d)
            QCOMPARE(*d, expected);
    }

    void times_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("hh:nn") << u"14:30"_s << QTime(14, 30);
        QTest::newRow("midnight") << u"00:00"_s << QTime(0, 0);
        // The hour may have one digit but the minute may not: 9:05 is accepted here and 14:3 is
        // refused below.
        QTest::newRow("one-digit hour") << u"9:05"_s << QTime(9, 5);
        QTest::newRow("hour 24") << u"24:00"_s << QTime();
        QTest::newRow("minute 60") << u"12:60"_s << QTime();
        QTest::newRow("one-digit minute") << u"14:3"_s << QTime();
        QTest::newRow("dot") << u"14.30"_s << QTime();
        QTest::newRow("seconds") << u"14:30:00"_s << QTime();
    }
    void times()
    {
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        const auto t = webupdate::parseManifestTime(text);
        QCOMPARE(t.has_value(), expected.isValid());
        if (t)
            QCOMPARE(*t, expected);
    }

    // ---- manifest format ----

    void parseManifest()
    {
        // One text gathers what the parser has to tolerate: a byte order mark, CRLF line ends, a
        // comment, a blank line, repeated whatsnew lines, and file keys in a different order in
        // the second entry.
        const QByteArray text = "\xEF\xBB\xBFTARVIK-UPDATE 1\r\n"
                                "# release notes follow\r\n"
                                "version=2.1.0\r\n"
                                "date=05/11/2025\r\n"
                                "time=7:45\r\n"
                                "whatsnew=Nowości:\r\n"
                                "whatsnew=\r\n"
                                "whatsnew=- szybsze = lepsze\r\n"
                                "terms=Warunki korzystania\r\n"
                                "\r\n"
                                "[file]\r\n"
                                "name=Program główny\r\n"
                                "url=pliki/tarvik%202.bin\r\n"
                                "size=1234\r\n"
                                "sha256=" +
                                QByteArray(64, 'A') +
                                "\r\n"
                                "target=tarvik.exe.new\r\n"
                                "[file]\r\n"
                                "target=dodatki/kalkulator.exe\r\n"
                                "sha256=" +
                                QByteArray(64, '0') +
                                "\r\n"
                                "size=0\r\n"
                                "url=https://cdn.example.invalid/k.exe\r\n"
                                "name=Kalkulator\r\n";
        const auto r =
            webupdate::parseManifest(text, QUrl(u"http://127.0.0.1:1/aktualizacje/transport.txt"_s));
        QVERIFY2(r.manifest, qPrintable(r.error));
        const webupdate::Manifest &m = *r.manifest;
        QCOMPARE(m.version, u"2.1.0"_s);
        // Day first: 05/11/2025 is the fifth of November, not the eleventh of May. Both numbers
        // are below 13, so a swapped reading would pass unnoticed without this comparison.
        QCOMPARE(m.date, QDate(2025, 11, 5));
        QCOMPARE(m.time, QTime(7, 45));
        // Repeated whatsnew lines are joined with line ends, an empty one giving an empty line. A
        // line is split at its first equals sign only, so the one inside "szybsze = lepsze" stays
        // in the text.
        QCOMPARE(m.whatsNew, u"Nowości:\n\n- szybsze = lepsze"_s);
        QCOMPARE(m.terms, u"Warunki korzystania"_s);
        QCOMPARE(m.files.size(), 2);
        QCOMPARE(m.files[0].name, u"Program główny"_s);
        // A relative address is resolved against the manifest's own: "transport.txt" gives way to
        // "pliki/tarvik%202.bin" under /aktualizacje/, and the escaped blank stays escaped.
        QCOMPARE(m.files[0].url, QUrl(u"http://127.0.0.1:1/aktualizacje/pliki/tarvik%202.bin"_s));
        QCOMPARE(m.files[0].size, qint64(1234));
        // Upper-case digits are accepted, and the hash is kept as raw bytes: 64 digits "A" become
        // 32 bytes of 0xAA.
        QCOMPARE(m.files[0].sha256, QByteArray(32, char(0xAA)));
        QCOMPARE(m.files[0].target, u"tarvik.exe.new"_s);
        QCOMPARE(m.files[1].url, QUrl(u"https://cdn.example.invalid/k.exe"_s));
        // Zero is a valid size, unlike a missing or negative one.
        QCOMPARE(m.files[1].size, qint64(0));
        QCOMPARE(m.files[1].target, u"dodatki/kalkulator.exe"_s);
    }

    void parseManifestRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        // A fragment of the expected error message. Without it a row could pass because the text
        // was refused for some other reason than the one it is named after.
        QTest::addColumn<QString>("why");
        QTest::newRow("no header line")
            << QByteArray("version=2\ndate=01/02/2025\ntime=08:05\n") << u"must begin"_s;
        QTest::newRow("other format number")
            << QByteArray("TARVIK-UPDATE 2\nversion=2\ndate=01/02/2025\ntime=08:05\n") << u"must begin"_s;
        QTest::newRow("no version") << QByteArray("TARVIK-UPDATE 1\ndate=01/02/2025\ntime=08:05\n")
                                    << u"version"_s;
        QTest::newRow("bad version") << QByteArray(
                                            "TARVIK-UPDATE 1\nversion=2.x\ndate=01/02/2025\ntime=08:05\n")
                                     << u"version"_s;
        // Read day first this is day 2 of month 13, so a manifest written in the month-first order
        // is caught, at least for days above 12.
        QTest::newRow("date as mm/dd")
            << QByteArray("TARVIK-UPDATE 1\nversion=2\ndate=02/13/2025\ntime=08:05\n") << u"date"_s;
        QTest::newRow("no time") << QByteArray("TARVIK-UPDATE 1\nversion=2\ndate=01/02/2025\n") << u"time"_s;
        QTest::newRow("version twice") << header + "version=3\n" << u"twice"_s;
        QTest::newRow("unknown key") << header + "signature=abc\n" << u"unknown key"_s;
        QTest::newRow("line without =") << header + "whatsnew\n" << u"key=value"_s;
        // 0xC5 opens a two-byte UTF-8 sequence, but a line end follows it instead of the second
        // byte.
        QTest::newRow("invalid UTF-8") << header + "whatsnew=\xC5\n" << u"UTF-8"_s;
        QTest::newRow("file without sha256") << header + "[file]\nname=P\nurl=p.bin\nsize=3\ntarget=p.bin\n"
                                             << u"needs name, url, size"_s;
        QTest::newRow("short sha256")
            << header + fileEntry(u"p.bin"_s, QByteArray(63, 'a')) << u"64 hexadecimal"_s;
        QTest::newRow("sha256 not hex")
            << header + fileEntry(u"p.bin"_s, QByteArray(64, 'g')) << u"64 hexadecimal"_s;
        QTest::newRow("negative size")
            << header + "[file]\nname=P\nurl=p.bin\nsize=-3\nsha256=" + QByteArray(64, 'a') +
                   "\ntarget=p.bin\n"
            << u"invalid size"_s;
        QTest::newRow("file url not http")
            << header + "[file]\nname=P\nurl=file:///etc/passwd\nsize=3\nsha256=" + QByteArray(64, 'a') +
                   "\ntarget=p.bin\n"
            << u"not http"_s;
        QTest::newRow("target climbs out") << header + fileEntry(u"../p.bin"_s) << u"unsafe target"_s;
        // Starts inside the application folder but goes one level down and two up, so testing only
        // the beginning of the path would let it through.
        QTest::newRow("target climbs out later")
            << header + fileEntry(u"dodatki/../../p.bin"_s) << u"unsafe target"_s;
        QTest::newRow("absolute target") << header + fileEntry(u"/usr/bin/p"_s) << u"unsafe target"_s;
        // Has no leading slash, yet on Windows it means a path on drive C and not one below the
        // application folder.
        QTest::newRow("drive prefix") << header + fileEntry(u"C:p.exe"_s) << u"unsafe target"_s;
        QTest::newRow("backslashes") << header + fileEntry(u"dodatki\\p.exe"_s) << u"unsafe target"_s;
        // On a file system that ignores case both entries are the same file, and the second would
        // overwrite the first.
        QTest::newRow("same target twice, case differs")
            << header + fileEntry(u"Program.exe"_s) + fileEntry(u"program.EXE"_s) << u"listed twice"_s;
    }
    void parseManifestRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, why);
        // The address serves only as the base for relative file addresses; parsing fetches
        // nothing.
        const auto r = webupdate::parseManifest(text, QUrl(u"http://127.0.0.1:1/m.txt"_s));
        QVERIFY(!r.manifest);
        QVERIFY2(r.error.contains(why), qPrintable(r.error));
    }

    // ---- signatures ----

    void signatureCheck_data()
    {
        QTest::addColumn<QByteArray>("signedBytes");
        QTest::addColumn<QByteArray>("served");
        QTest::addColumn<int>("encoding"); // 0 hex, 1 base64, 2 hex upper case with blanks around
        QTest::addColumn<bool>("otherKey");
        QTest::addColumn<bool>("valid");
        const QByteArray m = manifestText(u"2.0"_s, {});
        QTest::newRow("hex") << m << m << 0 << false << true;
        QTest::newRow("base64") << m << m << 1 << false << true;
        QTest::newRow("upper-case hex, blanks around") << m << m << 2 << false << true;
        QByteArray changed = m;
        // Turns version 2.0 into 9.0 and keeps the length, so only the signature can tell the two
        // texts apart.
        changed[changed.indexOf("2.0")] = '9';
        QTest::newRow("one byte changed after signing") << m << changed << 0 << false << false;
        // The signature covers the exact bytes: even one more line end, which would not change the
        // meaning of the manifest, makes it invalid.
        QTest::newRow("line end added after signing") << m << m + "\n" << 0 << false << false;
        QTest::newRow("signed by another key") << m << m << 0 << true << false;
    }
    void signatureCheck()
    {
        QFETCH(QByteArray, signedBytes);
        QFETCH(QByteArray, served);
        QFETCH(int, encoding);
        QFETCH(bool, otherKey);
        QFETCH(bool, valid);
        // The "another key" row relies on a newly constructed ReleaseKey being different from
        // m_key. Verification below uses m_key's public half in every row.
        const ReleaseKey other;
        const QByteArray sig = (otherKey ? other : m_key).signature(signedBytes);
        const QByteArray file = encoding == 0   ? sig.toHex()
                                : encoding == 1 ? sig.toBase64()
                                                : " \t" + sig.toHex().toUpper() + "\r\n";
        QCOMPARE(webupdate::verifyDetached(served, file, m_key.publicKeyHex()), valid);
    }

    void signatureRefusesMalformedInput()
    {
        const QByteArray m = "TARVIK-UPDATE 1\n";
        const QByteArray sig = m_key.signature(m).toHex();
        // Shows that the undamaged three arguments verify, so that the refusals below can only
        // come from the one argument changed in each.
        QVERIFY(webupdate::verifyDetached(m, sig, m_key.publicKeyHex()));
        // 126 digits are 63 bytes, one short of the 64 that an Ed25519 signature has.
        QVERIFY(!webupdate::verifyDetached(m, sig.left(126), m_key.publicKeyHex()));
        QVERIFY(!webupdate::verifyDetached(m, QByteArray(), m_key.publicKeyHex()));
        QVERIFY(!webupdate::verifyDetached(m, sig, QString()));
        // 62 digits are 31 bytes, one short of a whole public key; the next line has the right
        // length but no hexadecimal digits.
        QVERIFY(!webupdate::verifyDetached(m, sig, m_key.publicKeyHex().left(62)));
        QVERIFY(!webupdate::verifyDetached(m, sig, QString(64, u'z')));
    }

    // What the signmanifest tool writes verifies with libsodium itself and with the key it printed.
    void signingToolFormats()
    {
        const webupdate::SigningKey key = webupdate::generateSigningKey();
        // The key file has to survive a round trip: what is written for a key must read back as a
        // key with the same public half.
        const auto reread = webupdate::signingKeyFromFile(webupdate::signingKeyFileContent(key));
        QVERIFY(reread);
        QCOMPARE(reread->publicKeyHex, key.publicKeyHex);
        unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
        // Derives the pair from the stored seed with libsodium directly, so the public key is not
        // judged by the same code that made it. The resulting pk also verifies the signature
        // below.
        crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char *>(key.seed.constData()));
        QCOMPARE(key.publicKeyHex,
                 QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toHex()));

        const QByteArray m = manifestText(u"3.0"_s, {});
        const QByteArray sigFile = webupdate::signatureFileContent(webupdate::signDetached(m, key));
        const auto sig = QByteArray::fromHex(sigFile.trimmed());
        // fromHex silently skips characters that are not digits, so the size shows whether a whole
        // signature was there. It must be checked before the next call, which is given no length
        // for the signature and reads the full crypto_sign_BYTES.
        QCOMPARE(sig.size(), crypto_sign_BYTES);
        QCOMPARE(crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig.constData()),
                                             reinterpret_cast<const unsigned char *>(m.constData()),
                                             static_cast<unsigned long long>(m.size()), pk),
                 0);
        QVERIFY(!webupdate::signingKeyFromFile("not a key\n"));
    }

    // The built-in public key is a real key; the environment overrides it.
    void publicKeySetting()
    {
        // An override inherited from the environment would hide the built-in key that the next two
        // lines ask for.
        qunsetenv("TARVIK_UPDATE_PUBLIC_KEY");
        QVERIFY(webupdate::decodePublicKey(platform::setting(u"UPDATE_PUBLIC_KEY")));
        // If the two keys were equal, the check below would accept a manifest signed with the test
        // key and prove nothing about the default.
        QVERIFY(platform::setting(u"UPDATE_PUBLIC_KEY") != m_key.publicKeyHex());

        const QByteArray manifest = manifestText(u"2.0"_s, {{u"P"_s, u"p.bin"_s, "abc", u"p.bin"_s}});
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        // Not made with makeChecker, because that sets a public key; here the checker has to use
        // the one it finds by itself. The manifest is signed with the test key, so the expected
        // result is Failed.
        UpdateChecker builtIn(u"1.0"_s);
        builtIn.setManifestUrl(m_server->url(u"/upd/m.txt"_s));
        QCOMPARE(runCheck(builtIn), Result::Failed);

        qputenv("TARVIK_UPDATE_PUBLIC_KEY", m_key.publicKeyHex().toLatin1());
        UpdateChecker overridden(u"1.0"_s);
        // Unset right after construction, so the check below passes only if the checker took the
        // key in its constructor. It also keeps the override away from later tests.
        qunsetenv("TARVIK_UPDATE_PUBLIC_KEY");
        overridden.setManifestUrl(m_server->url(u"/upd/m.txt"_s));
        QCOMPARE(runCheck(overridden), Result::NewVersion);
    }

    // ---- checking ----

    void check_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("offered");
        // The names are more than labels: check() picks its setup by matching parts of them, so
        // rewording a row can silently change what it tests.
        const QList<std::pair<const char *, Result>> rows{
            {"newer version", Result::NewVersion},
            {"same version", Result::NoNewerVersion},
            {"same version, written shorter", Result::NoNewerVersion},
            {"older version (no downgrade)", Result::NoNewerVersion},
            {"signed by another key", Result::Failed},
            {"manifest changed after signing", Result::Failed},
            {"no signature on the server", Result::Failed},
            {"malformed manifest, properly signed", Result::Failed},
            {"no manifest on the server", Result::NoUpdateOnServer},
            {"newer version without files", Result::NoFilesOnServer},
            {"manifest cut off", Result::Failed},
            {"oversized manifest", Result::Failed},
        };
        // Only a newer version offers its files, which are the two in check(); every other result
        // must offer none.
        for (const auto &[name, result] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << int(result)
                                << (result == Result::NewVersion ? 2 : 0);
    }
    void check()
    {
        QFETCH(QString, scenario);
        QFETCH(int, expected);
        QFETCH(int, offered);
        const QList<FileSpec> files{{u"Program"_s, u"p.bin"_s, "program", u"p.bin"_s},
                                    {u"Dodatek"_s, u"d.bin"_s, "dodatek", u"dodatki/d.bin"_s}};
        // Newer than the running 1.0.0. The scenarios about equal and older versions replace it,
        // "shorter" with 1.0, which counts as equal because the missing part is 0.
        QString version = u"1.1"_s;
        if (scenario.startsWith(u"same version"_s))
            version = scenario.endsWith(u"shorter"_s) ? u"1.0"_s : u"1.0.0"_s;
        else if (scenario.startsWith(u"older"_s))
            version = u"0.9.12"_s;
        QByteArray manifest = manifestText(
            version, scenario.contains(u"without files"_s) ? QList<FileSpec>{} : files, u"Co nowego"_s);
        // Changed before publishing, so the signature covers the wrong date and the refusal has to
        // come from the parser.
        if (scenario.startsWith(u"malformed"_s))
            manifest.replace("date=15/03/2025", "date=2025-03-15");
        // Padded with a comment line, also before signing, so the text stays well formed and
        // properly signed. The limit on the size is then the only thing it breaks.
        if (scenario.startsWith(u"oversized"_s))
            manifest += "# " + QByteArray(webupdate::maxManifestBytes, 'x') + "\n";
        // Puts up the manifest with a matching signature. The scenarios below damage one of the
        // two afterwards, so they have to stay after this call.
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        if (scenario.contains(u"another key"_s))
            m_server->put(u"/upd/m.txt.sig"_s, ReleaseKey().sigFile(manifest));
        // The signature on the server still belongs to the text with 1.1, while the served text
        // claims 9.9.
        if (scenario.contains(u"changed after"_s))
            m_server->put(u"/upd/m.txt"_s, QByteArray(manifest).replace("1.1", "9.9"));
        if (scenario.startsWith(u"no signature"_s))
            m_server->routes.remove(u"/upd/m.txt.sig"_s);
        // Removes the signature too, so nothing is left on the server; the result then differs
        // from that of a missing signature alone.
        if (scenario.startsWith(u"no manifest"_s))
            m_server->routes.clear();
        if (scenario.contains(u"cut off"_s))
            m_server->put(u"/upd/m.txt"_s, manifest, 200, HttpServer::Mode::CutOff);

        auto c = makeChecker(u"1.0.0"_s);
        QCOMPARE(int(runCheck(*c)), expected);
        QCOMPARE(c->offeredFiles().size(), offered);
        // Nothing beyond manifest and signature is fetched by a check.
        for (const QString &r : m_server->requests)
            QVERIFY2(r == u"/upd/m.txt"_s || r == u"/upd/m.txt.sig"_s, qPrintable(r));
        // Without a NewVersion result a download must refuse to start, and the check itself must
        // leave nothing in the application folder.
        if (Result(expected) != Result::NewVersion) {
            QVERIFY(!c->download());
            QVERIFY(listTree(m_app->path()).isEmpty());
        }
        if (Result(expected) == Result::NoNewerVersion) {
            QVERIFY(c->manifest()); // verified, shown as the version on the server
            QCOMPARE(c->manifest()->version, version);
        }
    }

    void noConnection()
    {
        auto c = makeChecker();
        // Nothing listens on this port, so the connection fails. That has its own result, distinct
        // from a server that answers wrongly.
        c->setManifestUrl(QUrl(u"http://127.0.0.1:%1/upd/m.txt"_s.arg(unusedPort())));
        QCOMPARE(runCheck(*c), Result::NoConnection);
        QVERIFY(c->offeredFiles().isEmpty());
        QVERIFY(!c->isBusy());
    }

    void stalledManifestTimesOut()
    {
        const QByteArray manifest = manifestText(u"2.0"_s, {});
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        m_server->put(u"/upd/m.txt"_s, manifest, 200, HttpServer::Mode::Stall);
        auto c = makeChecker();
        // Well below the 10 seconds that runCheck waits, so the checker's own time limit ends the
        // check. The server did accept the request, hence Failed and not NoConnection.
        c->setTransferTimeout(std::chrono::milliseconds(300));
        QCOMPARE(runCheck(*c), Result::Failed);
    }

    // ---- downloading ----

    void downloadPlacesVerifiedFiles()
    {
        const QByteArray program(300 * 1024, 'p'); // several chunks
        // One address is relative and resolves to /upd/pliki/p.bin beside the manifest; the other
        // is absolute and lies outside /upd. The second target also needs two folders that do not
        // exist yet.
        const QList<FileSpec> files{{u"Program"_s, u"pliki/p.bin"_s, program, u"tarvik.bin"_s},
                                    {u"Dodatek"_s, m_server->url(u"/inne/d.bin"_s).toString(), "nowy dodatek",
                                     u"dodatki/kalk/d.bin"_s}};
        const QByteArray manifest = manifestText(u"1.1"_s, files);
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        m_server->put(u"/upd/pliki/p.bin"_s, program);
        m_server->put(u"/inne/d.bin"_s, "nowy dodatek");
        writeFile(m_app->filePath(u"tarvik.bin"_s), "stary program");
        // The old program is executable. The new one must come out executable as well, although a
        // manifest entry carries no permissions.
        QFile::setPermissions(m_app->filePath(u"tarvik.bin"_s),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        QSignalSpy progress(c.get(), &UpdateChecker::progress);
        QCOMPARE(runDownload(*c), Result::Completed);
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), program);
        QVERIFY(QFile::permissions(m_app->filePath(u"tarvik.bin"_s)) & QFile::ExeOwner);
        QCOMPARE(readFile(m_app->filePath(u"dodatki/kalk/d.bin"_s)), QByteArray("nowy dodatek"));
        // The exact tree, folders included, shows that no staging folder and no copy of the old
        // program is left behind.
        QCOMPARE(listTree(m_app->path()),
                 (QStringList{u"dodatki"_s, u"dodatki/kalk"_s, u"dodatki/kalk/d.bin"_s, u"tarvik.bin"_s}));
        QCOMPARE(c->placedFiles().size(), 2);
        QVERIFY(!progress.isEmpty());
        const auto last = progress.last();
        // The last report has to reach the total: 307200 bytes of the program and 12 of "nowy
        // dodatek" make 307212, both as the amount done and as the amount expected.
        QCOMPARE(last.at(3).toLongLong(), program.size() + 12);
        QCOMPARE(last.at(4).toLongLong(), program.size() + 12);
        QVERIFY(!c->download()); // a second download needs a new check
    }

    // Answers framed in the other ways HTTP/1.1 allows are read whole.
    void wellFramedAnswersAreAccepted_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("mode");
        const int raw = int(HttpServer::Mode::Raw);
        // The chunks hold 5 and 7 bytes, "nowy " and "dodatek", together the 12 bytes the manifest
        // lists. The extension after the first size and the trailer after the last chunk must not
        // end up in the file.
        QTest::newRow("chunked, with an extension and a trailer")
            << QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
                          "5;n=1\r\nnowy \r\n7\r\ndodatek\r\n0\r\nX-Suma: 1\r\n\r\n")
            << raw;
        // With neither a length nor chunks, the close of the connection is the only mark of the
        // end, so here it must not count as a cut-off.
        QTest::newRow("no length, the end at the close")
            << QByteArray("HTTP/1.0 200 OK\r\n\r\nnowy dodatek") << raw;
        // The 100 answer has no body and is not the final one; the client has to go on to the 200
        // that follows it.
        QTest::newRow("an interim answer first")
            << QByteArray("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\nnowy dodatek")
            << raw;
        // This row holds just the body, not a whole raw answer like the others. The client has to
        // finish once the body is complete instead of waiting for a close.
        QTest::newRow("connection left open after the body")
            << QByteArray("nowy dodatek") << int(HttpServer::Mode::KeepOpen);
    }
    void wellFramedAnswersAreAccepted()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, mode);
        const QList<FileSpec> files{{u"Dodatek"_s, u"d.bin"_s, "nowy dodatek", u"dodatki/d.bin"_s}};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        m_server->put(u"/upd/d.bin"_s, answer, 200, HttpServer::Mode(mode));
        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        QCOMPARE(runDownload(*c), Result::Completed);
        QCOMPARE(readFile(m_app->filePath(u"dodatki/d.bin"_s)), QByteArray("nowy dodatek"));
    }

    // A file that fails any check rejects the whole update: nothing is kept, old files stay.
    void downloadRejects_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("expected");
        QTest::newRow("second file's hash differs") << u"hash"_s << int(Result::Failed);
        QTest::newRow("second file longer than its size") << u"longer"_s << int(Result::Failed);
        QTest::newRow("second file shorter than its size") << u"shorter"_s << int(Result::Failed);
        QTest::newRow("second file cut off") << u"cutoff"_s << int(Result::Failed);
        QTest::newRow("second file sent longer than its Content-Length") << u"raw long"_s << int(Result::Failed);
        QTest::newRow("second file's chunks followed by a malformed chunk")
            << u"raw chunk size"_s << int(Result::Failed);
        QTest::newRow("second file missing on the server") << u"missing"_s << int(Result::NoFilesOnServer);
        QTest::newRow("target is a folder") << u"folder"_s << int(Result::Failed);
    }
    // The first file is good in each scenario and the second one fails. The old program must stay
    // even so, which shows that no file is put in place before the whole set has passed.
    void downloadRejects()
    {
        QFETCH(QString, scenario);
        QFETCH(int, expected);
        const QList<FileSpec> files{{u"Program"_s, u"p.bin"_s, "nowy program", u"tarvik.bin"_s},
                                    {u"Dodatek"_s, u"d.bin"_s, "nowy dodatek", u"dodatki/d.bin"_s}};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        m_server->put(u"/upd/p.bin"_s, "nowy program");
        // Begins as the exact 12 bytes of the manifest. "hash" changes one letter and keeps the
        // length, so only the SHA-256 can notice; "longer" makes it 13 bytes and "shorter" 11.
        QByteArray second = "nowy dodatek";
        HttpServer::Mode mode = HttpServer::Mode::Whole;
        if (scenario == u"hash"_s)
            second = "nowy dodatEk";
        else if (scenario == u"longer"_s)
            second += "!";
        else if (scenario == u"shorter"_s)
            second.chop(1);
        else if (scenario == u"cutoff"_s)
            mode = HttpServer::Mode::CutOff;
        // The file as the manifest has it, then more than the framing announced.
        const QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
        // In both raw scenarios the first 12 bytes are the right file with the right hash, so only
        // the framing gives the error away. One announces 12 bytes and sends 13; the other sends a
        // good chunk of hexadecimal c, that is 12, and then "ZZ" where a chunk size belongs.
        if (scenario == u"raw long"_s)
            second = head + "Content-Length: 12\r\n\r\n" + second + "!";
        else if (scenario == u"raw chunk size"_s)
            second = head + "Transfer-Encoding: chunked\r\n\r\nc\r\n" + second + "\r\nZZ\r\nobce\r\n0\r\n\r\n";
        if (scenario.startsWith(u"raw"_s))
            mode = HttpServer::Mode::Raw;
        m_server->put(u"/upd/d.bin"_s, second, 200, mode);
        if (scenario == u"missing"_s)
            m_server->routes.remove(u"/upd/d.bin"_s);
        writeFile(m_app->filePath(u"tarvik.bin"_s), "stary program");
        // A folder already stands where the file should go. It must be neither replaced nor
        // removed.
        if (scenario == u"folder"_s)
            QVERIFY(QDir(m_app->path()).mkpath(u"dodatki/d.bin"_s));
        // Taken after the scenario's own setup, so the folder made for "folder" belongs to the
        // state that has to survive.
        const QStringList before = listTree(m_app->path());

        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        QCOMPARE(int(runDownload(*c)), expected);
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("stary program"));
        QCOMPARE(listTree(m_app->path()), before);
        QVERIFY(c->placedFiles().isEmpty());
    }

    // A listed file the server answers with anything but 200: the answer's body (the server's
    // error page) is never taken for the file nor counted against its size, and the update
    // reads as files missing on the server, whatever the body's length.
    void fileNotServedIsMissingNotBroken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("404, a page longer than the file") << 404 << QByteArray("<html>" + QByteArray(4000, 'x') + "</html>");
        // "nie ma pliku" has 12 bytes, just as "nowy dodatek" has, so a comparison of sizes could
        // not tell the error page from the file.
        QTest::newRow("404, a page as long as the file") << 404 << QByteArray("nie ma pliku");
        QTest::newRow("404, no page") << 404 << QByteArray();
        QTest::newRow("403") << 403 << QByteArray("<html>forbidden</html>");
        QTest::newRow("500") << 500 << QByteArray("<html>" + QByteArray(100, 'e') + "</html>");
    }
    void fileNotServedIsMissingNotBroken()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, page);
        const QList<FileSpec> files{{u"Program"_s, u"p.bin"_s, "nowy program", u"tarvik.bin"_s},
                                    {u"Dodatek"_s, u"d.bin"_s, "nowy dodatek", u"dodatki/d.bin"_s}};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        m_server->put(u"/upd/p.bin"_s, "nowy program");
        m_server->put(u"/upd/d.bin"_s, page, status);
        writeFile(m_app->filePath(u"tarvik.bin"_s), "stary program");
        const QStringList before = listTree(m_app->path());
        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        // Placed after the check and before the download, so it records the reports of the
        // download alone.
        QSignalSpy progress(c.get(), &UpdateChecker::progress);
        QCOMPARE(runDownload(*c), Result::NoFilesOnServer);
        // Argument 0 is the index of the file in the manifest and argument 1 its bytes so far.
        // Index 1 is the file the server does not deliver, so any report about it must say 0.
        for (const QList<QVariant> &p : std::as_const(progress))
            if (p.at(0).toInt() == 1)
                QCOMPARE(p.at(1).toLongLong(), 0); // not a byte of the page counted as the file's
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("stary program"));
        QCOMPARE(listTree(m_app->path()), before);
    }

    // A journal left in the staging folder (by an earlier version, or planted) that says a new
    // file without an old copy was renamed in: the recovery removes a file of that name only
    // when it is the very file placed (its content's SHA-256), never another one.
    void journalRemovesOnlyWhatWasPlaced_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("removed");
        // Has to stay the same text as the one the test function writes to czytaj.txt, because the
        // hash in the last row is computed from it.
        const QByteArray userFile = "notatki użytkownika";
        const QByteArray other = QCryptographicHash::hash("inna treść", QCryptographicHash::Sha256).toHex();
        const QByteArray same = QCryptographicHash::hash(userFile, QCryptographicHash::Sha256).toHex();
        // This entry has three fields separated by tabs; the other rows carry the SHA-256 as an
        // extra field before the name. Without a hash nothing proves whose file it is, so it
        // stays.
        QTest::newRow("entry without the file's SHA-256") << QByteArray("0\t0\tczytaj.txt") << false;
        QTest::newRow("entry naming another content") << "0\t0\t" + other + "\tczytaj.txt" << false;
        QTest::newRow("entry naming this content: the file placed") << "0\t0\t" + same + "\tczytaj.txt" << true;
    }
    void journalRemovesOnlyWhatWasPlaced()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, removed);
        const QString file = m_app->filePath(u"czytaj.txt"_s);
        writeFile(file, "notatki użytkownika");
        QVERIFY(QDir(m_app->path()).mkdir(u".wupdate"_s));
        // Written by hand in the "placing" state, before the placement counts as done, so the
        // recovery tries to undo the entry.
        writeFile(m_app->filePath(u".wupdate/journal"_s), "TARVIK-UPDATE-JOURNAL 1\nplacing\n" + entry + '\n');
        webupdate::recoverInterruptedUpdate(m_app->path());
        QCOMPARE(QFile::exists(file), !removed);
        // The staging folder goes in every row, whether or not the named file was removed.
        QVERIFY(!QFileInfo::exists(m_app->filePath(u".wupdate"_s)));
    }

    // A kill after each step of the placement, then the next start or check: every file is
    // wholly old (rolled back) or, once the placement was recorded as done, wholly new; the
    // staging folder is gone either way.
    void killDuringPlacementThenRecovery_data()
    {
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("byCheck");
        // 1 journal, 2 add-on folder made, 3 old program aside, 4 new program in, 5 new add-on
        // in, 6 old readme aside, 7 new readme in, 8 journal marked done, 9 staging folder removed
        for (int step = 1; step <= 9; ++step)
            QTest::addRow("killed after step %d, recovered at start", step) << step << false;
        // Step 4 lies in the middle: the new program is in, the add-on is not yet. The next check
        // has to put the old state back before it goes on.
        QTest::newRow("killed after step 4, recovered by the next check") << 4 << true;
        QTest::newRow("killed after step 8, recovered by the next check") << 8 << true;
        // Steps count from 1, so 0 never matches and the placement runs to its end.
        QTest::newRow("not killed") << 0 << false;
    }
    void killDuringPlacementThenRecovery()
    {
        QFETCH(int, stopAt);
        QFETCH(bool, byCheck);
        // Chosen to give the steps listed above: the program and the readme replace existing files
        // and take two steps each, while the add-on is new and needs its folder made first.
        const QList<FileSpec> files{{u"Program"_s, u"p.bin"_s, "nowy program", u"tarvik.bin"_s},
                                    {u"Dodatek"_s, u"d.bin"_s, "nowy dodatek", u"dodatki/d.bin"_s},
                                    {u"Opis"_s, u"r.txt"_s, "nowy opis", u"czytaj.txt"_s}};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        for (const FileSpec &f : files)
            m_server->put(u"/upd/"_s + f.url, f.content);
        writeFile(m_app->filePath(u"tarvik.bin"_s), "stary program");
        writeFile(m_app->filePath(u"czytaj.txt"_s), "stary opis");
        const QStringList oldTree = listTree(m_app->path());
        const QStringList newTree{u"czytaj.txt"_s, u"dodatki"_s, u"dodatki/d.bin"_s, u"tarvik.bin"_s};

        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        int steps = 0;
        // The hook is called with the number of each step, and returning false stops the placement
        // there, as a kill would. The last number seen is kept, to check that the run got exactly
        // that far.
        webupdate::setPlacementStepHook([&steps, stopAt](int step) {
            steps = step;
            return step != stopAt;
        });
        runDownload(*c);
        // Has to be taken out before this function ends: the hook holds a reference to the local
        // steps, and it would go on stopping the placements of later tests.
        webupdate::setPlacementStepHook({});
        c.reset(); // nothing of the interrupted run is tidied up by the one that ran it
        // A full run must report 9 steps. If a change to the placement adds or drops one, this
        // fails, and the list of steps in the data function needs the same change.
        QCOMPARE(steps, stopAt == 0 ? 9 : stopAt);

        if (byCheck) {
            // The server now offers 1.0.0, the version already running, so this check places
            // nothing itself and any change in the folder comes from the recovery.
            publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.0.0"_s, files), m_key);
            auto next = makeChecker();
            QCOMPARE(runCheck(*next), Result::NoNewerVersion);
        } else {
            webupdate::recoverInterruptedUpdate(m_app->path());
        }
        // Step 8, the journal marked done, is the point of no return. After step 7 all three new
        // files are already in, and still they have to be rolled back; after step 8 they stay.
        const bool placed = stopAt == 0 || stopAt >= 8;
        // The old tree has no "dodatki", so a rollback must also remove the folder that step 2
        // made.
        QCOMPARE(listTree(m_app->path()), placed ? newTree : oldTree);
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray(placed ? "nowy program" : "stary program"));
        QCOMPARE(readFile(m_app->filePath(u"czytaj.txt"_s)), QByteArray(placed ? "nowy opis" : "stary opis"));
        // a second recovery finds nothing to do
        QCOMPARE(webupdate::recoverInterruptedUpdate(m_app->path()), QString());
    }

    // What earlier runs left: unverified parts in staging folders, of this version and of
    // older ones, go; a staging folder that is a link is removed as a link.
    void leftoversOfEarlierRunsAreRemoved()
    {
        QTemporaryDir outside;
        writeFile(outside.filePath(u"cudzy.txt"_s), "nie ruszać");
        QVERIFY(QDir(m_app->path()).mkpath(u".wupdate"_s));
        // A staging folder with a suffix to its name, as older versions left them; it has to go as
        // well as the plain one.
        QVERIFY(QDir(m_app->path()).mkpath(u".wupdate-a1B2c3"_s));
        writeFile(m_app->filePath(u".wupdate/0.part"_s), "niesprawdzony");
        writeFile(m_app->filePath(u".wupdate-a1B2c3/1.part"_s), "niesprawdzony");
        // A link inside the staging folder leads to a folder elsewhere. Clearing has to delete the
        // link itself and not walk through it, or the file outside would be lost.
        QVERIFY(QFile::link(outside.path(), m_app->filePath(u".wupdate/link"_s)));
        writeFile(m_app->filePath(u"tarvik.bin"_s), "program");

        // Neither newer nor with files, so nothing is downloaded and the clearing must be the work
        // of the check itself.
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.0.0"_s, {}), m_key);
        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NoNewerVersion);
        QCOMPARE(listTree(m_app->path()), QStringList{u"tarvik.bin"_s});
        QCOMPARE(listTree(outside.path()), QStringList{u"cudzy.txt"_s});

        // Now the staging folder itself is the link, and the recovery is called directly, without
        // a check.
        QVERIFY(QFile::link(outside.path(), m_app->filePath(u".wupdate"_s)));
        webupdate::recoverInterruptedUpdate(m_app->path());
        QCOMPARE(listTree(m_app->path()), QStringList{u"tarvik.bin"_s});
        QCOMPARE(readFile(outside.filePath(u"cudzy.txt"_s)), QByteArray("nie ruszać"));
    }

    // A target below a folder that is a symbolic link would be written outside the
    // application folder: the update is refused and nothing changes on either side.
    void placementDoesNotFollowALinkOutOfTheApplicationFolder()
    {
        QTemporaryDir outside;
        writeFile(outside.filePath(u"d.bin"_s), "cudzy plik");
        // By its text the target "dodatki/d.bin" is harmless and passes the manifest parser; only
        // a look at the disk shows where it leads.
        QVERIFY(QFile::link(outside.path(), m_app->filePath(u"dodatki"_s)));
        const QList<FileSpec> files{{u"Program"_s, u"p.bin"_s, "nowy program", u"tarvik.bin"_s},
                                    {u"Dodatek"_s, u"d.bin"_s, "nowy dodatek", u"dodatki/d.bin"_s}};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        m_server->put(u"/upd/p.bin"_s, "nowy program");
        m_server->put(u"/upd/d.bin"_s, "nowy dodatek");
        writeFile(m_app->filePath(u"tarvik.bin"_s), "stary program");
        const QStringList before = listTree(m_app->path());

        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        // The program's own target is fine, but one bad target refuses the whole set, so the old
        // program has to stay too.
        QCOMPARE(runDownload(*c), Result::Failed);
        QCOMPARE(readFile(outside.filePath(u"d.bin"_s)), QByteArray("cudzy plik"));
        QCOMPARE(listTree(outside.path()), QStringList{u"d.bin"_s});
        QCOMPARE(readFile(m_app->filePath(u"tarvik.bin"_s)), QByteArray("stary program"));
        QCOMPARE(listTree(m_app->path()), before);
    }

    void cancelDuringDownload()
    {
        const QByteArray big(64 * 1024, 'b');
        const QList<FileSpec> files{{u"Program"_s, u"p.bin"_s, "nowy program", u"tarvik.bin"_s},
                                    {u"Duży"_s, u"big.bin"_s, big, u"big.bin"_s}};
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.1"_s, files), m_key);
        m_server->put(u"/upd/p.bin"_s, "nowy program");
        // The answer stalls, so the download cannot finish by itself and is still running when
        // cancel() is called.
        m_server->put(u"/upd/big.bin"_s, big, 200, HttpServer::Mode::Stall);

        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NewVersion);
        QSignalSpy done(c.get(), &UpdateChecker::downloadFinished);
        QSignalSpy started(c.get(), &UpdateChecker::fileStarted);
        QVERIFY(c->download());
        // Waits until the second file has begun and something lies in the application folder.
        // Cancelling earlier could pass without there being anything to clean up.
        QTRY_VERIFY(started.size() == 2 && !listTree(m_app->path()).isEmpty());
        QTRY_VERIFY(m_server->requests.contains(u"/upd/big.bin"_s));
        c->cancel();
        // Checked with no event loop in between, so cancel() has to emit the signal before it
        // returns, and only once.
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().value<Result>(), Result::Cancelled);
        QVERIFY(!c->isBusy());
        // The application folder was empty at the start, so it has to be empty again: the first
        // file, though already complete, goes as well.
        QCOMPARE(listTree(m_app->path()), QStringList());
    }

    void cancelDuringCheck()
    {
        const QByteArray manifest = manifestText(u"2.0"_s, {});
        publish(*m_server, u"/upd/m.txt"_s, manifest, m_key);
        m_server->put(u"/upd/m.txt"_s, manifest, 200, HttpServer::Mode::Stall);
        auto c = makeChecker();
        QSignalSpy done(c.get(), &UpdateChecker::checkFinished);
        c->check();
        // The request has reached the server, so the check is really under way when it is
        // cancelled.
        QTRY_VERIFY(!m_server->requests.isEmpty());
        c->cancel();
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().value<Result>(), Result::Cancelled);
        // A cancelled check must leave no manifest behind that could be taken for a verified one.
        QVERIFY(!c->manifest());
    }

    // ---- log ----

    void logAppendedInDocuments()
    {
        QFile::remove(logPath());
        // Earlier tests log to the same file, so it is set to one known line; the checks below
        // have to append after it and not start the file anew.
        writeFile(logPath(), "earlier run\n");
        // every line is stamped with the program's clock
        platform::setNow(QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9)));
        publish(*m_server, u"/upd/m.txt"_s, manifestText(u"1.0.0"_s, {}), m_key);
        auto c = makeChecker();
        QCOMPARE(runCheck(*c), Result::NoNewerVersion);
        // The same manifest text, now with a signature by another key. The checker is used a
        // second time, and this run must end differently and log its own reason.
        m_server->put(u"/upd/m.txt.sig"_s, ReleaseKey().sigFile(manifestText(u"1.0.0"_s, {})));
        QCOMPARE(runCheck(*c), Result::Failed);

        QCOMPARE(webupdate::updateLogPath(), logPath());
        const QString log = QString::fromUtf8(readFile(logPath()));
        QVERIFY2(log.startsWith(u"earlier run\n"_s), qPrintable(log));
        // "earlier run" and its line end are 12 characters; what follows was added by the two
        // checks.
        const QStringList added = log.mid(12).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(added.size() >= 4);
        for (const QString &line : added)
            QVERIFY2(line.startsWith(u"2031-05-06 07:08:09 "_s), qPrintable(line));
        // One such line for each of the two checks, including the one that failed.
        QCOMPARE(log.count(u"Checking "_s + m_server->url(u"/upd/m.txt"_s).toString()), 2);
        QVERIFY2(log.contains(u"not newer than 1.0.0"_s), qPrintable(log));
        QVERIFY2(log.contains(u"signature does not match"_s), qPrintable(log));
        QVERIFY(!QFile::exists(QDir(m_tmp.path()).filePath(u"WUPDATE.LOG"_s)));
    }

    void logInTemporaryFolderWithoutDocuments()
    {
        QTemporaryDir bareHome, temp;
        // Replaces the shared log folders for this test only. Declared after the temporary
        // folders, so it is destroyed before they are deleted.
        LogFolders folders(bareHome.path(), temp.path());
        const QString expected = QDir(temp.path()).filePath(u"WUPDATE.LOG"_s);
        // Other tests have had the log in Documents by now, so the location must be looked up anew
        // and not remembered from an earlier call.
        QCOMPARE(webupdate::updateLogPath(), expected);
        auto c = makeChecker();
        c->setManifestUrl(QUrl(u"http://127.0.0.1:%1/upd/m.txt"_s.arg(unusedPort())));
        QCOMPARE(runCheck(*c), Result::NoConnection);
        QVERIFY(readFile(expected).contains("No connection"));
        // Falling back to the temporary folder must not create the missing Documents folder on the
        // way.
        QVERIFY(!QFileInfo::exists(QDir(bareHome.path()).filePath(u"Documents"_s)));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated
// .moc has to be included here, after the class.
TARVIK_TEST_MAIN(TestWebUpdate)
#include "tst_webupdate.moc"
