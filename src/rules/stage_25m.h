#pragma once

#include "rules/sport_enums.h"

#include <QList>
#include <QString>

#include <optional>

// The vocabulary and tables of the 25 m pistol events: their stages with series times, the
// target's phases, the match formats, and which series belong to which stage.

// The stage of a 25 m event, in this order. The target views choose their face by it (the sport
// pistol's rapid3s stage is shot on the rapid-fire face).
enum class StageType25m {
    sighting,
    precision150s,
    timed20s,
    rapid10s,
    precision240s,
    rapid3s,
    rapidFire8s,
    rapidFire6s,
    rapidFire4s,
};

// The phase the 25 m target reports, in this order.
enum class CompetitionPhase25m {
    idle,
    load,
    ready,
    red,
    green,
    seriesComplete,
    stageComplete,
    matchComplete,
    stopped,
};

// The format a 25 m session runs.
enum class MatchMode25mStandard { practice, match30, match60 };

// "StageType25m.rapid3s", "CompetitionPhase25m.green", "MatchMode25mStandard.match60" and the bare
// value names.
QString textForm(StageType25m value);
QString textForm(CompetitionPhase25m value);
QString textForm(MatchMode25mStandard value);
QString valueName(StageType25m value);
QString valueName(CompetitionPhase25m value);
QString valueName(MatchMode25mStandard value);

// "Practice", "30-Shot Match", "60-Shot Match".
QString formatLabel(MatchMode25mStandard format);

// The icon a stage is shown with.
enum class StageIcon25m { precision, timer, lightning };

namespace StageType25mExtension {
QString displayName(StageType25m stage);
QString shortLabel(StageType25m stage);
// The green time of a timed series at this stage, in seconds.
int greenTimeSeconds(StageType25m stage);
// Opaque 0xRRGGBB.
unsigned colour(StageType25m stage);
StageIcon25m icon(StageType25m stage);
} // namespace StageType25mExtension

// The red (get-ready) light before every timed series, and the shots of a series, for every
// timing but a custom one.
inline constexpr int kRedTimeSeconds25m = 7;
inline constexpr int kShotsPerSeries25m = 5;

// Sport pistol and centre-fire share the format of a precision and a rapid stage.
constexpr bool isSportsPistolFormat(EventType event)
{
    return event == EventType::sportsPistol25m || event == EventType::centreFire25m;
}

// The 25 m format a preset's mode runs: match60 the 60-shot and match40 the 30-shot format, every
// other mode (finals, programmes, simulations) practice.
MatchMode25mStandard format25mForMode(MatchMode mode);

// The first stage of a session: in a final the event's fastest stage, otherwise its first one.
StageType25m initialStage25m(EventType event, MatchMode mode);

// First and last series number (from 1, both included) of a stage.
struct SeriesRange25m
{
    int first = 1;
    int last = 999;
    friend bool operator==(const SeriesRange25m &, const SeriesRange25m &) = default;
};

// The series of the stage that series `series` is shot at. In practice (or without a format) every
// stage runs 1 to 999. The rapid-fire event shoots each of its stages in two series, 8 s, 6 s, 4 s,
// once in the 30-shot and twice in the 60-shot format, so its range is the pair holding `series`.
SeriesRange25m seriesRangeForStage(EventType event, std::optional<MatchMode25mStandard> format, StageType25m stage,
                                   int series);

// The stage of series number n; `current` where the format fixes none (practice, no format).
StageType25m stageFor25mSeries(EventType event, std::optional<MatchMode25mStandard> format, int n,
                               StageType25m current);

// The series of a match: a final has its own course, 12 series of the rapid-fire event and 6 of
// every other 25 m event (the 30 shots of its preset), whatever its format; else 12 for the
// 60-shot format, 6 for the 30-shot one and 999 for practice.
int totalSeriesFor25mMatch(EventType event, std::optional<MatchMode25mStandard> format, MatchMode mode);
inline constexpr int kRapidFireFinalSeries25m = 12;
inline constexpr int kFinalSeries25m = 6;
// The series count of a 25 m format that runs on until it is ended (practice).
inline constexpr int kOpenEnded25mSeries = 999;

// Whether the start dialog lets the shooter choose the timing (a stage, a custom or a free
// series): in the practice format or without one, except in a final, whose series run its own
// course at its own stage (the dialog then names the series and shows that stage).
bool startDialogOffersChoice25m(std::optional<MatchMode25mStandard> format, MatchMode mode);

// The stages the start dialog offers for an event, top to bottom.
QList<StageType25m> stagesOffered25m(EventType event);

