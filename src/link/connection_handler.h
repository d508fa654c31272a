#pragma once

#include "core/clock.h"
#include "data/enums.h"
#include "data/shot.h"
#include "link/device_info.h"
#include "link/firmware_protocol_25m.h"
#include "link/hit_scoring.h"
#include "link/json_framer.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class LinkTransport;
class LinkTransportFactory;
class DeviceDetectionService;
class NetworkScanRegistry;

// The link status every listener sees: published on every change, even when both flags repeat.
struct ConnectionStatus
{
    Q_GADGET
    Q_PROPERTY(bool connected MEMBER connected)
    Q_PROPERTY(bool versionConfirmed MEMBER versionConfirmed)

public:
    bool connected = false;
    bool versionConfirmed = false;
};

// The error a failed connect ends with; what() is the socket's error text.
class LinkConnectError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Owns the one connection to a target: connecting and reconnecting, the timers of a live link,
// sending, and the receive path (framing, routing, shot intake, device identification). The byte
// stream itself is a LinkTransport from the factory the handler is given: TCP in the
// application, in-process in fast tests.
//
// Every outgoing message is one JSON object (a relay message: ">" and one object) without a
// delimiter; the target answers the same way. The receive path decodes the byte stream with one
// stateful UTF-8 decoder per link and cuts it into objects (JsonFramer), so an object split
// over several reads or several objects in one read are each routed in full, and a damaged
// message (cut short, a lone quote, noise) is dropped without swallowing the messages after it.
//
// What the link reports goes out as signals (a line is message(), shots are shotsReceived(), the
// link's end is disconnected(), a 25 m message is message25m()). All are emitted on the handler's thread. Shots are handed
// on in a microtask after the reads that carried them: the shots of one turn of the event loop
// together, so that a burst is filed, shown and saved as one. Three signals also steer the
// routing by whether they are connected: relay messages are taken (and acknowledged) and
// 25 m messages diverted only while relayMessage() or message25m() has a receiver, and
// calibrationShot() is scheduled only while it has one.
class ConnectionHandler : public QObject
{
    Q_OBJECT
    Q_MOC_INCLUDE(<nlohmann/json.hpp>)
    // The target name shown by the app bar and menus (empty: none); kept after the link ends.
    Q_PROPERTY(QString targetName READ targetNameText NOTIFY targetNameChanged)
    Q_PROPERTY(ConnectionStatus status READ status NOTIFY statusChanged)

public:
    using Message = nlohmann::ordered_json;

    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kLivenessIntervalMs = 120000;
    static constexpr int kEchoRetryMs = 5000;
    static constexpr int kNameRequestMs = 10000;
    static constexpr int kStatusDelayMs = 300;
    static constexpr int kReconnectAttempts = 3;
    static constexpr int kReconnectPauseMs = 2000;
    // Pacing of connects to a target whose links keep ending at once (a target that accepts and
    // closes): after the second such link in a row each connect to it waits kPacingBaseMs, doubled
    // for every further one, up to kPacingMaxMs (or the owner's own limit, setPacingLimitMs). Only
    // a link that stayed up kStableLinkMs and received something from the target ends the pacing.
    static constexpr int kStableLinkMs = 5000;
    static constexpr int kPacingBaseMs = 1000;
    static constexpr int kPacingMaxMs = 30000;
    // A link that receives nothing for kSilenceProbeMs (the screen's no-response time after a
    // connect) asks the target for its name, which every target answers; when still nothing has
    // arrived after the same time again (kSilenceLimitMs of silence in all) it is lost. Messages
    // received and still waiting to be routed count as heard: the silence runs only while the
    // link reads and has routed all it got.
    static constexpr int kSilenceProbeMs = 40000;
    static constexpr int kSilenceLimitMs = 80000;
    static constexpr qsizetype kBufferLimit = 8192;
    // The work on received messages in one turn of the event loop: messages are routed until
    // kReceiveSliceMs have passed or kShotsPerSlice shots were handed on, the rest waits for the
    // next turn (the transport stops reading meanwhile), so a flood never stalls the screen for
    // more than a frame. The slice counts across every read handed on in the same turn.
    static constexpr int kReceiveSliceMs = 6;
    static constexpr int kShotsPerSlice = 16;
    // Relay messages that say more than this in "msgId" are not acknowledged.
    static constexpr int kMaxRelayIdLength = 64;
    // Deeper nesting than any target message has; deeper objects are refused unread.
    static constexpr int kMaxNesting = 64;

    // `transports` makes the stream of every connect; it must outlive the handler.
    explicit ConnectionHandler(LinkTransportFactory &transports, QObject *parent = nullptr);
    ~ConnectionHandler() override;

    // Opens the link; completes when it is up, fails with
    // LinkConnectError after cleaning up. A link that is up is disconnected first; a connect still
    // opening is abandoned (its stream is closed and it fails with "Connection attempt superseded").
    QCoro::Task<> connectToTarget(QString address, int port, TargetType targetType,
                                  std::optional<EventType> eventType = std::nullopt);
    // A user disconnect when a link is up; nothing otherwise.
    void disconnectFromTarget();
    // Up to three attempts with the remembered address, port, target type and event.
    QCoro::Task<bool> reconnect();
    // Disconnects, abandons a connect in flight, stops the status timer and drops the receivers of
    // targetNameChanged() and deviceInfoChanged().
    void dispose();
    // The longest pacing wait from now on (kPacingBaseMs to kPacingMaxMs; kPacingMaxMs at first).
    void setPacingLimitMs(int ms);

    // Writes the text unchanged and echoes it into the message log with passwords masked; false
    // when nothing was written (no link, or the write failed).
    bool sendRawCommand(const QString &text);
    // False when the map was not written (not connected, or the write failed).
    bool sendSettings(const Message &settings);
    void sendRelayCommand(const Message &message);
    void onConnectionError(const QString &error);

    // What the target reported in its ECHO reply on this link (none after a clean-up).
    std::optional<DeviceInfo> deviceInfo() const { return m_deviceInfo; }
    // The name shown (targetNameChanged() when it moves): the last one a link reported.
    std::optional<QString> targetName() const { return m_targetName; }
    QString targetNameText() const { return m_targetName.value_or(QString()); }
    // The name reported on the current link; none after a
    // clean-up, while targetName() still shows it.
    std::optional<QString> targetNameOnLink() const
    {
        return m_targetNameOnLink ? m_targetName : std::nullopt;
    }
    // The last published status (statusChanged() when it moves).
    ConnectionStatus status() const { return m_status; }
    bool isConnected() const { return m_connected; }
    // The number of the current link: every link up, and every clean-up after it, takes a new one,
    // so shotsReceived() says which link its shots came on.
    quint64 linkNumber() const { return m_linkGeneration; }
    // When the current link came up, on the clock seam (its last link's while none is up).
    qint64 linkUpAtMs() const { return m_linkUpAtMs; }
    bool isVersionConfirmed() const { return m_versionConfirmed; }
    std::optional<EventType> lastEventType() const { return m_lastEventType; }

    // The receive path of one decoded piece of the stream, in arrival order.
    void handleSocketData(const QString &text);

    // The scanner the link reports its addresses to (none by default).
    void setNetworkScanRegistry(NetworkScanRegistry *registry) { m_scanRegistry = registry; }
    // What picks the face of the 25 m hits handed on in message25m(): the 25 m session under way
    // sets it (none, or an empty answer: the remembered event without a stage).
    void setHitFace25m(std::function<std::optional<HitFace>()> face) { m_hitFace25m = std::move(face); }
    // The detection service that parses ECHO replies (the shared instance by default).
    void setDeviceDetectionService(DeviceDetectionService *service) { m_detection = service; }

    // Sets the remembered link parameters without connecting, so the receive path can be driven
    // directly (fuzzing, benchmarks).
    void setLinkParametersForTesting(const QString &address, int port, TargetType targetType,
                                     std::optional<EventType> eventType);
    // Sets the device information as an ECHO reply would, without one.
    void setDeviceInfoForTesting(const std::optional<DeviceInfo> &info) { setDeviceInfo(info); }

    static bool is25mOr50mEvent(EventType event);

signals:
    // One line for the scoring screen's message log (onMessage).
    void message(const QString &line);
    // The scored shots the reads of one turn of the event loop carried, in arrival order (onShot,
    // for each of them: none is virtual or from the developer's tools), with the number of the
    // link they came on (linkNumber() as they were read; the link may have ended since).
    void shotsReceived(const QList<Shot> &shots, quint64 link);
    // The link went down (onDisconnect).
    void disconnected();
    // A connect brought the link up, whoever asked for it (the screen, its recovery, or the
    // link's own reconnection after the target closed): emitted once the link is ready to use,
    // after the first ECHO has gone out, with the address and port it is connected to.
    void linkUp(const QString &address, int port);
    // The target does not support the remembered event (onIncompatibleDevice).
    void incompatibleDevice(const DeviceInfo &info, EventType event);
    // A 25 m protocol message, decoded once here: the target's state, a hit (scored here, on the
    // face setHitFace25m() picks), another 25 m message or a malformed one, with its text
    // (on25mMessage).
    void message25m(const FirmwareProtocol25m::Message25m &message);
    // A decoded training-cycle message (onTrainingMessage).
    void trainingMessage(const Message &map);
    // A decoded relay message (onRelayMessage).
    void relayMessage(const Message &map);
    // Each shot, before shotsReceived() (onCalibrationShot; the calibration wizard listens while
    // open).
    void calibrationShot(const Shot &shot);
    // The firmware-transfer replies: OTA_READY, OTA_ACK, OTA_COMPLETE, OTA_ERROR (onOtaResponse).
    void otaResponse(const Message &map);

    // Only when the shown name differs from the previous one.
    void targetNameChanged();
    // When the current link reports its first name, and when a link with a name ends.
    void targetNameOnLinkChanged();
    // On every publication, even when both flags repeat.
    void statusChanged(const ConnectionStatus &status);
    // On every new value, also when it repeats (a record without equality).
    void deviceInfoChanged();

private:
    // Life cycle.
    class ConnectionWait;

    void cleanup(const QString &message = QStringLiteral("Disconnected"));
    void abandonPendingConnect();
    void attachTransport(LinkTransport *transport);
    void discardTransport(LinkTransport *transport);
    void onBytesReceived(const QByteArray &bytes);
    void onTransportDisconnected();
    void onTransportError(const QString &error);
    void checkLiveness();
    // The link is lost: clean-up with "Connection lost" and the disconnect report.
    void reportLinkLost(const QString &reason);
    // How many links to a target in a row ended before they had stayed up and answered, and when
    // the last of them ended.
    struct Pacing
    {
        int unstableLinks = 0;
        qint64 endedAtMs = 0;
    };
    // How long a connect to a target with this pacing must still wait (0: none).
    qint64 pacingWaitMs(const Pacing &pacing) const;
    void armSilenceCheck(qint64 ms);
    void checkSilence();
    // The target was heard now: the silence starts again.
    void markHeard();
    // Received messages wait to be routed, or the transport holds back what came meanwhile.
    bool holdsReceivedData() const { return !m_backlog.empty() || m_receivingStopped; }
    void updateStatus(const QString &text);
    void publishStatus(ConnectionStatus status);
    void logData(const QString &direction, const QString &data);
    void setTargetName(const std::optional<QString> &name);
    void setDeviceInfo(const std::optional<DeviceInfo> &info);
    template<typename Signal>
    bool hasReceiver(Signal signal) const
    {
        return isSignalConnected(QMetaMethod::fromSignal(signal));
    }
    // A line for the diagnostic console, masked and escaped like every line from the link.
    static void diagnostic(const QString &line);
    // The service set for this handler, else the shared one.
    DeviceDetectionService &detection() const;

    // Receive path.
    void processBufferedData(const QString &text);
    // Routes the messages waiting in the backlog, one slice of work at a time.
    void drainBacklog();
    void openReceiveSlice();
    void routePiece(const QString &raw);
    void checkBufferOverflow();
    // A diagnostic for an unfinished message given up as damaged.
    void reportDroppedFragment(const QString &fragment);
    void routeMessage(const Message &map, const QString &text);
    void handleName(const Message &value);
    void handleEchoResponse(const Message &map);
    void handleVersionResponse(const Message &map);
    void handleStatusResponse(const Message &map);
    void sendRelayAck(const Message &map);

    // Shot intake.
    bool shotBlocked(bool legacy);
    // The miss flag and whether the position can be used, with the log lines of both shot forms.
    struct ShotPositionCheck
    {
        bool miss = false;
        bool valid = true;
    };
    // Refuses, with its log lines, a shot whose position is not a pair of numbers or lies beyond
    // every face; a non-finite position is left to the firmware-corruption report.
    bool refuseShotPosition(const Message *xValue, const Message *yValue, bool legacy);
    ShotPositionCheck checkShotPosition(const Message &shot, double x, double y, bool legacy);
    void processShot(const Message &map);
    void processLegacyShot(const Message &map);
    void handleFirmwareCorruption(double x, double y);
    void handOff(const Shot &shot);
    // The microtask after the reads: the calibration wizard's shots, then all of them at once.
    void handOnShots();
    HitFace hitFace25m() const;

    LinkTransportFactory &m_transports;
    QPointer<LinkTransport> m_transport;
    QPointer<LinkTransport> m_pendingTransport;
    // The wait of the connect still opening, which a newer connect or dispose cancels.
    ConnectionWait *m_pendingWait = nullptr;
    quint64 m_connectGeneration = 0;
    quint64 m_linkGeneration = 0;
    bool m_connected = false;
    bool m_disposed = false;
    JsonFramer m_framer;
    // Whole messages framed but not yet routed, in arrival order.
    std::deque<QString> m_backlog;
    bool m_drainScheduled = false;
    bool m_receivingStopped = false;
    // The receive slice of the current turn of the event loop: opened by its first routing, shared
    // by every read the transport hands on in that turn, closed when the loop next runs posted work.
    bool m_sliceOpen = false;
    QElapsedTimer m_slice;
    int m_sliceShots = 0;
    // Shots scored and not handed on yet, each with whether the calibration wizard listened as it
    // was taken in.
    struct ShotToHandOn
    {
        Shot shot;
        bool toCalibration = false;
        quint64 link = 0;
    };
    QList<ShotToHandOn> m_shotsToHandOn;
    bool m_handOnScheduled = false;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    std::optional<QString> m_lastStatus;
    std::unique_ptr<TimerHandle> m_statusTimer;
    bool m_versionConfirmed = false;
    ConnectionStatus m_status;
    std::optional<QString> m_targetName;
    bool m_targetNameOnLink = false;
    std::optional<DeviceInfo> m_deviceInfo;
    std::unique_ptr<TimerHandle> m_livenessTimer;
    std::unique_ptr<TimerHandle> m_echoRetryTimer;
    std::unique_ptr<TimerHandle> m_nameRequestTimer;
    // Pacing, per target ("address:port"); kept per target, so that a caller going round several
    // addresses does not undo it.
    QHash<QString, Pacing> m_pacing;
    int m_pacingLimitMs = kPacingMaxMs;
    // The target of the current link and when it came up.
    QString m_linkTarget;
    qint64 m_linkUpAtMs = 0;
    // Silence: when the current link last received anything, whether anything came at all, and
    // whether the silence probe went out since.
    qint64 m_lastReceivedMs = 0;
    bool m_receivedOnLink = false;
    bool m_silenceProbed = false;
    std::unique_ptr<TimerHandle> m_silenceTimer;
    bool m_isReconnecting = false;
    std::optional<QString> m_lastIp;
    std::optional<int> m_lastPort;
    std::optional<TargetType> m_lastTargetType;
    std::optional<EventType> m_lastEventType;
    bool m_userDisconnected = false;
    bool m_echoReceived = false;
    bool m_incompatible = false;
    int m_corruptionCount = 0;
    NetworkScanRegistry *m_scanRegistry = nullptr;
    DeviceDetectionService *m_detection = nullptr;
    std::function<std::optional<HitFace>()> m_hitFace25m;
};
