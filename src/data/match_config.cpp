#include "data/match_config.h"

#include "data/session.h"

#include <algorithm>

MatchConfig MatchConfig::fromMode(MatchMode mode, const std::optional<Player> &player)
{
    const std::optional<EventType> event = player ? std::optional(player->currentEventType()) : std::nullopt;
    MatchConfig c;
    static_cast<MatchFormat &>(c) = matchFormat(mode, event);
    c.mode = mode;
    c.player = player;
    c.eventType = event;
    return c;
}

MatchConfig MatchConfig::copyWith(std::optional<EventType> newEventType, const MatchConfigChanges &changes) const
{
    MatchConfig c = *this;
    c.eventType = newEventType;
    if (changes.competitionEventCode)
        c.competitionEventCode = changes.competitionEventCode;
    if (changes.competitionFile)
        c.competitionFile = changes.competitionFile;
    if (changes.difficultyLevel)
        c.difficultyLevel = changes.difficultyLevel;
    if (changes.txFinalsOpponents)
        c.txFinalsOpponents = changes.txFinalsOpponents;
    if (changes.shadowMatchOpponent)
        c.shadowMatchOpponent = changes.shadowMatchOpponent;
    if (changes.totalShots)
        c.totalShots = *changes.totalShots;
    return c;
}

int MatchConfig::totalSeries() const
{
    return seriesCount(mode, eventType, matchMode25m, totalShots);
}

TargetType MatchConfig::getTargetType() const
{
    if (eventType)
        return targetFamily(*eventType);
    return player && !player->isAirPistol ? TargetType::airRifle : TargetType::airPistol;
}

MatchFormat Session::ownFormat() const
{
    MatchFormat format = matchFormat(matchType, eventType);
    format.includePrepTime = format.includePrepTime || includedPrepTime;
    format.includeSightingTime = format.includeSightingTime || includedSightingTime;
    return format;
}

MatchConfig Session::getMatchConfig(const std::optional<Player> &player) const
{
    const MatchFormat format = ownFormat();
    MatchConfig c;
    c.mode = matchType;
    // A resumed practice has no phases, a resumed Half Match its 15 minutes of sighting: as the
    // review of the stored session says.
    c.includePrepTime = format.includePrepTime;
    c.includeSightingTime = format.includeSightingTime;
    c.matchDuration = remainingTime;
    c.totalShots = matchTotalShots();
    c.prepTime = format.prepTime;
    c.sightingTime = format.sightingTime;
    c.timerMode = TimerMode::countDown;
    c.player = player;
    // The event the session was shot in, whatever the player's event is now: its face, formats,
    // positions and names, and the event its row keeps.
    c.eventType = eventType;
    return c;
}
