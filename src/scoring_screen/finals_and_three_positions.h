#pragma once

#include "data/match_config.h"
#include "match/finals_records.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class Announcer;
class Finals3PController;
class FinalsController;
class MatchDisplay;
class MatchFlow;
class Rifle3PController;

// The scoring screen's "finals and three positions" fields: the rule controllers of a finals or
// three-positions session, their wiring into the match flow (phases, series advances, zero shots,
// the time they count down) and what the position elements show. The views bind to the
// properties and call the invokable methods; every decision is made here.
//
// A 10 m final (modes finals and txFinalsComp) runs a FinalsController. A three-positions final
// (the player's event is the 50 m rifle three positions in those modes) runs a Finals3PController
// beside an idle FinalsController that is only disposed. A three-positions qualification (that
// event in any other mode but practice) runs a Rifle3PController.
class FinalsAndThreePositions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to the scoring screen's state")
    Q_PROPERTY(bool is3PEvent READ is3PEvent NOTIFY is3PEventChanged)
    Q_PROPERTY(bool is3PFinals READ is3PFinals NOTIFY is3PFinalsChanged)
    Q_PROPERTY(bool show3PSightingPrompt READ show3PSightingPrompt NOTIFY show3PSightingPromptChanged)
    // The position prompt: shown over a dimmed screen while `promptVisible`.
    Q_PROPERTY(bool promptVisible READ promptVisible NOTIFY promptChanged)
    Q_PROPERTY(QString promptPositionName READ promptPositionName NOTIFY promptChanged)
    Q_PROPERTY(QString promptColor READ promptColor NOTIFY promptChanged)
    Q_PROPERTY(QString previousPositionName READ previousPositionName NOTIFY promptChanged)
    Q_PROPERTY(int promptShotsCompleted READ promptShotsCompleted NOTIFY promptChanged)
    // The floating Start Match button.
    Q_PROPERTY(bool startMatchVisible READ startMatchVisible NOTIFY startMatchChanged)
    Q_PROPERTY(QString startMatchColor READ startMatchColor NOTIFY startMatchChanged)
    // The qualification's progress bar: a list of {shortName, color, count, total, done, active}.
    Q_PROPERTY(bool progressVisible READ progressVisible NOTIFY progressChanged)
    Q_PROPERTY(QVariantList progressSegments READ progressSegments NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    // The compact position chip.
    Q_PROPERTY(bool chipVisible READ chipVisible NOTIFY chipChanged)
    Q_PROPERTY(QString chipLabel READ chipLabel NOTIFY chipChanged)
    Q_PROPERTY(QString chipColor READ chipColor NOTIFY chipChanged)
    Q_PROPERTY(bool chipShowsCount READ chipShowsCount NOTIFY chipChanged)
    Q_PROPERTY(QString chipCountText READ chipCountText NOTIFY chipChanged)
    // A final's status line and its range commands.
    Q_PROPERTY(QString finalsInfo READ finalsInfo NOTIFY finalsStatusChanged)
    Q_PROPERTY(bool isLoadCommand READ isLoadCommand NOTIFY finalsStatusChanged)
    Q_PROPERTY(bool isFireCommand READ isFireCommand NOTIFY finalsStatusChanged)
    // The score column's finals panel (in the finals modes): its line, and in a three-positions
    // final the position chip beside it.
    Q_PROPERTY(bool finalsPanelVisible READ finalsPanelVisible NOTIFY finalsPanelChanged)
    Q_PROPERTY(bool finalsPanelShowsChip READ finalsPanelShowsChip NOTIFY finalsPanelChanged)
    Q_PROPERTY(QString finalsLine READ finalsLine NOTIFY finalsPanelChanged)
    // The command banner over the 10 m final's target: "LOAD", "START" or nothing.
    Q_PROPERTY(QString commandBannerText READ commandBannerText NOTIFY finalsPanelChanged)
    // Amber for LOAD, green for START, at alpha 200.
    Q_PROPERTY(QColor commandBannerColor READ commandBannerColor NOTIFY finalsPanelChanged)
    // The skip of a final's opening sighting: "Skip Phase" (10 m) or "Skip Sighting" (3P).
    Q_PROPERTY(bool finalsSkipVisible READ finalsSkipVisible NOTIFY finalsPanelChanged)
    Q_PROPERTY(QString finalsSkipText READ finalsSkipText NOTIFY finalsPanelChanged)

public:
    FinalsAndThreePositions(MatchFlow &match, MatchDisplay &display,
                            Announcer *announcer, QObject *parent = nullptr);
    ~FinalsAndThreePositions() override;

    // --- Set-up (the screen's initialisation) ---------------------------------------------------
    // `_is3PFinals`, then in the finals modes the FinalsController, which a 10 m final installs
    // as the match flow's final at once (before a resume reads its saved phase).
    void createFinalsController(const MatchConfig &config);
    // Steps 10-11: the sighting page; a 10 m final is wired and enters its sighting, unless a
    // resume already put it back into its saved phase.
    void initializeFinals();
    void initializeFinalsState();
    // Step 23: the three-positions qualification or final.
    void initialize3PEventIfNeeded(const MatchConfig &config);

    // --- Disposal -------------------------------------------------------------------------------
    void disposeFinalsController();
    void dispose3PController();

    // --- The position elements' actions ---------------------------------------------------------
    // The prompt's Start Sighting.
    Q_INVOKABLE void startSighting();
    // The prompt's Skip Sighting, once the shooter confirmed it in the skip dialog.
    Q_INVOKABLE void skipSightingConfirmed();
    // The Start Match button.
    Q_INVOKABLE void startMatch();
    // The skip of a final's opening sighting (the 10 m sighting, the kneeling sighting).
    Q_INVOKABLE void skipFinalsSighting();

    void handle3PStartSighting();
    void handle3PStartMatch();
    void handle3PSkipSighting();

    // --- State ----------------------------------------------------------------------------------
    bool is3PEvent() const { return m_is3PEvent; }
    bool is3PFinals() const { return m_is3PFinals; }
    bool show3PSightingPrompt() const { return m_show3PSightingPrompt; }
    std::optional<RiflePosition> sightingPromptPosition() const { return m_sightingPromptPosition; }
    FinalsController *finalsController() const { return m_finalsController; }
    Finals3PController *finals3PController() const { return m_finals3P; }
    Rifle3PController *rifle3PController() const { return m_rifle3P; }
    SightingManager *sightingManager() const { return m_sightingManager; }

    bool promptVisible() const { return m_view.promptVisible; }
    QString promptPositionName() const { return m_view.promptPositionName; }
    QString promptColor() const { return m_view.promptColor; }
    QString previousPositionName() const { return m_view.previousPositionName; }
    int promptShotsCompleted() const { return m_view.promptShotsCompleted; }
    bool startMatchVisible() const { return m_view.startMatchVisible; }
    QString startMatchColor() const { return m_view.startMatchColor; }
    bool progressVisible() const { return m_view.progressVisible; }
    QVariantList progressSegments() const { return m_view.progressSegments; }
    QString progressText() const { return m_view.progressText; }
    bool chipVisible() const { return m_view.chipVisible; }
    QString chipLabel() const { return m_view.chipLabel; }
    QString chipColor() const { return m_view.chipColor; }
    bool chipShowsCount() const { return m_view.chipShowsCount; }
    QString chipCountText() const { return m_view.chipCountText; }
    QString finalsInfo() const { return m_view.finalsInfo; }
    bool isLoadCommand() const { return m_view.isLoadCommand; }
    bool isFireCommand() const { return m_view.isFireCommand; }
    bool finalsPanelVisible() const { return m_view.finalsPanelVisible; }
    bool finalsPanelShowsChip() const { return m_view.finalsPanelShowsChip; }
    QString finalsLine() const { return m_view.finalsLine; }
    QString commandBannerText() const { return m_view.commandBannerText; }
    QColor commandBannerColor() const;
    bool finalsSkipVisible() const { return m_view.finalsSkipVisible; }
    QString finalsSkipText() const { return m_view.finalsSkipText; }

signals:
    void is3PEventChanged();
    void is3PFinalsChanged();
    void show3PSightingPromptChanged();
    void promptChanged();
    void startMatchChanged();
    void progressChanged();
    void chipChanged();
    void finalsStatusChanged();
    void finalsPanelChanged();

private:
    // What the views show, recomputed after every change of a controller or of the prompt.
    struct View
    {
        bool promptVisible = false;
        QString promptPositionName;
        QString promptColor;
        QString previousPositionName;
        int promptShotsCompleted = 0;
        bool startMatchVisible = false;
        QString startMatchColor;
        bool progressVisible = false;
        QVariantList progressSegments;
        QString progressText;
        bool chipVisible = false;
        QString chipLabel;
        QString chipColor;
        bool chipShowsCount = false;
        QString chipCountText;
        QString finalsInfo;
        bool isLoadCommand = false;
        bool isFireCommand = false;
        bool finalsPanelVisible = false;
        bool finalsPanelShowsChip = false;
        QString finalsLine;
        QString commandBannerText;
        bool finalsSkipVisible = false;
        QString finalsSkipText;
    };

    void publish();
    View computeView() const;
    void setShow3PSightingPrompt(bool show);
    void showPrompt(RiflePosition position);
    void hidePrompt(bool clearPosition);
    bool mounted() const { return !m_disposed; }

    void handleFinalsPhase(FinalsPhase phase);
    void handleFinalsState(const FinalsState &state);
    void handleFinals3PPhase(Finals3PPhase phase);
    void handleSeriesAdvance(int index);
    void handleZeroShot(const QVariantMap &event);

    MatchFlow &m_match;
    MatchDisplay &m_display;
    Announcer *m_announcer;

    bool m_is3PEvent = false;
    bool m_is3PFinals = false;
    bool m_show3PSightingPrompt = false;
    std::optional<RiflePosition> m_sightingPromptPosition;
    // The programme has been told of the series that the current break follows.
    bool m_breakSeriesCompleted = false;

    SightingManager *m_sightingManager = nullptr;
    FinalsController *m_finalsController = nullptr;
    Rifle3PController *m_rifle3P = nullptr;
    Finals3PController *m_finals3P = nullptr;
    QList<QMetaObject::Connection> m_finalsSubscriptions;
    QList<QMetaObject::Connection> m_rifle3PSubscriptions;
    QList<QMetaObject::Connection> m_finals3PSubscriptions;
    bool m_disposed = false;
    View m_view;
};
