#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>

// The first frame a window presents whose scene holds some content. `holds` is asked on the UI
// thread just before each frame's scene is synchronised to the renderer (afterAnimating); the
// frame that was synchronised after it held is the one whose swap counts. A frame synchronised
// earlier but swapped later (the threaded render loop swaps on its own thread) never counts.
class PresentedFrame
{
public:
    using Clock = std::chrono::steady_clock;

    PresentedFrame(QQuickWindow &window, std::function<bool()> holds)
        : m_window(window)
        , m_holds(std::move(holds))
    {
        m_connections[0] = QObject::connect(&window, &QQuickWindow::afterAnimating, &window, [this] {
            if (!m_heldBeforeSync && m_holds())
                m_heldBeforeSync = true;
        }, Qt::DirectConnection);
        m_connections[1] = QObject::connect(&window, &QQuickWindow::afterSynchronizing, &window, [this] {
            if (m_heldBeforeSync)
                m_synced = true;
        }, Qt::DirectConnection);
        m_connections[2] = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] {
            if (m_synced && !m_presented) {
                m_presentedAt = Clock::now();
                m_presented = true;
                // Wakes a UI thread blocked in waitIdle() (the threaded render loop swaps on its own thread).
                QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
            }
        }, Qt::DirectConnection);
    }
    ~PresentedFrame()
    {
        for (const auto &connection : m_connections)
            QObject::disconnect(connection);
    }
    PresentedFrame(const PresentedFrame &) = delete;
    PresentedFrame &operator=(const PresentedFrame &) = delete;

    // Runs the event loop until such a frame was presented; nothing when none was within
    // `timeoutMs`. A frame is asked for now and then, so content that arrives between frames of an
    // otherwise still scene is still presented.
    std::optional<Clock::time_point> wait(int timeoutMs = 30000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_presented && waited.elapsed() < timeoutMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!m_heldBeforeSync)
                m_window.update();
        }
        if (!m_presented)
            return std::nullopt;
        return m_presentedAt;
    }

    // The same without asking for frames and without spinning: the UI thread sleeps until an
    // event comes, so its CPU time is what the scene itself costs. A scene that never asks for
    // a frame after its content changed times out here.
    std::optional<Clock::time_point> waitIdle(int timeoutMs)
    {
        bool timedOut = false;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [&timedOut] { timedOut = true; });
        timeout.start(timeoutMs);
        while (!m_presented && !timedOut)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!m_presented)
            return std::nullopt;
        return m_presentedAt;
    }

private:
    QQuickWindow &m_window;
    std::function<bool()> m_holds;
    QMetaObject::Connection m_connections[3];
    std::atomic<bool> m_heldBeforeSync{false};
    std::atomic<bool> m_synced{false};
    std::atomic<bool> m_presented{false};
    Clock::time_point m_presentedAt;
};

// The visual tree below `root` (a window's or an item's), depth first: the items a view makes
// through a Loader or as a list's delegates are not QObject children of the view, but they are
// always its visual children.
template<typename Visit>
bool anyVisualItem(QQuickItem *root, Visit visit)
{
    if (!root)
        return false;
    if (visit(root))
        return true;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children)
        if (anyVisualItem(child, visit))
            return true;
    return false;
}

inline QQuickItem *visualRoot(QObject *root)
{
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        return window->contentItem();
    return qobject_cast<QQuickItem *>(root);
}

// The item named `objectName` in the visual tree below `root`, when it is visible with an area.
inline QQuickItem *shownItem(QObject *root, const QString &objectName)
{
    QQuickItem *found = nullptr;
    anyVisualItem(visualRoot(root), [&](QQuickItem *item) {
        if (item->objectName() != objectName || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
            return false;
        found = item;
        return true;
    });
    return found;
}

// True when a visible item below `item` (or `item` itself) shows exactly `text`.
inline bool showsText(QQuickItem *item, const QString &text)
{
    if (!item || !item->isVisible())
        return false;
    if (item->property("text").toString() == text)
        return true;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        if (showsText(child, text))
            return true;
    return false;
}

// The end of a start-up side of cold_start.sh: waits up to 30 s for `frame`, prints the wall-clock
// time of its presentation in nanoseconds since the epoch ("presented_ns=...") and ends the
// process at once (0), or says that `what` never showed (1).
[[noreturn]] inline void reportPresentedFrameAndExit(PresentedFrame &frame, const char *what)
{
    const auto presented = frame.wait(30000);
    if (!presented) {
        std::fprintf(stderr, "no frame showed %s within 30 s\n", what);
        std::_Exit(1);
    }
    const auto wall = std::chrono::system_clock::now() - (PresentedFrame::Clock::now() - *presented);
    std::printf("presented_ns=%lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(wall.time_since_epoch()).count()));
    std::fflush(stdout);
    std::_Exit(0);
}
