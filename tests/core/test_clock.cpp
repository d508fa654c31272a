/*
 * Checks timers and sleeps on a virtual clock that moves only when a test advances it, then the
 * same calls on the real event loop. A ScopedVirtualClock at the top of a test is what
 * Clock::instance() works with in that scope, so it comes before the timers and sleeps. The later
 * tests have none and let the loop run through waitUntil or runTask.
 */
#include "core/clock.h"
#include "core/queued_call.h"

#include "wait.h"

#include <gtest/gtest.h>

TEST(VirtualClock, FiresTimersInDueOrderWithoutWaiting)
{
    ScopedVirtualClock clock;
    QStringList fired;
    const qint64 start = Clock::instance().nowMs();
    // The handle stays in a local because destroying it would cancel the timer.
    auto late = Clock::instance().singleShot(3000, [&] { fired << QStringLiteral("late"); });
    auto early = Clock::instance().singleShot(1000, [&] {
        fired << QStringLiteral("early");
        EXPECT_EQ(Clock::instance().nowMs() - start, 1000); // now() is the due time while firing
    });
    int ticks = 0;
    auto tick = Clock::instance().periodic(1000, [&] { ++ticks; });

    clock->advance(999);
    EXPECT_TRUE(fired.isEmpty());
    // From 999 this reaches exactly 3000: the one-shots fire by due time although the later one
    // was made first, and the periodic timer fires at 1000, 2000 and 3000.
    clock->advance(2001);
    EXPECT_EQ(fired, (QStringList{QStringLiteral("early"), QStringLiteral("late")}));
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(Clock::instance().nowMs() - start, 3000);
}

TEST(VirtualClock, CancelledOrDestroyedTimersDoNotFire)
{
    ScopedVirtualClock clock;
    int count = 0;
    auto kept = Clock::instance().periodic(100, [&] { ++count; });
    {
        // The handle dies with this block, 50 ms before its timer is due; a stray firing would add
        // 100 to the count.
        auto dropped = Clock::instance().singleShot(50, [&] { count += 100; });
    }
    auto cancelled = Clock::instance().singleShot(50, [&] { count += 1000; });
    cancelled->cancel();
    clock->advance(250);
    // The periodic timer was due at 100 and 200; 300 lies beyond the 250 reached.
    EXPECT_EQ(count, 2);
    kept->cancel();
    clock->advance(1000);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(clock->pendingTimers(), 0);
}

TEST(VirtualClock, APeriodicTimerMayCancelItselfWhileFiring)
{
    ScopedVirtualClock clock;
    int count = 0;
    std::unique_ptr<TimerHandle> timer;
    // The callback captures the handle by reference, so it finds the timer that is assigned here
    // only afterwards.
    timer = Clock::instance().periodic(10, [&] {
        if (++count == 3)
            timer->cancel();
    });
    clock->advance(1000);
    EXPECT_EQ(count, 3);
}

QCoro::Task<int> sleepThenReturn(int ms, int value)
{
    co_await Clock::instance().sleep(ms);
    co_return value;
}

TEST(VirtualClock, SleepResumesWhenVirtualTimeReachesIt)
{
    ScopedVirtualClock clock;
    bool done = false;
    auto task = sleepThenReturn(30'000, 7).then([&](int v) {
        EXPECT_EQ(v, 7);
        done = true;
    });
    clock->advance(29'999);
    EXPECT_FALSE(done);
    clock->advance(1);
    EXPECT_TRUE(done);
}

TEST(SystemClock, SleepAndTimersRunOnTheEventLoop)
{
    EXPECT_EQ(runTask(sleepThenReturn(20, 3)), 3);
    bool fired = false;
    auto timer = Clock::instance().singleShot(10, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }));
}

TEST(QueueMicrotask, RunsAfterTheCurrentCallReturns)
{
    QObject context;
    QStringList order;
    queueMicrotask(&context, [&] { order << QStringLiteral("task"); });
    order << QStringLiteral("caller");
    // The queued call writes to a local by reference, so the test must see it run before
    // returning.
    EXPECT_TRUE(waitUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{QStringLiteral("caller"), QStringLiteral("task")}));
}

QCoro::Task<int> failAfter(int ms)
{
    co_await Clock::instance().sleep(ms);
    throw std::runtime_error("no answer");
}

TEST(RunTask, CarriesTheTaskErrorOutToTheCaller)
{
    EXPECT_THROW(runTask(failAfter(5)), std::runtime_error);
}
