#include "target/group_analysis.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Added to the squared radius (mm^2): a point on the circle, or outside it by less, is inside.
constexpr double kInsideTolerance = 1e-10;
// Below this the three points are taken as collinear (or coincident).
constexpr double kCollinearTolerance = 1e-10;

std::mt19937_64 &shuffleEngine()
{
    thread_local std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

double distance(const QPointF &a, const QPointF &b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// A miss (the target's, or a final's unfired shot) has no place on the face: it never counts.
bool isScoring(const Shot &shot) { return shot.score >= 1 && !shot.miss; }

} // namespace

bool GroupAnalysis::isInside(const QPointF &p, const MECResult &circle)
{
    const double dx = p.x() - circle.centerX;
    const double dy = p.y() - circle.centerY;
    return dx * dx + dy * dy <= circle.radius * circle.radius + kInsideTolerance;
}

MECResult GroupAnalysis::circleFrom2(const QPointF &a, const QPointF &b)
{
    return {(a.x() + b.x()) / 2.0, (a.y() + b.y()) / 2.0, distance(a, b) / 2.0};
}

MECResult GroupAnalysis::circleFrom3(const QPointF &a, const QPointF &b, const QPointF &c)
{
    const double d = 2.0 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (std::abs(d) >= kCollinearTolerance) {
        const double sa = a.x() * a.x() + a.y() * a.y();
        const double sb = b.x() * b.x() + b.y() * b.y();
        const double sc = c.x() * c.x() + c.y() * c.y();
        const double cx = (sa * (b.y() - c.y()) + sb * (c.y() - a.y()) + sc * (a.y() - b.y())) / d;
        const double cy = (sa * (c.x() - b.x()) + sb * (a.x() - c.x()) + sc * (b.x() - a.x())) / d;
        return {cx, cy, distance(a, QPointF(cx, cy))};
    }
    // Collinear or coincident: the widest pair as diameter, ties to the earlier pair.
    const double ab = distance(a, b);
    const double ac = distance(a, c);
    const double bc = distance(b, c);
    if (ab >= ac && ab >= bc)
        return circleFrom2(a, b);
    if (ac >= ab && ac >= bc)
        return circleFrom2(a, c);
    return circleFrom2(b, c);
}

// The circle fixed by the boundary points. Three boundary points all lie on the circle, so the
// circle is their circumcircle (the widest pair when they are collinear), even when a two-point
// circle would hold the third point: such a smaller circle no longer passes through every
// boundary point and can leave out points searched earlier with those points on the boundary.
MECResult GroupAnalysis::trivialCircle(const QPointF *r, int count)
{
    switch (count) {
    case 0:
        return {};
    case 1:
        return {r[0].x(), r[0].y(), 0.0};
    case 2:
        return circleFrom2(r[0], r[1]);
    default:
        return circleFrom3(r[0], r[1], r[2]);
    }
}

// The recursive step "circle of the first n points with the boundary points on it" unrolled over n:
// going through the points in order, a point outside the circle so far gives the circle of the
// points before it with that point added to the boundary. Only the boundary grows in the nested
// call, so the nesting never exceeds three levels.
MECResult GroupAnalysis::searchWithBoundary(const QPointF *points, qsizetype n, QPointF *boundary, int boundaryCount)
{
    MECResult circle = trivialCircle(boundary, boundaryCount);
    if (boundaryCount == 3)
        return circle;
    for (qsizetype i = 0; i < n; ++i) {
        if (isInside(points[i], circle))
            continue;
        boundary[boundaryCount] = points[i];
        circle = searchWithBoundary(points, i, boundary, boundaryCount + 1);
    }
    return circle;
}

MECResult GroupAnalysis::welzl(const QList<QPointF> &P, const QList<QPointF> &R, qsizetype n)
{
    QPointF boundary[3];
    const int boundaryCount = int(std::min<qsizetype>(R.size(), 3));
    std::copy_n(R.cbegin(), boundaryCount, boundary);
    n = std::clamp<qsizetype>(n, 0, P.size());
    return searchWithBoundary(P.constData(), n, boundary, boundaryCount);
}

MECResult GroupAnalysis::minimumEnclosingCircle(const QList<QPointF> &points)
{
    if (points.isEmpty())
        return {};
    if (points.size() == 1)
        return {points.first().x(), points.first().y(), 0.0};
    QList<QPointF> shuffled = points;
    std::shuffle(shuffled.begin(), shuffled.end(), shuffleEngine());
    QPointF boundary[3];
    return searchWithBoundary(shuffled.constData(), shuffled.size(), boundary, 0);
}

MECResult GroupAnalysis::calculateMEC(const QList<Shot> &shots, bool filterByScore)
{
    QList<QPointF> points;
    points.reserve(shots.size());
    for (const Shot &shot : shots) {
        if (shot.miss || (filterByScore && !isScoring(shot)))
            continue;
        points.append(QPointF(shot.x, shot.y));
    }
    return minimumEnclosingCircle(points);
}

double GroupAnalysis::calculateGroupSize(const QList<Shot> &shots, bool filterByScore)
{
    if (shots.size() < 2)
        return 0.0;
    return 2.0 * calculateMEC(shots, filterByScore).radius;
}

QPointF GroupAnalysis::calculateMPI(const QList<Shot> &shots)
{
    double sumX = 0.0;
    double sumY = 0.0;
    int count = 0;
    for (const Shot &shot : shots) {
        if (!isScoring(shot))
            continue;
        sumX += shot.x;
        sumY += shot.y;
        ++count;
    }
    if (count == 0)
        return {0.0, 0.0};
    return {sumX / count, sumY / count};
}

double GroupAnalysis::calculateMeanRadius(const QList<Shot> &shots)
{
    if (shots.isEmpty())
        return 0.0;
    const QPointF mpi = calculateMPI(shots);
    double sum = 0.0;
    int count = 0;
    for (const Shot &shot : shots) {
        if (!isScoring(shot))
            continue;
        sum += std::hypot(shot.x - mpi.x(), shot.y - mpi.y());
        ++count;
    }
    return count == 0 ? 0.0 : sum / count;
}

GroupDimensions GroupAnalysis::calculateGroupDimensions(const QList<Shot> &shots)
{
    bool any = false;
    double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
    for (const Shot &shot : shots) {
        if (!isScoring(shot))
            continue;
        if (!any) {
            minX = maxX = shot.x;
            minY = maxY = shot.y;
            any = true;
            continue;
        }
        minX = std::min(minX, shot.x);
        maxX = std::max(maxX, shot.x);
        minY = std::min(minY, shot.y);
        maxY = std::max(maxY, shot.y);
    }
    return {std::abs(maxX - minX), std::abs(maxY - minY)};
}

GroupStatistics::GroupStatistics(QList<Shot> shotList)
    : shots(std::move(shotList))
{
    if (!shots.isEmpty())
        calculateStatistics();
}

void GroupStatistics::calculateStatistics()
{
    const QPointF mpi = GroupAnalysis::calculateMPI(shots);
    mpiX = mpi.x();
    mpiY = mpi.y();
    meanRadius = GroupAnalysis::calculateMeanRadius(shots);
    const MECResult circle = GroupAnalysis::calculateMEC(shots);
    mecCenterX = circle.centerX;
    mecCenterY = circle.centerY;
    mecRadius = circle.radius;
    groupSize = 2.0 * circle.radius;
}
