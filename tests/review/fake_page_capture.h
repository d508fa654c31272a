#pragma once

#include "core/clock.h"
#include "review/page_capture_source.h"

#include <QList>

// A paged view that records its moves and answers each grab with the next prepared picture, or
// with nothing.
class FakePageCapture final : public PageCaptureSource
{
public:
    explicit FakePageCapture(VirtualClock &clock) : m_clock(clock) {}

    QCoro::Task<> animateToPage(int index, int durationMs) override
    {
        moves.append({index, durationMs, m_clock.nowMs()});
        co_await m_clock.sleep(durationMs);
    }
    QCoro::Task<QImage> grab(qreal pixelRatio) override
    {
        grabs.append({pixelRatio, m_clock.nowMs()});
        if (pictures.isEmpty())
            co_return QImage();
        QImage picture = pictures.takeFirst();
        co_return picture;
    }

    struct Move
    {
        int index;
        int durationMs;
        qint64 atMs;
    };
    struct Grab
    {
        qreal pixelRatio;
        qint64 atMs;
    };
    QList<Move> moves;
    QList<Grab> grabs;
    QList<QImage> pictures;

private:
    VirtualClock &m_clock;
};
