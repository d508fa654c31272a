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
    // The sessions row has no columns for the two flags: a stored session had the phases of its
    // own format (a Half Match its 15 minutes of sighting).
    const MatchFormat format = matchFormat(session.matchType, session.eventType);
    input.includedPrepTime = session.includedPrepTime || format.includePrepTime;
    input.includedSightingTime = session.includedSightingTime || format.includeSightingTime;
    input.matchMode = session.matchType;
    input.requiredShots = session.matchTotalShots();
    input.prepTime = 900;
    input.sightingTime = 900;
    return input;
}
