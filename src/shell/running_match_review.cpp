#include "shell/running_match_review.h"

#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"

SessionReviewInput reviewOfRunningMatch(const HomeScreenState &screen)
{
    const MatchFlow &match = *screen.matchFlow();
    const MatchConfig &config = match.config();
    SessionReviewInput input;
    input.sessionId = match.sessionId();
    input.series = match.series();
    input.targetType = match.targetType();
    input.useDecimal = match.showDecimalScores();
    input.totalScore = match.totalScore();
    input.decimalScore = match.totalDecimalScore();
    input.startTime = match.matchStartTime();
    input.player = config.player;
    input.matchTypeName = modeLabel(config.mode);
    input.elapsedTime = match.elapsedTime();
    input.includedPrepTime = config.includePrepTime;
    input.includedSightingTime = config.includeSightingTime;
    input.matchMode = config.mode;
    input.requiredShots = config.totalShots;
    input.prepTime = config.prepTime;
    input.sightingTime = config.sightingTime;
    if (config.player)
        input.eventType = config.player->currentEventType();
    return input;
}
