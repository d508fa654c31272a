/*
 * Remembers which targets were refused and runs the timed wait at the address where the latest one
 * was met. refuse() stores the target's identity and passes the address to startWaiting(), which
 * calls recovery off and starts a periodic timer; its ticks spawn probe(), which makes one connect
 * attempt through the shared link. The wait ends through stopWaiting(), called when a link is
 * taken, when the refusals are forgotten or when a probe finds nothing there. The refusals outlive
 * the wait: only forget() empties them.
 */
#include "scoring_screen/refused_targets.h"

#include "scoring_screen/link_seams.h"
#include "scoring_screen/link_supervision.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "link/connection_handler.h"

#include <QPointer>
#include <QStringList>

#include <algorithm>

RefusedTargets::RefusedTargets(LinkSupervision &link, QObject *parent) : QObject(parent), m_link(link) {}

RefusedTargets::~RefusedTargets() = default;

namespace {

// Between the model, the name and the serial number of a target's identity.
constexpr QChar kIdentitySeparator(0x1f);

} // namespace

QString RefusedTargets::identity(const DeviceInfo &info)
{
    // A missing name or serial number leaves an empty field, so the name stays field 1, where
    // nameShowsAnotherTarget() reads it.
    return QStringList{TargetModelExtension::textForm(info.targetModel()), info.name.value_or(QString()),
                       info.serialNumber.value_or(QString())}
        .join(kIdentitySeparator);
}

bool RefusedTargets::isRefused(const DeviceInfo &info) const
{
    return m_refused.contains(identity(info));
}

bool RefusedTargets::wasMetAt(const QString &address) const
{
    // linkTaken() blanks addresses but keeps the entries, so without the first check an empty
    // address would match those.
    return !address.isEmpty()
           && std::any_of(m_refused.cbegin(), m_refused.cend(), [&address](const QString &metAt) { return metAt == address; });
}

// One refusal at the address without a name, or with this name, is enough for false. With "Range
// 3" and "Range 4" refused there, "Range 5" gives true and "Range 4" false; with no refusal there
// the answer is false too.
bool RefusedTargets::nameShowsAnotherTarget(const QString &address, const QString &name) const
{
    bool any = false;
    for (auto it = m_refused.cbegin(); it != m_refused.cend(); ++it) {
        if (address.isEmpty() || it.value() != address)
            continue;
        const QString refusedName = it.key().section(kIdentitySeparator, 1, 1);
        if (refusedName.isEmpty() || refusedName == name)
            return false;
        any = true;
    }
    return any;
}

bool RefusedTargets::refuse(const DeviceInfo &info, EventType event, const QString &address, int port)
{
    const QString id = identity(info);
    // Read before the insert below, which would make each target look known.
    const bool fresh = !m_refused.contains(id);
    m_refused.insert(id, address);
    const QString name = info.name && !info.name->isEmpty() ? *info.name : TargetModelExtension::displayName(info.targetModel());
    // The wait is set up before targetRefused() goes out, so its receivers already see the waiting
    // address and name.
    startWaiting({address, port, name, id});
    if (fresh)
        emit targetRefused(info, event);
    return fresh;
}

void RefusedTargets::linkTaken(const QString &address)
{
    // Only the address goes; the identity stays a key, so isRefused() still knows the target
    // elsewhere.
    for (QString &metAt : m_refused)
        if (metAt == address)
            metAt.clear();
    stopWaiting();
}

void RefusedTargets::forget()
{
    m_refused.clear();
    stopWaiting();
}

void RefusedTargets::startWaiting(Waiting waiting)
{
    // Both comparisons need the old wait, so they come before it is overwritten.
    const bool sameAddress = m_waiting && m_waiting->address == waiting.address && m_waiting->port == waiting.port;
    const bool renamed = !m_waiting || m_waiting->targetName != waiting.targetName || m_waiting->identity != waiting.identity;
    m_waiting = std::move(waiting);
    if (!sameAddress) {
        // The address is this wait's from now on: recovery would connect to it every few seconds
        // and its poll probe it, and its scan dialog say that nothing answers there.
        m_link.recovery().cancelPhasedRecovery();
        m_link.recovery().stopBackgroundPoll();
        m_link.log(QStringLiteral(">> A target that cannot run this session's event is at %1: waiting for the right "
                                  "target (checked every %2 s)")
                       .arg(m_waiting->address)
                       .arg(kProbeIntervalMs / 1000));
        QPointer<RefusedTargets> self(this);
        m_probeTimer = Clock::instance().periodic(kProbeIntervalMs, [self] {
            // A tick is skipped, not queued, while an earlier probe is still running or the link
            // is in use; the next tick checks again.
            if (!self || self->m_probing || !self->m_waiting || self->m_link.isDisposing() || self->m_link.isConnecting()
                || self->m_link.connectionHandler()->isConnected())
                return;
            GuardedZone::spawn(self->probe());
        });
    }
    // Another target at the same address and port changes the texts only: the running timer is
    // kept.
    if (!sameAddress || renamed)
        emit waitingChanged();
}

void RefusedTargets::stopWaiting()
{
    m_probeTimer.reset();
    if (!m_waiting)
        return;
    m_waiting.reset();
    emit waitingChanged();
}

QCoro::Task<> RefusedTargets::probe()
{
    QPointer<RefusedTargets> self(this);
    // A copy, because the wait can end or move to another address while the connect is awaited.
    const Waiting waiting = *m_waiting;
    m_probing = true;
    m_link.setIpAddress(waiting.address);
    m_link.setPort(waiting.port);
    // Only the link's ECHO request goes out; the reply decides (LinkIdentification).
    const bool up = co_await m_link.attemptConnect();
    // The object may have been destroyed during the await, so no member is touched before this
    // check.
    if (!self)
        co_return;
    m_probing = false;
    const bool stillWaitingHere = m_waiting && m_waiting->address == waiting.address && m_waiting->port == waiting.port;
    // When the connect succeeded the wait goes on: whether the target there is taken is decided by
    // its identification, not here.
    if (up || !stillWaitingHere || m_link.isDisposing() || m_link.connectionHandler()->isConnected())
        co_return;
    // Nothing listens at the address any more: the wrong target has gone, and the right one is
    // looked for as after any drop.
    m_link.log(QStringLiteral(">> Nothing answers at %1 any more: looking for the target").arg(waiting.address));
    // The wait ends first, so its timer is gone before recovery starts using the link.
    stopWaiting();
    m_link.recovery().triggerPhasedRecovery();
}
