/*
 * Works out calibration corrections from pairs of reported and marked positions. The shots are
 * first split by type; the centre shot's bias is then taken out of the corner errors, and what
 * remains decides between a purely global result and one with per-sensor values. The same bias
 * also shifts the doppler shots before their radii are compared, so it must be known before the
 * doppler estimate runs. Everything is gathered in one result, whose own checks grade how large
 * the corrections are.
 */
#include "maintenance/calibration/calibration_calculator.h"

#include "core/text_format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Nearest integer, halves away from zero.
int nearest(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

int CalibrationResult::largestSensorCorrection() const
{
    return std::max({std::abs(northX), std::abs(northY), std::abs(eastX), std::abs(eastY), std::abs(southX),
                     std::abs(southY), std::abs(westX), std::abs(westY)});
}

bool CalibrationResult::hasLargeCorrection() const
{
    // calX and calY are tenths of a millimetre, the sensor values whole ones. Dividing by 10.0
    // keeps the fraction: 21 is 2.1 mm and counts as large, while exactly 20 does not.
    return std::abs(calX) / 10.0 > 2 || std::abs(calY) / 10.0 > 2 || largestSensorCorrection() > 2;
}

bool CalibrationResult::hasExcessiveCorrection() const
{
    return std::abs(calX) / 10.0 > 5 || std::abs(calY) / 10.0 > 5 || largestSensorCorrection() > 5;
}

bool CalibrationResult::hasLargeDopplerCorrection() const
{
    // Judges the change in either direction; a change of exactly 10 is not yet large.
    return std::fabs(dopplerCorrection) > 10;
}

bool CalibrationResult::hasExcessiveDopplerCorrection() const
{
    return std::fabs(dopplerCorrection) > 25;
}

QString CalibrationResult::toString() const
{
    QString text = QStringLiteral("CalibrationResult(CAL_X=%1, CAL_Y=%2, sensorSpecific=%3, meanError=%4mm")
                       .arg(calX)
                       .arg(calY)
                       .arg(sensorSpecific ? QStringLiteral("true") : QStringLiteral("false"), fixedText(meanError, 2));
    if (hasDoppler)
        text += QStringLiteral(", doppler=") + fixedText(currentDoppler, 1) + QStringLiteral("->") + fixedText(newDoppler, 1);
    return text + QLatin1Char(')');
}

CalibrationResult CalibrationCalculator::calculate(const QList<CalibrationShotPair> &shots, double currentDoppler) const
{
    QList<CalibrationShotPair> sensorShots;
    QList<CalibrationShotPair> dopplerShots;
    // Whatever is not a sensor offset shot is treated as a doppler shot; the order within each
    // list is kept.
    for (const CalibrationShotPair &shot : shots)
        (shot.shotType == CalibrationShotType::sensorOffset ? sensorShots : dopplerShots).append(shot);

    CalibrationResult result;
    result.currentDoppler = currentDoppler;

    // The centre shot's error is what every sensor shares: the global bias.
    double biasX = 0.0;
    // Both biases stay 0 when there is no centre shot, and the corner errors are then taken whole.
    double biasY = 0.0;
    for (const CalibrationShotPair &shot : sensorShots) {
        if (shot.area == QLatin1String("CENTER")) {
            // The error is marked minus reported. An unmarked coordinate falls back to the
            // reported one and so counts as no error.
            biasX = shot.markedX.value_or(shot.electronicX) - shot.electronicX;
            biasY = shot.markedY.value_or(shot.electronicY) - shot.electronicY;
            break;
        }
    }
    result.calX = nearest(10.0 * biasX);
    // Positions have y pointing down, hence the sign change: a hole 0.5 mm below its reported
    // point gives calY -5, while 0.5 mm to the right gives calX 5.
    result.calY = nearest(-10.0 * biasY); // the target's y points up

    // What is left of each corner's error once the bias is removed.
    struct Residual
    {
        // Points into sensorShots, which must not be changed while the residuals are in use.
        const CalibrationShotPair *shot;
        double x;
        double y;
        double length;
    };
    QList<Residual> residuals;
    for (const CalibrationShotPair &shot : sensorShots) {
        if (shot.area == QLatin1String("CENTER"))
            continue;
        const double rx = (shot.markedX.value_or(shot.electronicX) - shot.electronicX) - biasX;
        const double ry = (shot.markedY.value_or(shot.electronicY) - shot.electronicY) - biasY;
        residuals.append({&shot, rx, ry, std::hypot(rx, ry)});
    }
    double residualSum = 0.0;
    for (const Residual &residual : residuals)
        residualSum += residual.length;
    // Without corners the mean is 0, which avoids a division by zero and stays under the
    // threshold.
    const double meanResidual = residuals.isEmpty() ? 0.0 : residualSum / double(residuals.size());

    // The threshold is above 0, so this branch has at least one residual and worst is set by the
    // time the message reads it.
    if (meanResidual >= kSensorSpecificThreshold) {
        result.sensorSpecific = true;
        const Residual *worst = nullptr;
        for (const Residual &residual : residuals) {
            // Turns the residual by 45 degrees (0.707 is about the sine and cosine of 45) and
            // rounds to whole millimetres. A residual of (2, 0) gives x -1 and y 1; one of (0.4,
            // 0) passes the threshold but rounds to 0 and 0.
            const int x = nearest(0.707 * (residual.y - residual.x));
            const int y = nearest(0.707 * (residual.x + residual.y));
            const QString &area = residual.shot->area;
            if (area == QLatin1String("NORTH")) {
                result.northX = x;
                result.northY = y;
            } else if (area == QLatin1String("EAST")) {
                result.eastX = x;
                result.eastY = y;
            } else if (area == QLatin1String("SOUTH")) {
                result.southX = x;
                result.southY = y;
            } else if (area == QLatin1String("WEST")) {
                result.westX = x;
                result.westY = y;
            }
            if (!worst || residual.length > worst->length) // the first of equals stays
                worst = &residual;
        }
        result.message = worst->shot->area + QStringLiteral(" sensor offset detected (") + fixedText(worst->length, 1)
                         + QStringLiteral("mm). Per-sensor corrections will be applied.");
    } else {
        result.message = QStringLiteral("Global bias detected (") + fixedText(meanResidual, 2)
                         + QStringLiteral("mm residual). All sensors are consistent.");
    }

    double errorSum = 0.0;
    for (const CalibrationShotPair &shot : sensorShots)
        errorSum += shot.errorMagnitude();
    // The centre shot is included here, unlike in the mean residual above.
    result.meanError = sensorShots.isEmpty() ? 0.0 : errorSum / double(sensorShots.size());

    // The marks are checked before the estimate because calculateDoppler dereferences them without
    // a test.
    const bool dopplerComplete = dopplerShots.size() == 4
                                 && std::all_of(dopplerShots.begin(), dopplerShots.end(),
                                                [](const CalibrationShotPair &shot) { return shot.isMarked(); });
    if (dopplerComplete) {
        const DopplerEstimate estimate = calculateDoppler(dopplerShots, biasX, biasY, currentDoppler);
        result.hasDoppler = true;
        result.newDoppler = estimate.newDoppler;
        result.dopplerCorrection = estimate.change;
        result.dopplerMessage = estimate.message;
    } else {
        // With no estimate the new value repeats the current one and the correction stays 0, so
        // hasDoppler tells the two cases apart.
        result.newDoppler = currentDoppler;
    }
    return result;
}

CalibrationCalculator::DopplerEstimate CalibrationCalculator::calculateDoppler(
    const QList<CalibrationShotPair> &dopplerShots, double biasX, double biasY, double currentDoppler)
{
    // A shot read too far out has a larger electronic radius than its hole: the sound was
    // taken as slower than it is.
    double radialErrorSum = 0.0;
    double markedRadiusSum = 0.0;
    for (const CalibrationShotPair &shot : dopplerShots) {
        const double marked = std::hypot(*shot.markedX, *shot.markedY);
        // Adding the bias first keeps a global offset from being mistaken for a radial error.
        const double electronic = std::hypot(shot.electronicX + biasX, shot.electronicY + biasY);
        radialErrorSum += electronic - marked;
        markedRadiusSum += marked;
    }
    // The caller passes exactly four shots, so the divisions below are never by zero.
    const double count = double(dopplerShots.size());
    DopplerEstimate estimate;
    estimate.meanRadialError = radialErrorSum / count;
    // The mean radius scales the error: 2 mm at 50 mm gives 2 / 0.25 = 8 units, at 200 mm only
    // 0.5. At 10 mm or less the raw change is 0, as the division would blow small errors up.
    const double meanRadius = markedRadiusSum / count;
    // 1 mm of radial error at 100 mm asks for one unit; the effect grows with the square of the radius.
    const double raw = meanRadius > 10.0 ? estimate.meanRadialError / std::pow(meanRadius / 100.0, 2) : 0.0;
    estimate.newDoppler = std::clamp(raw + currentDoppler, kMinDoppler, kMaxDoppler);
    // Taken after the clamp, so it is the change really made: from 118 with a raw change of 5, the
    // value stops at 120 and the change is 2.
    estimate.change = estimate.newDoppler - currentDoppler;

    const double change = estimate.change;
    // The threshold picks the wording only; a smaller change is still returned in the estimate.
    if (std::fabs(change) >= kDopplerSendThreshold && change > 0) {
        estimate.message = QStringLiteral("Shots reading too far out by ") + fixedText(std::fabs(estimate.meanRadialError), 1)
                           + QStringLiteral("mm avg. Increasing DOPPLER by ") + fixedText(change, 1) + QLatin1Char('.');
    } else if (std::fabs(change) >= kDopplerSendThreshold) {
        estimate.message = QStringLiteral("Shots reading too close in by ") + fixedText(std::fabs(estimate.meanRadialError), 1)
                           + QStringLiteral("mm avg. Decreasing DOPPLER by ") + fixedText(std::fabs(change), 1) + QLatin1Char('.');
    } else {
        estimate.message = QStringLiteral("Doppler is well-calibrated. No adjustment needed.");
    }
    return estimate;
}
