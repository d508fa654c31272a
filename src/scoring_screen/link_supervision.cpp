#include "scoring_screen/link_supervision.h"

#include "scoring_screen/message_log.h"

#include <QPointer>

LinkSupervision::LinkSupervision(LinkTransportFactory &transports, MessageLog &log, QObject *parent)
    : QObject(parent), m_link(new ConnectionHandler(transports, this)), m_log(log)
{
    connect(m_link, &ConnectionHandler::message, this, &LinkSupervision::handleMessage);
    connect(m_link, &ConnectionHandler::statusChanged, this, [this](const ConnectionStatus &status) {
        if (!status.connected)
            setConnected(false);
    });
}

LinkSupervision::~LinkSupervision() = default;

std::optional<TargetModel> LinkSupervision::targetModel() const
{
    const std::optional<DeviceInfo> info = m_link->deviceInfo();
    if (!info)
        return std::nullopt;
    return info->targetModel();
}

void LinkSupervision::sendSettings(const nlohmann::ordered_json &settings)
{
    m_link->sendSettings(settings);
}

QCoro::Task<> LinkSupervision::connectToTarget(TargetType targetType, std::optional<EventType> event)
{
    QPointer<LinkSupervision> self(this);
    const QString address = m_ipAddress;
    const int port = m_port;
    setConnecting(true);
    try {
        co_await m_link->connectToTarget(address, port, targetType, event);
        if (!self)
            co_return;
        setConnecting(false);
        m_lastConnectedIp = address;
        m_lastConnectedPort = port;
        if (m_hasReceivedResponse) {
            m_hasReceivedResponse = false;
            emit hasReceivedResponseChanged();
        }
        setConnected(true);
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        setConnecting(false);
        m_log.addMessage(QStringLiteral(">> Connection failed: ") + QString::fromUtf8(e.what()));
    }
}

void LinkSupervision::handleMessage(const QString &text)
{
    m_log.addMessage(text);
    // Only what the target sent counts as its answer: the link's echo of its own GET_NAME request
    // holds "NAME" too, and would hide a target that never answers.
    if (!m_hasReceivedResponse && text.startsWith(QLatin1String("<< ")) && text.contains(QLatin1String("NAME"))) {
        m_hasReceivedResponse = true;
        emit hasReceivedResponseChanged();
    }
    m_log.flashDataIndicator();
}

void LinkSupervision::setIpAddress(const QString &address)
{
    if (m_ipAddress == address)
        return;
    m_ipAddress = address;
    emit ipAddressChanged();
}

void LinkSupervision::setPort(int port)
{
    if (m_port == port)
        return;
    m_port = port;
    emit portChanged();
}

void LinkSupervision::setConnected(bool connected)
{
    m_log.setLinkUp(connected);
    if (m_isConnected == connected)
        return;
    m_isConnected = connected;
    emit isConnectedChanged();
}

void LinkSupervision::setConnecting(bool connecting)
{
    if (m_isConnecting == connecting)
        return;
    m_isConnecting = connecting;
    emit isConnectingChanged();
}
