#pragma once

#include "discovery/scan_network.h"

// The host's real interfaces and a QUdpSocket: the application's scan network. Given addresses,
// it reports those as the host's instead of reading the interfaces (the test network's loopback
// holds the target network, and loopback interfaces are never read).
class HostScanNetwork final : public ScanNetwork
{
public:
    explicit HostScanNetwork(QStringList givenAddresses = {}) : m_givenAddresses(std::move(givenAddresses)) {}
    QStringList localAddresses() override;
    DiscoverySocket *createDiscoverySocket(QObject *parent) override;

private:
    QStringList m_givenAddresses;
};
