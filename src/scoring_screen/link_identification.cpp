#include "scoring_screen/link_identification.h"

#include "scoring_screen/link_seams.h"
#include "scoring_screen/link_shot_gate.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/log_category.h"
#include "scoring_screen/refused_targets.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "link/connection_handler.h"
#include "link/link_text.h"

#include <utility>

LinkIdentification::LinkIdentification(LinkSupervision &link, RefusedTargets &refusals, QObject *parent)
    : QObject(parent), m_link(link), m_refusals(refusals), m_shots(new LinkShotGate(this))
{
    ConnectionHandler *handler = m_link.connectionHandler();
    // Every shot of the link goes through the gate: none is filed before its target is accepted.
    connect(handler, &ConnectionHandler::shotsReceived, m_shots, &LinkShotGate::offer);
    connect(m_shots, &LinkShotGate::shotsAccepted, this, &LinkIdentification::shotsAccepted);
    connect(m_shots, &LinkShotGate::logLine, this, [this](const QString &line) { m_link.log(line); });
    connect(handler, &ConnectionHandler::deviceInfoChanged, this, &LinkIdentification::onDeviceInfoChanged);
    connect(handler, &ConnectionHandler::incompatibleDevice, this, &LinkIdentification::onIncompatibleDevice);
    connect(handler, &ConnectionHandler::targetNameOnLinkChanged, this, &LinkIdentification::onNameReported);
}

LinkIdentification::~LinkIdentification() = default;

bool LinkIdentification::linkUp(const QString &address)
{
    const quint64 link = m_link.connectionHandler()->linkNumber();
    m_shots->linkUp(link);
    m_held = m_refusals.wasMetAt(address);
    m_unansweredTimer = Clock::instance().singleShot(kUnansweredMs, [this] { onUnanswered(); });
    return m_held;
}

void LinkIdentification::linkEnded()
{
    releaseHold();
    m_unansweredTimer.reset();
    m_shots->linkEnded();
}

bool LinkIdentification::releaseHold()
{
    return std::exchange(m_held, false);
}

void LinkIdentification::onUnanswered()
{
    if (m_link.isDisposing())
        return;
    if (m_held) {
        // Where a target was refused, silence says nothing about which target this is: the link
        // is let go with its shots, and the wait's next probe asks again.
        letGo(QStringLiteral(">> Not taking the target at %1: it has not said which target it is")
                  .arg(LinkText::safeForLog(m_link.ipAddress())));
        return;
    }
    // A target silent this long sends no reply: the screen takes its link and its shots as they are.
    if (m_shots->isWaiting() && m_link.isConnected() && !m_link.isDisposing())
        m_shots->accept();
}

void LinkIdentification::onNameReported()
{
    // Only a held link waits on a name: elsewhere the ECHO reply (or its absence) decides. The name
    // is judged once the link has read the whole line: an ECHO reply names its target too, and
    // then the reply decides.
    if (!m_held || !m_link.connectionHandler()->targetNameOnLink())
        return;
    const quint64 link = m_link.connectionHandler()->linkNumber();
    QMetaObject::invokeMethod(
        this,
        [this, link] {
            if (m_link.connectionHandler()->linkNumber() == link)
                judgeName();
        },
        Qt::QueuedConnection);
}

void LinkIdentification::judgeName()
{
    ConnectionHandler *handler = m_link.connectionHandler();
    const std::optional<QString> name = handler->targetNameOnLink();
    if (!m_held || !name || m_link.isDisposing() || !handler->isConnected() || handler->deviceInfo())
        return;
    const QString address = m_link.ipAddress();
    if (!m_refusals.nameShowsAnotherTarget(address, *name)) {
        letGo(QStringLiteral(">> Not reconnecting to %1: it cannot run this session's event").arg(LinkText::safeForLog(*name)));
        return;
    }
    // Another target at the address where one was refused, by its name: taken, its shots filed.
    // Its ECHO reply, when it still comes, refuses it as at any link if it cannot run the event.
    releaseHold();
    emit takeLink();
    if (m_link.isConnected() && !m_link.isDisposing())
        m_shots->accept();
}

void LinkIdentification::letGo(const QString &line)
{
    m_shots->refuse();
    m_link.log(line);
    // The link's end releases the hold and ends this identification (linkEnded()).
    m_link.connectionHandler()->disconnectFromTarget();
}

void LinkIdentification::onIncompatibleDevice(const DeviceInfo &info, EventType event)
{
    // The identification has refused it already (the link checks the same event); this only
    // makes sure that a target the link refuses is remembered.
    releaseHold();
    m_shots->refuse();
    m_refusals.refuse(info, event, m_link.ipAddress(), m_link.port());
}

void LinkIdentification::onDeviceInfoChanged()
{
    const std::optional<DeviceInfo> info = m_link.connectionHandler()->deviceInfo();
    if (!info || m_link.isDisposing())
        return;
    const std::optional<EventType> &event = m_link.sessionEvent();
    if (event && !TargetModelExtension::supportsEvent(info->targetModel(), *event)) {
        // A target that cannot run the session's event is refused: the operator is told once (the
        // first refusal of this target), it gets nothing but the ECHO request it has answered, and
        // the link lets it go next (it checks the same event). The screen waits at the address.
        releaseHold();
        m_shots->refuse();
        if (!m_refusals.refuse(*info, *event, m_link.ipAddress(), m_link.port()))
            m_link.log(QStringLiteral(">> Not reconnecting to %1: it cannot run this session's event")
                           .arg(LinkText::safeForLog(info->name.value_or(m_link.ipAddress()))));
        return;
    }
    // Another target at the address where one was refused: taken as usual.
    if (releaseHold())
        emit takeLink();
    if (!m_link.isConnected() || m_link.isDisposing())
        return;
    // The target is this session's: the shots that came before its identification go on.
    m_unansweredTimer.reset();
    m_shots->accept();
    if (m_link.isDisposing())
        return;
    // The player's settings push and the competition check.
    emit deviceIdentified(*info);
    if (m_link.isDisposing())
        return;
    auto save = [](SavedTargets *targets, DeviceInfo device, QString address, int port) -> QCoro::Task<> {
        try {
            co_await targets->saveFromConnection(std::move(device), std::move(address), port);
        } catch (const std::exception &e) {
            qCDebug(lcScoringScreen).noquote() << QStringLiteral("Error saving connected device: ") + QString::fromUtf8(e.what());
        }
    };
    QCoro::Task<> task = save(&m_link.savedTargets(), *info, m_link.ipAddress(), m_link.port());
    GuardedZone::spawn(std::move(task));
}
