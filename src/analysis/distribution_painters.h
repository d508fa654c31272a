#pragma once

#include "analysis/chart_painter.h"

#include <QList>
#include <QMap>

#include <utility>

// How a player's shots and scores are distributed.
namespace analysis {

// "Average Score by Series Position": a bar per series position, the best green and the worst
// red, with a dashed line at the mean of the positions.
class FatigueChartPainter final : public ChartPainter
{
public:
    FatigueChartPainter(QMap<int, double> positionAverages, int bestPosition, int worstPosition, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QMap<int, double> positionAverages;
    const int bestPosition;
    const int worstPosition;
    const double labelSize;
};

// "Ring Distribution": a row per ring, 10 at the top and misses at the bottom, with counts and
// shares; the inner tens over the ten bar.
class RingDistributionPainter final : public ChartPainter
{
public:
    RingDistributionPainter(QMap<int, int> counts, int innerTens, int total, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    // Bar colour of a ring: gold, silver, bronze for 10, 9, 8; orange (7) blending to red (0).
    static QColor ringColour(int ring);

    const QMap<int, int> counts; // an absent ring counts 0
    const int innerTens;
    const int total;
    const double labelSize;
};

// "Clock Position Distribution": a radar polygon of the shot counts per clock hour.
class ClockRadarPainter final : public ChartPainter
{
public:
    ClockRadarPainter(QMap<int, int> counts, int total, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QMap<int, int> counts; // hours 1..12; an absent hour counts 0
    const int total;
    const double labelSize;
};

// "Shot Interval vs Score": a dot per session at (mean interval in s, score).
class ScatterPlotPainter final : public ChartPainter
{
public:
    ScatterPlotPainter(QList<std::pair<double, double>> points, double labelSize);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QList<std::pair<double, double>> points;
    const double labelSize;
};

} // namespace analysis
