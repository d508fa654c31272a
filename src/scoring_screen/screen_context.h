#pragma once

#include "data/match_config.h"
#include "data/series.h"
#include "data/shot.h"
#include "rules/stage_25m.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <optional>

class CompetitionRelay;
class ConnectionHandler;
class Events25m;
class FinalsAndThreePositions;
class FocusSource;
class LinkRecovery;
class LinkSupervision;
class MatchFlow;
class MessageLog;
class PlayerSettings;
class ProgrammeModes;
class ScreenLayout;
class ScreenViews;
class ShotGate;
class TrainingAndLanes;

// The narrow views a part of the scoring screen is given instead of the screen's own objects.
// Each shows one concern, read-only but for the few commands it names, with a signal per change.

// The match's filed shots: the series, the totals, the series on view and the score form.
class FiledShots : public QObject
{
    Q_OBJECT

public:
    FiledShots(MatchFlow &match, ScreenLayout &layout, QObject *parent = nullptr);

    const MatchConfig &config() const;
    std::optional<EventType> event() const;
    TargetType targetType() const;
    const QList<Series> &series() const;
    int seriesCount() const;
    // The series of the match's own format (the grid shows them).
    int matchSeriesCount() const;
    int currentSeriesIndex() const;
    int totalScore() const;
    double totalDecimalScore() const;
    // The shot last shown on the target.
    const std::optional<Shot> &lastShot() const;
    // Scores in decimal form (else whole numbers), and the shooter's switch of it.
    bool showDecimalScores() const;
    void setShowDecimalScores(bool on);
    // The sighting page is shown with the series.
    bool showSightingPage() const;
    // The shooter moved the pages to another series: it becomes the current one.
    void selectSeries(int index);
    // The session's identifier (empty until the match is set up).
    QString sessionId() const;
    // The identifier of the series the next match shot is filed in, while the match phase runs;
    // empty before it (preparation, sighting) and once the match is complete.
    QString seriesInProgressId() const;
    // A shot of the developer shot simulator, through the shot handler where the target's
    // shots arrive (filed or dropped by its rules).
    QCoro::Task<> fileDevToolShot(Shot shot);
    // A gate of the part's own that the shot road asks after the programme, for every shot while
    // the screen lives (the developer shot simulator lets only its own shots through while it
    // fires). The gate must outlive the screen's match.
    void addShotGate(ShotGate *gate);
    // The headband's part hands in the headband whose focus value and blink each filed shot
    // carries while it is connected (none until then).
    void setFocusSource(FocusSource &source);
    // A headband is handed in and connected: the shots' focus is shown.
    bool focusConnected() const;

signals:
    void shotFiled(const Shot &shot, int seriesIndex);
    void seriesChanged();
    void currentSeriesIndexChanged();
    void totalsChanged();
    void lastShotChanged();
    void showDecimalScoresChanged();
    void showSightingPageChanged();
    // seriesInProgressId() may have changed.
    void seriesInProgressChanged();

private:
    MatchFlow &m_match;
    ScreenLayout &m_layout;
};

// The match clock's state: the phase, the times and the shots that remain.
class ClockState : public QObject
{
    Q_OBJECT

public:
    explicit ClockState(MatchFlow &match, QObject *parent = nullptr);

    MatchPhase phase() const;
    int remainingTime() const;
    int elapsedTime() const;
    int shotsRemaining() const;
    bool isPaused() const;
    // The developer shot simulator's hold on the clock.
    void setRemainingTime(int seconds);
    void pause();

signals:
    void phaseChanged();
    void timeChanged();
    void shotsRemainingChanged();
    void isPausedChanged();

private:
    MatchFlow &m_match;
};

// The link to the target as a part may use it: whether it is up, and the commands it sends.
class LinkCommands : public QObject
{
    Q_OBJECT

public:
    explicit LinkCommands(LinkSupervision &link, QObject *parent = nullptr);

    bool isConnected() const;
    // A settings map or a raw command for the target; nothing while disconnected (false).
    bool sendSettings(const QVariantMap &settings);
    // The map as one JSON object in its own key order; false when it was not written.
    bool sendSettings(const nlohmann::ordered_json &settings);
    bool sendRawCommand(const QString &command);
    // The link itself, for the firmware update and the device information it reports.
    ConnectionHandler *connectionHandler() const;

signals:
    void connectedChanged();

private:
    LinkSupervision &m_link;
};

// The link itself, for the part that connects and recovers it beside the frame (the connection
// wing): the frame's link supervision, and the recovery the supervision hands a lost link to
// (none until one is installed).
class LinkControl
{
public:
    explicit LinkControl(LinkSupervision &link) : m_link(link) {}

    LinkSupervision &supervision() const { return m_link; }
    // Null puts back the recovery that does nothing.
    void installRecovery(LinkRecovery *recovery);

private:
    LinkSupervision &m_link;
};

// The screen's message log, to write a line to.
class Notices : public QObject
{
    Q_OBJECT

public:
    explicit Notices(MessageLog &log, QObject *parent = nullptr);
    void addMessage(const QString &line);
    // The log as it stands, oldest line first.
    const QStringList &messages() const;

signals:
    // Every line added from now on (the command console follows them).
    void lineAdded(const QString &line);

private:
    MessageLog &m_log;
};

// The shooter of the session (none in practice without a player) and his follow-through aid.
class CurrentPlayer : public QObject
{
    Q_OBJECT

public:
    CurrentPlayer(PlayerSettings &settings, TrainingAndLanes &training, QObject *parent = nullptr);

    const std::optional<Player> &player() const;
    bool followThroughOn() const;
    // Sends the follow-through setting to the target and keeps it in the player's profile.
    void setFollowThrough(bool on);
    // Keeps the headband's focus-alert settings in the player's profile (nothing without one).
    void saveFocusAlerts(bool enabled, double threshold, FocusAlertMode mode, int cooldownMs);

signals:
    void playerChanged();
    void followThroughChanged();

private:
    PlayerSettings &m_settings;
    TrainingAndLanes &m_training;
};

// The saves of what the operator's LED and paper panels send into the player's record and the
// settings, and the console's request for the calibration wizard.
class PanelRequests : public QObject
{
    Q_OBJECT

public:
    explicit PanelRequests(PlayerSettings &settings, QObject *parent = nullptr);

    // The LED panel's save: the settings store, the screen's copy and the player's record.
    void saveLedBrightness(int brightness);
    // The paper panel's save of what it sent into the player's record.
    void savePaperSettings(const nlohmann::ordered_json &sent);
    // The command console's "Calibrate Target" in a practice: the shell opens the wizard.
    void requestCalibrationWizard() { emit calibrationWizardRequested(); }

signals:
    void calibrationWizardRequested();

private:
    PlayerSettings &m_settings;
};

// What the screen runs in beside the match: a 25 m session and its stage, a competition lane, a
// final's phase.
class ScreenModes : public QObject
{
    Q_OBJECT

public:
    ScreenModes(Events25m &events25m, CompetitionRelay &competition, FinalsAndThreePositions &finals,
                QObject *parent = nullptr);

    bool is25mSession() const;
    StageType25m stage25m() const;
    // The 25 m target's green light.
    bool greenLight() const;
    bool competitionActive() const;
    // A 10 m final in its sighting phase.
    bool finalInSighting() const;
    bool is3PFinals() const;

signals:
    void session25mChanged();
    void greenLightChanged();
    void competitionChanged();
    void finalsChanged();

private:
    Events25m &m_events25m;
    CompetitionRelay &m_competition;
    FinalsAndThreePositions &m_finals;
};

// The frame around the score sheet as the sheet sees it: the zoom and the switches and view flags
// the pages show, the shot road's calls to the display (a shot shown, the automatic zoom, a page to
// go to), and what the sheet tells the views' rules (a shot shown, a series change, the match
// phase). The score sheet's only way to the frame; parts are not given it.
class SheetFrame : public QObject
{
    Q_OBJECT

public:
    SheetFrame(ScreenLayout &layout, ScreenViews &views, QObject *parent = nullptr);

    double zoom() const;
    bool autoZoom() const;
    bool showTotals() const;
    bool showAnalysis() const;
    bool isFullscreen() const;
    bool barsHidden() const;
    bool shotColumnCollapsed() const;
    bool isPhone() const;
    // The display's requests: a zoom (limited to 1..8) and the shot column's handle.
    void setZoom(double zoom);
    void toggleShotColumn();
    // What the views' rules hear of the sheet: whether an ISSF match or final is in its match
    // phase, a shot shown on the pages (`inMatchPhase`: in that phase), a series chosen in a match.
    void setInMatchPhase(bool inMatchPhase);
    void shotShown(bool inMatchPhase);
    void seriesChangedInMatch();

signals:
    void zoomChanged();
    // The Analysis switch, the folded shot column, the bars or fullscreen changed.
    void pagesViewChanged();
    void showTotalsChanged();
    void windowShapeChanged();
    // The shot road's calls to the display.
    void shotDisplayed(const Shot &shot);
    void autoZoomRequested();
    void autoZoomCancelled();
    void firstTargetPageRequested();
    // The pages go to the current series: asked by the shot road.
    void currentSeriesPageRequested();
    // A view of the pages was made or came back (fullscreen entered or left): it opens on the page
    // on show.
    void pagesViewReplaced();

private:
    ScreenLayout &m_layout;
    ScreenViews &m_views;
};

// Everything a part of the scoring screen is given: the session's preset, the narrow views, and
// the session's programme as the views read it.
struct ScreenContext
{
    const MatchConfig &config;
    FiledShots &shots;
    ClockState &clock;
    LinkCommands &link;
    LinkControl &linkControl;
    Notices &notices;
    CurrentPlayer &player;
    ScreenModes &modes;
    ProgrammeModes &programme;
    PanelRequests &panels;
};
