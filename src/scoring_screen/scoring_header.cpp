#include "scoring_screen/scoring_header.h"

#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"
#include "rules/mode_traits.h"

ScoringHeader::ScoringHeader(const ScreenContext &context, QObject *parent) : QObject(parent), m_c(context)
{
    const auto refresh = [this] { publish(); };
    connect(&m_c.shots, &FiledShots::showDecimalScoresChanged, this, [this] {
        emit useDecimalChanged();
        publish();
    });
    connect(&m_c.clock, &ClockState::shotsRemainingChanged, this, &ScoringHeader::shotsTextChanged);
    connect(&m_c.shots, &FiledShots::totalsChanged, this, refresh);
    connect(&m_c.shots, &FiledShots::lastShotChanged, this, refresh);
    connect(&m_c.link, &LinkCommands::connectedChanged, this, refresh);
    connect(&m_c.modes, &ScreenModes::session25mChanged, this, refresh);
    connect(&m_c.modes, &ScreenModes::competitionChanged, this, refresh);
    connect(&m_c.player, &CurrentPlayer::playerChanged, this, refresh);
    connect(&m_c.player, &CurrentPlayer::followThroughChanged, this, refresh);
    ProgrammeModes *programme = &m_c.programme;
    connect(programme, &ProgrammeModes::modeChanged, this, refresh);
    connect(programme, &ProgrammeModes::txSpreadSessionChanged, this, refresh);
    connect(programme, &ProgrammeModes::catchMeSessionChanged, this, refresh);
    connect(programme, &ProgrammeModes::txTrainerSessionChanged, this, refresh);
    connect(programme, &ProgrammeModes::catchMeTargetReachedChanged, this, refresh);
    m_view = computeView();
}

bool ScoringHeader::showScoreSwitches() const
{
    return modeTraits(m_c.config.mode).headerScoreSwitches;
}

bool ScoringHeader::useDecimal() const
{
    return m_c.shots.showDecimalScores();
}

QString ScoringHeader::decimalLabel() const
{
    return useDecimal() ? QStringLiteral("Decimal") : QStringLiteral("Integer");
}

void ScoringHeader::setUseDecimal(bool on)
{
    m_c.shots.setShowDecimalScores(on);
}

void ScoringHeader::setFollowThrough(bool on)
{
    m_c.player.setFollowThrough(on);
}

bool ScoringHeader::hasPlayer() const
{
    return m_c.config.player.has_value();
}

QString ScoringHeader::nameText() const
{
    const MatchConfig &config = m_c.config;
    return config.player ? config.player->name : modeTraits(config.mode).nameWithoutPlayer;
}

bool ScoringHeader::shotsVisible() const
{
    return modeTraits(m_c.config.mode).headerShowsShots;
}

QString ScoringHeader::shotsText() const
{
    return PanelTexts::shotsProgress(m_c.config.totalShots, m_c.clock.shotsRemaining());
}

ScoringHeader::View ScoringHeader::computeView() const
{
    View view;
    const std::optional<Player> &player = m_c.player.player();
    view.followThroughVisible = m_c.link.isConnected() && !m_c.modes.is25mSession() && !m_c.modes.competitionActive()
                                && player.has_value();
    view.followThroughOn = m_c.player.followThroughOn();
    view.followThroughLabel = PanelTexts::followThroughLabel(
        view.followThroughOn, player ? player->trainingPreferences.followThroughDuration : 0);
    computeScore(view);
    const ProgrammeModes &programmes = m_c.programme;
    view.catchMeTrackerVisible = programmes.isCatchMeMode() && programmes.catchMeSession().has_value();
    view.txTrainerStatusVisible = programmes.isTXTrainerMode() && programmes.txTrainerSession().has_value();
    return view;
}

void ScoringHeader::computeScore(View &view) const
{
    const ProgrammeModes &programmes = m_c.programme;
    const FiledShots &shots = m_c.shots;
    const QString total = PanelTexts::headerTotal(shots.showDecimalScores(), shots.totalDecimalScore(), shots.totalScore());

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
                                                             shots.showDecimalScores());
        view.captionTone = programmes.catchMeTargetReached() ? Tone::Good : Tone::Warning;
        view.captionBold = true;
        return;
    }
    if (programmes.isTXTrainerMode() && programmes.txTrainerSession()) {
        const TXTrainerFigures &session = *programmes.txTrainerSession();
        const QString threshold = PanelTexts::txTrainerThreshold(session.scoreThreshold, session.event);
        if (const std::optional<Shot> &last = m_c.shots.lastShot()) {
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
    if (v.catchMeTrackerVisible != old.catchMeTrackerVisible
        || v.txTrainerStatusVisible != old.txTrainerStatusVisible)
        emit programmePanelsChanged();
}
