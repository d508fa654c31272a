#include "target/target_face_item.h"

#include <QPainter>
#include <QQuickWindow>

TargetFaceItem::TargetFaceItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
}

void TargetFaceItem::setPainter(std::shared_ptr<const TargetPainter> painter)
{
    const bool changed = !m_painter || !painter || painter->shouldRepaint(*m_painter);
    m_painter = std::move(painter);
    if (changed)
        update();
}

void TargetFaceItem::setGroupAnalysis(std::optional<GroupAnalysisPainter> overlay)
{
    m_groupAnalysis = std::move(overlay);
    update();
}

void TargetFaceItem::paint(QPainter *painter)
{
    const QSizeF size(width(), height());
    if (!m_painter || size.isEmpty())
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    m_cache.paint(*painter, *m_painter, size, ratio);
    if (m_groupAnalysis)
        m_groupAnalysis->paint(*painter, size);
}
