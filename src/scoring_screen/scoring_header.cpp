#include "scoring_screen/scoring_header.h"

#include "match/match_flow.h"
#include "scoring_screen/competition_relay.h"
#include "scoring_screen/events_25m.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/panel_texts.h"
#include "scoring_screen/player_settings.h"
#include "scoring_screen/programme_modes.h"
#include "scoring_screen/screen_layout.h"
#include "scoring_screen/training_and_lanes.h"

ScoringHeader::ScoringHeader(Sources sources, QObject *parent) : QObject(parent), m_s(sources)
{
    const auto refresh = [this] { publish(); };
    MatchFlow *match = m_s.match;
    connect(match, &MatchFlow::showDecimalScoresChanged, this, [this] {
        emit useDecimalChanged();
        publish();
    });
    connect(match, &MatchFlow::shotsRemainingChanged, this, &ScoringHeader::shotsTextChanged);
    connect(match, &MatchFlow::totalScoreChanged, this, refresh);
    connect(match, &MatchFlow::totalDecimalScoreChanged, this, refresh);
    connect(m_s.layout, &ScreenLayout::lastShotChanged, this, refresh);
    connect(m_s.link, &LinkSupervision::isConnectedChanged, this, refresh);
    connect(m_s.events25m, &Events25m::is25mSessionChanged, this, refresh);
    connect(m_s.competition, &CompetitionRelay::stateChanged, this, refresh);
    connect(m_s.playerSettings, &PlayerSettings::currentPlayerChanged, this, refresh);
    connect(m_s.training, &TrainingAndLanes::sessionTrainingStateChanged, this, refresh);
    ProgrammeModes *programmes = m_s.programmes;
    connect(programmes, &ProgrammeModes::modeChanged, this, refresh);
    connect(programmes, &ProgrammeModes::txSpreadSessionChanged, this, refresh);
    connect(programmes, &ProgrammeModes::catchMeSessionChanged, this, refresh);
    connect(programmes, &ProgrammeModes::txTrainerSessionChanged, this, refresh);
    connect(programmes, &ProgrammeModes::catchMeTargetReachedChanged, this, refresh);
    connect(programmes, &ProgrammeModes::shadowMatchActiveChanged, this, refresh);
    m_view = computeView();
}

bool ScoringHeader::showScoreSwitches() const
{
    return m_s.match->config().mode != MatchMode::txSpread;
}

bool ScoringHeader::useDecimal() const
{
    return m_s.match->showDecimalScores();
}

QString ScoringHeader::decimalLabel() const
{
    return useDecimal() ? QStringLiteral("Decimal") : QStringLiteral("Integer");
}

void ScoringHeader::setUseDecimal(bool on)
{
    m_s.match->setShowDecimalScores(on);
}

void ScoringHeader::setFollowThrough(bool on)
{
    m_s.playerSettings->toggleFollowThrough(on);
}

bool ScoringHeader::hasPlayer() const
{
    return m_s.match->config().player.has_value();
}

QString ScoringHeader::nameText() const
{
    const MatchConfig &config = m_s.match->config();
    if (config.player)
        return config.player->name;
    switch (config.mode) {
    case MatchMode::txAcademy:
        return QStringLiteral("ZA Rezoruvevi");
    case MatchMode::catchMe:
        return QStringLiteral("Rediz Id");
    default:
        return QStringLiteral("Practice");
    }
}

bool ScoringHeader::shotsVisible() const
{
    const MatchMode mode = m_s.match->config().mode;
    return mode != MatchMode::txAcademy && mode != MatchMode::catchMe;
}

QString ScoringHeader::shotsText() const
{
    return PanelTexts::shotsProgress(m_s.match->config().totalShots, m_s.match->shotsRemaining());
}

ScoringHeader::View ScoringHeader::computeView() const
{
    View view;
    const std::optional<Player> &player = m_s.playerSettings->currentPlayer();
    view.followThroughVisible = m_s.link->isConnected() && !m_s.events25m->is25mSession()
                                && !m_s.competition->state().isActive() && player.has_value();
    view.followThroughOn = m_s.training->followThrough();
    view.followThroughLabel = PanelTexts::followThroughLabel(
        view.followThroughOn, player ? player->trainingPreferences.followThroughDuration : 0);
    computeScore(view);
    const ProgrammeModes &programmes = *m_s.programmes;
    view.catchMeTrackerVisible = programmes.isCatchMeMode() && programmes.catchMeSession().has_value();
    view.shadowGapVisible = programmes.isShadowMatchMode() && programmes.shadowMatchActive();
    view.txTrainerStatusVisible = programmes.isTXTrainerMode() && programmes.txTrainerSession().has_value();
    return view;
}

void ScoringHeader::computeScore(View &view) const
{
    const ProgrammeModes &programmes = *m_s.programmes;
    const MatchFlow &match = *m_s.match;
    const QString total = PanelTexts::headerTotal(match.showDecimalScores(), match.totalDecimalScore(), match.totalScore());

    if (programmes.isTXSpreadMode()) {
        const std::optional<TXSpreadFigures> &session = programmes.txSpreadSession();
        const double spread = session ? session->currentSpread : 0.0;
        view.scoreLine = PanelTexts::spreadLine(spread, session ? std::optional(session->spreadThreshold) : std::nullopt);
        view.scoreTone = session && spread > session->spreadThreshold ? Tone::Bad : Tone::Primary;
        view.compactScoreLine = true;
        view.scoreCaption = QStringLiteral("Spread / Threshold");
        return;
    }
    if (programmes.isCatchMeMode() && programmes.catchMeSession()) {
        view.scoreLine = total;
        view.scoreCaption = PanelTexts::catchMeTargetCaption(programmes.catchMeSession()->targetScore,
                                                             match.showDecimalScores());
        view.captionTone = programmes.catchMeTargetReached() ? Tone::Good : Tone::Warning;
        view.captionBold = true;
        return;
    }
    if (programmes.isTXTrainerMode() && programmes.txTrainerSession()) {
        const TXTrainerFigures &session = *programmes.txTrainerSession();
        const QString threshold = PanelTexts::txTrainerThreshold(session.scoreThreshold, session.event);
        if (const std::optional<Shot> &last = m_s.layout->lastShot()) {
            view.scoreLine = PanelTexts::oneDecimal(last->decimalScore);
            view.scoreTone = last->decimalScore >= session.scoreThreshold ? Tone::Good : Tone::Bad;
        } else {
            view.scoreLine = threshold;
        }
        view.scoreCaption = PanelTexts::txTrainerCaption(threshold, session.championMinimumTotal);
        return;
    }
    view.scoreLine = total;
    view.scoreCaption = decimalLabel();
}

void ScoringHeader::publish()
{
    const View old = m_view;
    m_view = computeView();
    const View &v = m_view;
    if (v.followThroughVisible != old.followThroughVisible || v.followThroughOn != old.followThroughOn
        || v.followThroughLabel != old.followThroughLabel)
        emit followThroughChanged();
    if (v.scoreLine != old.scoreLine || v.scoreTone != old.scoreTone || v.compactScoreLine != old.compactScoreLine
        || v.scoreCaption != old.scoreCaption || v.captionTone != old.captionTone || v.captionBold != old.captionBold)
        emit scoreChanged();
    if (v.catchMeTrackerVisible != old.catchMeTrackerVisible || v.shadowGapVisible != old.shadowGapVisible
        || v.txTrainerStatusVisible != old.txTrainerStatusVisible)
        emit programmePanelsChanged();
}
