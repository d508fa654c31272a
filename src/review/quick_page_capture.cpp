/*
 * Turns a page by setting a property and reads the region back as an image, each step awaited.
 */
#include "review/quick_page_capture.h"

#include "core/clock.h"

#include <QCoroSignal>
#include <QQuickItem>
#include <QQuickItemGrabResult>

QuickPageCapture::QuickPageCapture(QQuickItem *region, QObject *pageView, Clock &clock)
    : m_region(region), m_pageView(pageView), m_clock(clock)
{
}

QCoro::Task<> QuickPageCapture::animateToPage(int index, int durationMs)
{
    // The view runs its own animation, so `durationMs` must cover it; the sleep merely waits.
    if (m_pageView)
        m_pageView->setProperty("currentIndex", index);
    co_await m_clock.sleep(durationMs);
}

QCoro::Task<QImage> QuickPageCapture::grab(qreal pixelRatio)
{
    if (!m_region || !m_region->window() || m_region->width() <= 0 || m_region->height() <= 0)
        co_return QImage();
    const QSize target = (m_region->size() * pixelRatio).toSize();
    QSharedPointer<QQuickItemGrabResult> result = m_region->grabToImage(target);
    if (!result)
        co_return QImage();
    // The image is available once ready() fires; `result` keeps the grab alive across the wait.
    co_await qCoro(result.data(), &QQuickItemGrabResult::ready);
    co_return result->image();
}
