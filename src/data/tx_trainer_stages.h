#pragma once

#include "data/programme_stages.h"
#include "rules/sport_enums.h"

#include <QString>

#include <optional>

// The TX Trainer's ladder and its per-shot and champion tables.
enum class TXTrainerStage { beginner, amateur, pro, champion };
template<>
struct StageLadder<TXTrainerStage>
{
    static constexpr const char *kName = "TXTrainerStage";
};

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

