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
    MatchClock *clock = m_clock.get();
    connect(clock, &MatchClock::message, this, &MatchFlow::message);
    connect(clock, &MatchClock::changed, this, [this] { m_saver.markChanged(); });
    connect(clock, &MatchClock::sightingBegan, this, [this] { m_book->setShowSightingPage(true); });
    connect(clock, &MatchClock::sightingEnding, this, [this] { m_book->setShowSightingPage(false); });
    connect(clock, &MatchClock::initialSightingEnded, this, [this] {
        if (m_qualification)
            m_qualification->endInitialSighting();
    });
    connect(clock, &MatchClock::sightingEnded, this, &MatchFlow::tellProgrammeSightingEnded);
    connect(clock, &MatchClock::matchTimeUp, this, [this] { handleMatchComplete(); });
}

QString MatchFlow::modeLabel() const
{
    return certificateModeLabel(m_config.mode, m_book->format().event);
}

void MatchFlow::tellProgrammeSightingEnded()
{
    // After the phase change, its announcements and the move to the first series page.
    if (m_programme->sightingEnded())
        m_clock->setPaused(true);
}

// --- The shooter's controls ----------------------------------------------------------------------

void MatchFlow::togglePause()
{
    m_saver.markChanged();
    m_clock->setPaused(!m_clock->isPaused());
    emit message(m_clock->isPaused() ? QStringLiteral("Timer paused") : QStringLiteral("Timer resumed"));
    saveSessionState();
}

void MatchFlow::resetMatch()
{
    // A match in progress starts again at its first timed phase, with that phase's own duration.
    m_clock->restart();
    m_book->clearShots(m_config.totalShots);
    m_display.clearShotDisplay();
    // The cleared match must reach the store: an autosave after a crash must not bring the shots back.
    m_saver.markChanged();

    const QString text = QStringLiteral("Match has been reset");
    if (m_announcer)
        GuardedZone::spawn(m_announcer->announce(text));
    emit message(text);
}

void MatchFlow::skipPhase()
{
    if (m_clock->currentPhase() != MatchPhase::sighting)
        return;
    if (isFinalsMode(m_config.mode)) {
        if (m_finals) {
            m_finals->skipSighting();
            qCInfo(lcMatch) << "Finals: Manually skipped sighting phase via finals controller";
        }
        return;
    }
    m_book->setShowSightingPage(false);
    m_book->setCurrentSeriesIndex(0);
    m_clock->changePhase(MatchPhase::match);
    if (m_qualification)
        m_qualification->endInitialSighting();
    m_clock->startMatchTimeAfterSighting();
    m_display.showFirstTargetPage();
    tellProgrammeSightingEnded();
}
