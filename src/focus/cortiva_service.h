#pragma once

#include "data/enums.h"
#include "focus/blink_detector.h"
#include "focus/focus_session_metrics.h"
#include "match/focus_source.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class BleCentral;
struct BleScanResult;
class Clock;
class FocusSampleWriter;
class TimerHandle;

// One headband found by a scan.
struct CortivaDevice
{
    QString id;
    QString name;
    int rssi = 0;
};

// The one object through which the application talks to the Cortiva headband: it scans for it over
// Bluetooth LE, holds the link's state, publishes the live focus, distraction and blinks and the
// session's running statistics, keeps the focus-alert settings, and records a session's focus
// samples in 2-second batches. It answers the match flow's per-shot questions in constant time.
// Everything runs on the UI thread; the batches are written on the database worker.
class CortivaService : public QObject, public FocusSource
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The headband's service is made by the application")
    Q_PROPERTY(ConnectionState connectionState READ connectionState NOTIFY connectionStateChanged)
    Q_PROPERTY(double focusLevel READ currentFocus NOTIFY focusLevelChanged)
    Q_PROPERTY(double distractionLevel READ distractionLevel NOTIFY distractionLevelChanged)
    Q_PROPERTY(int blinkCount READ blinkCount NOTIFY blinkCountChanged)
    Q_PROPERTY(FocusSessionMetrics sessionMetrics READ sessionMetrics NOTIFY sessionMetricsChanged)
    // The same for the views, by field name.
    Q_PROPERTY(QVariantMap sessionMetricsView READ sessionMetricsView NOTIFY sessionMetricsChanged)
    Q_PROPERTY(bool focusAlertActive READ focusAlertActive NOTIFY focusAlertActiveChanged)
    Q_PROPERTY(QStringList deviceNames READ deviceNames NOTIFY devicesChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY recordingChanged)
    Q_PROPERTY(bool connected READ isConnected NOTIFY connectionStateChanged)
    Q_PROPERTY(bool scanning READ isScanning NOTIFY connectionStateChanged)
    Q_PROPERTY(bool connecting READ isConnecting NOTIFY connectionStateChanged)

public:
    enum class ConnectionState { disconnected, scanning, deviceFound, connecting, connected, error };
    Q_ENUM(ConnectionState)

    static constexpr const char *kServiceUuid = "109face1-babe-109d-eadf-ace109109001";
    static constexpr const char *kNamePrefix = "CortBand";
    static constexpr int kFlushIntervalMs = 2000;
    static constexpr int kBlinkWindowMs = 500;

    CortivaService(BleCentral &ble, FocusSampleWriter &writer, Clock &clock, QObject *parent = nullptr);
    ~CortivaService() override;

    ConnectionState connectionState() const { return m_state; }
    double currentFocus() const { return m_focus; }
    double distractionLevel() const { return m_distraction; }
    int blinkCount() const { return m_blinkCount; }
    FocusSessionMetrics sessionMetrics() const { return m_metrics; }
    QVariantMap sessionMetricsView() const;
    bool focusAlertActive() const { return m_alertActive; }
    const QList<CortivaDevice> &devices() const { return m_devices; }
    QStringList deviceNames() const;
    bool isRecording() const { return m_recordingTimer != nullptr; }
    bool isScanning() const { return m_state == ConnectionState::scanning; }
    bool isConnecting() const { return m_state == ConnectionState::connecting; }

    bool focusAlertEnabled() const { return m_alertEnabled; }
    double focusAlertThreshold() const { return m_alertThreshold; }
    FocusAlertMode focusAlertMode() const { return m_alertMode; }
    int focusAlertCooldownMs() const { return m_alertCooldownMs; }

    // Starts a scan unless one runs; never fails: a scan that cannot start ends in `error`.
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void stopScan();
    // Connects to the headband at `index` of the device list: `connecting`, then `connected`
    // once the link is up, or `error`.
    Q_INVOKABLE void connectToDevice(int index);
    Q_INVOKABLE void disconnect();
    Q_INVOKABLE void resetSession();
    // Keeps the four alert settings for the life of the process; tells no listener.
    void configureFocusAlerts(bool enabled, double threshold, FocusAlertMode mode, int cooldownMs);

    // FocusSource: the match flow's questions and the scoring screen's recording.
    bool isConnected() const override { return m_state == ConnectionState::connected; }
    std::optional<double> focusLevel() const override;
    bool wasBlinkWithin() const override;
    void startRecording(const QString &sessionId) override;
    void stopRecording() override;
    // The series being shot, carried by every sample from now on (empty: none, stored as null).
    void setCurrentSeries(const QString &seriesId) override { m_seriesId = seriesId; }
    QString currentSeries() const { return m_seriesId; }

    // One raw notification of the headband (the link's readings arrive here).
    void handleReading(const QByteArray &payload);

signals:
    void connectionStateChanged();
    void focusLevelChanged();
    void distractionLevelChanged();
    void blinkCountChanged();
    void sessionMetricsChanged();
    void focusAlertActiveChanged();
    void devicesChanged();
    void recordingChanged();
    // A focus alert is to be given in `mode` now (the cooldown has passed).
    void focusAlert(FocusAlertMode mode);

private:
    void setState(ConnectionState state);
    void handleScanResults(const QList<BleScanResult> &results);
    void handleScanning(bool scanning);
    void endScanState();
    void flushBuffer();
    void updateAlert(qint64 nowMs);

    BleCentral &m_ble;
    FocusSampleWriter &m_writer;
    Clock &m_clock;

    ConnectionState m_state = ConnectionState::disconnected;
    double m_focus = 0.0;
    double m_distraction = 0.0;
    int m_blinkCount = 0;
    FocusSessionMetrics m_metrics;
    bool m_alertActive = false;
    QList<CortivaDevice> m_devices;

    bool m_alertEnabled = false;
    double m_alertThreshold = 40.0;
    FocusAlertMode m_alertMode = FocusAlertMode::voice;
    int m_alertCooldownMs = 5000;
    qint64 m_lastAlertMs = -1;

    FocusMetricsAccumulator m_accumulator;
    BlinkDetector m_blinks;
    bool m_scanListening = false;

    QString m_recordingSessionId;
    QString m_seriesId;
    QList<QVariantMap> m_sampleBuffer;
    std::unique_ptr<TimerHandle> m_recordingTimer;
};

using CortivaConnectionState = CortivaService::ConnectionState;

// "CortivaConnectionState.connected"
QString textForm(CortivaConnectionState state);
