#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QStringList>

#include <algorithm>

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

// The items that fill the most of `window`, largest first, as "share class objectName" lines
// (share in window areas): where a frame's fill goes.
inline QStringList largestFills(QQuickWindow &window, double atLeast = 0.05)
{
    const QRectF whole(0, 0, window.width(), window.height());
    QList<std::pair<double, QString>> found;
    const auto visit = [&](const auto &self, QQuickItem *item, QRectF clip) -> void {
        if (!item->isVisible() || item->opacity() <= 0)
            return;
        const QRectF onWindow = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).intersected(clip);
        const double share = onWindow.width() * onWindow.height() / (whole.width() * whole.height());
        if (item->flags().testFlag(QQuickItem::ItemHasContents) && share >= atLeast) {
            QString name = item->objectName();
            for (QQuickItem *up = item->parentItem(); name.isEmpty() && up; up = up->parentItem())
                name = up->objectName().isEmpty() ? QString() : QStringLiteral("in ") + up->objectName();
            found.append({share, QStringLiteral("%1 %2 %3").arg(share, 0, 'f', 2).arg(
                                     QString::fromLatin1(item->metaObject()->className()), name)});
        }
        if (item->clip())
            clip = onWindow;
        for (QQuickItem *child : item->childItems())
            self(self, child, clip);
    };
    visit(visit, window.contentItem(), whole);
    std::sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QStringList lines;
    for (const auto &[share, line] : found)
        lines.append(line);
    return lines;
}
