// The scoring screen on a real window (run under Xvfb inside scripts/netns-run.sh): the time from
// the fake target's write of a shot to the first frame presented whose scene holds it (a target
// page on show drawing the match flow's newest shot), over 200 shots of a practice (p50, p99,
// worst), against a bare Qt Quick window fed the same bytes that moves a dot to the shot, shot by
// shot in turn in the same run; and the process's memory (RSS) on the screen after a whole 60-shot
// match from the wire. And a burst of 1,000, 5,000 or 20,000 sighting shots in one write (a target
// replaying its buffer) to the moment every one of them is filed, shown (the face draws the last,
// the sighting card holds a cell for each) and stored, against a plain parse of the same bytes in
// the same run: the cost and the memory a shot. The application as main() starts it is timed by
// bench_wire_to_pixel.

#include "bench_failures.h"
#include "database_test_access.h"
#include "plain_parse.h"

#include "scoring_screen/link_supervision.h"
#include "core/clock.h"
#include "core/text_format.h"
#include "data/database_helper.h"
#include "link/device_detection_service.h"
#include "link/tcp_link_transport.h"
#include "match/match_flow.h"
#include "match/match_store.h"
#include "scoring_screen/home_screen_state.h"
#include "screen_services.h"
#include "target/series_grid_model.h"
#include "target/sighting_cells_model.h"
#include "target/target_page_item.h"
#include "ui/theme_service.h"

#include "bare_list_window.h"
#include "dot_window.h"
#include "idle_frames.h"
#include "newest_shot_drawn.h"
#include "presented_frame.h"
#include "render_thread_cpu.h"

#include "fake_target.h"
#include "wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <numeric>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tarvex_UiPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_TargetPlugin)
Q_IMPORT_QML_PLUGIN(Tarvex_ScoringScreenPlugin)

namespace {

const QByteArray kHost = R"(
import QtQuick
import QtQuick.Controls
import Tarvex.Ui
import Tarvex.ScoringScreen
ApplicationWindow {
    id: window
    required property HomeScreenState screen
    width: 1280
    height: 800
    visible: true
    Binding { target: Responsive; property: "windowWidth"; value: window.width }
    Binding { target: Responsive; property: "windowHeight"; value: window.height }
    HomeScreen { anchors.fill: parent; screen: window.screen }
}
)";

// One scoring screen over the real database, the real TCP link and the fake target on the
// target's own address, shown in a window.
struct Screen
{
    QTemporaryDir folder;
    DatabaseHelper database{QDir(folder.path()).filePath(QStringLiteral("tarvex.db"))};
    DatabaseMatchStore store{database.sessions()};
    TcpLinkTransportFactory transports;
    FakeTarget target;
    std::unique_ptr<HomeScreenState> state;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;

    bool open(MatchConfig config, std::optional<Session> resumed = std::nullopt)
    {
        if (!target.listen(QHostAddress(QString::fromLatin1(LinkSupervision::kDefaultAddress)),
                           LinkSupervision::kDefaultPort))
            return false;
        target.answerIdentification(QByteArrayLiteral(R"("MODEL":1,"NAME":"Bench")"), QByteArrayLiteral("Bench"));
        state = std::make_unique<HomeScreenState>(
            config, std::move(resumed), withStandIns(HomeScreenState::Services{.store = &store, .transports = &transports}));
        state->initState();
        engine.addImportPath(QStringLiteral("qrc:/"));
        engine.setInitialProperties({{QStringLiteral("screen"), QVariant::fromValue(state.get())}});
        engine.loadData(kHost);
        if (engine.rootObjects().isEmpty())
            return false;
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        runTask(state->linkSupervision()->connectToTarget(state->matchFlow()->targetType(), config.eventType));
        return state->linkSupervision()->isConnected() && window;
    }

    // Sends one shot and returns the nanoseconds from the write to the first frame presented whose
    // scene held it: a target page on show holding the match flow's newest shot; -1 when no such
    // frame came within 5 s.
    qint64 shotToFrame(double x, double y)
    {
        MatchFlow &flow = *state->matchFlow();
        const int before = flow.book()->matchShotsFired();
        PresentedFrame frame(*window, [&] { return newestShotDrawn(*window, flow, before); });
        const auto sent = PresentedFrame::Clock::now();
        target.sendShot(x, y);
        const auto presented = frame.wait(5000);
        if (!presented)
            return -1;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(*presented - sent).count();
    }

    // The anchor's window, with its own target on another loopback port.
    FakeTarget anchorTarget;
    DotWindow anchor;

    bool openAnchor()
    {
        return anchorTarget.listen() && anchor.open(anchorTarget) && anchorTarget.waitForClient();
    }

    // The same for the anchor: the write of the same bytes to the first frame presented with its
    // dot where they put it; -1 when none came within 5 s.
    qint64 anchorShotToFrame(double x, double y)
    {
        const QPointF expected = anchor.expectShot(x, y);
        PresentedFrame frame(*anchor.window, [&] { return anchor.dot->position() == expected; });
        const auto sent = PresentedFrame::Clock::now();
        anchorTarget.send(FakeTarget::shotMessage(x, y));
        const auto presented = frame.wait(5000);
        if (!presented)
            return -1;
        return std::chrono::duration_cast<std::chrono::nanoseconds>(*presented - sent).count();
    }

    ~Screen()
    {
        if (state)
            state->dispose();
        // Let the last saves reach the database before it closes.
        QElapsedTimer timer;
        timer.start();
        while (state && state->matchFlow()->saver().isSaving() && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

QPointF shotPosition(int i)
{
    return {((i * 7) % 11 - 5) * 1.9, ((i * 3) % 9 - 4) * 1.6};
}

double percentile(std::vector<qint64> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return double(values[index]) / 1e6;
}

void BM_ShotToFrame200Shots(benchmark::State &state)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::practice, std::nullopt);
    config.eventType = EventType::airPistol10m;
    for (auto _ : state) {
        Screen screen;
        if (!screen.open(config)) {
            state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        if (!screen.openAnchor()) {
            state.SkipWithError("the anchor's window or its target did not open");
            return;
        }
        std::vector<qint64> latencies;
        std::vector<qint64> anchorLatencies;
        for (int i = 0; i < 200; ++i) {
            const QPointF p = shotPosition(i);
            const qint64 ns = screen.shotToFrame(p.x(), p.y());
            if (ns < 0) {
                const std::string why = "shot " + std::to_string(i + 1) + " was not drawn within 5 s (the flow holds "
                                        + std::to_string(screen.state->matchFlow()->book()->matchShotsFired()) + " shots)";
                state.SkipWithError(why.c_str());
                return;
            }
            latencies.push_back(ns);
            const qint64 anchorNs = screen.anchorShotToFrame(p.x(), p.y());
            if (anchorNs < 0) {
                state.SkipWithError("the anchor's dot was not drawn within 5 s");
                return;
            }
            anchorLatencies.push_back(anchorNs);
        }
        state.SetIterationTime(double(std::accumulate(latencies.begin(), latencies.end(), qint64(0))) / 1e9 / 200.0);
        state.counters["p50_ms"] = percentile(latencies, 0.50);
        state.counters["p99_ms"] = percentile(latencies, 0.99);
        state.counters["max_ms"] = percentile(latencies, 1.0);
        state.counters["bare_p50_ms"] = percentile(anchorLatencies, 0.50);
        state.counters["bare_p99_ms"] = percentile(anchorLatencies, 0.99);
        state.counters["bare_max_ms"] = percentile(anchorLatencies, 1.0);
        state.counters["ratio_p99"] = percentile(latencies, 0.99) / percentile(anchorLatencies, 0.99);
        state.counters["shots"] = double(latencies.size());
    }
}
BENCHMARK(BM_ShotToFrame200Shots)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

void BM_MemoryAfterA60ShotMatch(benchmark::State &state)
{
    MatchConfig config = MatchConfig::fromMode(MatchMode::match60, std::nullopt);
    config.eventType = EventType::airRifle10m;
    for (auto _ : state) {
        Screen screen;
        if (!screen.open(config)) {
            state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        screen.state->matchFlow()->skipPhase();
        for (int i = 0; i < 60; ++i) {
            const QPointF p = shotPosition(i);
            if (screen.shotToFrame(p.x() * 0.2, p.y() * 0.2) < 0) {
                state.SkipWithError("a shot was not drawn within 5 s");
                return;
            }
        }
        state.counters["match_shots"] = screen.state->matchFlow()->book()->matchShotsFired();
        state.counters["rss_MiB"] = residentMiB();
    }
}
BENCHMARK(BM_MemoryAfterA60ShotMatch)->Unit(benchmark::kMillisecond)->Iterations(1);

// The sighting shots of the session, over its series.
qsizetype sightingShotsFiled(const MatchFlow &flow)
{
    qsizetype filed = 0;
    for (const Series &series : flow.book()->series())
        filed += series.sightingShots.size();
    return filed;
}

// The sighting shots rows the screen's database holds.
qint64 storedSightingShots(DatabaseHelper &database)
{
    return runTask(DatabaseTestAccess(database).run([](SqliteDb &d) {
        return d.scalar(QStringLiteral("SELECT COUNT(*) FROM sighting_shots"));
    })).toLongLong();
}

// The sighting card shows every shot: its cells' model holds one row each and the card's total
// reads them all.
bool sightingCardHolds(QQuickWindow &window, SeriesGridModel &grid, int shots)
{
    if (grid.sightingCells()->rowCount() != shots)
        return false;
    QQuickItem *total = shownItem(&window, QStringLiteral("sightingTotal"));
    return total && total->property("text").toString() == grid.data(grid.index(0), SeriesGridModel::TotalTextRole).toString();
}

// A 40-shot match in its sighting phase, on the screen, sent `shots` sighting shots in one write:
// from the write to the first frame presented after all of them were filed, the face drew the last
// of them and the sighting card held them all, with the session saved. The anchor parses the same
// bytes in turn. Counters: the cost a shot of both, their ratio, the UI loop's longest turn while
// the burst was filed, and the memory (RSS) the burst added, a shot.
void BM_SightingBurstFiledShownAndStored(benchmark::State &state)
{
    const int shots = int(state.range(0));
    QByteArray burst;
    for (int i = 0; i < shots; ++i) {
        const QPointF p = shotPosition(i);
        burst += FakeTarget::shotMessage(p.x() * 0.3, p.y() * 0.3);
    }
    MatchConfig config = MatchConfig::fromMode(MatchMode::match40, std::nullopt);
    config.eventType = EventType::airRifle10m;
    for (auto _ : state) {
        const auto [parsed, parseMs] = plainParse(burst);
        if (parsed != shots) {
            state.SkipWithError("the plain parse did not decode every message");
            return;
        }
        Screen screen;
        if (!screen.open(config)) {
            state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        MatchFlow &flow = *screen.state->matchFlow();
        QQuickItem *grid = shownItem(screen.window, QStringLiteral("seriesGrid"));
        auto *model = grid ? qvariant_cast<SeriesGridModel *>(grid->property("grid")) : nullptr;
        if (!model) {
            state.SkipWithError("the screen shows no series grid");
            return;
        }
        // The screen at rest, its new session stored.
        PresentedFrame rest(*screen.window, [] { return true; });
        rest.wait(5000);
        const double rssBefore = residentMiB();

        const auto stored = [&] { return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges(); };
        // The cheap conditions first: the view's own checks walk the scene.
        PresentedFrame frame(*screen.window, [&] {
            if (sightingShotsFiled(flow) != shots || !stored())
                return false;
            const QList<Series> &series = flow.book()->series();
            return targetPageDraws(*screen.window, series.front().sightingShots.last())
                   && sightingCardHolds(*screen.window, *model, shots);
        });
        const auto sent = PresentedFrame::Clock::now();
        screen.target.send(burst);
        // The UI loop's longest turn: what a key press may have waited for.
        double longestTurnMs = 0.0;
        std::optional<PresentedFrame::Clock::time_point> shown;
        auto turn = PresentedFrame::Clock::now();
        for (int waited = 0; !shown && waited < 600000; waited += 20) {
            shown = frame.wait(20);
            const auto now = PresentedFrame::Clock::now();
            longestTurnMs = std::max(longestTurnMs, std::chrono::duration<double, std::milli>(now - turn).count() - 20.0);
            turn = now;
        }
        if (!shown) {
            state.SkipWithError("the burst was not filed, shown and stored within 10 minutes");
            return;
        }
        const double filedMs = std::chrono::duration<double, std::milli>(*shown - sent).count();
        const double rssAfter = residentMiB();
        const qint64 rows = storedSightingShots(screen.database);
        if (rows != shots) {
            state.SkipWithError("the stored sighting shots are not the shots sent");
            return;
        }
        state.SetIterationTime(filedMs / 1e3);
        state.counters["filed_us_a_shot"] = filedMs * 1e3 / shots;
        state.counters["parse_us_a_shot"] = parseMs * 1e3 / shots;
        state.counters["ratio"] = filedMs / parseMs;
        state.counters["longest_turn_ms"] = longestTurnMs;
        state.counters["rss_KiB_a_shot"] = (rssAfter - rssBefore) * 1024.0 / shots;
        state.counters["rss_MiB"] = rssAfter;
    }
}
BENCHMARK(BM_SightingBurstFiledShownAndStored)->Arg(1000)->Arg(5000)->Arg(20000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// --- A screen holding many sighting shots: at rest, at 50 shots a second, and leaving them ---

constexpr int kIdleSpanMs = 12000; // one whole swell of the logo, the screen's slowest movement at rest
constexpr int kPacedShots = 100;
constexpr int kPaceMs = 20; // 50 shots a second

// Sighting shots `from` .. `from + count - 1` as the target writes them.
QByteArray sightingMessages(int from, int count)
{
    QByteArray messages;
    for (int i = from; i < from + count; ++i) {
        const QPointF p = shotPosition(i);
        messages += FakeTarget::shotMessage(p.x() * 0.3, p.y() * 0.3);
    }
    return messages;
}

// The screen shows `shots` sighting shots: all filed, the sighting page's face draws the last,
// the sighting card holds a cell for each (its model) and their sum.
bool showsSightingShots(Screen &screen, SeriesGridModel &grid, int shots)
{
    MatchFlow &flow = *screen.state->matchFlow();
    if (sightingShotsFiled(flow) != shots)
        return false;
    return targetPageDraws(*screen.window, flow.book()->series().front().sightingShots.last())
           && sightingCardHolds(*screen.window, grid, shots);
}

// The series grid's model the screen shows, or null.
SeriesGridModel *shownGrid(QQuickWindow &window)
{
    QQuickItem *grid = shownItem(&window, QStringLiteral("seriesGrid"));
    return grid ? qvariant_cast<SeriesGridModel *>(grid->property("grid")) : nullptr;
}

// The score panel shows the match's series without a sighting card: no sighting row, no cell,
// and its first series card stands in the list (not one waiting in its pool).
bool showsSeriesWithoutSighting(QQuickWindow &window, SeriesGridModel &grid)
{
    if (grid.hasSightingCard() || grid.sightingCells()->rowCount() != 0)
        return false;
    return anyVisualItem(window.contentItem(), [](QQuickItem *item) {
        return item->objectName() == QLatin1String("seriesCard0") && item->isVisible() && !item->property("pooled").toBool();
    });
}

// Calls `send` with 0 .. count - 1, one every kPaceMs, the first now, and runs the event loop
// until a frame presented after the last call showed what `lastShown` asks (30 s at most each).
// False when none did.
bool sendPaced(int count, const std::function<void(int)> &send, const std::function<bool()> &lastShown, QQuickWindow &window)
{
    int sent = 0;
    std::unique_ptr<PresentedFrame> last;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, &pace, [&] {
        if (sent == count - 1) {
            pace.stop();
            last = std::make_unique<PresentedFrame>(window, lastShown);
        }
        send(sent++);
    });
    send(sent++);
    pace.start(kPaceMs);
    QElapsedTimer waited;
    waited.start();
    while (!last && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return last && last->waitIdle(30000).has_value();
}

// A 40-shot match in its sighting phase on the screen, `shown` sighting shots sent in one write
// (a target replaying its buffer) and filed, shown and stored; then:
// - idle: the frames a second the window presents while nothing is fed to it, over one swell of
//   the logo, and its UI and render threads' CPU a second meanwhile;
// - paced: 100 sighting shots more, one every 20 ms, to the frame that shows the last: the UI
//   thread's and the window's render thread's CPU a shot;
// - leaving: "Skip to Next Phase" (what its button calls) to the first frame presented with the
//   match's series and no sighting card, and the UI thread's CPU in the call.
// Anchors in the same run: the same window at rest before its first shot, and the dot window (a
// bare window fed the same bytes by its own target) idle over the same spans and fed the same
// 100 shots at the same pace. The memory (RSS) the shown shots added, a shot.
void BM_ShownSightingShotsIdlePacedAndLeft(benchmark::State &state)
{
    const int shown = int(state.range(0));
    MatchConfig config = MatchConfig::fromMode(MatchMode::match40, std::nullopt);
    config.eventType = EventType::airRifle10m;
    for (auto _ : state) {
        Screen screen;
        if (!screen.open(config)) {
            state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
            return;
        }
        if (!screen.openAnchor()) {
            state.SkipWithError("the anchor's window or its target did not open");
            return;
        }
        MatchFlow &flow = *screen.state->matchFlow();
        RenderThreadCpu screenRender(*screen.window);
        RenderThreadCpu anchorRender(*screen.anchor.window);
        // Both windows at rest, the screen's grid shown, each render thread's clock known.
        PresentedFrame anchorDrawn(*screen.anchor.window, [] { return true; });
        PresentedFrame screenDrawn(*screen.window, [&] { return shownGrid(*screen.window) != nullptr; });
        if (!screenDrawn.wait(10000) || !anchorDrawn.wait(10000) || !screenRender.known() || !anchorRender.known()) {
            state.SkipWithError("the windows did not show their first frames");
            return;
        }
        SeriesGridModel &grid = *shownGrid(*screen.window);
        // What the opening set going (the link's first messages and their pulse) has 3 s to end.
        idleFramesPerSecond({screen.window}, 3000);
        const auto idle = [&](std::vector<double> &framesPerSecond, double &uiCpu, double &renderCpu) {
            const double ui = threadCpuMs();
            const double render = screenRender.ms();
            framesPerSecond = idleFramesPerSecond({screen.window, screen.anchor.window}, kIdleSpanMs);
            uiCpu = (threadCpuMs() - ui) * 1000.0 / kIdleSpanMs;
            renderCpu = (screenRender.ms() - render) * 1000.0 / kIdleSpanMs;
        };
        std::vector<double> framesBefore;
        double uiBefore = 0, renderBefore = 0;
        idle(framesBefore, uiBefore, renderBefore);

        // The shown shots.
        const double rssBefore = residentMiB();
        PresentedFrame filled(*screen.window, [&] {
            return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges() && showsSightingShots(screen, grid, shown);
        });
        screen.target.send(sightingMessages(0, shown));
        if (!filled.wait(600000)) {
            state.SkipWithError("the shown shots were not filed, shown and stored within 10 minutes");
            return;
        }
        const double rssShown = residentMiB();
        // What the shots set going has a second to end (the data pulse, the page's move).
        idleFramesPerSecond({screen.window}, 1000);
        std::vector<double> framesAfter;
        double uiAfter = 0, renderAfter = 0;
        idle(framesAfter, uiAfter, renderAfter);

        // 100 more at 50 a second.
        const int total = shown + kPacedShots;
        const double uiPaced = threadCpuMs();
        const double renderPaced = screenRender.ms();
        const bool pacedShown = sendPaced(
            kPacedShots,
            [&](int i) {
                const QPointF p = shotPosition(shown + i);
                screen.target.send(FakeTarget::shotMessage(p.x() * 0.3, p.y() * 0.3));
            },
            [&] { return showsSightingShots(screen, grid, total); }, *screen.window);
        const double uiPacedMs = threadCpuMs() - uiPaced;
        const double renderPacedMs = screenRender.ms() - renderPaced;
        if (!pacedShown) {
            state.SkipWithError("the paced shots were not shown");
            return;
        }
        // The anchor fed the same shots at the same pace.
        const double uiAnchor = threadCpuMs();
        const double renderAnchor = anchorRender.ms();
        QPointF lastDot;
        const bool anchorShown = sendPaced(
            kPacedShots,
            [&](int i) {
                const QPointF p = shotPosition(shown + i);
                lastDot = screen.anchor.expectShot(p.x() * 0.3, p.y() * 0.3);
                screen.anchorTarget.send(FakeTarget::shotMessage(p.x() * 0.3, p.y() * 0.3));
            },
            [&] { return screen.anchor.dot->position() == lastDot; }, *screen.anchor.window);
        const double uiAnchorMs = threadCpuMs() - uiAnchor;
        const double renderAnchorMs = anchorRender.ms() - renderAnchor;
        if (!anchorShown) {
            state.SkipWithError("the anchor's paced shots were not shown");
            return;
        }

        // Leaving the sighting.
        PresentedFrame left(*screen.window, [&] {
            return flow.clock()->currentPhase() == MatchPhase::match && showsSeriesWithoutSighting(*screen.window, grid);
        });
        const auto skipped = PresentedFrame::Clock::now();
        const double uiSkip = threadCpuMs();
        flow.skipPhase();
        const double skipCallMs = threadCpuMs() - uiSkip;
        const auto leftAt = left.waitIdle(60000);
        if (!leftAt) {
            state.SkipWithError("the screen did not show the match's series within 60 s of the skip");
            return;
        }
        const double leftMs = std::chrono::duration<double, std::milli>(*leftAt - skipped).count();

        state.SetIterationTime(leftMs / 1e3);
        state.counters["idle_fps_before"] = framesBefore[0];
        state.counters["idle_fps"] = framesAfter[0];
        state.counters["bare_idle_fps"] = framesAfter[1];
        state.counters["idle_ui_ms_a_s_before"] = uiBefore;
        state.counters["idle_ui_ms_a_s"] = uiAfter;
        state.counters["idle_render_ms_a_s_before"] = renderBefore;
        state.counters["idle_render_ms_a_s"] = renderAfter;
        state.counters["paced_ui_ms_a_shot"] = uiPacedMs / kPacedShots;
        state.counters["paced_render_ms_a_shot"] = renderPacedMs / kPacedShots;
        state.counters["bare_paced_ui_ms_a_shot"] = uiAnchorMs / kPacedShots;
        state.counters["bare_paced_render_ms_a_shot"] = renderAnchorMs / kPacedShots;
        state.counters["left_ms"] = leftMs;
        state.counters["skip_call_ui_ms"] = skipCallMs;
        state.counters["rss_KiB_a_shown_shot"] = (rssShown - rssBefore) * 1024.0 / shown;
        state.counters["rss_MiB"] = rssShown;
    }
}
BENCHMARK(BM_ShownSightingShotsIdlePacedAndLeft)->Arg(60)->Arg(1000)->Arg(20000)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Iterations(1);

// A stored 40-shot match in its sighting phase holding `shots` sighting shots, resumed: the
// session read from the database, then the screen made over it to the first frame presented
// whose face draws the last sighting shot and whose sighting card holds them all; and the memory
// (RSS) the resumed screen added. The session is made by a first screen from the wire and stored;
// that screen is gone before the resume. The anchor: the bare list window of as many plain rows,
// timed the same way in the same iteration.
void BM_ResumeSightingSession(benchmark::State &state)
{
    const int shots = int(state.range(0));
    MatchConfig config = MatchConfig::fromMode(MatchMode::match40, std::nullopt);
    config.eventType = EventType::airRifle10m;
    for (auto _ : state) {
        std::optional<Session> stored;
        double readMs = 0;
        {
            Screen first;
            if (!first.open(config)) {
                state.SkipWithError("the screen did not open (run inside scripts/netns-run.sh under xvfb-run)");
                return;
            }
            MatchFlow &flow = *first.state->matchFlow();
            PresentedFrame drawn(*first.window, [&] { return shownGrid(*first.window) != nullptr; });
            if (!drawn.wait(10000)) {
                state.SkipWithError("the first screen did not show its grid");
                return;
            }
            SeriesGridModel &grid = *shownGrid(*first.window);
            PresentedFrame filled(*first.window, [&] {
                return !flow.saver().isSaving() && !flow.saver().hasUnsavedChanges() && showsSightingShots(first, grid, shots);
            });
            first.target.send(sightingMessages(0, shots));
            if (!filled.wait(600000)) {
                state.SkipWithError("the sighting shots were not filed, shown and stored");
                return;
            }
            const QString id = flow.sessionId();
            const auto reading = PresentedFrame::Clock::now();
            stored = runTask(first.database.sessions().getSessionById(id));
            readMs = std::chrono::duration<double, std::milli>(PresentedFrame::Clock::now() - reading).count();
        }
        if (!stored || stored->series.isEmpty() || stored->series.front().sightingShots.size() != shots) {
            state.SkipWithError("the stored session does not hold the sighting shots");
            return;
        }
        const Shot last = stored->series.front().sightingShots.last();
        const double rssBefore = residentMiB();
        const auto opening = PresentedFrame::Clock::now();
        Screen resumed;
        if (!resumed.open(config, stored)) {
            state.SkipWithError("the resumed screen did not open");
            return;
        }
        PresentedFrame shown(*resumed.window, [&] {
            SeriesGridModel *grid = shownGrid(*resumed.window);
            return grid && sightingShotsFiled(*resumed.state->matchFlow()) == shots && targetPageDraws(*resumed.window, last)
                   && sightingCardHolds(*resumed.window, *grid, shots);
        });
        const auto presented = shown.wait(600000);
        if (!presented) {
            state.SkipWithError("the resumed screen did not show its sighting shots");
            return;
        }
        const double openMs = std::chrono::duration<double, std::milli>(*presented - opening).count();
        const double rssAfter = residentMiB();
        const std::optional<double> anchorS = bareListToFrame(shots, &resumed.engine);
        if (!anchorS) {
            state.SkipWithError("the anchor's list did not show");
            return;
        }
        state.SetIterationTime((readMs + openMs) / 1e3);
        state.counters["read_ms"] = readMs;
        state.counters["open_ms"] = openMs;
        state.counters["bare_list_ms"] = *anchorS * 1e3;
        state.counters["rss_added_MiB"] = rssAfter - rssBefore;
        state.counters["rss_MiB"] = rssAfter;
    }
}
BENCHMARK(BM_ResumeSightingSession)->Arg(1000)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    pinLocalTimeZoneSource();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLoggingCategory::setFilterRules(QStringLiteral("tarvex.*=false"));
    DeviceDetectionService detection;
    DeviceDetectionService::setInstance(&detection);
    ThemeService theme(nullptr);
    ThemeService::setInstance(&theme);
    benchmark::Initialize(&argc, argv);
    const int code = runBenchmarksCountingFailures();
    ThemeService::setInstance(nullptr);
    DeviceDetectionService::setInstance(nullptr);
    return code;
}

