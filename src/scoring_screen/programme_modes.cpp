#include "scoring_screen/programme_modes.h"

void ProgrammeModes::setActive(std::optional<MatchMode> kind, QObject *state, const QUrl &panel)
{
    m_mode = kind;
    m_state = state;
    m_panel = panel;
    emit modeChanged();
}

void ProgrammeModes::setHeaderBadge(const QUrl &badge)
{
    if (m_headerBadge == badge)
        return;
    m_headerBadge = badge;
    emit modeChanged();
}

void ProgrammeModes::setPlayingVirtualShots(bool on)
{
    if (m_isPlayingVirtualShots == on)
        return;
    m_isPlayingVirtualShots = on;
    emit isPlayingVirtualShotsChanged();
}

void ProgrammeModes::setAwaitingChallengeStart(bool on)
{
    if (m_awaitingChallengeStart == on)
        return;
    m_awaitingChallengeStart = on;
    emit awaitingChallengeStartChanged();
}

void ProgrammeModes::setDevToolFiring(bool on)
{
    if (m_isDevToolFiring == on)
        return;
    m_isDevToolFiring = on;
    emit isDevToolFiringChanged();
}

namespace {

// Replaces `field` with `value` and emits through `changed` when it moved.
template <typename T, typename Signal>
void assign(ProgrammeModes *self, T &field, const T &value, Signal changed)
{
    if (field == value)
        return;
    field = value;
    emit (self->*changed)();
}

} // namespace

void ProgrammeModes::setCatchMePlaybackShot(int shot)
{
    assign(this, m_catchMePlaybackShot, shot, &ProgrammeModes::catchMePlaybackShotChanged);
}

void ProgrammeModes::setTXSpreadSession(const std::optional<TXSpreadFigures> &session)
{
    assign(this, m_txSpread, session, &ProgrammeModes::txSpreadSessionChanged);
}

void ProgrammeModes::setCatchMeSession(const std::optional<CatchMeFigures> &session)
{
    assign(this, m_catchMe, session, &ProgrammeModes::catchMeSessionChanged);
}

void ProgrammeModes::setTXTrainerSession(const std::optional<TXTrainerFigures> &session)
{
    assign(this, m_txTrainer, session, &ProgrammeModes::txTrainerSessionChanged);
}

void ProgrammeModes::setCatchMeTargetReached(bool reached)
{
    assign(this, m_catchMeTargetReached, reached, &ProgrammeModes::catchMeTargetReachedChanged);
}

void ProgrammeModes::setOpponentShotsBySeries(const std::optional<QList<QList<Shot>>> &shots)
{
    m_opponentShots = shots;
    emit opponentShotsChanged();
}

void ProgrammeModes::showResult(const QVariant &result)
{
    QMetaObject::invokeMethod(this, [this, result] { emit resultReady(result); }, Qt::QueuedConnection);
}
