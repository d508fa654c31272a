#pragma once

#include "analysis/chart_painter.h"

#include <QList>

#include <memory>

// What a painted chart item asks its state for: the layers of one chart, bottom first, made for
// the label size the view uses. A state that offers charts also has a `chartsChanged()` signal.
namespace analysis {

enum class ChartKind {
    scoreTimeline,
    ringDistribution,
    heatmap,
    spread,
    groupSizeTrend,
    clockRadar,
    shotInterval,
    intervalScatter,
    fatigue,
    comparisonOverlay,
};

class ChartSource
{
public:
    virtual ~ChartSource() = default;
    virtual QList<std::shared_ptr<const ChartPainter>> chartLayers(ChartKind kind, double labelSize) const = 0;
};

} // namespace analysis
