/*
 * Turns the raw notifications of a Bluetooth LE headband into focus values, blink counts, session
 * metrics and low-focus alerts, and records them as database rows. The central's signals drive a
 * connection state that gates the rest: scan results fill the device list, a device picked by
 * index is connected, and readings count only while connected. Each decoded reading updates the
 * live values, the metrics and the alert in turn, and is buffered if a recording runs. The buffer
 * is handed to the writer in batches by a periodic timer, when a recording starts or stops, and on
 * destruction.
 */
#include "focus/cortiva_service.h"

#include "core/clock.h"
#include "core/guarded_zone.h"
#include "data/focus_store.h"
#include "focus/ble_central.h"
#include "focus/focus_sample_writer.h"
#include "focus/headband_reading.h"
#include "focus/log_category.h"

#include <QMetaEnum>
#include <QPointer>

namespace {

// The diagnostic lines of the headband go to the developer console only.
void trace(const QString &line)
{
    qCDebug(lcFocus).noquote() << QStringLiteral("Cortiva: ") + line;
}

// Writes one batch on its own; the service is not needed once the rows are taken.
QCoro::Task<> writeBatch(FocusSampleWriter &writer, QList<QVariantMap> rows)
{
    // Both handlers end in a log line, so a failed batch never reaches the caller as an exception.
    // Its rows have already left the service's buffer and are not put back.
    try {
        auto pending = writer.writeBatch(std::move(rows));
        co_await std::move(pending);
    } catch (const std::exception &error) {
        trace(QStringLiteral("Error flushing sample buffer: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        trace(QStringLiteral("Error flushing sample buffer: unknown error"));
    }
}

} // namespace

QCoro::Task<> StoreFocusSampleWriter::writeBatch(QList<QVariantMap> rows)
{
    co_await m_store.insertFocusSamplesBatch(std::move(rows));
}

QString textForm(CortivaConnectionState state)
{
    // The enumerator's own name follows the dot, as in "CortivaConnectionState.connected", so
    // renaming an enumerator changes this text. A value without a key leaves nothing after the
    // dot.
    return QStringLiteral("CortivaConnectionState.")
        + QString::fromLatin1(QMetaEnum::fromType<CortivaConnectionState>().valueToKey(int(state)));
}

CortivaService::CortivaService(BleCentral &ble, FocusSampleWriter &writer, Clock &clock, QObject *parent)
    : QObject(parent), m_ble(ble), m_writer(writer), m_clock(clock)
{
    connect(&m_ble, &BleCentral::scanResults, this, &CortivaService::handleScanResults);
    connect(&m_ble, &BleCentral::scanningChanged, this, &CortivaService::handleScanning);
    connect(&m_ble, &BleCentral::reading, this, &CortivaService::handleReading);
    connect(&m_ble, &BleCentral::linkUp, this, [this] {
        // A link that comes up after disconnect() has already set the state to disconnected is
        // ignored here.
        if (m_state != ConnectionState::connecting)
            return;
        // Forgets the blink flag of the previous link, so a blink in progress when that link ended
        // cannot hide the first one of this link. The blink count and metrics carry on; only
        // resetSession() clears them.
        m_blinks.reset();
        trace(QStringLiteral("Connected"));
        setState(ConnectionState::connected);
    });
    connect(&m_ble, &BleCentral::linkFailed, this, [this](const QString &error) {
        trace(QStringLiteral("Connection failed: ") + error);
        if (m_state == ConnectionState::connecting || m_state == ConnectionState::connected)
            setState(ConnectionState::error);
    });
    connect(&m_ble, &BleCentral::linkLost, this, [this] {
        // A link that drops by itself stops the recording as a disconnection does.
        if (m_state != ConnectionState::connected)
            return;
        trace(QStringLiteral("Link lost"));
        stopRecording();
        setState(ConnectionState::disconnected);
    });
    m_accumulator.reset(m_clock.nowMs());
}

CortivaService::~CortivaService()
{
    // What is buffered is written: the writer outlives the service.
    m_recordingTimer.reset();
    // With the timer gone no periodic flush can start, and this last one passes on the remaining
    // rows. The batch coroutine refers to the writer and not to this object.
    flushBuffer();
}

QStringList CortivaService::deviceNames() const
{
    QStringList names;
    names.reserve(m_devices.size());
    for (const CortivaDevice &device : m_devices)
        names << device.name;
    return names;
}

QVariantMap CortivaService::sessionMetricsView() const
{
    return {{QStringLiteral("averageFocus"), m_metrics.averageFocus},
            {QStringLiteral("lowestFocus"), m_metrics.lowestFocus},
            {QStringLiteral("highestFocus"), m_metrics.highestFocus},
            {QStringLiteral("stability"), m_metrics.stability},
            {QStringLiteral("highFocusSeconds"), m_metrics.highFocusSeconds},
            {QStringLiteral("blinks"), m_metrics.blinks},
            {QStringLiteral("durationSeconds"), m_metrics.durationSeconds}};
}

void CortivaService::setState(ConnectionState state)
{
    // Listeners hear only real changes, and the new state is stored before the signal, so a slot
    // that reads it sees the new value.
    if (m_state == state)
        return;
    m_state = state;
    emit connectionStateChanged();
}

void CortivaService::startScan()
{
    if (m_state == ConnectionState::scanning)
        return;
    if (!m_ble.isSupported()) {
        trace(QStringLiteral("Bluetooth not supported on this device"));
        setState(ConnectionState::error);
        return;
    }
    if (!m_ble.isAdapterOn()) {
        trace(QStringLiteral("Bluetooth is not enabled"));
        setState(ConnectionState::error);
        return;
    }
    // connectToDevice() takes an index into this list, so indexes from an earlier scan are void
    // from here on.
    if (!m_devices.isEmpty()) {
        m_devices.clear();
        emit devicesChanged();
    }
    setState(ConnectionState::scanning);
    trace(QStringLiteral("Starting BLE scan for devices with prefix \"%1\"").arg(QLatin1String(kNamePrefix)));
    // Set before the scan starts, so results delivered during the call itself are accepted; a
    // failed start takes it back.
    m_scanListening = true;
    const QString error = m_ble.startScan(QLatin1String(kServiceUuid));
    if (!error.isEmpty()) {
        m_scanListening = false;
        trace(QStringLiteral("Scan error: ") + error);
        setState(ConnectionState::error);
    }
}

void CortivaService::stopScan()
{
    m_ble.stopScan();
    m_scanListening = false;
    endScanState();
}

void CortivaService::endScanState()
{
    // Acts only while scanning, so a late end-of-scan report cannot overwrite connecting or
    // connected. It also makes a second call harmless when both stopScan() and the central's
    // signal lead here.
    if (m_state == ConnectionState::scanning)
        setState(m_devices.isEmpty() ? ConnectionState::disconnected : ConnectionState::deviceFound);
}

void CortivaService::handleScanResults(const QList<BleScanResult> &results)
{
    if (!m_scanListening || results.isEmpty())
        return;
    bool added = false;
    for (const BleScanResult &result : results) {
        // The service is matched without regard to case, the name prefix with regard to it; a
        // device needs both.
        if (!result.serviceUuids.contains(QLatin1String(kServiceUuid), Qt::CaseInsensitive)
            || !result.name.startsWith(QLatin1String(kNamePrefix)))
            continue;
        // Results repeat the devices already seen, so the id decides what is new. A known device
        // keeps the name and signal strength of its first sighting, and one that drops out of
        // later results stays listed.
        const bool known = std::any_of(m_devices.cbegin(), m_devices.cend(),
                                       [&](const CortivaDevice &device) { return device.id == result.id; });
        if (known)
            continue;
        m_devices << CortivaDevice{.id = result.id, .name = result.name, .rssi = result.rssi};
        trace(QStringLiteral("Found ") + result.name);
        added = true;
    }
    if (added)
        emit devicesChanged();
}

void CortivaService::handleScanning(bool scanning)
{
    if (scanning)
        return;
    m_scanListening = false;
    endScanState();
}

void CortivaService::connectToDevice(int index)
{
    if (index < 0 || index >= m_devices.size() || m_state == ConnectionState::connecting
        || m_state == ConnectionState::connected)
        return;
    // A running scan ends here without passing through its end states: the link is being made.
    if (m_state == ConnectionState::scanning) {
        m_ble.stopScan();
        m_scanListening = false;
    }
    // The state must be connecting before the central is called, because linkUp is ignored in any
    // other state.
    setState(ConnectionState::connecting);
    trace(QStringLiteral("Connecting to ") + m_devices.at(index).name);
    m_ble.connectToDevice(m_devices.at(index).id);
}

void CortivaService::disconnect()
{
    trace(QStringLiteral("Disconnecting..."));
    // The recording is closed while the state is still connected. The state is then set without
    // waiting for the central, and a linkLost arriving afterwards finds it disconnected and does
    // nothing.
    stopRecording();
    m_ble.disconnectFromDevice();
    setState(ConnectionState::disconnected);
    trace(QStringLiteral("Disconnected"));
}

void CortivaService::resetSession()
{
    // Starts the metrics afresh from the current time. A running recording, its buffered rows and
    // the alert state are left alone.
    m_accumulator.reset(m_clock.nowMs());
    m_blinks.reset();
    if (m_blinkCount != 0) {
        m_blinkCount = 0;
        emit blinkCountChanged();
    }
    if (!(m_metrics == FocusSessionMetrics::initial())) {
        m_metrics = FocusSessionMetrics::initial();
        emit sessionMetricsChanged();
    }
}

void CortivaService::configureFocusAlerts(bool enabled, double threshold, FocusAlertMode mode, int cooldownMs)
{
    // The settings take effect with the next reading. The time of the last alert is kept, so a
    // cooldown already under way is measured against the new length.
    m_alertEnabled = enabled;
    m_alertThreshold = threshold;
    m_alertMode = mode;
    m_alertCooldownMs = cooldownMs;
}

std::optional<double> CortivaService::focusLevel() const
{
    // m_focus keeps its last value after the link ends, so without this check an old level would
    // pass for a current one.
    if (!isConnected())
        return std::nullopt;
    return m_focus;
}

bool CortivaService::wasBlinkWithin() const
{
    return isConnected() && m_blinks.blinkWithin(m_clock.nowMs(), kBlinkWindowMs);
}

void CortivaService::handleReading(const QByteArray &payload)
{
    if (m_state != ConnectionState::connected)
        return;
    // An unreadable payload changes no value and adds no row.
    const std::optional<HeadbandReading> reading = decodeHeadbandReading(payload);
    if (!reading) {
        trace(QStringLiteral("Skipped a reading that cannot be read (%1 bytes)").arg(payload.size()));
        return;
    }
    // One time serves the metrics, the blink, the alert and the stored row, so they agree about
    // this reading.
    const qint64 nowMs = m_clock.nowMs();
    if (m_focus != reading->focus) {
        m_focus = reading->focus;
        emit focusLevelChanged();
    }
    if (m_distraction != reading->distraction) {
        m_distraction = reading->distraction;
        emit distractionLevelChanged();
    }
    m_accumulator.addReading(reading->focus, nowMs);
    // True only where the flag rises: flags 0, 1, 1, 0, 1 give two blinks, at the second and fifth
    // readings.
    const bool blinked = m_blinks.addReading(reading->blink, nowMs);
    if (blinked) {
        m_accumulator.addBlink();
        ++m_blinkCount;
        emit blinkCountChanged();
    }
    // Taken after the reading and its blink are added, so the metrics include both.
    const FocusSessionMetrics metrics = m_accumulator.metrics(nowMs);
    if (!(metrics == m_metrics)) {
        m_metrics = metrics;
        emit sessionMetricsChanged();
    }
    updateAlert(nowMs);
    if (m_recordingTimer) {
        // The row carries its session, so a later change of session cannot relabel it. An empty
        // series is stored as null, and blink_detected marks the reading where a blink starts, not
        // each one with the flag up.
        m_sampleBuffer << QVariantMap{
            {QStringLiteral("session_id"), m_recordingSessionId},
            {QStringLiteral("series_id"), m_seriesId.isEmpty() ? QVariant() : QVariant(m_seriesId)},
            {QStringLiteral("timestamp"), nowMs},
            {QStringLiteral("focus"), reading->focus},
            {QStringLiteral("distraction"), reading->distraction},
            {QStringLiteral("blink_detected"), blinked ? 1 : 0},
        };
    }
}

void CortivaService::updateAlert(qint64 nowMs)
{
    // The comparison is strict: with a threshold of 40, a focus of 40 is not low and 39.9 is.
    const bool low = m_alertEnabled && m_focus < m_alertThreshold;
    if (low != m_alertActive) {
        m_alertActive = low;
        emit focusAlertActiveChanged();
    }
    // While focus stays low the alert repeats once per cooldown: with 10000 ms and an alert at
    // 5000, a reading at 14999 is silent and one at 15000 alerts. Recovering in between does not
    // shorten the wait, though focusAlertActive follows each change at once.
    if (!low || (m_lastAlertMs >= 0 && nowMs - m_lastAlertMs < m_alertCooldownMs))
        return;
    m_lastAlertMs = nowMs;
    emit focusAlert(m_alertMode);
}

void CortivaService::startRecording(const QString &sessionId)
{
    // Rows still buffered belong to the session recorded so far (each row carries its session):
    // they are written, not dropped, before the new recording starts.
    flushBuffer();
    m_recordingSessionId = sessionId;
    // Read before the timer is replaced: moving straight from one session to another keeps
    // recording on, so recordingChanged is not emitted.
    const bool wasRecording = isRecording();
    m_recordingTimer = m_clock.periodic(kFlushIntervalMs, [this] { flushBuffer(); });
    trace(QStringLiteral("Started recording for session ") + sessionId);
    if (!wasRecording)
        emit recordingChanged();
}

void CortivaService::stopRecording()
{
    // disconnect() calls this whether or not a recording runs; with no timer and no rows there is
    // nothing to end or announce.
    if (!m_recordingTimer && m_sampleBuffer.isEmpty())
        return;
    m_recordingTimer.reset();
    flushBuffer();
    trace(QStringLiteral("Stopped recording"));
    emit recordingChanged();
}

void CortivaService::flushBuffer()
{
    if (m_sampleBuffer.isEmpty())
        return;
    // The rows leave the buffer before anything is awaited: rows that arrive while this batch is
    // written go to the next one.
    QList<QVariantMap> rows;
    // The swap takes the rows and leaves the member empty in one step, so no row can go out in two
    // batches.
    rows.swap(m_sampleBuffer);
    // Nothing here waits for the write, so returning from a flush does not mean the rows are
    // stored.
    GuardedZone::spawn(writeBatch(m_writer, std::move(rows)));
}
