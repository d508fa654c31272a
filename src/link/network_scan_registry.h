#pragma once

#include <QString>

#include <optional>

// What the link tells the target scanner: every address it connected to is a known target, and
// the address of the link that is up is skipped by the scanner's probes.
class NetworkScanRegistry
{
public:
    virtual ~NetworkScanRegistry() = default;
    virtual void addKnownDeviceIp(const QString &address) = 0;
    // The address of the link that is up, or nullopt when none is.
    virtual void setConnectedIp(const std::optional<QString> &address) = 0;
};
