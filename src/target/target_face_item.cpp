/*
 * Shows a target picture as a Qt Quick item. The setters store the painter and the overlay and ask
 * for a repaint, and paint() draws the painter through the cache with the overlay on top. The pan
 * is clamped again at each read, so a lower zoom narrows it without a write.
 */
#include "target/target_face_item.h"

#include <QPainter>

#include <algorithm>
#include <QQuickWindow>

TargetFaceItem::TargetFaceItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
}

void TargetFaceItem::setPainter(std::shared_ptr<const TargetPainter> painter)
{
    // shouldRepaint() needs two painters to compare, so a missing one on either side counts as a
    // change.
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
    const QPointF pan = clampedPan(m_pan);
    m_cache.paint(*painter, *m_painter, size, ratio, pan);
    if (m_groupAnalysis) {
        painter->save();
        // The overlay takes the same pan as the picture, or it would slide off the shots it
        // describes.
        painter->translate(pan);
        m_groupAnalysis->paint(*painter, size);
        painter->restore();
    }
}

double TargetFaceItem::maxPan(double side, double zoom)
{
    // A 400 px side at zoom 2 is 800 px long, which leaves 400 * 1 / 2 = 200 px beyond each edge.
    return zoom > 1.0 && side > 0 ? side * (zoom - 1.0) / 2.0 : 0.0;
}

QPointF TargetFaceItem::clampedPan(QPointF pan) const
{
    // Zoom above 8 widens the pan no further: a 400 px side stops at 400 * 7 / 2 = 1400 px.
    const double zoom = m_painter ? std::clamp(m_painter->zoom, 1.0, 8.0) : 1.0;
    const double limitX = maxPan(width(), zoom);
    const double limitY = maxPan(height(), zoom);
    return {std::clamp(pan.x(), -limitX, limitX), std::clamp(pan.y(), -limitY, limitY)};
}

void TargetFaceItem::panBy(double dx, double dy)
{
    // Clamped values are compared, so a drag against the limit neither signals nor repaints.
    const QPointF before = pan();
    // The stored pan stays inside the limits, so a drag back moves the picture at once.
    m_pan = clampedPan(m_pan + QPointF(dx, dy));
    if (pan() != before) {
        emit panChanged();
        update();
    }
}
