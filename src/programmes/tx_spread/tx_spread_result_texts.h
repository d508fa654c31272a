#pragma once

#include "data/enums.h"
#include "data/programme_stages.h"
#include "programmes/tx_spread/tx_spread_records.h"
#include "programmes/tx_spread/tx_spread_service.h"
#include "programmes/tx_trainer/tx_trainer_result_texts.h"

#include <optional>

// What TX Spread's dialogs say: pure functions of the values each dialog opens with.
namespace TXSpreadResultTexts {

using TXTrainerResultTexts::Dialog;

// The game-over hint by the attempt's shots, the breaching one included (none: no attempt).
QString gameOverHint(std::optional<int> attemptShots);
// "GAME OVER": the shot of `result` took the group beyond the limit.
Dialog gameOver(const TXSpreadShotResult &result, int streakBefore, std::optional<int> attemptShots);

// What the win dialog shows besides the attempt's stage and the progress after it.
struct WinFigures
{
    double spreadLimit = 0.0; // mm
    // The event the next stage's limit is given for.
    EventType event = EventType::airRifle10m;
    // The win completed the stage and unlocked the next one.
    bool stageCompleted = false;
};
// "LEVEL COMPLETE!" (only with the unlock), "CHAMPION WIN!" or "MATCH PASSED!".
Dialog win(TXSpreadStage stage, const TXSpreadProgress &progress, const WinFigures &figures);

} // namespace TXSpreadResultTexts
