#pragma once

#include "rules/stage_25m.h"
#include "scoring_screen/audio_cue_25m.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AnnouncementService;
class Clock;
class HapticFeedback;
class LinkSupervision;
class MatchFlow;
class StageTransition25m;
struct Session;
namespace FirmwareProtocol25m {
struct Hit25m;
struct Message25m;
struct State25m;
} // namespace FirmwareProtocol25m
class StartDialog25m;
class TimerHandle;

// The scoring screen's 25 m events: the session's 25 m format, the target's phase and countdown,
// the series number and shot count, the sighting flag, the stage and the start dialog's choices.
// The target runs each series itself (red and green lights, turning, countdown); this object
// starts and stops series with the 25 m commands, applies the target's state and hit messages as
// the link decoded them, reacts to its phases (cues, spoken texts, the end of a series, a stage or
// the match) and hands every hit to the match flow's shot road, scored once, by the rules' 25 m
// scorer on the face that is drawn, and stamped with the time of the clock it was given.
class Events25m : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_MOC_INCLUDE("scoring_screen/start_dialog_25m.h")
    Q_MOC_INCLUDE("scoring_screen/stage_transition_25m.h")
    Q_PROPERTY(bool is25mSession READ is25mSession NOTIFY is25mSessionChanged)
    Q_PROPERTY(QString formatLabel READ formatLabel NOTIFY matchMode25mChanged)
    Q_PROPERTY(QString phaseLabel READ phaseLabel NOTIFY phase25mChanged)
    Q_PROPERTY(QColor phaseColor READ phaseColor NOTIFY phase25mChanged)
    // The rapid-fire layout's green light: the target's phase is green.
    Q_PROPERTY(bool greenLight READ greenLight NOTIFY phase25mChanged)
    Q_PROPERTY(int countdown25m READ countdown25m NOTIFY countdown25mChanged)
    // The timer section's chips: the countdown ("07s", "02:30") on its phase's colour, the series
    // and stage ("S3 • 150s", "SIGHT") and the shots of the series ("2/5").
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY countdown25mChanged)
    Q_PROPERTY(QColor countdownColor READ countdownColor NOTIFY phase25mChanged)
    Q_PROPERTY(QString seriesChipText READ seriesChipText NOTIFY seriesChipChanged)
    Q_PROPERTY(QString shotsChipText READ shotsChipText NOTIFY shots25mChanged)
    Q_PROPERTY(int series25m READ series25m NOTIFY series25mChanged)
    Q_PROPERTY(int shots25m READ shots25m NOTIFY shots25mChanged)
    Q_PROPERTY(bool isSighting25m READ isSighting25m NOTIFY isSighting25mChanged)
    Q_PROPERTY(QString stageName READ stageName NOTIFY stage25mChanged)
    Q_PROPERTY(QString stageShortLabel READ stageShortLabel NOTIFY stage25mChanged)
    Q_PROPERTY(QColor stageColor READ stageColor NOTIFY stage25mChanged)
    Q_PROPERTY(bool freeSeries25m READ freeSeries25m NOTIFY freeSeries25mChanged)
    Q_PROPERTY(bool customSeries25m READ customSeries25m NOTIFY customSeries25mChanged)
    Q_PROPERTY(int customSeriesSeconds READ customSeriesSeconds NOTIFY customSeriesSecondsChanged)
    Q_PROPERTY(int customSeriesShots READ customSeriesShots NOTIFY customSeriesShotsChanged)
    // The timer section's buttons: START while the target waits for a series, STOP while one runs.
    Q_PROPERTY(bool startButtonVisible READ startButtonVisible NOTIFY controlsChanged)
    Q_PROPERTY(QString startButtonText READ startButtonText NOTIFY controlsChanged)
    // START opens a sighting series ("SIGHT", with an eye) rather than a match series.
    Q_PROPERTY(bool startIsSighting READ startIsSighting NOTIFY controlsChanged)
    Q_PROPERTY(bool stopButtonVisible READ stopButtonVisible NOTIFY controlsChanged)
    Q_PROPERTY(StartDialog25m *startDialog READ startDialog CONSTANT)
    Q_PROPERTY(StageTransition25m *stageTransition READ stageTransition CONSTANT)

public:
    static constexpr int kEventCommandDelayMs = 2000;

    // The collaborators, from the scoring screen's state. `link`, `match` and `clock` are
    // required (std::invalid_argument without one); a missing announcer speaks nothing and
    // missing haptics feel nothing.
    struct Services
    {
        LinkSupervision *link = nullptr;
        MatchFlow *match = nullptr;
        // The time of each hit and the wait before the EVENT command.
        Clock *clock = nullptr;
        AnnouncementService *announcer = nullptr;
        HapticFeedback *haptics = nullptr;
    };

    explicit Events25m(Services services, QObject *parent = nullptr);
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
    // The link's 25 m message receiver: one decoded message. A malformed one is logged as a parse
    // error and changes nothing; one with nothing to apply is dropped.
    void handle25mMessage(const FirmwareProtocol25m::Message25m &message);
    void handle25mStateMessage(const FirmwareProtocol25m::State25m &state);
    void handle25mShotMessage(const FirmwareProtocol25m::Hit25m &hit);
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

    // --- Stages and totals --------------------------------------------------------------------------
    SeriesRange25m getSeriesRangeForStage(StageType25m stage) const;
    StageType25m getStageFor25mSeries(int series) const;
    bool isLastSeriesInStage(int series) const;
    int getTotalSeriesFor25mMatch() const;
    double calculate25mSeriesScore() const;
    double calculate25mStageScore() const;
    bool hasStartedMatch25m() const;

    // --- State --------------------------------------------------------------------------------------
    bool is25mSession() const { return m_is25mSession; }
    void setIs25mSession(bool on);
    std::optional<MatchMode25mStandard> matchMode25m() const { return m_matchMode25m; }
    QString formatLabel() const;
    CompetitionPhase25m phase25m() const { return m_phase25m; }
    QString phaseLabel() const;
    QColor phaseColor() const;
    bool greenLight() const { return m_phase25m == CompetitionPhase25m::green; }
    int countdown25m() const { return m_countdown25m; }
    QString countdownText() const;
    QColor countdownColor() const;
    QString seriesChipText() const;
    QString shotsChipText() const;
    int series25m() const { return m_series25m; }
    int shots25m() const { return m_shots25m; }
    bool isSighting25m() const { return m_isSighting25m; }
    StageType25m stage25m() const { return m_stage25m; }
    QString stageName() const;
    QString stageShortLabel() const;
    QColor stageColor() const;
    bool freeSeries25m() const { return m_freeSeries25m; }
    bool customSeries25m() const { return m_customSeries25m; }
    int customSeriesSeconds() const { return m_customSeriesSeconds; }
    int customSeriesShots() const { return m_customSeriesShots; }
    bool startButtonVisible() const;
    QString startButtonText() const;
    bool startIsSighting() const;
    bool stopButtonVisible() const;
    StartDialog25m *startDialog() const { return m_startDialog; }
    StageTransition25m *stageTransition() const { return m_stageTransition; }
    // The event the 25 m getters test: the session's (the preset's, else the player's current one).
    std::optional<EventType> event() const;

signals:
    void is25mSessionChanged();
    void matchMode25mChanged();
    void phase25mChanged();
    void countdown25mChanged();
    void series25mChanged();
    void shots25mChanged();
    void isSighting25mChanged();
    void stage25mChanged();
    void freeSeries25mChanged();
    void customSeries25mChanged();
    void customSeriesSecondsChanged();
    void customSeriesShotsChanged();
    void controlsChanged();
    void seriesChipChanged();

private:
    void setPhase25m(CompetitionPhase25m phase);
    void setCountdown25m(int seconds);
    void setSeries25m(int series);
    void setShots25m(int shots);
    void setSighting25m(bool on);
    void setStage25m(StageType25m stage);
    void setFreeSeries25m(bool on);
    void setCustomSeries25m(bool on);
    void setCustomSeriesSeconds(int seconds);
    void setCustomSeriesShots(int shots);
    void applyStartDialog();
    // Emits controlsChanged when what the timer section's buttons show has moved.
    void publishControls();
    bool isSportsPistolFormat25m() const;
    void sendStage(StageType25m stage);
    double matchShotTotal(int seriesIndex) const;

    Services m_services;
    AudioCue25m m_cue;
    StartDialog25m *m_startDialog;
    StageTransition25m *m_stageTransition;
    std::unique_ptr<TimerHandle> m_eventCommandDelay;
    bool m_disposed = false;

    bool m_is25mSession = false;
    std::optional<MatchMode25mStandard> m_matchMode25m;
    CompetitionPhase25m m_phase25m = CompetitionPhase25m::idle;
    int m_countdown25m = 0;
    int m_series25m = 1;
    int m_shots25m = 0;
    bool m_isSighting25m = false;
    StageType25m m_stage25m = StageType25m::precision150s;
    bool m_freeSeries25m = false;
    bool m_customSeries25m = false;
    int m_customSeriesSeconds = 60;
    int m_customSeriesShots = 5;

    struct Controls
    {
        bool startVisible = false;
        QString startText;
        bool stopVisible = false;
        bool operator==(const Controls &) const = default;
    };
    Controls m_controls;
};
