#pragma once

#include "data/enums.h"
#include "rules/stage_25m.h"

#include <optional>

class SeriesBook;
class Timer25m;

// The series timing the 25 m start dialog chose: timed by the stage (neither flag), a custom
// series with its own green time and shot count, or free series (no commands, no timer).
struct SeriesTiming25m
{
    bool freeSeries = false;
    bool customSeries = false;
    int customSeconds = 60;
    int customShots = 5;
};

// The course of a 25 m session: its event and format, the series timing chosen, where the stages
// lie in the match's series and how many series the match has, and the totals of the current
// series and stage, read from the series book. The 25 m events decide by it and set its format
// and timing; the stage and series it asks about are the target's as the timer holds them.
class Course25m
{
public:
    // The book and the timer outlive the course.
    Course25m(const SeriesBook &book, const Timer25m &timer, MatchMode mode);

    // The session's event: the preset's, else the player's current one.
    std::optional<EventType> event() const;
    bool isSportsPistolFormat25m() const;
    MatchMode mode() const { return m_mode; }
    std::optional<MatchMode25mStandard> matchMode25m() const { return m_matchMode25m; }
    void setMatchMode25m(MatchMode25mStandard format) { m_matchMode25m = format; }
    const SeriesTiming25m &timing() const { return m_timing; }
    void setTiming(const SeriesTiming25m &timing) { m_timing = timing; }

    // The series of a stage, first and last, both included.
    SeriesRange25m getSeriesRangeForStage(StageType25m stage) const;
    StageType25m getStageFor25mSeries(int series) const;
    // The series is the last of the current stage's range.
    bool isLastSeriesInStage(int series) const;
    int getTotalSeriesFor25mMatch() const;
    // The decimal totals of the current series' and the current stage's match shots.
    double calculate25mSeriesScore() const;
    double calculate25mStageScore() const;

private:
    double matchShotTotal(int seriesIndex) const;

    const SeriesBook &m_book;
    const Timer25m &m_timer;
    MatchMode m_mode;
    std::optional<MatchMode25mStandard> m_matchMode25m;
    SeriesTiming25m m_timing;
};
