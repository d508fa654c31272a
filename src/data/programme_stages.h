#pragma once

#include "rules/sport_enums.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>
#include <type_traits>

// The stage ladders of the three staged programmes (TX Trainer, TX Spread, Rediz Id) and their
// fixed tables. The three ladders share their values, names and order: beginner, amateur, pro,
// champion. A stage is stored by its value name ("beginner"); its text form is the enumeration's
// name, a point and the value name ("TXTrainerStage.beginner").

enum class TXTrainerStage { beginner, amateur, pro, champion };
enum class TXSpreadStage { beginner, amateur, pro, champion };
enum class CatchMeStage { beginner, amateur, pro, champion };

template<typename Stage>
concept ProgrammeStage = std::is_same_v<Stage, TXTrainerStage> || std::is_same_v<Stage, TXSpreadStage>
                         || std::is_same_v<Stage, CatchMeStage>;

inline constexpr int kProgrammeStageCount = 4;

// Every stage of a ladder in ladder order.
template<ProgrammeStage Stage>
constexpr std::array<Stage, kProgrammeStageCount> allStages()
{
    return {Stage::beginner, Stage::amateur, Stage::pro, Stage::champion};
}

// "beginner", "amateur", "pro", "champion".
template<ProgrammeStage Stage>
QString valueName(Stage stage);
// "TXTrainerStage.beginner", "TXSpreadStage.pro", "CatchMeStage.champion".
template<ProgrammeStage Stage>
QString textForm(Stage stage);
// The stage whose value name equals `name` exactly, or nullopt.
template<ProgrammeStage Stage>
std::optional<Stage> stageFromName(QStringView name);
// "Beginner", "Amateur", "Pro", "Champion".
template<ProgrammeStage Stage>
QString stageDisplayName(Stage stage);
// Consecutive wins that complete a stage: 1, 3, 5, 10 by position on the ladder.
template<ProgrammeStage Stage>
int stageRequiredWins(Stage stage);
// The stage a completed stage unlocks; none after champion.
template<ProgrammeStage Stage>
std::optional<Stage> stageAfter(Stage stage);

// The stage of another ladder with the same value name (all three ladders use the same names).
template<ProgrammeStage To, ProgrammeStage From>
constexpr To sameNamedStage(From stage)
{
    return static_cast<To>(static_cast<int>(stage));
}

// What a TX Trainer champion attempt must reach besides the per-shot threshold. A value made
// fresh on every request.
struct ChampionCriteria
{
    double minPerShot = 0.0;
    double minTotal = 0.0;
    int shotCount = 60;
    // true: the total is the sum of the decimal scores; false: the sum of their whole-number parts.
    bool decimalScoring = false;

    // A score or total by the criteria's scoring: one decimal (632.0), or truncated toward zero
    // and printed without decimals (585.9 -> 585).
    QString formatShot(double value) const;
    // "ChampionCriteria(minPerShot: 9.0, minTotal: 585.0, requiredAvg: 9.75, scoring: integer)"
    QString toString() const;

    bool operator==(const ChampionCriteria &) const = default;
};

namespace TXTrainerStageExtension {
QString displayName(TXTrainerStage stage);
int requiredWins(TXTrainerStage stage);
std::optional<TXTrainerStage> nextStage(TXTrainerStage stage);
// The lowest decimal score a shot of the stage must reach in the event (champion equals pro).
double getScoreThreshold(TXTrainerStage stage, EventType event);
// None below champion; at champion the event's criteria.
std::optional<ChampionCriteria> getChampionCriteria(TXTrainerStage stage, EventType event);
} // namespace TXTrainerStageExtension

namespace TXSpreadStageExtension {
QString displayName(TXSpreadStage stage);
int requiredWins(TXSpreadStage stage);
std::optional<TXSpreadStage> nextStage(TXSpreadStage stage);
// The largest group, in millimetres, the stage allows: the air-rifle column for airRifle10m,
// the other column for every other event.
double getSpreadThreshold(TXSpreadStage stage, EventType event);
} // namespace TXSpreadStageExtension

namespace CatchMeStageExtension {
QString displayName(CatchMeStage stage);
int minVirtualShots(CatchMeStage stage);
int maxVirtualShots(CatchMeStage stage);
int requiredWins(CatchMeStage stage);
std::optional<CatchMeStage> nextStage(CatchMeStage stage);
// The target of a full 60-shot match at the stage.
double getBaseTargetScore(CatchMeStage stage, EventType event);
// How far, in points per shot, the virtual shots' mean lies below the target's pace.
double getDelta(CatchMeStage stage, EventType event);
// The width of one scoring ring in millimetres: 2.5 for airRifle10m, 8.0 otherwise.
double get10Radius(CatchMeStage stage, EventType event);
// A count drawn uniformly from minVirtualShots to maxVirtualShots, both included.
int getVirtualShotCount(CatchMeStage stage);
// The attempt's target for `count` virtual shots: base + 5 at the fewest, base - 5 at the most,
// in between linearly, rounded to a whole number with halves away from zero.
double getProRataTargetScore(CatchMeStage stage, EventType event, int count);
// The mean of the virtual scores: targetScore / 60 - getDelta(event); targetScore defaults to
// the base target.
double getVirtualShotAvg(CatchMeStage stage, EventType event, std::optional<double> targetScore = std::nullopt);
} // namespace CatchMeStageExtension
