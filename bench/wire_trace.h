#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <vector>

// A timeline of one shot's road, for finding where its time goes: socket notifications, the
// window's update requests and the steps of each frame (polished, synchronised, rendered,
// swapped), stamped from the moment the shot's bytes were written. Written as CSV lines
// "shot,event,ms" to the file named by TARVEX_WIRE_TRACE.
class WireTrace : public QObject
{
public:
    using Clock = std::chrono::steady_clock;

    WireTrace(QQuickWindow &window, const char *path)
        : m_window(window)
        , m_file(std::fopen(path, "w"))
    {
        QCoreApplication::instance()->installEventFilter(this);
        const auto on = [this](const char *name) { return [this, name] { mark(name); }; };
        connect(&window, &QQuickWindow::afterAnimating, this, on("polished"), Qt::DirectConnection);
        connect(&window, &QQuickWindow::beforeSynchronizing, this, on("sync_begin"), Qt::DirectConnection);
        connect(&window, &QQuickWindow::afterSynchronizing, this, on("sync_end"), Qt::DirectConnection);
        connect(&window, &QQuickWindow::beforeRendering, this, on("render_begin"), Qt::DirectConnection);
        connect(&window, &QQuickWindow::afterRendering, this, on("render_end"), Qt::DirectConnection);
        connect(&window, &QQuickWindow::frameSwapped, this, on("swapped"), Qt::DirectConnection);
    }
    ~WireTrace() override
    {
        QCoreApplication::instance()->removeEventFilter(this);
        if (m_file)
            std::fclose(m_file);
    }

    // A new shot: its bytes are written now.
    void begin(int shot)
    {
        std::lock_guard lock(m_mutex);
        m_shot = shot;
        m_origin = Clock::now();
        m_open = true;
    }
    void mark(const char *event)
    {
        const auto now = Clock::now();
        std::lock_guard lock(m_mutex);
        if (!m_open || !m_file)
            return;
        std::fprintf(m_file, "%d,%s,%.3f\n", m_shot, event, std::chrono::duration<double, std::milli>(now - m_origin).count());
    }
    void end()
    {
        std::lock_guard lock(m_mutex);
        m_open = false;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::SockAct)
            mark("socket");
        else if (event->type() == QEvent::UpdateRequest && watched == &m_window)
            mark("update_request");
        return false;
    }

private:
    QQuickWindow &m_window;
    std::FILE *m_file;
    std::mutex m_mutex;
    int m_shot = 0;
    Clock::time_point m_origin;
    bool m_open = false;
};
