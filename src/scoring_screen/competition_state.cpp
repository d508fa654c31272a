/*
 * Builds competition states as values: active() starts one for a lane, and copyWith() returns a
 * changed copy and leaves the original alone, so the holder can compare old and new before it
 * signals.
 */
#include "scoring_screen/competition_state.h"

CompetitionState CompetitionState::active(int lane)
{
    CompetitionState state;
    state.m_isActive = true;
    state.m_lane = lane;
    return state;
}

CompetitionState CompetitionState::copyWith(const Changes &changes) const
{
    CompetitionState copy = *this;
    auto keep = [](auto &field, const auto &change) {
        // Tests whether a change was given, not its value, so an explicit false for isPaused is
        // applied.
        if (change)
            field = *change;
    };
    keep(copy.m_controllerVerified, changes.controllerVerified);
    // An unset text means "keep", so copyWith() cannot take a stored text back to unset.
    if (changes.shooterName)
        copy.m_shooterName = changes.shooterName;
    if (changes.shooterClub)
        copy.m_shooterClub = changes.shooterClub;
    if (changes.eventTypeName)
        copy.m_eventTypeName = changes.eventTypeName;
    if (changes.sessionTypeName)
        copy.m_sessionTypeName = changes.sessionTypeName;
    keep(copy.m_isSessionActive, changes.isSessionActive);
    keep(copy.m_isPaused, changes.isPaused);
    keep(copy.m_elapsedSeconds, changes.elapsedSeconds);
    if (changes.currentPhase)
        copy.m_currentPhase = changes.currentPhase;
    return copy;
}

QString CompetitionState::toString() const
{
    if (!m_isActive)
        return QStringLiteral("CompetitionState(inactive)");
    auto flag = [](bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    // The lane is filled in first and the rest in one arg() call, so a phase containing "%5" is
    // printed as it stands.
    return QStringLiteral("CompetitionState(lane: %1, verified: %2, session: %3, phase: %4, paused: %5)")
        .arg(m_lane)
        .arg(flag(m_controllerVerified), flag(m_isSessionActive), m_currentPhase.value_or(QStringLiteral("null")),
             flag(m_isPaused));
}
