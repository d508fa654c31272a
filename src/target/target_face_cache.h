#pragma once

#include "target/target_painter.h"

#include <QImage>
#include <QSize>

// Keeps the drawn face of a target picture, so a repaint for a new shot or an animation frame
// draws only the shots over the kept face. The face is drawn again only when its key (face,
// zoom, background, rings), the canvas size or the pan offset changes.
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
    void clear();

private:
    TargetFaceKey m_key;
    QSizeF m_size;
    qreal m_devicePixelRatio = 0.0;
    QPointF m_pan;
    QImage m_image;
    int m_faceRenders = 0;
};
