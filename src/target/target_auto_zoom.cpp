/*
 * Finds the zoom at which a group of shots fills a picture of the target with a margin around it.
 * Misses are dropped first, then the largest remaining coordinate is set against the radius that
 * the event's face shows at zoom 1. Without any placed shot the zoom stays at 1.0.
 */
#include "target/target_auto_zoom.h"

#include "core/text_format.h"
#include "target/log_category.h"
#include "target/log_category.h"


#include <algorithm>
#include <cmath>

double TargetAutoZoom::visibleRadius(EventType event)
{
    switch (event) {
    case EventType::airPistol10m:
        return 81.6;
    case EventType::airRifle10m:
        return 24.0;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::freePistol50m:
        return 330.0;
    case EventType::rapidFire25m:
        return 1000.0 / 3.0;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return 250.0 / 3.0;
    }
    return 81.6;
}

double TargetAutoZoom::calculate(const QList<Shot> &shots, EventType event, double maxZoom)
{
    if (shots.isEmpty())
        return 1.0;
    QList<QPointF> points;
    points.reserve(shots.size());
    for (const Shot &shot : shots)
        if (!shot.miss) // a miss has no place on the face
            points.append(QPointF(shot.x, shot.y));
    if (points.isEmpty())
        return 1.0;
    return calculateFromCoords(points, event, maxZoom);
}

double TargetAutoZoom::calculateFromCoords(const QList<QPointF> &points, EventType event, double maxZoom)
{
    if (points.isEmpty())
        return 1.0;
    // A square measure: the larger coordinate, not the distance from the centre.
    double m = 0.0;
    for (const QPointF &p : points)
        m = std::max({m, std::abs(p.x()), std::abs(p.y())});
    // A group this close to the centre would ask for a huge zoom, and m = 0 would divide by zero
    // below.
    if (m < 0.1)
        return maxZoom;
    // With r = 330 and m = 100 the zoom is 330 / 130, about 2.5. With m = 300 the quotient is
    // about 0.85 and is raised to 1.0, so the face is not shrunk.
    const double r = visibleRadius(event);
    // A maxZoom below 1.0 breaks the callers' contract; the zoom then stays at 1.0.
    const double zoom = std::max(1.0, std::min(r / (1.3 * m), maxZoom));
    qCInfo(lcTarget).noquote() << QStringLiteral("AutoZoom: %1 shots, maxDist=%2mm, visibleR=%3mm, zoom=%4x")
                              .arg(points.size())
                              .arg(fixedText(m, 1), fixedText(r, 1), fixedText(zoom, 1));
    return zoom;
}
