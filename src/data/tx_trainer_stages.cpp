/*
 * Answers what a TX Trainer stage demands in an event, from two constant tables. Names, required
 * wins and the next stage come from the helpers shared by the programme ladders. Both tables are
 * indexed by position, so their order must follow TXTrainerStage and EventType. Champion criteria
 * join the two: the per-shot minimum from one, the total and scoring from the other.
 */
#include "data/tx_trainer_stages.h"

#include "core/text_format.h"

#include <cmath>

namespace {

// Per-shot thresholds by stage (rows) and event (columns, in EventType order).
constexpr double kScoreThresholds[kProgrammeStageCount][9] = {
    {7, 8, 6, 6, 6, 5, 7, 7, 5},
    {8, 9, 7, 7, 7, 6, 8, 8, 6},
    {9, 10, 8, 8, 8, 7, 9, 9, 7},
    {9, 10, 8, 8, 8, 7, 9, 9, 7},
};

// Champion criteria by event, in EventType order: minimum total and decimal scoring. The
// per-shot minimum is the champion threshold above.
struct ChampionRow
{
    double minTotal;
    bool decimalScoring;
};
constexpr ChampionRow kChampionRows[9] = {{585, false}, {632, true},  {480, false}, {480, false}, {480, false},
                                          {420, false}, {540, true},  {540, true},  {420, false}};

} // namespace

QString ChampionCriteria::formatShot(double value) const
{
    if (decimalScoring)
        return fixedText(value, 1);
    // Cut, not rounded: with a minimum of 585, a total of 584.9 shows as 584, where rounding would
    // show it as reached.
    return QString::number(qint64(std::trunc(value)));
}

QString ChampionCriteria::toString() const
{
    // The average is spread over 60 shots: 632 / 60 prints as 10.53.
    return QStringLiteral("ChampionCriteria(minPerShot: %1, minTotal: %2, requiredAvg: %3, scoring: %4)")
        .arg(realText(minPerShot), realText(minTotal), fixedText(minTotal / 60.0, 2),
             decimalScoring ? QStringLiteral("decimal") : QStringLiteral("integer"));
}

namespace TXTrainerStageExtension {

QString displayName(TXTrainerStage stage)
{
    return stageDisplayName(stage);
}

int requiredWins(TXTrainerStage stage)
{
    return stageRequiredWins(stage);
}

std::optional<TXTrainerStage> nextStage(TXTrainerStage stage)
{
    return stageAfter(stage);
}

double getScoreThreshold(TXTrainerStage stage, EventType event)
{
    // Stage pro with event column 1 reads row 2, column 1, which is 10.
    return kScoreThresholds[int(stage)][stageTableColumn(event)];
}

std::optional<ChampionCriteria> getChampionCriteria(TXTrainerStage stage, EventType event)
{
    if (stage != TXTrainerStage::champion)
        return std::nullopt;
    const ChampionRow &row = kChampionRows[stageTableColumn(event)];
    return ChampionCriteria{getScoreThreshold(TXTrainerStage::champion, event), row.minTotal, 60, row.decimalScoring};
}

} // namespace TXTrainerStageExtension
