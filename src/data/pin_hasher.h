#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Player PINs are stored as a salted PBKDF2-SHA256 hash in a self-describing text form:
//
//     pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>
//
// Each hash has its own random salt, and the iteration count is part of the text, so the count
// can be raised later without making stored PINs unreadable. Files written before hashing was
// introduced hold the bare four-digit PIN: such a value is still accepted and is replaced by a
// hash on its first successful check. Any other stored value (empty, the placeholder written by
// the schema migration, damaged text) means "no PIN set" and never matches.
namespace PinHasher {

// About 50 ms per hash or check on a current desktop processor.
inline constexpr int kIterations = 35000;
inline constexpr const char *kScheme = "pbkdf2-sha256";

enum class StoredKind {
    notSet,       // empty, a placeholder, or anything that is neither of the two below
    legacyDigits, // a bare four-digit PIN from an older file
    hash,         // a well-formed hash text
};

// Exactly four decimal digits (ASCII 0-9), nothing else.
bool isFourDigitPin(const QString &pin);

// The hash text of `pin` with a fresh random salt.
QString hash(const QString &pin, int iterations = kIterations);

StoredKind storedKind(const QString &stored);
// The iteration count of a well-formed hash text; nothing for anything else.
std::optional<int> iterationsOf(const QString &stored);
inline bool isHash(const QString &stored) { return storedKind(stored) == StoredKind::hash; }

struct Check
{
    bool matches = false;
    // The stored value is a legacy bare PIN that matched: store `hash(entered)` in its place.
    bool needsRehash = false;
};

// Equal length and equal bytes, examining every byte whatever the first difference.
bool constantTimeEquals(const QByteArray &a, const QByteArray &b);

// Compares `entered` with the stored value in time that does not depend on where they differ.
Check verify(const QString &stored, const QString &entered);

} // namespace PinHasher
