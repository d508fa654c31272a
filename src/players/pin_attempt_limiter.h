#pragma once

#include "data/attempt_records.h"

#include <QDateTime>
#include <QHash>
#include <QString>

class Clock;

// Counts wrong PINs per player in its AttemptRecords (the settings store in the application), so
// neither a new player list nor a restart of the application gives fresh tries. After five wrong
// PINs in a row a player's PIN is refused unchecked for 30 seconds; every further wrong PIN after
// a wait doubles the wait (up to 15 minutes). A right PIN clears the count. A wait that reaches
// further ahead than the longest one (the computer's clock was set back) counts as the longest.
class PinAttemptLimiter
{
public:
    static constexpr int kFreeAttempts = 5;
    static constexpr qint64 kFirstWaitMs = 30'000;
    static constexpr qint64 kLongestWaitMs = 15 * 60'000;

    // Without records, the counts live in memory for as long as the limiter.
    explicit PinAttemptLimiter(Clock &clock, AttemptRecords *records = nullptr)
        : m_clock(clock), m_records(records ? *records : m_memory)
    {
    }

    // Milliseconds until the player's PIN may be tried again; 0 when it may be tried now.
    qint64 remainingWaitMs(const QString &playerId) const;
    // Records a wrong PIN; returns the wait it started (0 when none).
    qint64 recordFailure(const QString &playerId);
    void recordSuccess(const QString &playerId);
    // Wrong PINs in a row so far.
    int failures(const QString &playerId) const { return m_records.read(key(playerId)).failures; }

    // The records' key of a player's PIN.
    static QString key(const QString &playerId) { return QStringLiteral("player_pin_") + playerId; }

private:
    Clock &m_clock;
    MemoryAttemptRecords m_memory;
    AttemptRecords &m_records;
};
