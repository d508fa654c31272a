// Wire to pixel in the application as main() starts it (its composition root and start, a
// practice of 10 m air pistol opened at start, the real window under Xvfb, the fake target on the
// target's own address inside scripts/netns-run.sh): for each of the 999 shots of a practice,
// from the target's bytes written to the socket to the first presented frame whose scene already
// holds that shot (a target page on show drawing the flow's newest shot), and the UI thread's CPU
// for the whole shot (reading the socket, the link, the match flow, the views and the frame's
// preparation, up to the shot's committed save).
//
// The anchor, in the same run and shot by shot in turn with the application: a bare Qt Quick
// window with its own socket to a second fake target, fed the same bytes, which reads the shot's
// position and moves a dot there; timed from the write to the first presented frame whose scene
// has the dot at that position, and its UI thread's CPU over the same span.
//
// Both wait for their frame without spinning or asking for frames: the UI thread sleeps until an
// event comes. Figures: p50 and p99 over shots 1-50 and 950-999, the 1st and the 999th shot, and
// the frames each window presents a second while nothing is fed to it, once the application's
// has come to rest (over one swell of its logo), before and after the shots. A second run writes
// 60 shots at a shooter's pace, each once the window has come to rest after the one before.

#include "dot_window.h"
#include "idle_frames.h"
#include "newest_shot_drawn.h"
#include "presented_frame.h"
#include "scene_fill.h"
#include "wire_trace.h"

#include "app/application_root.h"
#include "app/application_start.h"
#include "scoring_screen/link_response_check.h"
#include "scoring_screen/link_supervision.h"
#include "scoring_screen/message_log.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "link/connection_handler.h"
#include "match/match_flow.h"
#include "match/session_saver.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/scoring_screen_states.h"
#include "shell/tarvex_application.h"
#include "target/target_page_item.h"

#include "bench_failures.h"
#include "fake_target.h"

#include <QLocale>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tarvex_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_PlayersPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ReviewPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_AnalysisPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)

namespace {

constexpr int kShots = 999;
constexpr int kWindow = 50; // shots in each of the early and late groups
constexpr int kFrameTimeoutMs = 5000;
// Idle frames are counted over one whole swell of the scoring screen's logo, its slowest
// movement while nothing happens.
constexpr int kIdleSpanMs = 12000;

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double msBetween(PresentedFrame::Clock::time_point from, PresentedFrame::Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Runs the event loop, sleeping between events, until `done` holds; false after `timeoutMs`.
bool idleUntil(const std::function<bool()> &done, int timeoutMs)
{
    bool timedOut = false;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&timedOut] { timedOut = true; });
    timeout.start(timeoutMs);
    while (!done() && !timedOut)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}

struct ShotFigures
{
    std::vector<double> latencyMs;
    std::vector<double> cpuMs;
};

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

void report(benchmark::State &state, const char *name, const ShotFigures &figures)
{
    const auto group = [&](const std::vector<double> &all, size_t from) {
        return std::vector<double>(all.begin() + long(from), all.begin() + long(from + kWindow));
    };
    const std::string n(name);
    const std::vector<double> earlyLatency = group(figures.latencyMs, 0);
    const std::vector<double> lateLatency = group(figures.latencyMs, kShots - kWindow);
    state.counters[n + "_1st_ms"] = figures.latencyMs.front();
    state.counters[n + "_999th_ms"] = figures.latencyMs.back();
    state.counters[n + "_p50_1to50_ms"] = percentile(earlyLatency, 0.5);
    state.counters[n + "_p99_1to50_ms"] = percentile(earlyLatency, 0.99);
    state.counters[n + "_p50_950to999_ms"] = percentile(lateLatency, 0.5);
    state.counters[n + "_p99_950to999_ms"] = percentile(lateLatency, 0.99);
    // Of 50 shots the 99th percentile is the slowest one; over the whole run (the first shot, which
    // also sets up the page, left out) it is the 99th percentile proper.
    state.counters[n + "_p99_ms"] = percentile({figures.latencyMs.begin() + 1, figures.latencyMs.end()}, 0.99);
    state.counters[n + "_p50_ms"] = percentile({figures.latencyMs.begin() + 1, figures.latencyMs.end()}, 0.5);
    state.counters[n + "_cpu_1st_ms"] = figures.cpuMs.front();
    state.counters[n + "_cpu_999th_ms"] = figures.cpuMs.back();
    state.counters[n + "_cpu_p50_1to50_ms"] = percentile(group(figures.cpuMs, 0), 0.5);
    state.counters[n + "_cpu_p50_950to999_ms"] = percentile(group(figures.cpuMs, kShots - kWindow), 0.5);
}

// The application as main() starts it with a practice opened at start, connected to a fake target
// on the target's address, and the anchor's window beside it connected to a second fake target.
// With TARVEX_WIRE_TRACE set, each shot's timeline goes to that file (`traceSuffix` appended),
// the anchor's to the same name with ".bare".
class WireBench
{
public:
    // False, with the reason given to `state`, when either side could not be made ready.
    bool open(benchmark::State &state, const QByteArray &traceSuffix)
    {
        if (!m_target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort)) {
            state.SkipWithError("the target's address is not here (run inside scripts/netns-run.sh under xvfb-run)");
            return false;
        }
        m_target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Bench")"), QByteArrayLiteral("Bench"));
        if (!m_anchorTarget.listen()) {
            state.SkipWithError("no loopback port for the anchor's target");
            return false;
        }
        m_engine.addImportPath(QStringLiteral("qrc:/"));
        m_root.attachEngine(m_engine);
        GuardedZone::spawn(startApplication(&m_engine, &m_root));
        if (!idleUntil([&] { return !m_engine.rootObjects().isEmpty(); }, 30000)) {
            state.SkipWithError("the application made no window within 30 s");
            return false;
        }
        window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().constFirst());
        window->resize(1280, 800);
        QObject::connect(window, &QQuickWindow::frameSwapped, window, [this] { ++m_frames; }, Qt::DirectConnection);
        const bool connected = idleUntil([&] {
            QQuickItem *home = shownItem(window, QStringLiteral("homeScreen"));
            screen = home ? qvariant_cast<HomeScreenState *>(home->property("screen")) : nullptr;
            return screen && screen->linkSupervision()->isConnected() && screen->linkSupervision()->responseCheck()->hasReceivedResponse();
        }, 30000);
        if (!connected) {
            state.SkipWithError("the scoring screen did not show connected to the target within 30 s");
            return false;
        }
        if (!m_anchor.open(m_anchorTarget)) {
            state.SkipWithError("the anchor's window or its socket did not open");
            return false;
        }
        if (!m_anchorTarget.waitForClient()) {
            state.SkipWithError("the anchor's target saw no client");
            return false;
        }
        // Let both windows settle (first frames, fonts, the connection's own messages).
        idleUntil([] { return false; }, 1000);

        flow = screen->matchFlow();
        if (qEnvironmentVariableIsSet("TARVEX_WIRE_TRACE")) {
            m_tracePath = qgetenv("TARVEX_WIRE_TRACE") + traceSuffix;
            m_trace = std::make_unique<WireTrace>(*window, m_tracePath.constData());
            QObject::connect(screen->linkSupervision()->connectionHandler(), &ConnectionHandler::shotsReceived, m_trace.get(),
                             [this] { m_trace->mark("shot_handled"); });
            QObject::connect(&flow->saver(), &SessionSaver::idle, m_trace.get(), [this] { m_trace->mark("saved"); });
            m_bareTrace = std::make_unique<WireTrace>(*m_anchor.window, (m_tracePath + ".bare").constData());
        }
        return true;
    }

    ~WireBench()
    {
        if (!screen)
            return;
        screen->dispose();
        idleUntil([&] { return !flow || !flow->saver().isSaving(); }, 5000);
    }

    // The frames the application's and the anchor's windows present a second with nothing fed,
    // as `app_<counter>` and `bare_<counter>`, counted once the application's window has come to
    // rest, over one whole swell of the logo: each is a whole render that a shot arriving
    // meanwhile waits behind. With a trace, the animations running meanwhile go to the trace's
    // file with `listSuffix`. False, with the reason given to `state`, when the window did not
    // come to rest.
    bool countIdleFrames(benchmark::State &state, const std::string &counter, const char *listSuffix)
    {
        if (!atRest()) {
            state.SkipWithError("the window did not come to rest within 5 s, so it is not idle");
            return false;
        }
        const std::vector<double> perSecond = idleFramesPerSecond({window, m_anchor.window}, kIdleSpanMs);
        state.counters["app_" + counter] = perSecond[0];
        state.counters["bare_" + counter] = perSecond[1];
        if (!m_trace)
            return true;
        if (std::FILE *list = std::fopen((m_tracePath + listSuffix).constData(), "w")) {
            for (const QString &animation : runningAnimations(*window))
                std::fprintf(list, "%s\n", qPrintable(animation));
            std::fclose(list);
        }
        return true;
    }

    // Shot `i` (from 0) written to the application: from the write to the frame whose target page
    // on show draws the flow's newest shot, then until its save has ended. False, with the reason
    // given to `state`, when either did not come within 5 s.
    bool appShot(benchmark::State &state, int i, ShotFigures &figures)
    {
        const QByteArray bytes = shotBytes(i);
        // The check's own CPU is kept apart and taken off the shot's cost.
        double checkCpu = 0;
        const int before = flow->book()->matchShotsFired();
        PresentedFrame appFrame(*window, [&] {
            const double from = threadCpuMs();
            const bool drawn = newestShotDrawn(*window, *flow, before);
            checkCpu += threadCpuMs() - from;
            if (drawn && m_trace)
                m_trace->mark("held");
            return drawn;
        });
        // The animations still running as the shot is written: each holds a frame on its way.
        const QStringList running = m_trace ? runningAnimations(*window) : QStringList();
        const double cpu = threadCpuMs();
        if (m_trace) {
            m_trace->begin(i + 1);
            for (const QString &animation : running)
                m_trace->mark(qPrintable(QStringLiteral("running ") + animation));
        }
        const auto sent = PresentedFrame::Clock::now();
        m_target.send(bytes);
        const auto appShown = appFrame.waitIdle(kFrameTimeoutMs);
        const bool saved = idleUntil([&] { return !flow->saver().isSaving() && !flow->saver().hasPendingSave(); },
                                     kFrameTimeoutMs);
        if (!appShown || !saved) {
            int pages = 0;
            int drawn = 0;
            anyVisualItem(window->contentItem(), [&](QQuickItem *item) {
                auto *page = qobject_cast<TargetPageItem *>(item);
                if (page && page->isVisible() && page->painter()) {
                    ++pages;
                    drawn += int(page->painter()->shots.size());
                }
                return false;
            });
            const std::string why = appShown ? "a shot's save did not end within 5 s"
                                             : "shot " + std::to_string(i + 1) + " was not drawn within 5 s (the flow holds "
                                                   + std::to_string(flow->book()->matchShotsFired()) + " shots, " + std::to_string(pages)
                                                   + " pages on show draw " + std::to_string(drawn) + ", the newest drawn: "
                                                   + (newestShotDrawn(*window, *flow, before) ? "yes" : "no") + ")";
            state.SkipWithError(why.c_str());
            return false;
        }
        if (m_trace) {
            m_trace->mark("presented_wait_end");
            m_trace->end();
        }
        figures.latencyMs.push_back(msBetween(sent, *appShown));
        figures.cpuMs.push_back(threadCpuMs() - cpu - checkCpu);
        return true;
    }

    // The same bytes to the anchor: the frame with the dot where they put it.
    bool bareShot(benchmark::State &state, int i, ShotFigures &figures)
    {
        const QByteArray bytes = shotBytes(i);
        const QPointF expected = m_anchor.expectShot(shotX(i), shotY(i));
        double checkCpu = 0;
        PresentedFrame bareFrame(*m_anchor.window, [&] {
            const double from = threadCpuMs();
            const bool drawn = m_anchor.dot->position() == expected;
            checkCpu += threadCpuMs() - from;
            if (drawn && m_bareTrace)
                m_bareTrace->mark("held");
            return drawn;
        });
        const double cpu = threadCpuMs();
        if (m_bareTrace)
            m_bareTrace->begin(i + 1);
        const auto sent = PresentedFrame::Clock::now();
        m_anchorTarget.send(bytes);
        const auto bareShown = bareFrame.waitIdle(kFrameTimeoutMs);
        if (!bareShown) {
            state.SkipWithError("the anchor's dot was not drawn within 5 s");
            return false;
        }
        if (m_bareTrace)
            m_bareTrace->end();
        figures.latencyMs.push_back(msBetween(sent, *bareShown));
        figures.cpuMs.push_back(threadCpuMs() - cpu - checkCpu);
        return true;
    }

    // The application's window at rest after a shot: the data indicator gone out and every
    // animation that comes to an end ended.
    bool atRest() const
    {
        return idleUntil([&] { return !screen->messageLog()->isDataActive() && !endingAnimationRuns(*window); },
                         kFrameTimeoutMs);
    }

    // Frames the application's window has presented since it opened (counted on the render
    // thread).
    int framesPresented() const { return m_frames.load(); }
    // Window areas filled by the application's and the anchor's current scenes.
    double appFill() const { return windowAreasFilled(*window); }
    double bareFill() const { return windowAreasFilled(*m_anchor.window); }

    QQuickWindow *window = nullptr;
    HomeScreenState *screen = nullptr;
    MatchFlow *flow = nullptr;

private:
    static double shotX(int i) { return ((i * 7) % 11 - 5) * 1.9; }
    static double shotY(int i) { return ((i * 3) % 9 - 4) * 1.6; }
    static QByteArray shotBytes(int i) { return FakeTarget::shotMessage(shotX(i), shotY(i)); }

    std::atomic<int> m_frames{0};
    FakeTarget m_target;
    FakeTarget m_anchorTarget;
    ApplicationRoot m_root{ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m"))};
    QQmlApplicationEngine m_engine;
    DotWindow m_anchor;
    QByteArray m_tracePath;
    std::unique_ptr<WireTrace> m_trace;
    std::unique_ptr<WireTrace> m_bareTrace;
};

void BM_WireToPixel999ShotPractice(benchmark::State &state)
{
    for (auto _ : state) {
        WireBench bench;
        if (!bench.open(state, QByteArray()))
            return;
        if (!bench.countIdleFrames(state, "idle_frames_per_s", ".idle"))
            return;
        ShotFigures app;
        ShotFigures bare;
        for (int i = 0; i < kShots; ++i) {
            if (!bench.appShot(state, i, app) || !bench.bareShot(state, i, bare))
                return;
        }
        if (bench.flow->book()->matchShotsFired() != kShots) {
            state.SkipWithError("the practice did not hold every shot");
            return;
        }
        report(state, "app", app);
        report(state, "bare", bare);
        if (!bench.countIdleFrames(state, "idle_frames_per_s_after", ".idle_after"))
            return;
        state.counters["ratio_p99_950to999"] = percentile({app.latencyMs.end() - kWindow, app.latencyMs.end()}, 0.99)
                                               / percentile({bare.latencyMs.end() - kWindow, bare.latencyMs.end()}, 0.99);
        state.counters["cpu_ratio_p50_950to999"] = percentile({app.cpuMs.end() - kWindow, app.cpuMs.end()}, 0.5)
                                                   / percentile({bare.cpuMs.end() - kWindow, bare.cpuMs.end()}, 0.5);
        state.SetIterationTime(percentile(app.latencyMs, 0.5) / 1e3);
    }
}
BENCHMARK(BM_WireToPixel999ShotPractice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// A shooter's pace: each shot written only once the window has come to rest after the one before
// (its data indicator out, every animation that ends ended) and a further pause of 0.3 to 1.2 s, so a shot
// lands at any moment of whatever the idle window still draws. The 999-shot run above writes
// each shot as soon as the one before is saved, while the data indicator still pulses.
// Also counted here: the frames the idle window presents a second before the shots, the frames a
// shot costs (from its write until the window is at rest again) and the window areas one frame
// fills (bench/scene_fill.h), each beside the anchor's where it has one.
void BM_WireToPixelAtShootersPace(benchmark::State &state)
{
    constexpr int kPacedShots = 60;
    for (auto _ : state) {
        WireBench bench;
        if (!bench.open(state, QByteArrayLiteral(".paced")))
            return;
        if (!bench.countIdleFrames(state, "idle_frames_per_s", ".paced_idle"))
            return;
        ShotFigures app;
        ShotFigures bare;
        // Frames the application presents from a shot's write until it is at rest again, and the
        // window areas its scene fills once the shot is shown.
        std::vector<double> framesPerShot;
        std::vector<double> appFill;
        std::vector<double> bareFill;
        for (int i = 0; i < kPacedShots; ++i) {
            const int pauseMs = 300 + (i * 397) % 900;
            idleUntil([] { return false; }, pauseMs);
            const int framesBefore = bench.framesPresented();
            if (!bench.appShot(state, i, app) || !bench.bareShot(state, i, bare))
                return;
            appFill.push_back(bench.appFill());
            bareFill.push_back(bench.bareFill());
            if (!bench.atRest()) {
                state.SkipWithError("the window did not come to rest within 5 s after a shot");
                return;
            }
            framesPerShot.push_back(bench.framesPresented() - framesBefore);
        }
        if (const QByteArray path = qgetenv("TARVEX_WIRE_TRACE"); !path.isEmpty()) {
            if (std::FILE *list = std::fopen((path + ".paced_fill").constData(), "w")) {
                for (const QString &line : largestFills(*bench.window))
                    std::fprintf(list, "%s\n", qPrintable(line));
                std::fclose(list);
            }
        }
        state.counters["app_frames_per_shot_p50"] = percentile(framesPerShot, 0.5);
        state.counters["app_frames_per_shot_max"] = percentile(framesPerShot, 1.0);
        state.counters["app_fill_window_areas"] = percentile(appFill, 0.5);
        state.counters["bare_fill_window_areas"] = percentile(bareFill, 0.5);
        for (const auto &[name, figures] : {std::pair{"app", &app}, std::pair{"bare", &bare}}) {
            const std::string n(name);
            state.counters[n + "_p50_ms"] = percentile(figures->latencyMs, 0.5);
            state.counters[n + "_p90_ms"] = percentile(figures->latencyMs, 0.9);
            state.counters[n + "_max_ms"] = percentile(figures->latencyMs, 1.0);
            state.counters[n + "_cpu_p50_ms"] = percentile(figures->cpuMs, 0.5);
        }
        state.counters["cpu_ratio_p50"] = percentile(app.cpuMs, 0.5) / percentile(bare.cpuMs, 0.5);
        state.SetIterationTime(percentile(app.latencyMs, 0.5) / 1e3);
    }
}
BENCHMARK(BM_WireToPixelAtShootersPace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    TarvexApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    benchmark::Initialize(&argc, argv);
    return runBenchmarksCountingFailures();
}
