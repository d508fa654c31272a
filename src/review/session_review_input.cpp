#include "review/session_review_input.h"

#include "data/session.h"
#include "review/review_texts.h"
#include "rules/match_format.h"

SessionReviewInput SessionReviewInput::fromStoredSession(const Session &session, const std::optional<Player> &player)
{
    SessionReviewInput input;
    input.sessionId = session.id;
    input.series = session.series;
    input.targetType = session.targetType;
    // The event the session was shot in; the player's own only for a row that names none.
    input.eventType = session.eventType;
    if (!input.eventType && player)
        input.eventType = player->currentEventType();
    input.useDecimal = ReviewTexts::useDecimalForSession(input.eventType, session.matchType);
    input.totalScore = session.totalScore;
    input.decimalScore = session.totalDecimalScore;
    input.startTime = session.startTime;
    input.player = player;
    input.matchTypeName = valueName(session.matchType);
    input.elapsedTime = session.elapsedTime;
    // The phases of its own format and their times (a Half Match its 15 minutes of sighting,
    // practice none), as its resume takes them.
    const MatchFormat format = session.ownFormat();
    input.includedPrepTime = format.includePrepTime;
    input.includedSightingTime = format.includeSightingTime;
    input.matchMode = session.matchType;
    input.requiredShots = session.matchTotalShots();
    input.prepTime = format.prepTime;
    input.sightingTime = format.sightingTime;
    return input;
}
