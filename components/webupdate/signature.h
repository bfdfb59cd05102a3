#pragma once

// Ed25519 signing and checking of update manifests (libsodium). This file and its .cpp
// use QtCore and libsodium only: the signmanifest tool compiles them as they are.

#include <QByteArray>
#include <QString>

#include <optional>

namespace webupdate
{

// A private key file holds the 32-byte Ed25519 seed as 64 hexadecimal digits and a newline.
struct SigningKey {
    QByteArray seed;      // 32 bytes
    QString publicKeyHex; // 64 hexadecimal digits
};

// A fresh key pair from the system's random source.
SigningKey generateSigningKey();
// The key pair of a seed read from a private key file's content; nullopt when malformed.
std::optional<SigningKey> signingKeyFromFile(const QByteArray &fileContent);
// The content written to a private key file.
QByteArray signingKeyFileContent(const SigningKey &key);

// The detached signature (64 bytes) of the exact message bytes.
QByteArray signDetached(const QByteArray &message, const SigningKey &key);
// The content of a ".sig" file: the signature as 128 hexadecimal digits and a newline.
QByteArray signatureFileContent(const QByteArray &signature);

// Decodes a ".sig" file: 128 hexadecimal digits or base64 of 64 bytes, surrounding white
// space ignored. nullopt when it is neither.
std::optional<QByteArray> decodeSignature(const QByteArray &fileContent);
// Decodes a public key given as 64 hexadecimal digits; nullopt when malformed.
std::optional<QByteArray> decodePublicKey(const QString &hex);

// True only when signatureFile decodes and is a valid Ed25519 signature of exactly
// `message` by the public key publicKeyHex (crypto_sign_verify_detached).
bool verifyDetached(const QByteArray &message, const QByteArray &signatureFile, const QString &publicKeyHex);

// SHA-256 of the bytes (crypto_hash_sha256), 32 raw bytes.
QByteArray sha256(const QByteArray &bytes);

} // namespace webupdate
