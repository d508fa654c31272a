/*
 * Draws what the two 10 m faces add to the shared picture: the opponent's latest shots beneath the
 * painter's own, and the spread rings above them. Positions and sizes are kept in millimetres and
 * multiplied by s, the pixels per millimetre, just before drawing. The pistol and rifle painters
 * share this drawing and differ in their face, the name they log and how shouldRepaint compares
 * shot lists.
 */
#include "target/ten_metre_target_painter.h"

#include "core/text_format.h"
#include "target/group_analysis.h"
#include "target/log_category.h"
#include "target/log_category.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double kTenMetreShotRadius = 2.25; // mm

// Replaces the alpha instead of multiplying it. The colour is taken by value, so the shared
// TargetColours constants stay unchanged.
QColor withOpacity(QColor colour, double opacity)
{
    colour.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return colour;
}

// Keeps an absent list apart from an empty one: nullopt and 0 compare as different.
std::optional<qsizetype> countOf(const std::optional<QList<Shot>> &list)
{
    return list ? std::optional(list->size()) : std::nullopt;
}

} // namespace

// Only the pointer to name is kept, so the text must outlive the painter; both subclasses pass
// string literals.
TenMetreTargetPainter::TenMetreTargetPainter(TargetFace face, QList<Shot> shotList, double zoomValue, bool connected,
                                             bool sighting, TenMetreOverlays overlayValues, const char *name)
    : TargetPainter(face, std::move(shotList), zoomValue, connected, sighting)
    , overlays(std::move(overlayValues))
    , m_name(name)
{
}

void TenMetreTargetPainter::zoomClamped(double zoomValue, double clamped) const
{
    qCInfo(lcTarget).noquote() << QStringLiteral("%1: Clamped invalid zoom %2 to %3")
                              .arg(QLatin1String(m_name))
                              .arg(realText(zoomValue), realText(clamped));
}

// Optional fields are equal when both are absent or both hold equal values. Lists are compared by
// length, which takes the same time however long they are.
bool TenMetreTargetPainter::overlayFieldsDiffer(const TenMetreTargetPainter &old) const
{
    return zoom != old.zoom || isConnected != old.isConnected || isSightingTarget != old.isSightingTarget
        || overlays.showRings != old.overlays.showRings
        || overlays.spreadCircleRadius != old.overlays.spreadCircleRadius
        || overlays.spreadThreshold != old.overlays.spreadThreshold
        || countOf(overlays.opponentShots) != countOf(old.overlays.opponentShots)
        || overlays.opponentBreathingValue != old.overlays.opponentBreathingValue;
}

void TenMetreTargetPainter::paintBelowShots(QPainter &painter, QPointF centre, double s) const
{
    drawOpponentShots(painter, centre, s, kTenMetreShotRadius * s);
}

void TenMetreTargetPainter::paintAboveShots(QPainter &painter, QPointF centre, double s) const
{
    drawSpreadRings(painter, centre, s);
}

void TenMetreTargetPainter::drawOpponentShots(QPainter &painter, QPointF centre, double s, double r) const
{
    if (!overlays.opponentShots || overlays.opponentShots->isEmpty())
        return;
    const QList<Shot> &list = *overlays.opponentShots;
    const double b = overlays.opponentBreathingValue;
    const qsizetype n = list.size();
    // With five shots this draws indexes 3 and 4, labelled 4 and 5. With one shot, n - 2 is -1 and
    // the lower bound of 0 keeps the index valid.
    for (qsizetype k = std::max<qsizetype>(n - 2, 0); k < n; ++k) {
        const bool last = k == n - 1;
        const QPointF at = centre + QPointF(list[k].x * s, list[k].y * s);
        // At b = 1 the last shot has 1.15 times the normal radius, 2.5875 mm instead of 2.25; at b
        // = 0 it has the normal size.
        const double radius = last ? (1.0 + 0.15 * b) * r : r;
        painter.setPen(Qt::NoPen);
        // The last shot's opacity runs from 0.4 to 0.8 as b goes from 0 to 1, so it stays stronger
        // than the 0.35 of the shot before it.
        painter.setBrush(withOpacity(TargetColours::blue, last ? 0.4 * b + 0.4 : 0.35));
        painter.drawEllipse(at, radius, radius);
        // The text size follows r, not radius, so the number keeps its size while the last disc
        // grows.
        drawCentredLabel(painter, at, QString::number(k + 1), 1.1 * r, withOpacity(Qt::white, last ? 0.9 : 0.6),
                         true);
    }
}

// Without a threshold nothing is drawn.
void TenMetreTargetPainter::drawSpreadRings(QPainter &painter, QPointF centre, double s) const
{
    if (!overlays.spreadThreshold)
        return;
    const double threshold = *overlays.spreadThreshold;
    // A spread group that is present but empty is still used, so the previous centre can be shown
    // while the painter has shots of its own.
    const QList<Shot> &group = overlays.spreadShots ? *overlays.spreadShots : shots;

    const auto thresholdCircle = [&](QPointF at) {
        const double radius = threshold / 2.0 * s;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(TargetColours::blue, 0.1));
        painter.drawEllipse(at, radius, radius);
        painter.setPen(QPen(withOpacity(TargetColours::blue, 0.5), 1.5 * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, radius, radius);
    };

    if (group.isEmpty()) {
        if (overlays.previousMecX && overlays.previousMecY)
            thresholdCircle(centre + QPointF(*overlays.previousMecX * s, *overlays.previousMecY * s));
        return;
    }
    // Only the presence of this value matters; the radius drawn below is calculated from the
    // group.
    if (!overlays.spreadCircleRadius)
        return;

    const MECResult circle = GroupAnalysis::calculateMEC(group, false);
    const QPointF at = centre + QPointF(circle.centerX * s, circle.centerY * s);
    thresholdCircle(at);
    if (shots.size() > 1) {
        // Compares diameters in millimetres: a radius of 6 against a threshold of 11 gives 12 >
        // 11, red. A group exactly as wide as the threshold stays green.
        const QColor colour = 2.0 * circle.radius > threshold ? TargetColours::red : TargetColours::green;
        const double radius = circle.radius * s;
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colour, 0.08));
        painter.drawEllipse(at, radius, radius);
        painter.setPen(QPen(withOpacity(colour, 0.8), 2.0 * s));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, radius, radius);
    }
    // A cross with 2 mm arms marks the group's centre, drawn last so that the circle fills do not
    // tint it.
    painter.setPen(QPen(withOpacity(Qt::white, 0.5), 0.5 * s));
    painter.drawLine(at - QPointF(2.0 * s, 0), at + QPointF(2.0 * s, 0));
    painter.drawLine(at - QPointF(0, 2.0 * s), at + QPointF(0, 2.0 * s));
}

AirPistolTargetPainter::AirPistolTargetPainter(QList<Shot> shotList, double zoomValue, bool connected, bool sighting,
                                               TenMetreOverlays overlayValues)
    : TenMetreTargetPainter(TargetFace::airPistol, std::move(shotList), zoomValue, connected, sighting,
                            std::move(overlayValues), "AirPistolTargetPainter")
{
}

// A painter of another class always means a repaint. Lists match only if they share their data, so
// a separately built list with equal shots repaints too.
bool AirPistolTargetPainter::shouldRepaint(const TargetPainter &old) const
{
    const auto *previous = dynamic_cast<const AirPistolTargetPainter *>(&old);
    if (!previous)
        return true;
    // The presence test comes first, so when the second part is reached with a group here, the old
    // painter has one to dereference as well.
    const bool spreadListChanged = overlays.spreadShots.has_value() != previous->overlays.spreadShots.has_value()
        || (overlays.spreadShots && !sameList(*overlays.spreadShots, *previous->overlays.spreadShots));
    return !sameList(shots, previous->shots) || overlayFieldsDiffer(*previous) || spreadListChanged;
}

AirRifleTargetPainter::AirRifleTargetPainter(QList<Shot> shotList, double zoomValue, bool connected, bool sighting,
                                             TenMetreOverlays overlayValues)
    : TenMetreTargetPainter(TargetFace::airRifle, std::move(shotList), zoomValue, connected, sighting,
                            std::move(overlayValues), "AirRifleTargetPainter")
{
}

bool AirRifleTargetPainter::shouldRepaint(const TargetPainter &old) const
{
    const auto *previous = dynamic_cast<const AirRifleTargetPainter *>(&old);
    if (!previous)
        return true;
    // This face compares its shot lists by length.
    return shots.size() != previous->shots.size() || overlayFieldsDiffer(*previous)
        || countOf(overlays.spreadShots) != countOf(previous->overlays.spreadShots);
}
