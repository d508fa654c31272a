/*
 * Draws the calibration marks in pixels over a picture of the target face. One scale, worked out
 * from the event's face, the picture's width and the zoom level, turns millimetres from the centre
 * into pixels, so the marks line up with a face drawn at that same scale. The aim zone goes down
 * first, then the dots and error lines shot by shot, and the ring last, so later marks cover
 * earlier ones. The caller fills the public fields before painting, and painting changes none of
 * them.
 */
#include "maintenance/calibration/calibration_target_painter.h"

#include "target/target_face.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>

double CalibrationTargetPainter::scale(EventType event, double side, double zoomLevel)
{
    return targetFacePixelsPerMm(targetFaceForEvent(event), side, zoomLevel);
}

// The order of the table must match kCalibrationSequence, because paint() uses one index for both.
// Index 5, for example, gives (0, -55), which is 55 mm straight above the centre since y grows
// downwards.
std::optional<QPointF> CalibrationTargetPainter::zoneOffset(int index)
{
    static const QPointF offsets[] = {{-30, -30}, {30, -30}, {30, 30}, {-30, 30}, {0, 0},
                                      {0, -55},   {55, 0},   {0, 55},  {-55, 0}};
    // paint() reads the sequence only after an offset came back, so this check bounds that lookup
    // too.
    if (index < 0 || index >= int(std::size(offsets)))
        return std::nullopt;
    return offsets[index];
}

QList<std::pair<QPointF, QPointF>> CalibrationTargetPainter::dashes(QPointF p, QPointF q)
{
    QList<std::pair<QPointF, QPointF>> segments;
    const QPointF along = q - p;
    const double length = std::hypot(along.x(), along.y());
    // Leaving here also keeps the division below away from a zero length when both points
    // coincide.
    if (length < 1.0)
        return segments;
    const QPointF unit = along / length;
    // A dash starts every 7 px and the last one is cut at q: a 10 px line gives 0 to 4 and 7 to
    // 10.
    for (double start = 0.0; start < length; start += kDashPx + kGapPx)
        segments.append({p + unit * start, p + unit * std::min(start + kDashPx, length)});
    return segments;
}

void CalibrationTargetPainter::paint(QPainter &painter, const QSizeF &size) const
{
    const double s = scale(eventType, size.width(), zoomLevel);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    auto at = [&](double x, double y) { return centre + QPointF(x * s, y * s); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    if (showZoneHighlight && highlightZoneIndex) {
        if (const std::optional<QPointF> offset = zoneOffset(*highlightZoneIndex)) {
            QColor colour = kCalibrationSequence[size_t(*highlightZoneIndex)].shotType == CalibrationShotType::doppler
                                ? CalibrationColours::dopplerZone
                                : CalibrationColours::sensorZone;
            const QPointF zone = at(offset->x(), offset->y());
            const double radius = kZoneRadiusMm * s;
            QColor fill = colour;
            fill.setAlpha(30);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawEllipse(zone, radius, radius);
            QColor outline = colour;
            outline.setAlpha(80);
            painter.setPen(QPen(outline, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(zone, radius, radius);
        }
    }

    // Dots follow the zoom because their radius is in millimetres; pen widths and dashes are in
    // pixels and stay the same.
    const double dotRadius = kDotRadiusMm * s;
    auto dot = [&](QPointF point, const QColor &colour, int number) {
        painter.setPen(QPen(Qt::white, 0.8));
        painter.setBrush(colour);
        painter.drawEllipse(point, dotRadius, dotRadius);
        QFont font = painter.font();
        font.setBold(true);
        // QFont takes only pixel sizes above zero, hence the floor of 1 for very small pictures.
        font.setPixelSize(std::max(1, int(std::lround(1.2 * dotRadius))));
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(point.x() - dotRadius, point.y() - dotRadius, 2 * dotRadius, 2 * dotRadius),
                         Qt::AlignCenter, QString::number(number));
    };
    for (const CalibrationShotPair &shot : shots) {
        const bool doppler = shot.shotType == CalibrationShotType::doppler;
        const QPointF electronic = at(shot.electronicX, shot.electronicY);
        dot(electronic, doppler ? CalibrationColours::electronicDoppler : CalibrationColours::electronicSensor,
            shot.shotNumber);
        // The marked coordinates are optional, so an unmarked shot must stop here with its
        // electronic dot alone.
        if (!shot.isMarked())
            continue;
        const QPointF marked = at(*shot.markedX, *shot.markedY);
        dot(marked, doppler ? CalibrationColours::markedDoppler : CalibrationColours::markedSensor, shot.shotNumber);
        painter.setPen(QPen(CalibrationColours::errorLine, 1.0));
        for (const auto &[from, to] : dashes(electronic, marked))
            painter.drawLine(from, to);
    }

    // Shot numbers count from 1 and the list from 0; a number outside the list draws no ring.
    if (currentShotNumber && *currentShotNumber >= 1 && *currentShotNumber <= shots.size()) {
        const CalibrationShotPair &shot = shots[*currentShotNumber - 1];
        QColor ring = shot.shotType == CalibrationShotType::doppler ? CalibrationColours::electronicDoppler
                                                                    : CalibrationColours::electronicSensor;
        ring.setAlpha(120);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at(shot.electronicX, shot.electronicY), 2 * dotRadius, 2 * dotRadius);
    }
    painter.restore();
}
