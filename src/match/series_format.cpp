#include "match/series_format.h"

#include "rules/match_format.h"
#include "rules/mode_traits.h"
#include "rules/stage_25m.h"

int SeriesFormat::shotsPerSeries(int seriesIndex) const
{
    return ::shotsPerSeries(mode, event, seriesIndex, is25mSession ? customSeriesShots : std::nullopt);
}

int SeriesFormat::totalSeriesFor25mMatch() const
{
    return ::totalSeriesFor25mMatch(event.value_or(EventType::standardPistol25m), format25mForMode(mode), mode);
}

bool isFinalsMode(MatchMode mode)
{
    return modeTraits(mode).isFinal;
}
