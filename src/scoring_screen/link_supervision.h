#pragma once

#include "link/connection_handler.h"
#include "match/target_link.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class LinkTransportFactory;
class MessageLog;

// The scoring screen's supervision of the target link: the one ConnectionHandler, the address and
// port of the next connect, the screen's view of the link, and the state of recovery and polling.
// It is the target as the match flow sees it (TargetLink). Recovery, polling and the connection
// menus grow here with connection supervision.
class LinkSupervision : public QObject, public TargetLink
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Link supervision belongs to the scoring screen's state")
    Q_PROPERTY(ConnectionHandler *connectionHandler READ connectionHandler CONSTANT)
    Q_PROPERTY(QString ipAddress READ ipAddress NOTIFY ipAddressChanged)
    Q_PROPERTY(int port READ port NOTIFY portChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(bool autoConnectEnabled READ autoConnectEnabled CONSTANT)
    Q_PROPERTY(bool hasReceivedResponse READ hasReceivedResponse NOTIFY hasReceivedResponseChanged)
    Q_PROPERTY(int recoveryPhase READ recoveryPhase NOTIFY recoveryPhaseChanged)
    Q_PROPERTY(int recoveryAttempt READ recoveryAttempt NOTIFY recoveryAttemptChanged)
    Q_PROPERTY(bool isAutoScanPopupShowing READ isAutoScanPopupShowing NOTIFY isAutoScanPopupShowingChanged)
    Q_PROPERTY(bool isPolling READ isPolling NOTIFY isPollingChanged)

public:
    static constexpr const char *kDefaultAddress = "192.168.109.109";
    static constexpr int kDefaultPort = 10901;

    LinkSupervision(LinkTransportFactory &transports, MessageLog &log, QObject *parent = nullptr);
    ~LinkSupervision() override;

    ConnectionHandler *connectionHandler() const { return m_link; }
    QString ipAddress() const { return m_ipAddress; }
    void setIpAddress(const QString &address);
    int port() const { return m_port; }
    void setPort(int port);
    bool isConnected() const override { return m_isConnected; }
    bool isConnecting() const { return m_isConnecting; }
    bool autoConnectEnabled() const { return m_autoConnectEnabled; }
    bool hasReceivedResponse() const { return m_hasReceivedResponse; }
    std::optional<QString> lastConnectedIp() const { return m_lastConnectedIp; }
    std::optional<int> lastConnectedPort() const { return m_lastConnectedPort; }
    int recoveryPhase() const { return m_recoveryPhase; }
    int recoveryAttempt() const { return m_recoveryAttempt; }
    bool isAutoScanPopupShowing() const { return m_isAutoScanPopupShowing; }
    bool isPolling() const { return m_isPolling; }

    // TargetLink.
    std::optional<TargetModel> targetModel() const override;
    void sendSettings(const nlohmann::ordered_json &settings) override;

    // The design's _connect: connects to the current address and port for the session's target
    // and event. Never throws: a failed connect is logged.
    QCoro::Task<> connectToTarget(TargetType targetType, std::optional<EventType> event);
    // The design's _handleMessage, the link's text-message receiver: logs the line, notes a
    // target's NAME reply, flashes the data indicator.
    void handleMessage(const QString &text);

    // The screen is being disposed: disconnect handling must not touch the screen any more.
    void setDisposing() { m_disposing = true; }
    bool isDisposing() const { return m_disposing; }

signals:
    void ipAddressChanged();
    void portChanged();
    void isConnectedChanged();
    void isConnectingChanged();
    void hasReceivedResponseChanged();
    void recoveryPhaseChanged();
    void recoveryAttemptChanged();
    void isAutoScanPopupShowingChanged();
    void isPollingChanged();

private:
    void setConnected(bool connected);
    void setConnecting(bool connecting);

    ConnectionHandler *m_link;
    MessageLog &m_log;
    QString m_ipAddress = QString::fromLatin1(kDefaultAddress);
    int m_port = kDefaultPort;
    bool m_isConnected = false;
    bool m_isConnecting = false;
    bool m_autoConnectEnabled = true;
    bool m_hasReceivedResponse = false;
    std::optional<QString> m_lastConnectedIp;
    std::optional<int> m_lastConnectedPort;
    int m_recoveryPhase = 0;
    int m_recoveryAttempt = 0;
    bool m_isAutoScanPopupShowing = false;
    bool m_isPolling = false;
    bool m_disposing = false;
};
