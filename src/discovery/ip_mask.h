#pragma once

#include <QString>

// Hides addresses in the scanner's texts: every dotted IPv4 address (a word boundary, three groups
// of 1-3 digits with a dot, 1-3 digits, a word boundary; no range check) becomes "*.*.*.*". Its own
// name, apart from the message log's IpMask (core/ip_mask.h): both are linked into the scoring
// screen, and one name with two rules would let the linker pick either.
namespace ScanIpMask {
inline constexpr const char *kMask = "*.*.*.*";
QString mask(const QString &text);
} // namespace ScanIpMask

// The name of a target without a name of its own, from its address: "Direct AP" for the target's
// own access point 192.168.109.109, "Lane" and a three-digit number on the range networks
// (10.109.109.0-150 and 192.168.x.100-250), otherwise the address.
namespace LaneName {
// As the scan finds and saved-target cards show it: an address that is no lane is masked.
QString masked(const QString &address);
// As the connection menus show it: an address that is no lane is shown as it is.
QString menu(const QString &address);
} // namespace LaneName
