#include "players/pin_attempt_limiter.h"

#include "core/clock.h"

#include <algorithm>

qint64 PinAttemptLimiter::remainingWaitMs(const QString &playerId) const
{
    const auto found = m_entries.constFind(playerId);
    if (found == m_entries.cend())
        return 0;
    return std::max<qint64>(0, found->lockedUntilMs - m_clock.nowMs());
}

qint64 PinAttemptLimiter::recordFailure(const QString &playerId)
{
    Entry &entry = m_entries[playerId];
    ++entry.failures;
    if (entry.failures < kFreeAttempts)
        return 0;
    // The fifth wrong PIN waits 30 s, the sixth 60 s, the seventh 120 s, ...
    const int doublings = std::min(entry.failures - kFreeAttempts, 20);
    const qint64 wait = std::min(kLongestWaitMs, kFirstWaitMs << doublings);
    entry.lockedUntilMs = m_clock.nowMs() + wait;
    return wait;
}

void PinAttemptLimiter::recordSuccess(const QString &playerId)
{
    m_entries.remove(playerId);
}
