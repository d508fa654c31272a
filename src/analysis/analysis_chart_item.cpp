/*
 * Paints a chart by asking its source for the layers of its kind and drawing them in list order,
 * so later layers cover earlier ones.
 */
#include "analysis/analysis_chart_item.h"

#include <QPainter>

AnalysisChart::AnalysisChart(QQuickItem *parent) : PaintedChart(12.0, parent) {}

void AnalysisChart::paint(QPainter *painter)
{
    const auto *chartSource = dynamic_cast<const analysis::ChartSource *>(source());
    if (!chartSource || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QSizeF size(width(), height());
    for (const auto &layer : chartSource->chartLayers(analysis::ChartKind(kind()), labelSize()))
        layer->paint(*painter, size);
}
