/*
 * Looks for targets by two routes at once: UDP discovery requests repeated on a timer, and TCP
 * ECHO probes of known addresses and of address ranges. Both routes lead to addFind(), which
 * merges finds by address, publishes the list and queues a save. startScan() reads the interfaces
 * first, because destinations and probes are checked against m_localIps. Range probes share a
 * limited number of connect slots, refilled from m_probeQueue as connects end. closeScan() stops
 * only the timers and the socket, so probes go on and may still add finds after it.
 */
#include "discovery/network_scan_service.h"

#include "core/clock.h"
#include "core/ip_mask.h"
#include "core/queued_call.h"
#include "discovery/ipv4.h"
#include "discovery/log_category.h"
#include "discovery/scan_network.h"

#include <algorithm>
#include <coroutine>

namespace {

void logLine(const QString &line)
{
    qCInfo(lcDiscovery).noquote() << QStringLiteral("[NetworkScan] ") + line;
}

void logDetail(const QString &line)
{
    qCDebug(lcDiscovery).noquote() << QStringLiteral("[NetworkScan] ") + line;
}

void logWarning(const QString &line)
{
    qCWarning(lcDiscovery).noquote() << QStringLiteral("[NetworkScan] ") + line;
}

// Starts a probe when the awaiting coroutine is suspended and resumes it with the probe's result,
// inside the probe's finished() signal, into `result`, which the awaiting coroutine and the
// connection share. The awaiter itself owns nothing: g++ 12 can destroy a temporary inside a
// co_await expression twice, which for a shared pointer frees the result the connection holds.
struct ProbeAwaiter
{
    EchoProbe *probe;
    const std::shared_ptr<EchoProbe::Result> *result;

    bool await_ready() const noexcept { return false; }
    // Connects before start(), since a probe that ends at once would otherwise emit finished()
    // with nobody listening. The lambda holds its own copy of the shared pointer, so the result
    // does not depend on this awaiter. start() stays last: the coroutine may already have run on
    // when it returns.
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject::connect(probe, &EchoProbe::finished, probe,
                         [waiting, result = *result](const EchoProbe::Result &outcome) {
                             *result = outcome;
                             waiting.resume();
                         });
        probe->start();
    }
    void await_resume() const noexcept {}
};

void appendOnce(QStringList &list, const QString &value)
{
    if (!list.contains(value))
        list << value;
}

} // namespace

NetworkScanService::NetworkScanService(ScanNetwork &network, LinkTransportFactory &transports,
                                       SavedDeviceRepository *repository, Clock &clock, ScanPlan plan, QObject *parent)
    : QObject(parent), m_network(network), m_transports(transports), m_repository(repository), m_clock(clock),
      m_plan(std::move(plan))
{
}

NetworkScanService::~NetworkScanService()
{
    // closeScan() rather than complete(), so no status signal leaves an object that is being
    // destroyed.
    closeScan();
}

QVariantList NetworkScanService::devicesForQml() const
{
    QVariantList list;
    for (const DiscoveredDevice &device : m_devices)
        list << QVariant::fromValue(device);
    return list;
}

void NetworkScanService::setStatus(ScanStatus status)
{
    if (m_status == status)
        return;
    // Taken before the change, so isScanningChanged() goes out only when the answer flips and not
    // on every change of status.
    const bool wasScanning = isScanning();
    m_status = status;
    emit statusChanged();
    if (wasScanning != isScanning())
        emit isScanningChanged();
}

void NetworkScanService::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void NetworkScanService::publish(QList<DiscoveredDevice> devices)
{
    m_devices = std::move(devices);
    emit devicesChanged();
}

void NetworkScanService::readInterfaces()
{
    try {
        m_localIps = m_network.localAddresses();
    } catch (const std::exception &e) {
        logWarning(QStringLiteral("Error getting local interfaces: ") + QString::fromUtf8(e.what()));
        // With no addresses nothing counts as local, and the scan goes on with what the plan
        // allows without them.
        m_localIps.clear();
    }
}

bool NetworkScanService::isOnLocal24(const QString &address) const
{
    return Ipv4::isOnLocal24(address, m_localIps);
}

void NetworkScanService::addKnownDeviceIp(const QString &address)
{
    // Later steps cut a /24 prefix from these addresses and probe them, so only strict ones get
    // in. An address accepted here is still dropped by the next startScan() if it is on no local
    // /24 network.
    if (!Ipv4::isStrict(address)) {
        logWarning(QStringLiteral("Ignoring known device address that is no IPv4 address: ") + IpMask::mask(address));
        return;
    }
    appendOnce(m_knownDeviceIps, address);
    logLine(QStringLiteral("Added known device IP: ") + address);
}

void NetworkScanService::setConnectedIp(const std::optional<QString> &address)
{
    m_connectedIp = address;
}

QCoro::Task<bool> NetworkScanService::isIpReachableOnCurrentNetwork(QString address)
{
    // The interfaces are read only when no list is held; otherwise the answer rests on the
    // addresses read last.
    if (m_localIps.isEmpty())
        readInterfaces();
    co_return isOnLocal24(address);
}

QCoro::Task<QList<DiscoveredDevice>> NetworkScanService::startScan()
{
    // A second call starts nothing and does not wait: it returns the list as it stands.
    if (isScanning()) {
        logLine(QStringLiteral("Scan already in progress"));
        // A copy: QCoro's promise moves from any lvalue handed to co_return.
        co_return QList<DiscoveredDevice>(m_devices);
    }
    readInterfaces();

    for (const QString &address : std::as_const(m_foundOrder))
        appendOnce(m_knownDeviceIps, address);
    m_knownDeviceIps.removeIf([this](const QString &address) { return !isOnLocal24(address); });

    // Kept because the members are cleared next; the copies supply the list shown meanwhile and
    // the ports for the known probes.
    const QHash<QString, DiscoveredDevice> previous = m_foundDevices;
    const QStringList previousOrder = m_foundOrder;
    m_foundDevices.clear();
    m_foundOrder.clear();
    setErrorMessage(QString());
    m_probeQueue.clear();
    m_activeProbes = 0;

    // Must come before the socket opens, since onDatagram() ignores whatever arrives while no scan
    // is running.
    setStatus(ScanStatus::scanning);
    QList<DiscoveredDevice> shown;
    // Earlier finds stay visible until the first new find, whose publish() replaces them with this
    // scan's finds alone.
    for (const QString &address : previousOrder) {
        if (isOnLocal24(address))
            shown << previous.value(address);
    }
    publish(shown);

    try {
        m_socket = m_network.createDiscoverySocket(this);
        QString error;
        // Thrown so that a failed open takes the same way out as any other setup failure.
        if (!m_socket->open(&error))
            throw std::runtime_error(error.toStdString());
        connect(m_socket, &DiscoverySocket::datagramReceived, this, &NetworkScanService::onDatagram);
        connect(m_socket, &DiscoverySocket::errorOccurred, this,
                [](const QString &socketError) { logDetail(QStringLiteral("Socket error: ") + socketError); });
        // The first request goes out at once; the timer sends the next only after a full interval.
        sendDiscoveryRequest();
        m_broadcastTimer = m_clock.periodic(m_plan.broadcastIntervalMs, [this] { sendDiscoveryRequest(); });
        startKnownProbes(previous);
        m_scanTimer = m_clock.singleShot(m_plan.scanMs, [this] { complete(); });
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        logWarning(QStringLiteral("Error starting scan: ") + error);
        setErrorMessage(error);
        // The caller gets an empty list, while m_devices keeps the earlier finds published above.
        setStatus(ScanStatus::error);
        closeScan();
        co_return {};
    }

    // The service may be deleted while this coroutine sleeps, so the pointer is checked before any
    // member is touched again.
    QPointer<NetworkScanService> self(this);
    auto wait = m_clock.sleep(m_plan.resultMs);
    co_await std::move(wait);
    if (!self)
        co_return {};
    // What has been found after resultMs; the scan itself ends by its own timer, set from scanMs.
    co_return QList<DiscoveredDevice>(m_devices);
}

void NetworkScanService::stopScan()
{
    if (!isScanning())
        return;
    logLine(QStringLiteral("Stopping scan..."));
    complete();
}

void NetworkScanService::complete()
{
    // Both the scan timer and stopScan() lead here; whichever comes second does nothing.
    if (!isScanning())
        return;
    logLine(QStringLiteral("Scan complete. Found %1 device(s)").arg(m_foundOrder.size()));
    // Closed before the status changes: a listener that starts a new scan from statusChanged()
    // would otherwise have its new socket closed here.
    closeScan();
    setStatus(ScanStatus::completed);
}

void NetworkScanService::closeScan()
{
    m_scanTimer.reset();
    m_broadcastTimer.reset();
    // May run without a scan, when there is nothing to close. The socket is deleted later rather
    // than now, because a stop can be triggered from within one of its own signals.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->close();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
}

void NetworkScanService::sendDiscoveryRequest()
{
    if (!m_socket)
        return;
    const QStringList destinations = m_plan.broadcastDestinations(m_localIps);
    for (const QString &destination : destinations) {
        // The plan is asked again for each destination, so one it refuses is skipped and the
        // others are still sent.
        if (m_plan.mayBroadcast(destination, m_localIps))
            m_socket->send(m_plan.discoveryPayload, destination, m_plan.discoveryPort);
    }
    logDetail(QStringLiteral("Sent TX_DISCOVER_V2 broadcast to %1 addresses").arg(destinations.size()));
}

void NetworkScanService::onDatagram(const QByteArray &datagram, const QString &sender)
{
    if (!isScanning())
        return;
    logDetail(QStringLiteral("Received %1 bytes from %2").arg(datagram.size()).arg(sender));
    const DiscoveryReply::UdpResult reply =
        DiscoveryReply::parseUdp(datagram, sender, m_localIps, m_clock.now());
    if (!reply.error.isEmpty()) {
        logWarning(QStringLiteral("Skipping discovery reply from %1: %2").arg(sender, reply.error));
        emit replyRejected(sender, reply.error);
        return;
    }
    // One reply can announce both a WiFi and a LAN address, which become two separate finds.
    for (const DiscoveredDevice &device : reply.entries)
        addFind(device);
}

// Creates a probe and wires its bookkeeping but does not start it, so the caller can add
// connections of its own first. Returns null when the plan refuses the address, which callers must
// check. `range` selects the connect timeout, whether a slot is used, and whether silence yields a
// basic entry.
EchoProbe *NetworkScanService::launchProbe(const QString &address, quint16 port, bool range, ProbeHandler onResult)
{
    if (!m_plan.mayProbe(address, m_localIps)) {
        logWarning(QStringLiteral("Refusing to probe %1: on no local /24 network and no fixed prefix")
                       .arg(IpMask::mask(address)));
        return nullptr;
    }
    EchoProbe::Settings settings;
    settings.connectMs = range ? m_plan.rangeConnectMs : m_plan.knownConnectMs;
    settings.replyWaitMs = m_plan.replyWaitMs;
    settings.maxReplyBytes = m_plan.maxReplyBytes;
    settings.basicEntryWhenSilent = range;
    auto *probe = new EchoProbe(m_transports, m_clock, address, port, settings, this);
    m_probes << probe;
    if (range) {
        ++m_activeProbes;
        // The slot is freed when the connect ends, not when the probe does, so targets that are
        // slow to reply do not hold up the queue. The count is kept from going below 0 because
        // startScan() resets it while probes of an earlier scan may still report.
        connect(probe, &EchoProbe::connectEnded, this, [this] {
            m_activeProbes = std::max(0, m_activeProbes - 1);
            pumpProbeQueue();
        });
    }
    connect(probe, &EchoProbe::finished, this, [this, probe, onResult](const EchoProbe::Result &result) {
        // Removed before the handler runs, so the check for the last probe below no longer counts
        // this one. Deletion is deferred because this runs inside the probe's own signal.
        m_probes.removeOne(probe);
        probe->deleteLater();
        if (result.outcome == EchoProbe::Outcome::rejected) {
            logWarning(QStringLiteral("Skipping ECHO reply from %1: %2").arg(probe->ip(), result.error));
            emit replyRejected(probe->ip(), result.error);
        }
        if (onResult)
            onResult(result);
        if (m_probes.isEmpty() && m_probeQueue.isEmpty())
            emit probesFinished();
    });
    return probe;
}

QCoro::Task<std::optional<DiscoveredDevice>> NetworkScanService::probeDevice(QString address, int port)
{
    if (m_connectedIp == address) {
        logLine(QStringLiteral("Skipping probe for %1 — already connected").arg(address));
        co_return std::nullopt;
    }
    // Checked before the cast to quint16, which would turn 65537 into 1.
    if (port < 1 || port > 65535)
        co_return std::nullopt;
    if (m_localIps.isEmpty())
        readInterfaces();
    logDetail(QStringLiteral("Probing device at %1:%2").arg(address).arg(port));
    // No handler is given: the result goes back to the caller alone and is not added to the finds.
    EchoProbe *probe = launchProbe(address, quint16(port), false, {});
    if (!probe)
        co_return std::nullopt;
    const auto result = std::make_shared<EchoProbe::Result>();
    // launchProbe() connected to finished() first, so its bookkeeping is done by the time this
    // resumes.
    co_await ProbeAwaiter{probe, &result};
    co_return result->outcome == EchoProbe::Outcome::answered ? result->device : std::nullopt;
}

void NetworkScanService::startKnownProbes(const QHash<QString, DiscoveredDevice> &previous)
{
    auto probeKnown = [this](const QString &address, int port) {
        if (m_connectedIp == address) {
            logLine(QStringLiteral("Skipping probe for %1 — already connected").arg(address));
            return;
        }
        logDetail(QStringLiteral("TCP probing known device: %1:%2").arg(address).arg(port));
        EchoProbe *probe = launchProbe(address, quint16(port), false, [this, address](const EchoProbe::Result &result) {
            if (result.outcome == EchoProbe::Outcome::answered)
                addFind(*result.device);
            else
                logDetail(QStringLiteral("TCP probe FAILED: %1 (offline)").arg(address));
        });
        if (probe)
            probe->start();
    };
    // Iterates over a copy, since addFind() may append to m_knownDeviceIps if a probe ends during
    // the loop.
    const QStringList known = m_knownDeviceIps;
    // A target found by the last scan is tried on the port it had then, any other on the plan's
    // link port.
    for (const QString &address : known)
        probeKnown(address, previous.contains(address) ? previous.value(address).port : m_plan.linkPort);
    // The access point is tried even when it is not known, but only while the host is on its /24
    // network.
    if (!m_knownDeviceIps.contains(m_plan.accessPoint) && isOnLocal24(m_plan.accessPoint)) {
        logDetail(QStringLiteral("TCP probing default AP: ") + m_plan.accessPoint);
        probeKnown(m_plan.accessPoint, m_plan.linkPort);
    }
    startRangeProbes();
}

void NetworkScanService::startRangeProbes()
{
    QStringList prefixes;
    QStringList detected = m_knownDeviceIps;
    for (const QString &address : std::as_const(m_foundOrder))
        appendOnce(detected, address);
    for (const QString &address : std::as_const(detected)) {
        const auto prefix = Ipv4::prefix24(address);
        if (!prefix)
            continue;
        if (m_plan.isFixedPrefix(*prefix) || isOnLocal24(address))
            appendOnce(prefixes, *prefix);
        else
            logWarning(QStringLiteral("Not probing the subnet of %1: no local network").arg(IpMask::mask(address)));
    }
    if (!prefixes.isEmpty())
        logDetail(QStringLiteral("Detected subnets from known devices: ") + prefixes.join(QStringLiteral(", ")));
    for (const ScanPlan::Hosts &hosts : std::as_const(m_plan.fixedPrefixes))
        appendOnce(prefixes, hosts.prefix);
    for (const QString &local : std::as_const(m_localIps)) {
        if (const auto prefix = Ipv4::prefix24(local))
            appendOnce(prefixes, *prefix);
    }

    for (const QString &prefix : std::as_const(prefixes)) {
        const ScanPlan::Hosts hosts = m_plan.hostsOf(prefix);
        // Both ends are included: first 100 and last 250 give 151 addresses.
        for (int n = hosts.first; n <= hosts.last; ++n) {
            const QString address = prefix + QLatin1Char('.') + QString::number(n);
            // Known addresses have had their own probe already, and the connected target is left
            // alone.
            if (m_knownDeviceIps.contains(address) || m_foundDevices.contains(address) || m_connectedIp == address)
                continue;
            if (m_activeProbes < m_plan.rangeSlots)
                startRangeProbe(address);
            else
                m_probeQueue << address;
        }
    }
}

void NetworkScanService::startRangeProbe(const QString &address)
{
    EchoProbe *probe = launchProbe(address, m_plan.linkPort, true, [this](const EchoProbe::Result &result) {
        // Tests the device rather than the outcome, so basic entries are added as well as answered
        // ones.
        if (result.device)
            addFind(*result.device);
    });
    if (probe)
        probe->start();
}

void NetworkScanService::pumpProbeQueue()
{
    // Loops because an address the plan refuses takes no slot, so the next one must be tried at
    // once. Both conditions are read anew each round, as a probe that ends during its start leads
    // back here.
    while (!m_probeQueue.isEmpty() && m_activeProbes < m_plan.rangeSlots)
        startRangeProbe(m_probeQueue.takeFirst());
    // A probe whose connect has just ended is still in m_probes, so the end is not announced ahead
    // of its result.
    if (m_probes.isEmpty() && m_probeQueue.isEmpty())
        emit probesFinished();
}

void NetworkScanService::addFind(const DiscoveredDevice &device)
{
    if (!Ipv4::isStrict(device.ip))
        return;
    const bool known = m_foundDevices.contains(device.ip);
    // The limit holds back only new addresses; finds already listed are still updated when it is
    // reached.
    if (!known && m_foundOrder.size() >= m_plan.maxFinds) {
        logWarning(QStringLiteral("Dropping find at %1: already %2 finds in this scan")
                       .arg(device.ip).arg(m_plan.maxFinds));
        return;
    }
    // The stored find is the base, so a later basic entry without a name does not wipe out a name
    // learned over UDP.
    const DiscoveredDevice merged = known ? m_foundDevices.value(device.ip).mergedWith(device) : device;
    m_foundDevices.insert(device.ip, merged);
    if (!known)
        m_foundOrder << device.ip;
    appendOnce(m_knownDeviceIps, device.ip);

    // Rebuilt from m_foundOrder because a QHash has no stable order; targets keep the place of
    // their first find.
    QList<DiscoveredDevice> devices;
    devices.reserve(m_foundOrder.size());
    for (const QString &address : std::as_const(m_foundOrder))
        devices << m_foundDevices.value(address);
    publish(devices);
    logLine(QStringLiteral("%1%2 at %3")
                .arg(known ? QStringLiteral("Device info UPDATED: ") : QStringLiteral("NEW device found: "),
                     merged.displayName(), merged.ip));
    queueSave(merged);
}

// Gathers finds by address until the microtask runs, so several finds of one target in that time
// become one save with the latest merged state.
void NetworkScanService::queueSave(const DiscoveredDevice &device)
{
    if (!m_repository)
        return;
    SavedDeviceRepository::Discovery find;
    find.address = device.ip;
    find.model = device.model;
    find.name = device.name;
    find.networkMode = device.networkMode;
    find.port = device.port;
    find.firmwareNumber = device.firmwareNumber;
    find.fallbackName = device.laneName();
    if (!m_pendingSaves.contains(device.ip))
        m_saveOrder << device.ip;
    m_pendingSaves.insert(device.ip, find);
    // While a batch is being written nothing is queued here; writeSaves() picks up what has
    // gathered once it is done.
    if (!m_saveQueued && !m_saveRunning) {
        m_saveQueued = true;
        queueMicrotask(this, [this] { flushSaves(); });
    }
}

void NetworkScanService::flushSaves()
{
    // Cleared before the early return, or later finds could never queue a flush again.
    m_saveQueued = false;
    if (m_saveRunning || m_saveOrder.isEmpty())
        return;
    QList<SavedDeviceRepository::Discovery> batch;
    for (const QString &address : std::as_const(m_saveOrder))
        batch << m_pendingSaves.value(address);
    // Emptied before the write starts, so finds that come in during it form the next batch.
    m_saveOrder.clear();
    m_pendingSaves.clear();
    m_saveRunning = true;
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    writeSaves(std::move(batch));
}

QCoro::Task<> NetworkScanService::writeSaves(QList<SavedDeviceRepository::Discovery> batch)
{
    QPointer<NetworkScanService> self(this);
    // Taken before the batch is moved away.
    const qsizetype wanted = batch.size();
    auto pending = m_repository->saveFromDiscoveries(std::move(batch));
    const QList<SavedDevice> written = co_await std::move(pending);
    if (!self)
        co_return;
    // With 5 finds handed over and 3 written, the line reports 2 of 5 as not saved; they are not
    // queued again here.
    if (written.size() < wanted)
        logWarning(QStringLiteral("Error auto-saving device: %1 of %2 finds not saved").arg(wanted - written.size()).arg(wanted));
    // Cleared before the signal and the flush, because flushSaves() returns without writing while
    // it is set.
    m_saveRunning = false;
    emit findsSaved(int(written.size()));
    if (!m_saveOrder.isEmpty())
        flushSaves();
}
