/*
 * Holds what the two covers show and signals only real changes. The programme pushes in the
 * attempt, the playback state and the prompt state; the texts are worked out from them on reading.
 * START flows the other way, out through challengeStarted.
 */
#include "programmes/rediz_id/catch_me_overlays.h"

#include "programmes/rediz_id/catch_me_records.h"
#include "programmes/rediz_id/catch_me_texts.h"

void CatchMeOverlays::setAttempt(const std::optional<Attempt> &attempt)
{
    if (m_attempt == attempt)
        return;
    m_attempt = attempt;
    // The attempt feeds the texts of both covers, so both signals are needed.
    emit playbackChanged();
    emit challengeChanged();
}

void CatchMeOverlays::setPlaying(bool on)
{
    if (m_playing == on)
        return;
    m_playing = on;
    emit playbackChanged();
}

void CatchMeOverlays::setPlaybackShot(int shot)
{
    if (m_playbackShot == shot)
        return;
    m_playbackShot = shot;
    emit playbackChanged();
}

void CatchMeOverlays::setAwaitingStart(bool on)
{
    if (m_awaitingStart == on)
        return;
    m_awaitingStart = on;
    emit challengeChanged();
}

int CatchMeOverlays::shotsToFire() const
{
    // With 60 match shots and 30 virtual ones, 30 are left to fire.
    return m_attempt ? CatchMeSession::kMatchShots - m_attempt->virtualShotCount : 0;
}

QString CatchMeOverlays::playbackShotText() const
{
    return CatchMeTexts::playbackShot(m_playbackShot, m_attempt ? m_attempt->virtualShotCount : 0);
}

QString CatchMeOverlays::challengeScoreText() const
{
    if (!m_attempt)
        return QString();
    return CatchMeTexts::challengeScore(m_attempt->virtualTotalAll, m_attempt->targetScore, m_attempt->event);
}

QString CatchMeOverlays::catchUpText() const
{
    return m_attempt ? CatchMeTexts::shotsToCatchUp(m_attempt->virtualShotCount) : QString();
}

void CatchMeOverlays::startChallenge()
{
    // The prompt is cleared first, so holdsTarget() no longer counts it when listeners run.
    setAwaitingStart(false);
    emit challengeStarted();
}
