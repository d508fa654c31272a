/*
 * Draws from a match configuration the values its series depend on, and answers questions about
 * them through the rules' functions. The event is settled first, since whether the session is a 25
 * m one follows from it and later answers read both.
 */
#include "match/series_format.h"

#include "data/match_config.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"
#include "rules/stage_25m.h"

SeriesFormat SeriesFormat::of(const MatchConfig &config)
{
    SeriesFormat format;
    format.mode = config.mode;
    format.event = config.eventType;
    if (!format.event && config.player)
        format.event = config.player->currentEventType();
    // Without an event from either source the session does not count as a 25 m one.
    format.is25mSession = format.event && is25mEvent(*format.event);
    format.totalShots = config.totalShots;
    return format;
}

int SeriesFormat::shotsPerSeries(int seriesIndex) const
{
    // A custom count left set has no effect outside a 25 m session.
    return ::shotsPerSeries(mode, event, seriesIndex, is25mSession ? customSeriesShots : std::nullopt);
}

int SeriesFormat::seriesCount() const
{
    const std::optional<MatchMode25m> format25m =
        event == EventType::rapidFire25m ? std::optional(MatchMode25m::rapidFire) : std::nullopt;
    return ::seriesCount(mode, event, format25m, totalShots);
}

bool SeriesFormat::refusesShotsBeyondTotal() const
{
    const ModeTraits &traits = modeTraits(mode);
    return traits.freePractice || (traits.isIssfMatch && !is25mSession) || has25mCourse();
}

bool SeriesFormat::has25mCourse() const
{
    // Tests the session first, so the fallback event below never makes another session a course.
    return is25mSession && totalSeriesFor25mMatch() < kOpenEnded25mSeries;
}

int SeriesFormat::totalSeriesFor25mMatch() const
{
    return ::totalSeriesFor25mMatch(event.value_or(EventType::standardPistol25m), format25mForMode(mode), mode);
}

bool isFinalsMode(MatchMode mode)
{
    return modeTraits(mode).isFinal;
}
