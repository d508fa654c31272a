/*
 * Passes the services held from construction on to the session list and review states it creates,
 * together with the caller's owner.
 */
#include "review/review_states.h"

#include "review/session_resume_state.h"
#include "review/session_review_state.h"

ReviewStates::ReviewStates(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

SessionResumeState *ReviewStates::createSessionResumeState(std::optional<Player> player, MatchMode mode, QObject *owner)
{
    // Only the resume state needs the archive, because it also loads and deletes stored sessions.
    return new SessionResumeState({.archive = m_services.archive, .exports = m_services.exports, .focusAnalysis = m_services.focusAnalysis},
                                  std::move(player), mode, owner);
}

SessionReviewState *ReviewStates::createSessionReviewState(SessionReviewInput input, QObject *owner) const
{
    return SessionReviewState::make(std::move(input), m_services.exports, m_services.focusAnalysis, owner);
}
