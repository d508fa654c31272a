#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

// How many window areas one frame of `window` fills: the area of every shown item that draws
// something of its own (rectangles, texts, images, painted items), clipped to the window and to
// its clipping ancestors, summed and divided by the window's area. Items fully transparent and
// their children are skipped. On a renderer that draws every frame whole (a software rasteriser),
// a frame's cost follows this figure. Read on the UI thread between frames.
inline double windowAreasFilled(QQuickWindow &window)
{
    const QRectF whole(0, 0, window.width(), window.height());
    double filled = 0;
    const auto visit = [&](const auto &self, QQuickItem *item, QRectF clip) -> void {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        const QRectF onWindow = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersected(clip);
        if (item->flags().testFlag(QQuickItem::ItemHasContents))
            filled += onWindow.width() * onWindow.height();
        if (item->clip())
            clip = onWindow;
        for (QQuickItem *child : item->childItems())
            self(self, child, clip);
    };
    visit(visit, window.contentItem(), whole);
    return whole.isEmpty() ? 0 : filled / (whole.width() * whole.height());
}
