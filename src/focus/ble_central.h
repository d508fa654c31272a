#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One device seen by a Bluetooth LE scan, as the platform reported it.
struct BleScanResult
{
    QString id;                   // the platform's handle of the device (an address or a UUID)
    QString name;                 // the advertised name
    QStringList serviceUuids;     // the advertised services, lower-case, without braces
    int rssi = 0;                 // signal strength in dBm, 0 when unknown
};

// What the headband's service needs of a Bluetooth LE central: whether the platform has one,
// the adapter's state, one scan without a time-out and its results, and a link to one device
// whose notifications arrive as raw readings. Scan results are the current list each time; the
// scanning flag turns false when the platform ends a scan by itself. Every operation reports
// its failure through its result or a signal, never by throwing.
class BleCentral : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual bool isSupported() = 0;
    virtual bool isAdapterOn() = 0;
    // Starts a scan for devices advertising `serviceUuid`; an empty text when it runs, else why it
    // could not start.
    virtual QString startScan(const QString &serviceUuid) = 0;
    virtual void stopScan() = 0;
    // Connects to a device of the last scan; `linkUp` or `linkFailed` follows.
    virtual void connectToDevice(const QString &deviceId) = 0;
    virtual void disconnectFromDevice() = 0;

signals:
    void scanResults(const QList<BleScanResult> &results);
    void scanningChanged(bool scanning);
    void linkUp();
    void linkFailed(const QString &error);
    // The link ended without being asked to.
    void linkLost();
    // One notification of the device, as it came.
    void reading(const QByteArray &payload);
};
