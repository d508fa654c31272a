#include "target/target_face_cache.h"

#include <QPainter>

#include <cmath>

const QImage &TargetFaceCache::face(const TargetPainter &targetPainter, const QSizeF &size, qreal devicePixelRatio,
                                    QPointF pan)
{
    const TargetFaceKey key = targetPainter.faceKey();
    if (!m_image.isNull() && key == m_key && size == m_size && devicePixelRatio == m_devicePixelRatio && pan == m_pan)
        return m_image;
    const QSize pixels(int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
    m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(devicePixelRatio);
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

void TargetFaceCache::paint(QPainter &painter, const TargetPainter &targetPainter, const QSizeF &size,
                            qreal devicePixelRatio, QPointF pan)
{
    if (size.isEmpty())
        return;
    painter.drawImage(QPointF(0, 0), face(targetPainter, size, devicePixelRatio, pan));
    painter.save();
    painter.translate(pan);
    targetPainter.paintShots(painter, size);
    painter.restore();
}

void TargetFaceCache::clear()
{
    m_image = QImage();
    m_faceRenders = 0;
}
