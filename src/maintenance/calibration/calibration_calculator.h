#pragma once

#include "maintenance/calibration/calibration_shot.h"

#include <QList>
#include <QString>

// The corrections a calibration computed. calX/calY are the global offset in tenths of a
// millimetre in the target's frame (y up); the eight per-sensor values are whole millimetres
// and all 0 unless the corners disagree (sensorSpecific).
struct CalibrationResult
{
    int calX = 0;
    int calY = 0;
    int northX = 0;
    int northY = 0;
    int eastX = 0;
    int eastY = 0;
    int southX = 0;
    int southY = 0;
    int westX = 0;
    int westY = 0;
    bool sensorSpecific = false;
    double meanError = 0.0; // mean error of the sensor shots, bias not removed
    QString message;
    bool hasDoppler = false;
    double currentDoppler = 0.0;
    double newDoppler = 0.0; // unrounded; the sender reduces it to one decimal
    double dopplerCorrection = 0.0;
    QString dopplerMessage;

    // The largest magnitude among the eight per-sensor values.
    int largestSensorCorrection() const;
    // A correction over 2 mm (global or per sensor): likely a hardware issue.
    bool hasLargeCorrection() const;
    // Over 5 mm: beyond what software should correct.
    bool hasExcessiveCorrection() const;
    bool hasLargeDopplerCorrection() const;
    bool hasExcessiveDopplerCorrection() const;
    // For logs: "CalibrationResult(CAL_X=-10, CAL_Y=-5, sensorSpecific=false, meanError=1.12mm)".
    QString toString() const;
};

// Turns marked and electronic positions into the corrections sent to the target: the centre
// shot gives the global offset, the corners' residuals after it the per-sensor corrections, and
// four marked white-ring shots a new speed-of-sound (doppler) value. Pure and synchronous.
class CalibrationCalculator
{
public:
    // A mean corner residual from which per-sensor corrections are applied, mm.
    static constexpr double kSensorSpecificThreshold = 0.3;
    static constexpr double kMinDoppler = 20.0;
    static constexpr double kMaxDoppler = 120.0;
    // A doppler change below this is not sent.
    static constexpr double kDopplerSendThreshold = 0.5;

    // `shots`: the sequence in order, five or nine, every sensor shot marked and one of them the
    // "CENTER" shot. Doppler shots that are not exactly four marked ones give no estimate.
    CalibrationResult calculate(const QList<CalibrationShotPair> &shots, double currentDoppler) const;

private:
    struct DopplerEstimate
    {
        double newDoppler = 0.0;
        double change = 0.0;
        double meanRadialError = 0.0;
        QString message;
    };
    static DopplerEstimate calculateDoppler(const QList<CalibrationShotPair> &dopplerShots, double biasX,
                                            double biasY, double currentDoppler);
};
