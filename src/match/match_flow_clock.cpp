// The flow's side of the match clock: what the rest of the match does at the clock's moments, and
// the shooter's pause, reset and skip. The clock itself is MatchClock.

#include "match/match_flow.h"

#include "core/guarded_zone.h"
#include "match/announcer.h"
#include "match/finals_shot_rules.h"
#include "match/log_category.h"
#include "match/match_display.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"

void MatchFlow::connectClock()
{
    connect(&m_clock, &MatchClock::message, this, &MatchFlow::message);
    connect(&m_clock, &MatchClock::changed, this, [this] { m_saver.markChanged(); });
    connect(&m_clock, &MatchClock::sightingBegan, this, [this] { setShowSightingPage(true); });
    connect(&m_clock, &MatchClock::sightingEnding, this, [this] { setShowSightingPage(false); });
    connect(&m_clock, &MatchClock::initialSightingEnded, this, [this] {
        if (m_qualification)
            m_qualification->endInitialSighting();
    });
    connect(&m_clock, &MatchClock::sightingEnded, this, &MatchFlow::tellProgrammeSightingEnded);
    connect(&m_clock, &MatchClock::matchTimeUp, this, [this] { handleMatchComplete(); });

    connect(&m_clock, &MatchClock::currentPhaseChanged, this, &MatchFlow::currentPhaseChanged);
    connect(&m_clock, &MatchClock::remainingTimeChanged, this, &MatchFlow::remainingTimeChanged);
    connect(&m_clock, &MatchClock::elapsedTimeChanged, this, &MatchFlow::elapsedTimeChanged);
    connect(&m_clock, &MatchClock::matchStartTimeChanged, this, &MatchFlow::matchStartTimeChanged);
    connect(&m_clock, &MatchClock::isPausedChanged, this, &MatchFlow::isPausedChanged);
    connect(&m_clock, &MatchClock::isStopBreakChanged, this, &MatchFlow::isStopBreakChanged);
    connect(&m_clock, &MatchClock::clockRunningChanged, this, &MatchFlow::clockRunningChanged);
    connect(&m_clock, &MatchClock::timerTextChanged, this, &MatchFlow::timerTextChanged);
}

QString MatchFlow::modeLabel() const
{
    return certificateModeLabel(m_config.mode);
}

bool MatchFlow::showReset() const
{
    return modeTraits(m_config.mode).freePractice;
}

void MatchFlow::tellProgrammeSightingEnded()
{
    // After the phase change, its announcements and the move to the first series page.
    if (m_programme->sightingEnded())
        setPaused(true);
}

// --- The shooter's controls ----------------------------------------------------------------------

void MatchFlow::togglePause()
{
    m_saver.markChanged();
    setPaused(!isPaused());
    emit message(isPaused() ? QStringLiteral("Timer paused") : QStringLiteral("Timer resumed"));
    saveSessionState();
}

void MatchFlow::resetMatch()
{
    // A match in progress starts again at its first timed phase, with that phase's own duration.
    m_clock.restart();
    m_book.clearShots(m_config.totalShots);
    // The cleared match must reach the store: an autosave after a crash must not bring the shots back.
    m_saver.markChanged();

    const QString text = QStringLiteral("Match has been reset");
    if (m_services.announcer)
        GuardedZone::spawn(m_services.announcer->announce(text));
    emit message(text);
}

void MatchFlow::skipPhase()
{
    if (currentPhase() != MatchPhase::sighting)
        return;
    if (isFinalsMode(m_config.mode)) {
        if (m_finals) {
            m_finals->skipSighting();
            qCInfo(lcMatch) << "Finals: Manually skipped sighting phase via finals controller";
        }
        return;
    }
    setShowSightingPage(false);
    m_book.setCurrentSeriesIndex(0);
    m_clock.changePhase(MatchPhase::match);
    if (m_qualification)
        m_qualification->endInitialSighting();
    m_clock.startMatchTimeAfterSighting();
    m_services.display->showFirstTargetPage();
    tellProgrammeSightingEnded();
}
