/*
 * Turns PINs into storable hash texts and checks entered PINs against them. Hashing and checking
 * share one derivation, and every reader of a stored hash goes through one strict parser, so a
 * text counts as a hash either everywhere or nowhere. A bare four-digit value is recognised before
 * parsing and compared directly. The functions keep no state; storing a new hash is left to the
 * caller.
 */
#include "data/pin_hasher.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace PinHasher {

namespace {

constexpr int kSaltBytes = 16;
// The length of one SHA-256 digest, so PBKDF2 computes a single output block.
constexpr int kKeyBytes = 32;
// Bounds on a stored iteration count, so a damaged or hostile value cannot make a check hang.
constexpr int kMinIterations = 1000;
constexpr int kMaxIterations = 10000000;

struct Parsed
{
    int iterations = 0;
    QByteArray salt;
    QByteArray key;
};

// Writes to out only when all four parts are valid, so on false the caller's value is untouched.
bool parse(const QString &stored, Parsed &out)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < kMinIterations || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A salt from 8 bytes up is accepted, not just the 16 written today; the key must have exactly
    // the length that derive produces.
    if (!salt || !key || salt.decoded.size() < 8 || key.decoded.size() != kKeyBytes)
        return false;
    out = {iterations, salt.decoded, key.decoded};
    return true;
}

// Stored hashes depend on the digest, the UTF-8 encoding and the key length used here; changing
// one of them makes existing PINs fail.
QByteArray derive(const QString &pin, const QByteArray &salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, pin.toUtf8(), salt, iterations, kKeyBytes);
}

} // namespace

bool isFourDigitPin(const QString &pin)
{
    if (pin.size() != 4)
        return false;
    for (const QChar c : pin) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QString hash(const QString &pin, int iterations)
{
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(salt.begin(), salt.end());
    const QByteArray key = derive(pin, salt, iterations);
    // The Base64 alphabet contains no "$", so splitting on it gives back exactly these four parts.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

StoredKind storedKind(const QString &stored)
{
    if (isFourDigitPin(stored))
        return StoredKind::legacyDigits;
    Parsed parsed;
    return parse(stored, parsed) ? StoredKind::hash : StoredKind::notSet;
}

std::optional<int> iterationsOf(const QString &stored)
{
    Parsed parsed;
    return parse(stored, parsed) ? std::optional(parsed.iterations) : std::nullopt;
}

// Equal length and equal bytes, examining every byte whatever the first difference.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b)
{
    const qsizetype n = std::max(a.size(), b.size());
    // Unequal sizes must set a bit here, because the shorter input is padded with zeros and would
    // otherwise equal one that ends in zero bytes.
    unsigned diff = a.size() == b.size() ? 0u : 1u;
    for (qsizetype i = 0; i < n; ++i) {
        const auto x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        const auto y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
        diff |= x ^ y;
    }
    return diff == 0;
}

Check verify(const QString &stored, const QString &entered)
{
    if (isFourDigitPin(stored)) {
        const bool matches = constantTimeEquals(stored.toUtf8(), entered.toUtf8());
        // A matching legacy PIN always asks for a rehash; a wrong one must not, or the wrong entry
        // would replace it.
        return {matches, matches};
    }
    Parsed parsed;
    if (!parse(stored, parsed))
        return {};
    // Uses the count from the stored text, not the current default, so hashes made with another
    // count still match.
    return {constantTimeEquals(derive(entered, parsed.salt, parsed.iterations), parsed.key), false};
}

} // namespace PinHasher
