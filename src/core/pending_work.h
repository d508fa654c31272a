#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QFuture>

#include <type_traits>
#include <utility>

// The waits for work handed to another thread (the database's worker, a thread pool), each counted
// from the hand-off until the waiting code has the result back on its own thread. The application
// never reads the count: a test on a virtual clock moves that clock only while it is zero
// (tests/support/wait.h), so that no limit on the clock runs out because real work takes long on a
// busy machine.
namespace PendingWork {

// Counts one wait for as long as it lives; a copy counts as one more.
class Scope
{
public:
    Scope();
    ~Scope();
    Scope(const Scope &);
    Scope &operator=(const Scope &) = default;
};

// The waits under way now, on every thread.
int count();

// Awaits `future` as one counted wait.
template<typename T>
QCoro::Task<T> awaited(QFuture<T> future)
{
    const Scope pending;
    if constexpr (std::is_void_v<T>)
        co_await std::move(future);
    else
        co_return co_await std::move(future);
}

} // namespace PendingWork
