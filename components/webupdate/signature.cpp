/*
 * Wraps libsodium's Ed25519 and SHA-256 calls and converts keys and signatures to and from text. A
 * key is kept as its seed, from which the secret key is derived again for each signature and wiped
 * afterwards. Checking runs the other way: verifyDetached decodes the signature and the public key
 * to their exact lengths before libsodium reads them. Functions that need libsodium initialise it
 * themselves, so callers need no set-up call.
 */
#include "components/webupdate/signature.h"

#include <sodium.h>

#include <algorithm>

namespace webupdate
{

namespace
{

void initSodium()
{
    // Idempotent and thread-safe; fails only when no random source exists at all.
    if (sodium_init() < 0)
        qFatal("libsodium could not be initialised");
}

bool isHex(const QByteArray &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

// QByteArray::fromHex skips characters that are not hex digits, so length and alphabet are checked
// beforehand. A 32-byte value needs exactly 64 digits.
std::optional<QByteArray> fromHex(const QByteArray &text, qsizetype bytes)
{
    if (text.size() != bytes * 2 || !isHex(text))
        return std::nullopt;
    return QByteArray::fromHex(text);
}

// The seed must have crypto_sign_SEEDBYTES bytes, because libsodium reads that many without being
// told the length. Both callers ensure this.
SigningKey keyFromSeed(const QByteArray &seed)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char *>(seed.constData()));
    sodium_memzero(sk, sizeof sk);
    const QByteArray pub(reinterpret_cast<const char *>(pk), sizeof pk);
    return SigningKey{seed, QString::fromLatin1(pub.toHex())};
}

} // namespace

SigningKey generateSigningKey()
{
    initSodium();
    QByteArray seed(crypto_sign_SEEDBYTES, Qt::Uninitialized);
    randombytes_buf(seed.data(), size_t(seed.size()));
    return keyFromSeed(seed);
}

std::optional<SigningKey> signingKeyFromFile(const QByteArray &fileContent)
{
    initSodium();
    // Trimming removes the line end that signingKeyFileContent adds, so a written key reads back
    // unchanged.
    const auto seed = fromHex(fileContent.trimmed(), crypto_sign_SEEDBYTES);
    if (!seed)
        return std::nullopt;
    return keyFromSeed(*seed);
}

QByteArray signingKeyFileContent(const SigningKey &key)
{
    return key.seed.toHex() + '\n';
}

// The seed's length is not checked here, so the key should come from generateSigningKey or
// signingKeyFromFile. The length output is null because a detached signature has a fixed size.
QByteArray signDetached(const QByteArray &message, const SigningKey &key)
{
    initSodium();
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char *>(key.seed.constData()));
    QByteArray sig(crypto_sign_BYTES, Qt::Uninitialized);
    crypto_sign_detached(reinterpret_cast<unsigned char *>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(message.constData()),
                         static_cast<unsigned long long>(message.size()), sk);
    sodium_memzero(sk, sizeof sk);
    return sig;
}

QByteArray signatureFileContent(const QByteArray &signature)
{
    return signature.toHex() + '\n';
}

std::optional<QByteArray> decodeSignature(const QByteArray &fileContent)
{
    const QByteArray text = fileContent.trimmed();
    // Hex goes first because 128 hex digits are also valid base64 text, but would decode to 96
    // bytes instead of 64.
    if (auto hex = fromHex(text, crypto_sign_BYTES))
        return hex;
    // Without the abort flag foreign characters would be skipped and damaged text could still
    // decode.
    const auto b64 = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding |
                                                              QByteArray::AbortOnBase64DecodingErrors);
    if (b64 && b64.decoded.size() == crypto_sign_BYTES)
        return b64.decoded;
    return std::nullopt;
}

std::optional<QByteArray> decodePublicKey(const QString &hex)
{
    return fromHex(hex.trimmed().toLatin1(), crypto_sign_PUBLICKEYBYTES);
}

bool verifyDetached(const QByteArray &message, const QByteArray &signatureFile, const QString &publicKeyHex)
{
    initSodium();
    const auto sig = decodeSignature(signatureFile);
    const auto pk = decodePublicKey(publicKeyHex);
    if (!sig || !pk)
        return false;
    // libsodium returns 0 for a valid signature and -1 otherwise.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(sig->constData()),
                                       reinterpret_cast<const unsigned char *>(message.constData()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char *>(pk->constData())) == 0;
}

QByteArray sha256(const QByteArray &bytes)
{
    initSodium();
    QByteArray out(crypto_hash_sha256_BYTES, Qt::Uninitialized);
    crypto_hash_sha256(reinterpret_cast<unsigned char *>(out.data()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       static_cast<unsigned long long>(bytes.size()));
    return out;
}

} // namespace webupdate
