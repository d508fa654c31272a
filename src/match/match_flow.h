#pragma once

#include "core/clock.h"
#include "data/match_config.h"
#include "data/session.h"
#include "data/session_metadata.h"
#include "match/match_clock.h"
#include "match/match_end.h"
#include "match/programme.h"
#include "match/series_book.h"
#include "match/series_format.h"
#include "match/session_saver.h"
#include "match/shot_road.h"
#include "match/shot_source.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class Announcer;
class FinalsShotRules;
class FocusSource;
class MatchDisplay;
class MatchStore;
class PlayerBackup;
class QualificationShotRules;
class TargetLink;

// The application's life-cycle states the match flow reacts to.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// The match flow of one scoring session: the front the scoring screen's views and the other
// libraries bind to. Every property, signal and invokable they use is its own; behind them it is
// four parts, each a QObject it owns by value, with its own tests, that knows nothing of the flow:
//
//   MatchClock  the phase, the times, the pauses and the tick (warnings, range commands)
//   SeriesBook  the series, the current and pending series, the totals and what remains
//   ShotRoad    whether a shot is taken, filing it, a final's late shot, the programme's hooks
//   MatchEnd    the store's and the programme's completion, the overlay and the certificate
//
// The parts report their moments through signals; the flow answers them (a full series, the
// practice limit and the clock's end complete the match, a filed shot starts a save, the ends of
// sighting reach the programme and the qualification) and forwards their change signals as its
// own. The flow itself keeps the session: its identifier, the resumed flag and metadata, the
// target type, the saver with its 30-second autosave, restoring a stored session, and the match's
// completion (the phase, the save, then MatchEnd). It owns the session's programme and hands the
// parts a pointer to it; the collaborators in `Services` (store, announcer, link, display, focus,
// backup) and the finals' and qualification's rules are the screen's and outlive the flow.
// dispose() stops every part's timers and the autosave, and disposes of the programme once.
//
// It knows nothing of screens: it reports log lines and requests through signals, and reaches the
// target, the layout, the programmes and the headband through small interfaces whose defaults do
// nothing.
class MatchFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString sessionId READ sessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY hasUnsavedChangesChanged)
    Q_PROPERTY(bool isResumedSession READ isResumedSession CONSTANT)
    Q_PROPERTY(int remainingTime READ remainingTime NOTIFY remainingTimeChanged)
    Q_PROPERTY(int elapsedTime READ elapsedTime NOTIFY elapsedTimeChanged)
    Q_PROPERTY(int shotsRemaining READ shotsRemaining NOTIFY shotsRemainingChanged)
    Q_PROPERTY(QDateTime matchStartTime READ matchStartTime NOTIFY matchStartTimeChanged)
    Q_PROPERTY(bool isPaused READ isPaused NOTIFY isPausedChanged)
    Q_PROPERTY(bool isStopBreak READ isStopBreak NOTIFY isStopBreakChanged)
    Q_PROPERTY(int seriesCount READ seriesCount NOTIFY seriesChanged)
    Q_PROPERTY(int currentSeriesIndex READ currentSeriesIndex NOTIFY currentSeriesIndexChanged)
    Q_PROPERTY(int pendingSeriesIndex READ pendingSeriesIndex NOTIFY pendingSeriesIndexChanged)
    Q_PROPERTY(int totalScore READ totalScore NOTIFY totalScoreChanged)
    Q_PROPERTY(double totalDecimalScore READ totalDecimalScore NOTIFY totalDecimalScoreChanged)
    Q_PROPERTY(bool showSightingPage READ showSightingPage NOTIFY showSightingPageChanged)
    Q_PROPERTY(bool showDecimalScores READ showDecimalScores NOTIFY showDecimalScoresChanged)
    Q_PROPERTY(bool showMatchCompleteView READ showMatchCompleteView NOTIFY showMatchCompleteViewChanged)
    Q_PROPERTY(bool clockRunning READ clockRunning NOTIFY clockRunningChanged)
    Q_PROPERTY(QString timerText READ timerText NOTIFY timerTextChanged)
    Q_PROPERTY(bool showReset READ showReset CONSTANT)
    Q_PROPERTY(QString modeLabel READ modeLabel CONSTANT)
    // The timer bar's "Skip to Next Phase": outside finals, in preparation and sighting.
    Q_PROPERTY(bool showSkipPhase READ showSkipPhase NOTIFY currentPhaseChanged)

public:
    static constexpr int kAutoSaveIntervalMs = 30000;
    static constexpr int kCertificateDelayMs = MatchEnd::kCertificateDelayMs;
    static constexpr int kCompletionFallbackMs = MatchEnd::kCompletionFallbackMs;
    static constexpr int kAutoZoomDelayMs = ShotRoad::kAutoZoomDelayMs;
    static constexpr int kClockTickMs = MatchClock::kClockTickMs;
    static constexpr int kStopBreakMs = MatchClock::kStopBreakMs;
    static constexpr int kSpeechRestoreMs = MatchClock::kSpeechRestoreMs;

    // The collaborators, handed in by the scoring screen. `store` is required; the others default
    // to stand-ins that do nothing, and a missing announcer speaks nothing.
    struct Services
    {
        MatchStore *store = nullptr;
        Announcer *announcer = nullptr;
        TargetLink *link = nullptr;
        MatchDisplay *display = nullptr;
        FocusSource *focus = nullptr;
        PlayerBackup *backup = nullptr;
    };

    MatchFlow(MatchConfig config, Services services, QObject *parent = nullptr);
    ~MatchFlow() override;

    // --- Set-up (the screen's initialisation) ---------------------------------------------------
    // A new match: a new session identifier, the phase and clock by mode, the series of the preset.
    void initializeMatch();
    // Continues a stored session: its series, totals and phase, in the series a live match would
    // be in. Completes once the resume record (and a final's state) has been read.
    QCoro::Task<> initializeFromSession(Session session);
    // The 30-second autosave; stopped by dispose().
    void startAutoSave();
    // The final's and the three-positions qualification's controllers, installed by the finals
    // wiring (none by default).
    void setFinalsRules(FinalsShotRules *rules);
    void setQualificationRules(QualificationShotRules *rules);
    // --- What a final's controller drives (the finals wiring) ----------------------------------
    // The series that takes the next shot and the series to move to become `index`; the target
    // pages follow.
    void advanceToSeries(int index);
    // The time the final's controller counts down.
    void setRemainingTime(int seconds) { m_clock.setRemainingTime(seconds); }
    void setShowSightingPage(bool show) { m_book.setShowSightingPage(show); }
    // The session's programme (the plain match until one is set); the flow owns it and disposes of
    // it with itself. Set before the screen's initialisation starts it.
    void setProgramme(std::unique_ptr<Programme> programme);
    Programme &programme() const { return *m_programme; }
    // A tool that holds shots back while it works (asked after the programme; not owned).
    void addShotGate(ShotGate *gate) { m_road.addShotGate(gate); }
    // The 25 m flow's series format (a custom series count).
    void setCustomSeriesShots(std::optional<int> shots) { m_book.setCustomSeriesShots(shots); }
    void setShowDecimalScores(bool show) { m_book.setShowDecimalScores(show); }
    // Stops every timer; later callbacks find the flow disposed and do nothing.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // --- The shot road (ShotRoad) --------------------------------------------------------------
    // Every scored shot enters here. Drops it by the drop rules, or files it, starts a save and
    // runs the programme hooks. Completes after the hooks; never throws.
    QCoro::Task<> handleShot(Shot shot, ShotSource source = {});
    const ShotRoad &shotRoad() const { return m_road; }
    int getShotsPerSeries() const { return m_book.shotsPerSeries(); }
    void handleSeriesComplete();
    // The next shot goes into the series of this index (a 25 m series that ended with hits
    // missing); series are added up to it. An index at or before the pending one changes nothing.
    void startSeriesAtNextShot(int index) { m_book.startSeriesAtNextShot(index); }
    QCoro::Task<> handleMatchComplete();
    void showMatchComplete() { m_end.showMatchComplete(); }
    // A programme shows its own result: the match-complete overlay goes and its certificate
    // timer is cancelled.
    void dismissMatchComplete() { m_end.dismissMatchComplete(); }
    void navigateToCertificate() { m_end.navigateToCertificate(); }

    // --- The match clock and its phases (MatchClock) ------------------------------------------
    // Starts the 1-second clock afresh (a running one is replaced); in practice also un-pauses.
    void setupTimer() { m_clock.setupTimer(); }
    // The link's connect: starts the clock unless it runs or the match is complete.
    void startClockIfStopped() { m_clock.startClockIfStopped(); }
    void changePhase(MatchPhase phase) { m_clock.changePhase(phase); }
    // The fixed duration of a phase in this mode, in seconds.
    int getInitialDuration(MatchPhase phase) const { return m_clock.getInitialDuration(phase); }
    // The spoken welcome with the shooter's name ("Shooter" without one).
    void announceWelcome(const std::optional<QString> &playerName) { m_clock.announceWelcome(playerName); }
    QString timerText() const { return m_clock.timerText(); }
    // Free practice offers the reset.
    bool showReset() const;
    QString modeLabel() const;
    bool showSkipPhase() const { return m_clock.showSkipPhase(); }
    // Keys of the time warnings already given (with the day of the month).
    const QSet<QString> &announcedTimeWarnings() const { return m_clock.announcedTimeWarnings(); }
    const MatchClock &clock() const { return m_clock; }

    // --- The shooter's controls (match_flow_clock.cpp) -----------------------------------------
    Q_INVOKABLE void togglePause();
    // Clears every shot and total and restarts the clock values; a match in progress goes back
    // to its first timed phase with that phase's own duration.
    Q_INVOKABLE void resetMatch();
    // Skips the rest of sighting; does nothing in any other phase.
    Q_INVOKABLE void skipPhase();
    // The target pages settled on another series: it becomes the current one.
    void updateCurrentSeriesIndex(int index) { m_book.setCurrentSeriesIndex(index); }
    // The "Show Sighting Shots" switch.
    Q_INVOKABLE void setShowSightingShots(bool show) { setShowSightingPage(show); }

    // --- Saving ---------------------------------------------------------------------------------
    void markChanged() { m_saver.markChanged(); }
    QCoro::Task<> saveSessionState();
    // The shooter leaves the session behind: it is deleted with everything stored of it, once a
    // save in flight has ended, and from the call on nothing of it is saved any more (the screen
    // is leaving). A failed delete is passed on.
    QCoro::Task<> deleteSession();
    bool sessionDeleted() const { return m_sessionDeleted; }
    QCoro::Task<> didChangeAppLifecycleState(AppLifecycleState state);
    SessionSaver &saver() { return m_saver; }
    // The session as one save would write it now.
    Session currentSession() const;

    // --- State ----------------------------------------------------------------------------------
    const MatchConfig &config() const { return m_config; }
    const SeriesFormat &seriesFormat() const { return m_book.format(); }
    const SeriesBook &seriesBook() const { return m_book; }
    QString sessionId() const { return m_sessionId; }
    bool hasUnsavedChanges() const { return m_saver.hasUnsavedChanges(); }
    bool isResumedSession() const { return m_isResumedSession; }
    const std::optional<SessionMetadata> &sessionMetadata() const { return m_sessionMetadata; }
    void setSessionMetadata(SessionMetadata metadata) { m_sessionMetadata = std::move(metadata); }
    MatchPhase currentPhase() const { return m_clock.currentPhase(); }
    void setCurrentPhase(MatchPhase phase) { m_clock.setCurrentPhase(phase); }
    TargetType targetType() const { return m_targetType; }
    int remainingTime() const { return m_clock.remainingTime(); }
    int elapsedTime() const { return m_clock.elapsedTime(); }
    int shotsRemaining() const { return m_book.shotsRemaining(); }
    QDateTime matchStartTime() const { return m_clock.matchStartTime(); }
    bool isPaused() const { return m_clock.isPaused(); }
    void setPaused(bool paused) { m_clock.setPaused(paused); }
    bool isStopBreak() const { return m_clock.isStopBreak(); }
    void setStopBreak(bool stopBreak) { m_clock.setStopBreak(stopBreak); }
    const QList<Series> &series() const { return m_book.series(); }
    int seriesCount() const { return int(m_book.series().size()); }
    int currentSeriesIndex() const { return m_book.currentSeriesIndex(); }
    int pendingSeriesIndex() const { return m_book.pendingSeriesIndex(); }
    int totalScore() const { return m_book.totalScore(); }
    double totalDecimalScore() const { return m_book.totalDecimalScore(); }
    bool showSightingPage() const { return m_book.showSightingPage(); }
    bool showDecimalScores() const { return m_book.showDecimalScores(); }
    bool showMatchCompleteView() const { return m_end.showMatchCompleteView(); }
    bool clockRunning() const { return m_clock.clockRunning(); }
    // Match shots over all series (sighting shots never count).
    int matchShotsFired() const { return m_book.matchShotsFired(); }
    // The session's event: the preset's, else the player's current one.
    std::optional<EventType> sessionEvent() const;

signals:
    // A line for the scoring screen's message log.
    void message(const QString &line);
    // A shot reached the shot road (lights the data-activity indicator).
    void shotArrived();
    void shotFiled(const Shot &shot, int seriesIndex);
    void matchCompleted();
    void certificateRequested(const CertificateRequest &request);

    void sessionIdChanged();
    void hasUnsavedChangesChanged();
    void currentPhaseChanged();
    void remainingTimeChanged();
    void elapsedTimeChanged();
    void shotsRemainingChanged();
    void matchStartTimeChanged();
    void isPausedChanged();
    void isStopBreakChanged();
    void seriesChanged();
    void currentSeriesIndexChanged();
    void pendingSeriesIndexChanged();
    void totalScoreChanged();
    void totalDecimalScoreChanged();
    void showSightingPageChanged();
    void showDecimalScoresChanged();
    void showMatchCompleteViewChanged();
    void clockRunningChanged();
    void timerTextChanged();

private:
    SaveSnapshot saveSnapshot() const;
    // The flow's answers to the clock's moments, and its signals forwarded.
    void connectClock();
    // The flow's answers to the shot road's moments, and its signals forwarded.
    void connectRoad();
    // What both ends of sighting share: the programme is told last.
    void tellProgrammeSightingEnded();

    void setSessionId(const QString &id);

    MatchConfig m_config;
    Services m_services;
    SeriesBook m_book;
    FinalsShotRules *m_finals = nullptr;
    QualificationShotRules *m_qualification = nullptr;
    SessionSaver m_saver;

    QString m_sessionId;
    bool m_isResumedSession = false;
    bool m_sessionDeleted = false;
    std::optional<SessionMetadata> m_sessionMetadata;
    TargetType m_targetType = TargetType::airPistol;
    bool m_disposed = false;

    MatchClock m_clock;
    std::unique_ptr<TimerHandle> m_autoSaveTimer;
    std::unique_ptr<Programme> m_programme;
    // The end of the match (after the programme: it holds a pointer to it).
    MatchEnd m_end;
    // The shot road (last: it holds the book, the clock and the end).
    ShotRoad m_road;
};



