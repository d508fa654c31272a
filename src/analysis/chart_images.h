#pragma once

#include "analysis/analysis_records.h"
#include "analysis/chart_painter.h"
#include "analysis/shot_plot_painters.h"
#include "analysis/spread_circle_painter.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <memory>
#include <optional>

// Charts and target pictures of the analysis drawn off-screen at fixed pixel sizes, for the
// reports. One canvas unit is one pixel; nothing is painted under the painters, so what they
// leave uncovered stays transparent. Each answers none when there is nothing to draw or the
// drawing fails.
namespace analysis::ChartImages {

inline constexpr int kTargetSize = 600;
inline constexpr int kTrendWidth = 800;
inline constexpr int kTrendHeight = 300;
inline constexpr int kRadarSize = 400;
inline constexpr double kLabelSize = 10.0;

// Colour of the session at position i of a list: six colours in turn, as the legends use them.
QColor sessionColor(qsizetype position);
// The (x, y) of the session's scoring shots, in stored order.
QList<QPointF> scoringCoordinates(const QList<ShotPoint> &shots);

// The overlay's groups: one per session, in the session's colour, with its scoring shots.
QList<SessionShotGroup> sessionOverlayGroups(const QList<SessionDataPoint> &sessions);
// The spread overlay's circles: one per session with two or more scoring shots, in the colour of
// the session's position, so the colours match the legend.
QList<SpreadCircleData> spreadOverlayCircles(const QList<SessionDataPoint> &sessions);

std::optional<QImage> renderPainterToImage(const ChartPainter &painter, int width, int height);
// Every painter on one 600 x 600 canvas, each over the ones before it.
std::optional<QImage> renderStackedPaintersToImage(const QList<std::shared_ptr<const ChartPainter>> &painters);

// The face, the heatmap of the scoring shots and their group circle in green.
std::optional<QImage> renderHeatmap(const QList<ShotPoint> &shots, EventType eventType, double zoomLevel = 1.0);
// The same at each of the zooms, in order, with the neighbour counts made once for all (they do
// not depend on the zoom); empty without scoring shots, or when an image cannot be made.
QList<QImage> renderHeatmaps(const QList<ShotPoint> &shots, EventType eventType, const QList<double> &zoomLevels);
// The face and every session's scoring shots in the session's colour.
std::optional<QImage> renderSessionOverlay(const QList<SessionDataPoint> &sessions, EventType eventType,
                                           double zoomLevel = 1.0);
// The face and the group circle of every session with two or more scoring shots, in its colour.
std::optional<QImage> renderSpreadOverlay(const QList<SessionDataPoint> &sessions, EventType eventType,
                                          double zoomLevel = 1.0);
// The mean radius of the completed and unfinished sessions; two of them at least.
std::optional<QImage> renderGroupSizeTrend(const QList<SessionDataPoint> &sessions);
std::optional<QImage> renderClockRadar(const ClockPositionData &clock);

// "— 12.3mm": the spread of the session's scoring shots, or empty with fewer than two.
QString sessionSpreadLabel(const SessionDataPoint &session);

// The image as PNG bytes; none when encoding fails.
std::optional<QByteArray> encodePng(const QImage &image);

} // namespace analysis::ChartImages
