// The calibration calculator on hand-made sequences: the global offset and its signs, when the
// corners get corrections of their own, the doppler estimate and its limits, and the flags the
// review warns with.

#include "maintenance/calibration/calibration_calculator.h"

#include <QPointF>

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Mark
{
    double ex, ey, mx, my;
};

// Five sensor shots (corners, then centre) and, when given, four doppler shots, each marked.
QList<CalibrationShotPair> sequence(const QList<Mark> &marks)
{
    QList<CalibrationShotPair> shots;
    for (int i = 0; i < marks.size(); ++i) {
        CalibrationShotPair shot = CalibrationShotPair::forSequenceIndex(i, marks[i].ex, marks[i].ey);
        shot.markedX = marks[i].mx;
        shot.markedY = marks[i].my;
        shots.append(shot);
    }
    return shots;
}

// Corners at the aim zones, each marked `offset` away, and the centre marked with `centre`.
QList<Mark> sensorMarks(QList<QPointF> cornerErrors, QPointF centreError = {})
{
    const QPointF corners[] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}};
    QList<Mark> marks;
    for (int i = 0; i < 4; ++i)
        marks.append({corners[i].x(), corners[i].y(), corners[i].x() + cornerErrors[i].x(), corners[i].y() + cornerErrors[i].y()});
    marks.append({0, 0, centreError.x(), centreError.y()});
    return marks;
}

// Four white-ring shots marked at `radius` and reported at `radius + radialError` (straight
// out along the axes, so the radii are exact).
QList<Mark> dopplerMarks(double radius, double radialError)
{
    const double e = radius + radialError;
    return {{0, -e, 0, -radius}, {e, 0, radius, 0}, {0, e, 0, radius}, {-e, 0, -radius, 0}};
}

} // namespace

TEST(CalibrationCalculator, MarksOnTheReportedPositionsNeedNoCorrection)
{
    const CalibrationResult r = CalibrationCalculator().calculate(sequence(sensorMarks({{}, {}, {}, {}})), 55.0);
    EXPECT_EQ(r.calX, 0);
    EXPECT_EQ(r.calY, 0);
    EXPECT_FALSE(r.sensorSpecific);
    EXPECT_EQ(r.meanError, 0.0);
    EXPECT_EQ(r.message, "Global bias detected (0.00mm residual). All sensors are consistent.");
    EXPECT_FALSE(r.hasDoppler);
    EXPECT_EQ(r.newDoppler, 55.0);
    EXPECT_EQ(r.dopplerCorrection, 0.0);
    EXPECT_EQ(r.dopplerMessage, "");
    EXPECT_EQ(r.toString(), "CalibrationResult(CAL_X=0, CAL_Y=0, sensorSpecific=false, meanError=0.00mm)");
}

TEST(CalibrationCalculator, TheCentreShotGivesTheOffsetInTenthsWithYUp)
{
    // The centre shot reported 1 mm right and 0.5 mm high; its hole is in the middle. Every
    // corner is off by the same vector, so only the global offset is needed.
    QList<Mark> marks = sensorMarks({{-1, 0.5}, {-1, 0.5}, {-1, 0.5}, {-1, 0.5}});
    marks[4] = {1.0, -0.5, 0.0, 0.0};
    const CalibrationResult r = CalibrationCalculator().calculate(sequence(marks), 55.0);
    EXPECT_EQ(r.calX, -10);
    EXPECT_EQ(r.calY, -5);
    EXPECT_FALSE(r.sensorSpecific);
    EXPECT_EQ(r.message, "Global bias detected (0.00mm residual). All sensors are consistent.");
    EXPECT_NEAR(r.meanError, std::hypot(1.0, 0.5), 1e-12);
    EXPECT_EQ(r.toString(), "CalibrationResult(CAL_X=-10, CAL_Y=-5, sensorSpecific=false, meanError=1.12mm)");
}

TEST(CalibrationCalculator, PerSensorCorrectionsFromTheMeanCornerResidual)
{
    struct Case
    {
        const char *name;
        QList<QPointF> corners;
        bool sensorSpecific;
        int northX, northY, eastX, eastY;
        const char *message;
    };
    const Case cases[] = {
        // Mean residual exactly 0.3 (two corners 0.6, two 0): corrections apply, though each
        // rounds to 0; of two equal worst corners the earlier is named.
        {"exactly 0.3", {{0.6, 0}, {0.6, 0}, {0, 0}, {0, 0}}, true, 0, 0, 0, 0,
         "NORTH sensor offset detected (0.6mm). Per-sensor corrections will be applied."},
        {"just below 0.3", {{0.58, 0}, {0.58, 0}, {0, 0}, {0, 0}}, false, 0, 0, 0, 0,
         "Global bias detected (0.29mm residual). All sensors are consistent."},
        // Components within ±0.35 round to 0 even when sensor-specific.
        {"within 0.35", {{0.35, -0.35}, {-0.35, 0.35}, {0.35, 0.35}, {-0.35, -0.35}}, true, 0, 0, 0, 0,
         "NORTH sensor offset detected (0.5mm). Per-sensor corrections will be applied."},
        // X = 0.707 (ry - rx), Y = 0.707 (rx + ry), halves away from zero; the worst corner named.
        {"rotated", {{-2, 2}, {1, 1}, {0, 0}, {0, 0}}, true, 3, 0, 0, 1,
         "NORTH sensor offset detected (2.8mm). Per-sensor corrections will be applied."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CalibrationResult r = CalibrationCalculator().calculate(sequence(sensorMarks(c.corners)), 55.0);
        EXPECT_EQ(r.sensorSpecific, c.sensorSpecific);
        EXPECT_EQ(r.northX, c.northX);
        EXPECT_EQ(r.northY, c.northY);
        EXPECT_EQ(r.eastX, c.eastX);
        EXPECT_EQ(r.eastY, c.eastY);
        EXPECT_EQ(r.southX, 0);
        EXPECT_EQ(r.westY, 0);
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(r.calX, 0);
    }
}

TEST(CalibrationCalculator, CorrectionsAreFlaggedLargeOverTwoAndExcessiveOverFiveMillimetres)
{
    struct Case
    {
        QList<QPointF> corners;
        QPointF centre;
        bool large, excessive;
    };
    const Case cases[] = {
        {{{}, {}, {}, {}}, {2.0, 0}, false, false},             // CAL_X 20
        {{{}, {}, {}, {}}, {2.1, 0}, true, false},              // CAL_X 21
        {{{}, {}, {}, {}}, {0, -5.1}, true, true},              // CAL_Y 51
        {{{-2, 2}, {}, {}, {}}, {}, true, false},               // NORTH_X 3
        {{{-4.5, 4.5}, {}, {}, {}}, {}, true, true},            // NORTH_X 6
    };
    for (const Case &c : cases) {
        QList<Mark> marks = sensorMarks(c.corners);
        // The corners carry the centre's bias too, so their residuals stay as given.
        for (int i = 0; i < 5; ++i) {
            marks[i].mx += c.centre.x();
            marks[i].my += c.centre.y();
        }
        const CalibrationResult r = CalibrationCalculator().calculate(sequence(marks), 55.0);
        SCOPED_TRACE(r.toString().toStdString());
        EXPECT_EQ(r.hasLargeCorrection(), c.large);
        EXPECT_EQ(r.hasExcessiveCorrection(), c.excessive);
    }
}

TEST(CalibrationCalculator, DopplerFromTheWhiteRingShots)
{
    struct Case
    {
        double radius, radialError, current;
        double newDoppler, change;
        bool large, excessive;
        const char *message;
    };
    const Case cases[] = {
        {100, 0.5, 55.0, 55.5, 0.5, false, false, "Shots reading too far out by 0.5mm avg. Increasing DOPPLER by 0.5."},
        {100, 0.49, 55.0, 55.49, 0.49, false, false, "Doppler is well-calibrated. No adjustment needed."},
        {50, -1.0, 70.0, 66.0, -4.0, false, false, "Shots reading too close in by 1.0mm avg. Decreasing DOPPLER by 4.0."},
        {10, 3.0, 55.0, 55.0, 0.0, false, false, "Doppler is well-calibrated. No adjustment needed."}, // radius too small
        {100, 0.0, 130.0, 120.0, -10.0, false, false, "Shots reading too close in by 0.0mm avg. Decreasing DOPPLER by 10.0."},
        {100, 10.5, 55.0, 65.5, 10.5, true, false, "Shots reading too far out by 10.5mm avg. Increasing DOPPLER by 10.5."},
        {100, 25.5, 55.0, 80.5, 25.5, true, true, "Shots reading too far out by 25.5mm avg. Increasing DOPPLER by 25.5."},
        {100, 90.0, 55.0, 120.0, 65.0, true, true, "Shots reading too far out by 90.0mm avg. Increasing DOPPLER by 65.0."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const CalibrationResult r = CalibrationCalculator().calculate(
            sequence(sensorMarks({{}, {}, {}, {}}) + dopplerMarks(c.radius, c.radialError)), c.current);
        EXPECT_TRUE(r.hasDoppler);
        EXPECT_EQ(r.currentDoppler, c.current);
        EXPECT_NEAR(r.newDoppler, c.newDoppler, 1e-9);
        EXPECT_NEAR(r.dopplerCorrection, c.change, 1e-9);
        EXPECT_EQ(r.dopplerMessage, c.message);
        EXPECT_EQ(r.hasLargeDopplerCorrection(), c.large);
        EXPECT_EQ(r.hasExcessiveDopplerCorrection(), c.excessive);
    }
}

TEST(CalibrationCalculator, TheDopplerEstimateRemovesTheCentreBiasAndNeedsFourMarkedShots)
{
    // Every shot reported 2 mm left: once the bias is removed the white-ring shots are exact.
    QList<Mark> marks = sensorMarks({{2, 0}, {2, 0}, {2, 0}, {2, 0}}, {2, 0}) + dopplerMarks(100, 0);
    for (int i = 5; i < 9; ++i)
        marks[i].ex -= 2;
    const CalibrationResult r = CalibrationCalculator().calculate(sequence(marks), 55.0);
    EXPECT_EQ(r.calX, 20);
    EXPECT_TRUE(r.hasDoppler);
    EXPECT_NEAR(r.dopplerCorrection, 0.0, 1e-9);
    EXPECT_EQ(r.toString(), "CalibrationResult(CAL_X=20, CAL_Y=0, sensorSpecific=false, meanError=2.00mm, doppler=55.0->55.0)");

    QList<CalibrationShotPair> unmarked = sequence(sensorMarks({{}, {}, {}, {}}) + dopplerMarks(100, 5));
    unmarked[8].markedX.reset();
    const CalibrationResult partial = CalibrationCalculator().calculate(unmarked, 55.0);
    EXPECT_FALSE(partial.hasDoppler);
    EXPECT_EQ(partial.newDoppler, 55.0);
    EXPECT_EQ(partial.dopplerMessage, "");
}
