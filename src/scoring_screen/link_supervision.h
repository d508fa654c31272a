#pragma once

#include "core/clock.h"
#include "link/connection_handler.h"
#include "match/target_link.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

class DefaultTargetPicker;
class LinkIdentification;
class LinkResponseCheck;
class LinkRecovery;
class LinkTransportFactory;
class MessageLog;
class RefusedTargets;
class SavedTargets;
class SettingsService;

// The scoring screen's supervision of the target link: the one ConnectionHandler, the address and
// port of the next connect, the screen's view of the link, and the state of recovery and polling.
// It is the target as the match flow sees it (TargetLink). It loads the stored address, connects
// by itself to a saved default target or the stored address, checks after each connect that the
// target answers (the troubleshooting dialog), and hands a lost link to recovery 5 seconds later.
// Its isConnected is the one answer to "is the target connected" for the whole screen: it follows
// the link itself, so a link that comes back by its own reconnection is connected here too, except
// that a link at a refused target's address is held as long as its target's identification is
// open (LinkIdentification). Which target a link is on, whether the session takes it and when its
// shots reach the match are LinkIdentification's.
class LinkSupervision : public QObject, public TargetLink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Link supervision belongs to the scoring screen's state")
    Q_MOC_INCLUDE("scoring_screen/default_target_picker.h")
    Q_MOC_INCLUDE("scoring_screen/link_response_check.h")
    Q_PROPERTY(ConnectionHandler *connectionHandler READ connectionHandler CONSTANT)
    Q_PROPERTY(DefaultTargetPicker *defaultTargetPicker READ defaultTargetPicker CONSTANT)
    Q_PROPERTY(QString ipAddress READ ipAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(int port READ port NOTIFY portChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    // The name the target reported (kept after the link ends); empty before one.
    Q_PROPERTY(QString targetName READ targetName NOTIFY targetNameChanged)
    // The link as the immersive bar names it: the target's name while connected, "Disconnected"
    // while the link is down (the name stays known, but shown beside the hidden bars it would
    // read as a live link).
    Q_PROPERTY(QString statusName READ statusName NOTIFY statusNameChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(bool autoConnectEnabled READ autoConnectEnabled NOTIFY autoConnectEnabledChanged)
    // Whether the connected target answers, and the troubleshooting dialog when it stays silent.
    Q_PROPERTY(LinkResponseCheck *responseCheck READ responseCheck CONSTANT)

public:
    static constexpr const char *kDefaultAddress = "192.168.109.109";
    static constexpr int kDefaultPort = 10901;
    static constexpr int kNameFallbackMs = 15000;
    static constexpr int kNoResponseMs = 40000;
    static constexpr int kRecoveryDelayMs = 5000;
    // Recovery's goal is a link back within 15 s: while the screen is up, connects to a target
    // whose links keep ending at once never wait longer than this.
    static constexpr int kPacingLimitMs = 15000;
    static constexpr const char *kDisconnectedLine = "Disconnected from target system";

    LinkSupervision(LinkTransportFactory &transports, MessageLog &log, QObject *parent = nullptr);
    ~LinkSupervision() override;

    ConnectionHandler *connectionHandler() const { return m_link; }
    DefaultTargetPicker *defaultTargetPicker() const { return m_picker; }
    LinkResponseCheck *responseCheck() const { return m_responseCheck; }
    QString ipAddress() const { return m_ipAddress; }
    void setIpAddress(const QString &address);
    int port() const { return m_port; }
    void setPort(int port);
    bool isConnected() const override { return m_isConnected; }
    QString targetName() const;
    QString statusName() const;
    bool isConnecting() const { return m_isConnecting; }
    bool autoConnectEnabled() const { return m_autoConnectEnabled; }
    std::optional<QString> lastConnectedIp() const { return m_lastConnectedIp; }
    std::optional<int> lastConnectedPort() const { return m_lastConnectedPort; }

    // TargetLink.
    std::optional<TargetModel> targetModel() const override;
    void sendSettings(const nlohmann::ordered_json &settings) override;

    // The saved targets and recovery (stand-ins until discovery and recovery are given).
    void setSavedTargets(SavedTargets *targets);
    void setRecovery(LinkRecovery *recovery);
    void setAutoConnectEnabled(bool enabled);
    // The target type and event every connect of this session asks for.
    void setSessionTarget(TargetType targetType, std::optional<EventType> event);

    // The stored address and port (the LED brightness is the target settings' own read).
    void loadConnectionSettings(const SettingsService &settings);
    // Connects to the one reachable saved default target, lets the shooter pick among several,
    // hands over to recovery when none is reachable, and goes to the stored address when there
    // are none. Completes once a connect has started (without waiting for it) or when it stops.
    QCoro::Task<> startAutoConnect();
    // Disconnects while connected; else connects to the current address
    // and port for the session's target and event. Never throws: a failed connect is logged and
    // handed to recovery.
    QCoro::Task<> connectToTarget();
    QCoro::Task<> connectToTarget(TargetType targetType, std::optional<EventType> event);
    // A chosen target: disconnects from the current one first, then connects there.
    QCoro::Task<> connectToAddress(QString address, int port);
    // The last target, as a target chosen by the shooter or found by the poll sets it.
    void setLastConnected(const QString &address, int port);
    // One connect of recovery to the current address and port, for the session's target and
    // event: true when the link is up. The link logs its own failure line; nothing else is done
    // here, success or not.
    QCoro::Task<bool> attemptConnect();
    // After recovery connected: as for any link that comes up (adoptLink). The last target stays
    // as it was.
    void onRecoverySuccess();
    // A line for the message log (addresses masked there).
    void log(const QString &line);
    MessageLog &messageLog() const { return m_log; }
    LinkRecovery &recovery() const { return *m_recovery; }
    SavedTargets &savedTargets() const { return *m_savedTargets; }
    TargetType targetType() const { return m_targetType; }
    const std::optional<EventType> &sessionEvent() const { return m_event; }
    // Ends the link (the link reports the end as a user's disconnect) and marks the screen
    // disconnected.
    QCoro::Task<> disconnectFromTarget();
    // The link reported its end: the screen's view goes to disconnected, and while auto-connect
    // is on recovery starts 5 seconds later unless a link is back by then.
    void handleDisconnect();
    // The targets refused as unable to run the session's event, and the wait at the address where
    // one of them answers.
    RefusedTargets *refusedTargets() const { return m_refusals; }
    // Which target each link is on: the accepted target's shots (shotsAccepted(), the one way they
    // reach the match) and its identification (deviceIdentified()).
    LinkIdentification *identification() const { return m_identification; }

    // The link's text-message receiver: logs the line, notes a
    // target's NAME reply (an answer of the link it came on), flashes the data indicator.
    void handleMessage(const QString &text);

    // The screen is being disposed: disconnect handling must not touch the screen any more.
    void setDisposing() { m_disposing = true; }
    bool isDisposing() const { return m_disposing; }

signals:
    void ipAddressChanged();
    void portChanged();
    void isConnectedChanged();
    void targetNameChanged();
    void statusNameChanged();
    void isConnectingChanged();
    void autoConnectEnabledChanged();
    // A connect of the screen succeeded (the match clock starts when it is stopped).
    void connectedToTarget();
    // The handshake after each connection of the screen has begun (the 25 m EVENT command follows).
    void postConnectionHandshake();

private:
    // The link came up, from any connect: the screen follows it (adoptLink).
    void onLinkUp(const QString &address, int port);
    // The one way the screen's view goes to connected, once per link and only while the link is
    // up and not held for its target's identification: recovery and the background poll stop,
    // the clock starts when it is stopped, and the handshake runs. An answer the target gave on
    // the link before counts (LinkResponseCheck).
    void adoptLink();
    // After each connect: the 15-second name fallback, and the no-response check 40 seconds after
    // the link came up (at once for a link held that long for its target's identification).
    void performPostConnectionHandshake();
    void setConnected(bool connected);
    void setConnecting(bool connecting);
    void after(int ms, std::function<void()> step);

    ConnectionHandler *m_link;
    DefaultTargetPicker *m_picker;
    LinkResponseCheck *m_responseCheck;
    MessageLog &m_log;
    QString m_ipAddress = QString::fromLatin1(kDefaultAddress);
    int m_port = kDefaultPort;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    bool m_autoConnectEnabled = true;
    std::optional<QString> m_lastConnectedIp;
    std::optional<int> m_lastConnectedPort;
    bool m_disposing = false;
    // The link has just logged the end of a link the user asked to end.
    bool m_linkLoggedDisconnect = false;
    TargetType m_targetType = TargetType::airRifle;
    std::optional<EventType> m_event;
    SavedTargets *m_savedTargets;
    LinkRecovery *m_recovery;
    RefusedTargets *m_refusals;
    LinkIdentification *m_identification;
    // Counts connect attempts, so a superseded attempt's late failure changes nothing.
    quint64 m_connectAttempt = 0;
    std::unique_ptr<TimerHandle> m_noResponseTimer;
    // The delays that are never cancelled (name fallback, recovery trigger); each re-checks when it ends.
    std::vector<std::unique_ptr<TimerHandle>> m_delays;
};
