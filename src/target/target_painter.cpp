/*
 * Draws the target faces and the shots from tables of millimetre measures. geometry() supplies the
 * measures of a face, and pixelsPerMm() turns them into pixels around the canvas centre. paint()
 * lays down the face and then the shots. For kept pictures, paintSettledShots() and
 * paintShotsAfter() split the shot list at an index, and both go through drawShots(), so a shot
 * looks the same whichever way it is painted.
 */
#include "target/target_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The drawn geometry of one face. Lengths in mm; lines are stroked circles of the table's
// diameters; ring number k stands between table entries k and k + 1.
struct FaceGeometry {
    // Ordered from the outermost circle inwards. Entry 0 is not stroked on any face; only a face
    // whose numbers start at 0 reads it, to place that number.
    std::vector<double> diameters;
    double blackDiscRadius;
    double lineWidth;      // times s
    int lastBlackLine;     // black lines are entries 1..lastBlackLine (0: none)
    // An entry skipped between the two ranges is the edge of the black disc: entry 7 of the air
    // pistol is 59.5 mm across, twice the disc radius of 29.75.
    int firstWhiteLine;    // white lines are entries firstWhiteLine..last
    bool fillTenDot;       // the last entry is also filled white
    int firstNumber;       // ring numbers k = firstNumber..lastNumber
    // Placing number k reads entry k + 1 as well, so this must stay below the last index of
    // diameters.
    int lastNumber;
    int numberOffset;      // text of ring k is k + numberOffset
    // Has to match the disc radius. On the 50 m rifle face number 3 sits 57.2 mm out, beyond the
    // 56.2 mm disc, and is black; number 4 at 49.2 mm is white.
    int blackNumbersBelow; // black text for k below this, white from it on
    bool fourPositions;    // above, right, below, left; otherwise above and below only
    double numberSize;     // font size factor f
    bool boldNumbers;
    double shotRadius;     // shot disc radius rho
    bool bars;             // the rapid-fire face's two white bars
};

// The tables are filled by position, so their values must follow the field order of FaceGeometry.
// They are static, which keeps the returned reference valid.
const FaceGeometry &geometry(TargetFace face)
{
    static const FaceGeometry airPistol{
        {170.0, 155.5, 139.5, 123.5, 107.5, 91.5, 75.5, 59.5, 43.5, 27.5, 11.5, 5.0},
        29.75, 0.2, 6, 8, false, 1, 8, 0, 7, true, 0.5, false, 2.25, false};
    static const FaceGeometry airRifle{
        {80.0, 45.5, 40.5, 35.5, 30.5, 25.5, 20.5, 15.5, 10.5, 5.5, 0.5},
        15.25, 0.2, 3, 5, true, 1, 8, 0, 4, true, 0.5, false, 2.25, false};
    static const FaceGeometry standardPistol{
        {550.0, 500.0, 450.0, 400.0, 350.0, 300.0, 250.0, 200.0, 150.0, 100.0, 50.0, 25.0},
        100.0, 0.2, 6, 8, false, 1, 9, 0, 7, true, 0.3, false, 2.8, false};
    static const FaceGeometry rifle50m{
        {250.0, 154.4, 138.4, 122.4, 106.4, 90.4, 74.4, 58.4, 42.4, 26.4, 10.4, 5.0},
        56.2, 0.15, 3, 4, false, 1, 8, 0, 4, true, 0.4, false, 2.8, false};
    // No black lines and only white numbers, since the disc fills the whole face; k from 0 to 4
    // plus the offset of 5 prints 5 to 9.
    static const FaceGeometry rapidFirePistol{
        {500.0, 420.0, 340.0, 260.0, 180.0, 100.0, 50.0},
        250.0, 0.3, 0, 1, false, 0, 4, 5, 0, false, 0.35, true, 2.8, true};
    switch (face) {
    case TargetFace::airPistol:
        return airPistol;
    case TargetFace::airRifle:
        return airRifle;
    case TargetFace::standardPistol:
        return standardPistol;
    case TargetFace::rapidFirePistol:
        return rapidFirePistol;
    case TargetFace::rifle50m:
        return rifle50m;
    }
    return airPistol;
}

void strokeCircle(QPainter &painter, QPointF centre, double radius, const QColor &colour, double width)
{
    // Both circle helpers set pen and brush, so no style carries over from the shape before.
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
}

void fillCircle(QPainter &painter, QPointF centre, double radius, const QColor &colour)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, radius, radius);
}

} // namespace

TargetPainter::TargetPainter(TargetFace face, QList<Shot> shotList, double zoomValue, bool connected, bool sighting)
    : shots(std::move(shotList))
    , zoom(zoomValue)
    , isConnected(connected)
    , isSightingTarget(sighting)
    , m_face(face)
{
}

TargetFaceKey TargetPainter::faceKey() const
{
    // The zoom goes in clamped, so zooms of 12 and 15 share one key and one kept face. Shots and
    // the sighting mark are left out because they are not part of the face.
    return {m_face, clampTargetZoom(zoom), isConnected, ringsVisible()};
}

bool TargetPainter::commonFieldsDiffer(const TargetPainter &old) const
{
    return !sameList(shots, old.shots) || zoom != old.zoom || isConnected != old.isConnected
        || isSightingTarget != old.isSightingTarget;
}

bool TargetPainter::sameList(const QList<Shot> &a, const QList<Shot> &b)
{
    // Compares addresses, not shots, so the cost does not grow with the list. Equal shots in
    // separately built lists count as different, which costs a repaint but misses no change.
    return a.constData() == b.constData() && a.size() == b.size();
}

void TargetPainter::drawCentredLabel(QPainter &painter, QPointF centre, const QString &text, double pixelSize,
                                     const QColor &colour, bool bold)
{
    // Written as a negation so that NaN is turned away along with zero and negative sizes. The
    // device is needed for its resolution below.
    if (!(pixelSize > 0.0) || !painter.device())
        return;
    // Fonts take whole pixel sizes but fractional point sizes: convert through the device's
    // resolution so labels keep their exact size on screens, images and PDF pages alike.
    QFont font;
    // A point is 1/72 inch: 20 px on a 96 dpi device become 15 points, which that device draws 20
    // px high again.
    font.setPointSizeF(pixelSize * 72.0 / painter.device()->logicalDpiY());
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    const QFontMetricsF metrics(font, painter.device());
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    painter.setFont(font);
    painter.setPen(colour);
    // drawText() starts at the left end of the baseline. For a text 10 wide and 12 high with an
    // ascent of 9, that is 5 left of the centre and -6 + 9 = 3 below it.
    painter.drawText(centre + QPointF(-width / 2.0, -height / 2.0 + metrics.ascent()), text);
}

void TargetPainter::paint(QPainter &painter, const QSizeF &size) const
{
    paintFace(painter, size);
    paintShots(painter, size);
}

void TargetPainter::paintFace(QPainter &painter, const QSizeF &size) const
{
    const double z = clampTargetZoom(zoom);
    // Reported only when a face is really drawn, so repaints from a kept face do not repeat it.
    if (z != zoom)
        zoomClamped(zoom, z);
    const FaceGeometry &g = geometry(m_face);
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double s = pixelsPerMm(size.width());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), size), isConnected ? TargetColours::paleBackground : QColor(Qt::white));
    // The disc goes before the lines and numbers, as it would cover those that lie inside it.
    fillCircle(painter, centre, g.blackDiscRadius * s, Qt::black);

    if (ringsVisible()) {
        const auto &d = g.diameters;
        const int last = int(d.size()) - 1;
        const double lineWidth = g.lineWidth * s;
        for (int k = 1; k <= g.lastBlackLine; ++k)
            strokeCircle(painter, centre, d[k] / 2.0 * s, Qt::black, lineWidth);
        for (int k = g.firstWhiteLine; k <= last; ++k)
            strokeCircle(painter, centre, d[k] / 2.0 * s, Qt::white, lineWidth);
        if (g.fillTenDot)
            fillCircle(painter, centre, d[last] / 2.0 * s, Qt::white);

        for (int k = g.firstNumber; k <= g.lastNumber; ++k) {
            // Midway between the two lines: for k = 1 on the air pistol, (77.75 + 69.75) / 2 =
            // 73.75 mm from the centre.
            const double distance = (d[k] / 2.0 + d[k + 1] / 2.0) / 2.0 * s;
            // A share of the gap between the lines: 8 mm * 0.5 gives 4 mm text for the same ring.
            const double fontSize = (d[k] / 2.0 - d[k + 1] / 2.0) * g.numberSize * s;
            const QColor colour = k < g.blackNumbersBelow ? QColor(Qt::black) : QColor(Qt::white);
            const QString text = QString::number(k + g.numberOffset);
            drawCentredLabel(painter, centre + QPointF(0, -distance), text, fontSize, colour, g.boldNumbers);
            if (g.fourPositions)
                drawCentredLabel(painter, centre + QPointF(distance, 0), text, fontSize, colour, g.boldNumbers);
            drawCentredLabel(painter, centre + QPointF(0, distance), text, fontSize, colour, g.boldNumbers);
            if (g.fourPositions)
                drawCentredLabel(painter, centre + QPointF(-distance, 0), text, fontSize, colour, g.boldNumbers);
        }
    }
    if (g.bars) {
        // Two white bars, 125 x 5 mm, centred on the horizontal axis 62.5 mm inside the edges of
        // the 500 mm disc.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // Each value is the centre of a bar, so the left one spans -250 to -125 mm and the right
        // one 125 to 250 mm.
        for (double barX : {-187.5, 187.5})
            painter.drawRect(QRectF(centre + QPointF((barX - 62.5) * s, -2.5 * s), QSizeF(125.0 * s, 5.0 * s)));
    }
    painter.restore();
}

void TargetPainter::paintShots(QPainter &painter, const QSizeF &size) const
{
    // Starting at 0 means no shot is on the canvas yet, so the layer below the shots is painted
    // too.
    paintShotsAfter(painter, size, 0);
}

void TargetPainter::drawShots(QPainter &painter, QPointF centre, double s, qsizetype from, qsizetype to) const
{
    const double radius = geometry(m_face).shotRadius * s;
    const std::optional<QColor> override = shotColour();
    for (qsizetype i = from; i < to; ++i) {
        const Shot &shot = shots[i];
        if (shot.miss)
            continue; // a miss has no place on the face; the labels still count it
        // Tested against the whole list, not the range being drawn. When the newest shot is a miss
        // no disc turns green, and the shot before it stays grey.
        const bool lastShot = i == shots.size() - 1;
        const QColor colour = override ? *override : (lastShot ? TargetColours::lightGreen : TargetColours::shotGrey);
        // The y value is not flipped, so a positive one lies below the centre.
        const QPointF at = centre + QPointF(shot.x * s, shot.y * s);
        fillCircle(painter, at, radius, colour);
        // Labels are the position in this list, not the shot's stored index.
        const QString label = shot.type == ShotType::sighting ? QStringLiteral("S") : QString::number(i + 1);
        drawCentredLabel(painter, at, label, 1.2 * radius, Qt::white, true);
    }
}

void TargetPainter::paintSettledShots(QPainter &painter, const QSizeF &size, qsizetype from, qsizetype to) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Stops before the newest shot even when asked for more: with 5 shots and to = 5 it ends after
    // index 3. An empty list gives -1, and nothing is drawn.
    drawShots(painter, QPointF(size.width() / 2.0, size.height() / 2.0), pixelsPerMm(size.width()), from,
              std::min(to, shots.size() - 1));
    painter.restore();
}

void TargetPainter::paintShotsAfter(QPainter &painter, const QSizeF &size, qsizetype from) const
{
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const double s = pixelsPerMm(size.width());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // From a later index the earlier shots are already on the canvas, and this layer would land on
    // top of them.
    if (from == 0)
        paintBelowShots(painter, centre, s);
    drawShots(painter, centre, s, from, shots.size());

    // This layer covers the shots, so it is painted afresh each time and stays out of the settled
    // picture.
    paintAboveShots(painter, centre, s);

    // Marks the top right corner with a triangle whose legs are a tenth of the width: at 400 px
    // the points are (400, 0), (400, 40) and (360, 0). It is measured in canvas pixels, so the
    // zoom does not change its size.
    if (isSightingTarget) {
        const double w = size.width();
        QPainterPath corner;
        corner.moveTo(w, 0);
        corner.lineTo(w, 0.1 * w);
        corner.lineTo(w - 0.1 * w, 0);
        corner.closeSubpath();
        painter.fillPath(corner, TargetColours::shotGrey);
    }
    painter.restore();
}
