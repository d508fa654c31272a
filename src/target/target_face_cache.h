#pragma once

#include "target/target_painter.h"

#include <QImage>
#include <QList>
#include <QSize>

#include <optional>

// Keeps the drawn face of a target picture, so a repaint for a new shot or an animation frame
// draws only the shots over the kept face. The face is drawn again only when its key (face,
// zoom, background, rings), the canvas size or the pan offset changes.
//
// When nothing is drawn under the shots, it also keeps the face with every shot but the newest
// drawn on it, and a repaint draws only the shots that came since: a page of thousands of
// sighting shots drew every one of them again at each frame while a burst was filed.
class TargetFaceCache
{
public:
    // Draws the whole picture of painter onto a canvas of the given logical size, its centre
    // moved by `pan` (logical pixels).
    void paint(QPainter &painter, const TargetPainter &targetPainter, const QSizeF &size, qreal devicePixelRatio = 1.0,
               QPointF pan = {});

    // The kept face for this painter, size and pan, drawn first when it is missing or stale.
    const QImage &face(const TargetPainter &targetPainter, const QSizeF &size, qreal devicePixelRatio = 1.0,
                       QPointF pan = {});

    // How many times a face has been drawn.
    int faceRenders() const { return m_faceRenders; }
    // How many shots the kept picture of settled shots holds.
    qsizetype settledShots() const { return m_settledCount; }
    void clear();

private:
    // The kept face with the painter's shots before its newest drawn on it, brought up to date.
    const QImage &settled(const TargetPainter &targetPainter, const QImage &face, QPointF pan);

    TargetFaceKey m_key;
    QSizeF m_size;
    qreal m_devicePixelRatio = 0.0;
    QPointF m_pan;
    QImage m_image;
    int m_faceRenders = 0;

    QImage m_settled;
    QList<Shot> m_settledShots; // the list whose first m_settledCount shots m_settled holds
    qsizetype m_settledCount = 0;
    std::optional<QColor> m_settledColour;
    int m_settledOnFace = -1; // the face render m_settled was made from
};
