#pragma once

#include "analysis/focus_insights.h"
#include "analysis/focus_score.h"

#include <QList>
#include <QString>

#include <optional>

// The focus analysis of one session: its samples grouped by series, the session's figures, and
// what each series' timeline and per-shot cards are drawn from.
namespace analysis {

// One match shot on a series' timeline.
struct ShotMarker
{
    qint64 timestamp = 0; // milliseconds since the epoch
    int score = 0;
    bool isInnerTen = false;
};

// The figures of a session; every one keeps its starting value when no match shot carries a
// focus level.
struct FocusSessionStats
{
    double avgFocusAtShot = 0.0;
    double sessionAvgFocus = 0.0;
    double focusStability = 0.0;
    int highFocusSeconds = 0; // ten samples a second
    int totalBlinks = 0;
    QString bestFocusShot;  // "#12: 10 @ 85%"
    QString worstFocusShot;
    double highFocusAvgScore = 0.0; // mean integer score of the shots at focus 70 and above
    double lowFocusAvgScore = 0.0;  // ... and below 40
    QList<FocusScorePoint> scatterPoints;
    FocusScoreCorrelation correlation;
    QList<FocusInsight> insights;
};

// The timeline of one series.
struct SeriesTimeline
{
    QList<FocusSample> samples;
    QList<ShotMarker> markers;
    QList<qint64> blinkTimes;
    double avgFocus = 0.0; // 0 without samples
};

// One match shot of a series with the samples of its window, 10 s before to 5 s after it.
struct TrimmedShot
{
    int shotNumber = 0; // position in the series, from 1
    int score = 0;
    bool isInnerTen = false;
    std::optional<double> focusLevel;
    qint64 shotTimestamp = 0;
    QList<FocusSample> samples;
};

namespace focus_session {

inline constexpr qint64 kWindowBeforeMs = 10'000;
inline constexpr qint64 kWindowAfterMs = 5'000;

FocusSessionStats computeStats(const QList<Series> &series, const FocusSamplesBySeries &samples);

SeriesTimeline timelineOf(const Series &series, const FocusSamplesBySeries &samples);

// The series' match shots in order, each with its window of the series' samples (found by binary
// search, both ends included).
QList<TrimmedShot> trimmedShotsOf(const Series &series, const FocusSamplesBySeries &samples);

// True when any match shot of any series carries a focus level.
bool hasFocusLevels(const QList<Series> &series);

} // namespace focus_session

} // namespace analysis
