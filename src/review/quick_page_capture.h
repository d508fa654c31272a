#pragma once

#include "review/page_capture_source.h"

#include <QPointer>

class Clock;
class QQuickItem;

// The capture of a Qt Quick page view: `region` is the item whose pixels are captured (the
// region that wraps the page view), `pageView` any view with a `currentIndex` property whose
// move to a page is animated by the view itself. Waiting uses the given clock.
class QuickPageCapture final : public PageCaptureSource
{
public:
    QuickPageCapture(QQuickItem *region, QObject *pageView, Clock &clock);

    QCoro::Task<> animateToPage(int index, int durationMs) override;
    QCoro::Task<QImage> grab(qreal pixelRatio) override;

private:
    QPointer<QQuickItem> m_region;
    QPointer<QObject> m_pageView;
    Clock &m_clock;
};
