#pragma once

#include <QCoroTask>
#include <QImage>

// The paged view a capture reads: it moves to a page and renders what it shows to an image.
class PageCaptureSource
{
public:
    virtual ~PageCaptureSource() = default;
    // Animates the view to page `index` over `durationMs` (ease in and out) and completes when the
    // animation has ended.
    virtual QCoro::Task<> animateToPage(int index, int durationMs) = 0;
    // Renders the capture region at `pixelRatio` image pixels per logical pixel; a null image when
    // it cannot be rendered (no region, not shown yet).
    virtual QCoro::Task<QImage> grab(qreal pixelRatio) = 0;
};
