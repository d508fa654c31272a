#include "match/series_format.h"

int SeriesFormat::shotsPerSeries(int seriesIndex) const
{
    if (event == EventType::rapidFire25m)
        return 5;
    if (is25mSession && customSeriesShots)
        return *customSeriesShots;
    if (is25mSession)
        return 5;
    if (isFinalsMode(mode))
        return seriesIndex <= 1 ? 5 : 2;
    return 10;
}

int SeriesFormat::totalSeriesFor25mMatch() const
{
    return mode == MatchMode::match60 ? 12 : 6;
}

bool isFinalsMode(MatchMode mode)
{
    return mode == MatchMode::finals || mode == MatchMode::txFinalsComp;
}
