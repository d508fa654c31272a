/*
 * Paints whichever chart the source offers for the item's current kind, indices and label size,
 * asking for the painter again on each paint.
 */
#include "analysis/focus_chart_item.h"

#include "analysis/focus_painters.h"

#include <QPainter>

FocusChart::FocusChart(QQuickItem *parent) : PaintedChart(10.0, parent) {}

void FocusChart::paint(QPainter *painter)
{
    const QSizeF size(width(), height() - m_bottomOverhang);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    if (kind() == Kind::Mockup) {
        analysis::MockupFocusGraphPainter().paint(*painter, size);
        return;
    }
    const auto *chartSource = dynamic_cast<const analysis::FocusChartSource *>(source());
    if (!chartSource)
        return;
    // No painter from the source means nothing is drawn, so the item stays blank.
    if (const auto chart = chartSource->focusChart(analysis::FocusChartSource::Kind(kind()), m_index, m_subIndex, labelSize()))
        chart->paint(*painter, size);
}
