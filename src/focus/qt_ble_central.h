#pragma once

#include "focus/ble_central.h"

#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QPointer>

class QBluetoothDeviceDiscoveryAgent;
class QLowEnergyController;
class QLowEnergyService;

// The Bluetooth LE central on Qt Bluetooth: the first local adapter, a low-energy discovery
// without a time-out whose results are filtered on this side (the platform's own filter is not
// available everywhere), and a link that subscribes to the headband's reading characteristic.
// Where the platform has no adapter, isSupported() is false and nothing else is touched.
class QtBleCentral final : public BleCentral
{
    Q_OBJECT

public:
    // PROVISIONAL: the headband's reading characteristic within its service. It must be checked
    // against a real headband, as the reading layout (headband_reading.h).
    static constexpr const char *kReadingCharacteristicUuid = "109face1-babe-109d-eadf-ace109109002";

    explicit QtBleCentral(QObject *parent = nullptr);
    ~QtBleCentral() override;

    bool isSupported() override;
    bool isAdapterOn() override;
    QString startScan(const QString &serviceUuid) override;
    void stopScan() override;
    void connectToDevice(const QString &deviceId) override;
    void disconnectFromDevice() override;

private:
    void publishResults();
    void subscribe(QLowEnergyService *service);
    void endLink();

    QBluetoothDeviceDiscoveryAgent *m_agent = nullptr;
    QString m_serviceUuid;
    QHash<QString, QBluetoothDeviceInfo> m_seen;
    QPointer<QLowEnergyController> m_controller;
    QPointer<QLowEnergyService> m_service;
    bool m_linkUp = false;
};
