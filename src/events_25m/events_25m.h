#pragma once

#include "events_25m/audio_cue_25m.h"
#include "events_25m/course_25m.h"
#include "link/hit_scoring.h"
#include "rules/stage_25m.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class AnnouncementService;
class Clock;
class HapticFeedback;
class Link25m;
class MatchFlow;
class StageTransition25m;
struct Session;
namespace FirmwareProtocol25m {
struct Message25m;
struct State25m;
} // namespace FirmwareProtocol25m
class StartDialog25m;
class Timer25m;
class TimerHandle;

// The scoring screen's 25 m events. The target runs each series itself (red and green lights,
// turning, countdown); this object opens a 25 m session, starts and stops series with the 25 m
// commands, applies the target's state and hit messages as the link decoded them, reacts to its
// phases (cues, spoken texts, the end of a series, a stage or the match) and hands every hit to
// the match flow's shot road as the link scored it (on the face of hitFace(), which the screen
// gives the link), stamped with the time of the clock it was given. It keeps its concerns apart:
//
//   timer            Timer25m          the target's series as reported, and the timer section's
//                                      chips and buttons (the view binds to it)
//   course()         Course25m         the session's format and series timing, the stages'
//                                      series, the match's series and the totals
//   startDialog      StartDialog25m    the start dialog's choices
//   stageTransition  StageTransition25m  the dialog between two stages
class Events25m : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_MOC_INCLUDE("events_25m/start_dialog_25m.h")
    Q_MOC_INCLUDE("events_25m/stage_transition_25m.h")
    Q_MOC_INCLUDE("events_25m/timer_25m.h")
    Q_PROPERTY(bool is25mSession READ is25mSession NOTIFY is25mSessionChanged)
    Q_PROPERTY(Timer25m *timer READ timer CONSTANT)
    Q_PROPERTY(StartDialog25m *startDialog READ startDialog CONSTANT)
    Q_PROPERTY(StageTransition25m *stageTransition READ stageTransition CONSTANT)

public:
    static constexpr int kEventCommandDelayMs = 2000;

    // The collaborators, from the scoring screen's state: the link the commands go to, the match
    // flow the hits go to, the clock of each hit's time and of the wait before the EVENT command,
    // the voice (none: nothing is spoken) and the cues' haptics. All outlive the events.
    Events25m(Link25m &link, MatchFlow &match, Clock &clock, AnnouncementService *announcer,
              HapticFeedback &haptics, QObject *parent = nullptr);
    ~Events25m() override;

    // --- Opening ----------------------------------------------------------------------------------
    // Once, in the screen's initialisation: a session of a 25 m event gets its format, phase,
    // series and first stage; any other session keeps the construction values.
    void initialize25mEventIfNeeded();
    // After the opening, for a resumed session of a 25 m event: the series number, the shots of
    // the series under way and the stage follow from the last stored series holding match shots,
    // so the match goes on where it stopped and ends with its last series; the EVENT command
    // after the next connection tells the target that stage.
    void resume25mSession(const Session &session);
    // The screen is going: a pending EVENT command is not sent and messages are ignored.
    void dispose();

    // --- Message intake -----------------------------------------------------------------------------
    // The link's 25 m message receiver: one decoded message, a hit scored. A malformed one is
    // logged as a parse error and changes nothing; one with nothing to apply is dropped.
    void handle25mMessage(const FirmwareProtocol25m::Message25m &message);
    void handle25mStateMessage(const FirmwareProtocol25m::State25m &state);
    // A scored hit: stamped, typed by the sighting series and filed.
    void handle25mShot(Shot shot);
    // The face the session's hits are scored on: its event at the current stage.
    HitFace hitFace() const;
    // After each connection of the screen: the EVENT command two seconds later, while still
    // connected (a free-series session and a session without a format send none).
    void send25mEventCommandIfNeeded();
    void send25mCommand(const QString &command);

    // --- Start dialog and stop ----------------------------------------------------------------------
    // The timer section's START: the sighting form before the first match series, else the series form.
    Q_INVOKABLE void startPressed();
    void start25mSighting();
    void start25mSeries();
    void show25mStartDialog(bool sighting);
    void doStart25mSeries();
    void doStart25mSighting();
    Q_INVOKABLE void stop25m();

    // --- Phases -------------------------------------------------------------------------------------
    void on25mPhaseChange(CompetitionPhase25m phase);
    void on25mSeriesComplete();

    // --- State --------------------------------------------------------------------------------------
    bool is25mSession() const { return m_is25mSession; }
    void setIs25mSession(bool on);
    Timer25m *timer() const { return m_timer; }
    const Course25m &course() const { return m_course; }
    StartDialog25m *startDialog() const { return m_startDialog; }
    StageTransition25m *stageTransition() const { return m_stageTransition; }

signals:
    void is25mSessionChanged();

private:
    void applyStartDialog();
    // The STAGE_CHANGE command, and for the sport pistol's format the course of the stage.
    void sendStage(StageType25m stage);

    Link25m &m_link;
    MatchFlow &m_match;
    Clock &m_clock;
    AnnouncementService *m_announcer;
    AudioCue25m m_cue;
    Timer25m *m_timer;
    Course25m m_course;
    StartDialog25m *m_startDialog;
    StageTransition25m *m_stageTransition;
    std::unique_ptr<TimerHandle> m_eventCommandDelay;
    bool m_disposed = false;
    bool m_is25mSession = false;
};
