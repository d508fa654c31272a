/*
 * Gathers the values of a running match from its flow, book, clock and configuration into one
 * review input.
 */
#include "shell/running_match_review.h"

#include "match/match_flow.h"
#include "scoring_screen/home_screen_state.h"

SessionReviewInput reviewOfRunningMatch(const HomeScreenState &screen)
{
    // The screen must have a match flow, and the flow a book and a clock, before this is called.
    const MatchFlow &match = *screen.matchFlow();
    const MatchConfig &config = match.config();
    SessionReviewInput input;
    input.sessionId = match.sessionId();
    input.series = match.book()->series();
    input.targetType = match.targetType();
    // Whole and decimal totals are both filled in, whichever of them the book is set to show.
    input.useDecimal = match.book()->showDecimalScores();
    input.totalScore = match.book()->totalScore();
    input.decimalScore = match.book()->totalDecimalScore();
    input.startTime = match.clock()->matchStartTime();
    input.player = config.player;
    input.matchTypeName = match.modeLabel();
    input.elapsedTime = match.clock()->elapsedTime();
    input.includedPrepTime = config.includePrepTime;
    input.includedSightingTime = config.includeSightingTime;
    input.matchMode = config.mode;
    input.requiredShots = config.totalShots;
    input.prepTime = config.prepTime;
    input.sightingTime = config.sightingTime;
    input.eventType = match.sessionEvent();
    return input;
}
