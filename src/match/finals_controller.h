#pragma once

#include "match/finals_records.h"
#include "match/finals_shot_rules.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class Announcer;
class TimerHandle;

// The range commands and time limits of a 10 m final: a 5-minute sighting, a first stage of two
// 5-shot series with 250 s each, and a second stage of seven 2-shot elimination series fired shot
// by shot with 50 s per shot. It speaks every command, counts each time limit down in whole
// seconds, publishes its FinalsState, tells the screen which series to show and reports the shots
// left unfired when a time limit expires as zero-shot events.
//
// `stateChanged` and `timeRemainingChanged` are sent at once, inside the step that changed them.
// The three event signals (`phaseEntered`, `seriesAdvanced`, `zeroShot`) are delivered after the
// step that sent them has finished, in the order sent; none is delivered after dispose().
class FinalsController : public QObject, public FinalsShotRules
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;
    static constexpr int kStartDelayMs = 10000;
    static constexpr int kSeriesBreakSeconds = 60;
    static constexpr int kStageBreakSeconds = 60;
    static constexpr int kEliminationBreakSeconds = 30;
    static constexpr int kShotBreakSeconds = 30;
    static constexpr int kShotsPerFirstStageSeries = 5;
    static constexpr int kShotsPerEliminationSeries = 2;
    static constexpr int kLastSeriesIndex = 8;

    // `announcer` may be missing (nothing is spoken); `sighting` is the session's sighting switch.
    FinalsController(Announcer *announcer, SightingManager *sighting, QObject *parent = nullptr);
    ~FinalsController() override;

    const FinalsState &state() const { return m_state; }
    FinalsPhase currentPhase() const { return m_state.currentPhase; }
    bool isBreak() const override { return m_state.isBreak; }
    bool isLoadCommand() const override { return m_state.isLoadCommand; }
    bool isFireCommand() const { return m_state.isFireCommand; }
    bool isComplete() const { return m_state.currentPhase == FinalsPhase::completed; }
    bool isTimeUp() const override { return m_isTimeUp; }
    int currentShotIndex() const { return m_currentShotIndex; }
    int seriesIndex() const { return m_seriesIndex; }
    int shotsInCurrentSeries() const { return m_shotsInCurrentSeries; }
    // The running countdown in whole seconds.
    int timeRemaining() const { return m_timeRemaining; }
    // "phase", "series", "shot", "seriesBreak", "stageBreak", "eliminationBreak", "shotBreak" or
    // "none".
    QString activeTimerType() const;
    // A START waits for the 10 seconds after its LOAD.
    bool isStartPending() const { return bool(m_pendingStart); }
    bool isDisposed() const { return m_disposed; }
    // A phase has been entered (the controller does nothing before).
    bool hasEnteredPhase() const { return m_hasEnteredPhase; }

    // The time limit of the current phase in seconds.
    int getCurrentPhaseTime() const { return finalsPhaseTimeLimit(m_state.currentPhase); }
    // Enters `phase`: the screen starts the final with sighting, restore re-enters a saved phase.
    void updatePhase(FinalsPhase phase);
    // A match shot was recorded outside the sighting phase.
    void shotCompleted() override;
    // The shooter's skip: ends the current phase or series at once.
    void skipCurrentPhase();
    // The status line shown during the final.
    QString getSeriesInfo() const;
    // The spoken warning at `remainingSeconds`, none when there is none.
    std::optional<QString> getTimeWarning(int remainingSeconds) const;
    // Stops the countdown and a waiting START; nothing is sent afterwards.
    void dispose();

    // The final as the shot road sees it.
    bool inSighting() const override { return m_state.currentPhase == FinalsPhase::sighting; }
    // The seconds the shooter has to fire: while the sighting, a series or a shot is timed, what
    // its countdown has left (`clockSeconds`); during a break, a LOAD or the wait for START, the
    // time that START gives (a break's seconds are no time to fire).
    int remainingTimeToKeep(int clockSeconds) const override;
    // The phase and the kept seconds.
    std::optional<QVariantMap> stateToSave(int remainingSeconds) const override;
    // A resumed final goes on where it stopped. The sighting (also when the saved text names no
    // phase) goes on with its saved seconds. In a stage the series and the shot come from the match
    // shots the stored series hold (a stage whose series are all full gives way to the next one):
    // the stage is entered there with a LOAD for that series and its START 10 s later, which takes
    // the saved seconds. The clock shows those seconds from the start; seconds beyond the limit of
    // the series or shot are not taken (its own limit then), nor none or 0 (the phase's own).
    std::optional<int> restoreState(const QVariantMap &state, std::optional<int> savedSeconds,
                                    const QList<int> &matchShotsPerSeries) override;
    void skipSighting() override { skipCurrentPhase(); }

signals:
    void stateChanged(const FinalsState &state);
    void timeRemainingChanged(int seconds);
    void phaseEntered(FinalsPhase phase);
    void seriesAdvanced(int seriesIndex);
    void zeroShot(const QVariantMap &event);

private:
    enum class TimerKind { none, phase, series, shot, seriesBreak, stageBreak, eliminationBreak, shotBreak };

    // Where a final stands: its phase, the series and the shots completed in it.
    struct Position
    {
        FinalsPhase phase = FinalsPhase::sighting;
        int seriesIndex = 0;
        int shotsInSeries = 0;
        int shotsInStage = 0;
    };

    // Enters a phase (its state, limit and spoken name) without starting its countdown, LOAD or
    // break; false once disposed.
    bool enterPhase(FinalsPhase phase);
    void resumeAt(const Position &position, std::optional<int> savedSeconds);
    // The time the next START gives (a stage's series or shot, or the seconds a resume kept).
    int nextFiringSeconds() const;
    void setState(const FinalsState::Changes &changes);
    void setTimeRemaining(int seconds);
    void speak(const QString &text);

    void startTimer(TimerKind kind);
    void cancelActiveTimer();
    void tick();
    void handleTimerComplete(TimerKind kind);
    void handlePhaseTimeUp();
    void issueLoadCommand();
    void scheduleStart(FinalsPhase phaseAtLoad);
    void issueStartCommand();
    void startSeriesBreak();
    void startEliminationShotBreak();
    void startShotBreak();
    void endBreakAndLoad();
    void handleShotBreakComplete();
    void recordUnfiredShots(int count);

    Announcer *m_announcer;
    SightingManager *m_sighting;
    FinalsState m_state;
    TimerKind m_activeTimerType = TimerKind::none;
    std::unique_ptr<TimerHandle> m_activeTimer;
    std::unique_ptr<TimerHandle> m_pendingStart;
    int m_currentShotIndex = 0;
    int m_seriesIndex = 0;
    int m_shotsInCurrentSeries = 0;
    int m_timeRemaining = 0;
    // A restored stage's seconds, for its first countdown after START.
    std::optional<int> m_restoredFiringSeconds;
    bool m_isTimeUp = false;
    bool m_hasEnteredPhase = false;
    bool m_disposed = false;
};
