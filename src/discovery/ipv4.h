#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Dotted IPv4 texts as discovery reads them from the network and from the host.
namespace Ipv4 {

// True only for four decimal parts of 1 to 3 digits, each 0 to 255, and nothing else (no blanks,
// signs, leading zeros beyond a lone "0", or other forms such as "10.1" or hex).
bool isStrict(const QString &text);
// The /24 prefix "a.b.c" of a strict address; none otherwise.
std::optional<QString> prefix24(const QString &text);
// Whether `address` shares its first three dot-separated parts, compared as texts, with one of
// `localAddresses` (each of which must also have four parts). Sends nothing.
bool isOnLocal24(const QString &address, const QStringList &localAddresses);

} // namespace Ipv4
