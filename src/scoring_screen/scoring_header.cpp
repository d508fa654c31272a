/*
 * Reads the header's values from the screen's context and tells the view which groups of them
 * changed. The score block, the follow-through switch and the badge are kept as one snapshot,
 * m_view, which computeView() builds afresh as a whole. The switches, the name and the shot count
 * are not in it and are read from the context on every call. The context signals lead to
 * publish(), which swaps the snapshot and emits one signal for each group that differs.
 */
#include "scoring_screen/scoring_header.h"

#include "scoring_screen/panel_texts.h"
#include "scoring_screen/programme_modes.h"
#include "rules/mode_traits.h"

ScoringHeader::ScoringHeader(const ScreenContext &context, QObject *parent) : QObject(parent), m_c(context)
{
    const auto refresh = [this] { publish(); };
    // useDecimal and decimalLabel are not part of m_view, so publish() would not report them and
    // they need their own signal. The score line and the caption depend on the same switch, hence
    // the publish() after it.
    connect(&m_c.shots, &FiledShots::showDecimalScoresChanged, this, [this] {
        emit useDecimalChanged();
        publish();
    });
    // shotsText() asks the clock each time it is read, so this signal is passed on without a new
    // snapshot.
    connect(&m_c.clock, &ClockState::shotsRemainingChanged, this, &ScoringHeader::shotsTextChanged);
    connect(&m_c.shots, &FiledShots::totalsChanged, this, refresh);
    connect(&m_c.shots, &FiledShots::lastShotChanged, this, refresh);
    connect(&m_c.link, &LinkCommands::connectedChanged, this, refresh);
    connect(&m_c.modes, &ScreenModes::session25mChanged, this, refresh);
    connect(&m_c.modes, &ScreenModes::competitionChanged, this, refresh);
    connect(&m_c.player, &CurrentPlayer::playerChanged, this, refresh);
    connect(&m_c.player, &CurrentPlayer::followThroughChanged, this, refresh);
    ProgrammeModes *programme = &m_c.programme;
    connect(programme, &ProgrammeModes::displayChanged, this, refresh);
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
    // m_view is left alone here: the header follows when showDecimalScoresChanged comes back from
    // the filed shots.
    m_c.shots.setShowDecimalScores(on);
}

void ScoringHeader::setFollowThrough(bool on)
{
    m_c.player.setFollowThrough(on);
}

bool ScoringHeader::hasPlayer() const
{
    // Asks the match's configuration, as nameText() does, while computeView() uses the current
    // player, whose changes the constructor listens to.
    return m_c.config.player.has_value();
}

QString ScoringHeader::nameText() const
{
    const MatchConfig &config = m_c.config;
    if (config.player)
        return config.player->name;
    // Without a player the header names the session's match ("60 Shot Match"), unless its mode
    // has a name of its own for that.
    const QString &own = modeTraits(config.mode).nameWithoutPlayer;
    return own.isEmpty() ? matchLabel(config.mode, config.eventType) : own;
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
    // Without a player the duration counts as 0; the label is still built, but the switch is
    // hidden then.
    view.followThroughLabel = PanelTexts::followThroughLabel(
        view.followThroughOn, player ? player->trainingPreferences.followThroughDuration : 0);
    computeScore(view);
    view.badgeVisible = !m_c.programme.display().headerBadge.isEmpty();
    return view;
}

namespace {

// `plain` is the tone the caller wants where the programme sets none: Primary for the score line,
// Secondary for the caption.
ScoringHeader::Tone toneOf(ProgrammeDisplay::Tone tone, ScoringHeader::Tone plain)
{
    switch (tone) {
    case ProgrammeDisplay::Tone::plain:
        return plain;
    case ProgrammeDisplay::Tone::good:
        return ScoringHeader::Tone::Good;
    case ProgrammeDisplay::Tone::bad:
        return ScoringHeader::Tone::Bad;
    case ProgrammeDisplay::Tone::warning:
        return ScoringHeader::Tone::Warning;
    }
    return plain;
}

} // namespace

// Later steps override earlier ones: first the total, then the programme's own score line, then
// the last shot if the programme gives a threshold and a shot exists. With a threshold of 10.0, a
// shot of 10.0 is Good and one of 9.9 is Bad.
void ScoringHeader::computeScore(View &view) const
{
    const ProgrammeDisplay &display = m_c.programme.display();
    const FiledShots &shots = m_c.shots;
    const bool decimal = shots.showDecimalScores();

    view.scoreLine = display.scoreLine.value_or(
        PanelTexts::headerTotal(decimal, shots.totalDecimalScore(), shots.totalScore()));
    view.scoreTone = toneOf(display.scoreTone, Tone::Primary);
    const std::optional<Shot> &last = shots.lastShot();
    if (display.lastShotThreshold && last) {
        view.scoreLine = PanelTexts::oneDecimal(last->decimalScore);
        view.scoreTone = last->decimalScore >= *display.lastShotThreshold ? Tone::Good : Tone::Bad;
    }
    view.compactScoreLine = display.compactScoreLine;
    // The integer caption counts only while whole scores are shown. If the chosen caption is empty
    // as an optional, the Decimal/Integer label stands in.
    const std::optional<QString> &caption = !decimal && display.integerCaption ? display.integerCaption : display.caption;
    view.scoreCaption = caption.value_or(decimalLabel());
    view.captionTone = toneOf(display.captionTone, Tone::Secondary);
    view.captionBold = display.captionBold;
}

// The new snapshot must be in place before a signal goes out, because the getters that bindings
// call again read m_view. A field added to View has to be compared here too, or its changes stay
// unseen.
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
    if (v.badgeVisible != old.badgeVisible)
        emit badgeChanged();
}
