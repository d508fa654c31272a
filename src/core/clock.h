#pragma once

#include <QDateTime>
#include <QObject>
#include <QCoroTask>

#include <functional>
#include <memory>

// A running one-shot or periodic timer. Destroying the handle cancels the timer.
class TimerHandle
{
public:
    virtual ~TimerHandle() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The one seam through which the application reads the time and schedules work. The process uses
// the system clock; tests install a VirtualClock and advance time without waiting.
class Clock
{
public:
    virtual ~Clock() = default;

    // The clock the process uses now (the system clock unless a test installed another).
    static Clock &instance();
    // Installs `clock` as the process clock; nullptr puts the system clock back.
    static void setInstance(Clock *clock);

    virtual QDateTime now() const = 0;
    // The same instant in milliseconds since the epoch. The clocks answer it without making a
    // local date and time, which costs microseconds: hot paths (a reading, a shot) read this.
    virtual qint64 nowMs() const { return now().toMSecsSinceEpoch(); }

    // Runs `callback` once after `ms` milliseconds on the calling thread's event loop.
    [[nodiscard]] virtual std::unique_ptr<TimerHandle> singleShot(int ms, std::function<void()> callback) = 0;
    // Runs `callback` every `ms` milliseconds until the handle is cancelled or destroyed.
    [[nodiscard]] virtual std::unique_ptr<TimerHandle> periodic(int ms, std::function<void()> callback) = 0;

    // Completes after `ms` milliseconds of this clock's time.
    QCoro::Task<> sleep(int ms);
};

class SystemClock final : public Clock
{
public:
    QDateTime now() const override;
    qint64 nowMs() const override;
    std::unique_ptr<TimerHandle> singleShot(int ms, std::function<void()> callback) override;
    std::unique_ptr<TimerHandle> periodic(int ms, std::function<void()> callback) override;
};

// A clock for tests: time stands still until `advance` moves it, firing every timer that falls
// due on the way, in order of due time, with `now()` set to each timer's due time as it fires.
class VirtualClock final : public Clock
{
public:
    explicit VirtualClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    ~VirtualClock() override;

    QDateTime now() const override;
    qint64 nowMs() const override { return m_nowMs; }
    std::unique_ptr<TimerHandle> singleShot(int ms, std::function<void()> callback) override;
    std::unique_ptr<TimerHandle> periodic(int ms, std::function<void()> callback) override;

    void advance(qint64 ms);
    void setNow(const QDateTime &time);
    int pendingTimers() const;

private:
    struct Entry;
    class Handle;
    std::unique_ptr<TimerHandle> schedule(int ms, bool repeat, std::function<void()> callback);

    qint64 m_nowMs;
    quint64 m_nextSequence = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

// Freezes the time on the thread that makes it: while it lives, Clock::instance() on this thread
// answers a clock that stands at `now` and has no timers. Work handed to another thread takes the
// time on the calling thread and freezes it there, so that it never reads the process clock,
// which a test may be advancing on its own thread at the same moment.
class FrozenThreadClock
{
public:
    explicit FrozenThreadClock(QDateTime now);
    ~FrozenThreadClock();
    FrozenThreadClock(const FrozenThreadClock &) = delete;
    FrozenThreadClock &operator=(const FrozenThreadClock &) = delete;

private:
    class Fixed;
    std::unique_ptr<Fixed> m_clock;
    Clock *m_previous;
};

// Installs a VirtualClock as the process clock for the lifetime of this object.
class ScopedVirtualClock
{
public:
    explicit ScopedVirtualClock(QDateTime start = QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    ~ScopedVirtualClock();
    VirtualClock &clock() { return m_clock; }
    VirtualClock *operator->() { return &m_clock; }

private:
    VirtualClock m_clock;
};
