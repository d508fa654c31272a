/*
 * Gives the opening format of a match for a mode and optional event, and the number and size of
 * its series. matchFormat picks a table by event, then for 25 m events replaces the row's shots
 * with series times shots per series where the series number is set. seriesCount mostly works the
 * other way, from shots to series, but takes finals, practice and 25 m sessions from the mode's
 * traits. Both call shotsPerSeries, so a change there shifts both results. No state is kept
 * between calls.
 */
#include "rules/match_format.h"

#include "rules/mode_traits.h"
#include "rules/stage_25m.h"

#include <algorithm>

namespace {

constexpr int kPracticeDuration = 86400;
constexpr int kPracticeShots = 999;

MatchFormat practiceRow()
{
    MatchFormat f;
    f.matchDuration = kPracticeDuration;
    f.totalShots = kPracticeShots;
    f.timerMode = TimerMode::countUp;
    return f;
}

MatchFormat countDownRow(bool prep, bool sighting, int duration, int shots, int prepTime, int sightingTime)
{
    MatchFormat f;
    f.includePrepTime = prep;
    f.includeSightingTime = sighting;
    f.matchDuration = duration;
    f.totalShots = shots;
    f.prepTime = prepTime;
    f.sightingTime = sightingTime;
    f.timerMode = TimerMode::countDown;
    return f;
}

MatchFormat modeTable(MatchMode mode)
{
    switch (mode) {
    case MatchMode::practice:
        return practiceRow();
    case MatchMode::match40:
        return countDownRow(false, true, 3000, 40, 0, 900);
    case MatchMode::finals:
    case MatchMode::txFinalsComp:
        return countDownRow(false, true, 3000, 24, 0, 300);
    default: // the 60-shot match, and every programme and simulation that plays one
        break;
    }
    return countDownRow(false, true, 4500, 60, 0, 900);
}

// Modes other than practice and the 60-shot match take the short row, finals and programmes
// included. The one prep figure fills both the preparation and the sighting time: a 60-shot
// rapid-fire match runs 5400 s after 900 s of each.
MatchFormat table25m(MatchMode mode, EventType event)
{
    if (mode == MatchMode::practice)
        return practiceRow();
    struct Row {
        int duration, shots, prep;
    };
    Row full{7200, 60, 900};
    Row shortRow{3600, 30, 600};
    switch (event) {
    case EventType::standardPistol25m:
        full = {10800, 60, 900};
        shortRow = {3600, 30, 600}; // 10+10+10
        break;
    case EventType::rapidFire25m:
        full = {5400, 60, 900};
        shortRow = {3000, 30, 600};
        break;
    default: // sports pistol and centre fire share their rows
        break;
    }
    const Row &r = mode == MatchMode::match60 ? full : shortRow;
    return countDownRow(true, true, r.duration, r.shots, r.prep, r.prep);
}

MatchFormat table50m(MatchMode mode, EventType event)
{
    if (mode == MatchMode::practice)
        return practiceRow();
    const bool full = mode == MatchMode::match60;
    switch (event) {
    case EventType::rifleProne50m:
        return full ? countDownRow(false, true, 3000, 60, 0, 900) : countDownRow(false, true, 2100, 40, 0, 900);
    case EventType::rifle3P50m:
        if (full)
            return countDownRow(false, true, 5400, 60, 0, 900);
        // Finals have their own row in this event alone; in the other 50 m events they share the
        // shorter match's row.
        if (mode == MatchMode::finals)
            return countDownRow(false, false, 2400, 35, 0, 0);
        return countDownRow(false, true, 2700, 30, 0, 900);
    default: // free pistol
        return full ? countDownRow(true, true, 5400, 60, 900, 900) : countDownRow(true, true, 2700, 30, 900, 900);
    }
}

bool isFinal(MatchMode mode) { return modeTraits(mode).isFinal; }

} // namespace

MatchFormat matchFormat(MatchMode mode, std::optional<EventType> event)
{
    if (event && is25mEvent(*event)) {
        MatchFormat f = table25m(mode, *event);
        // Set in practice too; seriesCount answers 6 as soon as it sees this value, before it
        // looks at the mode.
        if (*event == EventType::rapidFire25m)
            f.matchMode25m = MatchMode25m::rapidFire;
        // A 25 m match is as long as its series: the format's series of five decide its shots
        // (the standard pistol's 30-shot match, 10+10+10, is not the row's 20). Practice and the
        // finals without a set number of series keep the row's count.
        if (const int series = totalSeriesFor25mMatch(*event, format25mForMode(mode), mode); series < kOpenEnded25mSeries)
            f.totalShots = series * shotsPerSeries(mode, event, 0);
        return f;
    }
    if (event && is50mEvent(*event))
        return table50m(mode, *event);
    return modeTable(mode);
}

int seriesCount(MatchMode mode, std::optional<EventType> event, std::optional<MatchMode25m> format25m, int totalShots)
{
    if (format25m)
        return 6;
    const ModeTraits &traits = modeTraits(mode);
    // A 25 m final starts with the series of its course (the rapid-fire one adds its later series).
    if (mode == MatchMode::finals && event && is25mEvent(*event))
        return std::min(traits.seriesCount, totalSeriesFor25mMatch(*event, format25mForMode(mode), mode));
    if ((event && is25mEvent(*event)) || traits.freePractice)
        return traits.seriesCount;
    // The series match shotsPerSeries: a three-positions final's 35 shots are 10 + 10 + 5 + 5 + 5,
    // and the mode table's 24 are 5 + 5 and seven times 2.
    if (traits.isFinal)
        return mode == MatchMode::finals && event == EventType::rifle3P50m ? 5 : traits.seriesCount;
    // Finals and 25 m events have returned by now, so a series is ten shots. A part series counts
    // as one: 35 shots give (35 + 9) / 10 = 4. Zero shots would give 0, which is raised to 1.
    const int perSeries = shotsPerSeries(mode, event, 0);
    return std::max(1, (totalShots + perSeries - 1) / perSeries);
}

int seriesCountForMode(MatchMode mode)
{
    // With no event the 10 m figures apply: match40 gives 40 shots and so 4 series.
    const MatchFormat f = matchFormat(mode, std::nullopt);
    return seriesCount(mode, std::nullopt, f.matchMode25m, f.totalShots);
}

int shotsPerSeries(MatchMode mode, std::optional<EventType> event, int seriesIndex, std::optional<int> customSeriesShots25m)
{
    // Rapid fire ignores a custom count; the other 25 m events take it as given, without a range
    // check.
    if (event && is25mEvent(*event))
        return *event != EventType::rapidFire25m && customSeriesShots25m ? *customSeriesShots25m : 5;
    // Must come before the general final test, which also matches this mode and would answer 5 and
    // 2.
    if (mode == MatchMode::finals && event == EventType::rifle3P50m)
        return seriesIndex <= 1 ? 10 : 5; // kneeling and prone, then the standing elimination
    if (isFinal(mode))
        return seriesIndex <= 1 ? 5 : 2;
    return 10;
}
