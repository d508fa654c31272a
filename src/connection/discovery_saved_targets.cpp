/*
 * Serves saved targets to the link's supervision by passing its calls on to a repository and a
 * scanner. Reading the default targets converts each stored device and answers a failed read
 * itself; the other two calls let exceptions reach the awaiting caller.
 */
#include "connection/discovery_saved_targets.h"

#include "connection/log_category.h"
#include "core/clock.h"
#include "discovery/network_scan_service.h"
#include "discovery/saved_device_repository.h"

DiscoverySavedTargets::DiscoverySavedTargets(SavedDeviceRepository &repository, NetworkScanService &scanner,
                                             Clock &clock)
    : m_repository(repository), m_scanner(scanner), m_clock(clock)
{
}

QCoro::Task<QList<SavedTarget>> DiscoverySavedTargets::getDefaultDevices()
{
    QList<SavedDevice> devices;
    try {
        devices = co_await m_repository.getDefaultDevices();
    } catch (const std::exception &e) {
        qCWarning(lcConnection).noquote() << QStringLiteral("Reading the default targets failed: ") + QString::fromUtf8(e.what());
        // An empty list lets the caller go on as if no default target were stored.
        co_return QList<SavedTarget>{};
    }
    // Taken once, after the read, so that all rows describe their last connection against the same
    // moment.
    const QDateTime now = m_clock.now();
    QList<SavedTarget> targets;
    targets.reserve(devices.size());
    for (const SavedDevice &device : devices)
        targets.append({.name = device.name,
                        .address = device.ipAddress,
                        .port = device.port,
                        .lastNetworkMode = device.lastNetworkMode,
                        .lastConnectedDisplay = device.lastConnectedDisplay(now)});
    co_return targets;
}

QCoro::Task<bool> DiscoverySavedTargets::isIpReachableOnCurrentNetwork(QString address)
{
    co_return co_await m_scanner.isIpReachableOnCurrentNetwork(std::move(address));
}

QCoro::Task<> DiscoverySavedTargets::saveFromConnection(DeviceInfo info, QString address, int port)
{
    co_await m_repository.saveFromConnection(std::move(info), std::move(address), port);
}
