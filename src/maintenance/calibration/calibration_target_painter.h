#pragma once

#include "maintenance/calibration/calibration_shot.h"

#include "data/enums.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

// Calibration colours shared by the pictures and the wizard's side panel.
namespace CalibrationColours {
inline const QColor electronicSensor{0xF4, 0x43, 0x36}; // red
inline const QColor electronicDoppler{0xFF, 0x98, 0x00}; // orange
inline const QColor markedSensor{0x21, 0x96, 0xF3};     // blue
inline const QColor markedDoppler{0x4C, 0xAF, 0x50};    // green
inline const QColor sensorZone{0xFF, 0x98, 0x00};       // orange
inline const QColor dopplerZone{0x9C, 0x27, 0xB0};      // purple
inline const QColor errorLine{0x75, 0x75, 0x75};        // grey 600
} // namespace CalibrationColours

// The calibration marks over a target face, at the face's own scale: each shot's electronic dot
// and, once marked, its marked dot and a dashed error line between them; the aim zone of the next
// shot; a ring around the shot being marked. Positions are millimetres from the centre, y down.
class CalibrationTargetPainter
{
public:
    static constexpr double kDotRadiusMm = 2.25;
    static constexpr double kZoneRadiusMm = 20.0;
    static constexpr double kDashPx = 4.0;
    static constexpr double kGapPx = 3.0;

    QList<CalibrationShotPair> shots;
    std::optional<int> currentShotNumber; // 1-based
    double zoomLevel = 1.0;
    EventType eventType = EventType::airPistol10m;
    bool showZoneHighlight = false;
    std::optional<int> highlightZoneIndex;

    void paint(QPainter &painter, const QSizeF &size) const;

    // Pixels per millimetre on a square of side `side`: the scale the event's face is drawn at.
    static double scale(EventType event, double side, double zoomLevel);
    // The aim zone's centre offset in mm for a sequence index; none outside 0..8.
    static std::optional<QPointF> zoneOffset(int index);
    // The dashes of an error line from p to q, as segments (none when closer than 1 px).
    static QList<std::pair<QPointF, QPointF>> dashes(QPointF p, QPointF q);
};
