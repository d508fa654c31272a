#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

class Clock;

// Counts wrong PINs per player, in memory only. After five wrong PINs in a row a player's PIN is
// refused unchecked for 30 seconds; every further wrong PIN after a wait doubles the wait (up to
// 15 minutes). A right PIN clears the count. Lives as long as the application, so making the
// player list afresh does not reset it.
class PinAttemptLimiter
{
public:
    static constexpr int kFreeAttempts = 5;
    static constexpr qint64 kFirstWaitMs = 30'000;
    static constexpr qint64 kLongestWaitMs = 15 * 60'000;

    explicit PinAttemptLimiter(Clock &clock) : m_clock(clock) {}

    // Milliseconds until the player's PIN may be tried again; 0 when it may be tried now.
    qint64 remainingWaitMs(const QString &playerId) const;
    // Records a wrong PIN; returns the wait it started (0 when none).
    qint64 recordFailure(const QString &playerId);
    void recordSuccess(const QString &playerId);
    // Wrong PINs in a row so far.
    int failures(const QString &playerId) const { return m_entries.value(playerId).failures; }

private:
    struct Entry
    {
        int failures = 0;
        qint64 lockedUntilMs = 0;
    };

    Clock &m_clock;
    QHash<QString, Entry> m_entries;
};
