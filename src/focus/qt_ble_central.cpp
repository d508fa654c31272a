/*
 * Finds low-energy devices and keeps one link to a headband, reporting through the signals of
 * BleCentral. A scan fills m_seen, and connectToDevice looks its id up there, so a device must
 * have been seen since the last startScan. The link then goes through service discovery and the
 * service's details to subscribe, which switches the notifications on and reports linkUp. Failures
 * and remote closes go through endLink, and m_linkUp decides whether they are reported as linkLost
 * or linkFailed.
 */
#include "focus/qt_ble_central.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyDescriptor>
#include <QLowEnergyService>

namespace {

QString uuidText(const QBluetoothUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}

QString deviceId(const QBluetoothDeviceInfo &info)
{
    // Linux and Windows name a device by its address, Apple platforms by a UUID.
    return info.address().isNull() ? uuidText(info.deviceUuid()) : info.address().toString();
}

} // namespace

QtBleCentral::QtBleCentral(QObject *parent) : BleCentral(parent) {}

QtBleCentral::~QtBleCentral()
{
    endLink();
}

bool QtBleCentral::isSupported()
{
    return !QBluetoothLocalDevice::allDevices().isEmpty();
}

bool QtBleCentral::isAdapterOn()
{
    QBluetoothLocalDevice adapter;
    return adapter.isValid() && adapter.hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

QString QtBleCentral::startScan(const QString &serviceUuid)
{
    // This id is read again when a link has discovered its services, so startScan must have run
    // before connectToDevice. Clearing m_seen makes the ids of earlier scans unknown until their
    // devices are seen again.
    m_serviceUuid = serviceUuid.toLower();
    m_seen.clear();
    // The agent is made once and reused, so its signals are connected a single time and later
    // scans do not report twice.
    if (!m_agent) {
        m_agent = new QBluetoothDeviceDiscoveryAgent(this);
        // Zero means no time limit in Qt: the scan runs until stopScan or an error.
        m_agent->setLowEnergyDiscoveryTimeout(0);
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, [this](const QBluetoothDeviceInfo &info) {
            m_seen.insert(deviceId(info), info);
            publishResults();
        });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                [this](const QBluetoothDeviceInfo &info, QBluetoothDeviceInfo::Fields) {
                    m_seen.insert(deviceId(info), info);
                    publishResults();
                });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { emit scanningChanged(false); });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::canceled, this, [this] { emit scanningChanged(false); });
        connect(m_agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                [this](QBluetoothDeviceDiscoveryAgent::Error) { emit scanningChanged(false); });
    }
    m_agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
    // An error that start() meets at once is returned as text; an empty string means the scan is
    // running.
    if (m_agent->error() != QBluetoothDeviceDiscoveryAgent::NoError)
        return m_agent->errorString();
    emit scanningChanged(true);
    return {};
}

void QtBleCentral::stopScan()
{
    if (m_agent && m_agent->isActive())
        m_agent->stop();
}

// Sends the whole list on each discovery or update, not just the device that changed. Devices
// without the low-energy core are left out; the service ids go along for the receiver to judge.
void QtBleCentral::publishResults()
{
    QList<BleScanResult> results;
    results.reserve(m_seen.size());
    for (const QBluetoothDeviceInfo &info : std::as_const(m_seen)) {
        if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
            continue;
        BleScanResult result{.id = deviceId(info), .name = info.name(), .serviceUuids = {}, .rssi = info.rssi()};
        for (const QBluetoothUuid &uuid : info.serviceUuids())
            result.serviceUuids << uuidText(uuid);
        results << result;
    }
    emit scanResults(results);
}

void QtBleCentral::connectToDevice(const QString &id)
{
    // There is one link at a time: the old one is dropped first, even if the new id turns out to
    // be unknown.
    endLink();
    const auto found = m_seen.constFind(id);
    if (found == m_seen.cend()) {
        emit linkFailed(QStringLiteral("the headband is no longer in range"));
        return;
    }
    m_controller = QLowEnergyController::createCentral(*found, this);
    // The lambdas below capture this controller and not the member, which endLink sets to null.
    QLowEnergyController *controller = m_controller;
    connect(controller, &QLowEnergyController::connected, controller, &QLowEnergyController::discoverServices);
    connect(controller, &QLowEnergyController::discoveryFinished, this, [this, controller] {
        QLowEnergyService *service = controller->createServiceObject(QBluetoothUuid(m_serviceUuid), controller);
        if (!service) {
            emit linkFailed(QStringLiteral("the headband does not offer its focus service"));
            endLink();
            return;
        }
        m_service = service;
        connect(service, &QLowEnergyService::stateChanged, this, [this, service](QLowEnergyService::ServiceState state) {
            if (state == QLowEnergyService::RemoteServiceDiscovered)
                subscribe(service);
        });
        service->discoverDetails();
    });
    connect(controller, &QLowEnergyController::errorOccurred, this, [this, controller](QLowEnergyController::Error) {
        const QString error = controller->errorString();
        // Read before endLink, which clears the flag: afterwards a lost link could not be told
        // from one that never came up.
        const bool wasUp = m_linkUp;
        endLink();
        if (wasUp)
            emit linkLost();
        else
            emit linkFailed(error);
    });
    connect(controller, &QLowEnergyController::disconnected, this, [this] {
        const bool wasUp = m_linkUp;
        endLink();
        if (wasUp)
            emit linkLost();
        else
            emit linkFailed(QStringLiteral("the headband closed the link"));
    });
    controller->connectToDevice();
}

void QtBleCentral::subscribe(QLowEnergyService *service)
{
    const QLowEnergyCharacteristic characteristic =
        service->characteristic(QBluetoothUuid(QString::fromLatin1(kReadingCharacteristicUuid)));
    const QLowEnergyDescriptor notification =
        characteristic.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
    if (!characteristic.isValid() || !notification.isValid()) {
        emit linkFailed(QStringLiteral("the headband does not send readings"));
        endLink();
        return;
    }
    // Connected before the notifications are switched on, so the first reading already finds its
    // receiver.
    connect(service, &QLowEnergyService::characteristicChanged, this,
            [this](const QLowEnergyCharacteristic &, const QByteArray &value) { emit reading(value); });
    service->writeDescriptor(notification, QLowEnergyCharacteristic::CCCDEnableNotification);
    m_linkUp = true;
    emit linkUp();
}

void QtBleCentral::disconnectFromDevice()
{
    endLink();
}

// Can be called in any state, also without a link. It reports nothing itself; callers that owe a
// signal emit it.
void QtBleCentral::endLink()
{
    m_linkUp = false;
    if (m_service)
        m_service->disconnect(this);
    if (m_controller) {
        // The handler's connections are cut before the controller is told to disconnect, otherwise
        // its disconnected signal would come back here and be reported as a failure. Deletion is
        // deferred because this can run inside one of the controller's own signals. The service is
        // the controller's child and goes with it.
        m_controller->disconnect(this);
        m_controller->disconnectFromDevice();
        m_controller->deleteLater();
    }
    m_service = nullptr;
    m_controller = nullptr;
}
