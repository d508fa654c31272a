#include "analysis/focus_chart_item.h"

#include "analysis/focus_painters.h"

#include <QPainter>

FocusChart::FocusChart(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void FocusChart::setSource(QObject *source)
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

void FocusChart::setKind(Kind kind)
{
    if (m_kind == kind)
        return;
    m_kind = kind;
    emit kindChanged();
    update();
}

void FocusChart::setIndex(int index)
{
    if (m_index == index)
        return;
    m_index = index;
    emit indexChanged();
    update();
}

void FocusChart::setSubIndex(int index)
{
    if (m_subIndex == index)
        return;
    m_subIndex = index;
    emit subIndexChanged();
    update();
}

void FocusChart::setLabelSize(double size)
{
    if (qFuzzyCompare(m_labelSize, size))
        return;
    m_labelSize = size;
    emit labelSizeChanged();
    update();
}

void FocusChart::setBottomOverhang(double overhang)
{
    if (qFuzzyCompare(m_bottomOverhang, overhang))
        return;
    m_bottomOverhang = overhang;
    emit bottomOverhangChanged();
    update();
}

void FocusChart::paint(QPainter *painter)
{
    const QSizeF size(width(), height() - m_bottomOverhang);
    if (size.width() <= 0 || size.height() <= 0)
        return;
    if (m_kind == Kind::Mockup) {
        analysis::MockupFocusGraphPainter().paint(*painter, size);
        return;
    }
    const auto *source = dynamic_cast<const analysis::FocusChartSource *>(m_source.data());
    if (!source)
        return;
    if (const auto chart = source->focusChart(analysis::FocusChartSource::Kind(m_kind), m_index, m_subIndex, m_labelSize))
        chart->paint(*painter, size);
}
