#pragma once

#include "data/enums.h"
#include "match/finals_records.h"
#include "rules/stage_25m.h"

#include <QString>

#include <optional>

// Every text the score column's panels build from numbers: the header's figures, the 25 m
// section's chips, the finals panel's line and the Rediz Id overlays' lines. The panels' states
// bind these; nothing is formatted in the views.
namespace PanelTexts {

// A Rediz Id match: the virtual shots and the shooter's own make 60.
inline constexpr int kCatchMeMatchShots = 60;

// The header's large total: the decimal total with one decimal place ("612.4"), or the integer
// total without decimals ("571").
QString headerTotal(bool decimal, double decimalTotal, int integerTotal);
// "Shots: " + fired + "/" + total, fired being the total less the shots remaining.
QString shotsProgress(int totalShots, int shotsRemaining);
// The follow-through switch's label: "FT 3s" while on, "FT " while off.
QString followThroughLabel(bool on, int seconds);
// TX Spread's line: the spread with one decimal place, " / ", the threshold without decimals
// ("0" without a session) and "mm": "31.2 / 30mm".
QString spreadLine(double spreadMm, std::optional<double> thresholdMm);
// Rediz Id's caption: "Target: " + the target score, with one decimal place in decimal form,
// else its whole part.
QString catchMeTargetCaption(double targetScore, bool decimal);
// TX Trainer's threshold: "≥" + the per-shot threshold, with one decimal place for the 10 m air
// rifle, its whole part for every other event.
QString txTrainerThreshold(double threshold, std::optional<EventType> event);
// "Min ≥9", followed at the champion stage by " + " and the minimum total: "Min ≥9 + 585".
QString txTrainerCaption(const QString &threshold, std::optional<int> championMinimumTotal);
// A score with one decimal place, as TX Trainer's large line shows the last shot.
QString oneDecimal(double value);

// The 25 m countdown: below a minute the seconds with two digits and "s" ("07s", "59s", "00s"),
// else minutes (at least two digits) ":" seconds ("01:00", "02:30"). A negative count reads
// as 0.
QString countdown25m(int seconds);
// The series chip: "SIGHT" in a sighting series, else "S" + series + " • " + the stage's label.
QString seriesChip25m(bool sighting, int series, StageType25m stage);
// The shots chip, always against 5: "3/5".
QString shotsChip25m(int shots);

// The 10 m final's panel line by its phase: "Sighting", "Series " + (index + 1) in the first
// stage, the controller's own series text in the second, "Completed".
QString finalsLine(FinalsPhase phase, int seriesIndex, const QString &seriesInfo);

// Rediz Id's playback cover: "Shot " + shot + " of " + count.
QString playbackShot(int shot, int virtualShotCount);
// The Challenge Set prompt's score line: the virtual shots' total " / " the target score, with
// one decimal place for the 10 m air rifle, else their whole parts ("312.6 / 628.0", "312 / 628").
QString challengeScore(double virtualTotal, double targetScore, std::optional<EventType> event);
// (60 - the virtual shots) + " shots to catch up".
QString shotsToCatchUp(int virtualShotCount);

} // namespace PanelTexts
