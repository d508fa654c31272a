/*
 * Gives QML a chart item whose kind is a typed view of the integer that the base class stores.
 */
#pragma once

#include "analysis/chart_source.h"
#include "analysis/painted_chart_item.h"

// A chart of the analysis dashboard on screen: paints the layers its source gives for its kind.
class AnalysisChart : public PaintedChart
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)

public:
    // The values are taken from analysis::ChartKind, so paint() can cast the stored integer
    // straight to that enum. A kind added there can be chosen from QML only once it has an entry
    // here too.
    enum class Kind {
        ScoreTimeline = int(analysis::ChartKind::scoreTimeline),
        RingDistribution = int(analysis::ChartKind::ringDistribution),
        Heatmap = int(analysis::ChartKind::heatmap),
        Spread = int(analysis::ChartKind::spread),
        GroupSizeTrend = int(analysis::ChartKind::groupSizeTrend),
        ClockRadar = int(analysis::ChartKind::clockRadar),
        ShotInterval = int(analysis::ChartKind::shotInterval),
        IntervalScatter = int(analysis::ChartKind::intervalScatter),
        Fatigue = int(analysis::ChartKind::fatigue),
        ComparisonOverlay = int(analysis::ChartKind::comparisonOverlay),
    };
    Q_ENUM(Kind)

    explicit AnalysisChart(QQuickItem *parent = nullptr);

    Kind kind() const { return Kind(kindValue()); }
    void setKind(Kind kind) { setKindValue(int(kind)); }

    void paint(QPainter *painter) override;
};
