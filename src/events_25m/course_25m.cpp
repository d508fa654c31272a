// The course of a 25 m session: its stages and series by the rules' tables, and the totals.

#include "events_25m/course_25m.h"

#include "events_25m/timer_25m.h"
#include "match/series_book.h"
#include "rules/decimal_total.h"

#include <algorithm>

// Answers where a 25 m match stands by combining three sources: the event and shots from the
// series book, the current stage from the timer, and the format set on this object. Totals are
// computed afresh on each call, so they follow the book and the timer. Stage questions must
// therefore be asked before the timer moves to the next stage.
Course25m::Course25m(const SeriesBook &book, const Timer25m &timer, MatchMode mode)
    : m_book(book), m_timer(timer), m_mode(mode)
{
}

std::optional<EventType> Course25m::event() const
{
    return m_book.format().event;
}

bool Course25m::isSportsPistolFormat25m() const
{
    const std::optional<EventType> current = event();
    return current && isSportsPistolFormat(*current);
}

SeriesRange25m Course25m::getSeriesRangeForStage(StageType25m stage) const
{
    // Without an event the standard pistol stands in, as it does for the stage and the series
    // count, so the three answers agree.
    return seriesRangeForStage(event().value_or(EventType::standardPistol25m), m_matchMode25m, stage,
                               m_timer.series25m());
}

StageType25m Course25m::getStageFor25mSeries(int series) const
{
    return stageFor25mSeries(event().value_or(EventType::standardPistol25m), m_matchMode25m, series,
                             m_timer.stage25m());
}

bool Course25m::isLastSeriesInStage(int series) const
{
    return series == getSeriesRangeForStage(m_timer.stage25m()).last;
}

int Course25m::getTotalSeriesFor25mMatch() const
{
    return totalSeriesFor25mMatch(event().value_or(EventType::standardPistol25m), m_matchMode25m, m_mode);
}

double Course25m::matchShotTotal(int seriesIndex) const
{
    const QList<Series> &series = m_book.series();
    // An index outside the book counts as zero instead of reading past the list.
    if (seriesIndex < 0 || seriesIndex >= series.size())
        return 0.0;
    return DecimalTotal::sum(series[seriesIndex].shots, [](const Shot &shot) { return shot.decimalScore; });
}

double Course25m::calculate25mSeriesScore() const
{
    return matchShotTotal(m_book.currentSeriesIndex());
}

double Course25m::calculate25mStageScore() const
{
    const SeriesRange25m range = getSeriesRangeForStage(m_timer.stage25m());
    // Ranges count series from 1 and the book's list from 0. For a range of 5 to 8 with six series
    // in the book, the loop adds series 5 and 6, at indices 4 and 5.
    const int last = std::min(range.last, m_book.seriesCount());
    double total = 0.0;
    for (int i = range.first; i <= last; ++i)
        total = DecimalTotal::add(total, matchShotTotal(i - 1));
    return total;
}
