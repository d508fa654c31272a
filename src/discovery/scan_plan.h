#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a scan sends where and how long it waits: the standard plan is the one the application
// uses; a test gives a plan of its own (other prefixes, shorter waits).
struct ScanPlan
{
    // The host numbers probed under one /24 prefix, both ends included.
    struct Hosts
    {
        QString prefix;
        int first = 100;
        int last = 130;
    };

    QByteArray discoveryPayload = QByteArrayLiteral("TX_DISCOVER_V2");
    quint16 discoveryPort = 10902;
    quint16 linkPort = 10901;
    // The broadcast destinations sent to on any host network, before those of the local /24s.
    QStringList fixedBroadcasts;
    // The prefixes probed on any host network, in order, with their host numbers.
    QList<Hosts> fixedPrefixes;
    // Host numbers of any other prefix (a local /24 or one of a known target).
    int otherFirst = 100;
    int otherLast = 130;
    // The target's own access point, probed when it is on a local /24.
    QString accessPoint = QStringLiteral("192.168.109.109");

    int scanMs = 10'000;
    int resultMs = 10'500;
    int broadcastIntervalMs = 500;
    int knownConnectMs = 3'000;
    int rangeConnectMs = 500;
    int replyWaitMs = 2'000;
    int rangeSlots = 20;
    // Finds kept per scan; replies beyond it are dropped.
    int maxFinds = 256;
    // Longest ECHO reply taken, in bytes.
    int maxReplyBytes = 16 * 1024;

    static ScanPlan standard();

    // The host numbers of `prefix`: a fixed prefix's own, else the other range.
    Hosts hostsOf(const QString &prefix) const;
    bool isFixedPrefix(const QString &prefix) const;
    // Whether the scan may open a connection to `address`: a strict IPv4 address on one of
    // `localAddresses`' /24 networks or under a fixed prefix. Nothing else is ever probed.
    bool mayProbe(const QString &address, const QStringList &localAddresses) const;
    // Whether the scan may send its request to `address`: a fixed broadcast destination, or the
    // broadcast address of a local /24.
    bool mayBroadcast(const QString &address, const QStringList &localAddresses) const;
    // The destinations of the discovery request, in order, without repeats.
    QStringList broadcastDestinations(const QStringList &localAddresses) const;
};
