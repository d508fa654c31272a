/*
 * Counts a repeating cycle of rest and firing down in whole seconds and publishes every step as a
 * state. startTimer() publishes the first state and starts a periodic timer; tick() then works out
 * phase and count, reading the durations back from the published state. Only the count and the
 * rest flag are kept in the service itself.
 */
#include "announce/tabata_service.h"

#include "announce/log_category.h"

void TabataStateNotifier::setValue(const TabataState &value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed(m_value);
}

TabataService::TabataService(QObject *parent)
    : QObject(parent)
    , m_stateNotifier(new TabataStateNotifier(this))
{
}

TabataService::~TabataService() = default;

void TabataService::startTimer(std::chrono::milliseconds alertDuration, std::chrono::milliseconds firingDuration,
                               std::chrono::milliseconds restDuration)
{
    m_timer.reset();
    if (!m_stateNotifier)
        return;

    // Listeners are called from here, before the new timer exists, so isCounting() is still false
    // for them.
    m_stateNotifier->setValue(TabataState::atRestStart(alertDuration, firingDuration, restDuration));

    m_remainingSeconds = TabataState::wholeSeconds(restDuration);
    m_isRestPhase = true;
    qCInfo(lcAnnounce).noquote() << QStringLiteral("Starting tabata timer with Rest: %1s, Alert: %2s, Fire: %3s")
                                        .arg(TabataState::wholeSeconds(restDuration))
                                        .arg(TabataState::wholeSeconds(alertDuration))
                                        .arg(TabataState::wholeSeconds(firingDuration));
    startCountdown();
}

void TabataService::startCountdown()
{
    m_timer.reset();
    m_timer = Clock::instance().periodic(1000, [this] { tick(); });
}

void TabataService::tick()
{
    if (!m_stateNotifier)
        return;
    // A reference to the held value, not a copy: after setValue() at the end it shows the new
    // state.
    const TabataState &state = m_stateNotifier->value();
    --m_remainingSeconds;
    qCInfo(lcAnnounce).noquote() << QStringLiteral("Tabata timer: %1 seconds remaining. Current phase: %2. Is rest: %3")
                                        .arg(m_remainingSeconds)
                                        .arg(textForm(state.currentPhase), m_isRestPhase ? QStringLiteral("true") : QStringLiteral("false"));

    TabataPhase phase = state.currentPhase;
    if (m_isRestPhase) {
        if (m_remainingSeconds > 0) {
            // Alert is the tail of rest, not extra time. With rest 10, alert 3 and firing 5,
            // counts 9 to 4 are rest, 3 to 1 are alert, and the next tick starts firing at 5, so a
            // cycle takes 15 seconds.
            if (m_remainingSeconds > TabataState::wholeSeconds(state.alertDuration)) {
                phase = TabataPhase::rest;
                qCDebug(lcAnnounce) << "In REST phase";
            } else {
                phase = TabataPhase::alert;
                qCDebug(lcAnnounce) << "In ALERT phase";
            }
        } else {
            m_isRestPhase = false;
            // The full firing count replaces the 0, so listeners see 1 followed by 5.
            m_remainingSeconds = TabataState::wholeSeconds(state.firingDuration);
            phase = TabataPhase::firing;
            qCDebug(lcAnnounce) << "Transitioning to FIRING phase";
        }
    } else {
        if (m_remainingSeconds < 1) {
            m_isRestPhase = true;
            m_remainingSeconds = TabataState::wholeSeconds(state.restDuration);
            phase = TabataPhase::rest;
            qCDebug(lcAnnounce) << "Transitioning to REST phase";
        } else {
            phase = TabataPhase::firing;
            qCDebug(lcAnnounce) << "In FIRING phase";
        }
    }
    m_stateNotifier->setValue(state.copyWith(phase, std::chrono::seconds(m_remainingSeconds)));
}

void TabataService::dispose()
{
    // The timer goes first so that no tick follows. Deleting the holder clears the QPointer, which
    // makes stateNotifier() return nullptr and a second dispose() harmless.
    m_timer.reset();
    delete m_stateNotifier.data();
}
