#pragma once

#include "core/clock.h"
#include "core/pending_work.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QThread>

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

// How long a wait for something that is to happen may take before the test gives up. It returns
// as soon as the thing happens, so the limit costs nothing on a quick machine; it is sized for a
// loaded two-core machine running the sanitizers, where a megabyte firmware transfer over loopback
// has taken longer than five seconds.
inline constexpr int kPatienceMs = 60'000;

// Processes events until `condition` holds or `timeoutMs` passes; returns whether it held.
inline bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kPatienceMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}

// Handles every event that is ready now (posted events, timers due, sockets with data), pass after
// pass, until a pass finds none: what the event loop has to do at this moment is done, however slow
// the machine. Never waits for an event still to come; the bound only ends a loop that keeps
// feeding itself.
inline void handleEvents(int maxPasses = 1000)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    for (int pass = 0; pass < maxPasses; ++pass) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher || !dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// Waits until every wait for work handed to another thread (the database's worker, a thread
// pool's job: PendingWork) has its result and every event that is ready is handled: the moment a
// test may move a virtual clock. Returns false when the work has not ended after `timeoutMs`.
inline bool realWorkDone(int timeoutMs = kPatienceMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        handleEvents();
        if (PendingWork::count() == 0)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(1);
    }
}

// Moves `clock` on by `ms` once the real work is done (realWorkDone): a limit on the clock never runs
// out while the work it bounds is still running on another thread. Throws when the work never ends.
inline void advanceAfterWork(VirtualClock &clock, qint64 ms)
{
    if (!realWorkDone())
        throw std::runtime_error("work on another thread did not end: the virtual clock was not moved");
    clock.advance(ms);
}

// As waitUntil, with the virtual clock running: between two looks at `condition` the clock moves on
// by `stepMs`, but only while no real work is pending (PendingWork). However slow the machine, the
// clock stands still while the database's worker or a pool works for what the test waits for.
inline bool waitUntil(VirtualClock &clock, qint64 stepMs, const std::function<bool()> &condition, int timeoutMs = kPatienceMs)
{
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        handleEvents();
        if (condition())
            return true;
        if (deadline.hasExpired())
            return false;
        handleEvents(); // what the look at the condition set off
        if (PendingWork::count() == 0)
            clock.advance(stepMs);
        QThread::msleep(1);
    }
}

namespace detail {

// Awaits `task` and keeps its value or error: QCoro's waitFor does not carry exceptions out.
template<typename T>
QCoro::Task<> settle(QCoro::Task<T> task, std::optional<T> *value, std::exception_ptr *error)
{
    try {
        value->emplace(co_await std::move(task));
    } catch (...) {
        *error = std::current_exception();
    }
}

inline QCoro::Task<> settle(QCoro::Task<> task, std::exception_ptr *error)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *error = std::current_exception();
    }
}

} // namespace detail

// Runs a task to completion on a nested event loop and returns its result, rethrowing its error.
template<typename T>
T runTask(QCoro::Task<T> &&task)
{
    std::exception_ptr error;
    if constexpr (std::is_void_v<T>) {
        QCoro::waitFor(detail::settle(std::move(task), &error));
        if (error)
            std::rethrow_exception(error);
    } else {
        std::optional<T> value;
        QCoro::waitFor(detail::settle(std::move(task), &value, &error));
        if (error)
            std::rethrow_exception(error);
        return std::move(*value);
    }
}
