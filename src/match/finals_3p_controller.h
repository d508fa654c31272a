#pragma once

#include "match/finals_records.h"
#include "match/finals_shot_rules.h"

#include <QObject>
#include <QString>

#include <memory>

class Announcer;
class TimerHandle;

// The final of the 50 m rifle three-positions event: a 5-minute kneeling sighting; one 22-minute
// block in which the shooter fires 10 kneeling match shots, changes to prone, fires prone sighting
// and 10 prone match shots and prepares standing; two standing series of 5 shots with 250 s each;
// and 5 standing elimination shots with 50 s each. Its range commands are stage announcements,
// heard only while the player's stage announcements are on.
//
// `changed` follows every change of its fields, at once. The event signals (`phaseEntered`,
// `seriesAdvanced`, `zeroShot`, `positionPrompt`) are delivered after the step that sent them has
// finished, in the order sent; none is delivered after dispose(), and no delayed step starts then.
class Finals3PController : public QObject, public FinalsShotRules
{
    Q_OBJECT

public:
    static constexpr int kTickMs = 1000;
    static constexpr int kKneelingSightingSeconds = 300;
    static constexpr int kBlockSeconds = 1320;
    static constexpr int kStandingSeriesSeconds = 250;
    static constexpr int kEliminationShotSeconds = 50;
    static constexpr int kSeriesBreakSeconds = 60;
    static constexpr int kEliminationBreakSeconds = 30;
    static constexpr int kStageBreakSeconds = 120;
    static constexpr int kPauseAfterSightingMs = 5000;
    static constexpr int kStartDelayMs = 10000;
    static constexpr int kShotsPerPosition = 10;
    static constexpr int kShotsPerStandingSeries = 5;
    static constexpr int kEliminationShots = 5;

    explicit Finals3PController(Announcer *announcer, QObject *parent = nullptr);
    ~Finals3PController() override;

    Finals3PPhase currentPhase() const { return m_currentPhase; }
    KPBlockPosition kpPosition() const { return m_kpPosition; }
    int kneelingShots() const { return m_kneelingShots; }
    int proneShots() const { return m_proneShots; }
    int standingShots() const { return m_standingShots; }
    int eliminationShots() const { return m_eliminationShots; }
    int standingSeriesIndex() const { return m_standingSeriesIndex; }
    int seriesIndex() const { return m_seriesIndex; }
    bool isBreak() const override { return m_isBreak; }
    bool isLoadCommand() const override { return m_isLoadCommand; }
    bool isTimeUp() const override { return m_isTimeUp; }
    int timeRemaining() const { return m_timeRemaining; }
    // "kneelingSighting", "kpMatch", "standingSeries", "elimination", "seriesBreak",
    // "eliminationBreak", "stageBreak_Finals3PPhase.<next phase>" or "none".
    QString activeTimerType() const;
    // The 5 s pause after the kneeling sighting or the 10 s from LOAD to START is running.
    bool isDelayPending() const { return bool(m_delayTimer); }
    bool isDisposed() const { return m_disposed; }

    void startFinals();
    void shotCompleted() override;
    // Ends the kneeling sighting at once (also during the pause after its time ran out).
    void skipSighting() override;
    // The Start Match button of the prone sighting.
    void startProneMatch();
    // The confirmed skip of the position prompt.
    void skipPositionSighting();
    // The prompt's Start Sighting: the sighting goes on.
    void dismissPositionPrompt();
    QString getPhaseInfo() const;
    void dispose();

    // The shooter is in one of the final's sighting parts: the kneeling sighting, or the prone or
    // standing sighting inside the block.
    bool inSighting() const override;
    // The three-positions final keeps no state beside its session.
    std::optional<QVariantMap> stateToSave(int) const override { return std::nullopt; }
    std::optional<int> restoreState(const QVariantMap &, std::optional<int>, const QList<int> &) override
    {
        return std::nullopt;
    }

signals:
    void changed();
    void timeRemainingChanged(int seconds);
    void phaseEntered(Finals3PPhase phase);
    void seriesAdvanced(int seriesIndex);
    void zeroShot(const QVariantMap &event);
    void positionPrompt(RiflePosition position);

private:
    enum class TimerKind { none, kneelingSighting, kpMatch, standingSeries, elimination, seriesBreak,
                           eliminationBreak, stageBreak };

    void setTimeRemaining(int seconds);
    void speak(const QString &text);
    void sendPhase();
    void sendSeries(int index);
    void sendZeroShot();

    void startTimer(TimerKind kind);
    void cancelTimer();
    void startDelay(int ms, void (Finals3PController::*step)());
    void tick();
    void handleTimerComplete(TimerKind kind);

    void startKPMatchBlock();
    void handleKPBlockShot();
    void recordUnfiredKPShots();
    void startStageTransition(Finals3PPhase next);
    void startStandingSeries();
    void issueLoadCommand();
    void issueStartCommand();
    void handleStandingSeriesShot();
    void finishStandingSeries();
    void recordUnfiredStandingSeriesShots();
    void startSeriesBreak();
    void startStandingElimination();
    void handleEliminationShot();
    void finishEliminationShot();
    void recordUnfiredEliminationShot();
    void startEliminationBreak();

    Announcer *m_announcer;
    Finals3PPhase m_currentPhase = Finals3PPhase::kneelingSighting;
    KPBlockPosition m_kpPosition = KPBlockPosition::kneelingMatch;
    int m_kneelingShots = 0;
    int m_proneShots = 0;
    int m_standingShots = 0;
    int m_eliminationShots = 0;
    int m_standingSeriesIndex = 0;
    bool m_isBreak = false;
    bool m_isLoadCommand = false;
    bool m_isTimeUp = false;
    int m_seriesIndex = 0;
    TimerKind m_timerKind = TimerKind::none;
    Finals3PPhase m_stageBreakNext = Finals3PPhase::standingSeries;
    std::unique_ptr<TimerHandle> m_phaseTimer;
    std::unique_ptr<TimerHandle> m_delayTimer;
    int m_timeRemaining = 0;
    bool m_disposed = false;
};
