// signmanifest --generate <private key file>
//     Makes a new Ed25519 key pair, writes the private key file (owner read/write only; an
//     existing file is never overwritten) and prints the public key in hexadecimal: the value
//     of the UPDATE_PUBLIC_KEY setting.
// signmanifest --key <private key file> <manifest>
//     Writes the detached signature of the manifest's exact bytes to "<manifest>.sig"
//     (128 hexadecimal digits) and prints the public key it belongs to.
#include "components/webupdate/signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace
{

int usage()
{
    std::fputs("usage: signmanifest --generate <private key file>\n"
               "       signmanifest --key <private key file> <manifest>\n",
               stderr);
    return 2;
}

int fail(const QString &text)
{
    std::fprintf(stderr, "signmanifest: %s\n", qPrintable(text));
    return 1;
}

int generate(const QString &keyFile)
{
    if (QFile::exists(keyFile))
        return fail(u"%1 exists already; it is not overwritten"_s.arg(keyFile));
    const webupdate::SigningKey key = webupdate::generateSigningKey();
    QFile out(keyFile);
    // Created empty with owner-only permissions before the key is written into it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return fail(u"cannot create %1: %2"_s.arg(keyFile, out.errorString()));
    const QByteArray content = webupdate::signingKeyFileContent(key);
    if (out.write(content) != content.size() || !out.flush())
        return fail(u"cannot write %1: %2"_s.arg(keyFile, out.errorString()));
    out.close();
    std::printf("%s\n", qPrintable(key.publicKeyHex));
    return 0;
}

int sign(const QString &keyFile, const QString &manifestFile)
{
    QFile keyIn(keyFile);
    if (!keyIn.open(QIODevice::ReadOnly))
        return fail(u"cannot read %1: %2"_s.arg(keyFile, keyIn.errorString()));
    const auto key = webupdate::signingKeyFromFile(keyIn.read(1024));
    if (!key)
        return fail(u"%1 is not a private key file"_s.arg(keyFile));
    QFile manifestIn(manifestFile);
    if (!manifestIn.open(QIODevice::ReadOnly))
        return fail(u"cannot read %1: %2"_s.arg(manifestFile, manifestIn.errorString()));
    const QByteArray manifest = manifestIn.readAll();
    const QByteArray signature = webupdate::signDetached(manifest, *key);
    if (!webupdate::verifyDetached(manifest, webupdate::signatureFileContent(signature), key->publicKeyHex))
        return fail(u"the signature does not verify"_s);
    QSaveFile out(manifestFile + u".sig"_s);
    if (!out.open(QIODevice::WriteOnly))
        return fail(u"cannot write %1: %2"_s.arg(out.fileName(), out.errorString()));
    out.write(webupdate::signatureFileContent(signature));
    if (!out.commit())
        return fail(u"cannot write %1: %2"_s.arg(out.fileName(), out.errorString()));
    std::printf("%s\n", qPrintable(key->publicKeyHex));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args.at(0) == u"--generate"_s)
        return generate(args.at(1));
    if (args.size() == 3 && args.at(0) == u"--key"_s)
        return sign(args.at(1), args.at(2));
    return usage();
}
