#pragma once

#include "core/clock.h"
#include "data/match_config.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class Announcer;

// The match clock of one scoring session: the phase, the time remaining and elapsed, the match's
// start, the pause and the STOP pause between sighting and match, the 1-second tick with its time
// warnings, the ends of preparation and sighting with their range commands, and the timer's text.
// It knows nothing of series or shots: what the rest of the match does at a phase's end it
// reports through signals, in the order the moments happen. The timer's views bind to it (the
// match flow's `clock`).
class MatchClock : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int remainingTime READ remainingTime NOTIFY remainingTimeChanged)
    Q_PROPERTY(int elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
    Q_PROPERTY(QDateTime matchStartTime READ matchStartTime NOTIFY matchStartTimeChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isStopBreak READ isStopBreak NOTIFY isStopBreakChanged)
    Q_PROPERTY(bool clockRunning READ clockRunning NOTIFY clockRunningChanged)
    Q_PROPERTY(QString timerText READ timerText NOTIFY timerTextChanged)
    // Free practice offers the reset.
    Q_PROPERTY(bool showReset READ showReset CONSTANT)
    // The timer bar's "Skip to Next Phase": outside finals, in preparation and sighting.
    Q_PROPERTY(bool showSkipPhase READ showSkipPhase NOTIFY currentPhaseChanged)

public:
    static constexpr int kClockTickMs = 1000;
    static constexpr int kStopBreakMs = 30000;
    static constexpr int kSpeechRestoreMs = 5000;
    // Preparation where the preset gives it no time of its own (a reset of a 10 m match).
    static constexpr int kPreparationSeconds = 60;

    // A missing announcer speaks nothing.
    MatchClock(MatchConfig config, Announcer *announcer, QObject *parent = nullptr);

    // A final's controller counts its own time limits; the tick leaves the time alone while one runs.
    void setFinalTimeKept(bool kept) { m_finalTimeKept = kept; }

    // A new match: the first phase and its time by mode, the start now, nothing elapsed.
    void beginMatch();
    // Starts the 1-second tick afresh (a running one is replaced); in practice also un-pauses.
    void setupTimer();
    // Starts the tick unless it runs or the match is complete.
    void startClockIfStopped();
    void stopTimer();
    void handleTimerTick();
    void handlePhaseComplete();
    // A phase change with its announcement; the warnings given start afresh.
    void changePhase(MatchPhase phase);
    // Match time after sighting (by its time or by the skip): the match phase's duration.
    void startMatchTimeAfterSighting();
    // The reset: a match in progress goes back to its first timed phase with that phase's own
    // duration; nothing elapsed, no warning given.
    void restart();
    // Stops the tick and the STOP pause; later callbacks do nothing. A speech restore runs on:
    // the announcer must not stay switched on after the screen.
    void dispose();

    // The time a phase starts with, in seconds: the preset's preparation, sighting and match time
    // (the times its mode card promises); a final's is its controller's.
    int getInitialDuration(MatchPhase phase) const;
    // The whole match phase's time, where the preset's match time is not it: a resumed session's
    // preset carries the time it had left, the clock the match time of the session's own format.
    void setMatchDuration(int seconds) { m_matchDuration = seconds; }
    // The seconds the timer shows: elapsed in practice and with a count-up preset, else remaining.
    int displayedSeconds() const;
    QString timerText() const;
    // Free practice offers the reset.
    bool showReset() const;
    // The timer bar's skip: outside finals, in preparation and sighting.
    bool showSkipPhase() const;
    // The spoken welcome with the shooter's name ("Shooter" without one).
    void announceWelcome(const std::optional<QString> &playerName);
    // Keys of the time warnings already given (with the day of the month).
    const QSet<QString> &announcedTimeWarnings() const { return m_announcedTimeWarnings; }

    MatchPhase currentPhase() const { return m_currentPhase; }
    void setCurrentPhase(MatchPhase phase);
    int remainingTime() const { return m_remainingTime; }
    void setRemainingTime(int seconds);
    int elapsedTime() const { return m_elapsedTime; }
    void setElapsedTime(int seconds);
    QDateTime matchStartTime() const { return m_matchStartTime; }
    void setMatchStartTime(const QDateTime &start);
    bool isPaused() const { return m_isPaused; }
    void setPaused(bool paused);
    bool isStopBreak() const { return m_isStopBreak; }
    void setStopBreak(bool stopBreak);
    bool clockRunning() const { return m_clockRunning; }

signals:
    void message(const QString &line);
    // A phase changed by the clock or the shooter: a change to save.
    void changed();
    // Preparation's time is up and sighting has begun.
    void sightingBegan();
    // Sighting's time is up: the sighting page goes (before the phase changes).
    void sightingEnding();
    // Match time has begun after sighting by its time (the qualification's first sighting ends).
    void initialSightingEnded();
    // Sighting has ended by its time, its commands spoken: the programme is told.
    void sightingEnded();
    // The match phase's time is up: the match completes.
    void matchTimeUp();

    void currentPhaseChanged();
    void remainingTimeChanged();
    void elapsedTimeChanged();
    void matchStartTimeChanged();
    void isPausedChanged();
    void isStopBreakChanged();
    void clockRunningChanged();
    void timerTextChanged();

private:
    void checkAndAnnounceTimeWarning(int seconds, const QString &key, const QString &text);
    // The end of sighting by time: match time, the range commands, speech forced on for them.
    void endSightingByTime();
    void speakNow(const QString &text);
    void speakStage(const QString &text);

    MatchConfig m_config;
    Announcer *m_announcer;
    int m_matchDuration;
    bool m_finalTimeKept = false;
    bool m_disposed = false;
    MatchPhase m_currentPhase = MatchPhase::preparation;
    QDateTime m_matchStartTime;
    int m_remainingTime = 0;
    int m_elapsedTime = 0;
    bool m_isPaused = false;
    bool m_isStopBreak = false;
    bool m_clockRunning = false;
    QSet<QString> m_announcedTimeWarnings;
    std::unique_ptr<TimerHandle> m_matchTimer;
    std::unique_ptr<TimerHandle> m_stopBreakTimer;
    std::unique_ptr<TimerHandle> m_speechRestoreTimer;
};

// The match timer's text: hours, minutes and seconds, two digits each ("01:02:05"; hours beyond 99
// keep all their digits; a negative time gets a leading "-").
QString matchTimerText(int seconds);
// The welcome's name of a match of the mode for the session's event: "Practice", "Match 60",
// "Half Match", ...
QString welcomeModeLabel(MatchMode mode, std::optional<EventType> event = std::nullopt);
