#pragma once

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QThread>

#include <exception>
#include <functional>
#include <optional>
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
