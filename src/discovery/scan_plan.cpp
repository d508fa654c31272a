/*
 * Builds the standard scan plan and decides which hosts are probed and where the discovery request
 * may go. The probe check accepts the fixed prefixes and the host's local /24s, while the
 * broadcast check looks in the same list that supplies the destinations, so the two cannot
 * disagree. Nothing is cached: the local addresses come in with each call.
 */
#include "discovery/scan_plan.h"

#include "discovery/ipv4.h"

ScanPlan ScanPlan::standard()
{
    ScanPlan plan;
    plan.fixedBroadcasts = {QStringLiteral("255.255.255.255"), QStringLiteral("192.168.109.255"),
                            QStringLiteral("192.168.1.255"), QStringLiteral("192.168.0.255"),
                            QStringLiteral("10.109.109.255")};
    // Both ends count, so the last entry names a single host, 192.168.109.109.
    plan.fixedPrefixes = {{QStringLiteral("192.168.1"), 100, 130}, {QStringLiteral("192.168.0"), 100, 130},
                          {QStringLiteral("192.168.2"), 100, 130}, {QStringLiteral("10.109.109"), 1, 50},
                          {QStringLiteral("192.168.109"), 109, 109}};
    return plan;
}

ScanPlan::Hosts ScanPlan::hostsOf(const QString &prefix) const
{
    for (const Hosts &hosts : fixedPrefixes) {
        if (hosts.prefix == prefix)
            return hosts;
    }
    return {prefix, otherFirst, otherLast};
}

bool ScanPlan::isFixedPrefix(const QString &prefix) const
{
    for (const Hosts &hosts : fixedPrefixes) {
        if (hosts.prefix == prefix)
            return true;
    }
    return false;
}

bool ScanPlan::mayProbe(const QString &address, const QStringList &localAddresses) const
{
    const auto prefix = Ipv4::prefix24(address);
    return prefix && (isFixedPrefix(*prefix) || Ipv4::isOnLocal24(address, localAddresses));
}

bool ScanPlan::mayBroadcast(const QString &address, const QStringList &localAddresses) const
{
    return broadcastDestinations(localAddresses).contains(address);
}

QStringList ScanPlan::broadcastDestinations(const QStringList &localAddresses) const
{
    QStringList destinations = fixedBroadcasts;
    for (const QString &local : localAddresses) {
        if (const auto prefix = Ipv4::prefix24(local)) {
            const QString broadcast = *prefix + QStringLiteral(".255");
            if (!destinations.contains(broadcast))
                destinations << broadcast;
        }
    }
    return destinations;
}
