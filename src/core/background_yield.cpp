/*
 * Per thread, a flag and a time stamp let long loops offer their core through sched_yield() after
 * a 250 µs slice.
 */
#include "core/background_yield.h"

#include <sched.h>

#include <chrono>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr auto kSlice = std::chrono::microseconds(250);

thread_local bool t_background = false;
thread_local SteadyClock::time_point t_since;

} // namespace

namespace BackgroundYield {

Scope::Scope() : m_outer(t_background)
{
    // A nested Scope keeps the slice already running.
    if (!t_background)
        t_since = SteadyClock::now();
    t_background = true;
}

Scope::~Scope()
{
    t_background = m_outer;
}

bool active()
{
    return t_background;
}

void point()
{
    if (!t_background)
        return;
    const SteadyClock::time_point now = SteadyClock::now();
    if (now - t_since < kSlice)
        return;
    // Returns at once when nothing else waits for this core.
    sched_yield();
    // Read afresh, so time spent off the core is not counted.
    t_since = SteadyClock::now();
}

} // namespace BackgroundYield
