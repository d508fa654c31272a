// The zoom of static target pictures from the spread of their shots.

#include "target/target_auto_zoom.h"

#include "message_capture.h"

#include <gtest/gtest.h>

namespace {

QList<QPointF> points(std::initializer_list<QPointF> list) { return QList<QPointF>(list); }

TEST(TargetAutoZoom, WorkedValues)
{
    struct Case {
        const char *what;
        QList<QPointF> points;
        EventType event;
        double maxZoom;
        double zoom;
    };
    const Case cases[] = {
        {"no shots", {}, EventType::airPistol10m, 4.0, 1.0},
        {"all at the centre", points({{0, 0}, {0.05, -0.05}}), EventType::airPistol10m, 4.0, 4.0},
        {"all at the centre, heat map", points({{0, 0}, {0.05, -0.05}}), EventType::airRifle10m, 3.0, 3.0},
        {"air pistol (20, -5)", points({{20, -5}}), EventType::airPistol10m, 4.0, 81.6 / 26.0},
        {"air pistol (70, 0) clamps to 1", points({{70, 0}}), EventType::airPistol10m, 4.0, 1.0},
        {"air rifle at 4 mm clamps to 4", points({{4, 0}}), EventType::airRifle10m, 4.0, 4.0},
        {"larger coordinate, not distance", points({{10, 10}, {-12, 3}}), EventType::airPistol10m, 10.0,
         81.6 / (1.3 * 12.0)},
        {"negative coordinates count by size", points({{1, -30}}), EventType::rifle3P50m, 4.0, (250.0 / 3.0) / 39.0},
        {"25 m precision", points({{0, 100}}), EventType::centreFire25m, 4.0, 330.0 / 130.0},
        {"25 m rapid fire", points({{-100, 0}}), EventType::rapidFire25m, 4.0, (1000.0 / 3.0) / 130.0},
        {"50 m pistol", points({{0, 200}}), EventType::freePistol50m, 4.0, 330.0 / 260.0},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(TargetAutoZoom::calculateFromCoords(c.points, c.event, c.maxZoom), c.zoom, 1e-12) << c.what;
}

TEST(TargetAutoZoom, FromShots)
{
    EXPECT_EQ(TargetAutoZoom::calculate({}, EventType::airRifle10m), 1.0);
    Shot a;
    a.x = 20;
    a.y = -5;
    Shot b;
    b.x = -3;
    b.y = 2;
    EXPECT_NEAR(TargetAutoZoom::calculate({a, b}, EventType::airPistol10m), 81.6 / 26.0, 1e-12);
    EXPECT_NEAR(TargetAutoZoom::calculate({a, b}, EventType::airPistol10m, 3.0), 3.0, 1e-12);
    // A maximum below 1.0 breaks the callers' contract; the zoom stays at 1.0 rather than
    // clamping to an empty range.
    EXPECT_EQ(TargetAutoZoom::calculate({a}, EventType::airPistol10m, 0.5), 1.0);
}

// The debug line of a computed zoom, with each figure to one decimal; the shortcuts for no
// shots and for shots all at the centre write nothing.
TEST(TargetAutoZoom, DebugLine)
{
    MessageCapture capture;
    TargetAutoZoom::calculateFromCoords(points({{20, -5}, {-3, 2}}), EventType::airPistol10m);
    TargetAutoZoom::calculateFromCoords(points({{0, 12.25}}), EventType::rifle3P50m);
    TargetAutoZoom::calculateFromCoords(points({{0, 0.05}}), EventType::airPistol10m);
    TargetAutoZoom::calculateFromCoords({}, EventType::airPistol10m);
    EXPECT_EQ(capture.lines, QStringList({QStringLiteral("AutoZoom: 2 shots, maxDist=20.0mm, visibleR=81.6mm, zoom=3.1x"),
                                          QStringLiteral("AutoZoom: 1 shots, maxDist=12.3mm, visibleR=83.3mm, zoom=4.0x")}));
}

} // namespace
