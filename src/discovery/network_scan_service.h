#pragma once

#include "discovery/discovered_device.h"
#include "discovery/echo_probe.h"
#include "discovery/saved_device_repository.h"
#include "discovery/scan_plan.h"
#include "link/network_scan_registry.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class Clock;
class DiscoverySocket;
class LinkTransportFactory;
class ScanNetwork;
class TimerHandle;

// Finds targets on the host's networks. One scan runs for ten seconds: a UDP discovery request
// every half second, which targets answer with one line, and TCP probes that connect to the link
// port of likely addresses and ask {"ECHO":1}. Every find joins the device list and is saved as a
// saved target. It sends only to the host's own /24 networks and the plan's fixed prefixes and
// broadcast addresses, and never probes the address the link is connected to.
//
// Made once by the composition root, which hands the link this object as its scan registry.
class NetworkScanService final : public QObject, public NetworkScanRegistry
{
    Q_OBJECT
    Q_PROPERTY(ScanStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool isScanning READ isScanning NOTIFY isScanningChanged)
    Q_PROPERTY(QVariantList devices READ devicesForQml NOTIFY devicesChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    enum class ScanStatus { idle, scanning, completed, error };
    Q_ENUM(ScanStatus)

    // `repository` may be null: finds are then not saved.
    NetworkScanService(ScanNetwork &network, LinkTransportFactory &transports, SavedDeviceRepository *repository,
                       Clock &clock, ScanPlan plan = ScanPlan::standard(), QObject *parent = nullptr);
    ~NetworkScanService() override;

    // Scans and gives the device list as it stands when the result wait ends; the current list at
    // once when a scan is running; an empty list when the scan could not start.
    QCoro::Task<QList<DiscoveredDevice>> startScan();
    // Completes a running scan at once (a pending startScan still waits its time).
    void stopScan();

    ScanStatus status() const { return m_status; }
    bool isScanning() const { return m_status == ScanStatus::scanning; }
    const QList<DiscoveredDevice> &discoveredDevices() const { return m_devices; }
    QVariantList devicesForQml() const;
    // The error that made the last start fail; empty when none.
    const QString &errorMessage() const { return m_errorMessage; }

    // NetworkScanRegistry: written by the link.
    void addKnownDeviceIp(const QString &address) override;
    void setConnectedIp(const std::optional<QString> &address) override;
    const std::optional<QString> &connectedIp() const { return m_connectedIp; }
    const QStringList &knownDeviceIps() const { return m_knownDeviceIps; }

    // Whether the address is on one of the host's /24 networks; sends nothing. The interfaces are
    // read first when they were never read (or read empty).
    QCoro::Task<bool> isIpReachableOnCurrentNetwork(QString address);
    // The ECHO find of one address, or none (never the connected address).
    QCoro::Task<std::optional<DiscoveredDevice>> probeDevice(QString address, int port = SavedDevice::kDefaultPort);

    const ScanPlan &plan() const { return m_plan; }
    const QStringList &localIps() const { return m_localIps; }
    // Probes started but not yet finished, and range addresses waiting for a slot.
    int pendingProbes() const { return int(m_probes.size() + m_probeQueue.size()); }

signals:
    void statusChanged();
    void isScanningChanged();
    void devicesChanged();
    void errorMessageChanged();
    // A reply that could not be read was skipped.
    void replyRejected(const QString &address, const QString &reason);
    // Every probe of the scan has ended (none started, running or queued).
    void probesFinished();
    // A batch of finds was written to the saved targets (`count` rows).
    void findsSaved(int count);

private:
    void readInterfaces();
    void setStatus(ScanStatus status);
    void setErrorMessage(const QString &message);
    void publish(QList<DiscoveredDevice> devices);
    void sendDiscoveryRequest();
    void onDatagram(const QByteArray &datagram, const QString &sender);
    void startKnownProbes(const QHash<QString, DiscoveredDevice> &previous);
    void startRangeProbes();
    void startRangeProbe(const QString &address);
    void pumpProbeQueue();
    using ProbeHandler = std::function<void(const EchoProbe::Result &)>;
    // Makes a probe, unstarted, when the plan allows the address; null otherwise. `onResult` sees
    // the result before the probe counts as ended.
    EchoProbe *launchProbe(const QString &address, quint16 port, bool range, ProbeHandler onResult);
    void addFind(const DiscoveredDevice &device);
    void complete();
    void closeScan();
    void queueSave(const DiscoveredDevice &device);
    void flushSaves();
    QCoro::Task<> writeSaves(QList<SavedDeviceRepository::Discovery> batch);
    bool isOnLocal24(const QString &address) const;

    ScanNetwork &m_network;
    LinkTransportFactory &m_transports;
    SavedDeviceRepository *m_repository;
    Clock &m_clock;
    ScanPlan m_plan;

    QStringList m_knownDeviceIps; // insertion order, no repeats
    std::optional<QString> m_connectedIp;
    QStringList m_localIps;
    ScanStatus m_status = ScanStatus::idle;
    QList<DiscoveredDevice> m_devices;
    QString m_errorMessage;
    QPointer<DiscoverySocket> m_socket;
    std::unique_ptr<TimerHandle> m_scanTimer;
    std::unique_ptr<TimerHandle> m_broadcastTimer;
    QStringList m_foundOrder;
    QHash<QString, DiscoveredDevice> m_foundDevices;
    int m_activeProbes = 0;
    QStringList m_probeQueue;
    QList<EchoProbe *> m_probes;

    QStringList m_saveOrder;
    QHash<QString, SavedDeviceRepository::Discovery> m_pendingSaves;
    bool m_saveQueued = false;
    bool m_saveRunning = false;
};
