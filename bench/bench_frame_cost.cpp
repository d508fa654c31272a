// What one frame costs this machine's renderer, by what the scene holds. The scoring screen's frame
// (bench_wire_to_pixel) is dear on a software rasteriser; this benchmark prices its ingredients one
// at a time in a window of the same size: texts that share a colour against texts that each have
// their own (every colour is a draw call of its own), and a window area of translucent, opaque and
// rounded fill. Each scene is timed from the render thread's start of a frame to its swap, in turn
// with an empty scene of the same window (the anchor); `over_empty_ms` is what the content adds.

#include "bare_list_window.h"
#include "quick_bench_main.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kTexts = 80;
constexpr int kFramesPerTurn = 40;
constexpr int kTurns = 3;
constexpr int kFrameTimeoutMs = 10000;

enum Scene { Empty, TextsOneColour, TextsOwnColours, TranslucentArea, OpaqueArea, RoundedArea };

// The scene's QML: the ground, its content and the dot that moves to make each frame.
QByteArray sceneQml(Scene scene)
{
    QString content;
    for (int i = 0; i < kTexts && (scene == TextsOneColour || scene == TextsOwnColours); ++i) {
        const QString colour = scene == TextsOneColour
                                   ? QStringLiteral("#ffffff")
                                   : QStringLiteral("#%1%2%3")
                                         .arg(40 + (i * 37) % 200, 2, 16, QLatin1Char('0'))
                                         .arg(40 + (i * 53) % 200, 2, 16, QLatin1Char('0'))
                                         .arg(40 + (i * 91) % 200, 2, 16, QLatin1Char('0'));
        content += QStringLiteral("Text { objectName: \"content\"; x: %1; y: %2; text: \"Value %3\"; color: \"%4\"; "
                                  "font.pixelSize: 14 }\n")
                       .arg((i % 10) * 120 + 10)
                       .arg((i / 10) * 40 + 40)
                       .arg(i)
                       .arg(colour);
    }
    if (scene == TranslucentArea)
        content = QStringLiteral("Rectangle { objectName: \"content\"; anchors.fill: parent; color: Qt.rgba(1, 1, 1, 0.05) }\n");
    if (scene == OpaqueArea)
        content = QStringLiteral("Rectangle { objectName: \"content\"; anchors.fill: parent; color: \"#303030\" }\n");
    if (scene == RoundedArea)
        content = QStringLiteral("Rectangle { objectName: \"content\"; anchors.fill: parent; radius: 8; color: \"#303030\" }\n");
    return QStringLiteral("import QtQuick\nRectangle {\n color: \"#202020\"\n%1"
                          "Rectangle { objectName: \"dot\"; width: 10; height: 10; color: \"red\" }\n}\n")
        .arg(content)
        .toUtf8();
}

int contentExpected(Scene scene)
{
    switch (scene) {
    case Empty:
        return 0;
    case TextsOneColour:
    case TextsOwnColours:
        return kTexts;
    default:
        return 1;
    }
}

// One window showing one scene, its frames timed on the render thread.
class SceneWindow
{
public:
    explicit SceneWindow(Scene scene)
    {
        m_view.setResizeMode(QQuickView::SizeRootObjectToView);
        QQmlComponent component(m_view.engine());
        component.setData(sceneQml(scene), QUrl(QStringLiteral("qrc:/frame_cost/Scene.qml")));
        m_root = qobject_cast<QQuickItem *>(component.create());
        if (!m_root)
            return;
        m_view.setContent(QUrl(), nullptr, m_root);
        m_view.resize(kWidth, kHeight);
        m_dot = m_root->findChild<QQuickItem *>(QStringLiteral("dot"));
        m_content = int(m_root->findChildren<QQuickItem *>(QStringLiteral("content")).size());
        QObject::connect(&m_view, &QQuickWindow::beforeRendering, &m_view,
                         [this] { m_started = Clock::now(); }, Qt::DirectConnection);
        QObject::connect(&m_view, &QQuickWindow::frameSwapped, &m_view, [this] {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - m_started).count();
            std::lock_guard lock(m_mutex);
            if (m_counting)
                m_frameMs.push_back(ms);
            ++m_swapped;
            // Wakes the UI thread sleeping in drawFrames() (the swap is on the render thread).
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] {}, Qt::QueuedConnection);
        }, Qt::DirectConnection);
        m_view.show();
    }

    // The content items the scene holds, as its readiness check counts them.
    int contentItems() const { return m_content; }
    bool ready() const { return m_root && m_dot; }

    // `frames` frames drawn one after the other, each made by moving the dot, the UI thread
    // sleeping between events; false when they did not all come within the timeout.
    bool drawFrames(int frames)
    {
        // The window drawn is put on top: the two windows overlap, and the X server is given only
        // what shows of a window at its swap.
        m_view.raise();
        {
            std::lock_guard lock(m_mutex);
            m_counting = true;
        }
        bool timedOut = false;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, [&timedOut] { timedOut = true; });
        timeout.start(kFrameTimeoutMs);
        const int target = m_swapped.load() + frames;
        for (int step = 1; m_swapped.load() < target && !timedOut; ++step) {
            const int before = m_swapped.load();
            m_dot->setX((step * 7) % (kWidth - 10));
            while (m_swapped.load() == before && !timedOut)
                QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        std::lock_guard lock(m_mutex);
        m_counting = false;
        return m_swapped.load() >= target;
    }

    // Settles the window: its first frames (the glyph caches, the pipelines) are not counted.
    bool settle()
    {
        if (!drawFrames(10))
            return false;
        std::lock_guard lock(m_mutex);
        m_frameMs.clear();
        return true;
    }

    std::vector<double> frameMs()
    {
        std::lock_guard lock(m_mutex);
        return m_frameMs;
    }

private:
    using Clock = std::chrono::steady_clock;

    QQuickView m_view;
    QQuickItem *m_root = nullptr;
    QQuickItem *m_dot = nullptr;
    int m_content = 0;
    Clock::time_point m_started; // written and read on the render thread only
    std::mutex m_mutex;
    bool m_counting = false;
    std::vector<double> m_frameMs;
    std::atomic<int> m_swapped{0};
};

// The first windows a process draws are more than twice as dear as later ones with the same scene
// (14 against 6 ms for the texts in their own colours here): until glibc's allocator has raised its
// thresholds, the memory a frame frees goes back to the system and is faulted in again at the next
// (a larger trim threshold or top pad takes the difference away). A window drawn first makes every
// scene's figure the settled one, whichever runs first.
bool warmedUp()
{
    static const bool warm = [] {
        SceneWindow window(TextsOwnColours);
        return window.ready() && window.drawFrames(2 * kFramesPerTurn);
    }();
    return warm;
}

void BM_FrameCost(benchmark::State &state, Scene scene)
{
    if (!warmedUp()) {
        state.SkipWithError("the warm-up window presented no frames (run under xvfb-run)");
        return;
    }
    for (auto _ : state) {
        SceneWindow content(scene);
        SceneWindow empty(Empty);
        if (!content.ready() || !empty.ready() || content.contentItems() != contentExpected(scene)) {
            state.SkipWithError("the scene did not hold its content (run under xvfb-run)");
            return;
        }
        if (!content.settle() || !empty.settle()) {
            state.SkipWithError("a window presented no frames within 10 s");
            return;
        }
        // In turns, so a change in the machine's load falls on both alike.
        for (int turn = 0; turn < kTurns; ++turn) {
            if (!content.drawFrames(kFramesPerTurn) || !empty.drawFrames(kFramesPerTurn)) {
                state.SkipWithError("a window presented no frames within 10 s");
                return;
            }
        }
        const double contentMs = medianOf(content.frameMs());
        const double emptyMs = medianOf(empty.frameMs());
        state.counters["frame_ms"] = contentMs;
        state.counters["empty_frame_ms"] = emptyMs;
        state.counters["over_empty_ms"] = contentMs - emptyMs;
        state.SetIterationTime(contentMs / 1e3);
    }
}
#define FRAME_COST(name, scene) \
    BENCHMARK_CAPTURE(BM_FrameCost, name, scene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
FRAME_COST(empty, Empty);
FRAME_COST(texts_one_colour, TextsOneColour);
FRAME_COST(texts_own_colours, TextsOwnColours);
FRAME_COST(translucent_window_area, TranslucentArea);
FRAME_COST(opaque_window_area, OpaqueArea);
FRAME_COST(rounded_window_area, RoundedArea);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv);
}
