#pragma once

#include "core/clock.h"
#include "data/enums.h"
#include "data/shot.h"
#include "link/device_info.h"
#include "link/json_framer.h"
#include "link/observable_value.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class QTcpSocket;
class DeviceDetectionService;
class NetworkScanRegistry;

// The link status every listener sees: published on every change, even when both flags repeat.
struct ConnectionStatus
{
    bool connected = false;
    bool versionConfirmed = false;
};

// The error a failed connect ends with; what() is the socket's error text.
class LinkConnectError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Owns the one TCP connection to a target: connecting and reconnecting, the timers of a live link,
// sending, and the receive path (framing, routing, shot intake, device identification).
//
// Every outgoing message is one JSON object (a relay message: ">" and one object) without a
// delimiter; the target answers the same way. The receive path decodes the byte stream with one
// stateful UTF-8 decoder per link and cuts it into objects by brace depth, so an object split
// over several reads or several objects in one read are each routed in full.
//
// All callbacks run on the thread of the handler's event loop. Shots are handed on in microtasks,
// after the read that carried them has been handled.
class ConnectionHandler : public QObject
{
    Q_OBJECT

public:
    using Message = nlohmann::ordered_json;
    using MessageCallback = std::function<void(const QString &)>;
    using ShotCallback = std::function<void(const Shot &, bool isVirtualShot, bool isDevToolShot)>;
    using DisconnectCallback = std::function<void()>;
    using IncompatibleCallback = std::function<void(const DeviceInfo &, EventType)>;
    using MapCallback = std::function<void(const Message &)>;

    static constexpr int kConnectTimeoutMs = 5000;
    static constexpr int kLivenessIntervalMs = 120000;
    static constexpr int kEchoRetryMs = 5000;
    static constexpr int kNameRequestMs = 10000;
    static constexpr int kStatusDelayMs = 300;
    static constexpr int kReconnectAttempts = 3;
    static constexpr int kReconnectPauseMs = 2000;
    static constexpr qsizetype kBufferLimit = 8192;
    // Bytes taken from the socket per read, so one huge burst is handled in bounded pieces.
    static constexpr qint64 kReadChunkBytes = 64 * 1024;
    // Deeper nesting than any target message has; deeper objects are refused unread.
    static constexpr int kMaxNesting = 64;

    ConnectionHandler(DisconnectCallback onDisconnect, IncompatibleCallback onIncompatibleDevice,
                      MessageCallback onMessage, ShotCallback onShot, QObject *parent = nullptr);
    ~ConnectionHandler() override;

    // Opens the link; completes when it is up, fails with LinkConnectError after cleaning up.
    // A link that is up is disconnected first; a connect still opening is abandoned (its socket
    // is aborted and it fails with "Connection attempt superseded").
    QCoro::Task<> connect(QString address, int port, TargetType targetType,
                          std::optional<EventType> eventType = std::nullopt);
    // A user disconnect when a link is up; nothing otherwise.
    void disconnect();
    // Up to three attempts with the remembered address, port, target type and event.
    QCoro::Task<bool> reconnect();
    // Disconnects, abandons a connect in flight, stops the status timer and releases the
    // target-name and device-info observables.
    void dispose();

    void sendRawCommand(const QString &text);
    void sendSettings(const Message &settings);
    void sendRelayCommand(const Message &message);
    void onConnectionError(const QString &error);

    std::optional<DeviceInfo> deviceInfo() const { return deviceInfoNotifier.value(); }
    bool isConnected() const { return m_connected; }
    bool isVersionConfirmed() const { return m_versionConfirmed; }
    std::optional<EventType> lastEventType() const { return m_lastEventType; }

    // The receive path of one decoded piece of the stream, in arrival order.
    void handleSocketData(const QString &text);

    // The scanner the link reports its addresses to (none by default).
    void setNetworkScanRegistry(NetworkScanRegistry *registry) { m_scanRegistry = registry; }
    // The detection service that parses ECHO replies (the shared instance by default).
    void setDeviceDetectionService(DeviceDetectionService *service) { m_detection = service; }

    // Sets the remembered link parameters without connecting, so the receive path can be driven
    // directly (fuzzing, benchmarks).
    void setLinkParametersForTesting(const QString &address, int port, TargetType targetType,
                                     std::optional<EventType> eventType);

    static bool is25mOr50mEvent(EventType event);

    // Target name known on the current link.
    std::optional<QString> targetName;

    ObservableValue<std::optional<QString>> targetNameNotifier;
    ObservableValue<ConnectionStatus> statusNotifier;
    ObservableValue<std::optional<DeviceInfo>> deviceInfoNotifier;

    MessageCallback onMessage;
    ShotCallback onShot;
    DisconnectCallback onDisconnect;
    IncompatibleCallback onIncompatibleDevice;
    std::function<void(const QString &)> on25mMessage;
    MapCallback onTrainingMessage;
    MapCallback onRelayMessage;
    std::function<void(const Shot &)> onCalibrationShot;
    // Receives the firmware-transfer replies (OTA_READY, OTA_ACK, OTA_COMPLETE, OTA_ERROR).
    MapCallback onOtaResponse;

private:
    // Life cycle.
    void cleanup(const QString &message = QStringLiteral("Disconnected"));
    void abandonPendingConnect();
    void attachSocket(QTcpSocket *socket);
    void onReadyRead();
    void onSocketDisconnected();
    void onSocketError();
    void checkLiveness();
    void updateStatus(const QString &text);
    void publishStatus(ConnectionStatus status);
    void logData(const QString &direction, const QString &data);
    void message(const QString &line);
    // A line for the diagnostic console, masked and escaped like every line from the link.
    static void diagnostic(const QString &line);
    // The service set for this handler, else the shared one.
    DeviceDetectionService &detection() const;

    // Receive path.
    void processBufferedData(const QString &text);
    void checkBufferOverflow();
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
    ShotPositionCheck checkShotPosition(const Message &shot, double x, double y, bool legacy);
    void processShot(const Message &map);
    void processLegacyShot(const Message &map);
    void handleFirmwareCorruption(double x, double y);
    void handOff(const Shot &shot);

    QPointer<QTcpSocket> m_socket;
    QPointer<QTcpSocket> m_pendingSocket;
    std::function<void()> m_cancelPendingConnect;
    quint64 m_connectGeneration = 0;
    quint64 m_linkGeneration = 0;
    bool m_connected = false;
    bool m_disposed = false;
    JsonFramer m_framer;
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    std::optional<QString> m_lastStatus;
    std::unique_ptr<TimerHandle> m_statusTimer;
    bool m_versionConfirmed = false;
    std::unique_ptr<TimerHandle> m_livenessTimer;
    std::unique_ptr<TimerHandle> m_echoRetryTimer;
    std::unique_ptr<TimerHandle> m_nameRequestTimer;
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
};
