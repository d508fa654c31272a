#include "data/match_config.h"

#include "data/session.h"

namespace {

constexpr int kPracticeDuration = 86400;
constexpr int kPracticeShots = 999;

MatchConfig practiceRow(MatchMode mode)
{
    MatchConfig c;
    c.mode = mode;
    c.matchDuration = kPracticeDuration;
    c.totalShots = kPracticeShots;
    c.timerMode = TimerMode::countUp;
    return c;
}

MatchConfig countDownRow(MatchMode mode, bool prep, bool sighting, int duration, int shots, int prepTime, int sightingTime)
{
    MatchConfig c;
    c.mode = mode;
    c.includePrepTime = prep;
    c.includeSightingTime = sighting;
    c.matchDuration = duration;
    c.totalShots = shots;
    c.prepTime = prepTime;
    c.sightingTime = sightingTime;
    c.timerMode = TimerMode::countDown;
    return c;
}

MatchConfig modeTable(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return practiceRow(mode);
    case MatchMode::match40:
        return countDownRow(mode, false, true, 3000, 40, 0, 900);
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
        return countDownRow(mode, false, true, 3000, 24, 0, 300);
    case MatchMode::match60:
    case MatchMode::txAcademy:
    case MatchMode::catchMe:
    case MatchMode::txSpread:
    case MatchMode::shadowMatch:
    case MatchMode::championshipSim:
    case MatchMode::rankMe:
        return countDownRow(mode, false, true, 4500, 60, 0, 900);
    }
    return countDownRow(mode, false, true, 4500, 60, 0, 900);
}

MatchConfig table25m(MatchMode mode, EventType event)
{
    if (mode == MatchMode::practice)
        return practiceRow(mode);
    struct Row {
        int duration, shots, prep;
    };
    Row full{7200, 60, 900};
    Row shortRow{3600, 30, 600};
    switch (event) {
    case EventType::standardPistol25m:
        full = {10800, 60, 900};
        shortRow = {3600, 20, 600};
        break;
    case EventType::rapidFire25m:
        full = {5400, 60, 900};
        shortRow = {3000, 30, 600};
        break;
    default: // sports pistol and centre fire share their rows
        break;
    }
    const Row &r = mode == MatchMode::match60 ? full : shortRow;
    return countDownRow(mode, true, true, r.duration, r.shots, r.prep, r.prep);
}

MatchConfig table50m(MatchMode mode, EventType event)
{
    if (mode == MatchMode::practice)
        return practiceRow(mode);
    const bool full = mode == MatchMode::match60;
    switch (event) {
    case EventType::rifleProne50m:
        return full ? countDownRow(mode, false, true, 3000, 60, 0, 900) : countDownRow(mode, false, true, 2100, 40, 0, 900);
    case EventType::rifle3P50m:
        if (full)
            return countDownRow(mode, false, true, 5400, 60, 0, 900);
        if (mode == MatchMode::finals)
            return countDownRow(mode, false, false, 2400, 35, 0, 0);
        return countDownRow(mode, false, true, 2700, 30, 0, 900);
    default: // free pistol
        return full ? countDownRow(mode, true, true, 5400, 60, 900, 900) : countDownRow(mode, true, true, 2700, 30, 900, 900);
    }
}

} // namespace

MatchConfig MatchConfig::fromMode(MatchMode mode, const std::optional<Player> &player)
{
    const std::optional<EventType> event = player ? std::optional(player->currentEventType()) : std::nullopt;
    MatchConfig c;
    if (event && is25mEvent(*event)) {
        c = table25m(mode, *event);
        if (*event == EventType::rapidFire25m)
            c.matchMode25m = MatchMode25m::rapidFire;
    } else if (event && is50mEvent(*event)) {
        c = table50m(mode, *event);
    } else {
        c = modeTable(mode);
    }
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
    if (matchMode25m)
        return 6;
    if (eventType == EventType::rifle3P50m) {
        if (mode == MatchMode::practice)
            return 6;
        if (mode == MatchMode::finals)
            return 5;
        return totalShots / 10;
    }
    switch (mode) {
    case MatchMode::match40:
        return 4;
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
        return 9;
    default:
        return 6;
    }
}

TargetType MatchConfig::getTargetType() const
{
    if (eventType)
        return targetFamily(*eventType);
    return player && !player->isAirPistol ? TargetType::airRifle : TargetType::airPistol;
}

MatchConfig Session::getMatchConfig(const std::optional<Player> &player) const
{
    MatchConfig c;
    c.mode = matchType;
    c.includePrepTime = includedPrepTime;
    c.includeSightingTime = includedSightingTime;
    c.matchDuration = remainingTime;
    c.totalShots = shotsRemaining;
    c.prepTime = 900;
    c.sightingTime = 900;
    c.timerMode = TimerMode::countDown;
    c.player = player;
    return c;
}
