#pragma once

#include "analysis/chart_painter.h"
#include "analysis/painted_chart_item.h"

#include <memory>

namespace analysis {

// What a focus chart on screen asks its state for: the painter of one picture. `index` picks the
// series, `subIndex` the shot within it; a state that offers charts has a `chartsChanged()` signal.
class FocusChartSource
{
public:
    enum class Kind { scatter, timeline, miniGraph, trend, mockup };

    virtual ~FocusChartSource() = default;
    virtual std::shared_ptr<const ChartPainter> focusChart(Kind kind, int index, int subIndex, double labelSize) const = 0;
};

} // namespace analysis

// A focus chart on screen: paints what its source gives for its kind, series and shot (the sample
// graph of the presentation needs no source).
class FocusChart : public PaintedChart
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int subIndex READ subIndex WRITE setSubIndex NOTIFY subIndexChanged)
    // Room under the chart for what its painter draws past the bottom of the size it is given.
    Q_PROPERTY(double bottomOverhang READ bottomOverhang WRITE setBottomOverhang NOTIFY bottomOverhangChanged)

public:
    enum class Kind {
        Scatter = int(analysis::FocusChartSource::Kind::scatter),
        Timeline = int(analysis::FocusChartSource::Kind::timeline),
        MiniGraph = int(analysis::FocusChartSource::Kind::miniGraph),
        Trend = int(analysis::FocusChartSource::Kind::trend),
        Mockup = int(analysis::FocusChartSource::Kind::mockup),
    };
    Q_ENUM(Kind)

    explicit FocusChart(QQuickItem *parent = nullptr);

    Kind kind() const { return Kind(kindValue()); }
    void setKind(Kind kind) { setKindValue(int(kind)); }
    int index() const { return m_index; }
    void setIndex(int index) { setAndRepaint(m_index, index, &FocusChart::indexChanged); }
    int subIndex() const { return m_subIndex; }
    void setSubIndex(int index) { setAndRepaint(m_subIndex, index, &FocusChart::subIndexChanged); }
    double bottomOverhang() const { return m_bottomOverhang; }
    void setBottomOverhang(double overhang) { setAndRepaint(m_bottomOverhang, overhang, &FocusChart::bottomOverhangChanged); }

    void paint(QPainter *painter) override;

signals:
    void indexChanged();
    void subIndexChanged();
    void bottomOverhangChanged();

private:
    int m_index = 0;
    int m_subIndex = 0;
    double m_bottomOverhang = 0.0;
};
