#pragma once

#include "target/target_painter.h"

// The overlays that only the two 10 m faces carry.
struct TenMetreOverlays {
    bool showRings = true;                     // ring lines and numbers
    std::optional<double> spreadCircleRadius;  // enables the group circle of the spread rings
    std::optional<double> spreadThreshold;     // diameter (mm) of the spread threshold circle
    std::optional<double> previousMecX;        // centre (mm) of the last group, drawn when the
    std::optional<double> previousMecY;        //   spread group is still empty
    std::optional<QList<Shot>> spreadShots;    // the spread group; the painter's shots when absent
    std::optional<QList<Shot>> opponentShots;  // the opponent's shots; the last two are drawn
    double opponentBreathingValue = 1.0;       // 0..1, emphasis of the opponent's last shot
    std::optional<QColor> shotColorOverride;   // one colour for every shot
};

// The 10 m air pistol and air rifle faces with their overlays: the spread rings, the opponent's
// last shots and a single shot colour.
class TenMetreTargetPainter : public TargetPainter
{
public:
    const TenMetreOverlays overlays;

protected:
    TenMetreTargetPainter(TargetFace face, QList<Shot> shots, double zoom, bool isConnected, bool isSightingTarget,
                          TenMetreOverlays overlays, const char *name);

    // The overlay fields that decide a repaint on both 10 m faces (shot lists aside).
    bool overlayFieldsDiffer(const TenMetreTargetPainter &old) const;

    bool ringsVisible() const override { return overlays.showRings; }
    std::optional<QColor> shotColour() const override { return overlays.shotColorOverride; }
    void paintBelowShots(QPainter &painter, QPointF centre, double s) const override;
    bool drawsUnderShots() const override { return overlays.opponentShots && !overlays.opponentShots->isEmpty(); }
    void paintAboveShots(QPainter &painter, QPointF centre, double s) const override;
    void zoomClamped(double zoom, double clamped) const override;

private:
    void drawOpponentShots(QPainter &painter, QPointF centre, double s, double shotRadius) const;
    void drawSpreadRings(QPainter &painter, QPointF centre, double s) const;

    const char *m_name;
};

class AirPistolTargetPainter : public TenMetreTargetPainter
{
public:
    AirPistolTargetPainter(QList<Shot> shots, double zoom, bool isConnected = false, bool isSightingTarget = false,
                           TenMetreOverlays overlays = {});
    bool shouldRepaint(const TargetPainter &old) const override;
};

class AirRifleTargetPainter : public TenMetreTargetPainter
{
public:
    AirRifleTargetPainter(QList<Shot> shots, double zoom, bool isConnected = false, bool isSightingTarget = false,
                          TenMetreOverlays overlays = {});
    bool shouldRepaint(const TargetPainter &old) const override;
};
