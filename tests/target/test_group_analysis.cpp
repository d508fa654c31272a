// Minimum enclosing circle, group size, mean point of impact, mean radius, extents and the
// statistics record.

#include "target/group_analysis.h"
#include "target/target_auto_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

Shot shotAt(double x, double y, int score = 9)
{
    Shot shot;
    shot.x = x;
    shot.y = y;
    shot.score = score;
    shot.decimalScore = score;
    return shot;
}

QList<QPointF> pointsOf(std::initializer_list<std::pair<double, double>> list)
{
    QList<QPointF> points;
    for (const auto &[x, y] : list)
        points.append(QPointF(x, y));
    return points;
}

void expectCircle(const MECResult &c, double x, double y, double r, const char *what)
{
    EXPECT_NEAR(c.centerX, x, 1e-9) << what;
    EXPECT_NEAR(c.centerY, y, 1e-9) << what;
    EXPECT_NEAR(c.radius, r, 1e-9) << what;
}

bool encloses(const MECResult &c, const QList<QPointF> &points, double tolerance)
{
    for (const QPointF &p : points) {
        if (std::hypot(p.x() - c.centerX, p.y() - c.centerY) > c.radius + tolerance)
            return false;
    }
    return true;
}

// The smallest circle through two or three of the points that holds them all.
MECResult bruteForceCircle(const QList<QPointF> &points)
{
    if (points.size() == 1)
        return {points[0].x(), points[0].y(), 0.0};
    MECResult best{0, 0, std::numeric_limits<double>::infinity()};
    auto consider = [&](const MECResult &c) {
        if (c.radius < best.radius && encloses(c, points, 1e-7))
            best = c;
    };
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        for (qsizetype j = i + 1; j < n; ++j) {
            const QPointF a = points[i], b = points[j];
            consider({(a.x() + b.x()) / 2, (a.y() + b.y()) / 2, std::hypot(a.x() - b.x(), a.y() - b.y()) / 2});
            for (qsizetype k = j + 1; k < n; ++k) {
                const QPointF c = points[k];
                const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
                if (std::abs(d) < 1e-12)
                    continue;
                const double sa = a.x() * a.x() + a.y() * a.y(), sb = b.x() * b.x() + b.y() * b.y(),
                             sc = c.x() * c.x() + c.y() * c.y();
                const double cx = (sa * (b.y() - c.y()) + sb * (c.y() - a.y()) + sc * (a.y() - b.y())) / d;
                const double cy = (sa * (c.x() - b.x()) + sb * (a.x() - c.x()) + sc * (b.x() - a.x())) / d;
                consider({cx, cy, std::hypot(a.x() - cx, a.y() - cy)});
            }
        }
    }
    return best;
}

TEST(GroupAnalysis, EmptyListGivesZerosEverywhere)
{
    const QList<Shot> none;
    expectCircle(GroupAnalysis::calculateMEC(none), 0, 0, 0, "empty");
    EXPECT_EQ(GroupAnalysis::calculateGroupSize(none), 0.0);
    EXPECT_EQ(GroupAnalysis::calculateMPI(none), QPointF(0, 0));
    EXPECT_EQ(GroupAnalysis::calculateMeanRadius(none), 0.0);
    EXPECT_EQ(GroupAnalysis::calculateGroupDimensions(none).width, 0.0);
    EXPECT_EQ(GroupAnalysis::calculateGroupDimensions(none).height, 0.0);
    const GroupStatistics stats(none);
    for (double v : {stats.mpiX, stats.mpiY, stats.meanRadius, stats.groupSize, stats.mecCenterX, stats.mecCenterY,
                     stats.mecRadius})
        EXPECT_EQ(v, 0.0);
}

TEST(GroupAnalysis, ScoreFilterLeavesOutZeroShots)
{
    const QList<Shot> shots{shotAt(2, 3), shotAt(10, 3, 0)};
    expectCircle(GroupAnalysis::calculateMEC(shots), 2, 3, 0, "filtered");
    EXPECT_EQ(GroupAnalysis::calculateGroupSize(shots), 0.0);
    expectCircle(GroupAnalysis::calculateMEC(shots, false), 6, 3, 4, "unfiltered");
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupSize(shots, false), 8.0);
    // Mean point, mean radius and extents always count scoring shots only.
    EXPECT_EQ(GroupAnalysis::calculateMPI(shots), QPointF(2, 3));
    EXPECT_EQ(GroupAnalysis::calculateMeanRadius(shots), 0.0);
    EXPECT_EQ(GroupAnalysis::calculateGroupDimensions(shots).width, 0.0);
}

TEST(GroupAnalysis, AMissNeverCountsAsAPositionWhateverItsScoreOrFilter)
{
    // A final's unfired shot: a miss at the centre. A target miss may even carry a score.
    Shot unfired = shotAt(0.0, 0.0, 0);
    unfired.miss = true;
    Shot scoredMiss = shotAt(0.0, 40.0, 5);
    scoredMiss.miss = true;
    const QList<Shot> shots{shotAt(10.0, 10.0), shotAt(12.0, 10.0), unfired, scoredMiss};

    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupSize(shots, false), 2.0);
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupSize(shots, true), 2.0);
    EXPECT_EQ(GroupAnalysis::calculateMPI(shots), QPointF(11.0, 10.0));
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateMeanRadius(shots), 1.0);
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupDimensions(shots).height, 0.0);
    EXPECT_EQ(TargetAutoZoom::calculate({unfired, scoredMiss}, EventType::airRifle10m, 8.0), 1.0);
}

TEST(GroupAnalysis, OneShotListHasNoGroupSizeEvenUnfiltered)
{
    EXPECT_EQ(GroupAnalysis::calculateGroupSize({shotAt(5, 5)}, false), 0.0);
    expectCircle(GroupAnalysis::calculateMEC({shotAt(5, -4)}), 5, -4, 0, "one point");
}

TEST(GroupAnalysis, WorkedCircles)
{
    // Collinear: the two ends as diameter.
    expectCircle(GroupAnalysis::calculateMEC({shotAt(0, 0), shotAt(5, 0), shotAt(10, 0)}), 5, 0, 5, "collinear");
    EXPECT_DOUBLE_EQ(GroupAnalysis::calculateGroupSize({shotAt(0, 0), shotAt(5, 0), shotAt(10, 0)}), 10.0);
    // Equilateral triangle of side 10: the circumcircle, not a two-point circle.
    const double h = 10 * std::sqrt(3.0) / 2;
    const MECResult tri = GroupAnalysis::calculateMEC({shotAt(0, 0), shotAt(10, 0), shotAt(5, h)});
    EXPECT_NEAR(tri.radius, 10 / std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(tri.centerX, 5, 1e-9);
    EXPECT_NEAR(tri.centerY, h / 3, 1e-9);
    // Duplicates do not disturb the search.
    expectCircle(GroupAnalysis::calculateMEC({shotAt(1, 1), shotAt(1, 1), shotAt(1, 1)}), 1, 1, 0, "same point");
    expectCircle(GroupAnalysis::calculateMEC({shotAt(1, 1), shotAt(1, 1), shotAt(3, 1), shotAt(3, 1)}), 2, 1, 1,
                 "two points twice");
}

TEST(GroupAnalysis, SquareGivesTheSameCircleInEveryOrder)
{
    QList<QPointF> square = pointsOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::sort(square.begin(), square.end(), [](QPointF a, QPointF b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); });
    int orders = 0;
    do {
        expectCircle(GroupAnalysis::welzl(square, {}, square.size()), 5, 5, std::sqrt(50.0), "square");
        ++orders;
    } while (std::next_permutation(square.begin(), square.end(),
                                   [](QPointF a, QPointF b) { return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y()); }));
    EXPECT_EQ(orders, 24);
}

TEST(GroupAnalysis, PointOnOrJustOutsideTheCircleDoesNotWidenIt)
{
    // (5, 0) lies exactly on the circle with diameter (0, 5)-(10, 5); a point outside it by less
    // than the tolerance counts as inside too. Either way the circle stays the two-point circle,
    // exactly, rather than a circumcircle a hair larger.
    const QList<QPointF> onCircle = pointsOf({{0, 5}, {10, 5}, {5, 0}});
    const MECResult on = GroupAnalysis::welzl(onCircle, {}, 3);
    EXPECT_EQ(on.centerX, 5.0);
    EXPECT_EQ(on.centerY, 5.0);
    EXPECT_EQ(on.radius, 5.0);
    const QList<QPointF> nearly = pointsOf({{0, 5}, {10, 5}, {5, -1e-12}});
    const MECResult near = GroupAnalysis::welzl(nearly, {}, 3);
    EXPECT_EQ(near.centerY, 5.0);
    EXPECT_EQ(near.radius, 5.0);
}

TEST(GroupAnalysis, ThreeBoundaryPointsAllLieOnTheCircle)
{
    // Once three points are on the boundary the circle passes through all of them: the
    // circumcircle even for an obtuse triangle whose widest pair would hold the third point, and
    // the widest pair only when they are collinear or coincide.
    const QList<QPointF> far = pointsOf({{100, 100}});
    expectCircle(GroupAnalysis::welzl(far, pointsOf({{0, 0}, {10, 0}, {5, 1}}), 1), 5, -12, 13, "obtuse");
    const MECResult acute = GroupAnalysis::welzl(far, pointsOf({{0, 0}, {10, 0}, {5, 8}}), 1);
    EXPECT_NEAR(acute.centerX, 5, 1e-9);
    EXPECT_NEAR(acute.centerY, 39.0 / 16.0, 1e-9);
    EXPECT_NEAR(acute.radius, std::hypot(5, 39.0 / 16.0), 1e-9);
    expectCircle(GroupAnalysis::welzl(far, pointsOf({{0, 0}, {4, 0}, {10, 0}}), 1), 5, 0, 5, "collinear boundary");
    expectCircle(GroupAnalysis::welzl(far, pointsOf({{2, 2}, {2, 2}, {2, 2}}), 1), 2, 2, 0, "coincident boundary");
}

TEST(GroupAnalysis, EnclosesEveryPointWhereASmallerBoundaryCircleWouldNot)
{
    // Searched in this order, these points put an obtuse triangle on the boundary. Taking the
    // smallest circle around those three (centre (0.5, 3), radius 6.73) instead of the circle
    // through them left (-7, -7) outside the group circle.
    const QList<QPointF> points = pointsOf({{-7, -7}, {-4, 8}, {5, 2}, {0, 9}, {5, -2}});
    const MECResult found = GroupAnalysis::welzl(points, {}, points.size());
    EXPECT_TRUE(encloses(found, points, 1e-9));
    EXPECT_NEAR(found.radius, bruteForceCircle(points).radius, 1e-9);
}

TEST(GroupAnalysis, MatchesBruteForceOnRandomSets)
{
    std::mt19937 rng(20261214);
    std::uniform_real_distribution<double> coordinate(-40.0, 40.0);
    std::uniform_int_distribution<int> size(2, 12);
    for (int set = 0; set < 1000; ++set) {
        QList<QPointF> points;
        const int n = size(rng);
        for (int i = 0; i < n; ++i) {
            // Whole half millimetres, so that duplicates and collinear runs happen.
            const QPointF p(std::round(coordinate(rng) * 2) / 2, std::round(coordinate(rng) * 2) / 2);
            points.append(p);
            if (i + 1 < n && set % 7 == 0)
                points.append(p), ++i;
        }
        const MECResult expected = bruteForceCircle(points);
        const MECResult found = GroupAnalysis::minimumEnclosingCircle(points);
        ASSERT_NEAR(found.radius, expected.radius, 1e-7) << "set " << set;
        ASSERT_TRUE(encloses(found, points, 1e-7)) << "set " << set;
    }
}

TEST(GroupAnalysis, TwoHundredThousandPointsRunWithoutDeepRecursion)
{
    // The recursive formulation nests once per point; this many points would overflow any
    // default stack. Points on a known circle fix the answer.
    QList<QPointF> points;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> angle(0.0, 2 * M_PI);
    std::uniform_real_distribution<double> radius(0.0, 30.0);
    for (int i = 0; i < 200000; ++i) {
        const double a = angle(rng), r = radius(rng);
        points.append(QPointF(3 + r * std::cos(a), -2 + r * std::sin(a)));
    }
    points.append(QPointF(33, -2));
    points.append(QPointF(-27, -2));
    const MECResult c = GroupAnalysis::minimumEnclosingCircle(points);
    EXPECT_NEAR(c.centerX, 3, 1e-6);
    EXPECT_NEAR(c.centerY, -2, 1e-6);
    EXPECT_NEAR(c.radius, 30, 1e-6);
    // The same through the in-order step, which does not shuffle.
    const MECResult ordered = GroupAnalysis::welzl(points, {}, points.size());
    EXPECT_NEAR(ordered.radius, 30, 1e-6);
}

TEST(GroupAnalysis, MeanPointRadiusAndExtents)
{
    const QList<Shot> shots{shotAt(-3, 0), shotAt(3, 0), shotAt(0, 4), shotAt(50, 50, 0)};
    const QPointF mpi = GroupAnalysis::calculateMPI(shots);
    EXPECT_DOUBLE_EQ(mpi.x(), 0.0);
    EXPECT_NEAR(mpi.y(), 4.0 / 3.0, 1e-12);
    const double expectedMean = (2 * std::hypot(3, 4.0 / 3.0) + 8.0 / 3.0) / 3.0;
    EXPECT_NEAR(GroupAnalysis::calculateMeanRadius(shots), expectedMean, 1e-12);
    const GroupDimensions dims = GroupAnalysis::calculateGroupDimensions(shots);
    EXPECT_DOUBLE_EQ(dims.width, 6.0);
    EXPECT_DOUBLE_EQ(dims.height, 4.0);
    const QList<Shot> noneScores{shotAt(1, 1, 0), shotAt(2, 2, 0)};
    EXPECT_EQ(GroupAnalysis::calculateMPI(noneScores), QPointF(0, 0));
    EXPECT_EQ(GroupAnalysis::calculateMeanRadius(noneScores), 0.0);
    EXPECT_EQ(GroupAnalysis::calculateGroupDimensions(noneScores).height, 0.0);
}

TEST(GroupStatistics, FillsEveryFigureFromScoringShots)
{
    const GroupStatistics one({shotAt(4, -2), shotAt(9, 9, 0)});
    EXPECT_EQ(one.mpiX, 4.0);
    EXPECT_EQ(one.mpiY, -2.0);
    EXPECT_EQ(one.mecCenterX, 4.0);
    EXPECT_EQ(one.mecCenterY, -2.0);
    EXPECT_EQ(one.meanRadius, 0.0);
    EXPECT_EQ(one.mecRadius, 0.0);
    EXPECT_EQ(one.groupSize, 0.0);
    EXPECT_EQ(one.shots.size(), 2);

    const GroupStatistics pair({shotAt(-3, 0), shotAt(3, 0), shotAt(40, 0, 0)});
    EXPECT_EQ(pair.mpiX, 0.0);
    EXPECT_EQ(pair.meanRadius, 3.0);
    EXPECT_NEAR(pair.mecCenterX, 0.0, 1e-12);
    EXPECT_NEAR(pair.mecRadius, 3.0, 1e-12);
    EXPECT_NEAR(pair.groupSize, 6.0, 1e-12);

    const GroupStatistics zeros({shotAt(1, 1, 0)});
    EXPECT_EQ(zeros.mpiX, 0.0);
    EXPECT_EQ(zeros.mecRadius, 0.0);
}

} // namespace
