/*
 * Keeps the chart listening to one source at a time; the setters return early on an unchanged
 * value, so signals and repaints follow real changes.
 */
#include "analysis/painted_chart_item.h"

PaintedChart::PaintedChart(double labelSize, QQuickItem *parent)
    : QQuickPaintedItem(parent)
    , m_labelSize(labelSize)
{
    setAntialiasing(true);
}

void PaintedChart::setSource(QObject *source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    // The signal is looked up by name at run time, so a source of any QObject class fits, and one
    // without it simply never triggers a repaint.
    if (source && source->metaObject()->indexOfSignal("chartsChanged()") >= 0)
        connect(source, SIGNAL(chartsChanged()), this, SLOT(update()));
    emit sourceChanged();
    update();
}

void PaintedChart::setKindValue(int kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    update();
}

void PaintedChart::setLabelSize(double size)
{
    if (qFuzzyCompare(m_labelSize, size))
        return;
    m_labelSize = size;
    emit labelSizeChanged();
    update();
}
