/*
 * Works out the three-positions elements from the arguments alone, with no state kept between
 * calls. The positions are taken to be shot in the order kneeling, prone, standing, with the same
 * number of shots each. The opening sighting overrides the rest: no segment is active, and the
 * chip turns grey and hides its count.
 */
#include "scoring_screen/position_elements.h"

QList<PositionSegment> positionSegments(RiflePosition current, int shotsInPosition, int totalMatchShots,
                                        bool isInitialSighting, int shotsPerPosition)
{
    const int t = totalMatchShots;
    const int n = shotsPerPosition;
    const int s = shotsInPosition;
    // Splits the total over the positions. With 20 shots each and 25 in all, kneeling is full at
    // 20, standing has 0, and prone shows its own count while current, else 25 - 20 = 5.
    auto countFor = [&](RiflePosition position) {
        switch (position) {
        case RiflePosition::kneeling:
            return t < n ? (current == RiflePosition::kneeling ? s : t) : n;
        case RiflePosition::prone:
            if (t >= 2 * n)
                return n;
            if (t > n)
                return current == RiflePosition::prone ? s : t - n;
            return 0;
        case RiflePosition::standing:
            if (t > 2 * n)
                return current == RiflePosition::standing ? s : t - 2 * n;
            return 0;
        }
        return 0;
    };

    QList<PositionSegment> segments;
    for (RiflePosition position : {RiflePosition::kneeling, RiflePosition::prone, RiflePosition::standing}) {
        PositionSegment segment;
        segment.position = position;
        segment.count = countFor(position);
        // Needs the enum to count from 0 in shooting order: at 40 shots of 20 each, prone (1) is
        // done.
        segment.done = t >= (int(position) + 1) * n;
        segment.active = position == current && !isInitialSighting;
        segments << segment;
    }
    return segments;
}

QString positionProgressText(int totalMatchShots, int shotsPerPosition)
{
    return QStringLiteral("%1 / %2 shots").arg(totalMatchShots).arg(3 * shotsPerPosition);
}

QString compactPositionLabel(RiflePosition position, Position3PPhase phase, bool isInitialSighting)
{
    if (isInitialSighting)
        return QStringLiteral("SIGHT");
    return shortName(position) + (phase == Position3PPhase::sighting ? QStringLiteral("-S") : QStringLiteral("-M"));
}

bool compactPositionShowsCount(Position3PPhase phase, bool isInitialSighting)
{
    return !isInitialSighting && phase == Position3PPhase::match;
}

QString compactPositionColor(RiflePosition position, bool isInitialSighting)
{
    return isInitialSighting ? QStringLiteral("#6B7280") : colorName(position);
}
