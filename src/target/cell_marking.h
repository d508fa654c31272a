#pragma once

#include <optional>

// How the series grid's cells show their shots. An ordinary match shows each shot's score; the
// session's programme may choose another marking, with the figure it is judged by.
struct CellMarking
{
    enum class Kind {
        // The score, accented on a high ten; tinted against `requiredAverage` when one is given.
        scores,
        // A disc per shot: green at or above `passThreshold`, red below (every disc red without
        // one). A tap shows the score for a moment.
        passDiscs,
        // A disc per shot: red once the series' group up to that shot is wider than
        // `spreadThreshold` (mm), green before. A tap shows the decimal score for a moment.
        groupDiscs,
    };

    Kind kind = Kind::scores;
    // passDiscs: the lowest shown value that passes.
    std::optional<double> passThreshold;
    // groupDiscs: the widest group a series may have, in mm.
    std::optional<double> spreadThreshold;
    // scores: the average every shot needs; green from half a point above it, orange within half
    // a point, red below.
    std::optional<double> requiredAverage;

    bool operator==(const CellMarking &) const = default;
};
