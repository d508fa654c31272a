#include "analysis/analysis_chart_item.h"

#include <QPainter>

AnalysisChart::AnalysisChart(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void AnalysisChart::setSource(QObject *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (source && source->metaObject()->indexOfSignal("chartsChanged()") >= 0)
        connect(source, SIGNAL(chartsChanged()), this, SLOT(update()));
    emit sourceChanged();
    update();
}

void AnalysisChart::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    update();
}

void AnalysisChart::setLabelSize(double size)
{
    if (qFuzzyCompare(m_labelSize, size))
        return;
    m_labelSize = size;
    emit labelSizeChanged();
    update();
}

void AnalysisChart::paint(QPainter *painter)
{
    const auto *source = dynamic_cast<const analysis::ChartSource *>(m_source.data());
    if (!source || width() <= 0 || height() <= 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    const QSizeF size(width(), height());
    for (const auto &layer : source->chartLayers(analysis::ChartKind(m_kind), m_labelSize))
        layer->paint(*painter, size);
}
