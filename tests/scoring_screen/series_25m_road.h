#pragma once

#include "core/clock.h"
#include "rules/stage_25m.h"
#include "events_25m/events_25m.h"
#include "events_25m/timer_25m.h"
#include "wait.h"

#include <QList>
#include <QPointF>

#include <gtest/gtest.h>

// What the 25 m road tests have the fake 25 m target fire, and how they run one of its series on
// the virtual clock.
namespace series_25m_road {

// Hit i of a series, in mm from the centre as the target writes it: spread over the rings.
inline QPointF hitPosition(int series, int i)
{
    return {((series * 7 + i * 13) % 17 - 8) * 3.1, ((series * 5 + i * 11) % 19 - 9) * 2.7};
}

inline QList<QPointF> seriesHits(int series)
{
    QList<QPointF> hits;
    for (int i = 0; i < 5; ++i)
        hits << hitPosition(series, i);
    return hits;
}

// The series the target was told to start, as the fake target times it (READY, RED a second
// later, GREEN 7 s after it, the hits spread over the green time); ends when the screen has seen
// its end. The clock moves only once the screen has seen what the target sent before.
inline ::testing::AssertionResult runSeries(VirtualClock &clock, const Events25m &e, int greenSeconds, int hitCount)
{
    const auto advanceUntil = [&](qint64 ms, const std::function<bool()> &seen) {
        clock.advance(ms);
        return waitUntil(seen);
    };
    if (!waitUntil([&] { return e.timer()->phase25m() == CompetitionPhase25m::ready; }))
        return ::testing::AssertionFailure() << "no READY";
    if (!advanceUntil(1000, [&] { return e.timer()->phase25m() == CompetitionPhase25m::red; }))
        return ::testing::AssertionFailure() << "no RED";
    if (!advanceUntil(7000, [&] { return e.timer()->phase25m() == CompetitionPhase25m::green; }))
        return ::testing::AssertionFailure() << "no GREEN";
    const qint64 greenMs = qint64(greenSeconds) * 1000;
    qint64 elapsed = 0;
    for (int i = 0; i < hitCount; ++i) {
        const qint64 at = greenMs * (i + 1) / (hitCount + 1);
        const int shotsBefore = e.timer()->shots25m();
        if (!advanceUntil(at - elapsed, [&] { return e.timer()->shots25m() == shotsBefore + 1; }))
            return ::testing::AssertionFailure() << "hit " << i << " never came";
        elapsed = at;
    }
    if (!advanceUntil(greenMs - elapsed, [&] { return e.timer()->phase25m() != CompetitionPhase25m::green; }))
        return ::testing::AssertionFailure() << "no COMPLETE";
    return ::testing::AssertionSuccess();
}

} // namespace series_25m_road
