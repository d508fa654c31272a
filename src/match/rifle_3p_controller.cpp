/*
 * Keeps the state of a three-positions match and moves it on as shots are filed. Each step builds
 * a new state from the old one, stores it and emits stateChanged at once, while the event signals
 * are queued and arrive after the step. A sighting shot only raises counters; a match shot adds to
 * its position's score and may open the next position's sighting. Once disposed, the public steps
 * change nothing.
 */
#include "match/rifle_3p_controller.h"

#include "core/queued_call.h"
#include "rules/decimal_total.h"

#include <QPointer>

#include <algorithm>

Rifle3PController::Rifle3PController(QObject *parent) : QObject(parent) {}

Rifle3PController::~Rifle3PController()
{
    dispose();
}

int Rifle3PController::shotsPerPositionFor(int totalShots)
{
    // The division drops the remainder before the limits apply: 60 shots give 20 for each
    // position, 20 shots give 6, raised to 10, and 120 give 40, cut to 20.
    return std::clamp(totalShots / 3, 10, 20);
}

void Rifle3PController::setState(Rifle3PState state)
{
    // Stored before the signal, so a slot that reads state() already finds the new one.
    m_state = std::move(state);
    emit stateChanged();
}

void Rifle3PController::sendPhase(Position3PPhase phase)
{
    // The phase is captured by value: the receiver gets the phase of the step that sent it, even
    // if the state has moved on since.
    queueWhileAlive(this, [this, phase] { emit phaseChanged(phase); });
}

void Rifle3PController::initializeMatch(int shotsPerPosition)
{
    if (!m_disposed)
        setState(Rifle3PState::initial(shotsPerPosition));
}

void Rifle3PController::resumeMatch(int shotsPerPosition, const QList<double> &matchShotScores, bool openingSighting,
                                    bool sightingBegun)
{
    if (m_disposed)
        return;
    const Rifle3PState fresh = Rifle3PState::initial(shotsPerPosition);
    const int fired = int(matchShotScores.size());
    // With shots already fired the match is past its opening sighting, so `openingSighting` counts
    // only when there are none.
    if (fired == 0 && openingSighting) {
        setState(fresh);
        return;
    }
    // Shot i belongs to the position of its place in the match; standing takes any beyond.
    const int perPosition = std::max(1, shotsPerPosition);
    // The casts need the positions numbered from 0 in shooting order. With 20 shots each, shot 19
    // is kneeling, shot 20 prone, and shot 65 would give 3 and is held at standing.
    const auto positionOf = [perPosition](int shot) {
        return RiflePosition(std::min(shot / perPosition, int(RiflePosition::standing)));
    };
    QMap<RiflePosition, double> scores = fresh.positionScores;
    for (int i = 0; i < fired; ++i)
        scores[positionOf(i)] += matchShotScores[i];
    // `fired` is also the index of the next shot, so this is the position that shot belongs to.
    // With 20 each, 25 fired give prone with 5 in position; 20 fired give prone with 0, which
    // means its sighting; 60 fired give standing with 20.
    const RiflePosition position = positionOf(fired);
    const int inPosition = fired - int(position) * perPosition;
    // Kneeling is left out because its sighting is the opening one: with no shots and that
    // sighting over, the match resumes in kneeling's match phase.
    const bool positionSighting = inPosition == 0 && position != RiflePosition::kneeling;
    const bool prompt = positionSighting && !sightingBegun;
    setState(fresh.copyWith({.currentPosition = position,
                             .currentPhase = positionSighting ? Position3PPhase::sighting : Position3PPhase::match,
                             .shotsInPosition = inPosition,
                             .totalMatchShots = fired,
                             .showSkipSightingPrompt = prompt,
                             .isInitialSighting = false,
                             .positionScores = scores}));
    if (prompt)
        queueWhileAlive(this, [this, position] { emit sightingPromptRequested(position); });
}

bool Rifle3PController::onShotReceived(double decimalScore)
{
    if (m_disposed)
        return false;
    const RiflePosition position = m_state.currentPosition;
    if (m_state.isInitialSighting || m_state.currentPhase == Position3PPhase::sighting) {
        // The opening sighting counts as kneeling sighting.
        QMap<RiflePosition, int> counts = m_state.positionSightingCounts;
        counts[position] += 1;
        setState(m_state.copyWith({.sightingShotsInPosition = m_state.sightingShotsInPosition + 1,
                                   .positionSightingCounts = counts}));
        return false;
    }

    QMap<RiflePosition, double> scores = m_state.positionScores;
    scores[position] = DecimalTotal::add(scores[position], decimalScore);
    const Rifle3PState counted = m_state.copyWith({.shotsInPosition = m_state.shotsInPosition + 1,
                                                   .totalMatchShots = m_state.totalMatchShots + 1,
                                                   .positionScores = scores});
    // The count includes this shot, so with 20 per position the twentieth shot itself completes
    // the position.
    if (counted.shotsInPosition >= counted.shotsPerPosition) {
        if (position != RiflePosition::standing) {
            // Stored without a signal, because the transition builds on m_state and listeners
            // should not see a full position still in its match phase. The one stateChanged
            // follows the transition.
            m_state = counted;
            transitionToPositionSighting(position == RiflePosition::kneeling ? RiflePosition::prone
                                                                             : RiflePosition::standing);
            emit stateChanged();
            return true;
        }
        // Queued ahead of setState() but delivered after it, so receivers find the last shot
        // counted. The return value stays false, as no further position begins.
        queueWhileAlive(this, [this] { emit matchCompleted(); });
    }
    setState(counted);
    return false;
}

// Emits no stateChanged itself; the caller does so afterwards. The match total and the position
// scores carry over, and only the counts within the position restart.
void Rifle3PController::transitionToPositionSighting(RiflePosition position)
{
    m_state = m_state.copyWith({.currentPosition = position,
                                .currentPhase = Position3PPhase::sighting,
                                .shotsInPosition = 0,
                                .sightingShotsInPosition = 0,
                                .showSkipSightingPrompt = true});
    queueWhileAlive(this, [this, position] { emit positionChanged(position); });
    sendPhase(Position3PPhase::sighting);
    queueWhileAlive(this, [this, position] { emit sightingPromptRequested(position); });
}

void Rifle3PController::endInitialSighting()
{
    // Time running out and a skip can both lead here; the second call must not reset the shots
    // counted since the first.
    if (m_disposed || !m_state.isInitialSighting)
        return;
    setState(m_state.copyWith({.currentPhase = Position3PPhase::match,
                               .shotsInPosition = 0,
                               .sightingShotsInPosition = 0,
                               .isInitialSighting = false}));
    sendPhase(Position3PPhase::match);
}

void Rifle3PController::startMatchPhase()
{
    if (m_disposed)
        return;
    // isInitialSighting is left alone, so this ends a position's sighting but not the opening one:
    // until endInitialSighting() runs, shots still count as sighting.
    m_state = m_state.copyWith({.currentPhase = Position3PPhase::match, .showSkipSightingPrompt = false});
    sendPhase(Position3PPhase::match);
    emit stateChanged();
}

void Rifle3PController::skipSighting()
{
    if (m_disposed)
        return;
    // Differs from startMatchPhase() in that it also clears the position's count of sighting
    // shots.
    m_state = m_state.copyWith(
        {.currentPhase = Position3PPhase::match, .sightingShotsInPosition = 0, .showSkipSightingPrompt = false});
    sendPhase(Position3PPhase::match);
    emit stateChanged();
}

void Rifle3PController::dismissSightingPrompt()
{
    if (!m_disposed)
        setState(m_state.copyWith({.showSkipSightingPrompt = false}));
}

// Sets only a flag: the last state stays readable, and a second call, such as the destructor's,
// does no harm.
void Rifle3PController::dispose()
{
    m_disposed = true;
}
