// libFuzzer target of the signature check: any signature file, public key text and message
// must be handled without a crash, and nothing made up by the fuzzer passes as signed by the
// release key.
#include "components/webupdate/signature.h"

#include <cstdint>
#include <cstdlib>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The input is split at its first NUL: a signature file, then the message it claims to sign.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\0');
    const QByteArray signatureFile = cut < 0 ? bytes : bytes.left(cut);
    const QByteArray message = cut < 0 ? QByteArray() : bytes.mid(cut + 1);

    static const webupdate::SigningKey key = webupdate::signingKeyFromFile(QByteArray(64, '7') + '\n').value();
    if (const auto signature = webupdate::decodeSignature(signatureFile); signature && signature->size() != 64)
        abort();
    // Ed25519 signatures are deterministic and libsodium takes only the canonical one: the
    // only signature file that passes is one of the signature the key makes.
    if (webupdate::verifyDetached(message, signatureFile, key.publicKeyHex) &&
        webupdate::decodeSignature(signatureFile) != webupdate::signDetached(message, key))
        abort();
    // the same bytes as a public key and as a key file
    (void)webupdate::verifyDetached(message, signatureFile, QString::fromLatin1(signatureFile));
    if (const auto publicKey = webupdate::decodePublicKey(QString::fromLatin1(message)); publicKey && publicKey->size() != 32)
        abort();
    (void)webupdate::signingKeyFromFile(message);
    return 0;
}
