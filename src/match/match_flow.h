#pragma once

#include "core/clock.h"
#include "data/match_config.h"
#include "data/session.h"
#include "data/session_metadata.h"
#include "match/match_clock.h"
#include "match/match_display.h"
#include "match/match_end.h"
#include "match/player_backup.h"
#include "match/programme.h"
#include "match/series_book.h"
#include "match/series_format.h"
#include "match/session_saver.h"
#include "match/shot_road.h"
#include "match/shot_source.h"
#include "match/target_link.h"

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
class MatchStore;
class QualificationShotRules;

// The application's life-cycle states the match flow reacts to.
enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// The match flow of one scoring session. It is four parts, each a QObject with its own tests that
// knows nothing of the flow, and the flow hands them out as they are: the views and the other
// libraries bind to the part they show or drive, and the flow forwards none of their members.
//
//   clock  MatchClock  the phase, the times, the pauses and the tick (warnings, range commands)
//   book   SeriesBook  the series, the current and pending series, the totals and what remains
//   road   ShotRoad    every scored shot: whether it is taken, filing it, a final's late shot,
//                      the programme's hooks
//   end    MatchEnd    the store's and the programme's completion, the overlay and the certificate
//
// The parts report their moments through signals; the flow answers them (a full series, the
// practice limit and the clock's end complete the match, a filed shot starts a save, the ends of
// sighting reach the programme and the qualification). The flow itself keeps the session: its
// identifier, the resumed flag and metadata, the target type, the saver with its 30-second
// autosave (handed out as `saver`: the scoring screen shows while its writes fail, and the log
// gets a line when they start and stop failing), restoring a stored session, the shooter's pause,
// reset and skip (each spans parts), and the match's completion (the phase, the save, then the
// end). Its `message` carries its own log lines and its parts'. It owns the session's programme
// and hands the parts a pointer to it; its collaborators (store, link, display, announcer,
// backup) and the finals' and qualification's rules are the screen's and outlive the flow.
// dispose() stops every part's timers, the autosave and the saver's retries, and disposes of the
// programme once.
//
// It knows nothing of screens: it reports log lines and requests through signals, and reaches the
// target, the layout, the programmes and the backup through small interfaces whose defaults do
// nothing (the headband's part hands the shot road its focus source).
class MatchFlow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString sessionId READ sessionId NOTIFY sessionIdChanged)
    Q_PROPERTY(bool isResumedSession READ isResumedSession CONSTANT)
    Q_PROPERTY(QString modeLabel READ modeLabel CONSTANT)
    Q_PROPERTY(MatchClock *clock READ clock CONSTANT)
    Q_PROPERTY(SeriesBook *book READ book CONSTANT)
    Q_PROPERTY(ShotRoad *road READ road CONSTANT)
    Q_PROPERTY(MatchEnd *end READ end CONSTANT)
    Q_PROPERTY(SessionSaver *saver READ saverObject CONSTANT)

public:
    static constexpr int kAutoSaveIntervalMs = 30000;

    // The collaborators, handed in by the scoring screen: the session's store, the target and the
    // display the shot road reports to, the voice (none: nothing is spoken) and the backup the
    // background starts; the defaults do nothing.
    MatchFlow(MatchConfig config, MatchStore &store, TargetLink &link = TargetLink::none(),
              MatchDisplay &display = MatchDisplay::none(), Announcer *announcer = nullptr,
              PlayerBackup &backup = PlayerBackup::none(), QObject *parent = nullptr);
    ~MatchFlow() override;

    // --- The parts --------------------------------------------------------------------------------
    MatchClock *clock() const { return m_clock.get(); }
    SeriesBook *book() const { return m_book.get(); }
    ShotRoad *road() const { return m_road.get(); }
    MatchEnd *end() const { return m_end.get(); }
    SessionSaver &saver() { return m_saver; }
    SessionSaver *saverObject() { return &m_saver; }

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
    // What a final's controller drives (the finals wiring): the series that takes the next shot
    // and the series to move to become `index`; the target pages follow.
    void advanceToSeries(int index);
    // The session's programme (the plain match until one is set); the flow owns it and disposes of
    // it with itself. Set before the screen's initialisation starts it.
    void setProgramme(std::unique_ptr<Programme> programme);
    Programme &programme() const { return *m_programme; }
    // Stops every timer; later callbacks find the flow disposed and do nothing.
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // --- The match's moments ------------------------------------------------------------------------
    // The book's current series is full (the road's seriesFull): where the match goes by its mode.
    void handleSeriesComplete();
    QCoro::Task<> handleMatchComplete();

    // --- The shooter's controls (match_flow_clock.cpp) -----------------------------------------
    Q_INVOKABLE void togglePause();
    // Clears every shot and total and restarts the clock values; a match in progress goes back
    // to its first timed phase with that phase's own duration.
    Q_INVOKABLE void resetMatch();
    // Skips the rest of sighting; does nothing in any other phase.
    Q_INVOKABLE void skipPhase();

    // --- Saving ---------------------------------------------------------------------------------
    QCoro::Task<> saveSessionState();
    // The save of a screen that is left: the match as it stands now, its clock's reading and
    // state included (the clock's ticks alone mark nothing to save), once a save in flight has
    // ended. Completes when that save has ended; never throws. When it failed, the log says how
    // many of the shots on the screen the database does not hold.
    QCoro::Task<> saveOnLeaving();
    // The log line of a way out that ends without the shots stored: how many shots shown are
    // lost, and why when the saves fail; written to standard error as well.
    void logShotsNotStored() const;
    // The shooter leaves the session behind: it is deleted with everything stored of it, once a
    // save in flight has ended, and from the call on nothing of it is saved any more (the screen
    // is leaving). A failed delete is passed on.
    QCoro::Task<> deleteSession();
    QCoro::Task<> didChangeAppLifecycleState(AppLifecycleState state);
    // The session as one save would write it now.
    Session currentSession() const;
    // The remaining time a save keeps: the clock's, or what a final resumed now has to fire.
    int remainingTimeToKeep() const;

    // --- The session ----------------------------------------------------------------------------
    const MatchConfig &config() const { return m_config; }
    QString sessionId() const { return m_sessionId; }
    bool isResumedSession() const { return m_isResumedSession; }
    const std::optional<SessionMetadata> &sessionMetadata() const { return m_sessionMetadata; }
    void setSessionMetadata(SessionMetadata metadata) { m_sessionMetadata = std::move(metadata); }
    TargetType targetType() const { return m_targetType; }
    // The session's event: the preset's, else the player's current one.
    std::optional<EventType> sessionEvent() const;
    // The certificate's name of the mode ("60 Shot Match").
    QString modeLabel() const;

signals:
    // A line for the scoring screen's message log: the flow's own and its parts'.
    void message(const QString &line);
    void matchCompleted();
    void sessionIdChanged();

private:
    SaveSnapshot saveSnapshot() const;
    // The flow's answers to the clock's moments.
    void connectClock();
    // The flow's answers to the shot road's moments.
    void connectRoad();
    // What both ends of sighting share: the programme is told last.
    void tellProgrammeSightingEnded();

    void setSessionId(const QString &id);

    MatchConfig m_config;
    MatchStore &m_store;
    MatchDisplay &m_display;
    Announcer *m_announcer;
    PlayerBackup &m_backup;
    std::unique_ptr<SeriesBook> m_book;
    FinalsShotRules *m_finals = nullptr;
    QualificationShotRules *m_qualification = nullptr;
    SessionSaver m_saver;

    QString m_sessionId;
    bool m_isResumedSession = false;
    bool m_sessionDeleted = false;
    std::optional<SessionMetadata> m_sessionMetadata;
    TargetType m_targetType = TargetType::airPistol;
    bool m_disposed = false;

    std::unique_ptr<MatchClock> m_clock;
    std::unique_ptr<TimerHandle> m_autoSaveTimer;
    std::unique_ptr<Programme> m_programme;
    // The end of the match (after the programme: it holds a pointer to it).
    std::unique_ptr<MatchEnd> m_end;
    // The shot road (last: it holds the book, the clock and the end).
    std::unique_ptr<ShotRoad> m_road;
};
