#pragma once

#include "data/enums.h"
#include "data/series.h"

#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// The scoring screen's layout decisions that are computations: how the window is split between
// the target area and the score panel, the grid's text scale, which page shows which series, the
// zoom limits and texts, the automatic zoom and the clamping of dragged things. The views bind to
// the results; nothing here knows of QML.
namespace FrameLayout {

inline constexpr double kMinZoom = 1.0;
inline constexpr double kMaxZoom = 8.0;
inline constexpr double kPhoneShortestSide = 600.0;

// The flex weights of the target area and the score panel.
struct Split
{
    int target = 0;
    int panel = 0;
    bool operator==(const Split &) const = default;
};

// By the window's width and shape: the share is cut toward zero in double arithmetic, so the
// weights of 55 % are 55 : 44 and of 58 % are 57 : 42. A square window counts as portrait.
Split targetSplit(double width, double height);
// A phone held upright (narrower than 600 and taller than wide) stacks the target above the
// score panel instead of beside it, so the face takes the whole width.
bool stacksTargetAbovePanel(double width, double height);
// The target area's height when stacked in a main area of this size: a square of the whole
// width, but never more than 55 % of the height, so the header, clock and grid keep their room,
// nor more than leaves the panel below the `panelRoom` its panels and the least of its grid take.
double stackedTargetHeight(double areaWidth, double areaHeight, double panelRoom = 0);
// The timer bar's "Skip to Next Phase": its icon as a share of the small icon size and its box as a
// share of the button height, smaller below a window width of 400 and again below 350.
struct SkipButtonSize
{
    double icon = 1.0;
    double box = 0.8;
    bool operator==(const SkipButtonSize &) const = default;
};
SkipButtonSize skipButtonSize(double windowWidth);
// The series grid's text scale for the width of its own area.
double seriesGridScale(double gridWidth);
// A window whose shortest side is below 600.
bool isPhone(double width, double height);
// The toolbar's target controls drop their texts when the shorter side is below 600 or the
// width below 1100.
bool isCompactToolbar(double width, double height);
// The page side when the layout gives no height: 85 % of the shorter side.
double fallbackSize(double width, double height);

double clampZoom(double zoom);
// "Zoom:" with the automatic zoom off or near a whole step 1..5, else "Zoom: 3.4x".
QString zoomText(double zoom, bool autoZoom);
// The outer radius (mm) of the event's face that the automatic zoom fits the group into.
double targetRadiusMm(std::optional<EventType> event);
// The zoom that fits the match shots of the current series (sighting shots never count).
double smartZoom(const QList<Series> &series, int currentSeriesIndex, std::optional<EventType> event);
// The automatic zoom takes a new value only when it moved by more than this.
inline constexpr double kAutoZoomThreshold = 0.1;

// The page of a series: one more while the sighting page is at the front.
int pageOfSeries(int seriesIndex, bool hasSightingPage);
// The page a filed shot brings up: a sighting shot its sighting page when that is shown, every
// other shot the page of the current series.
int pageAfterShot(bool sightingShot, int currentSeriesIndex, bool hasSightingPage);

// A coordinate held between lo and hi; when the window is too small for both bounds (lo > hi),
// the lower bound wins, so the thing stays reachable at the top or left edge.
double clampCoordinate(double value, double lo, double hi);
// A panel's top-left corner held inside the window with a margin on every side.
QPointF clampIntoWindow(QPointF topLeft, QSizeF panel, QSizeF window, double margin);

} // namespace FrameLayout
