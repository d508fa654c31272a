/*
 * Draws circles measured in millimetres from the middle of a target face as faint discs with an
 * outline and a centre cross. computeMEC makes such a circle from a list of points, and paint maps
 * it to pixels with the scale from faceScale, taking the centre of the canvas as the origin.
 */
#include "analysis/spread_circle_painter.h"

#include "analysis/chart_frame.h"
#include "target/group_analysis.h"
#include "target/target_face.h"

#include <QPainter>

namespace analysis {

namespace {

constexpr double kCrossHalf = 4.0; // px

} // namespace

double faceScale(EventType event, double canvasWidth, double zoom)
{
    return targetFacePixelsPerMm(targetFaceForEvent(event), canvasWidth, zoom);
}

SpreadCircleData SpreadCirclePainter::computeMEC(const QList<QPointF> &points, const QColor &color)
{
    const MECResult circle = GroupAnalysis::minimumEnclosingCircle(points);
    return {circle.centerX, circle.centerY, circle.radius, color};
}

SpreadCirclePainter::SpreadCirclePainter(QList<SpreadCircleData> circleList, EventType event, double zoom)
    : circles(std::move(circleList))
    , eventType(event)
    , zoomLevel(zoom)
{
}

void SpreadCirclePainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (circles.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the width sets the scale, and both axes share it. At 2 px per mm on a 400 x 300 canvas,
    // a centre of (10, -5) lands at (220, 140).
    const double s = faceScale(eventType, size.width(), zoomLevel);
    for (const SpreadCircleData &circle : circles) {
        const QPointF centre(size.width() / 2.0 + circle.centerX * s, size.height() / 2.0 + circle.centerY * s);
        const double r = circle.radius * s;
        painter.setPen(Qt::NoPen);
        painter.setBrush(chart::withAlpha(circle.color, 20));
        painter.drawEllipse(centre, r, r);
        painter.setPen(QPen(chart::withAlpha(circle.color, 179), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, r, r);
        // The cross is sized in pixels, so it keeps its 8 px span at any zoom and marks the spot
        // even for a radius of 0.
        painter.setPen(QPen(QColor(255, 255, 255, 220), 1.5));
        painter.drawLine(centre - QPointF(kCrossHalf, 0.0), centre + QPointF(kCrossHalf, 0.0));
        painter.drawLine(centre - QPointF(0.0, kCrossHalf), centre + QPointF(0.0, kCrossHalf));
    }
    painter.restore();
}

} // namespace analysis
