/*
 * Paints a target picture from kept images: the bare face, and a copy of it with the settled shots
 * drawn on. paint() first gets the face from face(), then either draws all the shots over it or
 * lets settled() add the missing ones and draws the rest live. The render counter links the two
 * images, since a newly drawn face makes the settled copy stale. settled() reads the size that
 * face() stored, so face() has to run first.
 */
#include "target/target_face_cache.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

const QImage &TargetFaceCache::face(const TargetPainter &targetPainter, const QSizeF &size, qreal devicePixelRatio,
                                    QPointF pan)
{
    const TargetFaceKey key = targetPainter.faceKey();
    if (!m_image.isNull() && key == m_key && size == m_size && devicePixelRatio == m_devicePixelRatio && pan == m_pan)
        return m_image;
    // Rounded up so the image covers a fractional canvas: 100.5 logical px at ratio 1.5 is 150.75,
    // kept as 151 pixels.
    const QSize pixels(int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, and a panned face need not reach all of them.
    m_image.fill(Qt::transparent);
    {
        QPainter facePainter(&m_image);
        facePainter.translate(pan);
        targetPainter.paintFace(facePainter, size);
    }
    m_key = key;
    m_size = size;
    m_devicePixelRatio = devicePixelRatio;
    m_pan = pan;
    ++m_faceRenders;
    return m_image;
}

namespace {

// Whether the first `count` shots of both lists are drawn alike (place, miss and kind; the label
// follows the place in the list). Lists that share their data are, without looking at a shot.
bool drawnAlike(const QList<Shot> &kept, const QList<Shot> &now, qsizetype count)
{
    if (now.size() < count || kept.size() < count)
        return false;
    // The kept list holds its own reference to the data, so a change to the other list detaches it
    // and moves it to a new address.
    if (now.constData() == kept.constData())
        return true;
    for (qsizetype i = 0; i < count; ++i) {
        const Shot &a = kept[i];
        const Shot &b = now[i];
        if (a.x != b.x || a.y != b.y || a.miss != b.miss || a.type != b.type)
            return false;
    }
    return true;
}

} // namespace

const QImage &TargetFaceCache::settled(const TargetPainter &targetPainter, const QImage &face, QPointF pan)
{
    const QList<Shot> &shots = targetPainter.shots;
    // Of 5 shots 4 settle. The newest stays live because its colour can change as soon as another
    // shot follows it.
    const qsizetype settle = std::max<qsizetype>(shots.size() - 1, 0);
    const std::optional<QColor> colour = targetPainter.shotColourOverride();
    // A shot cannot be taken out of an image, so a shorter list, an altered shot or another colour
    // means starting again from the face.
    if (m_settledOnFace != m_faceRenders || colour != m_settledColour || settle < m_settledCount
        || !drawnAlike(m_settledShots, shots, m_settledCount)) {
        m_settled = face.copy();
        m_settledCount = 0;
        m_settledColour = colour;
        m_settledOnFace = m_faceRenders;
    }
    if (m_settledCount < settle) {
        QPainter shotPainter(&m_settled);
        shotPainter.translate(pan);
        targetPainter.paintSettledShots(shotPainter, m_size, m_settledCount, settle);
        m_settledCount = settle;
    }
    m_settledShots = shots;
    return m_settled;
}

void TargetFaceCache::paint(QPainter &painter, const TargetPainter &targetPainter, const QSizeF &size,
                            qreal devicePixelRatio, QPointF pan)
{
    if (size.isEmpty())
        return;
    const QImage &kept = face(targetPainter, size, devicePixelRatio, pan);
    if (!targetPainter.keepsShotsSettled()) {
        // The image already contains the pan, so only the shots drawn live are translated.
        painter.drawImage(QPointF(0, 0), kept);
        painter.save();
        painter.translate(pan);
        targetPainter.paintShots(painter, size);
        painter.restore();
        return;
    }
    painter.drawImage(QPointF(0, 0), settled(targetPainter, kept, pan));
    painter.save();
    painter.translate(pan);
    targetPainter.paintShotsAfter(painter, size, m_settledCount);
    painter.restore();
}

void TargetFaceCache::clear()
{
    m_image = QImage();
    m_faceRenders = 0;
    m_settled = QImage();
    m_settledShots.clear();
    m_settledCount = 0;
    // No render count is ever -1, so the next settled picture starts from a fresh face.
    m_settledOnFace = -1;
}
