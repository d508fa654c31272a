#pragma once

#include "data/competition_records.h"
#include "data/enums.h"
#include "data/player.h"
#include "rules/match_format.h"

#include <QList>
#include <QString>

#include <optional>

// The values MatchConfig::copyWith may replace besides the event; an empty value keeps the current one.
struct MatchConfigChanges
{
    std::optional<QString> competitionEventCode;
    std::optional<QString> competitionFile;
    std::optional<QString> difficultyLevel;
    std::optional<QList<FinalsEntry>> txFinalsOpponents;
    std::optional<CompetitorResult> shadowMatchOpponent;
    std::optional<int> totalShots;
};

// The preset a scoring screen opens with: the match format (times, shots, clock direction, the
// 25 m format) with the mode, player and event, and the simulations' extras. Never stored.
struct MatchConfig : MatchFormat
{
    MatchMode mode = MatchMode::practice;
    std::optional<Player> player;
    std::optional<EventType> eventType;
    std::optional<CompetitorResult> shadowMatchOpponent;
    std::optional<QString> competitionFile;
    std::optional<QString> competitionEventCode;
    std::optional<QList<FinalsEntry>> txFinalsOpponents;
    std::optional<QString> difficultyLevel;

    // The preset of a mode for a player (or none): the 25 m and 50 m events have their own tables,
    // the 10 m events and "no event" follow the mode table.
    static MatchConfig fromMode(MatchMode mode, const std::optional<Player> &player);

    // A new preset with the given event and each given change; every other field kept.
    MatchConfig copyWith(std::optional<EventType> newEventType, const MatchConfigChanges &changes = {}) const;

    // The number of series a new match starts with.
    int totalSeries() const;
    // The target family of the event, or from the player's air-pistol flag without an event.
    TargetType getTargetType() const;
};
