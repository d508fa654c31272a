#pragma once

#include "match/finals_records.h"
#include "match/finals_shot_rules.h"

#include <QList>
#include <QObject>

// Follows a three-positions qualification: kneeling, then prone, then standing, each with its own
// number of match shots and a sighting before its match shots. It moves to the next position when
// the current one has its match shots and asks the screen to offer that position's sighting
// prompt. It speaks nothing and runs no timer: the screen's match clock runs the match time.
//
// `stateChanged` follows every change at once. The event signals (`positionChanged`,
// `phaseChanged`, `sightingPromptRequested`, `matchCompleted`) are delivered after the step that
// sent them has finished, in the order sent; none is delivered after dispose().
class Rifle3PController : public QObject, public QualificationShotRules
{
    Q_OBJECT

public:
    explicit Rifle3PController(QObject *parent = nullptr);
    ~Rifle3PController() override;

    const Rifle3PState &state() const { return m_state; }
    bool isDisposed() const { return m_disposed; }

    // Starts afresh with `shotsPerPosition` match shots in each position.
    void initializeMatch(int shotsPerPosition);
    // Takes up a stored match where it stopped. `matchShotScores` are the decimal scores of its
    // match shots in the order fired; `openingSighting` while the match clock is still in the
    // match's opening sighting; `sightingBegun` when the current position's sighting already has
    // shots (its prompt was answered). A position whose match shots are all in leaves the match
    // at the next position's sighting, as its last shot does in a live match.
    void resumeMatch(int shotsPerPosition, const QList<double> &matchShotScores, bool openingSighting,
                     bool sightingBegun);
    // Counts a filed match shot; true when it completed a position and the next one's sighting began.
    bool onShotReceived(double decimalScore) override;
    // The match's opening sighting is over (by time or a skip); changes nothing after it.
    void endInitialSighting() override;
    // The position's Start Match.
    void startMatchPhase();
    // The confirmed skip of a position's sighting.
    void skipSighting();
    // The prompt's Start Sighting: the prompt goes, the sighting goes on.
    void dismissSightingPrompt();
    void dispose();

    bool inSighting() const override
    {
        return m_state.isInitialSighting || m_state.currentPhase == Position3PPhase::sighting;
    }

    // The match shots each position gets in a match of `totalShots`: a third, within 10..20.
    static int shotsPerPositionFor(int totalShots);

signals:
    void stateChanged();
    void positionChanged(RiflePosition position);
    void phaseChanged(Position3PPhase phase);
    void sightingPromptRequested(RiflePosition position);
    void matchCompleted();

private:
    void setState(Rifle3PState state);
    void sendPhase(Position3PPhase phase);
    void transitionToPositionSighting(RiflePosition position);

    Rifle3PState m_state = Rifle3PState::initial();
    bool m_disposed = false;
};
