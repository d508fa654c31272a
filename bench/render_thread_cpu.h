#pragma once

#include <QObject>
#include <QQuickWindow>

#include <pthread.h>
#include <time.h>

#include <atomic>

// The CPU time of the calling thread, in milliseconds.
inline double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The CPU time a window's render thread has used, read from any thread: the threaded render loop
// renders each window on a thread of its own, whose clock is taken from inside it at the first
// frame rendered after this is made (known() says whether one was).
class RenderThreadCpu
{
public:
    explicit RenderThreadCpu(QQuickWindow &window)
    {
        m_connection = QObject::connect(&window, &QQuickWindow::beforeRendering, &window, [this] {
            if (m_known.load())
                return;
            pthread_getcpuclockid(pthread_self(), &m_clock);
            m_known.store(true);
        }, Qt::DirectConnection);
    }
    ~RenderThreadCpu() { QObject::disconnect(m_connection); }
    RenderThreadCpu(const RenderThreadCpu &) = delete;
    RenderThreadCpu &operator=(const RenderThreadCpu &) = delete;

    bool known() const { return m_known.load(); }
    double ms() const
    {
        if (!m_known.load())
            return 0;
        timespec now{};
        clock_gettime(m_clock, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

private:
    QMetaObject::Connection m_connection;
    std::atomic<bool> m_known{false};
    clockid_t m_clock{};
};
