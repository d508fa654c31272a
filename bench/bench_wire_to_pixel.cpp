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
// event comes. Figures: p50 and p99 over shots 1-50 and 950-999, the 1st and the 999th shot.

#include "dot_window.h"
#include "newest_shot_drawn.h"
#include "presented_frame.h"
#include "wire_trace.h"

#include "app/application_root.h"
#include "app/application_start.h"
#include "core/guarded_zone.h"
#include "core/text_format.h"
#include "link/connection_handler.h"
#include "match/match_flow.h"
#include "match/session_saver.h"
#include "scoring_screen/home_screen_state.h"
#include "scoring_screen/link_supervision.h"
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
    state.counters[n + "_cpu_1st_ms"] = figures.cpuMs.front();
    state.counters[n + "_cpu_999th_ms"] = figures.cpuMs.back();
    state.counters[n + "_cpu_p50_1to50_ms"] = percentile(group(figures.cpuMs, 0), 0.5);
    state.counters[n + "_cpu_p50_950to999_ms"] = percentile(group(figures.cpuMs, kShots - kWindow), 0.5);
}

void BM_WireToPixel999ShotPractice(benchmark::State &state)
{
    for (auto _ : state) {
        FakeTarget target;
        if (!target.listen(QHostAddress(QString::fromLatin1(FakeTarget::kDefaultAddress)), FakeTarget::kDefaultPort)) {
            state.SkipWithError("the target's address is not here (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Bench")"), QByteArrayLiteral("Bench"));
        FakeTarget anchorTarget;
        if (!anchorTarget.listen()) {
            state.SkipWithError("no loopback port for the anchor's target");
            return;
        }

        // The application as main() starts it, with a practice opened at start.
        ApplicationRoot root(ScoringScreenStates::matchFromOption(QStringLiteral("practice:airPistol10m")));
        QQmlApplicationEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/"));
        root.attachEngine(engine);
        GuardedZone::spawn(startApplication(&engine, &root));
        if (!idleUntil([&] { return !engine.rootObjects().isEmpty(); }, 30000)) {
            state.SkipWithError("the application made no window within 30 s");
            return;
        }
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        window->resize(1280, 800);
        HomeScreenState *screen = nullptr;
        const bool connected = idleUntil([&] {
            QQuickItem *home = shownItem(window, QStringLiteral("homeScreen"));
            screen = home ? qvariant_cast<HomeScreenState *>(home->property("screen")) : nullptr;
            return screen && screen->linkSupervision()->isConnected() && screen->linkSupervision()->hasReceivedResponse();
        }, 30000);
        if (!connected) {
            state.SkipWithError("the scoring screen did not show connected to the target within 30 s");
            return;
        }
        DotWindow anchor;
        if (!anchor.open(anchorTarget)) {
            state.SkipWithError("the anchor's window or its socket did not open");
            return;
        }
        if (!anchorTarget.waitForClient()) {
            state.SkipWithError("the anchor's target saw no client");
            return;
        }
        // Let both windows settle (first frames, fonts, the connection's own messages).
        idleUntil([] { return false; }, 1000);

        MatchFlow &flow = *screen->matchFlow();
        std::unique_ptr<WireTrace> trace;
        if (qEnvironmentVariableIsSet("TARVEX_WIRE_TRACE")) {
            trace = std::make_unique<WireTrace>(*window, qgetenv("TARVEX_WIRE_TRACE").constData());
            QObject::connect(screen->linkSupervision()->connectionHandler(), &ConnectionHandler::shot, trace.get(),
                             [&trace] { trace->mark("shot_handled"); });
            QObject::connect(&flow.saver(), &SessionSaver::idle, trace.get(), [&trace] { trace->mark("saved"); });
        }
        std::unique_ptr<WireTrace> bareTrace;
        if (trace)
            bareTrace = std::make_unique<WireTrace>(*anchor.window, (qgetenv("TARVEX_WIRE_TRACE") + ".bare").constData());
        ShotFigures app;
        ShotFigures bare;
        for (int i = 0; i < kShots; ++i) {
            const double x = ((i * 7) % 11 - 5) * 1.9;
            const double y = ((i * 3) % 9 - 4) * 1.6;
            const QByteArray bytes = FakeTarget::shotMessage(x, y);

            // The application: the frame whose target page on show draws the flow's newest shot.
            // The check's own CPU is kept apart and taken off the shot's cost.
            double checkCpu = 0;
            const int before = flow.matchShotsFired();
            PresentedFrame appFrame(*window, [&] {
                const double from = threadCpuMs();
                const bool drawn = newestShotDrawn(*window, flow, before);
                checkCpu += threadCpuMs() - from;
                if (drawn && trace)
                    trace->mark("held");
                return drawn;
            });
            double cpu = threadCpuMs();
            if (trace)
                trace->begin(i + 1);
            auto sent = PresentedFrame::Clock::now();
            target.send(bytes);
            const auto appShown = appFrame.waitIdle(kFrameTimeoutMs);
            const bool saved = idleUntil([&] { return !flow.saver().isSaving() && !flow.saver().hasPendingSave(); },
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
                                                       + std::to_string(flow.matchShotsFired()) + " shots, " + std::to_string(pages)
                                                       + " pages on show draw " + std::to_string(drawn) + ", the newest drawn: "
                                                       + (newestShotDrawn(*window, flow, before) ? "yes" : "no") + ")";
                state.SkipWithError(why.c_str());
                return;
            }
            if (trace) {
                trace->mark("presented_wait_end");
                trace->end();
            }
            app.latencyMs.push_back(msBetween(sent, *appShown));
            app.cpuMs.push_back(threadCpuMs() - cpu - checkCpu);

            // The anchor: the frame with the dot where the same bytes put it.
            const QPointF expected = anchor.expectShot(x, y);
            checkCpu = 0;
            PresentedFrame bareFrame(*anchor.window, [&] {
                const double from = threadCpuMs();
                const bool drawn = anchor.dot->position() == expected;
                checkCpu += threadCpuMs() - from;
                if (drawn && bareTrace)
                    bareTrace->mark("held");
                return drawn;
            });
            cpu = threadCpuMs();
            if (bareTrace)
                bareTrace->begin(i + 1);
            sent = PresentedFrame::Clock::now();
            anchorTarget.send(bytes);
            const auto bareShown = bareFrame.waitIdle(kFrameTimeoutMs);
            if (!bareShown) {
                state.SkipWithError("the anchor's dot was not drawn within 5 s");
                return;
            }
            if (bareTrace)
                bareTrace->end();
            bare.latencyMs.push_back(msBetween(sent, *bareShown));
            bare.cpuMs.push_back(threadCpuMs() - cpu - checkCpu);
        }
        if (flow.matchShotsFired() != kShots) {
            state.SkipWithError("the practice did not hold every shot");
            return;
        }
        report(state, "app", app);
        report(state, "bare", bare);
        state.counters["ratio_p99_950to999"] = percentile({app.latencyMs.end() - kWindow, app.latencyMs.end()}, 0.99)
                                               / percentile({bare.latencyMs.end() - kWindow, bare.latencyMs.end()}, 0.99);
        state.counters["cpu_ratio_p50_950to999"] = percentile({app.cpuMs.end() - kWindow, app.cpuMs.end()}, 0.5)
                                                   / percentile({bare.cpuMs.end() - kWindow, bare.cpuMs.end()}, 0.5);
        state.SetIterationTime(percentile(app.latencyMs, 0.5) / 1e3);
        screen->dispose();
        idleUntil([&] { return !flow.saver().isSaving(); }, 5000);
    }
}
BENCHMARK(BM_WireToPixel999ShotPractice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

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
