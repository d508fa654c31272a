// The match clock and its phases: the 1-second tick, the phase durations, the time warnings, the
// ends of preparation and sighting with their range commands, the welcome, and the shooter's
// pause, reset and skip.

#include "match/match_flow.h"

#include "match/announcer.h"
#include "core/guarded_zone.h"
#include "match/finals_shot_rules.h"
#include "match/log_category.h"
#include "match/match_display.h"
#include "rules/match_format.h"
#include "rules/mode_traits.h"

#include <QPointer>

#include <chrono>

namespace {

bool isIssfMatch(MatchMode mode)
{
    return modeTraits(mode).isIssfMatch;
}

QString twoDigits(qint64 value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

} // namespace

QString matchTimerText(int seconds)
{
    if (seconds < 0)
        return QStringLiteral("-") + matchTimerText(-seconds);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - 60 * hours;
    const qint64 secs = seconds - 60 * (seconds / 60);
    return twoDigits(hours) + QLatin1Char(':') + twoDigits(minutes) + QLatin1Char(':') + twoDigits(secs);
}

QString welcomeModeLabel(MatchMode mode)
{
    return modeTraits(mode).welcomeLabel;
}

QString MatchFlow::modeLabel() const
{
    return certificateModeLabel(m_config.mode);
}

int MatchFlow::getInitialDuration(MatchPhase phase) const
{
    // A final's controller owns its time; the match flow only holds what it was last given.
    if (isFinalsMode(m_config.mode))
        return m_remainingTime;
    switch (phase) {
    case MatchPhase::preparation:
        return 60;
    case MatchPhase::sighting:
        return 900;
    case MatchPhase::complete:
        return 0;
    case MatchPhase::match:
        break;
    }
    return modeTraits(m_config.mode).matchSeconds;
}

int MatchFlow::displayedSeconds() const
{
    if (modeTraits(m_config.mode).freePractice || m_config.timerMode != TimerMode::countDown)
        return m_elapsedTime;
    return m_remainingTime;
}

QString MatchFlow::timerText() const
{
    return matchTimerText(displayedSeconds());
}

// --- The clock -----------------------------------------------------------------------------------

void MatchFlow::setupTimer()
{
    m_matchTimer.reset();
    if (modeTraits(m_config.mode).freePractice)
        setPaused(false);
    m_matchTimer = Clock::instance().periodic(kClockTickMs, [this] { handleTimerTick(); });
    if (!m_clockRunning) {
        m_clockRunning = true;
        emit clockRunningChanged();
    }
}

void MatchFlow::startClockIfStopped()
{
    if (m_disposed || m_clockRunning || m_currentPhase == MatchPhase::complete)
        return;
    setupTimer();
}

void MatchFlow::stopTimer()
{
    m_matchTimer.reset();
    if (m_clockRunning) {
        m_clockRunning = false;
        emit clockRunningChanged();
    }
}

void MatchFlow::handleTimerTick()
{
    if (m_disposed || m_isPaused)
        return;
    const MatchMode mode = m_config.mode;
    if (modeTraits(mode).freePractice) {
        setElapsedTime(m_elapsedTime + 1);
        return;
    }
    const bool finals = isFinalsMode(mode);
    // A running final's controller counts its own time limits down and the screen shows them.
    if (finals && m_finals)
        return;
    setRemainingTime(m_remainingTime - 1);
    if (m_remainingTime < 0) {
        if (finals)
            return; // the final's controller ends its phases; the clock only counts on
        if (isIssfMatch(mode) && m_currentPhase == MatchPhase::match)
            speakNow(QStringLiteral("STOP"));
        handlePhaseComplete();
        return;
    }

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

void MatchFlow::checkAndAnnounceTimeWarning(int seconds, const QString &key, const QString &text)
{
    if (m_remainingTime != seconds)
        return;
    const QString dayKey = key + QLatin1Char('_') + QString::number(Clock::instance().now().date().day());
    if (m_announcedTimeWarnings.contains(dayKey))
        return;
    m_announcedTimeWarnings.insert(dayKey);
    emit message(text);
    Announcer *announcer = m_services.announcer;
    if (announcer && announcer->isEnabled() && announcer->announceStages())
        speakNow(text);
}

void MatchFlow::changePhase(MatchPhase phase)
{
    m_saver.markChanged();
    const MatchPhase previous = m_currentPhase;
    setCurrentPhase(phase);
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

void MatchFlow::handlePhaseComplete()
{
    switch (m_currentPhase) {
    case MatchPhase::preparation:
        speakStage(QStringLiteral("Preparation time complete. Sighting time begins now."));
        speakNow(QStringLiteral("PREPARATION TIME COMPLETE. LOAD... FIRE!"));
        emit message(QStringLiteral("Preparation time complete. Preparation and sighting time begins now."));
        if (isIssfMatch(m_config.mode))
            emit message(QStringLiteral("Preparation time complete. Sighting time begins now."));
        changePhase(MatchPhase::sighting);
        setRemainingTime(m_config.sightingTime);
        setShowSightingPage(true);
        break;
    case MatchPhase::sighting:
        endSightingByTime();
        break;
    case MatchPhase::match:
        handleMatchComplete();
        break;
    case MatchPhase::complete:
        break;
    }
}

void MatchFlow::startMatchTimeAfterSighting()
{
    setRemainingTime(getInitialDuration(MatchPhase::match));
}

void MatchFlow::tellProgrammeSightingEnded()
{
    // After the phase change, its announcements and the move to the first series page.
    if (m_programme->sightingEnded())
        setPaused(true);
}

void MatchFlow::endSightingByTime()
{
    // Straight into match time: the end-of-sighting commands below take the place of the phase
    // announcement.
    setShowSightingPage(false);
    setCurrentPhase(MatchPhase::match);
    startMatchTimeAfterSighting();
    if (m_qualification)
        m_qualification->endInitialSighting();

    // The range commands are spoken even with announcements switched off.
    Announcer *announcer = m_services.announcer;
    const bool wasEnabled = !announcer || announcer->isEnabled();
    if (announcer)
        announcer->setEnabled(true);

    if (isIssfMatch(m_config.mode)) {
        speakNow(QStringLiteral("END OF PREPARATION AND SIGHTING...STOP"));
        setPaused(true);
        setStopBreak(true);
        emit message(QStringLiteral("End of preparation and sighting. Match firing starts after 30 second pause."));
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
        // The timer is the flow's own, so the announcer it was given is still there when it fires.
        m_speechRestoreTimer = Clock::instance().singleShot(kSpeechRestoreMs, [announcer] {
            if (announcer)
                announcer->setEnabled(false);
        });
    }
    tellProgrammeSightingEnded();
}

// --- Speech --------------------------------------------------------------------------------------

void MatchFlow::speakNow(const QString &text)
{
    if (m_services.announcer)
        GuardedZone::spawn(m_services.announcer->announce(text));
}

void MatchFlow::speakStage(const QString &text)
{
    if (m_services.announcer)
        GuardedZone::spawn(m_services.announcer->announceStage(text));
}

void MatchFlow::announceWelcome(const std::optional<QString> &playerName)
{
    Announcer *announcer = m_services.announcer;
    if (!announcer || !announcer->isEnabled())
        return;
    using std::chrono::seconds;
    std::optional<std::chrono::milliseconds> sighting;
    if (m_config.includeSightingTime)
        sighting = seconds(m_config.sightingTime);
    GuardedZone::spawn(announcer->announceMatchWelcome(seconds(m_config.matchDuration), welcomeModeLabel(m_config.mode),
                                                       playerName.value_or(QStringLiteral("Shooter")), sighting,
                                                       m_config.totalShots));
}

// --- The shooter's controls ----------------------------------------------------------------------

void MatchFlow::togglePause()
{
    m_saver.markChanged();
    setPaused(!m_isPaused);
    emit message(m_isPaused ? QStringLiteral("Timer paused") : QStringLiteral("Timer resumed"));
    saveSessionState();
}

void MatchFlow::resetMatch()
{
    // A match in progress starts again at its first timed phase, with that phase's own duration.
    MatchPhase phase = m_currentPhase;
    if (phase == MatchPhase::match) {
        if (m_config.includePrepTime)
            phase = MatchPhase::preparation;
        else if (m_config.includeSightingTime)
            phase = MatchPhase::sighting;
    }
    setCurrentPhase(phase);
    setRemainingTime(getInitialDuration(phase));
    setElapsedTime(0);
    setShotsRemaining(m_config.totalShots);
    setTotals(0, 0.0);
    for (Series &series : m_series) {
        series.shots.clear();
        series.sightingShots.clear();
        series.totalScore = 0;
        series.decimalTotalScore = 0.0;
    }
    emit seriesChanged();
    setCurrentSeriesIndex(0);
    setPendingSeriesIndex(0);
    m_announcedTimeWarnings.clear();
    // The cleared match must reach the store: an autosave after a crash must not bring the shots back.
    m_saver.markChanged();

    const QString text = QStringLiteral("Match has been reset");
    speakNow(text);
    emit message(text);
}

bool MatchFlow::showReset() const
{
    return modeTraits(m_config.mode).freePractice;
}

bool MatchFlow::showSkipPhase() const
{
    return !isFinalsMode(m_config.mode) &&
           (m_currentPhase == MatchPhase::preparation || m_currentPhase == MatchPhase::sighting);
}

void MatchFlow::skipPhase()
{
    if (m_currentPhase != MatchPhase::sighting)
        return;
    if (isFinalsMode(m_config.mode)) {
        if (m_finals) {
            m_finals->skipSighting();
            qCInfo(lcMatch) << "Finals: Manually skipped sighting phase via finals controller";
        }
        return;
    }
    setShowSightingPage(false);
    setCurrentSeriesIndex(0);
    changePhase(MatchPhase::match);
    if (m_qualification)
        m_qualification->endInitialSighting();
    startMatchTimeAfterSighting();
    m_services.display->showFirstTargetPage();
    tellProgrammeSightingEnded();
}
