#pragma once

// The test namespace's target network (scripts/netns-run.sh puts 192.168.109.109-114 on its
// loopback): whether it is there, and a scan plan that reaches only the given hosts of it.

#include "discovery/scan_plan.h"

#include <QHostAddress>
#include <QNetworkInterface>

inline bool namespaceHasAddress(const QString &address)
{
    for (const QHostAddress &local : QNetworkInterface::allAddresses()) {
        if (local.toString() == address)
            return true;
    }
    return false;
}

inline ScanPlan namespacePlan(int firstHost, int lastHost)
{
    ScanPlan plan = ScanPlan::standard();
    plan.fixedBroadcasts = {QStringLiteral("192.168.109.255")};
    plan.fixedPrefixes = {{QStringLiteral("192.168.109"), firstHost, lastHost}};
    return plan;
}
