/*
 * Computes the screen's layout figures as free functions that keep no state, so each result
 * depends on the arguments alone. The automatic zoom takes the face radius of the event, fits the
 * current series' shots into it and passes the result through the common zoom limits. Page choice
 * after a shot and the clamping of panels likewise build on the smaller helpers beside them.
 */
#include "scoring_screen/frame_layout.h"

#include "target/group_analysis.h"

#include <algorithm>
#include <cmath>

namespace FrameLayout {

Split targetSplit(double width, double height)
{
    const bool landscape = width > height;
    double share = 0.0;
    if (width < 600)
        share = 0.50;
    else if (width < 800)
        share = 0.55;
    else
        share = landscape ? 0.65 : 0.58;
    return {int(share * 100), int((1 - share) * 100)};
}

bool stacksTargetAbovePanel(double width, double height)
{
    return width < 600 && height > width;
}

double stackedTargetHeight(double areaWidth, double areaHeight, double panelRoom)
{
    // An area of 400 by 800 with 300 of panel room gives min(400, 440, 500) = 400. Panel room
    // larger than the area makes the last term negative, and the outer max turns that into 0.
    return std::max(0.0, std::min({areaWidth, 0.55 * areaHeight, areaHeight - panelRoom}));
}

SkipButtonSize skipButtonSize(double windowWidth)
{
    if (windowWidth < 350)
        return {0.8, 0.6};
    if (windowWidth < 400)
        return {0.9, 0.7};
    return {1.0, 0.8};
}

double seriesGridScale(double gridWidth)
{
    if (gridWidth < 300)
        return 0.8;
    if (gridWidth < 400)
        return 0.9;
    return 1.0;
}

bool isPhone(double width, double height)
{
    return std::min(width, height) < kPhoneShortestSide;
}

bool isCompactToolbar(double width, double height)
{
    return std::min(width, height) < 600 || width < 1100;
}

double fallbackSize(double width, double height)
{
    return 0.85 * (width > height ? height : width);
}

double clampZoom(double zoom)
{
    // NaN fails both comparisons in std::clamp and would pass through unchanged.
    if (std::isnan(zoom))
        return kMinZoom;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

QString zoomText(double zoom, bool autoZoom)
{
    if (!autoZoom)
        return QStringLiteral("Zoom:");
    // Zooms above 5 keep their figure even when whole: 6.0 reads "Zoom: 6.0x".
    for (double step : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        if (std::abs(zoom - step) < 0.01)
            return QStringLiteral("Zoom:");
    }
    return QStringLiteral("Zoom: %1x").arg(zoom, 0, 'f', 1);
}

double targetRadiusMm(std::optional<EventType> event)
{
    if (!event)
        return 77.75;
    switch (*event) {
    case EventType::airPistol10m:
        return 77.75;
    case EventType::airRifle10m:
        return 22.75;
    case EventType::sportsPistol25m:
    case EventType::standardPistol25m:
    case EventType::centreFire25m:
    case EventType::rapidFire25m:
    case EventType::freePistol50m:
        return 250.0;
    case EventType::rifleProne50m:
    case EventType::rifle3P50m:
        return 77.2;
    }
    return 77.75;
}

double smartZoom(const QList<Series> &series, int currentSeriesIndex, std::optional<EventType> event)
{
    if (currentSeriesIndex < 0 || currentSeriesIndex >= series.size())
        return 1.0;
    const QList<Shot> &shots = series[currentSeriesIndex].shots;
    if (shots.isEmpty())
        return 1.0;
    const double radius = targetRadiusMm(event);
    if (shots.size() == 1) {
        const Shot &shot = shots.first();
        if (shot.score < 1)
            return 1.0;
        const double distance = std::hypot(shot.x, shot.y);
        // Falls linearly from 6 at the centre to 1 at the face's edge: halfway out gives 6 - 5 *
        // 0.5 = 3.5.
        return clampZoom(6.0 - 5.0 * std::clamp(distance / radius, 0.0, 1.0));
    }
    const bool anyScoring = std::any_of(shots.begin(), shots.end(), [](const Shot &s) { return s.score >= 1; });
    if (!anyScoring)
        return 1.0;
    const MECResult circle = GroupAnalysis::calculateMEC(shots, true);
    // The farthest reach of the circle from the target's centre, plus 30 %. A circle at (3, 4)
    // with radius 5 gives (5 + 5) * 1.3 = 13, so an air rifle face zooms to 22.75 / 13 = 1.75.
    const double extent = (std::hypot(circle.centerX, circle.centerY) + circle.radius) * 1.3;
    // Shots all at the exact centre would divide by zero; they get the same 6 as a single central
    // shot.
    if (extent == 0.0)
        return 6.0;
    return clampZoom(radius / extent);
}

int pageOfSeries(int seriesIndex, bool hasSightingPage)
{
    return seriesIndex + (hasSightingPage ? 1 : 0);
}

int pageAfterShot(bool sightingShot, int currentSeriesIndex, bool hasSightingPage)
{
    if (sightingShot && hasSightingPage)
        return 0;
    return pageOfSeries(currentSeriesIndex, hasSightingPage);
}

double clampCoordinate(double value, double lo, double hi)
{
    // std::clamp is undefined when its bounds are reversed, so this case must return first.
    if (hi < lo)
        return lo;
    return std::clamp(value, lo, hi);
}

QPointF clampIntoWindow(QPointF topLeft, QSizeF panel, QSizeF window, double margin)
{
    return {clampCoordinate(topLeft.x(), margin, window.width() - panel.width() - margin),
            clampCoordinate(topLeft.y(), margin, window.height() - panel.height() - margin)};
}

} // namespace FrameLayout
