#pragma once

#include "analysis/chart_painter.h"
#include "data/enums.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class TargetPainter;

namespace analysis {

// The bare face of an event (rings and numbers, no shots) as a layer under the shot plots.
class TargetFaceLayer final : public ChartPainter
{
public:
    TargetFaceLayer(EventType eventType, double zoomLevel);
    ~TargetFaceLayer() override;
    void paint(QPainter &painter, const QSizeF &size) const override;

private:
    std::unique_ptr<const TargetPainter> m_face;
};

// Every shot (mm, +x right, +y down) as a red disc whose opacity grows with the number of other
// shots within 8 mm of it. The counts are made once, when the painter is made; painting only draws.
class HeatmapTargetPainter final : public ChartPainter
{
public:
    static constexpr double kNeighbourDistance = 8.0; // mm, inclusive

    HeatmapTargetPainter(QList<QPointF> shots, EventType eventType, double zoomLevel);
    // The same shots and opacities at another zoom: the counts are in millimetres and stay.
    HeatmapTargetPainter(const HeatmapTargetPainter &counted, double zoomLevel);
    void paint(QPainter &painter, const QSizeF &size) const override;

    // For each point, the number of other points at most `distance` mm from it, exactly as
    // comparing every pair would count them. Bins the points once into a grid of cells sized for
    // the density most points see: whole cells inside the reach are counted from the grid, only
    // the points of cells on its edge are measured. The work per point follows the density around
    // it, not the number of points: at a fixed density it grows linearly with the points.
    static std::vector<int> neighbourCounts(const QList<QPointF> &points, double distance);
    // Pixels per millimetre of the event's face (the face painters' scale).
    static double effectiveScaleForEvent(EventType eventType, double width, double zoom);
    // Disc radius in mm: 2.25 on the 10 m faces, 2.8 on the others.
    static double discRadiusMm(EventType eventType);

    const QList<QPointF> shots;
    const EventType eventType;
    const double zoomLevel;
    // Opacity (38..204 of 255) of each shot's disc.
    const std::vector<int> alphas;
};

// The shots of one session for an overlay; the label is the caller's, for its legend.
struct SessionShotGroup
{
    QString label;
    QColor color;
    QList<QPointF> shots;
};

// The shots of several sessions over one face, each session in its own colour, in list order.
class SessionOverlayPainter final : public ChartPainter
{
public:
    SessionOverlayPainter(QList<SessionShotGroup> groups, EventType eventType, double zoomLevel);
    void paint(QPainter &painter, const QSizeF &size) const override;

    const QList<SessionShotGroup> groups;
    const EventType eventType;
    const double zoomLevel;
};

} // namespace analysis
