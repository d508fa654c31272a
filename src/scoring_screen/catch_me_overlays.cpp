/*
 * Works out the visibility and texts of both covers from ProgrammeModes each time they are read,
 * and keeps no copy of its own. The constructor folds the programme's change signals into one
 * signal per cover, which makes the view read that cover's properties again. Control flows back
 * through startChallenge(), which clears the waiting flag and releases the match clock.
 */
#include "scoring_screen/catch_me_overlays.h"

#include "core/app_logger.h"
#include "match/match_flow.h"
#include "scoring_screen/message_log.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"

CatchMeOverlays::CatchMeOverlays(ProgrammeModes &programmes, MatchFlow &match, MessageLog &log, QObject *parent)
    : QObject(parent), m_programmes(programmes), m_match(match), m_log(log)
{
    // A session change is in both lists because both covers take their shot count from the
    // session.
    for (auto changed : {&ProgrammeModes::modeChanged, &ProgrammeModes::isPlayingVirtualShotsChanged,
                         &ProgrammeModes::catchMePlaybackShotChanged, &ProgrammeModes::catchMeSessionChanged})
        connect(&m_programmes, changed, this, &CatchMeOverlays::playbackChanged);
    for (auto changed : {&ProgrammeModes::modeChanged, &ProgrammeModes::awaitingChallengeStartChanged,
                         &ProgrammeModes::catchMeSessionChanged})
        connect(&m_programmes, changed, this, &CatchMeOverlays::challengeChanged);
}

bool CatchMeOverlays::playbackVisible() const
{
    return m_programmes.isCatchMeMode() && m_programmes.isPlayingVirtualShots();
}

QString CatchMeOverlays::playbackShotText() const
{
    const auto &session = m_programmes.catchMeSession();
    return PanelTexts::playbackShot(m_programmes.catchMePlaybackShot(), session ? session->virtualShotCount : 0);
}

bool CatchMeOverlays::challengeVisible() const
{
    // The session is required because the score and catch-up texts are empty without one.
    return m_programmes.isCatchMeMode() && m_programmes.awaitingChallengeStart()
           && m_programmes.catchMeSession().has_value();
}

QString CatchMeOverlays::challengeScoreText() const
{
    const auto &session = m_programmes.catchMeSession();
    if (!session)
        return QString();
    return PanelTexts::challengeScore(session->virtualTotalAll, session->targetScore, session->event);
}

QString CatchMeOverlays::catchUpText() const
{
    const auto &session = m_programmes.catchMeSession();
    return session ? PanelTexts::shotsToCatchUp(session->virtualShotCount) : QString();
}

int CatchMeOverlays::shotsToFire() const
{
    const auto &session = m_programmes.catchMeSession();
    // The virtual shots already played count against the match length; without a session nothing
    // is left to fire.
    return session ? PanelTexts::kCatchMeMatchShots - session->virtualShotCount : 0;
}

void CatchMeOverlays::startChallenge()
{
    m_programmes.setAwaitingChallengeStart(false);
    m_match.clock()->setPaused(false);
    // The count depends on the session alone, so clearing the waiting flag above does not alter
    // it.
    m_log.addMessage(QStringLiteral("Your turn! Fire %1 shots to catch up.").arg(shotsToFire()));
    AppLogger::log(QStringLiteral("Shooter started — Challenge accepted, timer resumed"),
                   {.tag = QStringLiteral("HomeScreen")});
}
