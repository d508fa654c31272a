#pragma once

#include "rules/rifle_3p_config.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

// The states and events the finals and three-positions controllers publish. The two state
// records are immutable values: a controller replaces its record as a whole.

// The phases of the 10 m final, in order (later phases compare greater).
enum class FinalsPhase { sighting, firstStage, secondStage, completed };
// The phases of the three-positions final, in order.
enum class Finals3PPhase { kneelingSighting, kneelingProneMatch, standingSeries, standingElimination, completed };
// The step reached inside the kneeling-and-prone block of the three-positions final.
enum class KPBlockPosition { kneelingMatch, proneSighting, proneMatch, standingSighting };
// Sighting or match within a position of the three-positions qualification.
enum class Position3PPhase { sighting, match };

// "FinalsPhase.firstStage" and the like: the enumeration's name, a point and the value's name.
QString textForm(FinalsPhase phase);
QString textForm(Finals3PPhase phase);
QString textForm(KPBlockPosition position);
QString textForm(Position3PPhase phase);
// The phase whose text form is `text`, none when no phase has it.
std::optional<FinalsPhase> finalsPhaseFromText(const QString &text);
// "Sighting", "Match".
QString displayName(Position3PPhase phase);

// The 10 m final's state.
struct FinalsState
{
    // The fields a copy replaces; the absent ones are copied.
    struct Changes
    {
        std::optional<FinalsPhase> currentPhase;
        std::optional<int> timeLimit;
        std::optional<bool> isBreak;
        std::optional<bool> isLoadCommand;
        std::optional<bool> isFireCommand;
    };

    FinalsPhase currentPhase = FinalsPhase::sighting;
    // The phase's time limit in seconds: 300, 250, 50, 0 by phase.
    int timeLimit = 300;
    // Target shots are ignored during a break.
    bool isBreak = false;
    // LOAD was called and START not yet (target shots are ignored).
    bool isLoadCommand = false;
    // START was called and no shot has been completed since.
    bool isFireCommand = false;

    FinalsState copyWith(const Changes &changes) const;
};

// The time limit of a phase of the 10 m final, in seconds.
int finalsPhaseTimeLimit(FinalsPhase phase);

// The three-positions qualification's state.
struct Rifle3PState
{
    struct Changes
    {
        std::optional<RiflePosition> currentPosition;
        std::optional<Position3PPhase> currentPhase;
        std::optional<int> shotsInPosition;
        std::optional<int> sightingShotsInPosition;
        std::optional<int> totalMatchShots;
        std::optional<bool> showSkipSightingPrompt;
        std::optional<bool> isInitialSighting;
        std::optional<QMap<RiflePosition, double>> positionScores;
        std::optional<QMap<RiflePosition, int>> positionSightingCounts;
    };

    RiflePosition currentPosition = RiflePosition::kneeling;
    Position3PPhase currentPhase = Position3PPhase::sighting;
    int shotsInPosition = 0;
    int sightingShotsInPosition = 0;
    int totalMatchShots = 0;
    bool showSkipSightingPrompt = false;
    bool isInitialSighting = true;
    // The sum of the decimal scores of each position's match shots.
    QMap<RiflePosition, double> positionScores;
    QMap<RiflePosition, int> positionSightingCounts;
    int shotsPerPosition = 20;

    static Rifle3PState initial(int shotsPerPosition = 20);
    // `shotsPerPosition` is always copied.
    Rifle3PState copyWith(const Changes &changes) const;
    QString toString() const;

    // The two maps take no part in equality.
    bool operator==(const Rifle3PState &other) const;
};

size_t qHash(const Rifle3PState &state, size_t seed = 0);

// The zero-shot event of a finals controller: one per shot not fired when a time limit expired.
// Keys "seriesIndex", "shotIndex", "score" (0), "decimalScore" (0.0) and "timestamp" (local time,
// ISO-8601 with milliseconds, no zone).
QVariantMap makeZeroShotEvent(int seriesIndex, int shotIndex, const QDateTime &time);

// The sighting switch of a finals session. The 10 m finals controller turns it off when the
// final leaves its sighting phase.
class SightingManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isSightingActive READ isSightingActive NOTIFY isSightingActiveChanged)

public:
    using QObject::QObject;

    bool isSightingActive() const { return m_isSightingActive; }
    void setSightingActive(bool active);
    void autoDisableSighting() { setSightingActive(false); }

signals:
    void isSightingActiveChanged();

private:
    bool m_isSightingActive = false;
};
