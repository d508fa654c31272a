#pragma once

#include "analysis/chart_painter.h"

#include <QImage>
#include <QPainter>

// A painter drawn into a transparent image of the given size, for pixel probes.
inline QImage renderPainter(const analysis::ChartPainter &painter, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(width, height));
    return image;
}
