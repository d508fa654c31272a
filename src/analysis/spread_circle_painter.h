#pragma once

#include "analysis/chart_painter.h"
#include "data/enums.h"

#include <QColor>
#include <QList>
#include <QPointF>

namespace analysis {

// Pixels per millimetre of an event's face on a canvas of the given width at the given zoom: the
// scale the target-face painters draw at, so layers over a face sit on its rings.
double faceScale(EventType event, double canvasWidth, double zoom);

// One circle in mm (+x right, +y down) and the colour it is drawn in.
struct SpreadCircleData
{
    double centerX = 0.0;
    double centerY = 0.0;
    double radius = 0.0; // never negative
    QColor color;
};

// A transparent layer of circles over an event's face drawn with the same zoom on the same
// canvas: each a faint disc, an outline and a white centre cross, in list order.
class SpreadCirclePainter final : public ChartPainter
{
public:
    // The minimum enclosing circle of the points (the group analysis' search): centre (0, 0) and
    // radius 0 for none, the point itself for one. The spread is twice its radius.
    static SpreadCircleData computeMEC(const QList<QPointF> &points, const QColor &color);

    SpreadCirclePainter(QList<SpreadCircleData> circles, EventType eventType, double zoomLevel);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QList<SpreadCircleData> circles;
    const EventType eventType;
    const double zoomLevel;
};

} // namespace analysis
