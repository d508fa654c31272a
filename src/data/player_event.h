#pragma once

#include "core/clock.h"
#include "data/enums.h"
#include "data/record_format_error.h"

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

// One event registered for a player: a player_events row with its own statistics.
struct PlayerEvent
{
    std::optional<qint64> id; // row identifier, given by the database
    QString playerId;
    EventType eventType = EventType::airPistol10m;
    bool isPrimary = false;
    double bestScore = 0.0;
    double avgScore = 0.0;
    int totalSessions = 0;
    QDateTime addedAt = Clock::instance().now();
    std::optional<QDateTime> lastUsedAt;
    // Not stored: the best and the mean of the whole-ring totals of the event's complete sessions,
    // derived by the player store's readers beside bestScore and avgScore (their decimal totals),
    // for an event whose screens show whole rings. The mean is kept to its tenths, not rounded.
    double bestWholeScore = 0.0;
    double avgWholeScore = 0.0;

    // "id" only when set; eventType by value name; isPrimary 1/0; times as ISO-8601 text.
    QVariantMap toMap() const;
    // Throws RecordFormatError for a missing player id, a date that does not parse or a value of
    // the wrong kind. An unknown event name reads as airPistol10m.
    static PlayerEvent fromMap(const QVariantMap &map);

    // "PlayerEvent(playerId: p1, event: 10m Air Rifle, sessions: 3)"
    QString toString() const;

    // Equal when playerId and eventType are equal.
    bool operator==(const PlayerEvent &other) const;
};

size_t qHash(const PlayerEvent &event, size_t seed = 0);
