/*
 * Turns a player's run of wrong PINs into a waiting time, kept as a count and an end time in the
 * records. recordFailure() counts even during a wait, so callers ask remainingWaitMs() first.
 */
#include "players/pin_attempt_limiter.h"

#include "core/clock.h"

#include <algorithm>

qint64 PinAttemptLimiter::remainingWaitMs(const QString &playerId) const
{
    const AttemptRecord record = m_records.read(key(playerId));
    return std::clamp<qint64>(record.lockedUntilMs - m_clock.nowMs(), 0, kLongestWaitMs);
}

qint64 PinAttemptLimiter::recordFailure(const QString &playerId)
{
    AttemptRecord record = m_records.read(key(playerId));
    ++record.failures;
    qint64 wait = 0;
    if (record.failures >= kFreeAttempts) {
        // The fifth wrong PIN waits 30 s, the sixth 60 s, the seventh 120 s, ...
        const int doublings = std::min(record.failures - kFreeAttempts, 20);
        // The tenth wrong PIN would wait 960 s and is held at 900 s; limiting the doublings keeps
        // the shift from overflowing.
        wait = std::min(kLongestWaitMs, kFirstWaitMs << doublings);
        record.lockedUntilMs = m_clock.nowMs() + wait;
    }
    m_records.write(key(playerId), record);
    return wait;
}

void PinAttemptLimiter::recordSuccess(const QString &playerId)
{
    m_records.write(key(playerId), {});
}
