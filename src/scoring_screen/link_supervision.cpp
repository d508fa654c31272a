#include "scoring_screen/link_supervision.h"

#include "scoring_screen/default_target_picker.h"
#include "scoring_screen/link_identification.h"
#include "scoring_screen/link_response_check.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/refused_targets.h"
#include "scoring_screen/link_seams.h"
#include "core/guarded_zone.h"
#include "data/settings_service.h"

#include <QPointer>

#include <algorithm>

SavedTargets &SavedTargets::none()
{
    static SavedTargets targets;
    return targets;
}

LinkRecovery &LinkRecovery::none()
{
    static LinkRecovery recovery;
    return recovery;
}

QString LinkSupervision::targetName() const
{
    return m_link->targetNameText();
}

QString LinkSupervision::statusName() const
{
    const QString name = targetName();
    return m_isConnected && !name.isEmpty() ? name : QStringLiteral("Disconnected");
}

LinkSupervision::LinkSupervision(LinkTransportFactory &transports, MessageLog &log, QObject *parent)
    : QObject(parent),
      m_link(new ConnectionHandler(transports, this)),
      m_picker(new DefaultTargetPicker(this)),
      m_responseCheck(new LinkResponseCheck(this)),
      m_log(log),
      m_savedTargets(&SavedTargets::none()),
      m_recovery(&LinkRecovery::none()),
      m_refusals(new RefusedTargets(*this, this)),
      m_identification(new LinkIdentification(*this, *m_refusals, this))
{
    connect(m_link, &ConnectionHandler::message, this, &LinkSupervision::handleMessage);
    // The screen's view of the link is the link's own state: down when the link reports it down,
    // up whenever a connect brings it up, whoever started that connect.
    connect(m_link, &ConnectionHandler::statusChanged, this, [this](const ConnectionStatus &status) {
        if (!status.connected) {
            m_identification->linkEnded();
            setConnected(false);
        }
    });
    connect(m_link, &ConnectionHandler::linkUp, this, &LinkSupervision::onLinkUp);
    connect(m_identification, &LinkIdentification::takeLink, this, &LinkSupervision::adoptLink);
    connect(m_link, &ConnectionHandler::targetNameChanged, this, &LinkSupervision::targetNameChanged);
    connect(this, &LinkSupervision::targetNameChanged, this, &LinkSupervision::statusNameChanged);
    connect(this, &LinkSupervision::isConnectedChanged, this, &LinkSupervision::statusNameChanged);
    m_link->setPacingLimitMs(kPacingLimitMs);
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

void LinkSupervision::setSavedTargets(SavedTargets *targets)
{
    m_savedTargets = targets ? targets : &SavedTargets::none();
}

void LinkSupervision::setRecovery(LinkRecovery *recovery)
{
    m_recovery = recovery ? recovery : &LinkRecovery::none();
}

void LinkSupervision::setAutoConnectEnabled(bool enabled)
{
    if (m_autoConnectEnabled == enabled)
        return;
    m_autoConnectEnabled = enabled;
    emit autoConnectEnabledChanged();
}

void LinkSupervision::setSessionTarget(TargetType targetType, std::optional<EventType> event)
{
    m_targetType = targetType;
    m_event = event;
}

void LinkSupervision::loadConnectionSettings(const SettingsService &settings)
{
    setIpAddress(settings.getIpAddress());
    setPort(settings.getPort());
}

QCoro::Task<> LinkSupervision::startAutoConnect()
{
    // A wrong target answers at the address: the screen waits there for the right one.
    if (m_refusals->isWaiting())
        co_return;
    QPointer<LinkSupervision> self(this);
    SavedTargets *saved = m_savedTargets;
    QList<SavedTarget> defaults;
    try {
        defaults = co_await saved->getDefaultDevices();
    } catch (const std::exception &) {
        defaults.clear(); // a failed query is the same as no default targets
    }
    if (!self || m_disposing)
        co_return;
    if (!defaults.isEmpty()) {
        QList<SavedTarget> reachable;
        for (const SavedTarget &target : defaults) {
            const bool ok = co_await saved->isIpReachableOnCurrentNetwork(target.address);
            if (!self || m_disposing)
                co_return;
            if (ok)
                reachable.append(target);
        }
        if (reachable.isEmpty()) {
            m_log.addMessage(QStringLiteral(">> No default devices reachable on current subnet, skipping to recovery"));
            m_recovery->triggerPhasedRecovery();
            co_return;
        }
        SavedTarget chosen = reachable.first();
        if (reachable.size() > 1) {
            m_log.addMessage(QStringLiteral(">> %1 default devices found, showing picker").arg(reachable.size()));
            const std::optional<SavedTarget> picked = co_await m_picker->show(reachable);
            if (!self || m_disposing || !picked)
                co_return;
            chosen = *picked;
        } else {
            m_log.addMessage(QStringLiteral(">> Auto-connecting to default: ") + chosen.name);
        }
        setIpAddress(chosen.address);
        setPort(chosen.port);
    }
    if (!m_isConnected && m_autoConnectEnabled)
        GuardedZone::spawn(connectToTarget());
}

QCoro::Task<> LinkSupervision::connectToTarget(TargetType targetType, std::optional<EventType> event)
{
    setSessionTarget(targetType, event);
    co_await connectToTarget();
}

QCoro::Task<> LinkSupervision::connectToTarget()
{
    QPointer<LinkSupervision> self(this);
    if (m_isConnected) {
        m_link->disconnectFromTarget();
        setConnected(false);
        co_return;
    }
    const quint64 attempt = ++m_connectAttempt;
    const QString address = m_ipAddress;
    const int port = m_port;
    setConnecting(true);
    m_log.addMessage(QStringLiteral(">> Connecting to target at %1:%2...").arg(address).arg(port));
    try {
        co_await m_link->connectToTarget(address, port, m_targetType, m_event);
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        if (!self || m_disposing || attempt != m_connectAttempt)
            co_return; // a newer connect has taken over
        if (m_link->isConnected())
            co_return; // the link's own reconnection took over and is up: the screen follows it
        setConnected(false);
        setConnecting(false);
        m_log.addMessage(QStringLiteral(">> Connection failed: ") + error);
        m_recovery->triggerPhasedRecovery();
        co_return;
    }
    if (!self || m_disposing || attempt != m_connectAttempt)
        co_return;
    m_lastConnectedIp = address;
    m_lastConnectedPort = port;
    // The link's linkUp has made the screen connected already; this covers a link that came up
    // without it.
    adoptLink();
}

QCoro::Task<> LinkSupervision::connectToAddress(QString address, int port)
{
    QPointer<LinkSupervision> self(this);
    if (m_isConnected) {
        m_link->disconnectFromTarget();
        setConnected(false);
    }
    if (!self || m_disposing)
        co_return;
    setIpAddress(address);
    setPort(port);
    co_await connectToTarget();
}

QCoro::Task<> LinkSupervision::disconnectFromTarget()
{
    m_link->disconnectFromTarget();
    setConnected(false);
    co_return;
}

void LinkSupervision::log(const QString &line)
{
    m_log.addMessage(line);
}

void LinkSupervision::setLastConnected(const QString &address, int port)
{
    m_lastConnectedIp = address;
    m_lastConnectedPort = port;
}

QCoro::Task<bool> LinkSupervision::attemptConnect()
{
    QPointer<LinkSupervision> self(this);
    const quint64 attempt = ++m_connectAttempt;
    try {
        co_await m_link->connectToTarget(m_ipAddress, m_port, m_targetType, m_event);
    } catch (const std::exception &) {
        co_return false;
    }
    co_return self && !m_disposing && attempt == m_connectAttempt;
}

void LinkSupervision::onRecoverySuccess()
{
    adoptLink();
}

void LinkSupervision::onLinkUp(const QString &address, int port)
{
    // A target was refused here: the screen takes the link once it knows which target it is.
    const bool held = m_identification->linkUp(address);
    if (m_disposing)
        return;
    // The screen names the target the link is on, which the link's own reconnection may have
    // chosen while recovery was trying another.
    setIpAddress(address);
    setPort(port);
    if (held)
        return;
    adoptLink();
}

void LinkSupervision::adoptLink()
{
    if (m_disposing || m_isConnected || m_identification->holdsLink() || !m_link->isConnected())
        return;
    // Whatever was looking for a target has found one.
    m_refusals->linkTaken(m_ipAddress);
    m_recovery->cancelPhasedRecovery();
    m_recovery->stopBackgroundPoll();
    setConnecting(false);
    m_responseCheck->linkAdopted(m_link->linkNumber());
    setConnected(true);
    emit connectedToTarget();
    performPostConnectionHandshake();
}

void LinkSupervision::after(int ms, std::function<void()> step)
{
    m_delays.push_back(Clock::instance().singleShot(ms, std::move(step)));
}

void LinkSupervision::performPostConnectionHandshake()
{
    m_log.addMessage(QStringLiteral(">> Successfully connected to target system"));
    after(kNameFallbackMs, [this] {
        if (m_disposing || !m_isConnected || m_link->targetNameOnLink())
            return;
        m_link->sendRawCommand(QStringLiteral("{\"GET_NAME\":0}"));
        m_log.addMessage(QStringLiteral(">> Requesting target name using fallback method"));
    });
    // The target has kNoResponseMs from its connect to answer, also when the screen held its link
    // for its identification meanwhile (at a refused target's address, until its ECHO reply or
    // its name; one that says neither there is let go instead).
    const qint64 sinceConnect = Clock::instance().nowMs() - m_link->linkUpAtMs();
    m_noResponseTimer = Clock::instance().singleShot(int(std::clamp<qint64>(kNoResponseMs - sinceConnect, 0, kNoResponseMs)), [this] {
        if (!m_disposing && m_isConnected && !m_responseCheck->hasReceivedResponse())
            m_responseCheck->showTroubleshooting();
    });
    emit postConnectionHandshake();
}

void LinkSupervision::handleDisconnect()
{
    setConnected(false);
    setConnecting(false);
    // A disconnect the user asked for has already been logged by the link in the same words; the
    // line is written once either way.
    if (!m_disposing && !m_linkLoggedDisconnect)
        m_log.addMessage(QString::fromLatin1(kDisconnectedLine));
    m_linkLoggedDisconnect = false;
    if (!m_autoConnectEnabled)
        return;
    after(kRecoveryDelayMs, [this] {
        // While a wrong target answers at the address, its wait looks for the right one there.
        if (m_disposing || m_isConnected || m_refusals->isWaiting())
            return;
        m_recovery->triggerPhasedRecovery();
    });
}

void LinkSupervision::handleMessage(const QString &text)
{
    m_log.addMessage(text);
    if (text == QLatin1String(kDisconnectedLine))
        m_linkLoggedDisconnect = true;
    m_responseCheck->noteMessage(text, m_link->linkNumber());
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
