/*
 * Answers the time and runs timers from one of three sources: Clock::instance() prefers the
 * calling thread's frozen clock, then the installed process clock, then the system clock. System
 * timers are QTimers, fired by the event loop. Virtual timers are entries in a list that advance()
 * fires on its caller's stack, so no event loop is needed. sleep() is built on singleShot() and so
 * follows whichever clock it was called on.
 */
#include "core/clock.h"

#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {

SystemClock &systemClock()
{
    static SystemClock clock;
    return clock;
}

// Not owned: an installed clock must be replaced here before it is destroyed.
Clock *g_clock = nullptr;
// The frozen clock of this thread, when one is installed.
thread_local Clock *t_frozen = nullptr;

class QtTimerHandle final : public TimerHandle
{
public:
    QtTimerHandle(int ms, bool repeat, std::function<void()> callback)
        : m_timer(std::make_unique<QTimer>())
    {
        m_timer->setSingleShot(!repeat);
        m_timer->setTimerType(Qt::PreciseTimer);
        // The timer is its own context object, so the callback runs on the timer's thread and the
        // connection ends with the timer.
        QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), std::move(callback));
        m_timer->start(std::max(0, ms));
    }
    ~QtTimerHandle() override
    {
        // The handle may be dropped from inside the timer's own timeout (a sleeping coroutine that
        // resumes and finishes): let the event loop delete the timer.
        m_timer->stop();
        m_timer.release()->deleteLater();
    }
    void cancel() override { m_timer->stop(); }
    bool isActive() const override { return m_timer->isActive(); }

private:
    std::unique_ptr<QTimer> m_timer;
};

// Suspends a coroutine until a timer of `clock` fires; resumes it from the timer's callback, so a
// virtual clock's advance() runs the rest of the coroutine at once.
struct SleepAwaiter
{
    Clock *clock;
    int ms;
    std::unique_ptr<TimerHandle> handle;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        // The handle lives in the awaiter, inside the coroutine's frame, so destroying the
        // suspended coroutine also stops the timer.
        handle = clock->singleShot(ms, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

Clock &Clock::instance()
{
    if (t_frozen)
        return *t_frozen;
    return g_clock ? *g_clock : systemClock();
}

class FrozenThreadClock::Fixed final : public Clock
{
public:
    explicit Fixed(QDateTime now)
        : m_now(std::move(now))
    {
    }
    QDateTime now() const override { return m_now; }
    std::unique_ptr<TimerHandle> singleShot(int, std::function<void()>) override
    {
        throw std::logic_error("no timers on a thread with a frozen clock");
    }
    std::unique_ptr<TimerHandle> periodic(int, std::function<void()>) override
    {
        throw std::logic_error("no timers on a thread with a frozen clock");
    }

private:
    QDateTime m_now;
};

FrozenThreadClock::FrozenThreadClock(QDateTime now)
    : m_clock(std::make_unique<Fixed>(std::move(now)))
    , m_previous(t_frozen)
{
    t_frozen = m_clock.get();
}

FrozenThreadClock::~FrozenThreadClock()
{
    // Puts an enclosing freeze back, so these objects nest; they must end in reverse order on the
    // thread that made them.
    t_frozen = m_previous;
}

void Clock::setInstance(Clock *clock)
{
    g_clock = clock;
}

QCoro::Task<> Clock::sleep(int ms)
{
    co_await SleepAwaiter{this, ms, nullptr};
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::nowMs() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

std::unique_ptr<TimerHandle> SystemClock::singleShot(int ms, std::function<void()> callback)
{
    return std::make_unique<QtTimerHandle>(ms, false, std::move(callback));
}

std::unique_ptr<TimerHandle> SystemClock::periodic(int ms, std::function<void()> callback)
{
    return std::make_unique<QtTimerHandle>(ms, true, std::move(callback));
}

// Shared by the clock's list and the Handle, so either may go first. Cancelling only clears
// `active`; advance() drops the entry later.
struct VirtualClock::Entry
{
    qint64 dueMs = 0;
    qint64 periodMs = 0;
    quint64 sequence = 0;
    bool active = true;
    std::function<void()> callback;
};

class VirtualClock::Handle final : public TimerHandle
{
public:
    explicit Handle(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~Handle() override { cancel(); }
    void cancel() override { m_entry->active = false; }
    bool isActive() const override { return m_entry->active; }

private:
    std::shared_ptr<Entry> m_entry;
};

VirtualClock::VirtualClock(QDateTime start) : m_nowMs(start.toMSecsSinceEpoch()) {}

VirtualClock::~VirtualClock() = default;

QDateTime VirtualClock::now() const
{
    return QDateTime::fromMSecsSinceEpoch(m_nowMs);
}

std::unique_ptr<TimerHandle> VirtualClock::singleShot(int ms, std::function<void()> callback)
{
    return schedule(ms, false, std::move(callback));
}

std::unique_ptr<TimerHandle> VirtualClock::periodic(int ms, std::function<void()> callback)
{
    return schedule(ms, true, std::move(callback));
}

std::unique_ptr<TimerHandle> VirtualClock::schedule(int ms, bool repeat, std::function<void()> callback)
{
    auto entry = std::make_shared<Entry>();
    const qint64 delay = std::max(0, ms);
    entry->dueMs = m_nowMs + delay;
    // At least 1: a period of 0 marks a one-shot, and a repeating entry whose due time stood still
    // would keep advance() looping forever.
    entry->periodMs = repeat ? std::max<qint64>(1, delay) : 0;
    entry->sequence = m_nextSequence++;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return std::make_unique<Handle>(entry);
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_nowMs + std::max<qint64>(0, ms);
    for (;;) {
        std::erase_if(m_entries, [](const auto &e) { return !e->active; });
        auto next = std::min_element(m_entries.begin(), m_entries.end(), [](const auto &a, const auto &b) {
            return a->dueMs != b->dueMs ? a->dueMs < b->dueMs : a->sequence < b->sequence;
        });
        if (next == m_entries.end() || (*next)->dueMs > target)
            break;
        // Holds the entry while its callback runs, which may schedule timers and so reallocate the
        // list `next` points into.
        std::shared_ptr<Entry> entry = *next;
        m_nowMs = entry->dueMs;
        // Rescheduled before the callback runs, and with a new sequence, so it goes behind timers
        // already waiting for the same instant. From time 0, periodic(100) under advance(250)
        // fires at 100 and 200; the clock then stands at 250 with 300 due next.
        if (entry->periodMs > 0) {
            entry->dueMs += entry->periodMs;
            entry->sequence = m_nextSequence++;
        } else {
            entry->active = false;
        }
        auto callback = entry->callback; // the callback may cancel its own timer
        callback();
    }
    m_nowMs = target;
}

// Moves the time without firing anything. Due times stay absolute, so timers that are now overdue
// run at the next advance(), even advance(0).
void VirtualClock::setNow(const QDateTime &time)
{
    m_nowMs = time.toMSecsSinceEpoch();
}

int VirtualClock::pendingTimers() const
{
    // Counted by flag because cancelled entries stay listed until advance() next runs.
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->active; }));
}

ScopedVirtualClock::ScopedVirtualClock(QDateTime start) : m_clock(std::move(start))
{
    Clock::setInstance(&m_clock);
}

ScopedVirtualClock::~ScopedVirtualClock()
{
    // Leaves the system clock in place, whatever was installed before.
    Clock::setInstance(nullptr);
}

