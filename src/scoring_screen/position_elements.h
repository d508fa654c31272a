#pragma once

#include "match/finals_records.h"

#include <QList>
#include <QString>

// What the three-positions screen elements show, computed from the values they are given.

// One segment of the qualification's progress bar.
struct PositionSegment
{
    RiflePosition position = RiflePosition::kneeling;
    int count = 0;
    bool done = false;
    // The position being shot, once the opening sighting is over.
    bool active = false;

    bool operator==(const PositionSegment &) const = default;
};

// The three segments (kneeling, prone, standing) of the progress bar for `current` position with
// `shotsInPosition` shots in it and `totalMatchShots` over all positions.
QList<PositionSegment> positionSegments(RiflePosition current, int shotsInPosition, int totalMatchShots,
                                        bool isInitialSighting, int shotsPerPosition);
// "<total> / <3 × shots per position> shots".
QString positionProgressText(int totalMatchShots, int shotsPerPosition);

// The compact chip's label: "SIGHT" during the opening sighting, else the short name and "-S" or
// "-M" ("K-S", "P-M").
QString compactPositionLabel(RiflePosition position, Position3PPhase phase, bool isInitialSighting);
// The chip shows its shot count only after the opening sighting and in the match phase.
bool compactPositionShowsCount(Position3PPhase phase, bool isInitialSighting);
// The chip's fill: grey during the opening sighting, else the position's colour.
QString compactPositionColor(RiflePosition position, bool isInitialSighting);
