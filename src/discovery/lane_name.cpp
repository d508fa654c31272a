/*
 * Derives a display name from a target's address. Both public functions ask lane() first and
 * differ only in what they show when it finds no lane: one masks the address, the other leaves it.
 */
#include "discovery/lane_name.h"

#include "core/ip_mask.h"

#include <QStringList>

#include <optional>

namespace LaneName {
namespace {

// The lane name, or none when the address is no lane (or not four parts: `unchanged` then).
std::optional<QString> lane(const QString &address, bool &unchanged)
{
    const QStringList parts = address.split(QLatin1Char('.'));
    unchanged = parts.size() != 4;
    if (unchanged)
        return std::nullopt;
    bool ok = false;
    // A last part that is no number counts as 0, so "10.109.109.x" gives "Lane000".
    int n = parts[3].trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    if (address == QLatin1String("192.168.109.109"))
        return QStringLiteral("Direct AP");
    auto laneText = [](int number) { return QStringLiteral("Lane%1").arg(number, 3, 10, QLatin1Char('0')); };
    if (parts[0] == QLatin1String("10") && parts[1] == QLatin1String("109") && parts[2] == QLatin1String("109")
        && n >= 0 && n <= 150)
        return laneText(n);
    if (parts[0] == QLatin1String("192") && parts[1] == QLatin1String("168") && n >= 100 && n <= 250)
        return laneText(n - 100);
    return std::nullopt;
}

} // namespace

QString masked(const QString &address)
{
    bool unchanged = false;
    if (auto name = lane(address, unchanged))
        return *name;
    // A text without four parts is returned as it came, not masked.
    return unchanged ? address : IpMask::mask(address);
}

QString menu(const QString &address)
{
    bool unchanged = false;
    return lane(address, unchanged).value_or(address);
}

} // namespace LaneName
