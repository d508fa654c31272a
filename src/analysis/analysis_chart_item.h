#pragma once

#include "analysis/chart_source.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A chart of the analysis on screen: paints the layers its source gives for its kind. The drawn
// picture is kept by the scene graph, so moving or clipping the item (a section opening) does not
// paint again; a new size, label size or `chartsChanged()` of the source does.
class AnalysisChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(double labelSize READ labelSize WRITE setLabelSize NOTIFY labelSizeChanged)

public:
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

    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    double labelSize() const { return m_labelSize; }
    void setLabelSize(double size);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void kindChanged();
    void labelSizeChanged();

private:
    QPointer<QObject> m_source;
    Kind m_kind = Kind::ScoreTimeline;
    double m_labelSize = 12.0;
};
