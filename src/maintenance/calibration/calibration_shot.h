#pragma once

#include <QString>

#include <array>
#include <optional>

// What a calibration shot measures: the sensors' offset (fired inside the black) or the speed of
// sound (fired in the white ring, farther out).
enum class CalibrationShotType { sensorOffset, doppler };

// "CalibrationShotType.sensorOffset", "CalibrationShotType.doppler".
QString textForm(CalibrationShotType type);

// One entry of the calibration sequence: the area aimed at (the corner areas name the target's
// four sensors), the label the operator reads and what the shot measures.
struct CalibrationSequenceEntry
{
    const char *area;
    const char *label;
    CalibrationShotType shotType;
};

// The shots of a calibration in firing order: five sensor shots (four corners, then the centre)
// and, with doppler, four white-ring shots. The index is also the aim zone drawn for the shot.
inline constexpr std::array<CalibrationSequenceEntry, 9> kCalibrationSequence{{
    {"NORTH", "Top-Left", CalibrationShotType::sensorOffset},
    {"EAST", "Top-Right", CalibrationShotType::sensorOffset},
    {"SOUTH", "Bottom-Right", CalibrationShotType::sensorOffset},
    {"WEST", "Bottom-Left", CalibrationShotType::sensorOffset},
    {"CENTER", "Center", CalibrationShotType::sensorOffset},
    {"D_NORTH", "Top (White)", CalibrationShotType::doppler},
    {"D_EAST", "Right (White)", CalibrationShotType::doppler},
    {"D_SOUTH", "Bottom (White)", CalibrationShotType::doppler},
    {"D_WEST", "Left (White)", CalibrationShotType::doppler},
}};

inline constexpr int kSensorShotCount = 5;
inline constexpr int kShotCountWithDoppler = 9;

// How many shots a calibration takes: 9 with the white-ring shots, else 5.
constexpr int calibrationShotCount(bool includeDoppler)
{
    return includeDoppler ? kShotCountWithDoppler : kSensorShotCount;
}

// One fired shot of the sequence: where the target reported it (electronic, fixed once
// recorded) and where the operator marked its hole. Millimetres from the centre, +x right, +y
// down, as shots arrive.
struct CalibrationShotPair
{
    int shotNumber = 0; // 1-based position in the sequence
    QString area;
    QString label;
    CalibrationShotType shotType = CalibrationShotType::sensorOffset;
    double electronicX = 0.0;
    double electronicY = 0.0;
    std::optional<double> markedX;
    std::optional<double> markedY;

    // The pair of sequence entry `index` (0..8) reported at (x, y), not yet marked.
    static CalibrationShotPair forSequenceIndex(int index, double x, double y);

    bool isMarked() const { return markedX.has_value() && markedY.has_value(); }
    // Distance from the electronic position to the mark; read only for marked shots.
    double errorMagnitude() const;
};
