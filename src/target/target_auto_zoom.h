#pragma once

#include "data/enums.h"
#include "data/shot.h"

#include <QList>
#include <QPointF>

// A zoom for a static target picture that makes the group fill the face without cutting off its
// outermost shot: the largest coordinate ends up at 1 / 1.3 of the event's visible radius.
class TargetAutoZoom
{
public:
    // 1.0 without shots.
    static double calculate(const QList<Shot> &shots, EventType event, double maxZoom = 4.0);
    // From positions in mm; maxZoom must not be below 1.0.
    static double calculateFromCoords(const QList<QPointF> &points, EventType event, double maxZoom = 4.0);
    // The radius (mm) of the face visible at zoom 1 for an event.
    static double visibleRadius(EventType event);
};
