#pragma once

#include "data/match_config.h"
#include "match/finals_records.h"
#include "scoring_screen/finals_display.h"
#include "scoring_screen/positions_display.h"

#include <QObject>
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
// the time they count down) and what the position elements show. What a final shows is
// `finalsDisplay`, what the three-positions elements show is `positions`; the views bind to those
// and call their invokable methods, and every decision is made here.
//
// A 10 m final (modes finals and txFinalsComp) runs a FinalsController; a 25 m final runs no
// controller here (the 25 m events run its course). A three-positions final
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
    Q_PROPERTY(FinalsDisplay *finalsDisplay READ finalsDisplay CONSTANT)
    Q_PROPERTY(PositionsDisplay *positions READ positions CONSTANT)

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
    // Step 23: the three-positions qualification or final.
    void initialize3PEventIfNeeded(const MatchConfig &config);

    // --- Disposal -------------------------------------------------------------------------------
    void disposeFinalsController();
    void dispose3PController();

    // --- The position elements' actions (the displays' invokable methods) ------------------------
    // The prompt's Start Sighting.
    void startSighting();
    // The prompt's Skip Sighting, once the shooter confirmed it in the skip dialog.
    void skipSightingConfirmed();
    // The Start Match button.
    void startMatch();
    // The skip of a final's opening sighting (the 10 m sighting, the kneeling sighting).
    void skipFinalsSighting();

    // --- State ----------------------------------------------------------------------------------
    bool is3PEvent() const { return m_is3PEvent; }
    bool is3PFinals() const { return m_is3PFinals; }
    bool show3PSightingPrompt() const { return m_show3PSightingPrompt; }
    FinalsController *finalsController() const { return m_finalsController; }
    Finals3PController *finals3PController() const { return m_finals3P; }
    Rifle3PController *rifle3PController() const { return m_rifle3P; }
    FinalsDisplay *finalsDisplay() const { return m_finalsDisplay; }
    PositionsDisplay *positions() const { return m_positions; }

signals:
    void is3PEventChanged();
    void is3PFinalsChanged();
    void show3PSightingPromptChanged();

private:
    // What the views show, recomputed after every change of a controller or of the prompt.
    struct View
    {
        PositionsDisplay::Values positions;
        FinalsDisplay::Values finals;
    };

    void publish();
    View computeView() const;
    void setShow3PSightingPrompt(bool show);
    void showPrompt(RiflePosition position);
    void hidePrompt(bool clearPosition);
    bool mounted() const { return !m_disposed; }

    void initializeFinalsState();
    // A resumed qualification: the controller takes up the stored match where it stopped.
    void resume3PQualification(int shotsPerPosition);
    void handle3PStartSighting();
    void handle3PStartMatch();
    void handle3PSkipSighting();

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
    FinalsDisplay *m_finalsDisplay;
    PositionsDisplay *m_positions;
};
