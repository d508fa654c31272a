#pragma once

#include <QString>

// The name of a target without a name of its own, from its address: "Direct AP" for the target's
// own access point 192.168.109.109, "Lane" and a three-digit number on the range networks
// (10.109.109.0-150 and 192.168.x.100-250), otherwise the address.
namespace LaneName {
// As the scan finds and saved-target cards show it: an address that is no lane is masked
// (core/ip_mask.h).
QString masked(const QString &address);
// As the connection menus show it: an address that is no lane is shown as it is.
QString menu(const QString &address);
} // namespace LaneName
