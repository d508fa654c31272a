/*
 * Builds the record of a fired shot from its place in the sequence and measures how far the
 * operator's mark lies from the reported position.
 */
#include "maintenance/calibration/calibration_shot.h"

#include <cmath>

QString textForm(CalibrationShotType type)
{
    return type == CalibrationShotType::doppler ? QStringLiteral("CalibrationShotType.doppler")
                                                : QStringLiteral("CalibrationShotType.sensorOffset");
}

CalibrationShotPair CalibrationShotPair::forSequenceIndex(int index, double x, double y)
{
    // at() throws for an index outside 0..8; a negative one becomes a huge size_t and is caught
    // too.
    const CalibrationSequenceEntry &entry = kCalibrationSequence.at(static_cast<size_t>(index));
    CalibrationShotPair pair;
    pair.shotNumber = index + 1;
    pair.area = QString::fromLatin1(entry.area);
    pair.label = QString::fromLatin1(entry.label);
    pair.shotType = entry.shotType;
    pair.electronicX = x;
    pair.electronicY = y;
    return pair;
}

double CalibrationShotPair::errorMagnitude() const
{
    // An axis without a mark falls back to the electronic value and adds 0.
    return std::hypot(markedX.value_or(electronicX) - electronicX, markedY.value_or(electronicY) - electronicY);
}
