/*
 * Keeps one link to a target: opens it, watches it, ends it and tries to bring it back.
 * connectToTarget suspends on ConnectionWait and, once connected, attaches the handler's slots and
 * starts the timers. Ended links meet in cleanup, which drops the transport, timers and per-link
 * state; a remote close also starts reconnect. m_connectGeneration tells an outdated connect
 * attempt to give up, and m_linkGeneration tells a delayed callback that its link is gone. The
 * handler may be destroyed during a co_await, so the coroutines check a QPointer before touching
 * members again.
 */
#include "link/connection_handler.h"

#include "core/guarded_zone.h"
#include "core/queued_call.h"
#include "data/bounded_json.h"
#include "link/device_detection_service.h"
#include "link/link_text.h"
#include "link/link_transport.h"
#include "link/log_category.h"
#include "link/network_scan_registry.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <coroutine>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

// Waits until a connecting transport is connected (nullopt) or has failed (the error text): the
// transport's error, the time-out, or an abort.
class ConnectionHandler::ConnectionWait
{
public:
    ConnectionWait(LinkTransport *transport, int timeoutMs) : m_transport(transport), m_timeoutMs(timeoutMs) {}
    ConnectionWait(const ConnectionWait &) = delete;
    ConnectionWait &operator=(const ConnectionWait &) = delete;
    ~ConnectionWait()
    {
        for (const auto &c : m_connections)
            QObject::disconnect(c);
    }

    // A missing or already connected transport needs no suspension; await_resume then tells the
    // two apart, because finish() has not run.
    bool await_ready() const { return !m_transport || m_transport->isConnected(); }

    void await_suspend(std::coroutine_handle<> handle)
    {
        m_handle = handle;
        LinkTransport *transport = m_transport;
        // The transport itself is the context of these connections, not the handler. They
        // therefore survive discardTransport's disconnect(this), and the transport's destruction
        // still wakes the waiting coroutine.
        m_connections.push_back(QObject::connect(transport, &LinkTransport::connected, transport,
                                                 [this] { finish(std::nullopt); }));
        m_connections.push_back(QObject::connect(transport, &LinkTransport::errorOccurred, transport,
                                                 [this](const QString &error) { finish(error); }));
        m_connections.push_back(QObject::connect(transport, &LinkTransport::disconnected, transport,
                                                 [this] { finish(QStringLiteral("Connection aborted")); }));
        m_connections.push_back(QObject::connect(transport, &QObject::destroyed, transport,
                                                 [this] { finish(QStringLiteral("Connection aborted")); }));
        m_timer = Clock::instance().singleShot(m_timeoutMs, [this] { finish(QStringLiteral("Connection timed out")); });
    }

    // Ends the wait as failed (a newer connect or dispose took over).
    void cancel()
    {
        // Without a handle nobody is suspended on this wait yet, so there is nothing to resume.
        if (m_handle)
            finish(QStringLiteral("Connection attempt superseded"));
    }

    std::optional<QString> await_resume()
    {
        if (!m_done) // ready at once
            return m_transport ? std::nullopt : std::optional<QString>(QStringLiteral("Connection aborted"));
        return m_error;
    }

private:
    // Ends the wait once, whichever of the signals, the time-out or cancel() comes first.
    void finish(std::optional<QString> error)
    {
        if (m_done)
            return;
        // Set before anything else runs: a coroutine handle may be resumed only once per
        // suspension, and an error is often followed by a disconnect.
        m_done = true;
        m_error = std::move(error);
        for (const auto &c : m_connections)
            QObject::disconnect(c);
        m_timer.reset();
        // Copied to a local because the wait lives in the coroutine's frame: resuming may run the
        // coroutine to its end and destroy this object. No member may be touched after the resume.
        const auto handle = m_handle;
        if (!m_error) {
            // Go on inside the connected signal, so nothing the target sends next can slip by.
            handle.resume();
        } else {
            // Failures resume after the transport's own signal has returned: it is closed then.
            if (QCoreApplication::instance())
                QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                                          Qt::QueuedConnection);
            else
                handle.resume();
        }
    }

    QPointer<LinkTransport> m_transport;
    int m_timeoutMs;
    std::coroutine_handle<> m_handle;
    std::vector<QMetaObject::Connection> m_connections;
    std::unique_ptr<TimerHandle> m_timer;
    bool m_done = false;
    std::optional<QString> m_error;
};

namespace {

// Awaits a wait that stays where it is (the handler may cancel it meanwhile).
template<typename Wait>
struct AwaitInPlace
{
    // Points to the wait in the connecting coroutine's frame, so the address kept in m_pendingWait
    // stays the one actually awaited.
    Wait *wait;
    bool await_ready() const { return wait->await_ready(); }
    void await_suspend(std::coroutine_handle<> handle) { wait->await_suspend(handle); }
    std::optional<QString> await_resume() { return wait->await_resume(); }
};

// Takes the handler as a QPointer, so a handler that is gone when the task starts is skipped.
QCoro::Task<> runReconnect(QPointer<ConnectionHandler> handler)
{
    if (handler)
        co_await handler->reconnect();
}

} // namespace

ConnectionHandler::ConnectionHandler(LinkTransportFactory &transports, QObject *parent)
    : QObject(parent), m_transports(transports)
{
}

ConnectionHandler::~ConnectionHandler()
{
    // Covers both stages: a link that is up, and a transport that is still connecting.
    discardTransport(m_transport);
    discardTransport(m_pendingTransport);
}

// Takes a transport out of use; null is accepted, so callers need not check.
void ConnectionHandler::discardTransport(LinkTransport *transport)
{
    if (!transport)
        return;
    // Cut first, so that close() cannot call back into the handler's slots. Deletion is deferred
    // because this may run inside one of the transport's own signals.
    transport->disconnect(this);
    transport->close();
    transport->deleteLater();
}

void ConnectionHandler::diagnostic(const QString &line)
{
    qCInfo(lcLink).noquote() << LinkText::safeForLog(line);
}

DeviceDetectionService &ConnectionHandler::detection() const
{
    return m_detection ? *m_detection : DeviceDetectionService::instance();
}

bool ConnectionHandler::is25mOr50mEvent(EventType event)
{
    return !is10mEvent(event);
}

void ConnectionHandler::setLinkParametersForTesting(const QString &address, int port, TargetType targetType,
                                                    std::optional<EventType> eventType)
{
    // The same four values connectToTarget remembers, so reconnect() has its parameters without an
    // earlier connect.
    m_lastIp = address;
    m_lastPort = port;
    m_lastTargetType = targetType;
    m_lastEventType = eventType;
}

// Completes normally once the link came up and throws LinkConnectError otherwise, also when a
// newer connect or dispose took over. The address is taken by value, as the coroutine outlives the
// caller's expression.
QCoro::Task<> ConnectionHandler::connectToTarget(QString address, int port, TargetType targetType,
                                         std::optional<EventType> eventType)
{
    if (m_disposed)
        throw LinkConnectError("The link has been disposed");
    // A live link is ended as if by the user, so switching targets neither counts for the pacing
    // nor starts a reconnect.
    if (m_connected)
        disconnectFromTarget();
    abandonPendingConnect();
    // Each attempt keeps its own number and compares it after every wait; a different one in the
    // member means a newer attempt has started.
    const quint64 generation = ++m_connectGeneration;

    m_echoReceived = false;
    m_incompatible = false;
    // Remembered before the attempt can fail, so the reconnect loop can try this target again.
    m_lastIp = address;
    m_lastPort = port;
    m_lastTargetType = targetType;
    m_lastEventType = eventType;

    diagnostic(QStringLiteral("[ConnectionHandler] Attempting to connect to %1:%2").arg(address).arg(port));
    diagnostic(QStringLiteral("[ConnectionHandler] Target type: %1, Event type: %2")
                   .arg(valueName(targetType), eventType ? valueName(*eventType) : QStringLiteral("NULL")));
    // An unknown event is treated as a 10 m one, so it gives no warning.
    if (is25mOr50mEvent(eventType.value_or(EventType::airPistol10m)))
        diagnostic(QStringLiteral("[ConnectionHandler] ⚠️ 25m/50m event selected - will require confirmed device "
                                  "compatibility"));
    message(QStringLiteral("Initiating connection to target system at %1:%2...").arg(address).arg(port));

    QPointer<ConnectionHandler> self(this);
    // The pacing is kept per address and port; trouble with one target does not delay a connect to
    // another.
    const QString targetKey = address + QLatin1Char(':') + QString::number(port);
    // A copy, because the table may change while this coroutine sleeps.
    const Pacing pacing = m_pacing.value(targetKey);
    if (const qint64 wait = pacingWaitMs(pacing); wait > 0) {
        message(QStringLiteral(">> Waiting %1 s before connecting again: %2 connection(s) in a row ended before the "
                               "target answered")
                    .arg(QString::number(double(wait) / 1000.0, 'f', 1))
                    .arg(pacing.unstableLinks));
        // No transport exists yet during this pause, so a newer connect has nothing to cancel
        // here; the generation check below is what stops this attempt.
        co_await Clock::instance().sleep(int(wait));
        if (!self)
            throw LinkConnectError("The link has been destroyed");
        if (generation != m_connectGeneration || m_disposed)
            throw LinkConnectError("Connection attempt superseded");
    }

    QPointer<LinkTransport> transport = m_transports.createTransport(this);
    m_pendingTransport = transport;
    transport->connectToHost(address, quint16(port));
    ConnectionWait wait(transport, kConnectTimeoutMs);
    // Points into this coroutine's frame, so it must be cleared before the frame ends; either the
    // line below the wait or abandonPendingConnect does so.
    m_pendingWait = &wait;
    const std::optional<QString> error = co_await AwaitInPlace<ConnectionWait>{&wait};

    if (!self)
        throw LinkConnectError("The link has been destroyed");
    // An outdated attempt leaves the pointer alone, as it may already belong to the newer one.
    if (generation == m_connectGeneration)
        m_pendingWait = nullptr;
    if (generation != m_connectGeneration || m_disposed) {
        // A newer connect (or dispose) took over; that one owns the link now.
        discardTransport(transport);
        throw LinkConnectError("Connection attempt superseded");
    }
    m_pendingTransport = nullptr;

    if (error || !transport) {
        const QString text = error.value_or(QStringLiteral("Connection aborted"));
        discardTransport(transport);
        message(QStringLiteral("Connection attempt failed: ") + text);
        diagnostic(QStringLiteral("Connection failed to %1:%2: %3").arg(address).arg(port).arg(text));
        // m_connected is still false here, so a connect that was refused or timed out does not
        // count for the pacing; only links that came up and then ended do.
        cleanup();
        message(QStringLiteral("Connection failed: ") + text);
        throw LinkConnectError(text.toStdString());
    }

    m_transport = transport;
    m_connected = true;
    // Lets a link that ends by itself be reconnected again after an earlier disconnect by the user
    // had ruled that out.
    m_userDisconnected = false;
    ++m_linkGeneration;
    m_framer.clear();
    m_decoder.resetState();
    m_linkTarget = targetKey;
    // The silence is counted from the connect, so a target that never sends anything also runs
    // into the limit.
    m_linkUpAtMs = m_lastReceivedMs = Clock::instance().nowMs();
    m_receivedOnLink = false;
    m_silenceProbed = false;

    diagnostic(QStringLiteral("Successfully connected to %1:%2").arg(address).arg(port));
    updateStatus(QStringLiteral("Connected successfully to target system"));
    message(QStringLiteral("Connected successfully to target system at %1:%2").arg(address).arg(port));

    if (m_scanRegistry) {
        m_scanRegistry->addKnownDeviceIp(address);
        m_scanRegistry->setConnectedIp(address);
    }

    // Attached only now, so errors while connecting reach the wait alone and are not handled as
    // the loss of a link.
    attachTransport(transport);

    m_livenessTimer = Clock::instance().periodic(kLivenessIntervalMs, [this] { checkLiveness(); });
    armSilenceCheck(kSilenceProbeMs);
    sendRawCommand(QStringLiteral("{\"ECHO\":1}"));
    // The delayed requests below carry this number: if the link has been replaced by the time they
    // fire, they send nothing on the new one.
    const quint64 link = m_linkGeneration;
    m_echoRetryTimer = Clock::instance().singleShot(kEchoRetryMs, [this, link] {
        if (m_connected && link == m_linkGeneration && !m_echoReceived)
            sendRawCommand(QStringLiteral("{\"ECHO\":1}"));
    });
    m_nameRequestTimer = Clock::instance().singleShot(kNameRequestMs, [this, link] {
        if (m_connected && link == m_linkGeneration && !m_targetNameOnLink)
            sendRawCommand(QStringLiteral("{\"GET_NAME\":0}"));
    });
    // Whatever ran on the way (a receiver of the echo lines) may have ended the link already.
    if (m_connected && link == m_linkGeneration)
        emit linkUp(address, port);
}

void ConnectionHandler::attachTransport(LinkTransport *transport)
{
    QObject::connect(transport, &LinkTransport::bytesReceived, this, &ConnectionHandler::onBytesReceived);
    QObject::connect(transport, &LinkTransport::disconnected, this, &ConnectionHandler::onTransportDisconnected);
    QObject::connect(transport, &LinkTransport::errorOccurred, this, &ConnectionHandler::onTransportError);
}

void ConnectionHandler::abandonPendingConnect()
{
    // The member is emptied before cancel(), so code resumed by it does not find the old wait
    // there.
    if (ConnectionWait *wait = std::exchange(m_pendingWait, nullptr))
        wait->cancel();
    // Its waiting connect wakes when the transport goes and, being outdated, leaves the link alone.
    discardTransport(std::exchange(m_pendingTransport, nullptr));
}

void ConnectionHandler::onBytesReceived(const QByteArray &bytes)
{
    // Any bytes count as an answer, whatever they decode to. Both marks are set before the data is
    // handled.
    m_receivedOnLink = true;
    markHeard();
    handleSocketData(m_decoder.decode(bytes));
}

void ConnectionHandler::markHeard()
{
    m_lastReceivedMs = Clock::instance().nowMs();
    m_silenceProbed = false;
}

// The target closed the link: clean up, tell the receivers, then try to get it back.
void ConnectionHandler::onTransportDisconnected()
{
    // The transport has handed on whatever the target sent before closing.
    if (!m_connected)
        return;
    diagnostic(QStringLiteral("[ConnectionHandler] Socket closed by remote"));
    cleanup(QStringLiteral("Connection closed"));
    emit disconnected();
    // Tested after the signal, because a receiver may have disposed the handler meanwhile.
    if (!m_userDisconnected && !m_disposed)
        GuardedZone::spawn(runReconnect(this));
}

void ConnectionHandler::onTransportError(const QString &error)
{
    if (!m_transport)
        return;
    diagnostic(QStringLiteral("Socket error: ") + error);
    onConnectionError(QStringLiteral("Socket error: ") + error);
    // onConnectionError has already cleaned up and counted the link for the pacing; this call sets
    // the closing status text.
    cleanup(QStringLiteral("Connection closed"));
}

void ConnectionHandler::onConnectionError(const QString &error)
{
    message(QStringLiteral("Connection error: ") + LinkText::safeForLog(error));
    cleanup();
    emit disconnected();
}

// Only a failed write shows the loss here. A write can succeed although the target no longer
// answers; checkSilence covers that case.
void ConnectionHandler::checkLiveness()
{
    if (!m_connected || !m_transport)
        return;
    if (!m_transport->write("{\"GET_NAME\":0}"))
        reportLinkLost(QStringLiteral("[ConnectionHandler] Liveness check failed: ") + m_transport->errorString());
}

void ConnectionHandler::reportLinkLost(const QString &reason)
{
    diagnostic(reason);
    cleanup(QStringLiteral("Connection lost"));
    emit disconnected();
}

void ConnectionHandler::setPacingLimitMs(int ms)
{
    // The lower bound keeps the limit from undercutting the first pacing step.
    m_pacingLimitMs = std::clamp(ms, kPacingBaseMs, kPacingMaxMs);
}

qint64 ConnectionHandler::pacingWaitMs(const Pacing &pacing) const
{
    // After one such link the next connect goes at once (a single drop is mended without delay).
    if (pacing.unstableLinks <= 1)
        return 0;
    // Doubles with each further unstable link up to the limit: two links give the base, three
    // twice and five eight times the base. The shift is capped at 16 so that a long run of
    // failures cannot overflow it.
    const qint64 delay =
        std::min<qint64>(qint64(kPacingBaseMs) << std::min(pacing.unstableLinks - 2, 16), m_pacingLimitMs);
    // Counted from the end of the last link, so time already passed is taken off, and a wait that
    // is over gives 0.
    return std::max<qint64>(0, pacing.endedAtMs + delay - Clock::instance().nowMs());
}

void ConnectionHandler::armSilenceCheck(qint64 ms)
{
    // Replaces the pending check, so one at most is waiting. At least 1 ms keeps a zero or
    // negative rest from reaching the timer.
    m_silenceTimer = Clock::instance().singleShot(int(std::max<qint64>(ms, 1)), [this] { checkSilence(); });
}

void ConnectionHandler::checkSilence()
{
    if (!m_connected || !m_transport)
        return;
    if (holdsReceivedData()) {
        // What the target sent is still being routed, and the transport holds back what came
        // after it: the target has been heard, whatever it said meanwhile waits to be read.
        markHeard();
    }
    const qint64 silent = Clock::instance().nowMs() - m_lastReceivedMs;
    // The limit is tested before the probe mark, so a check that runs late reports the loss
    // without probing first.
    if (silent >= kSilenceLimitMs) {
        const QString line = QStringLiteral(">> Connection lost: nothing received from the target for %1 s")
                                 .arg(silent / 1000);
        message(line);
        // Drops the leading ">> ", which belongs to the message line only.
        reportLinkLost(QStringLiteral("[ConnectionHandler] ") + line.mid(3));
        return;
    }
    if (silent < kSilenceProbeMs) {
        // Something was heard since the check was armed: wait just for the rest of the time up to
        // the probe mark.
        armSilenceCheck(kSilenceProbeMs - silent);
        return;
    }
    // Silent for a while: ask for the name, as the liveness check does, and give it the rest.
    if (!m_silenceProbed) {
        // One probe for each silent stretch; markHeard clears the flag when bytes arrive.
        m_silenceProbed = true;
        if (!m_transport->write("{\"GET_NAME\":0}")) {
            reportLinkLost(QStringLiteral("[ConnectionHandler] Liveness check failed: ") + m_transport->errorString());
            return;
        }
    }
    armSilenceCheck(kSilenceLimitMs - silent);
}

// Brings the handler back to the unconnected state and may run without a link, as after a failed
// connect. It emits no disconnected signal; callers do that afterwards.
void ConnectionHandler::cleanup(const QString &statusText)
{
    // Must come before m_connected is cleared below: the flag shows that a link really ended, and
    // a repeated cleanup does not count it again.
    if (m_connected && !m_userDisconnected) {
        // A link that ended by itself: one that stayed up and answered ends the pacing of
        // connects, any other makes the next connect wait longer. (A link the user ended counts
        // neither way.)
        const qint64 now = Clock::instance().nowMs();
        if (m_receivedOnLink && now - m_linkUpAtMs >= kStableLinkMs) {
            m_pacing.remove(m_linkTarget);
        } else {
            Pacing &pacing = m_pacing[m_linkTarget];
            ++pacing.unstableLinks;
            pacing.endedAtMs = now;
        }
    }
    m_connected = false;
    m_silenceTimer.reset();
    m_livenessTimer.reset();
    m_echoRetryTimer.reset();
    m_nameRequestTimer.reset();
    // The member is null before the transport is closed, so nothing that runs meanwhile can write
    // to it.
    discardTransport(std::exchange(m_transport, nullptr));
    // Makes the number held by delayed callbacks of the ended link outdated.
    ++m_linkGeneration;
    m_framer.clear();
    if (!m_backlog.empty()) {
        // Messages the target sent that the link had not routed yet go with it: say so.
        message(QStringLiteral(">> %1 received message(s) not handled: the link ended first").arg(m_backlog.size()));
        m_backlog.clear();
    }
    m_receivingStopped = false;
    m_decoder.resetState();
    // Only the mark that the name came over this link is dropped; the name itself stays.
    if (std::exchange(m_targetNameOnLink, false))
        emit targetNameOnLinkChanged();
    setDeviceInfo(std::nullopt);
    detection().clearDeviceInfo();
    if (m_scanRegistry)
        m_scanRegistry->setConnectedIp(std::nullopt);
    // Comes after m_connected is cleared, since the published status takes that flag.
    updateStatus(statusText);
}

void ConnectionHandler::disconnectFromTarget()
{
    if (!m_connected)
        return;
    // Set before cleanup, which then leaves the pacing alone, and it keeps reconnect from
    // starting.
    m_userDisconnected = true;
    cleanup();
    message(QStringLiteral("Disconnected from target system"));
    emit disconnected();
}

// Returns true when a link is up at the end, whoever made it. Failed attempts are reported as
// messages and do not throw; a second call during a running loop returns false at once.
QCoro::Task<bool> ConnectionHandler::reconnect()
{
    if (m_isReconnecting || m_userDisconnected)
        co_return false;
    if (!m_lastIp || !m_lastPort || !m_lastTargetType) {
        diagnostic(QStringLiteral("Cannot reconnect: No previous connection parameters"));
        co_return false;
    }
    QPointer<ConnectionHandler> self(this);
    m_isReconnecting = true;

    int attempts = 0;
    while (attempts < kReconnectAttempts) {
        if (m_connected || m_userDisconnected || m_disposed)
            break; // someone else connected, or the user said stop
        // Each attempt takes the parameters remembered now: a connect the user started during a
        // pause names the target wanted. The event goes with the address: without it the 25 m
        // routing, the shot blocking and the model check would be off on the new link.
        const QString address = *m_lastIp;
        const int port = *m_lastPort;
        const TargetType targetType = *m_lastTargetType;
        const std::optional<EventType> eventType = m_lastEventType;
        const QString attempt =
            QStringLiteral("Reconnection attempt %1/%2").arg(attempts + 1).arg(kReconnectAttempts);
        diagnostic(attempt);
        message(attempt);
        std::optional<QString> failure;
        try {
            co_await connectToTarget(address, port, targetType, eventType);
        } catch (const std::exception &e) {
            // The text is carried out of the handler because C++ does not allow co_await inside a
            // catch block, and the pause comes after it.
            failure = QString::fromUtf8(e.what());
        }
        if (!self)
            co_return false;
        if (!failure) {
            m_isReconnecting = false;
            co_return true;
        }
        const QString line = QStringLiteral("Reconnection attempt failed: ") + *failure;
        diagnostic(line);
        message(line);
        ++attempts;
        // The pause follows the last attempt too, so a connect made by someone else during it
        // still counts as success below.
        co_await Clock::instance().sleep(kReconnectPauseMs);
        if (!self)
            co_return false;
    }
    m_isReconnecting = false;
    if (m_connected)
        co_return true;
    if (attempts >= kReconnectAttempts)
        message(QStringLiteral("Reconnection failed after 3 attempts"));
    co_return false;
}

void ConnectionHandler::dispose()
{
    // Runs before m_disposed is set and the receivers are cut, so they still learn that the link
    // ended.
    disconnectFromTarget();
    // Set before the pending connect is woken: the generation does not change here, so this flag
    // is what makes that attempt give up.
    m_disposed = true;
    abandonPendingConnect();
    m_statusTimer.reset();
    QObject::disconnect(this, &ConnectionHandler::targetNameChanged, nullptr, nullptr);
    QObject::disconnect(this, &ConnectionHandler::deviceInfoChanged, nullptr, nullptr);
}

// The text only serves to notice a change; what is published are the two flags as they stand at
// this call.
void ConnectionHandler::updateStatus(const QString &text)
{
    if (m_lastStatus == text)
        return;
    m_lastStatus = text;
    const ConnectionStatus status{m_connected, m_versionConfirmed};
    // Drops a "connected" status still waiting for its delay, so it cannot arrive after the
    // "disconnected" one that is published at once.
    m_statusTimer.reset();
    if (m_connected)
        m_statusTimer = Clock::instance().singleShot(kStatusDelayMs, [this, status] { publishStatus(status); });
    else
        publishStatus(status);
}

void ConnectionHandler::publishStatus(ConnectionStatus status)
{
    m_status = status;
    emit statusChanged(status);
}

void ConnectionHandler::setTargetName(const std::optional<QString> &name)
{
    // Only a name counts as reported: after a null NAME the link still takes the next one.
    const bool onLink = name.has_value();
    const bool onLinkMoved = onLink != m_targetNameOnLink;
    // Both members are up to date before targetNameChanged is emitted, so its receivers see a
    // matching pair.
    m_targetNameOnLink = onLink;
    if (name != m_targetName) {
        m_targetName = name;
        emit targetNameChanged();
    }
    if (onLinkMoved)
        emit targetNameOnLinkChanged();
}

void ConnectionHandler::setDeviceInfo(const std::optional<DeviceInfo> &info)
{
    m_deviceInfo = info;
    emit deviceInfoChanged();
}

void ConnectionHandler::logData(const QString &direction, const QString &data)
{
    const QString time = Clock::instance().now().toString(QStringLiteral("HH:mm:ss.zzz"));
    // One arg() call takes all four values, so a "%1" inside the data is not replaced in turn.
    message(QStringLiteral("%1 %2 [%3]: %4")
                .arg(direction == QLatin1String("SENT") ? QStringLiteral(">>") : QStringLiteral("<<"), direction, time,
                     LinkText::safeForLog(data)));
}

// True means the transport accepted the text, not that the target received or answered it.
bool ConnectionHandler::sendRawCommand(const QString &text)
{
    if (!m_connected || !m_transport) {
        message(QStringLiteral(">> ERROR: Cannot send command: Not connected"));
        return false;
    }
    if (!m_transport->write(text.toUtf8())) {
        message(QStringLiteral(">> ERROR: Failed to send command: ") + m_transport->errorString());
        return false;
    }

    // The three echo lines; passwords are masked here while the target got them whole.
    Json decoded = Json::value_t::discarded;
    // The depth is checked before parsing; text nested too deeply stays discarded and is echoed
    // raw.
    if (!LinkText::nestsDeeperThan(text, kMaxNesting))
        decoded = BoundedJson::parseOrDiscarded<Json>(text.toStdString());
    if (!decoded.is_discarded())
        message(QStringLiteral(">> SENT JSON: ") + LinkText::maskPasswords(LinkText::prettyJson(decoded)));
    else
        message(QStringLiteral(">> SENT RAW: ") + LinkText::safeForLog(text));
    logData(QStringLiteral("SENT"), text);
    message(QStringLiteral(">> SENT: ") + LinkText::safeForLog(text));
    return true;
}

bool ConnectionHandler::sendSettings(const Message &settings)
{
    if (!m_connected || !m_transport) {
        message(QStringLiteral("Cannot send settings: Not connected"));
        return false;
    }
    QString json;
    try {
        // dump() throws when a string is not valid UTF-8; it is then reported and nothing is sent.
        json = QString::fromStdString(settings.dump());
    } catch (const std::exception &e) {
        message(QStringLiteral("Failed to send settings: ") + QString::fromUtf8(e.what()));
        return false;
    }
    if (!m_transport->write(json.toUtf8())) {
        message(QStringLiteral("Failed to send settings: ") + m_transport->errorString());
        return false;
    }
    message(QStringLiteral(">> SENT JSON: ") + LinkText::maskPasswords(LinkText::prettyJson(settings)));
    logData(QStringLiteral("SENT"), json);
    message(QStringLiteral("Sent: ") + LinkText::safeForLog(json));
    return true;
}

void ConnectionHandler::sendRelayCommand(const Message &relay)
{
    QString json;
    try {
        json = QString::fromStdString(relay.dump());
    } catch (const std::exception &e) {
        message(QStringLiteral(">> ERROR: Failed to send command: ") + QString::fromUtf8(e.what()));
        return;
    }
    // sendRawCommand checks the connection and reports a failure. With the leading ">" the text is
    // no longer plain JSON, so it is echoed as raw.
    sendRawCommand(QStringLiteral(">") + json);
}
