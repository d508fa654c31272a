// The match clock and its phases: the 1-second tick, the phase durations, the time warnings, the
// ends of preparation and sighting with their range commands, the welcome and the timer's text.

#include "match/match_clock.h"

#include "core/guarded_zone.h"
#include "match/announcer.h"
#include "match/series_format.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"

#include <chrono>

namespace {

// Picks the modes that get spoken range commands, the short warning texts and the STOP pause
// between sighting and match.
bool isIssfMatch(MatchMode mode)
{
    return modeTraits(mode).isIssfMatch;
}

// Pads but never cuts: 7 gives "07", 123 stays "123".
QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString matchTimerText(int seconds)
{
    // The sign is put in front once and the rest is formatted as a positive time, so -5 gives
    // "-00:00:05".
    if (seconds < 0)
        return QStringLiteral("-") + matchTimerText(-seconds);
    // Whole hours, then the whole minutes left over, then the seconds left over: 7384 gives 2
    // hours, 123 - 120 = 3 minutes and 7384 - 7380 = 4 seconds, "02:03:04".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - 60 * hours;
    const qint64 secs = seconds - 60 * (seconds / 60);
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
}

QString welcomeModeLabel(MatchMode mode, std::optional<EventType> event)
{
    return welcomeLabel(mode, event);
}

// m_matchDuration reads m_config, not the moved-from parameter; this relies on m_config being
// declared before it in the class.
MatchClock::MatchClock(MatchConfig config, Announcer *announcer, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_announcer(announcer), m_matchDuration(m_config.matchDuration)
{
}

void MatchClock::beginMatch()
{
    const bool freePractice = modeTraits(m_config.mode).freePractice;
    MatchPhase phase = MatchPhase::match;
    if (isFinalsMode(m_config.mode)) {
        setRemainingTime(0);
    } else if (freePractice) {
        // Practice has no limit: it stays in the match phase with nothing remaining, and the tick
        // counts the elapsed time up from zero.
        setRemainingTime(0);
        setElapsedTime(0);
        setPaused(false);
    } else {
        phase = m_config.includeSightingTime ? MatchPhase::sighting : MatchPhase::match;
        setRemainingTime(getInitialDuration(phase));
    }
    // The time is set before the phase, so a slot on currentPhaseChanged already reads the new
    // phase's time.
    setCurrentPhase(phase);
    setMatchStartTime(Clock::instance().now());
    if (!freePractice)
        setElapsedTime(0);
}

int MatchClock::getInitialDuration(MatchPhase phase) const
{
    // A final's controller owns its time; the clock only holds what it was last given.
    if (isFinalsMode(m_config.mode))
        return m_remainingTime;
    switch (phase) {
    case MatchPhase::preparation:
        // The 10 m presets have no preparation time: their reset gets the standard minute.
        return m_config.prepTime > 0 ? m_config.prepTime : kPreparationSeconds;
    case MatchPhase::sighting:
        return m_config.sightingTime;
    case MatchPhase::complete:
        return 0;
    case MatchPhase::match:
        break;
    }
    // The match phase uses m_matchDuration instead of the preset's value, because setMatchDuration
    // may have replaced it for a resumed session.
    return m_matchDuration;
}

int MatchClock::displayedSeconds() const
{
    if (modeTraits(m_config.mode).freePractice || m_config.timerMode != TimerMode::countDown)
        return m_elapsedTime;
    return m_remainingTime;
}

QString MatchClock::timerText() const
{
    return matchTimerText(displayedSeconds());
}

bool MatchClock::showReset() const
{
    return modeTraits(m_config.mode).freePractice;
}

bool MatchClock::showSkipPhase() const
{
    // Practice is left out without a test of its own, since beginMatch puts it straight into the
    // match phase.
    return !isFinalsMode(m_config.mode) &&
           (m_currentPhase == MatchPhase::preparation || m_currentPhase == MatchPhase::sighting);
}

// --- The tick ------------------------------------------------------------------------------------

void MatchClock::setupTimer()
{
    // The old handle goes before the new one is made, so two ticks never count the same second.
    m_matchTimer.reset();
    if (modeTraits(m_config.mode).freePractice)
        setPaused(false);
    m_matchTimer = Clock::instance().periodic(kClockTickMs, [this] { handleTimerTick(); });
    // Replacing a running tick leaves the flag as it is, so views hear of a change only when the
    // clock really goes from stopped to running.
    if (!m_clockRunning) {
        m_clockRunning = true;
        emit clockRunningChanged();
    }
}

void MatchClock::startClockIfStopped()
{
    // Calling this for each event that should start the clock is harmless: a running tick keeps
    // its rhythm, and a disposed or completed clock stays stopped.
    if (m_disposed || m_clockRunning || m_currentPhase == MatchPhase::complete)
        return;
    setupTimer();
}

void MatchClock::stopTimer()
{
    m_matchTimer.reset();
    if (m_clockRunning) {
        m_clockRunning = false;
        emit clockRunningChanged();
    }
}

void MatchClock::dispose()
{
    // Set first, so a callback that still arrives finds the flag and returns.
    m_disposed = true;
    m_stopBreakTimer.reset();
    stopTimer();
}

void MatchClock::handleTimerTick()
{
    // A pause does not stop the timer: ticks keep arriving and are dropped here, and clockRunning
    // stays true.
    if (m_disposed || m_isPaused)
        return;
    const MatchMode mode = m_config.mode;
    if (modeTraits(mode).freePractice) {
        setElapsedTime(m_elapsedTime + 1);
        return;
    }
    const bool finals = isFinalsMode(mode);
    // A running final's controller counts its own time limits down and the screen shows them; a
    // 25 m final's series are timed by the target.
    if (finals && (m_finalTimeKept || SeriesFormat::of(m_config).is25mSession))
        return;
    setRemainingTime(m_remainingTime - 1);
    // A phase ends below zero, not at zero, so 0 stays on the clock for a full second. From 1 the
    // next tick shows 0, and the one after it reaches -1 and ends the phase.
    if (m_remainingTime < 0) {
        if (finals)
            return; // the final's controller ends its phases; the clock only counts on
        // Spoken before the phase end is handled, so the command is requested ahead of whatever
        // the receivers of matchTimeUp announce.
        if (isIssfMatch(mode) && m_currentPhase == MatchPhase::match)
            speakNow(QStringLiteral("STOP"));
        handlePhaseComplete();
        return;
    }

    // Match warnings come at 600 and 300 seconds in both branches; the 30-second one is given only
    // outside ISSF matches.
    if (m_currentPhase == MatchPhase::match && !finals) {
        if (isIssfMatch(mode)) {
            checkAndAnnounceTimeWarning(600, QStringLiteral("issf_10min"), QStringLiteral("10 minutes"));
            checkAndAnnounceTimeWarning(300, QStringLiteral("issf_5min"), QStringLiteral("5 minutes"));
        } else {
            checkAndAnnounceTimeWarning(600, QStringLiteral("10min"), QStringLiteral("10 minutes remaining in match"));
            checkAndAnnounceTimeWarning(300, QStringLiteral("5min"), QStringLiteral("5 minutes remaining in match"));
            checkAndAnnounceTimeWarning(30, QStringLiteral("30sec"), QStringLiteral("30 seconds remaining in match"));
        }
    }
    if (m_currentPhase == MatchPhase::preparation && isIssfMatch(mode) && m_remainingTime == 30)
        emit message(QStringLiteral("30 seconds remaining in preparation"));
    if (m_currentPhase == MatchPhase::sighting) {
        if (isIssfMatch(mode)) {
            // Needs no record of having been given: the countdown passes 30 once, and the time
            // only returns there if it is set anew.
            if (m_remainingTime == 30) {
                speakNow(QStringLiteral("30 SECONDS"));
                emit message(QStringLiteral("30 seconds remaining in preparation and sighting time"));
            }
        } else {
            checkAndAnnounceTimeWarning(30, QStringLiteral("phase_30sec"),
                                        QStringLiteral("30 seconds remaining in sighting time"));
        }
    }
}

void MatchClock::checkAndAnnounceTimeWarning(int seconds, const QString &key, const QString &text)
{
    // An exact match is enough because the tick moves one second at a time. A time set from 700
    // straight to 500 skips the 600 warning.
    if (m_remainingTime != seconds)
        return;
    // The day of the month is part of the key, for example "5min_14", so a warning is held back
    // only when it was already given on the same day.
    const QString dayKey = key + QLatin1Char('_') + QString::number(Clock::instance().now().date().day());
    if (m_announcedTimeWarnings.contains(dayKey))
        return;
    m_announcedTimeWarnings.insert(dayKey);
    // The message line goes out in any case; only the speech depends on the announcer being
    // enabled and set to announce stages.
    emit message(text);
    if (m_announcer && m_announcer->isEnabled() && m_announcer->announceStages())
        speakNow(text);
}

// --- Phases --------------------------------------------------------------------------------------

void MatchClock::changePhase(MatchPhase phase)
{
    emit changed();
    const MatchPhase previous = m_currentPhase;
    setCurrentPhase(phase);
    // Cleared even when the phase stays the same, so its warnings can be given again, while the
    // return below keeps the phase from being announced twice.
    m_announcedTimeWarnings.clear();
    if (phase == previous)
        return;
    QString text;
    switch (phase) {
    case MatchPhase::preparation:
        text = QStringLiteral("Preparation time begins now.");
        break;
    case MatchPhase::sighting:
        text = QStringLiteral("Sighting time begins now.");
        break;
    case MatchPhase::match:
        text = QStringLiteral("Match time begins now.");
        break;
    case MatchPhase::complete:
        text = QStringLiteral("Match complete.");
        break;
    }
    speakStage(text);
    emit message(text);
}

void MatchClock::handlePhaseComplete()
{
    switch (m_currentPhase) {
    case MatchPhase::preparation:
        speakStage(QStringLiteral("Preparation time complete. Sighting time begins now."));
        speakNow(QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!"));
        emit message(QStringLiteral("Preparation time complete. Preparation and sighting time begins now."));
        if (isIssfMatch(m_config.mode))
            emit message(QStringLiteral("Preparation time complete. Sighting time begins now."));
        // The phase moves first and its time follows, replacing the -1 the tick left;
        // sightingBegan comes last, so its receivers find both in place.
        changePhase(MatchPhase::sighting);
        setRemainingTime(getInitialDuration(MatchPhase::sighting));
        emit sightingBegan();
        break;
    case MatchPhase::sighting:
        endSightingByTime();
        break;
    case MatchPhase::match:
        // The clock does not leave the match phase itself. The receiver has to stop the tick or
        // change the phase, because the next tick would take the time to -2 and report again.
        emit matchTimeUp();
        break;
    case MatchPhase::complete:
        break;
    }
}

void MatchClock::startMatchTimeAfterSighting()
{
    setRemainingTime(getInitialDuration(MatchPhase::match));
}

void MatchClock::endSightingByTime()
{
    // Straight into match time: the end-of-sighting commands below take the place of the phase
    // announcement.
    emit sightingEnding();
    // Going past changePhase also leaves the given warnings in the set. The match warnings still
    // sound, because their keys differ from sighting's "phase_30sec".
    setCurrentPhase(MatchPhase::match);
    startMatchTimeAfterSighting();
    emit initialSightingEnded();

    // The range commands are spoken even with announcements switched off.
    Announcer *announcer = m_announcer;
    // Without an announcer this counts as enabled, so no restore is armed further down.
    const bool wasEnabled = !announcer || announcer->isEnabled();
    if (announcer)
        announcer->setEnabled(true);

    if (isIssfMatch(m_config.mode)) {
        speakNow(QStringLiteral("END OF PREPARATION AND SIGHTING...STOP"));
        // The pause makes the ticks drop, so the match time stands at its full value through the
        // 30 seconds and counts down only after the timer below lifts it.
        setPaused(true);
        setStopBreak(true);
        emit message(QStringLiteral("End of preparation and sighting. Match firing starts after 30 second pause."));
        // The handle is a member so that dispose can cancel the pause; the m_disposed test covers
        // a callback that comes through regardless.
        m_stopBreakTimer = Clock::instance().singleShot(kStopBreakMs, [this] {
            if (m_disposed)
                return;
            setPaused(false);
            setStopBreak(false);
            speakNow(QStringLiteral("MATCH FIRING...START"));
        });
    } else {
        const QString text = QStringLiteral("Sighting time complete. Match time begins now.");
        speakNow(text);
        emit message(text);
    }

    if (!wasEnabled) {
        // The timer is the clock's own, so the announcer it was given is still there when it fires.
        m_speechRestoreTimer = Clock::instance().singleShot(kSpeechRestoreMs, [announcer] {
            if (announcer)
                announcer->setEnabled(false);
        });
    }
    // After the phase change, its announcements and the move to the first series page.
    emit sightingEnded();
}

void MatchClock::restart()
{
    MatchPhase phase = m_currentPhase;
    // Only a match in progress steps back, to preparation if the preset has it, else to sighting,
    // else to a fresh match time. Other phases restart in place, and a completed match stays
    // complete with 0 seconds.
    if (phase == MatchPhase::match) {
        if (m_config.includePrepTime)
            phase = MatchPhase::preparation;
        else if (m_config.includeSightingTime)
            phase = MatchPhase::sighting;
    }
    setCurrentPhase(phase);
    setRemainingTime(getInitialDuration(phase));
    setElapsedTime(0);
    // Without this the repeated countdown would pass its marks in silence on the same day.
    m_announcedTimeWarnings.clear();
}

// --- Speech --------------------------------------------------------------------------------------

void MatchClock::speakNow(const QString &text)
{
    // The announcement is spawned and not awaited, so the tick and the phase changes never wait
    // for speech to finish.
    if (m_announcer)
        GuardedZone::spawn(m_announcer->announce(text));
}

void MatchClock::speakStage(const QString &text)
{
    if (m_announcer)
        GuardedZone::spawn(m_announcer->announceStage(text));
}

void MatchClock::announceWelcome(const std::optional<QString> &playerName)
{
    if (!m_announcer || !m_announcer->isEnabled())
        return;
    using std::chrono::seconds;
    // Stays empty when the preset has no sighting, which differs from a sighting of zero length.
    // Seconds convert to milliseconds on assignment, so 900 becomes 900000.
    std::optional<std::chrono::milliseconds> sighting;
    if (m_config.includeSightingTime)
        sighting = seconds(m_config.sightingTime);
    GuardedZone::spawn(m_announcer->announceMatchWelcome(seconds(m_config.matchDuration), welcomeModeLabel(m_config.mode, SeriesFormat::of(m_config).event),
                                                         playerName.value_or(QStringLiteral("Shooter")), sighting,
                                                         m_config.totalShots));
}

// --- Field setters -------------------------------------------------------------------------------

void MatchClock::setCurrentPhase(MatchPhase phase)
{
    if (m_currentPhase == phase)
        return;
    m_currentPhase = phase;
    emit currentPhaseChanged();
}

void MatchClock::setRemainingTime(int seconds)
{
    // Setting the same value emits nothing, which keeps bound views from refreshing needlessly.
    if (m_remainingTime == seconds)
        return;
    m_remainingTime = seconds;
    emit remainingTimeChanged();
    // timerText is derived from the remaining or the elapsed time, so both setters have to
    // announce it.
    emit timerTextChanged();
}

void MatchClock::setElapsedTime(int seconds)
{
    if (m_elapsedTime == seconds)
        return;
    m_elapsedTime = seconds;
    emit elapsedTimeChanged();
    emit timerTextChanged();
}

void MatchClock::setMatchStartTime(const QDateTime &start)
{
    // Unlike the other setters this one signals every time, even for an equal start.
    m_matchStartTime = start;
    emit matchStartTimeChanged();
}

void MatchClock::setPaused(bool paused)
{
    if (m_isPaused == paused)
        return;
    m_isPaused = paused;
    emit isPausedChanged();
}

void MatchClock::setStopBreak(bool stopBreak)
{
    if (m_isStopBreak == stopBreak)
        return;
    m_isStopBreak = stopBreak;
    emit isStopBreakChanged();
}
