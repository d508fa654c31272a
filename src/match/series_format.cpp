#include "match/series_format.h"

#include "rules/match_format.h"

int SeriesFormat::shotsPerSeries(int seriesIndex) const
{
    return ::shotsPerSeries(mode, event, seriesIndex, is25mSession ? customSeriesShots : std::nullopt);
}

int SeriesFormat::totalSeriesFor25mMatch() const
{
    return mode == MatchMode::match60 ? 12 : 6;
}

bool isFinalsMode(MatchMode mode)
{
    return mode == MatchMode::finals || mode == MatchMode::txFinalsComp;
}
