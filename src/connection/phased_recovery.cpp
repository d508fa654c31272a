/*
 * Brings a lost link back by trying the access point, the last target and the default targets in
 * turn, then opening a scan dialog. While that dialog stands open, a periodic poll probes the same
 * addresses. Each phase either lets the next one follow at once or leaves it to a timer; phase and
 * attempt live in members, so a later call resumes there. The numbers m_run and m_pollRun mark
 * work as overtaken. A coroutine may outlive this object, so it checks its QPointer and number
 * after a wait before it touches members.
 */
#include "connection/phased_recovery.h"

#include "scoring_screen/link_supervision.h"
#include "scoring_screen/refused_targets.h"
#include "connection/log_category.h"
#include "core/clock.h"
#include "core/guarded_zone.h"
#include "core/queued_call.h"
#include "link/link_transport.h"

#include <QCoroSignal>
#include <QPointer>

#include <utility>
#include <vector>

ScanDialogs &ScanDialogs::none()
{
    // One shared instance stands in for a null `dialogs` argument, so the calls through m_dialogs
    // need no null check.
    static ScanDialogs dialogs;
    return dialogs;
}

namespace {

// One probe: settles once, on the transport's first answer or the time-out.
class ProbeOutcome final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    // Empty until the first answer. quickTcpCheck reads it before it waits, so an answer that
    // comes during connectToHost counts too.
    std::optional<bool> result;
    void settle(bool opened)
    {
        if (result)
            return;
        // Stored before the signal goes out, so whoever wakes on `settled` finds the result in
        // place.
        result = opened;
        emit settled(opened);
    }

signals:
    void settled(bool opened);
};

const QString kAccessPoint = QString::fromLatin1(PhasedRecovery::kAccessPoint);

} // namespace

PhasedRecovery::PhasedRecovery(LinkSupervision &link, LinkTransportFactory &transports, ScanDialogs *dialogs,
                               QObject *parent)
    : QObject(parent), m_link(link), m_transports(transports), m_dialogs(dialogs ? dialogs : &ScanDialogs::none())
{
    // A wrong target answers at the address: the automatic scan's "Could not reach" is wrong now.
    // Closed in a microtask, out of the link's handling of the target's reply.
    RefusedTargets *refusals = m_link.refusedTargets();
    connect(refusals, &RefusedTargets::waitingChanged, this, [this, refusals] {
        if (refusals->isWaiting() && m_isAutoScanPopupShowing)
            queueMicrotask(this, [this, refusals] {
                // Asked again because the wait at the refused target may have ended before the
                // microtask runs.
                if (refusals->isWaiting())
                    m_dialogs->closeAutoScan();
            });
    });
}

PhasedRecovery::~PhasedRecovery() = default;

bool PhasedRecovery::waitsAtAWrongTarget() const
{
    return m_link.refusedTargets()->isWaiting();
}

void PhasedRecovery::triggerPhasedRecovery()
{
    // While a wrong target answers at the address, the screen waits there for the right one.
    if (!m_link.autoConnectEnabled() || m_link.isConnected() || m_link.isDisposing() || waitsAtAWrongTarget())
        return;
    // Cancelling raises m_run, and the new run starts with the raised number. If m_run goes from 4
    // to 5, a coroutine still waiting with run 4 stops at its next check, and the old retry timer
    // is dropped.
    cancelPhasedRecovery();
    setPhase(accessPoint);
    setAttempt(0);
    m_link.log(QStringLiteral(">> Starting connection recovery..."));
    GuardedZone::spawn(executePhasedRecovery(m_run));
}

void PhasedRecovery::cancelPhasedRecovery()
{
    ++m_run;
    m_recoveryTimer.reset();
    setPhase(idle);
    setAttempt(0);
}

bool PhasedRecovery::runGoesOn(quint64 run) const
{
    return run == m_run && !m_link.isDisposing() && !m_link.isConnected();
}

void PhasedRecovery::retryLater(quint64 run)
{
    // The timer carries the run number but no phase: the next call reads m_phase and m_attempt,
    // which must therefore be set before the pause starts. Storing the new timer replaces the
    // previous one, so one retry at most is pending.
    QPointer<PhasedRecovery> self(this);
    m_recoveryTimer = Clock::instance().singleShot(kAttemptPauseMs, [self, run] {
        if (self)
            GuardedZone::spawn(self->executePhasedRecovery(run));
    });
}

QCoro::Task<bool> PhasedRecovery::reachable(QString address)
{
    try {
        co_return co_await m_link.savedTargets().isIpReachableOnCurrentNetwork(std::move(address));
    } catch (const std::exception &) {
        // A failed check counts as unreachable, so the candidate is skipped and the run goes on.
        co_return false;
    }
}

// True means that the connect failed and the run may try something else. False covers both a link
// that is up and a run that was overtaken or ended, so callers stop on false without asking which
// it was.
QCoro::Task<bool> PhasedRecovery::tryCandidate(quint64 run, QString address, int port)
{
    QPointer<PhasedRecovery> self(this);
    m_link.setIpAddress(address);
    m_link.setPort(port);
    const bool up = co_await m_link.attemptConnect();
    // Checked before the outcome is used: an overtaken run must not call recovered(), which would
    // cancel the run that replaced it.
    if (!self || run != m_run)
        co_return false;
    if (up) {
        recovered();
        co_return false;
    }
    co_return runGoesOn(run);
}

QCoro::Task<> PhasedRecovery::executePhasedRecovery(quint64 run)
{
    QPointer<PhasedRecovery> self(this);
    // A run that finds the screen gone or a link up ends recovery; an overtaken run just stops.
    if (run != m_run)
        co_return;
    if (m_link.isDisposing() || m_link.isConnected()) {
        cancelPhasedRecovery();
        co_return;
    }
    // Each phase says whether the next one follows at once.
    for (bool goOn = true; goOn && self;) {
        // A link that came up meanwhile (by any connect) ends the run before its next phase.
        if (!runGoesOn(run))
            break;
        switch (m_phase) {
        case accessPoint:
            goOn = co_await tryAccessPoint(run);
            break;
        case lastTarget:
            goOn = co_await tryLastTarget(run);
            break;
        case defaultTargets:
            goOn = co_await tryDefaultTargets(run);
            break;
        case scanDialog:
            openScanDialog();
            goOn = false;
            break;
        // The idle phase ends here, as nothing is left to try.
        default:
            goOn = false;
        }
    }
}

void PhasedRecovery::recovered()
{
    // Raises m_run before the supervision is told, so the run that brought the link up is already
    // over when onRecoverySuccess() runs.
    cancelPhasedRecovery();
    stopBackgroundPoll();
    m_link.onRecoverySuccess();
}

QCoro::Task<bool> PhasedRecovery::tryAccessPoint(quint64 run)
{
    QPointer<PhasedRecovery> self(this);
    if (m_link.lastConnectedIp() == kAccessPoint) {
        // Going straight to the next phase spares a duplicate try and gives the address the
        // several attempts of the last target instead of the single one made here.
        setPhase(lastTarget); // the access point is tried as the last target
        co_return true;
    }
    const bool local = co_await reachable(kAccessPoint);
    if (!self || !runGoesOn(run))
        co_return false;
    if (!local) {
        m_link.log(QStringLiteral(">> Recovery: Skipping AP (different subnet)"));
        setPhase(lastTarget);
        setAttempt(0);
        // Nothing was tried, so no pause is needed before the next phase.
        co_return true;
    }
    m_link.log(QStringLiteral(">> Recovery: Trying direct AP (%1)...").arg(kAccessPoint));
    const bool failed = co_await tryCandidate(run, kAccessPoint, kAccessPointPort);
    if (!self || !failed)
        co_return false;
    m_link.log(QStringLiteral(">> Recovery: AP not reachable"));
    setPhase(lastTarget);
    setAttempt(0);
    // The phase is already lastTarget, so the pause falls between this failure and the first
    // attempt there. Returning false ends the present loop; the timer starts the next one.
    retryLater(run);
    co_return false;
}

QCoro::Task<bool> PhasedRecovery::tryLastTarget(quint64 run)
{
    QPointer<PhasedRecovery> self(this);
    const std::optional<QString> last = m_link.lastConnectedIp();
    // The network check is made before the first attempt only; the retries after it rely on that
    // answer.
    if (last && m_attempt == 0) {
        const bool local = co_await reachable(*last);
        if (!self || !runGoesOn(run))
            co_return false;
        if (!local) {
            m_link.log(QStringLiteral(">> Recovery: Skipping active target (different subnet)"));
            setPhase(defaultTargets);
            setAttempt(0);
            co_return true;
        }
    }
    // m_attempt counts attempts already started. With a limit of 3, calls that find 0, 1 and 2
    // connect as attempts 1, 2 and 3; the call that finds 3 moves on. The last failure is thus
    // still followed by a pause.
    if (!last || m_attempt >= kLastTargetAttempts) {
        setPhase(defaultTargets);
        setAttempt(0);
        co_return true;
    }
    const int attempt = m_attempt + 1;
    setAttempt(attempt);
    m_link.log(QStringLiteral(">> Recovery: Trying active target (attempt %1/%2)...").arg(attempt).arg(kLastTargetAttempts));
    // A last target without a stored port is tried on the access point's port.
    const bool failed = co_await tryCandidate(run, *last, m_link.lastConnectedPort().value_or(kAccessPointPort));
    if (!self || !failed)
        co_return false;
    m_link.log(QStringLiteral(">> Recovery attempt %1 failed").arg(attempt));
    retryLater(run);
    co_return false;
}

QCoro::Task<bool> PhasedRecovery::tryDefaultTargets(quint64 run)
{
    QPointer<PhasedRecovery> self(this);
    const std::optional<QString> last = m_link.lastConnectedIp();
    QList<SavedTarget> defaults;
    try {
        QCoro::Task<QList<SavedTarget>> reading = m_link.savedTargets().getDefaultDevices();
        defaults = co_await std::move(reading);
    } catch (const std::exception &) {
        defaults.clear(); // a failed read is the same as none
    }
    if (!self || !runGoesOn(run))
        co_return false;
    QList<SavedTarget> kept;
    for (const SavedTarget &target : std::as_const(defaults)) {
        // The last target had its attempts in the phase before, so it is left out here.
        if (last && target.address == *last)
            continue;
        const bool local = co_await reachable(target.address);
        if (!self || !runGoesOn(run))
            co_return false;
        if (local)
            kept.append(target);
    }
    if (kept.isEmpty())
        m_link.log(QStringLiteral(">> Recovery: No reachable default targets"));
    // Each default target gets one attempt, and the next follows without a pause. The list is a
    // local copy, so it stays valid across the waits.
    for (const SavedTarget &target : std::as_const(kept)) {
        m_link.log(QStringLiteral(">> Recovery: Trying default %1...").arg(target.name));
        const bool failed = co_await tryCandidate(run, target.address, target.port);
        if (!self || !failed)
            co_return false;
        m_link.log(QStringLiteral(">> Recovery: %1 failed").arg(target.name));
    }
    setPhase(scanDialog);
    co_return true;
}

void PhasedRecovery::openScanDialog()
{
    m_link.log(QStringLiteral(">> Recovery: Opening network scan..."));
    const std::optional<QString> last = m_link.lastConnectedIp();
    const QString where = last ? QStringLiteral("target at ") + *last : QStringLiteral("default target");
    // Spawned and not awaited: the run ends while the dialog may stay open for long. Without a
    // last target the message reads "Could not reach default target. Scanning for devices...".
    GuardedZone::spawn(showAutoScanPopup(QStringLiteral("Could not reach ") + where + QStringLiteral(". Scanning for devices...")));
    setPhase(idle);
}

QCoro::Task<> PhasedRecovery::showAutoScanPopup(QString message)
{
    // The dialog's one scan may end before the target is back: while it stands open, the poll
    // keeps probing the likely addresses, and a link it brings back closes the dialog.
    if (m_isAutoScanPopupShowing) {
        // A second request opens no second dialog and its message is dropped; it just makes sure
        // that the poll runs.
        keepPolling();
        co_return;
    }
    QPointer<PhasedRecovery> self(this);
    // Set before the first wait, so a request arriving while the dialog is open takes the branch
    // above.
    setAutoScanPopupShowing(true);
    keepPolling();
    // Stays empty when the dialog throws, so a failure is handled like a dialog closed without a
    // choice.
    std::optional<ScanChoice> chosen;
    try {
        chosen = co_await m_dialogs->showAutoScan(std::move(message));
    } catch (const std::exception &e) {
        qCWarning(lcConnection).noquote() << QStringLiteral("The scan dialog failed: ") + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return;
    setAutoScanPopupShowing(false);
    if (m_link.isDisposing())
        co_return;
    if (chosen) {
        // The operator's (or the dialog's own) choice: no probe of the poll connects elsewhere.
        stopBackgroundPoll();
        // Recorded before the test below, so the choice becomes the last target even when the
        // present link is kept.
        m_link.setLastConnected(chosen->address, chosen->port);
        // The link may have come back while the dialog was open: a choice of the target it is on
        // keeps it; another target is connected in its place.
        if (m_link.isConnected() && m_link.ipAddress() == chosen->address && m_link.port() == chosen->port)
            co_return;
        co_await m_link.connectToAddress(chosen->address, chosen->port);
    } else {
        // Without a choice the search goes on in the background after the dialog has closed.
        keepPolling();
    }
}

void PhasedRecovery::keepPolling()
{
    // A running poll is left alone: a restart would raise m_pollRun and end a tick in the middle
    // of its probes.
    if (!m_pollTimer)
        startBackgroundPoll();
}

void PhasedRecovery::startBackgroundPoll()
{
    // Stops the old poll before the conditions are tested, so a refused start leaves no poll
    // running.
    stopBackgroundPoll();
    if (!m_link.autoConnectEnabled() || m_link.isConnected() || m_link.isDisposing() || waitsAtAWrongTarget())
        return;
    // The interval is written out in this text and does not follow kPollIntervalMs.
    m_link.log(QStringLiteral(">> Background scan: polling every 5s..."));
    QPointer<PhasedRecovery> self(this);
    m_pollTimer = Clock::instance().periodic(kPollIntervalMs, [self] {
        if (self)
            GuardedZone::spawn(self->backgroundPollTick());
    });
    emit backgroundPollRunningChanged();
}

void PhasedRecovery::stopBackgroundPoll()
{
    ++m_pollRun; // a tick still probing ends at its next wait, without connecting
    const bool wasRunning = m_pollTimer != nullptr;
    m_pollTimer.reset();
    // Cleared here because a tick that was stopped no longer touches the flag. Left set, it would
    // make the ticks of the next poll return at once.
    setPolling(false);
    if (wasRunning)
        emit backgroundPollRunningChanged();
}

QCoro::Task<> PhasedRecovery::backgroundPollTick()
{
    QPointer<PhasedRecovery> self(this);
    if (m_link.isDisposing() || m_link.isConnected() || waitsAtAWrongTarget()) {
        stopBackgroundPoll();
        co_return;
    }
    // A tick still probing when the next one is due: the next one does nothing.
    if (m_isPolling)
        co_return;
    setPolling(true);
    const quint64 poll = m_pollRun;
    // False once the poll was stopped or restarted meanwhile: this tick then ends quietly.
    auto goesOn = [&self, this, poll] { return self && poll == m_pollRun; };
    try {
        std::vector<std::pair<QString, int>> candidates;
        // Candidates keep the order access point, last target, defaults, and an address is listed
        // once whatever its port. A default target that shares the last target's address but has
        // another port is dropped, and the last target's port is used.
        auto add = [&candidates](const QString &address, int port) {
            for (const auto &candidate : candidates)
                if (candidate.first == address)
                    return;
            candidates.emplace_back(address, port);
        };
        if (co_await reachable(kAccessPoint))
            add(kAccessPoint, kAccessPointPort);
        if (!goesOn())
            co_return;
        const std::optional<QString> last = m_link.lastConnectedIp();
        if (last && *last != kAccessPoint && co_await reachable(*last))
            add(*last, m_link.lastConnectedPort().value_or(kAccessPointPort));
        if (!goesOn())
            co_return;
        const QList<SavedTarget> defaults = co_await m_link.savedTargets().getDefaultDevices();
        if (!goesOn())
            co_return;
        for (const SavedTarget &target : defaults) {
            bool known = false;
            for (const auto &candidate : candidates)
                known = known || candidate.first == target.address;
            // An address already listed is not checked again, which saves a wait; `add` would drop
            // it anyway.
            if (!known && co_await reachable(target.address))
                add(target.address, target.port);
            if (!goesOn())
                co_return;
        }
        for (const auto &[address, port] : candidates) {
            if (m_link.isDisposing() || m_link.isConnected())
                break;
            // Still probed by an earlier tick.
            if (m_probing.contains(address))
                continue;
            const bool open = co_await quickTcpCheck(address, port);
            if (!goesOn())
                co_return;
            // The link is looked at again because another connect may have brought it up during
            // the probe.
            if (open && !m_link.isDisposing() && !m_link.isConnected()) {
                // Stopping first raises m_pollRun, so goesOn() is false from here on: this tick
                // leaves the polling flag alone afterwards, even if the connect throws, and no
                // further tick starts a rival connect.
                stopBackgroundPoll();
                m_link.log(QStringLiteral(">> Background scan: found target at %1, connecting...").arg(address));
                m_link.setIpAddress(address);
                m_link.setPort(port);
                m_link.setLastConnected(address, port);
                co_await m_link.connectToTarget();
                co_return;
            }
        }
    } catch (const std::exception &) {
        // A failed read or probe ends this tick; the next one tries again.
    }
    // Also reached after an exception or the break above; clearing the flag lets the next tick
    // probe again.
    if (goesOn())
        setPolling(false);
}

QCoro::Task<bool> PhasedRecovery::quickTcpCheck(QString address, int port)
{
    QPointer<PhasedRecovery> self(this);
    // Marks the address while its probe is open. A poll that was stopped and restarted meanwhile
    // skips it and does not open a second connection there.
    m_probing.insert(address);
    auto *outcome = new ProbeOutcome(this);
    LinkTransport *transport = m_transports.createTransport(outcome);
    connect(transport, &LinkTransport::connected, outcome, [outcome] { outcome->settle(true); });
    connect(transport, &LinkTransport::disconnected, outcome, [outcome] { outcome->settle(false); });
    connect(transport, &LinkTransport::errorOccurred, outcome, [outcome] { outcome->settle(false); });
    // The time-out settles the same outcome as the transport's signals. Whichever comes first
    // decides, and settle() ignores the rest.
    std::unique_ptr<TimerHandle> timeout =
        Clock::instance().singleShot(kProbeTimeoutMs, [outcome] { outcome->settle(false); });
    // Prepared before connectToHost, which may answer at once; in that case the result is already
    // there and the wait below is skipped.
    auto settled = qCoro(outcome, &ProbeOutcome::settled);
    transport->connectToHost(address, quint16(port));
    if (!outcome->result)
        co_await std::move(settled);
    const bool opened = outcome->result.value_or(false);
    // The timer's callback holds a bare pointer to `outcome`, so the timer goes before the object
    // is released.
    timeout.reset();
    transport->close();
    // Deleted later because this coroutine may be running inside the object's own `settled`
    // signal, where a direct delete would destroy the sender during its emission.
    outcome->deleteLater();
    if (self)
        m_probing.remove(address);
    co_return opened;
}

void PhasedRecovery::setPhase(int phase)
{
    // An unchanged value emits nothing, so cancelling an idle recovery stays silent. The member is
    // written before the signal, so handlers read the new phase; the setters below keep the same
    // order.
    if (m_phase == phase)
        return;
    m_phase = phase;
    emit recoveryPhaseChanged();
}

void PhasedRecovery::setAttempt(int attempt)
{
    if (m_attempt == attempt)
        return;
    m_attempt = attempt;
    emit recoveryAttemptChanged();
}

void PhasedRecovery::setAutoScanPopupShowing(bool showing)
{
    if (m_isAutoScanPopupShowing == showing)
        return;
    m_isAutoScanPopupShowing = showing;
    emit isAutoScanPopupShowingChanged();
}

void PhasedRecovery::setPolling(bool polling)
{
    if (m_isPolling == polling)
        return;
    m_isPolling = polling;
    emit isPollingChanged();
}

#include "phased_recovery.moc"
