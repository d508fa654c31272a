/*
 * Builds, copies, compares and prints the plain values that the finals and three-positions
 * controllers work with, and holds the sighting switch. The records have no setters here: a copy
 * takes a set of optional changes, and each field passes through one helper that chooses between
 * the change and the current value. Text forms are built from name tables indexed by the
 * enumeration value, and reading a phase back compares against those same texts, so writing and
 * reading cannot drift apart. Only the sighting switch keeps state that changes in place and
 * signals it.
 */
#include "match/finals_records.h"

#include <QHashFunctions>

namespace {

// Tests whether a value is present, not whether it is true or nonzero, so a change of isBreak to
// false or of timeLimit to 0 is applied and not mistaken for "unchanged".
template<typename T>
T pick(const std::optional<T> &changed, const T &current)
{
    return changed ? *changed : current;
}

} // namespace

QString textForm(FinalsPhase phase)
{
    // The order must match the enumerators of FinalsPhase, since the value is the index:
    // firstStage is 1 and gives "FinalsPhase.firstStage". A new phase needs its name here at the
    // same position.
    static const char *names[] = {"sighting", "firstStage", "secondStage", "completed"};
    return QStringLiteral("FinalsPhase.") + QLatin1String(names[int(phase)]);
}

QString textForm(Finals3PPhase phase)
{
    static const char *names[] = {"kneelingSighting", "kneelingProneMatch", "standingSeries", "standingElimination",
                                  "completed"};
    return QStringLiteral("Finals3PPhase.") + QLatin1String(names[int(phase)]);
}

QString textForm(KPBlockPosition position)
{
    static const char *names[] = {"kneelingMatch", "proneSighting", "proneMatch", "standingSighting"};
    return QStringLiteral("KPBlockPosition.") + QLatin1String(names[int(position)]);
}

QString textForm(Position3PPhase phase)
{
    return phase == Position3PPhase::sighting ? QStringLiteral("Position3PPhase.sighting")
                                              : QStringLiteral("Position3PPhase.match");
}

// Tries each phase's text form in turn. The match is exact, including case and prefix, so a bare
// "firstStage" or an empty text gives none.
std::optional<FinalsPhase> finalsPhaseFromText(const QString &text)
{
    for (FinalsPhase phase :
         {FinalsPhase::sighting, FinalsPhase::firstStage, FinalsPhase::secondStage, FinalsPhase::completed}) {
        if (textForm(phase) == text)
            return phase;
    }
    return std::nullopt;
}

QString displayName(Position3PPhase phase)
{
    return phase == Position3PPhase::sighting ? QStringLiteral("Sighting") : QStringLiteral("Match");
}

int finalsPhaseTimeLimit(FinalsPhase phase)
{
    switch (phase) {
    case FinalsPhase::sighting:
        return 300;
    case FinalsPhase::firstStage:
        return 250;
    case FinalsPhase::secondStage:
        return 50;
    case FinalsPhase::completed:
        return 0;
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return 0;
}

FinalsState FinalsState::copyWith(const Changes &changes) const
{
    // The values are positional and must follow the declaration order of the FinalsState members.
    // The time limit is not derived from the phase: a change of phase alone keeps the old limit.
    return {pick(changes.currentPhase, currentPhase), pick(changes.timeLimit, timeLimit),
            pick(changes.isBreak, isBreak), pick(changes.isLoadCommand, isLoadCommand),
            pick(changes.isFireCommand, isFireCommand)};
}

Rifle3PState Rifle3PState::initial(int shotsPerPosition)
{
    Rifle3PState state;
    // Seeds both maps, so every position has an entry before its first shot.
    for (RiflePosition position : {RiflePosition::kneeling, RiflePosition::prone, RiflePosition::standing}) {
        state.positionScores.insert(position, 0.0);
        state.positionSightingCounts.insert(position, 0);
    }
    state.shotsPerPosition = shotsPerPosition;
    return state;
}

Rifle3PState Rifle3PState::copyWith(const Changes &changes) const
{
    Rifle3PState copy;
    copy.currentPosition = pick(changes.currentPosition, currentPosition);
    copy.currentPhase = pick(changes.currentPhase, currentPhase);
    copy.shotsInPosition = pick(changes.shotsInPosition, shotsInPosition);
    copy.sightingShotsInPosition = pick(changes.sightingShotsInPosition, sightingShotsInPosition);
    copy.totalMatchShots = pick(changes.totalMatchShots, totalMatchShots);
    copy.showSkipSightingPrompt = pick(changes.showSkipSightingPrompt, showSkipSightingPrompt);
    copy.isInitialSighting = pick(changes.isInitialSighting, isInitialSighting);
    copy.positionScores = pick(changes.positionScores, positionScores);
    copy.positionSightingCounts = pick(changes.positionSightingCounts, positionSightingCounts);
    copy.shotsPerPosition = shotsPerPosition;
    return copy;
}

QString Rifle3PState::toString() const
{
    return QStringLiteral("Rifle3PState(position: %1, phase: %2, shots: %3/%4, target: %5pp, sighting: %6, "
                          "initialSighting: %7)")
        .arg(displayName(currentPosition), displayName(currentPhase))
        .arg(shotsInPosition)
        .arg(totalMatchShots)
        .arg(shotsPerPosition)
        .arg(sightingShotsInPosition)
        .arg(isInitialSighting ? QStringLiteral("true") : QStringLiteral("false"));
}

bool Rifle3PState::operator==(const Rifle3PState &other) const
{
    return currentPosition == other.currentPosition && currentPhase == other.currentPhase
           && shotsInPosition == other.shotsInPosition && sightingShotsInPosition == other.sightingShotsInPosition
           && totalMatchShots == other.totalMatchShots && showSkipSightingPrompt == other.showSkipSightingPrompt
           && isInitialSighting == other.isInitialSighting && shotsPerPosition == other.shotsPerPosition;
}

// Must combine no field that equality ignores, or equal states could hash differently.
size_t qHash(const Rifle3PState &state, size_t seed)
{
    return qHashMulti(seed, int(state.currentPosition), int(state.currentPhase), state.shotsInPosition,
                      state.sightingShotsInPosition, state.totalMatchShots, state.showSkipSightingPrompt,
                      state.isInitialSighting, state.shotsPerPosition);
}

QVariantMap makeZeroShotEvent(int seriesIndex, int shotIndex, const QDateTime &time)
{
    return {{QStringLiteral("seriesIndex"), seriesIndex},
            {QStringLiteral("shotIndex"), shotIndex},
            {QStringLiteral("score"), 0},
            {QStringLiteral("decimalScore"), 0.0},
            {QStringLiteral("timestamp"), time.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))}};
}

void SightingManager::setSightingActive(bool active)
{
    if (m_isSightingActive == active)
        return;
    // Stored before the signal, so a directly connected slot already reads the new value.
    m_isSightingActive = active;
    emit isSightingActiveChanged();
}
