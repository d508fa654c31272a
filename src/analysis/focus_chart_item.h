#pragma once

#include "analysis/chart_painter.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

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

// A focus chart on screen: paints what its source gives for its kind (the sample graph of the
// presentation needs no source).
class FocusChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(int index READ index WRITE setIndex NOTIFY indexChanged)
    Q_PROPERTY(int subIndex READ subIndex WRITE setSubIndex NOTIFY subIndexChanged)
    Q_PROPERTY(double labelSize READ labelSize WRITE setLabelSize NOTIFY labelSizeChanged)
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

    QObject *source() const { return m_source; }
    void setSource(QObject *source);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    int index() const { return m_index; }
    void setIndex(int index);
    int subIndex() const { return m_subIndex; }
    void setSubIndex(int index);
    double labelSize() const { return m_labelSize; }
    void setLabelSize(double size);
    double bottomOverhang() const { return m_bottomOverhang; }
    void setBottomOverhang(double overhang);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void kindChanged();
    void indexChanged();
    void subIndexChanged();
    void labelSizeChanged();
    void bottomOverhangChanged();

private:
    QPointer<QObject> m_source;
    Kind m_kind = Kind::Scatter;
    int m_index = 0;
    int m_subIndex = 0;
    double m_labelSize = 10.0;
    double m_bottomOverhang = 0.0;
};
