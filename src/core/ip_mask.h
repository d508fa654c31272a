#pragma once

#include <QString>

namespace IpMask {
// `text` with every dotted IPv4 address replaced by "*.*.*.*"; what follows an address (a port)
// stays as it was.
QString mask(const QString &text);
} // namespace IpMask
