#pragma once

#include <QString>

// Hides addresses in texts a user sees: the message log, the scanner's log lines and the
// connection controls. The one rule of the application, so every place hides the same thing.
namespace IpMask {

inline constexpr const char *kMask = "*.*.*.*";

// `text` with every dotted IPv4 address replaced by "*.*.*.*", scanning left to right, matches
// never overlapping; every other character stays as it was (a port after the address, too).
// An address is a word boundary, three groups of 1-3 ASCII digits each followed by a dot, 1-3
// ASCII digits and a word boundary, where a word character is an ASCII letter, digit or
// underscore; no range is checked. So "999.999.999.999" is masked, "1.0.9" and
// "192.168.1.1000" are not, "1.2.3.4.5" gives "*.*.*.*.5", and "v1.2.3.4" or "1.2.3.4_" stay
// whole (no boundary between the letter or underscore and the digit).
QString mask(const QString &text);

} // namespace IpMask
