#pragma once

#include "data/shot.h"
#include "target/target_face.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

class QPainter;

// What the static part of a picture depends on: two painters with equal keys draw the same face
// on canvases of the same size, so a drawn face can be kept and reused under new shots.
struct TargetFaceKey {
    TargetFace face = TargetFace::airPistol;
    double zoom = 1.0; // clamped
    bool isConnected = false;
    bool showRings = true;
    bool operator==(const TargetFaceKey &) const = default;
};

// One target picture: the face of an event at a zoom, with a list of shots on it. The same
// routine draws on the screen, into images and onto PDF pages; it knows nothing of QML.
//
// A shot at (x, y) mm is drawn at the canvas centre plus (x, y) times the face's pixels per
// millimetre, which depends on the canvas width and the zoom only.
//
// The picture is two layers: paintFace draws what does not change from shot to shot (background,
// black disc, ring lines and numbers); paintShots draws the rest on top (opponent shots, shots,
// spread rings, sighting mark). paint draws both.
//
// Painters are immutable. Like the callers' lists they are given, they are cheap to copy (the
// lists are shared, not copied).
class TargetPainter
{
public:
    virtual ~TargetPainter() = default;

    void paint(QPainter &painter, const QSizeF &size) const;
    void paintFace(QPainter &painter, const QSizeF &size) const;
    void paintShots(QPainter &painter, const QSizeF &size) const;

    // Whether a shot before the newest is drawn the same whatever comes after it: nothing is
    // drawn under the shots, so such shots can be kept drawn over the face (TargetFaceCache).
    bool keepsShotsSettled() const { return !drawsUnderShots(); }
    // Draws shots [from, to) as paintShots draws them when none of them is the newest (to below
    // the count), nothing else.
    void paintSettledShots(QPainter &painter, const QSizeF &size, qsizetype from, qsizetype to) const;
    // paintShots without its first `from` shots, which are drawn already (keepsShotsSettled).
    void paintShotsAfter(QPainter &painter, const QSizeF &size, qsizetype from) const;
    // The colour every shot takes instead of grey and green, if any.
    std::optional<QColor> shotColourOverride() const { return shotColour(); }

    // True when this painter (the new one) draws something other than the old one.
    virtual bool shouldRepaint(const TargetPainter &old) const = 0;

    TargetFace face() const { return m_face; }
    TargetFaceKey faceKey() const;
    double pixelsPerMm(double canvasWidth) const { return targetFacePixelsPerMm(m_face, canvasWidth, zoom); }

    const QList<Shot> shots;
    const double zoom;
    const bool isConnected;
    const bool isSightingTarget;

protected:
    TargetPainter(TargetFace face, QList<Shot> shots, double zoom, bool isConnected, bool isSightingTarget);

    // The common fields that decide a repaint of every face.
    bool commonFieldsDiffer(const TargetPainter &old) const;

    virtual bool ringsVisible() const { return true; }
    virtual std::optional<QColor> shotColour() const { return std::nullopt; }
    virtual void paintBelowShots(QPainter &, QPointF, double) const {}
    // True when paintBelowShots draws anything.
    virtual bool drawsUnderShots() const { return false; }
    virtual void paintAboveShots(QPainter &, QPointF, double) const {}
    // Called once per paint with the zoom before and after clamping.
    virtual void zoomClamped(double, double) const {}

    // A label centred on a point: white or any colour, pixel size at any fraction.
    static void drawCentredLabel(QPainter &painter, QPointF centre, const QString &text, double pixelSize,
                                 const QColor &colour, bool bold);
    // Same list object: shared data of the same length.
    static bool sameList(const QList<Shot> &a, const QList<Shot> &b);

private:
    // Shots [from, to) with the antialiasing of the shots' layer already set.
    void drawShots(QPainter &painter, QPointF centre, double s, qsizetype from, qsizetype to) const;

    TargetFace m_face;
};

namespace TargetColours {
// Material palette colours and the fixed colours of the pictures.
inline const QColor paleBackground{0xFF, 0xFF, 0xE3};
inline const QColor shotGrey{0x6B, 0x72, 0x80};
inline const QColor lightGreen{0x8B, 0xC3, 0x4A};
inline const QColor blue{0x21, 0x96, 0xF3};
inline const QColor red{0xF4, 0x43, 0x36};
inline const QColor green{0x4C, 0xAF, 0x50};
} // namespace TargetColours
