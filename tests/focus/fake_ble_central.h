#pragma once

#include "focus/ble_central.h"
#include "focus/cortiva_service.h"
#include "focus/focus_sample_writer.h"
#include "focus/headband_reading.h"

#include <QList>
#include <QString>

#include <stdexcept>

// A Bluetooth LE central whose platform answers are set by the test: support, the adapter, a
// scan that starts or fails, results and the end of a scan delivered on demand, and a link that
// comes up or fails when asked. It counts the platform calls.
class FakeBleCentral final : public BleCentral
{
public:
    bool supported = true;
    bool adapterOn = true;
    QString scanStartError;
    // The link comes up as soon as a device is chosen (else the test calls failLink or bringUp).
    bool connectsAtOnce = true;

    int scansStarted = 0;
    int scansStopped = 0;
    QString lastScanService;
    QString connectedId;

    bool isSupported() override { return supported; }
    bool isAdapterOn() override { return adapterOn; }
    QString startScan(const QString &serviceUuid) override
    {
        lastScanService = serviceUuid;
        if (!scanStartError.isEmpty())
            return scanStartError;
        ++scansStarted;
        emit scanningChanged(true);
        return {};
    }
    void stopScan() override { ++scansStopped; }
    void connectToDevice(const QString &deviceId) override
    {
        connectedId = deviceId;
        if (connectsAtOnce)
            emit linkUp();
    }
    void disconnectFromDevice() override { connectedId.clear(); }

    // A headband as the platform reports it.
    static BleScanResult headband(const QString &id, const QString &name = QStringLiteral("CortBand 7"))
    {
        return {.id = id, .name = name, .serviceUuids = {QString::fromLatin1(CortivaService::kServiceUuid)}, .rssi = -60};
    }
    void deliver(const QList<BleScanResult> &results) { emit scanResults(results); }
    void endScan() { emit scanningChanged(false); }
    void bringUp() { emit linkUp(); }
    void failLink(const QString &error) { emit linkFailed(error); }
    void send(double focus, double distraction = 10.0, bool blink = false)
    {
        emit reading(encodeHeadbandReading({.focus = focus, .distraction = distraction, .blink = blink}));
    }
};

// A sample writer that keeps every batch it is given, or fails the batches the test names.
class RecordingSampleWriter final : public FocusSampleWriter
{
public:
    QList<QList<QVariantMap>> batches;
    int failNext = 0;

    QCoro::Task<> writeBatch(QList<QVariantMap> rows) override
    {
        if (failNext > 0) {
            --failNext;
            throw std::runtime_error("disk I/O error");
        }
        batches << rows;
        co_return;
    }
    QList<QVariantMap> rows() const
    {
        QList<QVariantMap> all;
        for (const QList<QVariantMap> &batch : batches)
            all << batch;
        return all;
    }
};

// Scans and connects the service to one fake headband.
inline void connectHeadband(CortivaService &service, FakeBleCentral &ble)
{
    service.startScan();
    ble.deliver({FakeBleCentral::headband(QStringLiteral("AA:01"))});
    service.connectToDevice(0);
}
