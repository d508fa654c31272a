#pragma once

#include "data/shot.h"

#include <QList>
#include <QPointF>

// A circle in millimetres on the target. All zeros stands for "no circle".
struct MECResult {
    double centerX = 0.0;
    double centerY = 0.0;
    double radius = 0.0; // never negative
};

// Extents of the scoring shots of a group (mm).
struct GroupDimensions {
    double width = 0.0;
    double height = 0.0;
};

// Stateless figures of a group of shots: the minimum enclosing circle, group size, mean point of
// impact, mean radius and extents. Positions are the shots' x and y in mm (+x right, +y down) and
// every result is in that frame. A scoring shot is one whose integer score is at least 1 and that
// is not a miss; a miss never counts, whatever the filter.
//
// The circle search is the randomised incremental (Welzl) algorithm written as loops: the points
// are shuffled, then each point that falls outside the current circle restarts the search over
// the points before it with that point on the boundary. The nesting is at most three deep (a
// circle is fixed by three boundary points), so any number of points runs in constant stack
// and, thanks to the shuffle, in expected linear time. Its results are those of the recursive
// formulation, point for point.
class GroupAnalysis
{
public:
    // Circle of the shots' positions; with filterByScore only scoring shots count.
    static MECResult calculateMEC(const QList<Shot> &shots, bool filterByScore = true);
    // 2 x the circle radius; 0.0 when the list as given holds fewer than two shots.
    static double calculateGroupSize(const QList<Shot> &shots, bool filterByScore = true);

    // The circle of the first n points of P with every point of R (at most three) on it.
    // P is not reordered; callers shuffle beforehand.
    static MECResult welzl(const QList<QPointF> &P, const QList<QPointF> &R, qsizetype n);
    // Shuffles a copy of the points and searches their circle (points may be in any order).
    static MECResult minimumEnclosingCircle(const QList<QPointF> &points);

    // Mean position of the scoring shots; (0, 0) when none scores.
    static QPointF calculateMPI(const QList<Shot> &shots);
    // Mean distance of the scoring shots from their mean point of impact; 0.0 when none scores.
    static double calculateMeanRadius(const QList<Shot> &shots);
    // Width and height spanned by the scoring shots; 0/0 when none scores.
    static GroupDimensions calculateGroupDimensions(const QList<Shot> &shots);

private:
    static MECResult trivialCircle(const QPointF *points, int count);
    static MECResult circleFrom2(const QPointF &a, const QPointF &b);
    static MECResult circleFrom3(const QPointF &a, const QPointF &b, const QPointF &c);
    static bool isInside(const QPointF &p, const MECResult &circle);
    static MECResult searchWithBoundary(const QPointF *points, qsizetype n, QPointF *boundary, int boundaryCount);
};

// The group figures of one list of shots, computed once at construction and read-only after.
// Only scoring shots (score > 0) count; one scoring shot is enough.
class GroupStatistics
{
public:
    explicit GroupStatistics(QList<Shot> shots);

    void calculateStatistics();

    QList<Shot> shots;
    double mpiX = 0.0;
    double mpiY = 0.0;
    double meanRadius = 0.0;
    double groupSize = 0.0;
    double mecCenterX = 0.0;
    double mecCenterY = 0.0;
    double mecRadius = 0.0;
};
